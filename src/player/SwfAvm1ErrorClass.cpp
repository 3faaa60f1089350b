// Error: the constructor and Error.prototype.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

V errorConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = vm.constructing() && self.isObject() ? self.o : vm.newObject(vm.errorProto);
    // The message is kept as given, and toString gives it back as it is.
    if (!a.isEmpty() && a[0].type != V::Undefined)
        vm.setMember(V::object(o), QStringLiteral("message"), a[0]);
    return V::object(o);
}

V errorToString(SwfAvm1 &vm, const V &self, const Args &)
{
    return vm.getMember(self, QStringLiteral("message"));
}

} // namespace

void installError(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *ep = vm.errorProto;
    ctor(vm, g, "Error", errorConstructor, ep);
    ep->set(QStringLiteral("name"), V::string(QStringLiteral("Error")), K::DontEnum);
    ep->set(QStringLiteral("message"), V::string(QStringLiteral("Error")), K::DontEnum);
    vm.method(ep, "toString", errorToString);
}

} // namespace vantor::avm1builtins
