#include "import/vector/VectorKeptBitmap.h"

namespace vantor {

static void putLE(QByteArray &out, quint32 v, int n)
{
    for (int i = 0; i < n; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

QByteArray VectorKeptBitmap::Save() const
{
    QByteArray out;
    putLE(out, quint32(m_tagNum) * 64 + 63, 2);
    putLE(out, quint32(m_buf.size() + 2), 4);
    putLE(out, quint32(m_id), 2);
    out.append(m_buf);
    return out;
}

} // namespace vantor
