#include "player/SwfFilters.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <array>
#include <vector>

namespace vantor {

namespace {

constexpr int MaxBlur = 1024; // pixels
constexpr int MaxPasses = 15;
constexpr int MaxKernel = 15 * 15;

// One box pass along rows (horizontal) or columns over premultiplied
// pixels: the box is `width` pixels wide, centred on the pixel; an even
// width takes half of each of its two end pixels.
void boxPass(QImage &img, int width, bool horizontal)
{
    if (width <= 1)
        return; // a box of one pixel is the pixel itself
    const int w = img.width(), h = img.height();
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    const int reach = (width - 1) / 2;  // pixels each side taken whole
    const bool halfEnds = width % 2 == 0; // and half a pixel beyond them
    std::vector<QRgb> src(std::size_t(n) + 1);
    // Sums of the line up to each pixel, per channel.
    std::vector<std::array<qint64, 4>> sums(std::size_t(n) + 1);
    const qint64 divisor = 2 * qint64(width);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb & {
            return horizontal ? reinterpret_cast<QRgb *>(img.scanLine(l))[i]
                              : reinterpret_cast<QRgb *>(img.scanLine(i))[l];
        };
        sums[0] = {0, 0, 0, 0};
        for (int i = 0; i < n; ++i) {
            src[std::size_t(i)] = at(i);
            const QRgb c = src[std::size_t(i)];
            sums[std::size_t(i) + 1] = {sums[std::size_t(i)][0] + qRed(c), sums[std::size_t(i)][1] + qGreen(c),
                                        sums[std::size_t(i)][2] + qBlue(c), sums[std::size_t(i)][3] + qAlpha(c)};
        }
        auto channelAt = [&](int i, int k) -> qint64 {
            if (i < 0 || i >= n)
                return 0;
            const QRgb c = src[std::size_t(i)];
            return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : k == 2 ? qBlue(c) : qAlpha(c);
        };
        for (int i = 0; i < n; ++i) {
            const int lo = std::max(0, i - reach), hi = std::min(n, i + reach + 1);
            int v[4];
            for (int k = 0; k < 4; ++k) {
                qint64 twice = 2 * (sums[std::size_t(hi)][std::size_t(k)] - sums[std::size_t(lo)][std::size_t(k)]);
                if (halfEnds)
                    twice += channelAt(i - reach - 1, k) + channelAt(i + reach + 1, k);
                v[k] = int((twice + divisor / 2) / divisor);
            }
            // Premultiplied: no channel may pass the alpha.
            at(i) = qRgba(std::min(v[0], v[3]), std::min(v[1], v[3]), std::min(v[2], v[3]), v[3]);
        }
    }
}

// How much wider each further pass makes the blur, as the player's passes
// add up: one pass spreads a blur of b over b pixels, two over 2.1 b, …
constexpr double kPassSpread[MaxPasses] = {1.0, 2.1, 2.7, 3.1, 3.5, 3.8, 4.0, 4.2, 4.4, 4.6, 5.0, 6.0, 6.0, 7.0, 7.0};

// The width in device pixels of the box of pass `pass` (0-based) for a blur
// of `blur` stage pixels. The box is the pixel itself and a reach beyond it
// on each side; the reach grows with the stage's scale, the pixel does not.
int passWidth(double blur, int pass, double scale)
{
    const double step = kPassSpread[pass] - (pass > 0 ? kPassSpread[pass - 1] : 0.0);
    const double width = std::clamp(blur, 0.0, double(MaxBlur)) * step;
    const double scaled = (width - 1) * std::max(scale, 0.0) + 1;
    if (!(width > 1) || !(scaled > 1)) // NaN too
        return 1;
    return int(std::lround(std::min(scaled, double(MaxBlur))));
}

std::vector<QRgb> gradientTable(const SwfFilter &f);
std::vector<int> blurredAlpha(const QImage &img, const SwfFilter &f, double scale);
QRgb scaled(QRgb premul, int alpha255);

// A shadow or glow pixel (premultiplied) with the source's pixel under it.
// Outside, the shadow lies behind the source; knocked out, only around where
// the source was; with the source hidden, whole and alone. Inside, the shadow
// lies within the source's shape, over the source unless knocked out or hidden.
QRgb composeShadow(QRgb shade, QRgb source, const SwfFilter &f)
{
    const int sourceAlpha = qAlpha(source);
    if (f.inner) {
        const QRgb within = scaled(shade, sourceAlpha);
        if (f.knockout || !f.compositeSource)
            return within;
        const QRgb under = scaled(source, 255 - qAlpha(shade));
        return qRgba(std::min(255, qRed(within) + qRed(under)), std::min(255, qGreen(within) + qGreen(under)),
                     std::min(255, qBlue(within) + qBlue(under)), std::min(255, qAlpha(within) + qAlpha(under)));
    }
    const QRgb around = scaled(shade, 255 - sourceAlpha);
    if (f.knockout)
        return around;
    if (!f.compositeSource)
        return shade;
    return qRgba(std::min(255, qRed(around) + qRed(source)), std::min(255, qGreen(around) + qGreen(source)),
                 std::min(255, qBlue(around) + qBlue(source)), std::min(255, qAlpha(around) + qAlpha(source)));
}

} // namespace

