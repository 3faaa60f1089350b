// Mouse: showing and hiding the pointer, and the listeners told of its
// presses, releases and moves. Mouse broadcasts as AsBroadcaster objects
// do: its listeners stand in Mouse._listeners, a listener added again moves
// to the end, removeListener answers whether it was there. The player tells
// those the list holds when the pointer acts, however they came there.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

// The answers of show and hide: how the pointer was before the call. Flash
// Player answers 0 for a pointer that was shown, 1 for one that was hidden
// (the reverse of what its documentation says).
constexpr int WasHidden = 1;
constexpr int WasShown = 0;

// Whether the pointer is hidden is kept on the Mouse object itself (its
// wrapped value is true while hidden), so each player has its own.
V setPointerHidden(const V &self, bool hidden)
{
    SwfAvm1Object *mouse = selfObject(self);
    if (!mouse)
        return V::number(WasShown);
    const bool wasHidden = mouse->primitive.type == V::Bool && mouse->primitive.b;
    mouse->primitive = V::boolean(hidden);
    return V::number(wasHidden ? WasHidden : WasShown);
}

V mouseShow(SwfAvm1 &, const V &self, const Args &)
{
    return setPointerHidden(self, false);
}

V mouseHide(SwfAvm1 &, const V &self, const Args &)
{
    return setPointerHidden(self, true);
}

} // namespace

void installMouse(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *mouse = vm.newObject();
    g->set(QStringLiteral("Mouse"), V::object(mouse), K::DontEnum);
    mouse->set(QStringLiteral("_listeners"), V::object(vm.newArray()), K::DontEnum);
    installMethods(vm, mouse, {
        {"show", mouseShow}, {"hide", mouseHide}, {"addListener", broadcasterAddListener, 1},
        {"removeListener", broadcasterRemoveListener, 1}, {"broadcastMessage", broadcasterBroadcastMessage, 1},
    });
}

} // namespace vantor::avm1builtins
