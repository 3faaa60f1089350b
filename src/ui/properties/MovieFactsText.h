#pragma once
// The facts the movie dialog shows of an FLV movie: its length, the video
// part and, when it has sound, the audio part, one item a line.
#include <QString>

namespace vantor {

class clsMovie;

// A length in milliseconds as "1m 15.500s" (from a minute on) or "15.500s".
QString MovieTimeText(qint32 milliseconds);
// A frame rate rounded to two decimals without trailing zeros: "29.97", "30".
QString FrameRateText(float fps);
QString MovieFactsText(const clsMovie &movie);

} // namespace vantor
