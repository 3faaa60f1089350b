// Key: the key codes, the keys held down and the listeners.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

V keyIsDown(SwfAvm1 &vm, const V &, const Args &a)
{
    return V::boolean(vm.keyDown(int(vm.toNumber(arg(a, 0)))));
}

V keyIsToggled(SwfAvm1 &, const V &, const Args &)
{ return V::boolean(false); }

V keyGetCode(SwfAvm1 &vm, const V &, const Args &)
{ return V::number(vm.lastKey()); }

V keyGetAscii(SwfAvm1 &vm, const V &, const Args &)
{ return V::number(vm.lastAscii()); }

// Key is a broadcaster: its listeners are in Key._listeners as scripts see
// them, and each one added is also told of the keys.
V keyAddListener(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V added = broadcasterAddListener(vm, self, a);
    vm.addKeyListener(selfObject(arg(a, 0)));
    return added;
}

V keyRemoveListener(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V removed = broadcasterRemoveListener(vm, self, a);
    vm.removeKeyListener(selfObject(arg(a, 0)));
    return removed;
}

} // namespace

void installKey(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *key = vm.newObject();
    g->set(QStringLiteral("Key"), V::object(key), K::DontEnum);
    const struct { const char *name; int code; } keys[] = {
        {"ALT", 18},      {"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46}, {"DOWN", 40}, {"END", 35},
        {"ENTER", 13},    {"ESCAPE", 27},   {"HOME", 36},    {"INSERT", 45},    {"LEFT", 37}, {"PGDN", 34},
        {"PGUP", 33},     {"RIGHT", 39},    {"SHIFT", 16},   {"SPACE", 32},     {"TAB", 9},   {"UP", 38}};
    for (const auto &k : keys)
        key->set(QString::fromLatin1(k.name), V::number(k.code), K::DontEnum | K::DontDelete | K::ReadOnly);
    installMethods(vm, key, {
        {"isDown", keyIsDown, 1}, {"isToggled", keyIsToggled, 1}, {"getCode", keyGetCode}, {"getAscii", keyGetAscii},
    });
    for (const char *name : {"isDown", "isToggled", "getCode", "getAscii"}) // fixed like the key codes
        key->find(QString::fromLatin1(name))->flags |= K::DontDelete | K::ReadOnly;
    key->set(QStringLiteral("_listeners"), V::object(vm.newArray()), K::DontEnum);
    installMethods(vm, key, {
        {"addListener", keyAddListener, 1}, {"removeListener", keyRemoveListener, 1},
        {"broadcastMessage", broadcasterBroadcastMessage, 1},
    });
}

} // namespace vantor::avm1builtins
