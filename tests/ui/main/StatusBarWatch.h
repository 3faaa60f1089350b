#pragma once
// Counts the paints of a picture box that show the progress bar's colour at
// its left edge: the bar a long command draws while it works.
#include "ui/controls/PictureBox.h"

#include <QEvent>
#include <QObject>

namespace vantor::testing {

class ProgressBarWatch : public QObject {
public:
    explicit ProgressBarWatch(PictureBox *box) : m_box(box) { box->installEventFilter(this); }
    ~ProgressBarWatch() override
    {
        if (m_box)
            m_box->removeEventFilter(this);
    }
    int barPaints() const { return m_barPaints; }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        constexpr QRgb BarColour = qRgb(0, 0, 128);
        const QImage &image = m_box->image();
        if (e->type() == QEvent::Paint && !image.isNull() && (image.pixel(0, image.height() / 2) | 0xFF000000u) == BarColour)
            ++m_barPaints;
        return false;
    }

private:
    PictureBox *m_box;
    int m_barPaints = 0;
};

} // namespace vantor::testing
