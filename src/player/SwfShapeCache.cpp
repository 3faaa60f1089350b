#include "player/SwfShapeCache.h"

namespace vantor {

SwfShapeCache &SwfShapeCache::local()
{
    thread_local SwfShapeCache cache;
    return cache;
}

QByteArray SwfShapeCache::key(int code, int swfVersion, const QByteArray &body)
{
    QByteArray k;
    k.reserve(body.size() + 3);
    k.append(char(code & 0xFF)).append(char((code >> 8) & 0xFF)).append(char(swfVersion & 0xFF));
    k.append(body);
    return k;
}

std::optional<SwfShapeCache::Entry> SwfShapeCache::find(const QByteArray &key) const
{
    const auto it = m_items.constFind(key);
    if (it == m_items.cend())
        return std::nullopt;
    return *it;
}

void SwfShapeCache::keep(const QByteArray &key, const Entry &entry)
{
    if (m_keyBytes + key.size() > MaxKeyBytes)
        clear();
    if (m_items.contains(key))
        return;
    m_items.insert(key, entry);
    m_keyBytes += key.size();
}

void SwfShapeCache::clear()
{
    m_items.clear();
    m_keyBytes = 0;
}

} // namespace vantor
