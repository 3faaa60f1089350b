// MovieClip: the drawing API (beginFill, beginGradientFill, beginBitmapFill,
// lineStyle, lineGradientStyle, moveTo, lineTo, curveTo, endFill, clear),
// drawn under the clip's children; and opaqueBackground, cacheAsBitmap and
// blendMode.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"
#include "player/SwfDrawing.h"
#include "player/SwfGradientRamp.h"
#include "swf/format/SWFTwips.h"

#include <cmath>
#include <iterator>

namespace vantor::avm1builtins {

// The pixels of a script's BitmapData, or null.
std::shared_ptr<const QImage> bitmapPixels(const V &v);

namespace {

constexpr double MaxLineWidth = 255; // pixels
constexpr double MaxCoordinate = double(0x7FFFFFF) / SwfTwipsPerPixel;

// The clip's drawing, made on first use; null for what is no clip or has drawn too much.
SwfDrawing *drawingOf(SwfAvm1 &vm, const V &self)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c)
        return nullptr;
    if (!c->drawing)
        c->drawing = std::make_unique<SwfDrawing>();
    if (c->drawing->records() >= SwfDrawing::MaxRecords)
        return nullptr;
    vm.grow(qint64(sizeof(SwfShapeRecord)));
    return vm.aborted() ? nullptr : c->drawing.get();
}

// A colour from 0xRRGGBB and an alpha of 0 to 100 (100 when not given).
QColor colourOf(SwfAvm1 &vm, const Args &a, int at)
{
    const quint32 rgb = quint32(vm.toInt32(arg(a, at)));
    const double alpha = arg(a, at + 1).type == V::Undefined ? 100 : vm.toNumber(a[at + 1]);
    QColor c(QRgb(0xFF000000u | (rgb & 0xFFFFFF)));
    c.setAlphaF(std::isnan(alpha) ? 0.0f : float(qBound(0.0, alpha, 100.0) / 100));
    return c;
}

// Points in pixels as twips; false when one is no number.
bool pointsOf(SwfAvm1 &vm, const Args &a, int count, QPointF *out)
{
    for (int i = 0; i < count; ++i) {
        const double x = vm.toNumber(arg(a, 2 * i)), y = vm.toNumber(arg(a, 2 * i + 1));
        if (std::isnan(x) || std::isnan(y))
            return false;
        out[i] = QPointF(qBound(-MaxCoordinate, x, MaxCoordinate), qBound(-MaxCoordinate, y, MaxCoordinate))
                 * SwfTwipsPerPixel;
    }
    return true;
}

int capOf(const QString &name)
{
    return name == QLatin1String("none") ? 1 : name == QLatin1String("square") ? 2 : 0;
}

int joinOf(const QString &name)
{
    return name == QLatin1String("bevel") ? 1 : name == QLatin1String("miter") ? 2 : 0;
}

// The drawing beginFill or beginGradientFill starts a fill in: none where the
// clip has no drawing, or where the first argument (the colour, the type) is
// left out, which ends the fill instead.
SwfDrawing *drawingToFill(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfDrawing *d = drawingOf(vm, self);
    if (d && (a.isEmpty() || a[0].type == V::Undefined)) {
        d->endFill();
        return nullptr;
    }
    return d;
}

V movieClipBeginFill(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (SwfDrawing *d = drawingToFill(vm, self, a)) {
        SwfFillStyle fill;
        fill.color = colourOf(vm, a, 0);
        d->beginFill(fill);
    }
    return {};
}

