// AsBroadcaster: objects that keep a list of listeners (_listeners) and call
// a method of each when they broadcast a message.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <cmath>

namespace vantor::avm1builtins {

namespace {

constexpr int MaxListeners = 100000;

SwfAvm1Object *listenersOf(SwfAvm1 &vm, const V &self)
{
    const V list = self.isObject() ? vm.getMember(self, QStringLiteral("_listeners")) : V();
    return list.isObject() && list.o->kind == SwfAvm1Object::Array ? list.o : nullptr;
}

// A listener is the one in the list when it is the same object, or the
// same primitive of the same type (NaN being NaN).
bool sameListener(const V &a, const V &b)
{
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case V::Object: return a.o == b.o;
    case V::Number: return a.n == b.n || (std::isnan(a.n) && std::isnan(b.n));
    case V::String: return a.s == b.s;
    case V::Bool: return a.b == b.b;
    default: return true; // undefined, null
    }
}

// AsBroadcaster.initialize(o): o broadcasts from now on. As Flash Player's
// script does it: a broadcastMessage of its own, the addListener and
// removeListener AsBroadcaster holds at the time, and an empty list, in
// that order, then hidden and fixed.
V asBroadcasterInitialize(SwfAvm1 &vm, const V &, const Args &a)
{
    SwfAvm1Object *o = selfObject(arg(a, 0));
    if (!o)
        return {};
    const V target = V::object(o);
    const V broadcaster = vm.getMember(V::object(vm.global()), QStringLiteral("AsBroadcaster"));
    vm.setMember(target, QStringLiteral("broadcastMessage"), V::object(vm.newNative(broadcasterBroadcastMessage, 1)));
    for (const char *name : {"addListener", "removeListener"})
        vm.setMember(target, QString::fromLatin1(name), vm.getMember(broadcaster, QString::fromLatin1(name)));
    vm.setMember(target, QStringLiteral("_listeners"), V::object(vm.newArray()));
    for (const char *name : {"broadcastMessage", "addListener", "removeListener", "_listeners"})
        if (K::Property *p = o->find(QString::fromLatin1(name)))
            p->flags |= SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete;
    return {};
}

V asBroadcasterConstructor(SwfAvm1 &, const V &, const Args &)
{
    return {};
}

} // namespace

// addListener(l): removeListener(l) first, through the object's own
// method, then l pushed onto _listeners through the list's push: one
// already there moves to the end.
V broadcasterAddListener(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V listener = arg(a, 0);
    vm.callMethod(self, QStringLiteral("removeListener"), {listener});
    if (vm.throwing() || vm.aborted())
        return V();
    const V list = vm.getMember(self, QStringLiteral("_listeners"));
    if (list.isObject() && list.o->kind == SwfAvm1Object::Array && list.o->elements.size() >= MaxListeners)
        return V::boolean(true);
    vm.callMethod(list, QStringLiteral("push"), {listener});
    return V::boolean(true);
}

// removeListener(l): the first of _listeners that is l taken out through
// the list's splice; its length is read at each turn.
V broadcasterRemoveListener(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V listener = arg(a, 0);
    const V list = vm.getMember(self, QStringLiteral("_listeners"));
    for (qint32 i = 0; !vm.throwing() && !vm.aborted(); ++i) {
        if (!(i < vm.toNumber(vm.getMember(list, QStringLiteral("length")))))
            break;
        if (sameListener(vm.getMember(list, QString::number(i)), listener)) {
            vm.callMethod(list, QStringLiteral("splice"), {V::number(i), V::number(1)});
            return V::boolean(true);
        }
    }
    return V::boolean(false);
}

V broadcasterBroadcastMessage(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *list = listenersOf(vm, self);
    if (!list || a.isEmpty())
        return {};
    const QString name = vm.toString(a[0]);
    const Args rest = a.mid(1);
    const QVector<V> listeners = list->elements; // a copy: handlers may change the list
    for (const V &listener : listeners) {
        if (vm.aborted())
            break;
        vm.callMethod(listener, name, rest);
    }
    return listeners.isEmpty() ? V() : V::boolean(true);
}

void shareBroadcasterFunctions(SwfAvm1 &vm, SwfAvm1Object *g)
{
    const K::Property *slot = g->find(QStringLiteral("AsBroadcaster"));
    SwfAvm1Object *b = slot && slot->value.isObject() ? slot->value.o : nullptr;
    if (!b)
        return;
    constexpr int Shared = SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete | OnlyFromSwf6;
    for (const char *path : {"Selection", "Mouse", "Key", "Stage", "System.IME", "MovieClipLoader.prototype",
                             "flash.net.FileReferenceList.prototype"}) {
        SwfAvm1Object *o = g;
        for (const QString &part : QString::fromLatin1(path).split(u'.')) {
            const K::Property *p = o ? o->find(part) : nullptr;
            o = p && p->value.isObject() ? p->value.o : nullptr;
        }
        if (!o)
            continue;
        o->set(QStringLiteral("broadcastMessage"), V::object(vm.newNative(broadcasterBroadcastMessage, 1))).flags |=
            Shared;
        for (const char *name : {"addListener", "removeListener"})
            o->set(QString::fromLatin1(name), b->find(QString::fromLatin1(name))->value).flags |= Shared;
    }
}

void installAsBroadcaster(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *b = ctor(vm, g, "AsBroadcaster", asBroadcasterConstructor, vm.newObject());
    installMethods(vm, b, {
        {"initialize", asBroadcasterInitialize, 1}, {"addListener", broadcasterAddListener, 1},
        {"removeListener", broadcasterRemoveListener, 1}, {"broadcastMessage", broadcasterBroadcastMessage, 1},
    });
    // Hidden, fixed and seen from SWF 6 on.
    for (const char *name : {"initialize", "addListener", "removeListener", "broadcastMessage"})
        b->find(QString::fromLatin1(name))->flags |= SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete | OnlyFromSwf6;
}

} // namespace vantor::avm1builtins
