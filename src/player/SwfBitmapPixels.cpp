#include "player/SwfBitmapPixels.h"

#include "player/SwfRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <QSizeF>

namespace vantor::swfbitmap {

namespace {

constexpr int AlphaShift = 24, RedShift = 16, GreenShift = 8;
constexpr quint32 ByteMask = 0xFF;
constexpr quint32 FullAlpha = 0xFFu << AlphaShift;
constexpr int MaxByte = 255;
constexpr int FixedOne = 256; // 8.8 fixed point
constexpr int FixedShift = 8;
constexpr quint32 HalfRound = 127;
constexpr quint32 FactorRound = 0x8000;
constexpr int FactorShift = 16;

// Flash Player's factors for dividing a premultiplied channel by its alpha
// (channel * factor + 0x8000) >> 16, found by comparing its answers.
constexpr std::array<quint32, 256> UnmultiplyFactor = {
    0,      16678912, 8339456, 5559638, 4169728, 3335783, 2779819, 2386603, 2086230, 1855488, 1667892, 1518251,
    1391151, 1285234, 1193302, 1111928, 1043895, 981113,  927744,  879275,  834621,  795535,  759126,  726358,
    695839, 668183,   642538,  618737,  596651,  576171,  555964,  538706,  522104,  506319,  490557,  477321,
    464038, 451353,   439544,  428244,  417582,  407500,  397768,  388535,  379630,  371117,  363179,  355235,
    348050, 340965,   334052,  327038,  321269,  315077,  309159,  303586,  298189,  293092,  287981,  283080,
    278251, 273892,   269268,  265179,  261087,  256971,  253160,  249322,  245508,  242164,  238575,  235245,
    231859, 228848,   225785,  222712,  219616,  216827,  213985,  211432,  208835,  206075,  203750,  201196,
    198895, 196223,   194301,  191987,  189686,  187636,  185559,  183426,  181453,  179444,  177638,  175855,
    174054, 171948,   170489,  168695,  166889,  165365,  163519,  162045,  160508,  158970,  157429,  156150,
    154610, 153081,   151803,  150511,  148986,  147709,  146420,  145116,  143868,  142586,  141545,  140277,
    139194, 137957,   136954,  135676,  134652,  133621,  132604,  131577,  130552,  129527,  128508,  127476,
    126451, 125432,   124670,  123645,  122818,  121847,  121082,  120060,  119288,  118263,  117502,  116720,
    115967, 115195,   114424,  113655,  112893,  112125,  111356,  110563,  109811,  109048,  108287,  107766,
    107004, 106236,   105724,  104953,  104434,  103676,  102904,  102375,  101879,  101119,  100604,  99834,
    99321,  98813,    98112,   97533,   97019,   96509,   95994,   95486,   94713,   94185,   93689,   93179,
    92667,  92149,    91643,   91129,   90621,   90068,   89597,   89342,   88829,   88318,   87804,   87294,
    87034,  86523,    85994,   85499,   85245,   84732,   84222,   83956,   83450,   82937,   82685,   82173,
    81840,  81405,    80889,   80638,   80127,   79862,   79354,   79103,   78590,   78332,   78077,   77565,
    77308,  76795,    76541,   76284,   75766,   75518,   75262,   74748,   74493,   74238,   73691,   73470,
    73214,  72959,    72447,   72189,   71935,   71671,   71166,   70911,   70651,   70399,   70140,   69886,
    69615,  69116,    68861,   68603,   68350,   68093,   67839,   67576,   67326,   67070,   66813,   66556,
    66302,  66046,    65791,   65408};

quint32 channel(quint32 argb, int shift) { return (argb >> shift) & ByteMask; }

quint32 argbOf(quint32 a, quint32 r, quint32 g, quint32 b)
{
    return (a << AlphaShift) | (r << RedShift) | (g << GreenShift) | b;
}

// A source pixel's colour divided by its alpha with plain rounding, as
// copyPixels does it with an alpha bitmap (not through the factors).
quint32 roundedChannel(quint32 c, quint32 alpha)
{
    if (alpha == 0)
        return c == 0 ? 0 : MaxByte;
    return quint32(std::clamp(std::round(double(c) / (double(alpha) / MaxByte)), 0.0, double(MaxByte)));
}

int fixed8(double v)
{
    const double f = std::isfinite(v) ? std::trunc(v * FixedOne) : 0;
    return int(std::clamp(f, -32768.0, 32767.0));
}

int offset16(double v)
{
    const double f = std::isfinite(v) ? std::trunc(v) : 0;
    return int(std::clamp(f, -32768.0, 32767.0));
}

// A feistel round over an even number of bits: a permutation of 0..2^bits-1.
quint32 feistel(quint32 raw, int bits)
{
    const int half = bits / 2;
    const quint32 halfMask = (quint32(1) << half) - 1;
    const quint32 high = raw >> half, low = raw & halfMask;
    const quint32 mixed = (low * low + 1) & halfMask;
    return ((high ^ mixed) << half) | low;
}

// The smallest even number of bits that counts every index, at least 2.
int dissolveBits(qint64 pixels)
{
    int bits = 0;
    for (qint64 n = std::max<qint64>(pixels, 2) - 1; n > 0; n /= 2)
        ++bits;
    return bits + bits % 2;
}

} // namespace

quint32 premultiplied(quint32 argb, bool transparent)
{
    const quint32 a = transparent ? channel(argb, AlphaShift) : MaxByte;
    auto mul = [a](quint32 c) { return (c * a + HalfRound) / MaxByte; };
    return argbOf(a, mul(channel(argb, RedShift)), mul(channel(argb, GreenShift)), mul(channel(argb, 0)));
}

quint32 unmultiplied(quint32 kept)
{
    const quint32 a = channel(kept, AlphaShift);
    const quint32 factor = UnmultiplyFactor[a];
    auto div = [factor](quint32 c) { return std::min<quint32>((c * factor + FactorRound) >> FactorShift, MaxByte); };
    return argbOf(a, div(channel(kept, RedShift)), div(channel(kept, GreenShift)), div(channel(kept, 0)));
}

quint32 blendOver(quint32 dest, quint32 source)
{
    const quint32 inverse = MaxByte - channel(source, AlphaShift);
    // What shows through is divided by 255, rounding down, as Flash Player blends.
    auto over = [&](int shift) { return (channel(source, shift) + channel(dest, shift) * inverse / MaxByte) & ByteMask; };
    return argbOf(over(AlphaShift), over(RedShift), over(GreenShift), over(0));
}

quint32 transformed(quint32 argb, const SwfCxForm &cx)
{
    // A fully transparent pixel keeps what it has, even against offsets.
    if (channel(argb, AlphaShift) == 0)
        return argb;
    const int shifts[4] = {RedShift, GreenShift, 0, AlphaShift};
    quint32 out[4];
    for (int i = 0; i < 4; ++i) {
        const double scaled = std::trunc(double(channel(argb, shifts[i])) * fixed8(cx.mult[i]) / FixedOne);
        out[i] = quint32(std::clamp(int(scaled) + offset16(cx.add[i]), 0, MaxByte));
    }
    return argbOf(out[3], out[0], out[1], out[2]);
}

QRect clipCopy(QRect &from, QPoint &to, const QRect &sourceBounds, const QRect &destBounds)
{
    const QPoint shift = to - from.topLeft();
    const QRect landed = from.intersected(sourceBounds).translated(shift).intersected(destBounds);
    if (landed.isEmpty())
        return QRect();
    from = landed.translated(-shift);
    to = landed.topLeft();
    return landed;
}

void copyPixels(QImage &dest, bool destTransparent, const QImage &sourceImage, bool sourceTransparent, QRect from,
                QPoint to, const CopyAlpha &alpha, bool mergeAlpha)
{
    // Read what is copied first: the source or the alpha bitmap may be the
    // destination itself.
    const QImage source = sourceImage.copy();
    if (!alpha.image) {
        if (clipCopy(from, to, source.rect(), dest.rect()).isEmpty())
            return;
        const bool blend = sourceTransparent && (mergeAlpha || !destTransparent);
        for (int y = 0; y < from.height(); ++y)
            for (int x = 0; x < from.width(); ++x) {
                quint32 c = kept(source, from.left() + x, from.top() + y);
                const int dx = to.x() + x, dy = to.y() + y;
                if (blend)
                    c = blendOver(kept(dest, dx, dy), c);
                if (!destTransparent)
                    c |= FullAlpha;
                keep(dest, dx, dy, c);
            }
        return;
    }
    const QImage alphaPixels = alpha.image->copy();
    for (int y = 0; y < from.height(); ++y)
        for (int x = 0; x < from.width(); ++x) {
            const int sx = from.left() + x, sy = from.top() + y;
            const int dx = to.x() + x, dy = to.y() + y;
            const int ax = alpha.at.x() + x, ay = alpha.at.y() + y;
            if (!dest.rect().contains(dx, dy) || !source.rect().contains(sx, sy))
                continue;
            const quint32 c = kept(source, sx, sy);
            const quint32 sourceAlpha = channel(c, AlphaShift);
            quint32 finalAlpha = sourceTransparent ? sourceAlpha : MaxByte;
            if (alpha.transparent) {
                if (!alphaPixels.rect().contains(ax, ay))
                    continue;
                const quint32 a = channel(kept(alphaPixels, ax, ay), AlphaShift);
                finalAlpha = sourceTransparent ? (a * sourceAlpha) >> FixedShift : a;
            }
            const quint32 straight = argbOf(finalAlpha, roundedChannel(channel(c, RedShift), sourceAlpha),
                                            roundedChannel(channel(c, GreenShift), sourceAlpha),
                                            roundedChannel(channel(c, 0), sourceAlpha));
            const quint32 copied = premultiplied(straight, true);
            quint32 result = (mergeAlpha || !destTransparent) ? blendOver(kept(dest, dx, dy), copied) : copied;
            if (!destTransparent)
                result |= FullAlpha;
            keep(dest, dx, dy, result);
        }
}

void colorTransform(QImage &image, bool transparent, const QRect &area, const SwfCxForm &cx)
{
    // Flash Player leaves the pixels alone when only the alpha is
    // multiplied, and by one or more.
    bool onlyAlphaUp = cx.mult[3] >= 1;
    for (int i = 0; i < 3; ++i)
        onlyAlphaUp = onlyAlphaUp && fixed8(cx.mult[i]) == FixedOne && offset16(cx.add[i]) == 0;
    if (onlyAlphaUp && offset16(cx.add[3]) == 0)
        return;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            keep(image, x, y, premultiplied(transformed(unmultiplied(kept(image, x, y)), cx), transparent));
}

qint32 dissolveOrder(qint64 pixels, qint32 seed, qint64 count, const std::function<void(qint64)> &visit)
{
    if (pixels <= 0)
        return 0;
    visit(0);
    const int bits = dissolveBits(pixels);
    const quint32 period = quint32(1) << bits;
    quint32 raw = quint32(seed % qint32(period));
    count = std::min(count, pixels);
    for (qint64 done = 0; done < count; ++done) {
        quint32 index = 0;
        for (quint32 tries = 0; (index == 0 || index >= pixels) && pixels != 1 && tries <= period + 2; ++tries) {
            raw = (raw + 1) % period;
            index = feistel(raw, bits);
        }
        visit(index);
    }
    return qint32(raw);
}

namespace {

constexpr int ChannelShifts[4] = {RedShift, GreenShift, 0, AlphaShift}; // by Channel bit order
constexpr quint32 ChannelMasks[4] = {0xFFu << RedShift, 0xFFu << GreenShift, 0xFFu, 0xFFu << AlphaShift};

// The index 0..3 of a single channel bit, or -1.
int channelIndex(int channel)
{
    switch (channel) {
    case Red:
        return 0;
    case Green:
        return 1;
    case Blue:
        return 2;
    case Alpha:
        return 3;
    default:
        return -1;
    }
}

// Park and Miller's generator as BitmapData.noise runs it: x = x * 16807 mod (2^31 - 1).
class LehmerRandom {
public:
    explicit LehmerRandom(qint64 seed) : m_x(quint64(seed)) {}
    int between(int low, int high)
    {
        constexpr quint64 Factor = 16807, Modulus = 2147483647;
        m_x = (m_x * Factor) % Modulus;
        return low + int(m_x % quint64(high - low + 1));
    }

private:
    quint64 m_x;
};

} // namespace

void noise(QImage &image, bool transparent, const Noise &n)
{
    // A seed of 0 or below counts up from 1 the other way.
    LehmerRandom random(n.seed <= 0 ? 1 - qint64(n.seed) : qint64(n.seed));
    const bool alpha = transparent && (n.channels & Alpha);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            quint32 argb;
            if (n.grayScale) {
                const quint32 grey = quint32(random.between(n.low, n.high));
                const quint32 a = alpha ? quint32(random.between(n.low, n.high)) : MaxByte;
                argb = argbOf(a, grey, grey, grey);
            } else {
                quint32 c[4];
                for (int i = 0; i < 3; ++i)
                    c[i] = (n.channels & (1 << i)) ? quint32(random.between(n.low, n.high)) : 0;
                c[3] = alpha ? quint32(random.between(n.low, n.high)) : MaxByte;
                argb = argbOf(c[3], c[0], c[1], c[2]);
            }
            keep(image, x, y, premultiplied(argb, transparent));
        }
}

