#include "player/SwfFilters.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace vantor {

namespace {

constexpr int MaxRadius = 512;
constexpr int MaxPasses = 15;
constexpr int MaxKernel = 15 * 15;

// One box pass along rows (horizontal) or columns over premultiplied pixels.
void boxPass(QImage &img, int radius, bool horizontal)
{
    if (radius <= 0)
        return;
    const int w = img.width(), h = img.height();
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<QRgb> src(n);
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb & {
            return horizontal ? reinterpret_cast<QRgb *>(img.scanLine(l))[i]
                              : reinterpret_cast<QRgb *>(img.scanLine(i))[l];
        };
        for (int i = 0; i < n; ++i)
            src[i] = at(i);
        long sa = 0, sr = 0, sg = 0, sb = 0;
        auto addPx = [&](int i, int sign) {
            if (i < 0 || i >= n)
                return;
            const QRgb c = src[i];
            sa += sign * qAlpha(c);
            sr += sign * qRed(c);
            sg += sign * qGreen(c);
            sb += sign * qBlue(c);
        };
        for (int i = -radius; i <= radius; ++i)
            addPx(i, 1);
        for (int i = 0; i < n; ++i) {
            at(i) = qRgba(int(sr / window), int(sg / window), int(sb / window), int(sa / window));
            addPx(i - radius, -1);
            addPx(i + radius + 1, 1);
        }
    }
}

} // namespace

void SwfFilters::blur(QImage &img, double rx, double ry, int passes)
{
    const int ix = std::clamp(int(rx), 0, MaxRadius), iy = std::clamp(int(ry), 0, MaxRadius);
    passes = std::clamp(passes, 1, MaxPasses);
    for (int i = 0; i < passes; ++i) {
        boxPass(img, ix, true);
        boxPass(img, iy, false);
    }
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
    // The shadow: the source's alpha (inverted for inner ones) in the filter colour.
    QImage sh(w, h, QImage::Format_ARGB32_Premultiplied);
    const QColor col = f.color;
    for (int y = 0; y < h; ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        QRgb *d = reinterpret_cast<QRgb *>(sh.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = f.inner ? 255 - qAlpha(s[x]) : qAlpha(s[x]);
            const int sa = a * col.alpha() / 255;
            d[x] = qPremultiply(qRgba(col.red(), col.green(), col.blue(), sa));
        }
    }
    blur(sh, f.blurX * scale / 2, f.blurY * scale / 2, f.passes);
    // Strength scales the shadow's alpha.
    if (f.strength != 1) {
        for (int y = 0; y < h; ++y) {
            QRgb *d = reinterpret_cast<QRgb *>(sh.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb c = qUnpremultiply(d[x]);
                const int a = std::clamp(int(qAlpha(c) * f.strength + 0.5), 0, 255);
                d[x] = qPremultiply(qRgba(qRed(c), qGreen(c), qBlue(c), a));
            }
        }
    }
    const double rad = f.angle; // radians
    const QPointF offset(std::cos(rad) * f.distance * scale, std::sin(rad) * f.distance * scale);

    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    if (f.inner) {
        // Inside the source only, over it unless knocked out.
        if (!f.knockout && f.compositeSource)
            p.drawImage(0, 0, img);
        QImage inner(w, h, QImage::Format_ARGB32_Premultiplied);
        inner.fill(Qt::transparent);
        {
            QPainter ip(&inner);
            ip.drawImage(offset, sh);
            ip.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            ip.drawImage(0, 0, img);
        }
        p.drawImage(0, 0, inner);
    } else {
        p.drawImage(offset, sh);
        if (f.knockout) {
            p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            p.drawImage(0, 0, img);
        } else if (f.compositeSource) {
            p.drawImage(0, 0, img);
        }
    }
    p.end();
    img = out;
}

void SwfFilters::apply(QImage &layer, const QVector<SwfFilter> &filters, double scale)
{
    for (const SwfFilter &f : filters) {
        switch (f.type) {
        case SwfFilter::Blur:
            blur(layer, f.blurX * scale / 2, f.blurY * scale / 2, f.passes);
            break;
        case SwfFilter::DropShadow:
        case SwfFilter::Glow:
            shadow(layer, f, scale);
            break;
        case SwfFilter::ColorMatrix:
            colorMatrix(layer, f.matrix);
            break;
        case SwfFilter::Convolution:
            convolution(layer, f);
            break;
        default:
            break; // bevels and gradient filters: not drawn
        }
    }
}

} // namespace vantor
