// flash.geom.Point: a pair of coordinates, plain properties x and y, with
// the arithmetic of two points, its length, and the distance, polar and
// interpolate functions of the class (SWF 8 on).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <cmath>

namespace vantor::avm1builtins {

namespace {

// Point.interpolate and Point.distance need all their arguments: with fewer
// they answer NaN.
constexpr int InterpolateArgs = 3;
constexpr int DistanceArgs = 2;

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
    vm.setMember(self, QStringLiteral("x"), origin ? V::number(0) : a[0]);
    vm.setMember(self, QStringLiteral("y"), origin ? V::number(0) : arg(a, 1));
    return self;
}

V pointToString(SwfAvm1 &vm, const V &self, const Args &)
{
    return V::string(QStringLiteral("(x=") + vm.toString(coordinate(vm, self, "x")) + QStringLiteral(", y=")
                     + vm.toString(coordinate(vm, self, "y")) + u')');
}

V pointClone(SwfAvm1 &vm, const V &self, const Args &)
{
    return V::object(newPointOf(vm, coordinate(vm, self, "x"), coordinate(vm, self, "y")));
}

template <int Sign> V pointSum(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V other = arg(a, 0);
    auto sum = [&](const char *name) { return numberMember(vm, self, name) + Sign * numberMember(vm, other, name); };
    return V::object(newPoint(vm, sum("x"), sum("y")));
}

V pointEquals(SwfAvm1 &vm, const V &self, const Args &a)
{
    // The coordinates compare as they are, a number never equal to its text.
    if (a.isEmpty())
        return V::boolean(false);
    auto same = [&](const char *name) { return identicalValues(coordinate(vm, self, name), coordinate(vm, a[0], name)); };
    return V::boolean(same("x") && same("y"));
}

V pointOffset(SwfAvm1 &vm, const V &self, const Args &a)
{
    const double x = numberMember(vm, self, "x"), y = numberMember(vm, self, "y");
    vm.setMember(self, QStringLiteral("x"), V::number(x + vm.toNumber(arg(a, 0))));
    vm.setMember(self, QStringLiteral("y"), V::number(y + vm.toNumber(arg(a, 1))));
    return V();
}

V pointLength(SwfAvm1 &vm, const V &self, const Args &)
{
    return V::number(std::hypot(numberMember(vm, self, "x"), numberMember(vm, self, "y")));
}

V pointNormalize(SwfAvm1 &vm, const V &self, const Args &a)
{
    // A point of infinite or unknown length stays; one at the origin is
    // scaled by the length itself (and so stays at the origin).
    const double length = vm.toNumber(vm.getMember(self, QStringLiteral("length")));
    if (!std::isfinite(length))
        return V();
    const double x = numberMember(vm, self, "x"), y = numberMember(vm, self, "y");
    const double wanted = vm.toNumber(arg(a, 0));
    const double factor = length == 0 ? wanted : wanted / length;
    vm.setMember(self, QStringLiteral("x"), V::number(length == 0 ? x * factor : x / length * wanted));
    vm.setMember(self, QStringLiteral("y"), V::number(length == 0 ? y * factor : y / length * wanted));
    return V();
}

V pointDistance(SwfAvm1 &vm, const V &, const Args &a)
{
    if (a.size() < DistanceArgs)
        return V::number(NaN);
    const V delta = vm.callMethod(V::object(vm.toObject(a[0])), QStringLiteral("subtract"), {a[1]});
    return vm.getMember(delta, QStringLiteral("length"));
}

V pointPolar(SwfAvm1 &vm, const V &, const Args &a)
{
    const double length = vm.toNumber(arg(a, 0)), angle = vm.toNumber(arg(a, 1));
    return V::object(newPoint(vm, length * std::cos(angle), length * std::sin(angle)));
}

V pointInterpolate(SwfAvm1 &vm, const V &, const Args &a)
{
    // The weight is the first point's share: 1 gives the first, 0 the second.
    if (a.size() < InterpolateArgs)
        return V::object(newPoint(vm, NaN, NaN));
    const double ax = numberMember(vm, a[0], "x"), ay = numberMember(vm, a[0], "y");
    const double bx = numberMember(vm, a[1], "x"), by = numberMember(vm, a[1], "y");
    const double f = vm.toNumber(a[2]);
    return V::object(newPoint(vm, bx - (bx - ax) * f, by - (by - ay) * f));
}

} // namespace

SwfAvm1Object *newPointOf(SwfAvm1 &vm, const V &x, const V &y)
{
    // The prototype of the side's own Point class, as scripts left it.
    SwfAvm1Object *point = vm.newObject(packageClassPrototype(vm, QStringLiteral("flash.geom"), QStringLiteral("Point")));
    point->set(QStringLiteral("x"), x);
    point->set(QStringLiteral("y"), y);
    return point;
}

SwfAvm1Object *newPoint(SwfAvm1 &vm, double x, double y)
{
    return newPointOf(vm, V::number(x), V::number(y));
}

void installPoint(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *geom = packageObject(vm, g, QStringLiteral("flash.geom"), OnlyFromSwf8);
    SwfAvm1Object *proto = vm.newObject();
    SwfAvm1Object *point = ctor(vm, geom, "Point", pointConstructor, proto);
    installMethods(vm, point, {
        {"distance", pointDistance, 2}, {"polar", pointPolar, 2}, {"interpolate", pointInterpolate, 3},
    });
    installMethods(vm, proto, {
        {"toString", pointToString}, {"clone", pointClone}, {"equals", pointEquals, 1}, {"add", pointSum<1>, 1},
        {"subtract", pointSum<-1>, 1}, {"normalize", pointNormalize, 1}, {"offset", pointOffset, 2},
    });
    nativeProperty(vm, proto, "length", pointLength, nullptr, 0);
    for (const char *name : {"distance", "polar", "interpolate"})
        listed(point, name);
    for (const char *name : {"toString", "clone", "equals", "add", "subtract", "normalize", "offset"})
        listed(proto, name);
}

} // namespace vantor::avm1builtins
