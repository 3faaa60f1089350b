#pragma once
// Pictures of the outside suites are compared as a person sees them: both
// laid on white, a pixel as far off as its most different channel.
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace vantor::testing {

// A picture laid over white.
inline QImage onWhite(const QImage &picture)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

inline int largestChannelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

} // namespace vantor::testing
