#include "ui/controls/GridRowStore.h"

#include <algorithm>

namespace vantor {

namespace {
// Room kept for rows to come beyond this share of what is used is given back.
constexpr double kMostSpareShare = 0.125;
} // namespace

QString GridRowStore::row(qint32 r) const
{
    if (r < 0 || r >= count())
        return QString();
    return QString::fromUtf8(m_bytes.constData() + start(r), start(r + 1) - start(r));
}

QString GridRowStore::cell(qint32 r, qint32 c) const
{
    if (r < 0 || r >= count() || c < 0)
        return QString();
    const char *begin = m_bytes.constData() + start(r);
    const char *end = m_bytes.constData() + start(r + 1);
    for (qint32 k = 0; k < c; ++k) {
        begin = std::find(begin, end, Separator);
        if (begin == end)
            return QString();
        ++begin;
    }
    return QString::fromUtf8(begin, std::find(begin, end, Separator) - begin);
}

void GridRowStore::splice(qint32 r, qsizetype oldLength, const QByteArray &bytes)
{
    m_bytes.replace(start(r), oldLength, bytes);
    const qsizetype delta = bytes.size() - oldLength;
    if (delta != 0)
        for (std::size_t k = std::size_t(r) + 1; k < m_starts.size(); ++k)
            m_starts[k] += delta;
}

void GridRowStore::insert(qint32 r, const QString &text)
{
    r = std::clamp(r, 0, count());
    m_starts.insert(m_starts.begin() + r + 1, start(r));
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
    m_starts.erase(m_starts.begin() + r + 1);
}

void GridRowStore::growTo(qint32 n)
{
    if (n > count())
        m_starts.resize(std::size_t(n) + 1, m_bytes.size());
}

void GridRowStore::clear()
{
    m_bytes = QByteArray();
    m_starts.assign(1, 0);
}

void GridRowStore::settle()
{
    if (double(m_bytes.capacity() - m_bytes.size()) > kMostSpareShare * double(m_bytes.size()))
        m_bytes.squeeze();
    if (double(m_starts.capacity() - m_starts.size()) > kMostSpareShare * double(m_starts.size()))
        m_starts.shrink_to_fit();
}

} // namespace vantor
