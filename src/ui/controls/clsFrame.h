#pragma once
// A group frame drawn on the picture box that holds a group of controls: a
// rounded rectangle, optionally filled, with the caption set into its top
// line. It redraws when a drawing property changes or on Disp; the box keeps
// the drawing.
#include "foundation/GdiPainter.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace vantor {

class PictureBox;

class clsFrame {
public:
    void setPictureBox(PictureBox *box);
    PictureBox *pictureBox() const { return m_box; }

    bool Visible() const;
    void setVisible(bool on);
    bool Enabled() const;
    void setEnabled(bool on);
    VbColor BackColor() const;
    // Passed to the box; shows at the next drawing.
    void setBackColor(VbColor color);

    VbColor RectColor() const { return m_rectColor; }
    void setRectColor(VbColor c) { m_rectColor = c; Disp(); }
    VbColor FillColor() const { return m_fillColor; }
    void setFillColor(VbColor c) { m_fillColor = c; Disp(); }
    VbColor ForeColor() const { return m_foreColor; }
    void setForeColor(VbColor c) { m_foreColor = c; Disp(); }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &c) { m_caption = c; Disp(); }

    // Position and size in the container's units (pixels).
    int Top() const;
    void setTop(int v);
    int Left() const;
    void setLeft(int v);
    int height() const;
    void setHeight(int v);
    int Width() const;
    void setWidth(int v);

    // Distance from the box's top to the frame's top line, in the box's
    // scale unit.
    float BorderTop() const { return m_borderTop; }

    // Every control of the form placed in this box gets the enabled state.
    void ControlsEnabled(QWidget *form, bool enabled);
    // 0 to the front, 1 to the back.
    void ZOrder(int position);
    void Disp();

private:
    QPointer<PictureBox> m_box;
    VbColor m_foreColor = vbRGB(0, 70, 213);
    VbColor m_rectColor = 0;
    VbColor m_fillColor = -1;
    QString m_caption;
    float m_borderTop = 0;
};

} // namespace vantor
