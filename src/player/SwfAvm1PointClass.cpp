// flash.geom.Point: a plain pair x, y that the bitmap methods read (SWF 8 on).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

V pointConstructor(SwfAvm1 &, const V &self, const Args &a)
{
    if (!self.isObject())
        return V();
    // Missing coordinates are 0, as Flash Player makes them.
    self.o->set(QStringLiteral("x"), a.size() > 0 ? a[0] : V::number(0));
    self.o->set(QStringLiteral("y"), a.size() > 1 ? a[1] : V::number(0));
    return self;
}

V pointToString(SwfAvm1 &vm, const V &self, const Args &)
{
    return V::string(QStringLiteral("(x=%1, y=%2)")
                         .arg(vm.toString(vm.getMember(self, QStringLiteral("x"))),
                              vm.toString(vm.getMember(self, QStringLiteral("y")))));
}

} // namespace

void installPoint(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *geom = packageObject(vm, g, QStringLiteral("flash.geom"), OnlyFromSwf8);
    SwfAvm1Object *proto = vm.newObject();
    ctor(vm, geom, "Point", pointConstructor, proto);
    vm.method(proto, "toString", pointToString);
}

} // namespace vantor::avm1builtins