bool floodFill(QImage &image, int x, int y, quint32 keptColour)
{
    if (!image.rect().contains(x, y))
        return false;
    const quint32 was = kept(image, x, y);
    if (was == keptColour)
        return false; // nothing would change, and the fill would never end
    // Run by run along the rows, so that what waits stays small for any picture.
    QVector<QPoint> pending{QPoint(x, y)};
    const int w = image.width(), h = image.height();
    while (!pending.isEmpty()) {
        const QPoint seed = pending.takeLast();
        if (kept(image, seed.x(), seed.y()) != was)
            continue;
        int left = seed.x(), right = seed.x();
        while (left > 0 && kept(image, left - 1, seed.y()) == was)
            --left;
        while (right < w - 1 && kept(image, right + 1, seed.y()) == was)
            ++right;
        for (int i = left; i <= right; ++i)
            keep(image, i, seed.y(), keptColour);
        for (const int row : {seed.y() - 1, seed.y() + 1}) {
            if (row < 0 || row >= h)
                continue;
            for (int i = left; i <= right; ++i)
                if (kept(image, i, row) == was && (i == left || kept(image, i - 1, row) != was))
                    pending << QPoint(i, row);
        }
    }
    return true;
}

void scroll(QImage &image, int dx, int dy)
{
    const int w = image.width(), h = image.height();
    if ((dx == 0 && dy == 0) || std::abs(qint64(dx)) >= w || std::abs(qint64(dy)) >= h)
        return;
    const QImage before = image.copy();
    const QRect landed = image.rect().translated(dx, dy).intersected(image.rect());
    for (int y = landed.top(); y <= landed.bottom(); ++y)
        for (int x = landed.left(); x <= landed.right(); ++x)
            keep(image, x, y, kept(before, x - dx, y - dy));
}

