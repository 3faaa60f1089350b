#include "model/timeline/RecordCells.h"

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

QString take(clsCSV &csv)
{
    QString text = csv.Value();
    csv.Right();
    return text;
}

// Most cells of a record are short integers and True / False: those are
// read from the table without making their text (the general conversion
// gives them the same values).
float takeSingle(clsCSV &csv)
{
    if (qint32 v; csv.PlainInteger(v)) {
        csv.Right();
        return float(v);
    }
    return vb::CSng(take(csv));
}

qint32 takeInt(clsCSV &csv)
{
    if (qint32 v; csv.PlainInteger(v)) {
        csv.Right();
        return v;
    }
    return vb::CLng(take(csv));
}

quint8 takeByte(clsCSV &csv)
{
    if (qint32 v; csv.PlainInteger(v) && v >= 0 && v <= 255) {
        csv.Right();
        return quint8(v);
    }
    return vb::CByte(take(csv));
}

bool takeBool(clsCSV &csv)
{
    if (bool b; csv.PlainBoolean(b)) {
        csv.Right();
        return b;
    }
    if (qint32 v; csv.PlainInteger(v)) {
        csv.Right();
        return v != 0;
    }
    return vb::CBool(take(csv));
}

void checkCountOnNextRow(const clsCSV &csv, qint32 count, qint32 cellsPerItem, const QString &source)
{
    const qint64 last = qint64(count) * cellsPerItem - 1;
    if (count < 0 || last > qint64(csv.RowCells(csv.Y() + 1)) - 1
        || csv.GetValue(qint32(last), csv.Y() + 1).isEmpty())
        raiseBadFile(source, QStringLiteral("ファイルが壊れています。(個数 %1 がデータと合いません)").arg(count));
}

} // namespace vantor::record
