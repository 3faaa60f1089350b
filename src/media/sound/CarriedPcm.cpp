/*
 * Turns the data of a WAVE file into PCM that a movie's sound tags can carry. ReadCarriedPcm
 * fetches the data and format, refuses rates outside the convertible range, drops channels past
 * the second, then picks the stored rate and resamples if the file's rate differs. The channels go
 * first, because ResamplePcm takes one or two only. ResamplePcm works through floats in chunks and
 * keeps no state between calls.
 */
#include "media/sound/CarriedPcm.h"

#include "media/sound/mdlSound.h"
#include "platform/sound/WaveFormat.h"

#include <samplerate.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace vantor {

namespace {

constexpr std::array<qint32, 4> kStoredRates = {5512, 11025, 22050, 44100};
constexpr double kFiveKiloRate = 5512.5;
constexpr int kWidestBits = 16;
constexpr int kMostChannels = 2;
// Frames handed to the resampler at a time: the float copies stay small
// whatever the sound's length.
constexpr long kChunkFrames = 16384;
// Windowed-sinc conversion with a pass band of about 90 % of the narrower
// rate's Nyquist frequency.
constexpr int kConverter = SRC_SINC_MEDIUM_QUALITY;

// Scales to -1.0 up to just under 1.0. Eight-bit samples are unsigned around 128, so byte 0 gives
// -1.0, 128 gives 0 and 255 gives 127/128.
float sampleAt(const char *data, qsizetype index, int bits)
{
    if (bits == 8)
        return float(int(quint8(data[index])) - 128) / 128.0f;
    const qint16 v = qint16(quint16(quint8(data[2 * index])) | quint16(quint8(data[2 * index + 1])) << 8);
    return float(v) / 32768.0f;
}

// Inverse of sampleAt. The clamp is needed because a sinc filter can overshoot full scale: 1.0 at
// 8 bits gives 128 + 128 = 256, which would wrap to 0 without it.
void putSample(QByteArray &out, float v, int bits)
{
    if (bits == 8) {
        out.append(char(std::clamp(long(std::lrint(v * 128.0f)) + 128, 0L, 255L)));
        return;
    }
    const qint16 s = qint16(std::clamp(long(std::lrint(v * 32768.0f)), -32768L, 32767L));
    out.append(char(quint16(s) & 0xFF));
    out.append(char(quint16(s) >> 8));
}

// The first two channels of each frame.
QByteArray firstTwoChannels(const QByteArray &data, int channels, int bytesPerSample)
{
    // For six channels of 16 bits a frame is 12 bytes, of which the first 4 are kept. A partial
    // frame at the end is dropped by the division.
    const qsizetype inFrame = qsizetype(channels) * bytesPerSample;
    const qsizetype outFrame = qsizetype(kMostChannels) * bytesPerSample;
    const qsizetype frames = data.size() / inFrame;
    QByteArray out;
    out.reserve(frames * outFrame);
    for (qsizetype f = 0; f < frames; ++f)
        out.append(data.constData() + f * inFrame, outFrame);
    return out;
}

struct StateDeleter {
    void operator()(SRC_STATE *s) const { src_delete(s); }
};

} // namespace

qint32 SwfStoredRate(qint32 fileRate)
{
    if (fileRate <= 0)
        return fileRate; // nothing known: nothing to convert
    if (fileRate == 5513)
        return 5512;
    // The table ascends, so the first rate not below the file's is the lowest that fits: 8000
    // gives 11025, 32000 gives 44100. 48000 passes them all and gets the last one.
    for (const qint32 rate : kStoredRates)
        if (fileRate <= rate)
            return rate;
    return kStoredRates.back();
}

double SwfPlayedRate(qint32 storedRate)
{
    return storedRate == 5512 ? kFiveKiloRate : double(storedRate);
}

bool IsConvertibleWaveRate(qint32 fileRate)
{
    return fileRate >= kMinConvertedRate && fileRate <= kMaxConvertedRate;
}