// The gradient of beginGradientFill and lineGradientStyle (fillType,
// colors, alphas, ratios, matrix, spreadMethod, interpolationMethod,
// focalPointRatio); none when an argument is missing or does not fit.
// lines: for lineGradientStyle, which takes all its arguments in any version.
std::optional<SwfFillStyle> gradientOf(SwfAvm1 &vm, const Args &a, bool lines)
{
    constexpr qsizetype BasicArguments = 5, AllArguments = 8, FirstVersionOfAll = 8;
    constexpr qsizetype MaxStops = 15;
    constexpr double Percent = 100, FullAlpha = 255, LastRatio = 255;
    constexpr double GradientSquare = 32768.0 / SwfTwipsPerPixel; // the gradient's 32768 units across, in pixels
    if (a.size() < BasicArguments || a.size() > AllArguments
        || (!lines && a.size() > BasicArguments && vm.version() < FirstVersionOfAll))
        return std::nullopt;
    SwfFillStyle f;
    const QString type = vm.toString(a[0]);
    if (type == QLatin1String("linear"))
        f.type = SwfFillStyle::Linear;
    else if (type == QLatin1String("radial"))
        f.type = SwfFillStyle::Radial;
    else
        return std::nullopt;
    auto length = [&](const V &v) { return v.isObject() ? vm.toInt32(vm.getMember(v, QStringLiteral("length"))) : -1; };
    const qint32 n = length(a[1]);
    if (n < 0 || n != length(a[2]) || n != length(a[3]))
        return std::nullopt;
    for (qint32 i = 0; i < qMin<qint32>(n, MaxStops); ++i) {
        const QString at = QString::number(i);
        const quint32 rgb = quint32(vm.toInt32(vm.getMember(a[1], at)));
        const double alpha = vm.toNumber(vm.getMember(a[2], at));
        const double ratio = vm.toNumber(vm.getMember(a[3], at));
        if (ratio <= -1 || ratio >= LastRatio + 1)
            return std::nullopt; // one ratio out of range and there is no gradient at all
        QColor c(QRgb(0xFF000000u | (rgb & 0xFFFFFF)));
        c.setAlpha(int(std::isnan(alpha) ? 0 : qBound(0.0, alpha, Percent) / Percent * FullAlpha));
        f.gradient.stops.push_back({int(std::isnan(ratio) ? 0 : qBound(0.0, ratio, LastRatio)), c});
    }
    const V m = a[4];
    if (m.isObject()) {
        auto number = [&](const char *name) {
            const double v = numberMember(vm, m, name);
            return std::isnan(v) ? 0.0 : v;
        };
        // The members are read in the order named.
        if (vm.toString(vm.getMember(m, QStringLiteral("matrixType"))) == QLatin1String("box")) {
            // A box of w by h at (x, y) turned by r radians.
            const double w = number("w"), h = number("h"), r = number("r");
            const double x = number("x"), y = number("y");
            const double sx = w / GradientSquare, sy = h / GradientSquare;
            f.matrix = QTransform(sx * std::cos(r), sx * std::sin(r), -sy * std::sin(r), sy * std::cos(r),
                                  (x + w / 2) * SwfTwipsPerPixel, (y + h / 2) * SwfTwipsPerPixel);
        } else {
            const double ma = number("a"), mb = number("b"), mc = number("c"), md = number("d");
            const double tx = number("tx"), ty = number("ty");
            f.matrix = QTransform(ma, mb, mc, md, tx * SwfTwipsPerPixel, ty * SwfTwipsPerPixel);
        }
    }
    const QString spread = a.size() > 5 ? vm.toString(a[5]) : QString();
    f.gradient.spread = spread == QLatin1String("reflect") ? 1 : spread == QLatin1String("repeat") ? 2 : 0;
    f.gradient.interpolation = a.size() > 6 && vm.toString(a[6]) == QLatin1String("linearRGB") ? 1 : 0;
    // The focus is kept as a shape record keeps it, in 256ths of the radius.
    const double focal = SwfGradientRamp::storedFocal(a.size() > 7 ? vm.toNumber(a[7]) : 0);
    if (f.type == SwfFillStyle::Radial && focal != 0) {
        f.type = SwfFillStyle::Focal;
        f.gradient.focal = focal;
    }
    return f;
}

V movieClipBeginGradientFill(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (SwfDrawing *d = drawingToFill(vm, self, a))
        if (const std::optional<SwfFillStyle> f = gradientOf(vm, a, false))
            d->beginFill(*f);
    return {};
}