void SwfFilters::blur(QImage &img, double bx, double by, int passes, double scale)
{
    passes = std::clamp(passes, 1, MaxPasses);
    for (int i = 0; i < passes; ++i) {
        boxPass(img, passWidth(bx, i, scale), true);
        boxPass(img, passWidth(by, i, scale), false);
    }
}

QMargins SwfFilters::reach(const SwfFilter &f)
{
    const bool blurred = f.type == SwfFilter::Blur || f.type == SwfFilter::DropShadow || f.type == SwfFilter::Glow
                         || f.type == SwfFilter::Bevel || f.type == SwfFilter::GradientGlow
                         || f.type == SwfFilter::GradientBevel;
    if (!blurred || (f.type != SwfFilter::Blur && f.inner))
        return {};
    // A box of w pixels reaches w / 2 beyond its pixel (half of the last for an even w).
    int rx = 0, ry = 0;
    const int passes = std::clamp(f.passes, 1, MaxPasses);
    for (int i = 0; i < passes; ++i) {
        rx += passWidth(f.blurX, i, 1) / 2;
        ry += passWidth(f.blurY, i, 1) / 2;
    }
    QMargins m(rx, ry, rx, ry);
    if (f.type == SwfFilter::Blur || f.type == SwfFilter::Glow || f.type == SwfFilter::GradientGlow
        || !std::isfinite(f.distance) || !std::isfinite(f.angle))
        return m;
    const double distance = std::clamp(f.distance, -double(MaxBlur), double(MaxBlur));
    const int dx = int(std::ceil(std::abs(distance * std::cos(f.angle))));
    const int dy = int(std::ceil(std::abs(distance * std::sin(f.angle))));
    const bool right = distance * std::cos(f.angle) > 0, down = distance * std::sin(f.angle) > 0;
    if (f.type == SwfFilter::DropShadow)
        return m + QMargins(right ? 0 : dx, down ? 0 : dy, right ? dx : 0, down ? dy : 0);
    // A bevel's light and shadow go opposite ways.
    return m + QMargins(dx, dy, dx, dy);
}

void SwfFilters::colorMatrix(QImage &img, const QVector<float> &m)
{
    if (m.size() < 20)
        return;
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = qUnpremultiply(line[x]);
            const double in[4] = {double(qRed(c)), double(qGreen(c)), double(qBlue(c)), double(qAlpha(c))};
            int out[4];
            for (int k = 0; k < 4; ++k) {
                const float *row = m.constData() + 5 * k;
                const double v = row[0] * in[0] + row[1] * in[1] + row[2] * in[2] + row[3] * in[3] + row[4];
                out[k] = std::clamp(int(v + 0.5), 0, 255);
            }
            line[x] = qPremultiply(qRgba(out[0], out[1], out[2], out[3]));
        }
    }
}

