/*
 * Turns the raw records of the shared parser into the player's own styles, colours and filters.
 * Each read function lets swfrecord take the bits, then hands the result to a converter such as
 * fillOf() or filterOf(), which scales fixed-point numbers and leaves fields the record's kind
 * does not use at their defaults. Morph styles are read into paired start and end lists, and the
 * lerp() functions make the style between a pair. SwfCxForm, also here, combines and applies
 * colour transforms.
 */
#include "player/SwfRecords.h"

#include "swf/format/SWFFilterRecords.h"
#include "swf/format/SWFStyleRecords.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {
// Rounds to the nearest whole number, so 127.5 gives 128. Large values are caught before the cast
// to int, which could not hold them.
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

// Multiplies out mult * (inner.mult * c + inner.add) + add. With 0.5 and 10 outside, 2 and 20
// inside, the result is 1 and 20: 50 goes to 70. Nothing is clamped between the two, so 200 gives
// 220, where two calls of apply() would cut the middle value to 255 and give 138.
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

namespace {
constexpr double kFixed16 = 65536.0;
constexpr double kFixed8 = 256.0;
constexpr int kExtendedArrayVersion = 2;

// Red lies in the lowest byte and alpha in the highest: 0x800000FF is red 255 with alpha 128.
QColor colourOf(SWFColour c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), int(c >> 24));
}

SwfGradient gradientOf(const SWFGradientRecord &g)
{
    SwfGradient out;
    out.spread = g.spread;
    out.interpolation = g.interpolation;
    // The focal point is 8.8 fixed point: 128 gives 0.5, while 384 would give 1.5 and is held at
    // 1.
    out.focal = std::clamp(g.focal / kFixed8, -1.0, 1.0);
    for (const auto &stop : g.stops)
        out.stops.push_back({stop.ratio, colourOf(stop.colour)});
    return out;
}

SwfFillStyle fillOf(const SWFFillStyleRecord &f)
{
    SwfFillStyle out;
    out.type = f.type;
    if (f.type == SWFFillStyleRecord::Solid)
        out.color = colourOf(f.colour);
    if (f.isGradient() || f.isBitmap())
        out.matrix = transformOf(f.matrix);
    if (f.isGradient())
        out.gradient = gradientOf(f.gradient);
    if (f.isBitmap())
        out.bitmapId = f.bitmapId;
    return out;
}

SwfLineStyle lineOf(const SWFLineStyleRecord &l)
{
    SwfLineStyle out;
    out.width = l.width;
    out.startCap = l.startCap;
    out.endCap = l.endCap;
    out.join = l.join;
    // Read as signed 8.8: 0x0180 gives 1.5 and 0xFF00 gives -1. Without a limit in the record the
    // default of 3 stays.
    if (l.hasMiterLimit)
        out.miterLimit = int16_t(l.miterLimit) / kFixed8;
    out.hasFill = l.hasFill;
    out.noHScale = l.noHScale;
    out.noVScale = l.noVScale;
    out.noClose = l.noClose;
    if (l.hasFill)
        out.fill = fillOf(l.fill);
    // Needs out.fill set first. A line filled with a gradient or bitmap gets the fill's default
    // black here.
    out.color = l.hasFill ? out.fill.color : colourOf(l.colour);
    return out;
}
} // namespace

// A rect is packed in bits, so the rest of its last byte is dropped before the next record. Its
// corners are taken as they come: a maximum below its minimum gives a negative width or height.
QRectF readRect(SWFBitReader &r)
{
    const SWFRect rect = swfrecord::readRect(r);
    r.align();
    return QRectF(QPointF(rect.Xmin, rect.Ymin), QPointF(rect.Xmax, rect.Ymax));
}

// RotateSkew0 becomes m12, the share of x in the new y, and RotateSkew1 becomes m21, the share of
// y in the new x. Only these and the scales are 16.16; the translation stays in twips.
QTransform transformOf(const SWFMatrix &m)
{
    return QTransform(m.ScaleX / kFixed16, m.RotateSkew0 / kFixed16, m.RotateSkew1 / kFixed16, m.ScaleY / kFixed16,
                      m.TranslateX, m.TranslateY);
}

