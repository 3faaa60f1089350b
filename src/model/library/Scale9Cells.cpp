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
    RECT r;
    r.left = record::takeInt(csv);
    r.right = record::takeInt(csv);
    r.top = record::takeInt(csv);
    r.bottom = record::takeInt(csv);
    return r;
}

} // namespace vantor
