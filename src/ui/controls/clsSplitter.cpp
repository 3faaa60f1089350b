#include "ui/controls/clsSplitter.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace vantor {

clsSplitter::clsSplitter(QObject *parent) : QObject(parent)
{
    const QScreen *s = QGuiApplication::primaryScreen();
    m_max = s ? s->geometry().width() : 1024;
}

clsSplitter::~clsSplitter()
{
    delete m_ghost;
}

void clsSplitter::setCursorShape()
{
    if (m_bar)
        m_bar->setCursor(m_horizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void clsSplitter::setObjImage(QWidget *bar)
{
    if (m_bar)
        m_bar->removeEventFilter(this);
    m_bar = bar;
    if (!bar)
        return;
    bar->installEventFilter(this);
    setCursorShape();
}

void clsSplitter::setBlHorizontal(bool on)
{
    m_horizontal = on;
    setCursorShape();
}

void clsSplitter::setMoveTbl(const std::vector<qint32> &positions)
{
    m_table = positions;
    m_snap = true;
}

int clsSplitter::Left() const { return m_bar ? m_bar->x() : 0; }
void clsSplitter::setLeft(int v) { if (m_bar) m_bar->move(v, m_bar->y()); }
int clsSplitter::Top() const { return m_bar ? m_bar->y() : 0; }
void clsSplitter::setTop(int v) { if (m_bar) m_bar->move(m_bar->x(), std::max(v, m_min)); }
int clsSplitter::Width() const { return m_bar ? m_bar->width() : 0; }
void clsSplitter::setWidth(int v) { if (m_bar) m_bar->resize(v, m_bar->height()); }
int clsSplitter::height() const { return m_bar ? m_bar->height() : 0; }
void clsSplitter::setHeight(int v) { if (m_bar) m_bar->resize(m_bar->width(), v); }

QPoint clsSplitter::DragTarget(int x, int y) const
{
    int tx = Left(), ty = Top();
    qint64 v = m_horizontal ? qint64(ty) + (y - m_press.y()) : qint64(tx) + (x - m_press.x());
    if (m_snap && !m_table.empty()) {
        std::size_t k = 0;
        while (k < m_table.size() && m_table[k] <= v)
            ++k;
        if (k == 0)
            v = m_table.front();
        else if (k == m_table.size())
            v = m_table.back();
        else
            v = (v - m_table[k - 1] < m_table[k] - v) ? m_table[k - 1] : m_table[k];
    } else {
        v = std::clamp<qint64>(v, m_min, std::max(m_min, m_max));
    }
    if (m_horizontal)
        ty = int(v);
    else
        tx = int(v);
    return QPoint(tx, ty);
}

bool clsSplitter::ghostShown() const
{
    return m_ghost && m_ghost->isVisible();
}

QRect clsSplitter::ghostRect() const
{
    return m_ghost ? m_ghost->geometry() : QRect();
}

void clsSplitter::MoveDragBar(int x, int y)
{
    if (!m_bar || !m_bar->parentWidget())
        return;
    QWidget *container = m_bar->parentWidget();
    const QPoint t = DragTarget(x, y) + QPoint(m_shiftX, m_shiftY);
    if (!m_ghost) {
        // A grey strip over the container's window stands for the bar;
        // moving a widget needs no strips of XOR drawing.
        m_ghost = new QWidget(container->window());
        m_ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_ghost->setAutoFillBackground(true);
        QPalette pal = m_ghost->palette();
        pal.setColor(QPalette::Window, QColor(90, 90, 90));
        m_ghost->setPalette(pal);
    }
    const QPoint corner = container->mapTo(container->window(), t);
    m_ghost->setGeometry(QRect(corner, m_bar->size()));
    m_ghost->raise();
    m_ghost->show();
}

void clsSplitter::EraseDragBar()
{
    if (m_ghost)
        m_ghost->hide();
}

bool clsSplitter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_bar)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        m_press = QPoint(int(std::lround(e->position().x())), int(std::lround(e->position().y())));
        m_dragging = true;
        MoveDragBar(m_press.x(), m_press.y());
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_dragging && (e->buttons() & Qt::LeftButton))
            MoveDragBar(int(std::lround(e->position().x())), int(std::lround(e->position().y())));
        return m_dragging;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (!m_dragging)
            return false;
        EraseDragBar();
        m_dragging = false;
        if (e->button() == Qt::LeftButton) {
            const QPoint t = DragTarget(int(std::lround(e->position().x())), int(std::lround(e->position().y())));
            if (m_horizontal && m_bar->y() != t.y()) {
                m_bar->move(m_bar->x(), t.y());
                Q_EMIT Change(t.y());
            } else if (!m_horizontal && m_bar->x() != t.x()) {
                m_bar->move(t.x(), m_bar->y());
                Q_EMIT Change(t.x());
            }
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace vantor
