#pragma once
// Helpers of the player tests: render a movie made in a test, compare pixel
// regions with known colours.
#include "player/SwfPlayer.h"

#include <QImage>
#include <gtest/gtest.h>

namespace vantor::test {

inline QImage renderMovie(const QByteArray &swf, QSize size, int frame = 0, int quality = 1)
{
    SwfPlayer p;
    EXPECT_TRUE(p.loadBytes(swf)) << p.lastError().toStdString();
    p.setQuality(quality);
    p.setFrameNum(frame);
    return p.renderImage(size);
}

inline bool near(QRgb a, QColor b, int tol)
{
    return std::abs(qRed(a) - b.red()) <= tol && std::abs(qGreen(a) - b.green()) <= tol
           && std::abs(qBlue(a) - b.blue()) <= tol && std::abs(qAlpha(a) - b.alpha()) <= tol;
}

inline QString describe(QRgb c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

// Every pixel of a region holds the colour within a tolerance; reports the first miss.
inline ::testing::AssertionResult regionIs(const QImage &img, const QRect &r, QColor c, int tol = 8)
{
    const QImage im = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb px = im.pixel(x, y);
            if (!near(px, c, tol))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") is " << describe(px).toStdString() << ", expected "
                       << describe(c.rgba()).toStdString();
        }
    return ::testing::AssertionSuccess();
}

inline QColor pixel(const QImage &img, int x, int y)
{
    return QColor::fromRgba(img.convertToFormat(QImage::Format_ARGB32).pixel(x, y));
}

} // namespace vantor::test
