#pragma once
// The 9-slice rectangle as the sprite and button records store it: left,
// right, top, bottom (while it is held as left, top, right, bottom).
#include "foundation/ValueTypes.h"

namespace vantor {

class clsCSV;

void SaveScale9Cells(clsCSV &csv, const RECT &rect);
RECT LoadScale9Cells(clsCSV &csv);

} // namespace vantor
