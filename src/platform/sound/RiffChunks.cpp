#include "platform/sound/RiffChunks.h"

#include <algorithm>

namespace vantor::sound {

std::int64_t RiffChunk::availableSize(std::int64_t fileSize) const
{
    return std::clamp<std::int64_t>(fileSize - dataOffset(), 0, size);
}

std::uint16_t readLE16(std::span<const std::uint8_t> b, std::int64_t at)
{
    if (at < 0 || at + 2 > std::int64_t(b.size()))
        return 0;
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}

std::uint32_t readLE32(std::span<const std::uint8_t> b, std::int64_t at)
{
    if (at < 0 || at + 4 > std::int64_t(b.size()))
        return 0;
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16)
        | (std::uint32_t(b[at + 3]) << 24);
}

static QByteArray fourCC(std::span<const std::uint8_t> b, std::int64_t at)
{
    if (at < 0 || at + 4 > std::int64_t(b.size()))
        return {};
    return QByteArray(reinterpret_cast<const char *>(b.data() + at), 4);
}

QByteArray riffForm(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 12 || fourCC(bytes, 0) != "RIFF")
        return {};
    return fourCC(bytes, 8);
}

void walkRiffChunks(std::span<const std::uint8_t> bytes,
                    const std::function<bool(const RiffChunk &)> &visit)
{
    const std::int64_t length = std::int64_t(bytes.size());
    std::int64_t pos = 12;
    // Each step moves forward by at least the 8-byte header, so the walk ends.
    while (pos + 8 <= length) {
        const RiffChunk chunk{fourCC(bytes, pos), pos, readLE32(bytes, pos + 4)};
        if (!visit(chunk))
            return;
        const std::int64_t next = pos + 8 + std::int64_t(chunk.size) + (chunk.size & 1);
        if (next >= length - 9)
            return;
        pos = next;
    }
}

} // namespace vantor::sound
