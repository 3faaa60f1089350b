// flash.geom.ColorTransform, and MovieClip.transform's colorTransform that
// reads and sets a clip's colour transform through it (SWF 8 on).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"

namespace vantor::avm1builtins {

namespace {

// The eight members in the order the constructor takes them: the
// multipliers (r, g, b, a), then the offsets.
constexpr const char *Members[] = {"redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier",
                                   "redOffset",     "greenOffset",     "blueOffset",     "alphaOffset"};
constexpr int Channels = 4;

double defaultOf(int member)
{
    return member < Channels ? 1 : 0;
}

void setMembers(SwfAvm1Object *o, const double (&values)[2 * Channels])
{
    for (int i = 0; i < 2 * Channels; ++i)
        o->set(QString::fromLatin1(Members[i]), V::number(values[i]));
}

V colorTransformConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    // Also what a subclass's super() runs on its own object.
    if (!self.isObject())
        return V();
    double values[2 * Channels];
    for (int i = 0; i < 2 * Channels; ++i)
        values[i] = i < a.size() ? vm.toNumber(a[i]) : defaultOf(i);
    setMembers(self.o, values);
    return self;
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
SwfDisplayItem *transformedItem(const V &self)
{
    if (!self.isObject() || !self.o->primitive.isObject())
        return nullptr;
    SwfTimelineInstance *clip = self.o->primitive.o->clip;
    return clip ? clip->owner : nullptr;
}

V transformColorGet(SwfAvm1 &vm, const V &self, const Args &)
{
    SwfDisplayItem *item = transformedItem(self);
    if (!item)
        return V();
    SwfAvm1Object *o =
        vm.newObject(packageClassPrototype(vm, QStringLiteral("flash.geom"), QStringLiteral("ColorTransform")));
    double values[2 * Channels];
    for (int i = 0; i < Channels; ++i) {
        values[i] = item->cx.mult[i];
        values[Channels + i] = item->cx.add[i];
    }
    setMembers(o, values);
    return V::object(o);
}

V transformColorSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfDisplayItem *item = transformedItem(self);
    const V from = arg(a, 0);
    if (!item || !from.isObject())
        return V();
    item->scriptTransformed = true;
    for (int i = 0; i < 2 * Channels; ++i) {
        const double v = vm.toNumber(vm.getMember(from, QString::fromLatin1(Members[i])));
        (i < Channels ? item->cx.mult[i] : item->cx.add[i - Channels]) = v;
    }
    return V();
}

// MovieClip.transform: a new Transform of the clip at each read.
V clipTransform(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!self.isObject() || self.o->kind != K::Clip)
        return V();
    SwfAvm1Object *t =
        vm.newObject(packageClassPrototype(vm, QStringLiteral("flash.geom"), QStringLiteral("Transform")));
    t->primitive = self;
    K::Property &p = t->set(QStringLiteral("colorTransform"), V(), K::DontEnum);
    p.getter = vm.newNative(transformColorGet);
    p.setter = vm.newNative(transformColorSet, 1);
    addTransformMatrix(vm, t);
    return V::object(t);
}

} // namespace

void installColorTransform(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *geom = packageObject(vm, g, QStringLiteral("flash.geom"), OnlyFromSwf8);
    SwfAvm1Object *proto = vm.newObject();
    ctor(vm, geom, "ColorTransform", colorTransformConstructor, proto);
    vm.method(proto, "toString", colorTransformToString);
    K::Property &p = vm.clipProto->set(QStringLiteral("transform"), V(), K::DontEnum | OnlyFromSwf8);
    p.getter = vm.newNative(clipTransform);
}

} // namespace vantor::avm1builtins