// beginBitmapFill(bitmap [, matrix [, repeat [, smooth]]]) (SWF 8 on): a
// fill of a BitmapData's pixels, one to a pixel of the clip unless the
// matrix (its own stored a, b, c, d, tx and ty, all six, or none is taken)
// says otherwise; repeated unless repeat is false, smoothed only when smooth
// is true. What is no BitmapData ends the fill instead.
V movieClipBeginBitmapFill(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfDrawing *d = drawingOf(vm, self);
    if (!d)
        return {};
    std::shared_ptr<const QImage> pixels = bitmapPixels(arg(a, 0));
    if (!pixels) {
        d->endFill();
        return {};
    }
    SwfFillStyle fill;
    fill.pixels = std::move(pixels);
    const V m = arg(a, 1);
    const char *const names[] = {"a", "b", "c", "d", "tx", "ty"};
    V given[std::size(names)];
    bool whole = m.isObject();
    for (size_t i = 0; whole && i < std::size(names); ++i) {
        const SwfAvm1Object::Property *p = m.o->find(QString::fromLatin1(names[i]));
        whole = p && !p->getter;
        if (whole)
            given[i] = p->value;
    }
    QTransform matrix;
    if (whole) {
        double n[std::size(names)];
        for (size_t i = 0; i < std::size(names); ++i)
            n[i] = vm.toNumber(given[i]);
        matrix = QTransform(n[0], n[1], n[2], n[3], n[4] * SwfTwipsPerPixel, n[5] * SwfTwipsPerPixel);
    }
    // Pixels of the bitmap are pixels of the clip before the matrix moves them.
    fill.matrix = QTransform::fromScale(SwfTwipsPerPixel, SwfTwipsPerPixel) * matrix;
    const bool repeat = a.size() > 2 ? vm.toBool(a[2]) : true;
    const bool smooth = a.size() > 3 && vm.toBool(a[3]);
    fill.type = repeat ? (smooth ? SwfFillStyle::BitmapRepeat : SwfFillStyle::BitmapRepeatHard)
                       : (smooth ? SwfFillStyle::BitmapClip : SwfFillStyle::BitmapClipHard);
    d->beginFill(fill);
    return {};
}

// The lines from now on are drawn with a gradient (while lines are on).
V movieClipLineGradientStyle(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfDrawing *d = drawingOf(vm, self);
    if (!d || !d->currentLine())
        return {};
    if (const std::optional<SwfFillStyle> f = gradientOf(vm, a, true)) {
        SwfLineStyle line = *d->currentLine();
        line.hasFill = true;
        line.fill = *f;
        d->lineStyle(line);
    }
    return {};
}

V movieClipEndFill(SwfAvm1 &vm, const V &self, const Args &)
{
    if (SwfDrawing *d = drawingOf(vm, self))
        d->endFill();
    return {};
}

// lineStyle(thickness, rgb, alpha, pixelHinting, noScale, capsStyle, jointStyle, miterLimit)
V movieClipLineStyle(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfDrawing *d = drawingOf(vm, self);
    if (!d)
        return {};
    const double thickness = vm.toNumber(arg(a, 0));
    if (a.isEmpty() || a[0].type == V::Undefined || std::isnan(thickness)) {
        d->lineStyle(std::nullopt);
        return {};
    }
    SwfLineStyle line;
    line.width = qBound(0.0, thickness, MaxLineWidth) * SwfTwipsPerPixel;
    line.color = colourOf(vm, a, 1);
    // The scale mode, caps and joints given are read as text, in that order.
    auto text = [&](int at) { return a.size() > at ? vm.toString(a[at]) : QString(); };
    const QString scale = text(4);
    line.noHScale = scale == QLatin1String("none") || scale == QLatin1String("horizontal");
    line.noVScale = scale == QLatin1String("none") || scale == QLatin1String("vertical");
    line.startCap = line.endCap = capOf(text(5));
    line.join = joinOf(text(6));
    const double miter = vm.toNumber(arg(a, 7));
    if (!std::isnan(miter))
        line.miterLimit = qBound(1.0, miter, 255.0);
    d->lineStyle(line);
    return {};
}

V movieClipMoveTo(SwfAvm1 &vm, const V &self, const Args &a)
{
    QPointF p;
    if (SwfDrawing *d = drawingOf(vm, self); d && pointsOf(vm, a, 1, &p))
        d->moveTo(p);
    return {};
}

V movieClipLineTo(SwfAvm1 &vm, const V &self, const Args &a)
{
    QPointF p;
    if (SwfDrawing *d = drawingOf(vm, self); d && pointsOf(vm, a, 1, &p))
        d->lineTo(p);
    return {};
}

V movieClipCurveTo(SwfAvm1 &vm, const V &self, const Args &a)
{
    QPointF p[2];
    if (SwfDrawing *d = drawingOf(vm, self); d && pointsOf(vm, a, 2, p))
        d->curveTo(p[0], p[1]);
    return {};
}

V movieClipClear(SwfAvm1 &, const V &self, const Args &)
{
    if (SwfTimelineInstance *c = selfClip(self))
        c->drawing.reset();
    return {};
}

// opaqueBackground: the colour filling the clip's bounds under it, or
// undefined; null or undefined takes it away, anything else is a colour.
V clipOpaqueBackgroundGet(SwfAvm1 &, const V &self, const Args &)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c || !c->owner || !c->owner->opaqueBackground)
        return {};
    return V::number(*c->owner->opaqueBackground);
}

V clipOpaqueBackgroundSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c || !c->owner)
        return {};
    constexpr quint32 RgbBits = 0xFFFFFF;
    const V v = arg(a, 0);
    if (v.isNil())
        c->owner->opaqueBackground.reset();
    else
        c->owner->opaqueBackground = quint32(vm.toInt32(v)) & RgbBits;
    return {};
}

// cacheAsBitmap: whether the clip is drawn through a bitmap of its own,
// which it is when asked for and whenever it has filters; setting it asks
// (as a Boolean).
V clipCacheAsBitmapGet(SwfAvm1 &, const V &self, const Args &)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c || !c->owner)
        return {};
    return V::boolean(c->owner->cacheAsBitmap || !c->owner->filters.isEmpty());
}

V clipCacheAsBitmapSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfTimelineInstance *c = selfClip(self);
    if (c && c->owner)
        c->owner->cacheAsBitmap = vm.toBool(arg(a, 0));
    return {};
}

// blendMode: the mode's name ("normal" for none); a number 1 … 14 (0 is
// normal too) or a name in lower case sets it, null and undefined set
// normal, anything else leaves it.
const char *const BlendModeNames[] = {"normal", "normal",     "layer", "multiply", "screen", "lighten",
                                      "darken", "difference", "add",   "subtract", "invert", "alpha",
                                      "erase",  "overlay",    "hardlight"};
constexpr int BlendModeCount = int(std::size(BlendModeNames));
constexpr int NormalBlendMode = 1;

V clipBlendModeGet(SwfAvm1 &, const V &self, const Args &)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c || !c->owner)
        return {};
    const int mode = c->owner->blendMode;
    return V::string(QString::fromLatin1(BlendModeNames[mode >= 0 && mode < BlendModeCount ? mode : 0]));
}

V clipBlendModeSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c || !c->owner)
        return {};
    const V v = arg(a, 0);
    int mode = -1;
    if (v.isNil()) {
        mode = NormalBlendMode;
    } else if (v.type == V::Number) {
        constexpr int ByteMask = 0xFF;
        const int n = vm.toInt32(v) & ByteMask;
        mode = n < BlendModeCount ? qMax(n, NormalBlendMode) : -1;
    } else if (v.type == V::String) {
        for (int i = NormalBlendMode; i < BlendModeCount; ++i)
            if (v.s == QLatin1String(BlendModeNames[i]))
                mode = i;
    }
    if (mode >= 0)
        c->owner->blendMode = mode;
    return {};
}

} // namespace

void installMovieClipDrawing(SwfAvm1 &vm, SwfAvm1Object *cp)
{
    installMethods(vm, cp, {
        {"beginFill", movieClipBeginFill, 2}, {"endFill", movieClipEndFill}, {"lineStyle", movieClipLineStyle, 3},
        {"moveTo", movieClipMoveTo, 2}, {"lineTo", movieClipLineTo, 2}, {"curveTo", movieClipCurveTo, 4},
        {"clear", movieClipClear}, {"beginGradientFill", movieClipBeginGradientFill, 8},
        {"lineGradientStyle", movieClipLineGradientStyle, 8}, {"beginBitmapFill", movieClipBeginBitmapFill, 4},
    });
    SwfAvm1Object::Property &background = cp->set(QStringLiteral("opaqueBackground"), V(),
                                                  SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete | OnlyFromSwf8);
    background.getter = vm.newNative(clipOpaqueBackgroundGet);
    background.setter = vm.newNative(clipOpaqueBackgroundSet, 1);
    installBlendAndCache(vm, cp, SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete | OnlyFromSwf8);
}

void installBlendAndCache(SwfAvm1 &vm, SwfAvm1Object *proto, int flags)
{
    SwfAvm1Object::Property &blend = proto->set(QStringLiteral("blendMode"), V(), flags);
    blend.getter = vm.newNative(clipBlendModeGet);
    blend.setter = vm.newNative(clipBlendModeSet, 1);
    SwfAvm1Object::Property &cached = proto->set(QStringLiteral("cacheAsBitmap"), V(), flags);
    cached.getter = vm.newNative(clipCacheAsBitmapGet);
    cached.setter = vm.newNative(clipCacheAsBitmapSet, 1);
}

} // namespace vantor::avm1builtins
