#pragma once
// Shared helpers for MPEG audio: measuring one frame from its header, the
// frames of a sound file without its ID3 tags, and the time texts and
// rounding that the sound windows and panels use.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vantor {

// The text before its first NUL character (all of it when there is none).
QString CutAtNull(const QString &text);

// Length in bytes of the frame whose header starts at offset, clamped to the
// bytes left; samples receives its samples per frame. A header that measures
// no frame (fewer than 4 bytes left, free-format or forbidden bit rate,
// reserved sample rate or layer) gives 0 and 0 samples, so that callers that
// step by the length stop instead of looping.
qint32 GetMpegFrameInfo(const QByteArray &bytes, qint32 offset, qint32 &samples);

// The MPEG frames of a sound file: the whole file (sub-format 3) or the data
// chunk of a RIFF file (any other), without a trailing ID3v1 block, an
// appended ID3v2 tag or a leading ID3v2 tag, from the first frame sync on.
// Empty when the file cannot be read or the tags leave nothing.
void LoadMP3Frames(QByteArray &frames, const QString &path, qint32 subFormat);

// a * c / b rounded up, with a 64-bit product; b = 0 raises division by zero.
qint32 CeilMulDiv(qint32 a, qint32 b, qint32 c);

// A time value of unitsPerSecond units per second as "s.ff" below a minute
// and "m:s.ff" from a minute on (decimals for 10 units and more).
QString FormatTimeText(qint32 value, qint32 unitsPerSecond);

} // namespace vantor
