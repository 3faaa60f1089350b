#include "ui/controls/PictureBox.h"

#include <QChildEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstring>

#include <cmath>

namespace vantor {

namespace {
// At a whole ratio each pixel becomes an even square of device pixels; at
// any other ratio plain enlarging makes rows and columns of uneven widths,
// so the picture is scaled smoothly.
bool scaleSmoothly(qreal ratio)
{
    return std::abs(ratio - std::round(ratio)) > 1e-6;
}
} // namespace

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    showsOwnPixelsOnly();
    fitImage();
}

void PictureBox::showsOwnPixelsOnly()
{
    // The drawing and the border cover the whole box: what lies under it is
    // never drawn first, also where the box holds controls (the box is drawn
    // under a control that does not fill itself, the control over it).
    // A box whose controls come and go as it draws is drawn with them as
    // one: an opaque box changed in the same turn as a control shown on it
    // is drawn on its own, and again under the control.
    const QObjectList &held = children();
    const bool holdsControls =
        std::any_of(held.begin(), held.end(), [](const QObject *child) { return child->isWidgetType(); });
    setAttribute(Qt::WA_OpaquePaintEvent, !(m_controlsComeAndGo && holdsControls));
}

void PictureBox::setControlsComeAndGo(bool on)
{
    m_controlsComeAndGo = on;
    showsOwnPixelsOnly();
}

void PictureBox::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->added() || event->removed())
        showsOwnPixelsOnly();
}

void PictureBox::setBackColor(VbColor color)
{
    m_backColor = color;
    Cls();
    update();
}

void PictureBox::setBorder(bool on)
{
    m_border = on;
    fitImage();
    update();
}

void PictureBox::Cls()
{
    fitImage();
    // A background picture of the whole box is the drawing's every pixel:
    // copied over as it is, without filling first.
    if (m_picture.size() == m_image.size() && m_picture.format() == m_image.format()
        && m_picture.bytesPerLine() == m_image.bytesPerLine()) {
        std::memcpy(m_image.bits(), m_picture.constBits(), std::size_t(m_image.sizeInBytes()));
        return;
    }
    m_image.fill(toRgb(m_backColor));
    if (!m_picture.isNull()) {
        QPainter p(&m_image);
        p.drawImage(0, 0, m_picture);
    }
}

void PictureBox::fitImage()
{
    const QSize inner(innerWidth(), innerHeight());
    if (m_image.size() == inner)
        return;
    clearFinePicture();
    // The drawing keeps its top-left part; new area shows the background.
    QImage grown(inner, QImage::Format_RGB32);
    grown.fill(toRgb(m_backColor));
    if (!m_image.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, m_image);
    }
    m_image = grown;
}

void PictureBox::setFinePicture(const QImage &fine, const QRect &place, bool smooth)
{
    fitImage();
    m_fine = fine;
    m_fineBase = m_image;
    m_finePlace = place;
    m_fineSmooth = smooth;
}

void PictureBox::clearFinePicture()
{
    m_fine = QImage();
    m_fineBase = QImage();
}

QImage PictureBox::drawnOverFine(const QRect &area) const
{
    QImage over(area.size(), QImage::Format_ARGB32_Premultiplied);
    over.fill(Qt::transparent);
    for (int y = 0; y < area.height(); ++y) {
        const auto *now = reinterpret_cast<const QRgb *>(m_image.constScanLine(area.top() + y)) + area.left();
        const auto *was = reinterpret_cast<const QRgb *>(m_fineBase.constScanLine(area.top() + y)) + area.left();
        auto *out = reinterpret_cast<QRgb *>(over.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            if (now[x] != was[x])
                out[x] = 0xFF000000u | now[x];
    }
    return over;
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const int b = m_border ? 1 : 0;
    if (m_border) {
        p.setPen(Qt::black);
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
    const qreal ratio = devicePixelRatioF();
    const QImage &drawing = image();
    const QRect area = m_finePlace & drawing.rect();
    if (m_fine.isNull() || ratio <= 1 || m_fineBase.size() != drawing.size() || area.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, scaleSmoothly(ratio));
        drawEachRect(p, QPoint(b, b), drawing, event->region());
        return;
    }
    drawEachRect(p, QPoint(b, b), drawing, event->region());
    p.save();
    p.setClipRect(area.translated(b, b));
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_fineSmooth);
    p.drawImage(QRectF(m_finePlace.translated(b, b)), m_fine);
    p.restore();
    p.drawImage(area.topLeft() + QPoint(b, b), drawnOverFine(area));
}

void PictureBox::drawEachRect(QPainter &p, QPoint at, const QImage &drawing, const QRegion &region)
{
    // Clipped to one rectangle at a time, the drawing is copied row by row;
    // under the whole region (the box less the controls on it) the painter
    // would blend it span by span, and hand long runs of spans to other
    // threads, which on one processor only wait for each other.
    for (const QRect &r : region) {
        p.setClipRect(r);
        p.drawImage(at, drawing);
    }
    p.setClipping(false);
}

void PictureBox::resizeEvent(QResizeEvent *)
{
    fitImage();
    Q_EMIT resized();
}

} // namespace vantor
