#include "model/library/Scale9Cells.h"

#include "model/timeline/RecordCells.h"

namespace vantor {

void SaveScale9Cells(clsCSV &csv, const RECT &rect)
{
    record::putInt(csv, rect.left);
    record::putInt(csv, rect.right);
    record::putInt(csv, rect.top);
    record::putInt(csv, rect.bottom);
}

RECT LoadScale9Cells(clsCSV &csv)
{
    CsvCellReader cells(csv);
    return LoadScale9Cells(cells);
}

RECT LoadScale9Cells(CsvCellReader &cells)
{
    RECT r;
    r.left = cells.integer();
    r.right = cells.integer();
    r.top = cells.integer();
    r.bottom = cells.integer();
    return r;
}

} // namespace vantor