void SwfFilters::convolution(QImage &img, const SwfFilter &f)
{
    const int mx = f.matrixX, my = f.matrixY;
    if (mx <= 0 || my <= 0 || mx * my > MaxKernel || f.matrix.size() < mx * my)
        return;
    const QImage src = img.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    const double div = f.divisor == 0 ? 1 : f.divisor;
    const QRgb def = f.defaultColor.rgba();
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < my; ++j) {
                for (int i = 0; i < mx; ++i) {
                    int sx = x + i - mx / 2, sy = y + j - my / 2;
                    QRgb c;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
                        if (f.clamp) {
                            sx = std::clamp(sx, 0, w - 1);
                            sy = std::clamp(sy, 0, h - 1);
                            c = reinterpret_cast<const QRgb *>(src.constScanLine(sy))[sx];
                        } else {
                            c = def;
                        }
                    } else {
                        c = reinterpret_cast<const QRgb *>(src.constScanLine(sy))[sx];
                    }
                    const double k = f.matrix[j * mx + i];
                    acc[0] += k * qRed(c);
                    acc[1] += k * qGreen(c);
                    acc[2] += k * qBlue(c);
                    acc[3] += k * qAlpha(c);
                }
            }
            const QRgb orig = reinterpret_cast<const QRgb *>(src.constScanLine(y))[x];
            auto ch = [&](int k) { return std::clamp(int(acc[k] / div + f.bias + 0.5), 0, 255); };
            const int a = f.preserveAlpha ? qAlpha(orig) : ch(3);
            line[x] = qPremultiply(qRgba(ch(0), ch(1), ch(2), a));
        }
    }
}

void SwfFilters::shadow(QImage &img, const SwfFilter &f, double scale)
{
    const int w = img.width(), h = img.height();
    // The source's alpha, blurred; a pixel beyond the picture is clear.
    const std::vector<int> blurred = blurredAlpha(img, f, scale);
    const int dx = int(std::lround(std::cos(f.angle) * f.distance * scale));
    const int dy = int(std::lround(std::sin(f.angle) * f.distance * scale));
    const std::vector<QRgb> table = f.type == SwfFilter::GradientGlow ? gradientTable(f) : std::vector<QRgb>();
    const QRgb colour = qPremultiply(f.color.rgba());
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        QRgb *d = reinterpret_cast<QRgb *>(out.scanLine(y));
        const int sy = y - dy;
        for (int x = 0; x < w; ++x) {
            const int sx = x - dx;
            const bool beyond = sx < 0 || sy < 0 || sx >= w || sy >= h;
            const int b = beyond ? 0 : blurred[std::size_t(sy) * std::size_t(w) + std::size_t(sx)];
            // Strength scales how much of the shadow there is, up to all of
            // it; an inner one is the shadow of what lies around the source.
            const double amount = std::clamp((f.inner ? 255 - b : b) * f.strength / 255.0, 0.0, 1.0);
            const QRgb shade = table.empty() ? scaled(colour, int(std::lround(amount * 255)))
                                             : table[std::size_t(std::lround(amount * 255))];
            d[x] = composeShadow(shade, src[x], f);
        }
    }
    img = out;
}

