#include "ui/properties/ColorBars.h"

#include "ui/properties/ColorPickerHook.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>

namespace vantor {

namespace {
constexpr int BitsPerChannel = 8;
constexpr qint32 ChannelMask = 0xFF;
} // namespace

void ShowColorBars(const ColorBars &bars, std::optional<qint32> rgb)
{
    for (int c = 0; c < 3; ++c) {
        if (!rgb) {
            bars.boxes[c]->clear();
            continue;
        }
        bars.bars[c]->setValue((*rgb >> (BitsPerChannel * c)) & ChannelMask);
        // A bar already at the value hears no change: show the box anyway.
        bars.boxes[c]->setText(QString::number(bars.bars[c]->value()));
    }
}

QLabel *NewColorSwatch(QWidget *parent, int side)
{
    auto *swatch = new QLabel(parent);
    swatch->setObjectName(QStringLiteral("picBackColor"));
    swatch->setFixedSize(side, side);
    swatch->setAutoFillBackground(true);
    swatch->setFrameShape(QFrame::Box);
    swatch->setCursor(Qt::PointingHandCursor);
    return swatch;
}

void PaintColorSwatch(QLabel &swatch, const std::array<QScrollBar *, 3> &bars)
{
    QPalette p = swatch.palette();
    p.setColor(QPalette::Window, QColor(bars[0]->value(), bars[1]->value(), bars[2]->value()));
    swatch.setPalette(p);
}

void PickColorForBars(QWidget *owner, const std::array<QScrollBar *, 3> &bars)
{
    qint32 rgb = 0;
    for (int c = 0; c < 3; ++c)
        rgb |= bars[c]->value() << (BitsPerChannel * c);
    if (!pickColor(owner, rgb))
        return;
    for (int c = 0; c < 3; ++c)
        bars[c]->setValue((rgb >> (BitsPerChannel * c)) & ChannelMask);
}

} // namespace vantor
