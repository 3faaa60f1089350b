/*
 * Decompresses a zlib stream piece by piece into a growing array, until the stream ends, zlib
 * reports an error or the limit is reached.
 */
#include "player/SwfInflate.h"

#include <zlib.h>

#include <algorithm>

namespace vantor {

std::optional<QByteArray> swfInflate(const char *data, qsizetype size, qsizetype limit)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return std::nullopt;
    QByteArray out;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    zs.avail_in = uInt(std::min<qsizetype>(size, 0x7fffffff));
    int rc = Z_OK;
    while (out.size() < limit) {
        // At most 1 MiB of room is added at a time, and never more than the limit leaves.
        const qsizetype chunk = std::min<qsizetype>(limit - out.size(), 1 << 20);
        const qsizetype before = out.size();
        out.resize(before + chunk);
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        zs.avail_out = uInt(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        // Drops the room zlib left unfilled, so that out.size() counts decoded bytes only.
        out.resize(before + (chunk - qsizetype(zs.avail_out)));
        if (rc == Z_STREAM_END)
            break;
        if (rc != Z_OK) // damaged, or the input ran out
            break;
    }
    inflateEnd(&zs);
    // Input that merely ran out gives Z_BUF_ERROR, hence an empty array, not nullopt.
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR && out.isEmpty())
        return std::nullopt;
    return out;
}

} // namespace vantor
