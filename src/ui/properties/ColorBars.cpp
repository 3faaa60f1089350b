#include "ui/properties/ColorBars.h"

#include "ui/properties/ColorPickerHook.h"

#include <QLineEdit>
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
