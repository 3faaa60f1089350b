// Button: the object a button placed on the stage has from SWF 6 on (its
// content instance stands for it), and the tab order properties buttons,
// text fields and clips share.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"

#include <cmath>
#include <limits>

namespace vantor {

bool SwfAvm1::isButton(const SwfAvm1Object *o)
{
    const SwfTimelineInstance *c = o && o->kind == SwfAvm1Object::Clip ? o->clip : nullptr;
    return c && !c->timeline() && c->owner && c->owner->character
           && c->owner->character->kind == SwfCharacter::Button;
}

SwfDisplayItem *SwfAvm1::buttonItem(SwfTimelineInstance *clip, const QString &name) const
{
    return namedChild(clip, name, SwfCharacter::Button);
}

SwfAvm1Value SwfAvm1::tabIndexValue(const SwfAvm1Value &v, bool unsignedIndex)
{
    // undefined leaves the object out of the tab order again.
    if (v.type == SwfAvm1Value::Undefined)
        return {};
    const double n = toNumber(v);
    if (unsignedIndex) // text fields keep it as an unsigned 32-bit number
        return SwfAvm1Value::number(double(quint32(toInt32(n))));
    // Buttons and clips as a signed one; what does not fit (NaN too) is the lowest.
    constexpr double Lowest = std::numeric_limits<qint32>::min();
    if (std::isnan(n) || n <= Lowest - 1 || n >= -Lowest)
        return SwfAvm1Value::number(Lowest);
    return SwfAvm1Value::number(std::trunc(n));
}

namespace avm1builtins {

namespace {

V buttonCtor(SwfAvm1 &, const V &, const Args &)
{
    return V();
}

V buttonTabIndex(SwfAvm1 &, const V &self, const Args &)
{
    SwfAvm1Object *o = selfObject(self);
    return o && SwfAvm1::isButton(o) ? o->primitive : V();
}

V setButtonTabIndex(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = selfObject(self);
    if (o && SwfAvm1::isButton(o))
        o->primitive = vm.tabIndexValue(arg(a, 0), false);
    return V();
}

V buttonGetDepth(SwfAvm1 &, const V &self, const Args &)
{
    SwfAvm1Object *o = selfObject(self);
    return o && SwfAvm1::isButton(o) ? V::number(o->clip->owner->depth - 16384) : V();
}

} // namespace

void installButton(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *proto = vm.newObject();
    vm.buttonProto = proto;
    ctor(vm, g, "Button", buttonCtor, proto);
    // Unlike MovieClip's, Button's members are plain ones a for-in loop
    // lists and a script may delete: the two flags, getDepth and tabIndex
    // (which answers through the object).
    proto->set(QStringLiteral("useHandCursor"), V::boolean(true));
    proto->set(QStringLiteral("enabled"), V::boolean(true));
    proto->set(QStringLiteral("getDepth"), V::object(vm.newNative(buttonGetDepth)));
    SwfAvm1Object::Property &tab = proto->set(QStringLiteral("tabIndex"), V());
    tab.getter = vm.newNative(buttonTabIndex);
    tab.setter = vm.newNative(setButtonTabIndex, 1);
    // From SWF 8 a button's blend mode, caching and grid of nine, listed too.
    installBlendAndCache(vm, proto, OnlyFromSwf8);
    installScale9Grid(vm, proto, OnlyFromSwf8);
}

} // namespace avm1builtins

} // namespace vantor
