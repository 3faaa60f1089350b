#include "foundation/CsvCellReader.h"

#include "foundation/VBConvert.h"

namespace vantor {

namespace {
// The cell's value, the cursor stepped past it only once it converted: a
// cell that does not convert leaves the cursor on it, where the reader's
// caller names it.
template <typename T>
T converted(clsCSV &csv, T value)
{
    csv.Right();
    return value;
}
} // namespace

// Cells the text's bytes do not give plainly (decoded, quoted, written or
// of another form) convert as the stored text forms do.
qint32 CsvCellReader::anyInteger(clsCSV &csv)
{
    if (qint32 v; csv.PlainInteger(v)) {
        csv.Right();
        return v;
    }
    return converted(csv, vb::CLng(csv.Value()));
}

float CsvCellReader::anySingle(clsCSV &csv)
{
    if (qint32 v; csv.PlainInteger(v)) {
        csv.Right();
        return float(v);
    }
    return converted(csv, vb::CSng(csv.Value()));
}

quint8 CsvCellReader::anyByte(clsCSV &csv)
{
    if (qint32 v; csv.PlainInteger(v) && v >= 0 && v <= 255) {
        csv.Right();
        return quint8(v);
    }
    return converted(csv, vb::CByte(csv.Value()));
}

bool CsvCellReader::anyBoolean(clsCSV &csv)
{
    if (bool b; csv.PlainBoolean(b)) {
        csv.Right();
        return b;
    }
    if (qint32 v; csv.PlainInteger(v)) {
        csv.Right();
        return v != 0;
    }
    return converted(csv, vb::CBool(csv.Value()));
}

QString CsvCellReader::anyText(clsCSV &csv)
{
    QString text = csv.Value();
    csv.Right();
    return text;
}

} // namespace vantor
