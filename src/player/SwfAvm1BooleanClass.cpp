// Boolean: the constructor and Boolean.prototype.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

// Converts a value with the VM's toBool and boxes it when run as a constructor; the prototype's
// methods unbox it again, or take a bare primitive, and answer undefined for anything else.
V booleanConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    const bool b = !a.isEmpty() && vm.toBool(a[0]);
    // Without an argument b is already false, so new Boolean() boxes false.
    if (constructsSelf(vm, self, K::Boxed)) {
        self.o->primitive = V::boolean(b);
        return self;
    }
    return a.isEmpty() ? V() : V::boolean(b); // Boolean() called bare gives undefined
}

V booleanToString(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!holdsPrimitiveOf(self, V::Bool))
        return V();
    return V::string(vm.toBool(unboxed(self)) ? QStringLiteral("true") : QStringLiteral("false"));
}

V booleanValueOf(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!holdsPrimitiveOf(self, V::Bool))
        return V();
    return V::boolean(vm.toBool(unboxed(self)));
}

} // namespace

void installBoolean(SwfAvm1 &vm, SwfAvm1Object *g)
{
    // The VM already holds this prototype, so it is filled in here, not created.
    SwfAvm1Object *bp = vm.booleanProto;
    ctor(vm, g, "Boolean", booleanConstructor, bp, K::Boxed);
    vm.method(bp, "toString", booleanToString);
    vm.method(bp, "valueOf", booleanValueOf);
}

} // namespace vantor::avm1builtins
