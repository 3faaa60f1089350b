#include "platform/sound/WaveFormat.h"

#include <algorithm>
#include <array>

namespace vantor::sound {

namespace {
constexpr std::size_t PlainSize = 16;
constexpr std::size_t ExtensionSizeAt = 16; // cbSize
constexpr std::size_t SubFormatAt = 24;     // after cbSize, valid bits and channel mask
constexpr std::size_t GuidSize = 16;
// Bytes 2 to 15 of every tag-carrying sub-format GUID, as stored (the first
// two bytes are the tag, little-endian).
constexpr std::array<std::uint8_t, 14> GuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16
        | std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t subFormatTag(std::span<const std::uint8_t> data)
{
    if (data.size() < SubFormatAt + GuidSize || le16(data, ExtensionSizeAt) < SubFormatAt + GuidSize - PlainSize - 2)
        return WaveTag::Extensible;
    const auto tail = data.subspan(SubFormatAt + 2, GuidTail.size());
    if (!std::equal(tail.begin(), tail.end(), GuidTail.begin()))
        return WaveTag::Extensible;
    return le16(data, SubFormatAt);
}
} // namespace

std::uint16_t waveFormatTag(std::span<const std::uint8_t> data)
{
    if (data.size() < 2)
        return 0;
    const std::uint16_t tag = le16(data, 0);
    return tag == WaveTag::Extensible ? subFormatTag(data) : tag;
}

bool readWaveFormat(std::span<const std::uint8_t> data, WaveFormat &format)
{
    if (data.size() < PlainSize)
        return false;
    format.tag = waveFormatTag(data);
    format.channels = le16(data, 2);
    format.rate = le32(data, 4);
    format.blockAlign = le16(data, 12);
    format.bits = le16(data, 14);
    return true;
}

bool isCarriedPcm(const WaveFormat &f)
{
    const bool width = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    return f.tag == WaveTag::Pcm && width && f.channels > 0 && f.rate > 0
        && f.blockAlign == f.channels * (f.bits / 8);
}

} // namespace vantor::sound