QColor readRGB(SWFBitReader &r)
{
    return colourOf(swfrecord::readRGB(r));
}

QColor readRGBA(SWFBitReader &r)
{
    return colourOf(swfrecord::readRGBA(r));
}

SwfCxForm readCxForm(SWFBitReader &r, bool withAlpha)
{
    const SWFColorTransform t = swfrecord::readCxForm(r, withAlpha);
    r.align();
    SwfCxForm cx;
    const int32_t mult[4] = {t.MultRed, t.MultGreen, t.MultBlue, t.MultAlpha};
    const int32_t add[4] = {t.AddRed, t.AddGreen, t.AddBlue, t.AddAlpha};
    for (int i = 0; i < 4; ++i) {
        // Factors are 8.8, so 256 means unchanged and 128 half; the added parts are already in
        // colour units.
        cx.mult[i] = mult[i] / kFixed8;
        cx.add[i] = add[i];
    }
    return cx;
}

SwfGradient readGradient(SWFBitReader &r, int shapeVersion, bool focal)
{
    return gradientOf(swfrecord::readGradient(r, shapeVersion, focal));
}

SwfFillStyle readFillStyle(SWFBitReader &r, int shapeVersion)
{
    return fillOf(swfrecord::readFillStyle(r, shapeVersion));
}

// Order and count must be kept: the renderer takes the fill for path i from entry i - 1.
QVector<SwfFillStyle> readFillStyles(SWFBitReader &r, int shapeVersion)
{
    const int count = swfrecord::readStyleCount(r, shapeVersion >= kExtendedArrayVersion);
    QVector<SwfFillStyle> out;
    for (int i = 0; i < count; ++i)
        out.push_back(readFillStyle(r, shapeVersion));
    return out;
}

QVector<SwfLineStyle> readLineStyles(SWFBitReader &r, int shapeVersion)
{
    const int count = swfrecord::readStyleCount(r, shapeVersion >= kExtendedArrayVersion);
    QVector<SwfLineStyle> out;
    for (int i = 0; i < count; ++i)
        out.push_back(lineOf(swfrecord::readLineStyle(r, shapeVersion)));
    return out;
}

// Appends to both lists without clearing them; entries pair up by index only if both come in with
// the same length.
void readMorphFillStyles(SWFBitReader &r, QVector<SwfFillStyle> &start, QVector<SwfFillStyle> &end)
{
    const int count = swfrecord::readStyleCount(r, true);
    for (int i = 0; i < count; ++i) {
        SWFFillStyleRecord a, b;
        swfrecord::readMorphFillStyle(r, a, b);
        start.push_back(fillOf(a));
        end.push_back(fillOf(b));
    }
}

void readMorphLineStyles(SWFBitReader &r, int morphVersion, QVector<SwfLineStyle> &start, QVector<SwfLineStyle> &end)
{
    const int count = swfrecord::readStyleCount(r, true);
    for (int i = 0; i < count; ++i) {
        SWFLineStyleRecord a, b;
        swfrecord::readMorphLineStyle(r, morphVersion, a, b);
        start.push_back(lineOf(a));
        end.push_back(lineOf(b));
    }
}

