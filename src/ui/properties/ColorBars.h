#pragma once
// The red, green and blue bars of the colour dialogs with the number box
// beside each: filled from one colour, or left with empty boxes where the
// selected symbols disagree (the bars keep their places then, and a box
// without text writes nothing on OK).
#include <QtGlobal>
#include <array>
#include <optional>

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

// The colour picker, opened on the bars' colour, moves the bars (red,
// green, blue) to the colour chosen; a cancelled picker leaves them.
void PickColorForBars(QWidget *owner, const std::array<QScrollBar *, 3> &bars);

} // namespace vantor
