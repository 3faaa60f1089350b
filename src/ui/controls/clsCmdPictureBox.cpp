#include "ui/controls/clsCmdPictureBox.h"

#include "foundation/KeyNames.h"
#include "foundation/VBConvert.h"
#include "ui/controls/ContrastColor.h"
#include "ui/controls/InputState.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsPicture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vantor {

namespace {
int R(double v) { return int(vb::RoundHalfEven(v)); }

} // namespace

clsCmdPictureBox::clsCmdPictureBox(QObject *parent) : QObject(parent) {}

clsCmdPictureBox::~clsCmdPictureBox()
{
    if (m_box) {
        if (QWidget::mouseGrabber() == m_box)
            m_box->releaseMouse();
        m_box->removeEventFilter(this);
    }
}

void clsCmdPictureBox::setPictureBox(PictureBox *box)
{
    if (m_box)
        m_box->removeEventFilter(this);
    m_box = box;
    if (!box)
        return;
    box->installEventFilter(this);
    box->setMouseTracking(true);
    box->setFocusPolicy(Qt::StrongFocus);
    m_enabled = box->isEnabled();
    box->setScaleMode(PictureBox::Scale::Pixels);
    box->setBackColor(m_backColor);
    m_borderColor = ContrastColor(box->image().pixel(0, 0), 129, 96);
    Disp();
}

void clsCmdPictureBox::setEnabledPic(clsPicture *pic)
{
    m_enabledPic = pic;
    if (m_enabled)
        Disp();
}

void clsCmdPictureBox::setHoverPic(clsPicture *pic)
{
    m_hoverPic = pic;
    if (m_hovered)
        Disp();
}

void clsCmdPictureBox::setDisabledPic(clsPicture *pic)
{
    m_disabledPic = pic;
    if (!m_enabled)
        Disp();
}

void clsCmdPictureBox::setEnabled(bool on)
{
    m_enabled = on;
    if (!on && m_hovered)
        CanvelHover();
    if (m_box) {
        m_box->setEnabled(on);
        Disp();
    }
}

int clsCmdPictureBox::Left() const { return m_box ? m_box->x() : 0; }
void clsCmdPictureBox::setLeft(int v) { if (m_box) m_box->move(v, m_box->y()); }
int clsCmdPictureBox::Top() const { return m_box ? m_box->y() : 0; }
void clsCmdPictureBox::setTop(int v) { if (m_box) m_box->move(m_box->x(), v); }
int clsCmdPictureBox::Width() const { return m_box ? m_box->width() : 0; }
void clsCmdPictureBox::setWidth(int v)
{
    if (m_box)
        m_box->resize(v, m_box->height());
    Disp();
}
int clsCmdPictureBox::height() const { return m_box ? m_box->height() : 0; }
void clsCmdPictureBox::setHeight(int v)
{
    if (m_box)
        m_box->resize(m_box->width(), v);
    Disp();
}

void clsCmdPictureBox::setFocusOffset(int v)
{
    m_focusOffset = v;
    if (m_focused)
        Disp();
}

void clsCmdPictureBox::Disp()
{
    if (!m_box)
        return;
    if (!m_enabledPic)
        DrawCmdButton();
    else
        DrawCmdPicture();
}

void clsCmdPictureBox::Refresh()
{
    if (m_box)
        m_box->Refresh();
}

void clsCmdPictureBox::CanvelHover()
{
    if (m_hovered)
        mouseMove(0, -1, -1);
}

void clsCmdPictureBox::DrawCmdButton()
{
    PictureBox &box = *m_box;
    const double W = box.innerWidth(), H = box.innerHeight();
    const bool ownBorder = box.hasBorder();
    // The face: a box with its own border only changes its background.
    if (ownBorder) {
        box.setBackColor(m_hovered ? m_selColor : m_backColor);
    } else {
        box.Cls();
    }
    GdiPainter g(box.image());
    bool pen = false;
    if (!ownBorder && m_hovered) {
        g.setBrush(m_selColor);
        g.setPen(HoverBorderColor, m_borderWidth ? 2 * m_borderWidth - 1 : 1);
        pen = true;
    } else if (!ownBorder && m_borderWidth != 0) {
        g.setNullBrush();
        g.setPen(m_borderColor, 2 * m_borderWidth - 1);
        pen = true;
    }
    if (pen) {
        if (m_roundSize != 0)
            g.roundRect(0, 0, R(W), R(H), m_roundSize, m_roundSize);
        else
            g.rectangle(0, 0, R(W), R(H));
    }
    const VbColor textColor = m_enabled ? m_fontColor : m_disableFontColor;
    if (m_focused) {
        const int i = ownBorder ? m_focusOffset : m_focusOffset + m_borderWidth;
        g.focusRect(i, i, R(W - i), R(H - i));
    }
    if (!m_caption.isEmpty()) {
        const int shift = m_pressed ? 1 : 0;
        const QFontMetrics fm(box.font());
        const int cx = fm.horizontalAdvance(m_caption);
        const int cy = fm.height();
        // The outline font's bearings of the first and last letters.
        const int a = fm.leftBearing(m_caption.front());
        const int c = fm.rightBearing(m_caption.back());
        const int cx2 = cx - (a + c);
        const int x = R(W - cx2) / 2 + m_hoseiX - a + shift;
        const int y = R(H - cy) / 2 + m_hoseiY + shift;
        g.textOut(x, y, m_caption, box.font(), textColor);
    }
    box.Refresh();
}

