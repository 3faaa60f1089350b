#pragma once
// Shapes already read, found again by the bytes that define them. The
// canvas loads a movie of the same definitions for every frame it draws;
// a definition seen before is not read and built into paths again. The
// bytes are the key, so a changed definition is read anew. One cache per
// thread: the kept paths are shared with the movies that use them.
#include "player/SwfShape.h"

#include <QByteArray>
#include <QHash>
#include <optional>

namespace vantor {

class SwfShapeCache {
public:
    struct Entry {
        SwfShape shape;
        SwfGeometry geometry;
    };

    // The cache of the calling thread.
    static SwfShapeCache &local();

    // The key of a definition: its tag code, the movie's version and the
    // bytes after its id.
    static QByteArray key(int code, int swfVersion, const QByteArray &body);

    std::optional<Entry> find(const QByteArray &key) const;
    void keep(const QByteArray &key, const Entry &entry);
    void clear();
    qsizetype size() const { return m_items.size(); }

private:
    // Past this many key bytes the cache starts again empty, so a long
    // session of changing shapes keeps no more than this.
    static constexpr qsizetype MaxKeyBytes = qsizetype(8) * 1024 * 1024;
    QHash<QByteArray, Entry> m_items;
    qsizetype m_keyBytes = 0;
};

} // namespace vantor