namespace {

// The source's alpha blurred as the filter asks, one byte per pixel.
std::vector<int> blurredAlpha(const QImage &img, const SwfFilter &f, double scale)
{
    QImage a(img.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        QRgb *d = reinterpret_cast<QRgb *>(a.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            d[x] = qRgba(0, 0, 0, qAlpha(s[x]));
    }
    SwfFilters::blur(a, f.blurX, f.blurY, f.passes, scale);
    std::vector<int> out(std::size_t(img.width()) * std::size_t(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            out[std::size_t(y) * std::size_t(img.width()) + std::size_t(x)] = qAlpha(s[x]);
    }
    return out;
}

// 256 colours along a gradient filter's stops.
std::vector<QRgb> gradientTable(const SwfFilter &f)
{
    std::vector<QRgb> t(256, 0);
    const int n = int(qMin(f.colors.size(), f.ratios.size()));
    if (n == 0)
        return t;
    for (int i = 0; i < 256; ++i) {
        int k = 0;
        while (k + 1 < n && f.ratios[k + 1] <= i)
            ++k;
        QColor c = f.colors[k];
        if (k + 1 < n && f.ratios[k + 1] > f.ratios[k] && i > f.ratios[k]) {
            const double u = double(i - f.ratios[k]) / (f.ratios[k + 1] - f.ratios[k]);
            c = swfrec::lerp(f.colors[k], f.colors[k + 1], u);
        } else if (i < f.ratios[0]) {
            c = f.colors[0];
        }
        t[std::size_t(i)] = qPremultiply(c.rgba());
    }
    return t;
}

QRgb scaled(QRgb premul, int alpha255)
{
    return qRgba(qRed(premul) * alpha255 / 255, qGreen(premul) * alpha255 / 255, qBlue(premul) * alpha255 / 255,
                 qAlpha(premul) * alpha255 / 255);
}

} // namespace

void SwfFilters::bevel(QImage &img, const SwfFilter &f, double scale)
{
    // Light falls against the angle: the far side of each edge takes the
    // highlight, the near side the shadow. The first colour is the highlight.
    const int w = img.width(), h = img.height();
    const std::vector<int> a = blurredAlpha(img, f, scale);
    const int dx = int(std::lround(std::cos(f.angle) * f.distance * scale));
    const int dy = int(std::lround(std::sin(f.angle) * f.distance * scale));
    auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    };
    const std::vector<QRgb> table = f.type == SwfFilter::GradientBevel ? gradientTable(f) : std::vector<QRgb>();
    const QRgb hi = qPremultiply(f.color.rgba()), lo = qPremultiply(f.color2.rgba());
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        QRgb *d = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int v = std::clamp(int((at(x + dx, y + dy) - at(x - dx, y - dy)) * f.strength), -255, 255);
            QRgb b;
            if (!table.empty())
                b = table[std::size_t((v + 255) / 2)];
            else
                b = v > 0 ? scaled(hi, v) : scaled(lo, -v);
            const int sa = qAlpha(src[x]);
            if (f.inner && !f.onTop)
                b = scaled(b, sa);
            else if (!f.onTop)
                b = scaled(b, 255 - sa);
            if (f.knockout) { // the bevel alone, where its kind puts it
                d[x] = b;
                continue;
            }
            // The bevel over the source.
            const int ba = qAlpha(b);
            d[x] = qRgba(qRed(b) + qRed(src[x]) * (255 - ba) / 255, qGreen(b) + qGreen(src[x]) * (255 - ba) / 255,
                         qBlue(b) + qBlue(src[x]) * (255 - ba) / 255, ba + sa * (255 - ba) / 255);
        }
    }
    img = out;
}

void SwfFilters::apply(QImage &layer, const QVector<SwfFilter> &filters, double scale)
{
    for (const SwfFilter &f : filters) {
        switch (f.type) {
        case SwfFilter::Blur:
            blur(layer, f.blurX, f.blurY, f.passes, scale);
            break;
        case SwfFilter::DropShadow:
        case SwfFilter::Glow:
            shadow(layer, f, scale);
            break;
        case SwfFilter::GradientGlow:
            shadow(layer, f, scale);
            break;
        case SwfFilter::Bevel:
        case SwfFilter::GradientBevel:
            bevel(layer, f, scale);
            break;
        case SwfFilter::ColorMatrix:
            colorMatrix(layer, f.matrix);
            break;
        case SwfFilter::Convolution:
            convolution(layer, f);
            break;
        default:
            break;
        }
    }
}

} // namespace vantor
