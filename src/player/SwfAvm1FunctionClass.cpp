// Function: Function.prototype.call and apply.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

V functionConstructor(SwfAvm1 &, const V &self, const Args &)
{ return self; }

V functionCall(SwfAvm1 &vm, const V &self, const Args &a)
{
    return vm.call(self, arg(a, 0), a.mid(1));
}

V functionApply(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V list = arg(a, 1);
    return vm.call(self, arg(a, 0), list.isObject() && list.o->kind == K::Array ? list.o->elements : Args());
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
