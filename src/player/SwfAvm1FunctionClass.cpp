// Function: Function.prototype.call and apply.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

// Function gives back what it is given (a subclass's super call shows it);
// given nothing, new Function gives the object made and a plain call an
// object with no prototype at all.
V functionConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!a.isEmpty())
        return a[0];
    if (vm.constructing())
        return self;
    SwfAvm1Object *bare = vm.newObject();
    bare->proto = nullptr;
    return V::object(bare);
}

// The `this` of call and apply: a primitive as its wrapper object, none as _global.
V thisArgument(SwfAvm1 &vm, const V &given)
{
    return given.isNil() || given.isObject() ? given : V::object(vm.toObject(given));
}

V functionCall(SwfAvm1 &vm, const V &self, const Args &a)
{
    return vm.call(self, thisArgument(vm, arg(a, 0)), a.mid(1), SwfAvm1::ThisRule::Global);
}

// The arguments of apply: an array's elements, or any object's length and
// numbered members. Each is read as a member is, so an array's hole is an
// argument that is there, undefined.
Args applyArguments(SwfAvm1 &vm, const V &list)
{
    if (!list.isObject())
        return {};
    if (list.o->kind == K::Array) {
        Args args = list.o->elements;
        for (V &v : args)
            if (v.isHole())
                v = V();
        return args;
    }
    const qint32 length = vm.toInt32(vm.getMember(list, QStringLiteral("length")));
    Args args;
    for (qint32 i = 0; i < qMin(length, qint32(SwfAvm1::MaxStack)); ++i)
        args.append(vm.getMember(list, QString::number(i)));
    return args;
}

V functionApply(SwfAvm1 &vm, const V &self, const Args &a)
{
    return vm.call(self, thisArgument(vm, arg(a, 0)), applyArguments(vm, arg(a, 1)), SwfAvm1::ThisRule::Global);
}

} // namespace

void installFunction(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *fp = vm.functionProto;
    ctor(vm, g, "Function", functionConstructor, fp);
    vm.method(fp, "call", functionCall, 1);
    vm.method(fp, "apply", functionApply, 2);
}

} // namespace vantor::avm1builtins
