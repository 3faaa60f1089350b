// Color: the colour transform of a clip, as setRGB and setTransform change it
// and getRGB and getTransform read it (percentages for the multipliers,
// colour units for the offsets). The target is found anew at each call.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"

#include <cmath>

namespace vantor::avm1builtins {

namespace {

constexpr int Channels = 4;
// The transform's members as getTransform writes them: multiplier and offset of red, green, blue, alpha.
const char *const Multipliers[Channels] = {"ra", "ga", "ba", "aa"};
const char *const Offsets[Channels] = {"rb", "gb", "bb", "ab"};
constexpr double Percent = 100;
// Multipliers are kept in 256ths, offsets as 16-bit integers.
constexpr double MultiplierSteps = 256;

double stored16(double v)
{
    if (!std::isfinite(v))
        return 0;
    return double(qint16(qint32(std::fmod(std::trunc(v), 65536.0))));
}

V colorConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    // The target is kept beside the object's hidden (and fixed) target member.
    if (vm.constructing() && self.isObject()) {
        self.o->primitive = arg(a, 0);
        self.o->set(QStringLiteral("target"), arg(a, 0), K::DontEnum | K::DontDelete | K::ReadOnly);
    }
    return vm.constructing() ? self : V();
}

SwfDisplayItem *targetItem(SwfAvm1 &vm, const V &self)
{
    if (!self.isObject())
        return nullptr;
    const V target = self.o->primitive;
    // A path is followed from the timeline the calling code is aimed at
    // (tellTarget's), so one Color may reach a different clip from each.
    SwfAvm1Object *o = target.isObject() && target.o->kind == SwfAvm1Object::Clip
                           ? target.o
                           : (target.isNil() ? nullptr : vm.resolveTarget(vm.toString(target), vm.runningTarget()));
    SwfTimelineInstance *clip = o ? o->clip : nullptr;
    // The root keeps its own colour transform, which no placement holds.
    return clip ? vm.itemOf(clip) : nullptr;
}

V colorSetRGB(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfDisplayItem *item = targetItem(vm, self);
    if (!item)
        return {};
    const qint32 rgb = vm.toInt32(arg(a, 0)); // none is 0: black
    item->scriptTransformed = true;
    constexpr int Shifts[3] = {16, 8, 0};
    for (int i = 0; i < 3; ++i) {
        item->cx.mult[i] = 0;
        item->cx.add[i] = (rgb >> Shifts[i]) & 0xFF;
    }
    return {};
}

V colorGetRGB(SwfAvm1 &vm, const V &self, const Args &)
{
    SwfDisplayItem *item = targetItem(vm, self);
    if (!item)
        return {};
    const qint32 r = qint32(item->cx.add[0]), g = qint32(item->cx.add[1]), b = qint32(item->cx.add[2]);
    return V::number((r << 16) | (g << 8) | b);
}

V colorGetTransform(SwfAvm1 &vm, const V &self, const Args &)
{
    SwfDisplayItem *item = targetItem(vm, self);
    if (!item)
        return {};
    SwfAvm1Object *o = vm.newObject();
    // The multipliers first, then the offsets (a loop meets them the other way round).
    for (int i = 0; i < Channels; ++i)
        o->set(QString::fromLatin1(Multipliers[i]), V::number(item->cx.mult[i] * Percent));
    for (int i = 0; i < Channels; ++i)
        o->set(QString::fromLatin1(Offsets[i]), V::number(item->cx.add[i]));
    return V::object(o);
}

// Only the members the object has (not undefined) change.
V colorSetTransform(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfDisplayItem *item = targetItem(vm, self);
    if (!item)
        return {};
    // The timeline lets go of the clip's colour (and place) even when
    // there is no object to take members from.
    item->scriptTransformed = true;
    if (!arg(a, 0).isObject())
        return {};
    // Only the object's own members count (not its prototype's), read
    // multipliers first and then offsets; one that is there but undefined is 0.
    SwfAvm1Object *given = selfObject(a[0]);
    auto own = [given](const char *name) { return given && given->find(QString::fromLatin1(name)); };
    for (int i = 0; i < Channels; ++i)
        if (own(Multipliers[i]))
            item->cx.mult[i] =
                stored16(vm.toNumber(vm.getMember(a[0], QString::fromLatin1(Multipliers[i]))) * MultiplierSteps / Percent) /
                MultiplierSteps;
    for (int i = 0; i < Channels; ++i)
        if (own(Offsets[i]))
            item->cx.add[i] = stored16(vm.toNumber(vm.getMember(a[0], QString::fromLatin1(Offsets[i]))));
    return {};
}

} // namespace

void installColor(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *proto = classPrototype(vm, g, "Color", colorConstructor);
    installMethods(vm, proto, {
        {"setRGB", colorSetRGB, 1}, {"getRGB", colorGetRGB}, {"setTransform", colorSetTransform, 1},
        {"getTransform", colorGetTransform},
    });
}

} // namespace vantor::avm1builtins