namespace {

bool hasShadowFields(int id)
{
    return id == SWFFilterRecord::DropShadow || id == SWFFilterRecord::Glow || id == SWFFilterRecord::Bevel
        || id == SWFFilterRecord::GradientGlow || id == SWFFilterRecord::GradientBevel;
}

// A FILTER as the player applies it: fixed point to numbers (the strength
// signed, as players read it), colours to QColor; what a kind of filter
// does not hold keeps the player's defaults.
SwfFilter filterOf(const SWFFilterRecord &rec)
{
    SwfFilter f;
    f.type = rec.id;
    f.blurX = rec.blurX / kFixed16;
    f.blurY = rec.blurY / kFixed16;
    f.passes = rec.passes;
    // Blur, convolution and colour matrix skip this block and keep the default strength, angle and
    // flags.
    if (hasShadowFields(rec.id)) {
        if (rec.id == SWFFilterRecord::DropShadow || rec.id == SWFFilterRecord::Glow
            || rec.id == SWFFilterRecord::Bevel)
            f.color = colourOf(rec.colour);
        if (rec.id == SWFFilterRecord::Bevel)
            f.color2 = colourOf(rec.bevelShadow);
        f.angle = rec.angle / kFixed16;
        f.distance = rec.distance / kFixed16;
        // Signed 8.8: 256 gives 1 and 0xFF00 gives -1.
        f.strength = int16_t(rec.strength) / kFixed8;
        f.inner = rec.inner;
        f.knockout = rec.knockout;
        f.compositeSource = rec.compositeSource;
        f.onTop = rec.onTop;
    }
    // Each stop is split over two lists, so colors[i] always belongs to ratios[i].
    for (const auto &stop : rec.stops) {
        f.colors.push_back(colourOf(stop.colour));
        f.ratios.push_back(stop.ratio);
    }
    f.matrix = QVector<float>(rec.matrix.begin(), rec.matrix.end());
    if (rec.id == SWFFilterRecord::Convolution) {
        f.matrixX = rec.matrixX;
        f.matrixY = rec.matrixY;
        f.divisor = rec.divisor;
        f.bias = rec.bias;
        // The colour field that holds the shadow or glow colour for other kinds is the default
        // colour here.
        f.defaultColor = colourOf(rec.colour);
        f.clamp = rec.clamp;
        f.preserveAlpha = rec.preserveAlpha;
    }
    return f;
}

} // namespace

QVector<SwfFilter> readFilters(SWFBitReader &r)
{
    QVector<SwfFilter> out;
    const int count = r.u8();
    for (int i = 0; i < count; ++i)
        out.push_back(filterOf(swfrecord::readFilter(r)));
    return out;
}

QColor lerp(const QColor &a, const QColor &b, double t)
{
    auto mix = [t](int x, int y) { return clamp255(x + (y - x) * t); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                  mix(a.alpha(), b.alpha()));
}

// Mixes the matrix entries, not angles: halfway between no turn and a half turn, m11 goes from 1
// to -1 through 0, and the shape collapses.
QTransform lerp(const QTransform &a, const QTransform &b, double t)
{
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return QTransform(mix(a.m11(), b.m11()), mix(a.m12(), b.m12()), mix(a.m21(), b.m21()), mix(a.m22(), b.m22()),
                      mix(a.dx(), b.dx()), mix(a.dy(), b.dy()));
}

// Starts as a copy of a, so the type, bitmap, spread and colour interpolation stay those of the
// start style.
SwfFillStyle lerp(const SwfFillStyle &a, const SwfFillStyle &b, double t)
{
    SwfFillStyle f = a;
    f.color = lerp(a.color, b.color, t);
    f.matrix = lerp(a.matrix, b.matrix, t);
    f.gradient.focal = a.gradient.focal + (b.gradient.focal - a.gradient.focal) * t;
    // With lists of unequal length only the shared stops move; further ones of a stay as they are,
    // and those of b are left out.
    for (int i = 0; i < f.gradient.stops.size() && i < b.gradient.stops.size(); ++i) {
        f.gradient.stops[i].ratio = int(std::lround(a.gradient.stops[i].ratio
                                                    + (b.gradient.stops[i].ratio - a.gradient.stops[i].ratio) * t));
        f.gradient.stops[i].color = lerp(a.gradient.stops[i].color, b.gradient.stops[i].color, t);
    }
    return f;
}

// Caps, joins, miter limit and flags stay those of a. Its hasFill also decides alone whether a
// fill is mixed, so a fill only b has is ignored.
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
