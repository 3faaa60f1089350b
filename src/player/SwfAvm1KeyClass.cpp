// Key: the key codes, the keys held down and the listeners. Key broadcasts
// as AsBroadcaster objects do; the player tells the listeners its
// _listeners hold when a key goes down or up, however they came there.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

V keyIsDown(SwfAvm1 &vm, const V &, const Args &a)
{
    // The code is read as a 32-bit integer, so a number past 32 bits wraps
    // round to the key it names there.
    return V::boolean(vm.keyDown(vm.toInt32(arg(a, 0))));
}

// The player has no look at the lock lights: a key is toggled when it has
// gone down an odd number of times while the movie played.
V keyIsToggled(SwfAvm1 &vm, const V &, const Args &a)
{
    return V::boolean(vm.keyToggled(vm.toInt32(arg(a, 0))));
}

V keyGetCode(SwfAvm1 &vm, const V &, const Args &)
{ return V::number(vm.lastKey()); }

V keyGetAscii(SwfAvm1 &vm, const V &, const Args &)
{ return V::number(vm.lastAscii()); }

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
        {"addListener", broadcasterAddListener, 1}, {"removeListener", broadcasterRemoveListener, 1},
        {"broadcastMessage", broadcasterBroadcastMessage, 1},
    });
}

} // namespace vantor::avm1builtins
