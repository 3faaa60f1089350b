// Accessibility: no screen reader listens to this player, so isActive is
// false and the methods that would tell one of changes do nothing. Its
// members show in a for-in loop but cannot be changed or deleted.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

void installAccessibility(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *a = packageObject(vm, g, QStringLiteral("Accessibility"));
    const NativeMethod methods[] = {
        {"isActive", answerFalse}, {"sendEvent", answerNothing}, {"updateProperties", answerNothing}};
    for (const auto &m : methods)
        a->set(QString::fromLatin1(m.name), V::object(vm.newNative(m.f)), K::DontDelete | K::ReadOnly);
}

} // namespace vantor::avm1builtins
