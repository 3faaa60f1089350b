// The pixel work of a script's BitmapData: pixels kept premultiplied by
// their alpha the way Flash Player keeps them (so a colour read back after
// being written with a low alpha has lost precision as it does there), and
// the operations that copy, blend, transform and dissolve them.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QVector>
#include <QRect>
#include <QtGlobal>
#include <functional>

namespace vantor {

struct SwfCxForm;

namespace swfbitmap {

// An ARGB colour as a script writes it, premultiplied for keeping; an
// opaque bitmap keeps every pixel at full alpha.
quint32 premultiplied(quint32 argb, bool transparent);
// A kept pixel as a script reads it: the colour divided by its alpha
// through Flash Player's own factors, whose rounding a round trip shows.
quint32 unmultiplied(quint32 kept);
// One premultiplied pixel over another, with Flash Player's rounding.
quint32 blendOver(quint32 dest, quint32 source);
// A colour transform of one unmultiplied colour, its factors held in
// 8.8 fixed point as Flash Player holds them; a fully transparent colour is
// left as it is.
quint32 transformed(quint32 argb, const SwfCxForm &cx);

// The picture a bitmap keeps: premultiplied ARGB words.
constexpr QImage::Format KeptFormat = QImage::Format_ARGB32_Premultiplied;

inline quint32 kept(const QImage &image, int x, int y) { return reinterpret_cast<const quint32 *>(image.constScanLine(y))[x]; }
inline void keep(QImage &image, int x, int y, quint32 value) { reinterpret_cast<quint32 *>(image.scanLine(y))[x] = value; }

// The part of a source rectangle that lands inside both bitmaps when it is
// placed at `to`: `from` is cut to it and the returned top left is where it
// lands. Empty when nothing lands.
QRect clipCopy(QRect &from, QPoint &to, const QRect &sourceBounds, const QRect &destBounds);

struct CopyAlpha {
    const QImage *image = nullptr; // the alpha bitmap's pixels, or none
    bool transparent = true;
    QPoint at;                     // its point matched with the source rectangle's top left
};

// copyPixels: the rectangle of the source placed at `to` in `dest`. With an
// alpha bitmap its alpha (times the source's) is the copy's; mergeAlpha (or
// an opaque destination) blends the copy over what is there, else it
// replaces it.
void copyPixels(QImage &dest, bool destTransparent, const QImage &source, bool sourceTransparent, QRect from,
                QPoint to, const CopyAlpha &alpha, bool mergeAlpha);

// colorTransform over a rectangle of a bitmap.
void colorTransform(QImage &image, bool transparent, const QRect &area, const SwfCxForm &cx);

// pixelDissolve's order: the first pixel of the rectangle always goes, then
// `count` more, each the next index of a permutation of the rectangle's
// pixels that starts after `seed`; answers where the permutation stopped
// (the seed that goes on).
qint32 dissolveOrder(qint64 pixels, qint32 seed, qint64 count, const std::function<void(qint64)> &visit);

// noise: each pixel's channels drawn from Park and Miller's generator,
// between low and high; channels left out are 0 (alpha full), and a grey
// noise draws one value for the three colours.
struct Noise {
    qint32 seed = 0;
    int low = 0, high = 255;
    int channels = 7; // 1 red, 2 green, 4 blue, 8 alpha
    bool grayScale = false;
};
void noise(QImage &image, bool transparent, const Noise &n);

// floodFill: the pixels joined to (x, y) by sides that are kept exactly as
// it is are set to the kept colour; false when nothing could change.
bool floodFill(QImage &image, int x, int y, quint32 keptColour);

// scroll: the picture moved by (dx, dy); what it leaves uncovered stays.
void scroll(QImage &image, int dx, int dy);

// The channel bits a script names them by.
enum Channel { Red = 1, Green = 2, Blue = 4, Alpha = 8 };

// copyChannel: one channel of the source rectangle (0 for a channel not
// named) into one channel of the destination at `to`.
void copyChannel(QImage &dest, bool destTransparent, const QImage &source, QRect from, QPoint to, int sourceChannel,
                 int destChannel);

// merge: the source rectangle mixed into the destination at `to`, channel
// by channel, by multipliers out of 256 (red, green, blue, alpha).
void merge(QImage &dest, bool destTransparent, const QImage &source, QRect from, QPoint to, const int (&mult)[4]);

// paletteMap: each source pixel's channels looked up in their tables
// (red, green, blue, alpha; 256 words each) and the four words added.
void paletteMap(QImage &dest, bool destTransparent, const QImage &source, QRect from, QPoint to,
                const QVector<quint32> (&tables)[4]);

// compare: where two pictures of one size differ. Null when they are the
// same; else a kept picture, 0 where equal, the colours' difference (full
// alpha) where the colours differ, the alpha's difference in all four
// channels where only it does.
QImage compare(const QImage &a, const QImage &b);

// getColorBoundsRect: the box of the pixels whose kept word, masked, is (or
// with findColor false is not) the colour; empty when none, or when only
// the top left pixel is.
QRect colorBounds(const QImage &image, quint32 mask, quint32 colour, bool findColor);

// perlinNoise: the usual gradient noise (as SVG's feTurbulence makes it)
// summed over octaves, one noise for each channel asked.
struct PerlinNoise {
    double baseX = 0, baseY = 0;
    int octaves = 0;
    qint64 seed = 0;
    bool stitch = false;
    bool fractal = false;
    int channels = 7; // 1 red, 2 green, 4 blue, 8 alpha
    bool grayScale = false;
    QVector<QPointF> offsets; // by octave; missing ones are (0, 0)
};
void perlinNoise(QImage &image, bool transparent, const PerlinNoise &noise);

} // namespace swfbitmap
} // namespace vantor