namespace {

// The pairs of a source rectangle and the destination pixels it lands on,
// the source read whole first (it may be the destination).
template <typename Visit>
void eachLanded(const QImage &dest, const QImage &sourceImage, QRect from, QPoint to, Visit visit)
{
    if (clipCopy(from, to, sourceImage.rect(), dest.rect()).isEmpty())
        return;
    const QImage source = sourceImage.copy(from);
    for (int y = 0; y < from.height(); ++y)
        for (int x = 0; x < from.width(); ++x)
            visit(to.x() + x, to.y() + y, kept(source, x, y));
}

} // namespace

void copyChannel(QImage &dest, bool destTransparent, const QImage &source, QRect from, QPoint to, int sourceChannel,
                 int destChannel)
{
    const int in = channelIndex(sourceChannel), out = channelIndex(destChannel);
    eachLanded(dest, source, from, to, [&](int x, int y, quint32 s) {
        const quint32 original = unmultiplied(kept(dest, x, y));
        const quint32 part = in < 0 ? 0 : channel(unmultiplied(s), ChannelShifts[in]);
        const quint32 result = out < 0 ? original : (original & ~ChannelMasks[out]) | (part << ChannelShifts[out]);
        keep(dest, x, y, premultiplied(result, destTransparent));
    });
}

