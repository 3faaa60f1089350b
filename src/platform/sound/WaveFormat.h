#pragma once
// The "fmt " chunk of a RIFF WAVE file as the sound readers take it. A file
// written as WAVE_FORMAT_EXTENSIBLE (0xFFFE, what most tools write for more
// than two channels or more than 16 bits) names its real format in a
// sub-format GUID; it is read as the plain format of that GUID would be.
#include <cstdint>
#include <span>

namespace vantor::sound {

namespace WaveTag {
constexpr std::uint16_t Pcm = 0x0001;
constexpr std::uint16_t IeeeFloat = 0x0003;
constexpr std::uint16_t Extensible = 0xFFFE;
} // namespace WaveTag

// The fields of a "fmt " chunk that the readers use.
struct WaveFormat {
    std::uint16_t tag = 0;       // the plain tag, the sub-format's for an extensible chunk
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;      // bits per sample of the container
};

// The chunk's fields from its data bytes; false when fewer than 16 bytes.
// An extensible chunk whose sub-format GUID is missing or is not one of the
// tag-carrying GUIDs (xxxx0000-0000-0010-8000-00AA00389B71) keeps 0xFFFE.
bool readWaveFormat(std::span<const std::uint8_t> fmtData, WaveFormat &format);

// Only the tag, as readWaveFormat gives it; 0 for fewer than 2 bytes.
std::uint16_t waveFormatTag(std::span<const std::uint8_t> fmtData);

// Linear PCM that the program carries: 8 bits unsigned, or 16, 24 or 32
// bits signed, in whole bytes per sample.
bool isCarriedPcm(const WaveFormat &format);

} // namespace vantor::sound
