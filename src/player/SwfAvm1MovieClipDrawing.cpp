// MovieClip: the drawing API (beginFill, lineStyle, moveTo, lineTo, curveTo,
// endFill, clear), drawn under the clip's children.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"
#include "player/SwfDrawing.h"

#include <cmath>

namespace vantor::avm1builtins {

namespace {

constexpr double TwipsPerPixel = 20;
constexpr double MaxLineWidth = 255; // pixels
constexpr double MaxCoordinate = 0x7FFFFFF / TwipsPerPixel;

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
                 * TwipsPerPixel;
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

V movieClipBeginFill(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfDrawing *d = drawingOf(vm, self);
    if (!d)
        return {};
    if (a.isEmpty() || a[0].type == V::Undefined) {
        d->endFill(); // no colour: no fill
        return {};
    }
    SwfFillStyle fill;
    fill.color = colourOf(vm, a, 0);
    d->beginFill(fill);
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
    line.width = qBound(0.0, thickness, MaxLineWidth) * TwipsPerPixel;
    line.color = colourOf(vm, a, 1);
    const QString scale = arg(a, 4).type == V::String ? a[4].s : QString();
    line.noHScale = scale == QLatin1String("none") || scale == QLatin1String("horizontal");
    line.noVScale = scale == QLatin1String("none") || scale == QLatin1String("vertical");
    if (arg(a, 5).type == V::String)
        line.startCap = line.endCap = capOf(a[5].s);
    if (arg(a, 6).type == V::String)
        line.join = joinOf(a[6].s);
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

} // namespace

void installMovieClipDrawing(SwfAvm1 &vm, SwfAvm1Object *cp)
{
    vm.method(cp, "beginFill", movieClipBeginFill, 2);
    vm.method(cp, "endFill", movieClipEndFill);
    vm.method(cp, "lineStyle", movieClipLineStyle, 3);
    vm.method(cp, "moveTo", movieClipMoveTo, 2);
    vm.method(cp, "lineTo", movieClipLineTo, 2);
    vm.method(cp, "curveTo", movieClipCurveTo, 4);
    vm.method(cp, "clear", movieClipClear);
    SwfAvm1Object::Property &background =
        cp->set(QStringLiteral("opaqueBackground"), V(), SwfAvm1Object::DontEnum | OnlyFromSwf8);
    background.getter = vm.newNative(clipOpaqueBackgroundGet);
    background.setter = vm.newNative(clipOpaqueBackgroundSet, 1);
}

} // namespace vantor::avm1builtins
