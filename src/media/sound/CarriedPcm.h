#pragma once
// The linear PCM of a WAVE file as a movie's sound tags carry it. The tags
// name four rates only (5512.5, 11025, 22050 and 44100 Hz), one or two
// channels and 8 or 16 bits; a file at any other rate is resampled to the
// lowest of them at or above its own (44100 Hz above that), so that it keeps
// its pitch and length instead of playing at the rate of another code.
// Samples wider than 16 bits are narrowed to 16 and more than two channels
// keep the first two (front left and right).
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vantor {

// The rate a movie stores a WAVE sound of fileRate Hz at: fileRate itself
// when the tags name it (5512 and 5513 stand for 5512.5), otherwise the
// lowest named rate above it, 44100 for anything faster. 5512.5 is given as
// 5512, as the tags' fields hold it.
qint32 SwfStoredRate(qint32 fileRate);
// The rate the samples really play at: 5512.5 for the 5.5 kHz code.
double SwfPlayedRate(qint32 storedRate);

// The file rates the resampler converts: real files lie far inside.
constexpr qint32 kMinConvertedRate = 1000;
constexpr qint32 kMaxConvertedRate = 768000;
bool IsConvertibleWaveRate(qint32 fileRate);

struct CarriedPcm {
    QByteArray data;      // interleaved samples: 8-bit unsigned or 16-bit signed little-endian
    qint32 rate = 0;      // as the tags' rate field holds it (SwfStoredRate)
    qint32 channels = 0;  // 1 or 2
    qint32 bits = 0;      // 8 or 16
    qint32 frames = 0;    // samples per channel
    qint32 fileRate = 0;  // the file's own rate
    bool changed = false; // resampled or channels dropped: the file's own facts no longer fit
    qint32 bytesPerFrame() const { return channels * bits / 8; }
};

// The data chunk of the RIFF WAVE file at path, in the form above. False,
// pcm untouched, when the file holds no data chunk (IsRiffWaveFile), or its
// rate lies outside the convertible range. A file whose format chunk is not
// linear PCM gives its data chunk as it stands (rate 0: nothing known).
bool ReadCarriedPcm(const QString &path, CarriedPcm &pcm);

// Interleaved PCM of channels × bits (8 unsigned or 16 signed) at fromRate
// resampled to toRate: round(frames × toRate / fromRate) frames of the same
// form. Empty for a form it does not take or rates out of range.
QByteArray ResamplePcm(const QByteArray &pcm, int channels, int bits, double fromRate, double toRate);

} // namespace vantor
