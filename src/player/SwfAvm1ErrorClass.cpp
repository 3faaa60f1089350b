// Error: the constructor and Error.prototype.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

// Error(message) is a script function in Flash Player: it gives `this` the
// message (kept as given; toString gives it back as it is) and answers
// nothing, so called without new it makes no object.
V errorConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!a.isEmpty() && a[0].type != V::Undefined && self.isObject())
        vm.setMember(self, QStringLiteral("message"), a[0]);
    return vm.constructing() ? self : V();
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
    // Set by script, as plain members: a for-in loop lists them; the
    // message is made before the name.
    ep->set(QStringLiteral("message"), V::string(QStringLiteral("Error")));
    ep->set(QStringLiteral("name"), V::string(QStringLiteral("Error")));
    vm.method(ep, "toString", errorToString);
    ep->find(QStringLiteral("toString"))->flags = 0;
}

} // namespace vantor::avm1builtins
