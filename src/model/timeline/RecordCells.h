#pragma once
// Cell steps of the project-file records: each cell is written at the
// cursor of the table followed by one step right, and read the same way,
// with the conversions of the stored text forms. A cell that does not convert
// raises the conversion error to the reader's caller.
#include "foundation/CsvCellReader.h"
#include "foundation/CsvCellWriter.h"
#include "foundation/clsCSV.h"

#include <QString>
#include <QtGlobal>
#include <cmath>

namespace vantor::record {

void put(clsCSV &csv, const QString &text);
// A project's millions of numbers and flags: written where the records
// stand, without a call or a text of their own.
inline void putInt(clsCSV &csv, qint32 v) { csv.putInteger(v); }
inline void putBool(clsCSV &csv, bool v) { csv.putBoolean(v); }
// A single that is no whole number of up to seven digits, as its text.
void putSingleText(clsCSV &csv, float v);
inline void putSingle(clsCSV &csv, float v)
{
    // Whole numbers of up to seven digits (most of them) are their digits.
    // (compared through the integer: a call to trunc would cost more than
    // the cell)
    if (std::fabs(v) < 1e7f && v == float(qint32(v)))
        csv.putInteger(qint32(v));
    else
        putSingleText(csv, v);
}
void endRow(clsCSV &csv);
void stepRight(clsCSV &csv);

// The cell at the cursor, without stepping ("" past the end of the row).
QString peek(const clsCSV &csv);
bool atEmptyCell(const clsCSV &csv);
// The cell at the cursor as an integer or a flag, without stepping: a count
// or flag that ends a record, read from the text's bytes when plain.
qint32 peekInt(const clsCSV &csv);
bool peekBool(const clsCSV &csv);

QString take(clsCSV &csv);
float takeSingle(clsCSV &csv);
qint32 takeInt(clsCSV &csv);   // a fraction rounds halves to even
quint8 takeByte(clsCSV &csv);  // 0 to 255, else the overflow error
bool takeBool(clsCSV &csv);    // "True", "False" or a number

// A count read from a file: negative, or more items of cellsPerItem than the
// next row holds, is a broken file (checked before anything is made).
void checkCountOnNextRow(const clsCSV &csv, qint32 count, qint32 cellsPerItem, const QString &source);

} // namespace vantor::record
