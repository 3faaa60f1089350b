#pragma once
// WAVE files the sound tests read: a plain PCM header (the 16-byte "fmt "
// chunk every reader takes) around samples the test makes.
#include <QByteArray>
#include <QtEndian>

namespace vantor::testing {

// A PCM WAVE of the samples (already interleaved, little-endian).
inline QByteArray pcmWave(int channels, int rate, int bits, const QByteArray &samples)
{
    QByteArray out;
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    const int blockAlign = channels * bits / 8;
    constexpr quint32 FormatChunkSize = 16, HeaderAfterSize = 36;
    constexpr quint16 Pcm = 1;
    out += "RIFF";
    u32(quint32(HeaderAfterSize + samples.size()));
    out += "WAVEfmt ";
    u32(FormatChunkSize);
    u16(Pcm);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * blockAlign));
    u16(quint16(blockAlign));
    u16(quint16(bits));
    out += "data";
    u32(quint32(samples.size()));
    out += samples;
    return out;
}

// 16-bit mono PCM of frames silent samples at rate.
inline QByteArray silentWave(qint32 frames, qint32 rate)
{
    constexpr int BytesPerFrame = 2;
    return pcmWave(1, rate, 16, QByteArray(frames * BytesPerFrame, '\0'));
}

} // namespace vantor::testing
