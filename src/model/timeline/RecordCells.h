#pragma once
// Cell steps of the project-file records: each cell is written at the
// cursor of the table followed by one step right, and read the same way,
// with the conversions of the stored text forms. A cell that does not convert
// raises the conversion error to the reader's caller.
#include <QString>
#include <QtGlobal>

namespace vantor {
class clsCSV;
}

namespace vantor::record {

void put(clsCSV &csv, const QString &text);
void putSingle(clsCSV &csv, float v);
void putInt(clsCSV &csv, qint32 v);
void putBool(clsCSV &csv, bool v);
void endRow(clsCSV &csv);
void stepRight(clsCSV &csv);

// The cell at the cursor, without stepping ("" past the end of the row).
QString peek(const clsCSV &csv);
bool atEmptyCell(const clsCSV &csv);

QString take(clsCSV &csv);
float takeSingle(clsCSV &csv);
qint32 takeInt(clsCSV &csv);   // a fraction rounds halves to even
quint8 takeByte(clsCSV &csv);  // 0 to 255, else the overflow error
bool takeBool(clsCSV &csv);    // "True", "False" or a number

// A count read from a file: negative, or more items of cellsPerItem than the
// next row holds, is a broken file (checked before anything is made).
void checkCountOnNextRow(const clsCSV &csv, qint32 count, qint32 cellsPerItem, const QString &source);

} // namespace vantor::record
