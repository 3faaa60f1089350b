#include "foundation/CsvCellReader.h"

#include "foundation/VBConvert.h"

namespace vantor {

// Cells the text's bytes do not give plainly (decoded, quoted, written or
// of another form) convert as the stored text forms do.
qint32 CsvCellReader::anyInteger()
{
    if (qint32 v; m_csv.PlainInteger(v)) {
        m_csv.Right();
        return v;
    }
    return vb::CLng(text());
}

float CsvCellReader::anySingle()
{
    if (qint32 v; m_csv.PlainInteger(v)) {
        m_csv.Right();
        return float(v);
    }
    return vb::CSng(text());
}

quint8 CsvCellReader::anyByte()
{
    if (qint32 v; m_csv.PlainInteger(v) && v >= 0 && v <= 255) {
        m_csv.Right();
        return quint8(v);
    }
    return vb::CByte(text());
}

bool CsvCellReader::anyBoolean()
{
    if (bool b; m_csv.PlainBoolean(b)) {
        m_csv.Right();
        return b;
    }
    if (qint32 v; m_csv.PlainInteger(v)) {
        m_csv.Right();
        return v != 0;
    }
    return vb::CBool(text());
}

QString CsvCellReader::text()
{
    QString t = m_csv.Value();
    m_csv.Right();
    return t;
}

} // namespace vantor