void merge(QImage &dest, bool destTransparent, const QImage &source, QRect from, QPoint to, const int (&mult)[4])
{
    eachLanded(dest, source, from, to, [&](int x, int y, quint32 s) {
        const quint32 src = unmultiplied(s), dst = unmultiplied(kept(dest, x, y));
        quint32 c[4];
        for (int i = 0; i < 4; ++i) {
            const quint32 m = quint32(std::clamp(mult[i], 0, FixedOne));
            c[i] = (channel(src, ChannelShifts[i]) * m + channel(dst, ChannelShifts[i]) * (FixedOne - m)) / FixedOne;
        }
        keep(dest, x, y, premultiplied(argbOf(c[3], c[0], c[1], c[2]), destTransparent));
    });
}

void paletteMap(QImage &dest, bool destTransparent, const QImage &source, QRect from, QPoint to,
                const QVector<quint32> (&tables)[4])
{
    constexpr int TableSize = 256;
    for (const QVector<quint32> &t : tables)
        if (t.size() < TableSize)
            return;
    eachLanded(dest, source, from, to, [&](int x, int y, quint32 s) {
        const quint32 c = unmultiplied(s);
        quint32 sum = 0;
        for (int i = 0; i < 4; ++i)
            sum += tables[i][int(channel(c, ChannelShifts[i]))];
        quint32 value = premultiplied(sum, true);
        if (!destTransparent)
            value |= FullAlpha;
        keep(dest, x, y, value);
    });
}

