// Mouse: showing and hiding, and the listeners.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

V mouseShow(SwfAvm1 &, const V &, const Args &)
{ return V::number(1); }

V mouseHide(SwfAvm1 &, const V &, const Args &)
{ return V::number(1); }

} // namespace

void installMouse(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *mouse = vm.newObject();
    g->set(QStringLiteral("Mouse"), V::object(mouse), K::DontEnum);
    vm.method(mouse, "show", mouseShow);
    vm.method(mouse, "hide", mouseHide);
    vm.method(mouse, "addListener", listenerMethod<false, true>, 1);
    vm.method(mouse, "removeListener", listenerMethod<false, false>, 1);
}

} // namespace vantor::avm1builtins
