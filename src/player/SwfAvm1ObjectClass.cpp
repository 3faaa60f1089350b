// Object: the constructor, Object.prototype and Object.registerClass.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfAvm1Frame.h"

namespace vantor::avm1builtins {

namespace {

V objectConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (a.size() > 0 && !a[0].isNil())
        return V::object(vm.toObject(a[0]));
    if (vm.constructing())
        return self;
    // Called as a function with nothing, Object gives an object with no prototype.
    SwfAvm1Object *bare = vm.newObject();
    bare->proto = nullptr;
    return V::object(bare);
}

V objectToString(SwfAvm1 &, const V &self, const Args &)
{
    return V::string(self.isObject() && self.o->isCallable() ? QStringLiteral("[type Function]")
                                                              : QStringLiteral("[object Object]"));
}

V objectValueOf(SwfAvm1 &, const V &self, const Args &)
{ return self; }

// An own member of the object: a property, or an array's element that was written.
const K::Property *ownProperty(SwfAvm1Object *o, const QString &name, bool &element)
{
    qsizetype i;
    element = o->kind == K::Array && avm1detail::arrayIndex(name, i) && i < o->elements.size()
              && !o->elements[i].isHole();
    return element ? nullptr : o->find(name);
}

// A primitive a method was called on stands as its wrapper object.
SwfAvm1Object *selfBoxed(SwfAvm1 &vm, const V &self)
{
    return self.isObject() ? self.o : self.isNil() ? nullptr : vm.toObject(self);
}

V objectHasOwnProperty(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = selfBoxed(vm, self);
    if (!o || a.isEmpty())
        return V::boolean(false);
    const QString name = vm.toString(a[0]);
    if (name == QLatin1String("__proto__"))
        return V::boolean(o->proto != nullptr);
    bool element;
    const K::Property *p = ownProperty(o, name, element);
    return V::boolean(element || p);
}

// An own member a for-in loop meets; the name must be given as a string.
V objectIsPropertyEnumerable(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = selfBoxed(vm, self);
    if (!o || a.isEmpty() || a[0].type != V::String)
        return V::boolean(false);
    bool element;
    const K::Property *p = ownProperty(o, vm.toString(a[0]), element);
    return V::boolean(element || (p && !(p->flags & K::DontEnum)));
}

// What the object's toString gives.
V objectToLocaleString(SwfAvm1 &vm, const V &self, const Args &)
{ return vm.callMethod(self, QStringLiteral("toString"), {}); }

// The chain of the value asked about, a primitive's as its wrapper's.
V objectIsPrototypeOf(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = selfBoxed(vm, self);
    const V of = arg(a, 0);
    SwfAvm1Object *boxed = of.isObject() ? of.o : of.isNil() ? nullptr : vm.toObject(of);
    int n = 0;
    for (SwfAvm1Object *p = boxed ? boxed->proto : nullptr; p && o && n < 256; p = p->proto, ++n)
        if (p == o)
            return V::boolean(true);
    return V::boolean(false);
}

V objectAddProperty(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = selfObject(self);
    const QString name = vm.toString(arg(a, 0));
    const V get = arg(a, 1), set = arg(a, 2);
    // The getter is any object (one that is no function reads undefined).
    if (!o || name.isEmpty() || !get.isObject())
        return V::boolean(false);
    // The setter is an object, or null for a property that cannot be
    // written; anything else (undefined too) adds nothing.
    if (set.type != V::Null && !set.isObject())
        return V::boolean(false);
    // A value the property held stays with it (a watcher is handed it).
    K::Property *held = o->find(name);
    K::Property &p = held ? *held : o->set(name, V());
    p.getter = get.o;
    p.setter = set.isObject() && set.o->isCallable() ? set.o : nullptr;
    return V::boolean(true);
}

bool sameName(const SwfAvm1 &vm, const QString &a, const QString &b)
{
    return a.compare(b, vm.version() < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

V objectWatch(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = selfObject(self);
    const V callback = arg(a, 1);
    if (!o || a.isEmpty() || !callback.isObject() || !callback.o->isCallable())
        return V::boolean(false);
    constexpr int MaxWatches = 10000;
    const QString name = vm.toString(a[0]);
    // Below SWF 7 a name watched again in other letters is the same property: its watcher is replaced.
    o->watches.removeIf([&](const K::Watch &w) { return sameName(vm, w.name, name); });
    if (o->watches.size() >= MaxWatches)
        return V::boolean(false);
    o->watches.append({name, callback.o, arg(a, 2)});
    return V::boolean(true);
}

V objectUnwatch(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = selfObject(self);
    if (!o || a.isEmpty())
        return V::boolean(false);
    const QString name = vm.toString(a[0]);
    return V::boolean(o->watches.removeIf([&](const K::Watch &w) { return sameName(vm, w.name, name); }) > 0);
}

} // namespace

void installObject(SwfAvm1 &vm, SwfAvm1Object *g)
{
    ctor(vm, g, "Object", objectConstructor, vm.objectProto);
    SwfAvm1Object *op = vm.objectProto;
    installMethods(vm, op, {
        {"toString", objectToString}, {"valueOf", objectValueOf}, {"hasOwnProperty", objectHasOwnProperty, 1},
        {"isPropertyEnumerable", objectIsPropertyEnumerable, 1}, {"toLocaleString", objectToLocaleString},
        {"isPrototypeOf", objectIsPrototypeOf, 1}, {"addProperty", objectAddProperty, 3}, {"watch", objectWatch, 2},
        {"unwatch", objectUnwatch, 1},
    });
    // The methods that came with Flash Player 6: SWF 5 movies do not see them.
    for (const char *name : {"hasOwnProperty", "isPropertyEnumerable", "isPrototypeOf", "addProperty", "watch", "unwatch"})
        op->find(QString::fromLatin1(name))->flags |= OnlyFromSwf6;

    {
        const SwfAvm1Value objectCtor = g->find(QStringLiteral("Object"))->value;
        // Both arguments must be given and the class be a function, or null
        // or undefined to take a registration back (the name is not even
        // read otherwise); the answer says only that.
        vm.method(objectCtor.o, "registerClass", [](SwfAvm1 &vm, const V &, const Args &a) -> V {
            if (a.size() < 2 || (!a[1].isNil() && !(a[1].isObject() && a[1].o->isCallable())))
                return V::boolean(false);
            vm.registerClass(vm.toString(a[0]), a[1].isObject() ? a[1].o : nullptr);
            return V::boolean(true);
        }, 2);
    }
}

} // namespace vantor::avm1builtins
