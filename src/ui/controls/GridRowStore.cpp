#include "ui/controls/GridRowStore.h"

#include <algorithm>
#include <limits>

namespace vantor {

namespace {
constexpr std::size_t kMostBytes = std::numeric_limits<quint32>::max();
} // namespace

GridRowStore::GridRowStore() { insertStarts(0, 1, 0); }

QString GridRowStore::row(qint32 r) const
{
    if (r < 0 || r >= count())
        return QString();
    return QString::fromUtf8(m_bytes.data() + start(r), qsizetype(start(r + 1) - start(r)));
}

QString GridRowStore::cell(qint32 r, qint32 c) const
{
    if (r < 0 || r >= count() || c < 0)
        return QString();
    const char *begin = m_bytes.data() + start(r);
    const char *end = m_bytes.data() + start(r + 1);
    for (qint32 k = 0; k < c; ++k) {
        begin = std::find(begin, end, Separator);
        if (begin == end)
            return QString();
        ++begin;
    }
    return QString::fromUtf8(begin, std::find(begin, end, Separator) - begin);
}

void GridRowStore::insertStarts(qint32 at, qint32 n, quint32 value)
{
    m_starts.replace(std::size_t(at) * sizeof(quint32), 0, nullptr, std::size_t(n) * sizeof(quint32));
    std::fill_n(starts() + at, n, value);
}

void GridRowStore::splice(qint32 r, quint32 oldLength, const QByteArray &text)
{
    const QByteArray &bytes = m_bytes.size() - oldLength + std::size_t(text.size()) > kMostBytes ? QByteArray() : text;
    m_bytes.replace(start(r), oldLength, bytes.constData(), std::size_t(bytes.size()));
    const qint64 delta = qint64(bytes.size()) - qint64(oldLength);
    if (delta != 0) {
        quint32 *s = starts();
        for (qint32 k = r + 1; k <= count(); ++k)
            s[k] = quint32(qint64(s[k]) + delta);
    }
}

void GridRowStore::insert(qint32 r, const QString &text)
{
    r = std::clamp(r, 0, count());
    insertStarts(r + 1, 1, start(r));
    splice(r, 0, text.toUtf8());
}

void GridRowStore::replace(qint32 r, const QString &text)
{
    if (r < 0)
        return;
    growTo(r + 1);
    splice(r, start(r + 1) - start(r), text.toUtf8());
}

void GridRowStore::erase(qint32 r)
{
    if (r < 0 || r >= count())
        return;
    splice(r, start(r + 1) - start(r), QByteArray());
    m_starts.replace(std::size_t(r + 1) * sizeof(quint32), sizeof(quint32), nullptr, 0);
}

void GridRowStore::growTo(qint32 n)
{
    if (n > count())
        insertStarts(count() + 1, n - count(), quint32(m_bytes.size()));
}

void GridRowStore::clear()
{
    m_bytes.clear();
    m_starts.clear();
    insertStarts(0, 1, 0);
}

void GridRowStore::settle()
{
    m_bytes.settle();
    m_starts.settle();
}

} // namespace vantor
