/*
 * Moves record values through the table's cursor. The put and take functions handle a cell and
 * step right, so calls must follow the record's column order exactly; the peek functions leave the
 * cursor where it is. Integers and flags are first tried in their plain form, and only other text
 * goes through the general conversion.
 */
#include "model/timeline/RecordCells.h"

#include "foundation/CsvCellReader.h"
#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "foundation/clsCSV.h"

#include <charconv>
#include <cmath>

namespace vantor::record {

void put(clsCSV &csv, const QString &text)
{
    csv.setValue(text);
    csv.Right();
}

void putSingleText(clsCSV &csv, float v)
{
    vb::NumberChars chars;
    csv.setLatin1Value(vb::CStrChars(v, chars));
    csv.Right();
}

void endRow(clsCSV &csv) { csv.CrLf(); }
void stepRight(clsCSV &csv) { csv.Right(); }

QString peek(const clsCSV &csv) { return csv.Value(); }
bool atEmptyCell(const clsCSV &csv) { return csv.Value().isEmpty(); }

qint32 peekInt(const clsCSV &csv)
{
    qint32 v = 0;
    return csv.PlainInteger(v) ? v : vb::CLng(csv.Value());
}

bool peekBool(const clsCSV &csv)
{
    bool v = false;
    return csv.PlainBoolean(v) ? v : vb::CBool(csv.Value());
}

// Most cells of a record are short integers and True / False: those are
// read from the table without making their text (the general conversion
// gives them the same values).
float takeSingle(clsCSV &csv) { return CsvCellReader(csv).single(); }
qint32 takeInt(clsCSV &csv) { return CsvCellReader(csv).integer(); }
quint8 takeByte(clsCSV &csv) { return CsvCellReader(csv).byte(); }
bool takeBool(clsCSV &csv) { return CsvCellReader(csv).boolean(); }
QString take(clsCSV &csv) { return CsvCellReader(csv).text(); }

// For 3 items of 2 cells, the next row must reach cell 5 (counted from 0) and that cell must hold
// text. The product is taken in 64 bits so that a huge count cannot wrap, and the row length is
// tested before the index is narrowed.
void checkCountOnNextRow(const clsCSV &csv, qint32 count, qint32 cellsPerItem, const QString &source)
{
    const qint64 last = qint64(count) * cellsPerItem - 1;
    if (count < 0 || last > qint64(csv.RowCells(csv.Y() + 1)) - 1
        || csv.GetValue(qint32(last), csv.Y() + 1).isEmpty())
        raiseBadFile(source, QStringLiteral("ファイルが壊れています。(個数 %1 がデータと合いません)").arg(count));
}

} // namespace vantor::record
