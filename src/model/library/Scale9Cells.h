#pragma once
// The 9-slice rectangle as the sprite and button records store it: left,
// right, top, bottom (while it is held as left, top, right, bottom).
#include "foundation/ValueTypes.h"

namespace vantor {

class clsCSV;
class CsvCellReader;

void SaveScale9Cells(clsCSV &csv, const RECT &rect);
RECT LoadScale9Cells(clsCSV &csv);
// The same cells in turn of a record being read.
RECT LoadScale9Cells(CsvCellReader &cells);

} // namespace vantor
