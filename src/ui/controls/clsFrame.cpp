/*
 * Paints a captioned group frame into the image of a picture box and passes position, size,
 * visibility and enabled state straight through to that box. The box is held by a guarded pointer,
 * so without one the pass-through getters give false or 0 and Disp does nothing. Attaching a box
 * recomputes the line colour, so a colour of the caller's own has to be set after setPictureBox.
 */
#include "ui/controls/clsFrame.h"

#include "foundation/VBConvert.h"
#include "ui/controls/ContrastColor.h"
#include "ui/controls/PictureBox.h"

#include <QFontMetrics>

namespace vantor {

void clsFrame::setPictureBox(PictureBox *box)
{
    m_box = box;
    if (!box)
        return;
    box->setBorder(false);
    m_rectColor = ContrastColor(box->image().pixel(0, 0), 128, 32);
    Disp();
}

bool clsFrame::Visible() const { return m_box && m_box->isVisible(); }
void clsFrame::setVisible(bool on) { if (m_box) m_box->setVisible(on); }
bool clsFrame::Enabled() const { return m_box && m_box->isEnabled(); }
void clsFrame::setEnabled(bool on) { if (m_box) m_box->setEnabled(on); }
VbColor clsFrame::BackColor() const { return m_box ? m_box->BackColor() : 0; }

void clsFrame::setBackColor(VbColor color)
{
    if (!m_box)
        return;
    // Only the colour; the drawing stays until the next Disp.
    const QImage kept = m_box->image();
    m_box->setBackColor(color);
    m_box->image() = kept;
}

int clsFrame::Top() const { return m_box ? m_box->y() : 0; }
void clsFrame::setTop(int v) { if (m_box) m_box->move(m_box->x(), v); }
int clsFrame::Left() const { return m_box ? m_box->x() : 0; }
void clsFrame::setLeft(int v) { if (m_box) m_box->move(v, m_box->y()); }
int clsFrame::height() const { return m_box ? m_box->height() : 0; }
void clsFrame::setHeight(int v)
{
    if (m_box)
        m_box->resize(m_box->width(), v);
    Disp();
}
int clsFrame::Width() const { return m_box ? m_box->width() : 0; }
void clsFrame::setWidth(int v)
{
    if (m_box)
        m_box->resize(v, m_box->height());
    Disp();
}

void clsFrame::ControlsEnabled(QWidget *form, bool enabled)
{
    if (!form || !m_box)
        return;
    // findChildren goes through all levels, but only direct children of the box are switched; Qt
    // disables deeper widgets along with their parent.
    for (QWidget *w : form->findChildren<QWidget *>())
        if (w->parentWidget() == m_box)
            w->setEnabled(enabled);
}

void clsFrame::ZOrder(int position)
{
    if (!m_box)
        return;
    if (position == 0)
        m_box->raise();
    else
        m_box->lower();
}

void clsFrame::Disp()
{
    if (!m_box)
        return;
    PictureBox &box = *m_box;
    box.Cls();
    const QFontMetrics fm(box.font());
    int t = 0;
    m_borderTop = 0;
    if (!m_caption.isEmpty()) {
        // The top line runs through the middle of the caption. Halves go to even: a font height of
        // 15 gives 7.5 and so 8, one of 13 gives 6.5 and so 6.
        t = int(vb::RoundHalfEven(fm.height() / 2.0));
        m_borderTop = float(box.fromPixels(t));
    }
    GdiPainter g(box.image());
    g.setPen(m_rectColor);
    if (m_fillColor == -1)
        g.setNullBrush();
    else
        g.setBrush(m_fillColor);
    g.roundRect(0, t, box.innerWidth(), box.innerHeight(), 9, 9);
    if (t != 0) {
        const int w = fm.horizontalAdvance(m_caption);
        g.setPen(box.BackColor());
        // Overdraws the top line in the box's back colour to open a gap for the caption, so it
        // must come after the rectangle and before the text.
        g.line(8, t, w + 9, t);
        g.textOut(9, 0, m_caption, box.font(), m_foreColor);
    }
    box.Refresh();
}

} // namespace vantor
