#include "foundation/CsvCellReader.h"

#include "foundation/VBConvert.h"

namespace vantor {

// Cells the text's bytes do not give plainly (decoded, quoted, written or
// of another form) convert as the stored text forms do.
qint32 CsvCellReader::anyInteger(clsCSV &csv)
{
    if (qint32 v; csv.PlainInteger(v)) {
        csv.Right();
        return v;
    }
    return vb::CLng(text(csv));
}

float CsvCellReader::anySingle(clsCSV &csv)
{
    if (qint32 v; csv.PlainInteger(v)) {
        csv.Right();
        return float(v);
    }
    return vb::CSng(text(csv));
}

quint8 CsvCellReader::anyByte(clsCSV &csv)
{
    if (qint32 v; csv.PlainInteger(v) && v >= 0 && v <= 255) {
        csv.Right();
        return quint8(v);
    }
    return vb::CByte(text(csv));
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
    return vb::CBool(text(csv));
}

QString CsvCellReader::text(clsCSV &csv)
{
    QString t = csv.Value();
    csv.Right();
    return t;
}

} // namespace vantor