QImage compare(const QImage &a, const QImage &b)
{
    QImage out(a.size(), KeptFormat);
    bool differs = false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const quint32 p = unmultiplied(kept(a, x, y)), q = unmultiplied(kept(b, x, y));
            quint32 d = 0;
            if ((p & ~FullAlpha) != (q & ~FullAlpha)) {
                auto minus = [&](int shift) { return (channel(p, shift) - channel(q, shift)) & ByteMask; };
                d = argbOf(MaxByte, minus(RedShift), minus(GreenShift), minus(0));
            } else if (p != q) {
                const quint32 alpha = (channel(p, AlphaShift) - channel(q, AlphaShift)) & ByteMask;
                d = argbOf(alpha, alpha, alpha, alpha);
            }
            differs = differs || d != 0;
            keep(out, x, y, d);
        }
    return differs ? out : QImage();
}

QRect colorBounds(const QImage &image, quint32 mask, quint32 colour, bool findColor)
{
    int left = image.width(), top = image.height(), right = 0, bottom = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (((kept(image, x, y) & mask) == colour) != findColor)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    if (right == 0 && bottom == 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

namespace {

// The noise's random numbers: Park and Miller's minimal standard generator.
constexpr qint64 RandomModulus = 2147483647, RandomFactor = 16807, RandomQuotient = 127773, RandomRemainder = 2836;
constexpr int LatticeSize = 0x100, LatticeMask = 0xFF, LatticeOffset = 0x1000;
constexpr int NoiseChannels = 4;

qint64 firstSeed(qint64 seed)
{
    if (seed <= 0)
        seed = -(seed % (RandomModulus - 1)) + 1;
    return std::min(seed, RandomModulus - 1);
}

qint64 nextRandom(qint64 seed)
{
    const qint64 r = RandomFactor * (seed % RandomQuotient) - RandomRemainder * (seed / RandomQuotient);
    return r <= 0 ? r + RandomModulus : r;
}

struct Stitch {
    int width, height, wrapX, wrapY;
};

class Turbulence {
public:
    explicit Turbulence(qint64 seed)
    {
        seed = firstSeed(seed);
        for (auto &channel : m_gradient)
            for (int i = 0; i < LatticeSize; ++i) {
                for (double &g : channel[i]) {
                    seed = nextRandom(seed);
                    g = double((seed % (2 * LatticeSize)) - LatticeSize) / LatticeSize;
                }
                const double length = std::hypot(channel[i][0], channel[i][1]);
                channel[i][0] /= length;
                channel[i][1] /= length;
            }
        for (int i = 0; i < LatticeSize; ++i)
            m_lattice[i] = i;
        for (int i = LatticeSize - 1; i > 0; --i) {
            seed = nextRandom(seed);
            std::swap(m_lattice[i], m_lattice[seed % LatticeSize]);
        }
        for (int i = 0; i < LatticeSize + 2; ++i) {
            m_lattice[LatticeSize + i] = m_lattice[i];
            for (auto &channel : m_gradient)
                channel[LatticeSize + i] = channel[i];
        }
    }

    double turbulence(int channel, QPointF point, double freqX, double freqY, const PerlinNoise &n, QSizeF tile) const
    {
        std::optional<Stitch> stitch;
        if (n.stitch) {
            // Frequencies nudged so that the tile's edges meet.
            auto nudged = [](double freq, double size) {
                if (freq == 0)
                    return freq;
                const double lo = std::floor(size * freq) / size, hi = std::ceil(size * freq) / size;
                return freq / lo < hi / freq ? lo : hi;
            };
            freqX = nudged(freqX, tile.width());
            freqY = nudged(freqY, tile.height());
            const int w = int(tile.width() * freqX + 0.5), h = int(tile.height() * freqY + 0.5);
            stitch = Stitch{w, h, LatticeOffset + w, LatticeOffset + h};
        }
        double sum = 0, ratio = 1;
        for (int octave = 0; octave < n.octaves; ++octave) {
            const QPointF offset = octave < n.offsets.size() ? n.offsets[octave] : QPointF();
            const double noise = noise2(channel, (point.x() + offset.x()) * freqX * ratio,
                                        (point.y() + offset.y()) * freqY * ratio, stitch);
            sum += (n.fractal ? noise : std::abs(noise)) / ratio;
            ratio *= 2;
            if (stitch) {
                stitch->width *= 2;
                stitch->wrapX = 2 * stitch->wrapX - LatticeOffset;
                stitch->height *= 2;
                stitch->wrapY = 2 * stitch->wrapY - LatticeOffset;
            }
        }
        return sum;
    }

private:
    static double sCurve(double t) { return t * t * (3 - 2 * t); }
    static double lerp(double t, double a, double b) { return a + t * (b - a); }

    double noise2(int channel, double vx, double vy, const std::optional<Stitch> &stitch) const
    {
        const double tx = vx + LatticeOffset, ty = vy + LatticeOffset;
        int bx0 = int(tx), by0 = int(ty);
        int bx1 = bx0 + 1, by1 = by0 + 1;
        const double rx0 = tx - int(tx), ry0 = ty - int(ty);
        const double rx1 = rx0 - 1, ry1 = ry0 - 1;
        if (stitch) {
            bx0 -= bx0 >= stitch->wrapX ? stitch->width : 0;
            bx1 -= bx1 >= stitch->wrapX ? stitch->width : 0;
            by0 -= by0 >= stitch->wrapY ? stitch->height : 0;
            by1 -= by1 >= stitch->wrapY ? stitch->height : 0;
        }
        bx0 &= LatticeMask;
        bx1 &= LatticeMask;
        by0 &= LatticeMask;
        by1 &= LatticeMask;
        const int i = m_lattice[bx0], j = m_lattice[bx1];
        const auto &g = m_gradient[channel];
        auto dot = [](const std::array<double, 2> &q, double x, double y) { return x * q[0] + y * q[1]; };
        const double sx = sCurve(rx0), sy = sCurve(ry0);
        const double a = lerp(sx, dot(g[m_lattice[i + by0]], rx0, ry0), dot(g[m_lattice[j + by0]], rx1, ry0));
        const double b = lerp(sx, dot(g[m_lattice[i + by1]], rx0, ry1), dot(g[m_lattice[j + by1]], rx1, ry1));
        return lerp(sy, a, b);
    }

    std::array<int, 2 * LatticeSize + 2> m_lattice{};
    std::array<std::array<std::array<double, 2>, 2 * LatticeSize + 2>, NoiseChannels> m_gradient{};
};

// A channel's noise as a byte, rounded the way Flash Player rounds it
// (before halving, for fractal noise); out of range saturates.
quint32 noiseByte(double noise, bool fractal)
{
    const double v = fractal ? ((noise * MaxByte + MaxByte) + 0.5) / 2 : noise * MaxByte + 0.5;
    return std::isfinite(v) ? quint32(std::clamp(std::trunc(v), 0.0, double(MaxByte))) : 0;
}

} // namespace

void perlinNoise(QImage &image, bool transparent, const PerlinNoise &n)
{
    const Turbulence turbulence(n.seed);
    const double freqX = n.baseX == 0 ? 0 : 1 / n.baseX, freqY = n.baseY == 0 ? 0 : 1 / n.baseY;
    const QSizeF tile(image.width(), image.height());
    constexpr int AlphaChannel = 8;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPointF at(x, y);
            double noise[NoiseChannels];
            if (n.grayScale) {
                noise[0] = noise[1] = noise[2] = turbulence.turbulence(0, at, freqX, freqY, n, tile);
                noise[3] = (n.channels & AlphaChannel) ? turbulence.turbulence(1, at, freqX, freqY, n, tile) : 1;
            } else {
                // A channel left out takes no noise of its own: the next
                // one asked uses its place.
                int next = 0;
                for (int c = 0; c < NoiseChannels; ++c) {
                    noise[c] = c == 3 ? 1 : -1;
                    if (n.channels & (1 << c))
                        noise[c] = turbulence.turbulence(next++, at, freqX, freqY, n, tile);
                }
            }
            quint32 bytes[NoiseChannels];
            for (int c = 0; c < NoiseChannels; ++c)
                bytes[c] = noiseByte(noise[c], n.fractal);
            // Flash Player keeps the noise as it comes, not premultiplied.
            keep(image, x, y, argbOf(transparent ? bytes[3] : MaxByte, bytes[0], bytes[1], bytes[2]));
        }
}

} // namespace vantor::swfbitmap
