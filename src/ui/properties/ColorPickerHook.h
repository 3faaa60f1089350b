#pragma once
// How the property dialogs open the program's colour picker without
// depending on its window: the picker registers itself here. A picker gets
// the starting colour (red in the low byte) and answers false on Cancel.
#include <QtGlobal>
#include <functional>

class QWidget;

namespace vantor {

using ColorPicker = std::function<bool(QWidget *owner, qint32 &rgb)>;

// Returns the previous picker; none: clicking a swatch does nothing.
ColorPicker setColorPicker(ColorPicker picker);
// False when cancelled or when no picker is registered.
bool pickColor(QWidget *owner, qint32 &rgb);

} // namespace vantor
