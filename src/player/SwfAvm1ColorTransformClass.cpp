// flash.geom.ColorTransform, and MovieClip.transform's colorTransform that
// reads and sets a clip's colour transform through it (SWF 8 on).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"
#include "swf/format/SWFTwips.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor::avm1builtins {

namespace {

// The eight members in the order the constructor takes them: the
// multipliers (r, g, b, a), then the offsets.
constexpr const char *Members[] = {"redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier",
                                   "redOffset",     "greenOffset",     "blueOffset",     "alphaOffset"};
constexpr int Channels = 4;

// What a ColorTransform holds: numbers only, read and set through the
// accessors of its prototype.
struct ColorTransformState : SwfAvm1NativeState {
    double values[2 * Channels] = {1, 1, 1, 1, 0, 0, 0, 0};
};

ColorTransformState *stateOf(const V &v)
{
    return v.isObject() ? dynamic_cast<ColorTransformState *>(v.o->state.get()) : nullptr;
}

SwfAvm1Object *newColorTransform(SwfAvm1 &vm, const double (&values)[2 * Channels])
{
    SwfAvm1Object *o =
        vm.newObject(packageClassPrototype(vm, QStringLiteral("flash.geom"), QStringLiteral("ColorTransform")));
    auto s = std::make_unique<ColorTransformState>();
    std::copy(std::begin(values), std::end(values), s->values);
    o->state = std::move(s);
    return o;
}

V colorTransformConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    // All eight numbers, or a ColorTransform to copy; anything else makes
    // the identity. Also what a subclass's super() runs on its own object.
    if (!self.isObject())
        return V();
    auto s = std::make_unique<ColorTransformState>();
    if (a.size() >= 2 * Channels) {
        for (int i = 0; i < 2 * Channels; ++i)
            s->values[i] = vm.toNumber(a[i]);
    } else if (a.size() == 1 && stateOf(a[0])) {
        *s = *stateOf(a[0]);
    }
    self.o->state = std::move(s);
    return self;
}

template <int Member> V memberGet(SwfAvm1 &, const V &self, const Args &)
{
    const ColorTransformState *s = stateOf(self);
    return s ? V::number(s->values[Member]) : V();
}

template <int Member> V memberSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    ColorTransformState *s = stateOf(self);
    if (s && !a.isEmpty())
        s->values[Member] = vm.toNumber(a[0]);
    return V();
}

// An offset as the integer rgb packs: out of range saturates, NaN is 0.
qint32 packedOffset(double v)
{
    if (std::isnan(v))
        return 0;
    return qint32(std::clamp(v, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max())));
}

constexpr int RedShift = 16, GreenShift = 8, ByteMask = 0xFF;

V rgbGet(SwfAvm1 &, const V &self, const Args &)
{
    const ColorTransformState *s = stateOf(self);
    if (!s)
        return V();
    const qint32 r = packedOffset(s->values[Channels]), g = packedOffset(s->values[Channels + 1]),
                 b = packedOffset(s->values[Channels + 2]);
    return V::number(qint32(quint32(r) << RedShift | quint32(g) << GreenShift | quint32(b)));
}

V rgbSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    // The colour replaces red, green and blue outright: no multipliers, the
    // colour's bytes as offsets; alpha stays.
    ColorTransformState *s = stateOf(self);
    if (!s || a.isEmpty())
        return V();
    const quint32 rgb = quint32(vm.toInt32(a[0]));
    for (int i = 0; i < 3; ++i) {
        s->values[i] = 0;
        s->values[Channels + i] = (rgb >> (RedShift - 8 * i)) & ByteMask;
    }
    return V();
}

V colorTransformConcat(SwfAvm1 &, const V &self, const Args &a)
{
    // The other transform applies first, then this one.
    ColorTransformState *s = stateOf(self);
    const ColorTransformState *o = a.isEmpty() ? nullptr : stateOf(a[0]);
    if (!s || !o)
        return V();
    const ColorTransformState other = *o;
    for (int i = 0; i < Channels; ++i) {
        s->values[Channels + i] += other.values[Channels + i] * s->values[i];
        s->values[i] *= other.values[i];
    }
    return V();
}

V colorTransformToString(SwfAvm1 &vm, const V &self, const Args &)
{
    QStringList parts;
    for (const char *m : Members)
        parts << QStringLiteral("%1=%2").arg(QLatin1String(m),
                                             vm.toString(vm.getMember(self, QString::fromLatin1(m))));
    return V::string(u'(' + parts.join(QStringLiteral(", ")) + u')');
}

// The clip a Transform object stands for (kept in its primitive).
SwfDisplayItem *transformedItem(SwfAvm1 &vm, const V &self)
{
    if (!self.isObject() || !self.o->primitive.isObject())
        return nullptr;
    SwfTimelineInstance *clip = self.o->primitive.o->clip;
    return clip ? vm.itemOf(clip) : nullptr;
}

V transformColorGet(SwfAvm1 &vm, const V &self, const Args &)
{
    SwfDisplayItem *item = transformedItem(vm, self);
    if (!item)
        return V();
    double values[2 * Channels];
    for (int i = 0; i < Channels; ++i) {
        values[i] = item->cx.mult[i];
        values[Channels + i] = item->cx.add[i];
    }
    return V::object(newColorTransform(vm, values));
}

V transformColorSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    // Only a ColorTransform is taken; the clip keeps its multipliers in
    // 256ths and its offsets as 16-bit integers (saturating, NaN as 0).
    SwfDisplayItem *item = transformedItem(vm, self);
    const ColorTransformState *from = a.isEmpty() ? nullptr : stateOf(a[0]);
    if (!item || !from)
        return V();
    item->scriptTransformed = true;
    auto short16 = [](double v) {
        return std::isnan(v) ? 0.0 : std::trunc(std::clamp(v, double(std::numeric_limits<qint16>::min()),
                                                           double(std::numeric_limits<qint16>::max())));
    };
    constexpr double Steps = 256;
    for (int i = 0; i < Channels; ++i) {
        item->cx.mult[i] = short16(from->values[i] * Steps) / Steps;
        item->cx.add[i] = short16(from->values[Channels + i]);
    }
    return V();
}

// concatenatedColorTransform: the clip's colour transform, then those of
// the clips holding it, up to the root's own.
V transformConcatenatedColorGet(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!transformedItem(vm, self))
        return V();
    double mult[Channels] = {1, 1, 1, 1}, add[Channels] = {0, 0, 0, 0};
    SwfTimelineInstance *c = self.o->primitive.o->clip;
    for (int n = 0; c && n <= SwfInstanceBudget::MaxNesting; c = c->parent, ++n) {
        const SwfDisplayItem *item = vm.itemOf(c);
        if (!item)
            break;
        for (int i = 0; i < Channels; ++i) {
            add[i] = item->cx.mult[i] * add[i] + item->cx.add[i];
            mult[i] *= item->cx.mult[i];
        }
    }
    double values[2 * Channels];
    for (int i = 0; i < Channels; ++i) {
        values[i] = mult[i];
        values[Channels + i] = add[i];
    }
    return V::object(newColorTransform(vm, values));
}

// pixelBounds: the clip's bounds on the stage, as getBounds gives them;
// a clip with nothing to bound is the empty rectangle at the origin.
V transformPixelBoundsGet(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!transformedItem(vm, self))
        return V();
    SwfTimelineInstance *clip = self.o->primitive.o->clip;
    const QRectF own = vm.clipBounds(clip);
    const QRectF r = own.isNull() ? QRectF() : (clip->parent ? vm.worldMatrix(clip->parent) : QTransform()).mapRect(own);
    return V::object(newRectangle(vm, r.x() / SwfTwipsPerPixel, r.y() / SwfTwipsPerPixel, r.width() / SwfTwipsPerPixel,
                                  r.height() / SwfTwipsPerPixel));
}

// new Transform(clip): one argument, a clip; anything else makes a
// Transform of nothing, whose members are all undefined.
V transformConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!vm.constructing() || !self.isObject())
        return V();
    if (a.size() == 1 && a[0].isObject() && a[0].o->kind == K::Clip)
        self.o->primitive = a[0];
    return self;
}

// MovieClip.transform: a new Transform of the clip at each read.
V clipTransform(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!self.isObject() || self.o->kind != K::Clip)
        return V();
    SwfAvm1Object *t =
        vm.newObject(packageClassPrototype(vm, QStringLiteral("flash.geom"), QStringLiteral("Transform")));
    t->primitive = self;
    return V::object(t);
}

} // namespace

bool isColorTransform(const V &v)
{
    return stateOf(v) != nullptr;
}

void installColorTransform(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *geom = packageObject(vm, g, QStringLiteral("flash.geom"), OnlyFromSwf8);
    SwfAvm1Object *proto = classPrototype(vm, geom, "ColorTransform", colorTransformConstructor);
    nativeProperty(vm, proto, "alphaMultiplier", memberGet<3>, memberSet<3>, 0);
    nativeProperty(vm, proto, "redMultiplier", memberGet<0>, memberSet<0>, 0);
    nativeProperty(vm, proto, "greenMultiplier", memberGet<1>, memberSet<1>, 0);
    nativeProperty(vm, proto, "blueMultiplier", memberGet<2>, memberSet<2>, 0);
    nativeProperty(vm, proto, "alphaOffset", memberGet<7>, memberSet<7>, 0);
    nativeProperty(vm, proto, "redOffset", memberGet<4>, memberSet<4>, 0);
    nativeProperty(vm, proto, "greenOffset", memberGet<5>, memberSet<5>, 0);
    nativeProperty(vm, proto, "blueOffset", memberGet<6>, memberSet<6>, 0);
    nativeProperty(vm, proto, "rgb", rgbGet, rgbSet, 0);
    vm.method(proto, "concat", colorTransformConcat, 1);
    vm.method(proto, "toString", colorTransformToString);
    listed(proto, "concat");
    listed(proto, "toString");
    SwfAvm1Object *tp = classPrototype(vm, geom, "Transform", transformConstructor);
    addTransformMatrix(vm, tp);
    nativeProperty(vm, tp, "colorTransform", transformColorGet, transformColorSet, 0);
    nativeProperty(vm, tp, "concatenatedColorTransform", transformConcatenatedColorGet, nullptr, 0);
    nativeProperty(vm, tp, "pixelBounds", transformPixelBoundsGet, nullptr, 0);
    listed(tp, "matrix");
    listed(tp, "concatenatedMatrix");
    K::Property &p = vm.clipProto->set(QStringLiteral("transform"), V(), K::DontEnum | OnlyFromSwf8);
    p.getter = vm.newNative(clipTransform);
}

} // namespace vantor::avm1builtins
