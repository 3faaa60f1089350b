#include "ui/controls/PictureBox.h"

#include <QPainter>

namespace vantor {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    fitImage();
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
    // The drawing keeps its top-left part; new area shows the background.
    QImage grown(inner, QImage::Format_RGB32);
    grown.fill(toRgb(m_backColor));
    if (!m_image.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, m_image);
    }
    m_image = grown;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int b = m_border ? 1 : 0;
    if (m_border) {
        p.setPen(Qt::black);
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
    p.drawImage(b, b, image());
}

void PictureBox::resizeEvent(QResizeEvent *)
{
    fitImage();
    Q_EMIT resized();
}

} // namespace vantor
