// Accessibility: no screen reader listens to this player, so isActive is
// false and the methods that would tell one of changes do nothing. Its
// members show in a for-in loop but cannot be changed or deleted.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

V accessibilityIsActive(SwfAvm1 &, const V &, const Args &)
{
    return V::boolean(false);
}

V accessibilityNothing(SwfAvm1 &, const V &, const Args &)
{
    return V();
}

} // namespace

void installAccessibility(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *a = packageObject(vm, g, QStringLiteral("Accessibility"));
    const struct {
        const char *name;
        SwfAvm1Native f;
    } methods[] = {{"isActive", accessibilityIsActive},
                   {"sendEvent", accessibilityNothing},
                   {"updateProperties", accessibilityNothing}};
    for (const auto &m : methods)
        a->set(QString::fromLatin1(m.name), V::object(vm.newNative(m.f)), K::DontDelete | K::ReadOnly);
}

} // namespace vantor::avm1builtins
