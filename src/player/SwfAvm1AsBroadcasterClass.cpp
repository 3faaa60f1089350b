// AsBroadcaster: objects that keep a list of listeners (_listeners) and call
// a method of each when they broadcast a message.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

constexpr int MaxListeners = 100000;

SwfAvm1Object *listenersOf(SwfAvm1 &vm, const V &self)
{
    const V list = self.isObject() ? vm.getMember(self, QStringLiteral("_listeners")) : V();
    return list.isObject() && list.o->kind == SwfAvm1Object::Array ? list.o : nullptr;
}

bool removeFrom(SwfAvm1Object *list, const V &listener)
{
    for (qsizetype i = 0; i < list->elements.size(); ++i)
        if (list->elements[i].isObject() && listener.isObject() && list->elements[i].o == listener.o) {
            list->elements.removeAt(i);
            return true;
        }
    return false;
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
    const V listener = arg(a, 0);
    removeFrom(list, listener);
    if (list->elements.size() < MaxListeners) {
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
