#pragma once
// The chunk walk of RIFF files ("RIFF", size, form, then chunks of a 4-byte
// ID, a little-endian size, the data and a pad byte after odd data), shared by
// the sound engine and the media readers. Sizes come from the file: every
// step is computed in 64 bits and clamped to the bytes present, so a forged
// size can neither read past the data nor walk backwards.
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <span>

namespace vantor::sound {

struct RiffChunk {
    QByteArray id;          // four bytes
    std::int64_t offset;    // of the chunk header
    std::uint32_t size;     // as the file says
    std::int64_t dataOffset() const { return offset + 8; }
    // The data bytes that the file really holds (never past its end).
    std::int64_t availableSize(std::int64_t fileSize) const;
};

// The form type ("WAVE", "RMP3") when the bytes begin with "RIFF", else empty.
QByteArray riffForm(std::span<const std::uint8_t> bytes);

// Calls visit for each chunk from position 12 on, while visit returns true
// and the next chunk starts below the length - 9.
void walkRiffChunks(std::span<const std::uint8_t> bytes,
                    const std::function<bool(const RiffChunk &)> &visit);

std::uint16_t readLE16(std::span<const std::uint8_t> bytes, std::int64_t at);
std::uint32_t readLE32(std::span<const std::uint8_t> bytes, std::int64_t at);

} // namespace vantor::sound
