#include "player/SwfRecords.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {
int clamp255(double v)
{
    if (!(v > 0)) // also NaN
        return 0;
    return v >= 255 ? 255 : int(v + 0.5);
}
} // namespace

bool SwfCxForm::isIdentity() const
{
    for (int i = 0; i < 4; ++i)
        if (mult[i] != 1 || add[i] != 0)
            return false;
    return true;
}

QColor SwfCxForm::apply(const QColor &c) const
{
    return QColor(clamp255(c.red() * mult[0] + add[0]), clamp255(c.green() * mult[1] + add[1]),
                  clamp255(c.blue() * mult[2] + add[2]), clamp255(c.alpha() * mult[3] + add[3]));
}

SwfCxForm SwfCxForm::after(const SwfCxForm &inner) const
{
    SwfCxForm r;
    for (int i = 0; i < 4; ++i) {
        r.mult[i] = mult[i] * inner.mult[i];
        r.add[i] = mult[i] * inner.add[i] + add[i];
    }
    return r;
}

namespace swfrec {

QRectF readRect(SwfReader &r)
{
    r.align();
    const int bits = int(r.ub(5));
    const qint32 xmin = r.sb(bits), xmax = r.sb(bits), ymin = r.sb(bits), ymax = r.sb(bits);
    r.align();
    return QRectF(QPointF(xmin, ymin), QPointF(xmax, ymax));
}

QTransform readMatrix(SwfReader &r)
{
    r.align();
    double sx = 1, sy = 1, r0 = 0, r1 = 0;
    if (r.flag()) {
        const int bits = int(r.ub(5));
        sx = r.fb(bits);
        sy = r.fb(bits);
    }
    if (r.flag()) {
        const int bits = int(r.ub(5));
        r0 = r.fb(bits);
        r1 = r.fb(bits);
    }
    const int bits = int(r.ub(5));
    const double tx = r.sb(bits), ty = r.sb(bits);
    r.align();
    return QTransform(sx, r0, r1, sy, tx, ty);
}

QColor readRGB(SwfReader &r)
{
    const int red = r.u8(), green = r.u8(), blue = r.u8();
    return QColor(red, green, blue);
}

QColor readRGBA(SwfReader &r)
{
    const int red = r.u8(), green = r.u8(), blue = r.u8(), alpha = r.u8();
    return QColor(red, green, blue, alpha);
}

SwfCxForm readCxForm(SwfReader &r, bool withAlpha)
{
    r.align();
    SwfCxForm cx;
    const bool hasAdd = r.flag(), hasMult = r.flag();
    const int bits = int(r.ub(4));
    const int n = withAlpha ? 4 : 3;
    if (hasMult)
        for (int i = 0; i < n; ++i)
            cx.mult[i] = r.sb(bits) / 256.0;
    if (hasAdd)
        for (int i = 0; i < n; ++i)
            cx.add[i] = r.sb(bits);
    r.align();
    return cx;
}

SwfGradient readGradient(SwfReader &r, int shapeVersion, bool focal)
{
    SwfGradient g;
    const quint8 head = r.u8();
    g.spread = (head >> 6) & 3;
    g.interpolation = (head >> 4) & 3;
    const int count = head & 15;
    for (int i = 0; i < count; ++i) {
        const int ratio = r.u8();
        const QColor c = shapeVersion >= 3 ? readRGBA(r) : readRGB(r);
        g.stops.push_back({ratio, c});
    }
    if (focal)
        g.focal = std::clamp(r.fixed8(), -1.0, 1.0);
    return g;
}

SwfFillStyle readFillStyle(SwfReader &r, int shapeVersion)
{
    SwfFillStyle f;
    f.type = r.u8();
    switch (f.type) {
    case SwfFillStyle::Solid:
        f.color = shapeVersion >= 3 ? readRGBA(r) : readRGB(r);
        break;
    case SwfFillStyle::Linear:
    case SwfFillStyle::Radial:
    case SwfFillStyle::Focal:
        f.matrix = readMatrix(r);
        f.gradient = readGradient(r, shapeVersion, f.type == SwfFillStyle::Focal);
        break;
    case SwfFillStyle::BitmapRepeat:
    case SwfFillStyle::BitmapClip:
    case SwfFillStyle::BitmapRepeatHard:
    case SwfFillStyle::BitmapClipHard:
        f.bitmapId = r.u16();
        f.matrix = readMatrix(r);
        break;
    default:
        r.fail("unknown fill style");
    }
    return f;
}

namespace {
int readStyleCount(SwfReader &r, bool extended)
{
    int count = r.u8();
    if (count == 0xFF && extended)
        count = r.u16();
    return count;
}
} // namespace

QVector<SwfFillStyle> readFillStyles(SwfReader &r, int shapeVersion)
{
    const int count = readStyleCount(r, shapeVersion >= 2);
    QVector<SwfFillStyle> out;
    for (int i = 0; i < count; ++i)
        out.push_back(readFillStyle(r, shapeVersion));
    return out;
}

QVector<SwfLineStyle> readLineStyles(SwfReader &r, int shapeVersion)
{
    const int count = readStyleCount(r, shapeVersion >= 2);
    QVector<SwfLineStyle> out;
    for (int i = 0; i < count; ++i) {
        SwfLineStyle l;
        l.width = r.u16();
        if (shapeVersion >= 4) {
            l.startCap = int(r.ub(2));
            l.join = int(r.ub(2));
            l.hasFill = r.flag();
            l.noHScale = r.flag();
            l.noVScale = r.flag();
            r.flag(); // pixel hinting
            r.ub(5);
            l.noClose = r.flag();
            l.endCap = int(r.ub(2));
            if (l.join == 2)
                l.miterLimit = r.fixed8();
            if (l.hasFill) {
                l.fill = readFillStyle(r, shapeVersion);
                l.color = l.fill.color;
            } else {
                l.color = readRGBA(r);
            }
        } else {
            l.color = shapeVersion >= 3 ? readRGBA(r) : readRGB(r);
        }
        out.push_back(l);
    }
    return out;
}

namespace {
// One morph fill style: the start and the end form.
void readMorphFillStyle(SwfReader &r, SwfFillStyle &a, SwfFillStyle &b)
{
    a.type = b.type = r.u8();
    if (a.type == SwfFillStyle::Solid) {
        a.color = readRGBA(r);
        b.color = readRGBA(r);
    } else if (a.isGradient()) {
        a.matrix = readMatrix(r);
        b.matrix = readMatrix(r);
        const quint8 head = r.u8();
        a.gradient.spread = b.gradient.spread = (head >> 6) & 3;
        a.gradient.interpolation = b.gradient.interpolation = (head >> 4) & 3;
        const int n = head & 15;
        for (int k = 0; k < n; ++k) {
            const int ra = r.u8();
            const QColor ca = readRGBA(r);
            const int rb = r.u8();
            const QColor cb = readRGBA(r);
            a.gradient.stops.push_back({ra, ca});
            b.gradient.stops.push_back({rb, cb});
        }
        if (a.type == SwfFillStyle::Focal) {
            a.gradient.focal = std::clamp(r.fixed8(), -1.0, 1.0);
            b.gradient.focal = std::clamp(r.fixed8(), -1.0, 1.0);
        }
    } else if (a.isBitmap()) {
        a.bitmapId = b.bitmapId = r.u16();
        a.matrix = readMatrix(r);
        b.matrix = readMatrix(r);
    } else {
        r.fail("unknown morph fill style");
    }
}
} // namespace

void readMorphFillStyles(SwfReader &r, QVector<SwfFillStyle> &start, QVector<SwfFillStyle> &end)
{
    const int count = readStyleCount(r, true);
    for (int i = 0; i < count; ++i) {
        SwfFillStyle a, b;
        readMorphFillStyle(r, a, b);
        start.push_back(a);
        end.push_back(b);
    }
}

void readMorphLineStyles(SwfReader &r, int morphVersion, QVector<SwfLineStyle> &start, QVector<SwfLineStyle> &end)
{
    const int count = readStyleCount(r, true);
    for (int i = 0; i < count; ++i) {
        SwfLineStyle a, b;
        a.width = r.u16();
        b.width = r.u16();
        if (morphVersion >= 2) {
            a.startCap = int(r.ub(2));
            a.join = int(r.ub(2));
            a.hasFill = r.flag();
            a.noHScale = r.flag();
            a.noVScale = r.flag();
            r.flag();
            r.ub(5);
            a.noClose = r.flag();
            a.endCap = int(r.ub(2));
            if (a.join == 2)
                a.miterLimit = r.fixed8();
            const double w0 = a.width, w1 = b.width;
            b = a;
            a.width = w0;
            b.width = w1;
            if (a.hasFill) {
                readMorphFillStyle(r, a.fill, b.fill);
                a.color = a.fill.color;
                b.color = b.fill.color;
            } else {
                a.color = readRGBA(r);
                b.color = readRGBA(r);
            }
        } else {
            a.color = readRGBA(r);
            b.color = readRGBA(r);
        }
        start.push_back(a);
        end.push_back(b);
    }
}

QVector<SwfFilter> readFilters(SwfReader &r)
{
    QVector<SwfFilter> out;
    const int count = r.u8();
    for (int i = 0; i < count; ++i) {
        SwfFilter f;
        f.type = r.u8();
        switch (f.type) {
        case SwfFilter::DropShadow:
        case SwfFilter::Glow: {
            f.color = readRGBA(r);
            f.blurX = r.fixed16();
            f.blurY = r.fixed16();
            if (f.type == SwfFilter::DropShadow) {
                f.angle = r.fixed16();
                f.distance = r.fixed16();
            }
            f.strength = r.fixed8();
            f.inner = r.flag();
            f.knockout = r.flag();
            f.compositeSource = r.flag();
            f.passes = int(r.ub(5));
            break;
        }
        case SwfFilter::Blur:
            f.blurX = r.fixed16();
            f.blurY = r.fixed16();
            f.passes = int(r.ub(5));
            r.ub(3);
            break;
        case SwfFilter::Bevel:
            f.color = readRGBA(r);
            f.color2 = readRGBA(r);
            f.blurX = r.fixed16();
            f.blurY = r.fixed16();
            f.angle = r.fixed16();
            f.distance = r.fixed16();
            f.strength = r.fixed8();
            f.inner = r.flag();
            f.knockout = r.flag();
            f.compositeSource = r.flag();
            f.onTop = r.flag();
            f.passes = int(r.ub(4));
            break;
        case SwfFilter::GradientGlow:
        case SwfFilter::GradientBevel: {
            const int n = r.u8();
            for (int k = 0; k < n; ++k)
                f.colors.push_back(readRGBA(r));
            for (int k = 0; k < n; ++k)
                f.ratios.push_back(r.u8());
            f.blurX = r.fixed16();
            f.blurY = r.fixed16();
            f.angle = r.fixed16();
            f.distance = r.fixed16();
            f.strength = r.fixed8();
            f.inner = r.flag();
            f.knockout = r.flag();
            f.compositeSource = r.flag();
            f.onTop = r.flag();
            f.passes = int(r.ub(4));
            break;
        }
        case SwfFilter::Convolution: {
            f.matrixX = r.u8();
            f.matrixY = r.u8();
            f.divisor = r.f32();
            f.bias = r.f32();
            const int n = f.matrixX * f.matrixY;
            if (qsizetype(n) * 4 > r.remaining())
                r.fail("convolution matrix too long");
            for (int k = 0; k < n; ++k)
                f.matrix.push_back(r.f32());
            f.defaultColor = readRGBA(r);
            r.ub(6);
            f.clamp = r.flag();
            f.preserveAlpha = r.flag();
            break;
        }
        case SwfFilter::ColorMatrix:
            for (int k = 0; k < 20; ++k)
                f.matrix.push_back(r.f32());
            break;
        default:
            r.fail("unknown filter");
        }
        r.align();
        out.push_back(f);
    }
    return out;
}

QColor lerp(const QColor &a, const QColor &b, double t)
{
    auto mix = [t](int x, int y) { return clamp255(x + (y - x) * t); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                  mix(a.alpha(), b.alpha()));
}

QTransform lerp(const QTransform &a, const QTransform &b, double t)
{
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return QTransform(mix(a.m11(), b.m11()), mix(a.m12(), b.m12()), mix(a.m21(), b.m21()), mix(a.m22(), b.m22()),
                      mix(a.dx(), b.dx()), mix(a.dy(), b.dy()));
}

SwfFillStyle lerp(const SwfFillStyle &a, const SwfFillStyle &b, double t)
{
    SwfFillStyle f = a;
    f.color = lerp(a.color, b.color, t);
    f.matrix = lerp(a.matrix, b.matrix, t);
    f.gradient.focal = a.gradient.focal + (b.gradient.focal - a.gradient.focal) * t;
    for (int i = 0; i < f.gradient.stops.size() && i < b.gradient.stops.size(); ++i) {
        f.gradient.stops[i].ratio = int(std::lround(a.gradient.stops[i].ratio
                                                    + (b.gradient.stops[i].ratio - a.gradient.stops[i].ratio) * t));
        f.gradient.stops[i].color = lerp(a.gradient.stops[i].color, b.gradient.stops[i].color, t);
    }
    return f;
}

SwfLineStyle lerp(const SwfLineStyle &a, const SwfLineStyle &b, double t)
{
    SwfLineStyle l = a;
    l.width = a.width + (b.width - a.width) * t;
    l.color = lerp(a.color, b.color, t);
    if (a.hasFill)
        l.fill = lerp(a.fill, b.fill, t);
    return l;
}

} // namespace swfrec
} // namespace vantor
