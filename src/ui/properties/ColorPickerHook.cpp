#include "ui/properties/ColorPickerHook.h"

namespace vantor {

namespace {
ColorPicker &picker()
{
    static ColorPicker p;
    return p;
}
} // namespace

ColorPicker setColorPicker(ColorPicker p)
{
    ColorPicker previous = std::move(picker());
    picker() = std::move(p);
    return previous;
}

bool pickColor(QWidget *owner, qint32 &rgb) { return picker() ? picker()(owner, rgb) : false; }

} // namespace vantor