QByteArray ResamplePcm(const QByteArray &pcm, int channels, int bits, double fromRate, double toRate)
{
    if ((bits != 8 && bits != kWidestBits) || channels < 1 || channels > kMostChannels || !(fromRate > 0)
        || !(toRate > 0))
        return {};
    const double ratio = toRate / fromRate;
    if (src_is_valid_ratio(ratio) == 0)
        return {};
    const qsizetype bytesPerFrame = qsizetype(channels) * bits / 8;
    const qint64 frames = pcm.size() / bytesPerFrame;
    const qint64 wanted = std::llround(double(frames) * ratio);
    int error = 0;
    const std::unique_ptr<SRC_STATE, StateDeleter> state(src_new(kConverter, channels, &error));
    if (!state)
        return {};

    QByteArray out;
    out.reserve(qsizetype(wanted) * bytesPerFrame);
    // Room for one full input chunk after conversion, with 16 frames to spare. From 22050 to 44100
    // that is 32768 + 16 = 32784.
    const long outChunk = long(std::ceil(double(kChunkFrames) * ratio)) + 16;
    std::vector<float> in(std::size_t(kChunkFrames) * std::size_t(channels));
    std::vector<float> produced(std::size_t(outChunk) * std::size_t(channels));
    qint64 written = 0;
    qint64 next = 0; // the first frame not yet handed over
    long pending = 0; // frames in `in` not yet taken
    const float *pendingAt = in.data();
    for (;;) {
        if (pending == 0 && next < frames) {
            pending = long(std::min<qint64>(kChunkFrames, frames - next));
            for (long i = 0; i < pending * channels; ++i)
                in[std::size_t(i)] = sampleAt(pcm.constData(), qsizetype(next * channels + i), bits);
            next += pending;
            pendingAt = in.data();
        }
        // Every frame has been handed over once the last chunk is in.
        const bool last = next >= frames;
        SRC_DATA step{};
        step.data_in = pendingAt;
        step.input_frames = pending;
        step.data_out = produced.data();
        step.output_frames = outChunk;
        step.end_of_input = last ? 1 : 0;
        step.src_ratio = ratio;
        if (src_process(state.get(), &step) != 0)
            return {};
        // A step may take only part of its input, so the rest stays pending and a new chunk is
        // loaded only when nothing is left.
        pending -= step.input_frames_used;
        pendingAt += step.input_frames_used * channels;
        for (long i = 0; i < step.output_frames_gen * channels && written < wanted; ++i) {
            putSample(out, produced[std::size_t(i)], bits);
            if ((i + 1) % channels == 0)
                ++written;
        }
        // Reaching the wanted length ends the loop even if the filter has more to give; otherwise
        // it runs on until a step with no input left produces nothing, which drains the filter's
        // tail.
        if (last && (written >= wanted || (pending == 0 && step.output_frames_gen == 0)))
            break;
    }
    // The resampler's own end may fall a frame short: the length is the ratio's.
    const char silence = bits == 8 ? char(0x80) : char(0);
    if (out.size() < qsizetype(wanted) * bytesPerFrame)
        out.append(qsizetype(wanted) * bytesPerFrame - out.size(), silence);
    return out;
}

bool ReadCarriedPcm(const QString &path, CarriedPcm &pcm)
{
    QByteArray data;
    if (!IsRiffWaveFile(path, data))
        return false;
    sound::WaveFormat format;
    if (!GetWaveFormat(path, format) || !sound::isCarriedPcm(format)) {
        pcm = CarriedPcm{};
        pcm.data = std::move(data);
        return true;
    }
    // Capped before the cast, as a rate above the qint32 range could turn negative. The cap is one
    // past the highest convertible rate, so the check below still refuses it.
    const qint32 fileRate = qint32(std::min<quint32>(format.rate, quint32(kMaxConvertedRate) + 1));
    if (!IsConvertibleWaveRate(fileRate))
        return false;
    CarriedPcm out;
    out.bits = std::min<int>(format.bits, kWidestBits);
    out.channels = std::min<int>(format.channels, kMostChannels);
    if (format.channels > kMostChannels) {
        data = firstTwoChannels(data, format.channels, out.bits / 8);
        out.changed = true;
    }
    out.fileRate = fileRate;
    out.rate = SwfStoredRate(fileRate);
    // 5513 is stored as 5512 without resampling, since both are roundings of 5512.5.
    if (out.rate != fileRate && !(out.rate == 5512 && fileRate == 5513)) {
        data = ResamplePcm(data, out.channels, out.bits, double(fileRate), SwfPlayedRate(out.rate));
        out.changed = true;
    }
    out.frames = qint32(std::min<qint64>(data.size() / out.bytesPerFrame(), std::numeric_limits<qint32>::max()));
    out.data = std::move(data);
    pcm = std::move(out);
    return true;
}

} // namespace vantor
