#include "foundation/StringBuffer.h"

#include "foundation/VantorError.h"
#include "platform/codepage.h"

#include <limits>

namespace vantor {

void StringBuffer::Init(qint32 size)
{
    m_step = size < 1 ? 128 : size;
    m_buffer = QString(m_step, QChar(0));
    m_used = 0;
}

void StringBuffer::Append(const QString &text)
{
    const qint64 n = text.size();
    if (n == 0)
        return;
    const qint64 needed = qint64(m_used) + n;
    if (needed > Capacity()) {
        const qint64 grown = needed + m_step; // capacity + shortfall + step
        if (grown > std::numeric_limits<qint32>::max())
            raiseError(ErrNo::Overflow, QStringLiteral("StringBuffer"), QStringLiteral("オーバーフローしました。"));
        m_buffer.resize(qsizetype(grown), QChar(0));
    }
    m_buffer.replace(m_used, qsizetype(n), text);
    m_used = qint32(needed);
}

void StringBuffer::CutDown(qint32 n)
{
    if (n <= 0)
        return;
    const qint32 cut = n >= m_used ? m_used : n;
    m_used -= cut;
    m_buffer.replace(m_used, cut, QString(cut, QChar(0)));
}

void StringBuffer::setText(const QString &text)
{
    if (text.size() > std::numeric_limits<qint32>::max())
        raiseError(ErrNo::Overflow, QStringLiteral("StringBuffer"), QStringLiteral("オーバーフローしました。"));
    m_buffer = text;
    m_used = qint32(text.size());
}

void StringBuffer::Clear()
{
    m_buffer = QString();
    m_used = 0;
}

QByteArray StringBuffer::c_str(bool addNull) const
{
    QByteArray bytes = codepage::toAnsi(Text());
    if (addNull)
        bytes.append('\0');
    return bytes;
}

QString StringBuffer::SubString(qint32 start, qint32 length) const
{
    if (start < 1)
        raiseError(BadParameterError, QStringLiteral("StringBuffer"),
                   QStringLiteral("クラスのメソッド、プロパティーが不正なパラメータで呼び出されました"));
    if (start > m_used)
        return QString();
    const qint32 rest = m_used - start + 1;
    return m_buffer.mid(start - 1, length >= 1 && length < rest ? length : rest);
}

} // namespace vantor
