// flash.geom.Point: a pair of coordinates, plain properties x and y, with
// the arithmetic of two points.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

V coordinate(SwfAvm1 &vm, const V &point, const char *name)
{
    return vm.getMember(point, QString::fromLatin1(name));
}

V pointConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!vm.constructing() || !self.isObject())
        return V();
    // A point made with no coordinates is at the origin; one given x only has no y.
    const bool origin = a.isEmpty();
    self.o->set(QStringLiteral("x"), origin ? V::number(0) : a[0]);
    self.o->set(QStringLiteral("y"), origin ? V::number(0) : arg(a, 1));
    return self;
}

V pointToString(SwfAvm1 &vm, const V &self, const Args &)
{
    return V::string(QStringLiteral("(x=") + vm.toString(coordinate(vm, self, "x")) + QStringLiteral(", y=")
                     + vm.toString(coordinate(vm, self, "y")) + u')');
}

V madeLike(SwfAvm1 &vm, const V &self, const V &x, const V &y)
{
    SwfAvm1Object *p = vm.newObject(self.isObject() ? self.o->proto : nullptr);
    p->set(QStringLiteral("x"), x);
    p->set(QStringLiteral("y"), y);
    return V::object(p);
}

V pointClone(SwfAvm1 &vm, const V &self, const Args &)
{
    return madeLike(vm, self, coordinate(vm, self, "x"), coordinate(vm, self, "y"));
}

template <int Sign> V pointSum(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V other = arg(a, 0);
    auto sum = [&](const char *name) {
        return V::number(vm.toNumber(coordinate(vm, self, name)) + Sign * vm.toNumber(coordinate(vm, other, name)));
    };
    return madeLike(vm, self, sum("x"), sum("y"));
}

V pointEquals(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V other = arg(a, 0);
    if (!other.isObject())
        return V::boolean(false);
    auto same = [&](const char *name) {
        return vm.toNumber(coordinate(vm, self, name)) == vm.toNumber(coordinate(vm, other, name));
    };
    return V::boolean(same("x") && same("y"));
}

V pointOffset(SwfAvm1 &vm, const V &self, const Args &a)
{
    auto moved = [&](const char *name, int i) {
        vm.setMember(self, QString::fromLatin1(name),
                     V::number(vm.toNumber(coordinate(vm, self, name)) + vm.toNumber(arg(a, i))));
    };
    moved("x", 0);
    moved("y", 1);
    return V();
}

} // namespace

SwfAvm1Object *newPoint(SwfAvm1 &vm, double x, double y)
{
    // The prototype of the side's own Point class, as scripts left it.
    SwfAvm1Object *at = vm.global();
    for (const char *part : {"flash", "geom", "Point", "prototype"}) {
        const SwfAvm1Object::Property *p = at ? at->find(QString::fromLatin1(part)) : nullptr;
        at = p && p->value.isObject() ? p->value.o : nullptr;
    }
    SwfAvm1Object *point = vm.newObject(at);
    point->set(QStringLiteral("x"), V::number(x));
    point->set(QStringLiteral("y"), V::number(y));
    return point;
}

void installPoint(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *geom = packageObject(vm, g, QStringLiteral("flash.geom"), OnlyFromSwf8);
    SwfAvm1Object *proto = vm.newObject();
    ctor(vm, geom, "Point", pointConstructor, proto);
    vm.method(proto, "toString", pointToString);
    vm.method(proto, "clone", pointClone);
    vm.method(proto, "add", pointSum<1>, 1);
    vm.method(proto, "subtract", pointSum<-1>, 1);
    vm.method(proto, "equals", pointEquals, 1);
    vm.method(proto, "offset", pointOffset, 2);
}

} // namespace vantor::avm1builtins