void clsCmdPictureBox::DrawCmdPicture()
{
    PictureBox &box = *m_box;
    const double W = box.innerWidth(), H = box.innerHeight();
    box.Cls();
    clsPicture *pic = m_enabledPic;
    if (!m_enabled && m_disabledPic)
        pic = m_disabledPic;
    else if (m_enabled && m_hovered && m_hoverPic)
        pic = m_hoverPic;
    const int shift = m_pressed ? 1 : 0;
    const int pw = pic->Width(), ph = pic->Height();
    pic->MaskDraw2(&box.image(), R(W - pw) / 2 + m_hoseiX + shift, R(H - ph) / 2 + m_hoseiY + shift, pw, ph, 0, 0);
    if (m_focused) {
        GdiPainter g(box.image());
        g.focusRect(m_focusOffset, m_focusOffset, R(W - m_focusOffset), R(H - m_focusOffset));
    }
    box.Refresh();
}

void clsCmdPictureBox::mouseDown(int button)
{
    if (m_enabled && button == 1) {
        m_pressed = true;
        Disp();
    }
    m_dblPress = false;
}

void clsCmdPictureBox::mouseMove(int button, int x, int y)
{
    const int W = m_box->innerWidth(), H = m_box->innerHeight();
    const bool inside = m_setCapture && x >= 0 && x < W && y >= 0 && y < H;
    if (inside) {
        // The toolkit tells the box when the pointer leaves; while inside,
        // only the first move starts the hover.
        if (!m_hovered) {
            m_hovered = true;
            Q_EMIT Hover();
        }
    } else if (button != 1) {
        m_hovered = false;
        Q_EMIT Leave();
    }
    Disp();
}

void clsCmdPictureBox::mouseUp(int button, int x, int y)
{
    m_pressed = false;
    if (x >= 0 && x < m_box->innerWidth() && y >= 0 && y < m_box->innerHeight()) {
        if (button == 1)
            m_pending = 1;
        else if (button == 2)
            m_pending = 2;
    } else {
        mouseMove(0, x, y);
    }
}

void clsCmdPictureBox::click()
{
    if (m_pending == 0)
        return;
    const int which = m_pending;
    m_pending = 0;
    m_dblPress = true;
    if (which == 1)
        Q_EMIT Click();
    else
        Q_EMIT RightClick();
}

bool clsCmdPictureBox::eventFilter(QObject *watched, QEvent *event)
{
    // The box sends its last events from ~QWidget, when it is no longer a
    // PictureBox: test its type first, so the guarded pointer never casts it.
    if (!qobject_cast<PictureBox *>(watched) || watched != m_box)
        return false;
    const int b = m_box->hasBorder() ? 1 : 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        mouseDown(buttonOf(e->button()));
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (buttonOf(e->button()) == 1) {
            // The toolkit's order is press, release, click, double click,
            // release: the second release brings no click.
            m_afterDouble = true;
            if (m_dblPress)
                mouseDown(1);
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint p = e->position().toPoint() - QPoint(b, b);
        mouseMove(buttonsOf(e->buttons()), p.x(), p.y());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint p = e->position().toPoint() - QPoint(b, b);
        const int button = buttonOf(e->button());
        mouseUp(button, p.x(), p.y());
        if (m_afterDouble)
            m_afterDouble = false;
        else if (m_pending != 0)
            click();
        return false;
    }
    case QEvent::Leave:
        if (m_hovered && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
            mouseMove(0, -1, -1);
        return false;
    case QEvent::FocusIn:
        m_focused = true;
        Disp();
        return false;
    case QEvent::FocusOut:
        m_focused = false;
        Disp();
        return false;
    case QEvent::KeyPress: {
        auto *e = static_cast<QKeyEvent *>(event);
        if (!m_focused)
            return false;
        // Tab and Shift+Tab move the focus on, as from any control; they
        // carry the tab character but are no typed key.
        if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
            && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            SendKeyStroke(9, 1, true);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            SendKeyStroke(9, 0, true);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT Click();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // The window moves the focus on; an X server's Tab carries the
            // tab character, which must not be taken as a typed key.
            return false;
        default:
            break;
        }
        if (!e->text().isEmpty()) {
            int ascii = e->text().front().unicode();
            Q_EMIT KeyPress(ascii);
            return true;
        }
        return false;
    }
    case QEvent::Resize:
        Disp();
        return false;
    default:
        return false;
    }
}

} // namespace vantor
