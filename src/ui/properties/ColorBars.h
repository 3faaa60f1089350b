#pragma once
// The red, green and blue bars of the colour dialogs with the number box
// beside each: filled from one colour, or left with empty boxes where the
// selected symbols disagree (the bars keep their places then, and a box
// without text writes nothing on OK); and the swatch beside them that
// shows the bars' colour and opens the colour picker when clicked.
#include <QtGlobal>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollBar;
class QWidget;

namespace vantor {

struct ColorBars {
    std::array<QScrollBar *, 3> bars;  // red, green, blue
    std::array<QLineEdit *, 3> boxes;
};

// rgb has red in the low byte; none empties the boxes.
void ShowColorBars(const ColorBars &bars, std::optional<qint32> rgb);

// The swatch ("picBackColor"), side pixels square; the owner hears its
// clicks.
QLabel *NewColorSwatch(QWidget *parent, int side);
// Fills the swatch with the bars' colour.
void PaintColorSwatch(QLabel &swatch, const std::array<QScrollBar *, 3> &bars);

// The colour picker, opened on the bars' colour, moves the bars (red,
// green, blue) to the colour chosen; a cancelled picker leaves them.
void PickColorForBars(QWidget *owner, const std::array<QScrollBar *, 3> &bars);

} // namespace vantor
