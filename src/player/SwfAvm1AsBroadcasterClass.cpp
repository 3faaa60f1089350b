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

qsizetype indexIn(const SwfAvm1Object *list, const V &listener)
{
    for (qsizetype i = 0; i < list->elements.size(); ++i)
        if (sameListener(list->elements[i], listener))
            return i;
    return -1;
}

bool removeFrom(SwfAvm1Object *list, const V &listener)
{
    const qsizetype i = indexIn(list, listener);
    if (i < 0)
        return false;
    list->elements.removeAt(i);
    return true;
}

// AsBroadcaster.initialize(o): o broadcasts from now on.
V asBroadcasterInitialize(SwfAvm1 &vm, const V &, const Args &a)
{
    SwfAvm1Object *o = selfObject(arg(a, 0));
    if (!o)
        return {};
    constexpr int Hidden = SwfAvm1Object::DontEnum;
    o->set(QStringLiteral("_listeners"), V::object(vm.newArray()), Hidden);
    // The very functions AsBroadcaster holds go to the object.
    const K::Property *ctorSlot = vm.global()->find(QStringLiteral("AsBroadcaster"));
    SwfAvm1Object *broadcaster = ctorSlot && ctorSlot->value.isObject() ? ctorSlot->value.o : nullptr;
    const struct { const char *name; SwfAvm1Native native; } methods[] = {
        {"addListener", broadcasterAddListener},
        {"removeListener", broadcasterRemoveListener},
        {"broadcastMessage", broadcasterBroadcastMessage},
    };
    for (const auto &m : methods) {
        const QString name = QString::fromLatin1(m.name);
        const K::Property *held = broadcaster ? broadcaster->find(name) : nullptr;
        if (held && held->value.isObject() && held->value.o->native == m.native)
            o->set(name, held->value, Hidden | SwfAvm1Object::DontDelete);
        else
            vm.method(o, m.name, m.native, 1);
    }
    return {};
}

V asBroadcasterConstructor(SwfAvm1 &, const V &, const Args &)
{
    return {};
}

} // namespace

V broadcasterAddListener(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *list = listenersOf(vm, self);
    if (!list)
        return V::boolean(false);
    // One already there keeps its place.
    const V listener = arg(a, 0);
    if (indexIn(list, listener) < 0 && list->elements.size() < MaxListeners) {
        vm.grow(qint64(sizeof(V)));
        list->elements.append(listener);
    }
    return V::boolean(true);
}

V broadcasterRemoveListener(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *list = listenersOf(vm, self);
    return V::boolean(list && removeFrom(list, arg(a, 0)));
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

void installAsBroadcaster(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *b = ctor(vm, g, "AsBroadcaster", asBroadcasterConstructor, vm.newObject());
    installMethods(vm, b, {
        {"initialize", asBroadcasterInitialize, 1}, {"addListener", broadcasterAddListener, 1},
        {"removeListener", broadcasterRemoveListener, 1}, {"broadcastMessage", broadcasterBroadcastMessage, 1},
    });
}

} // namespace vantor::avm1builtins
