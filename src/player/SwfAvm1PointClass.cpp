// flash.geom.Point: a pair of coordinates, plain properties x and y, with
// the arithmetic of two points, its length, and the distance, polar and
// interpolate functions of the class (SWF 8 on), each worked out as the
// player's own script of the class does it (members read in its order,
// + joining texts).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <cmath>

namespace vantor::avm1builtins {

namespace {

V pointConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!vm.constructing() || !self.isObject())
        return V();
    // A point made with no coordinates is at the origin (y made first); one
    // given x only has no y.
    if (a.isEmpty()) {
        setMemberOf(vm, self, "y", V::number(0));
        setMemberOf(vm, self, "x", V::number(0));
        return self;
    }
    setMemberOf(vm, self, "x", a[0]);
    setMemberOf(vm, self, "y", arg(a, 1));
    return self;
}

V pointToString(SwfAvm1 &vm, const V &self, const Args &)
{
    V text = vm.add2(V::string(QStringLiteral("(x=")), memberOf(vm, self, "x"));
    text = vm.add2(vm.add2(text, V::string(QStringLiteral(", y="))), memberOf(vm, self, "y"));
    return vm.add2(text, V::string(QStringLiteral(")")));
}

V pointClone(SwfAvm1 &vm, const V &self, const Args &)
{
    const V y = memberOf(vm, self, "y");
    const V x = memberOf(vm, self, "x");
    return V::object(newPointOf(vm, x, y));
}

// add and subtract work out y before x; + joins texts.
template <bool Adding> V pointSum(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V other = arg(a, 0);
    auto sum = [&](const char *name) {
        const V mine = memberOf(vm, self, name), theirs = memberOf(vm, other, name);
        return Adding ? vm.add2(mine, theirs) : scriptMinus(vm, mine, theirs);
    };
    const V y = sum("y");
    const V x = sum("x");
    return V::object(newPointOf(vm, x, y));
}

V pointEquals(SwfAvm1 &vm, const V &self, const Args &a)
{
    // Only another Point compares (its members unread otherwise), each
    // coordinate by ==, so a text equals its number.
    const V other = arg(a, 0);
    const V point = vm.getMember(vm.getVariable(QStringLiteral("flash.geom")), QStringLiteral("Point"));
    if (!point.isObject() || !vm.instanceOf(other, point.o))
        return V::boolean(false);
    for (const char *m : {"x", "y"}) {
        const V theirs = memberOf(vm, other, m);
        if (!vm.equals2(theirs, memberOf(vm, self, m)))
            return V::boolean(false);
    }
    return V::boolean(true);
}

V pointOffset(SwfAvm1 &vm, const V &self, const Args &a)
{
    setMemberOf(vm, self, "x", vm.add2(memberOf(vm, self, "x"), arg(a, 0)));
    setMemberOf(vm, self, "y", vm.add2(memberOf(vm, self, "y"), arg(a, 1)));
    return V();
}

V pointLength(SwfAvm1 &vm, const V &self, const Args &)
{
    const V x = memberOf(vm, self, "x");
    const double x2 = scriptTimes(vm, x, x).n;
    const V y = memberOf(vm, self, "y");
    const double y2 = scriptTimes(vm, y, y).n;
    return V::number(std::sqrt(x2 + y2));
}

// The length can be set, to no effect.
V pointLengthSet(SwfAvm1 &, const V &, const Args &)
{
    return V();
}

V pointNormalize(SwfAvm1 &vm, const V &self, const Args &a)
{
    // A point of no length (or of an unknown one) stays; the coordinates
    // are scaled by the wanted length over the present one, so an infinite
    // length scales them to nothing.
    const V length = memberOf(vm, self, "length");
    if (scriptNotGreater(vm, length, V::number(0)))
        return V();
    const V scale = scriptOver(vm, arg(a, 0), length);
    setMemberOf(vm, self, "x", scriptTimes(vm, memberOf(vm, self, "x"), scale));
    setMemberOf(vm, self, "y", scriptTimes(vm, memberOf(vm, self, "y"), scale));
    return V();
}

V pointDistance(SwfAvm1 &vm, const V &, const Args &a)
{
    const V delta = vm.callMethod(arg(a, 0), QStringLiteral("subtract"), {arg(a, 1)});
    return memberOf(vm, delta, "length");
}

V pointPolar(SwfAvm1 &vm, const V &, const Args &a)
{
    const double length = vm.toNumber(arg(a, 0)), angle = vm.toNumber(arg(a, 1));
    const double y = length * std::sin(angle);
    const double x = length * std::cos(angle);
    return V::object(newPoint(vm, x, y));
}

V pointInterpolate(SwfAvm1 &vm, const V &, const Args &a)
{
    // The weight is the first point's share: 1 gives the first, 0 the
    // second; y is worked out first, and + joins texts.
    const V first = arg(a, 0), second = arg(a, 1), f = arg(a, 2);
    auto between = [&](const char *name) {
        const V to = memberOf(vm, second, name);
        const V from = memberOf(vm, first, name);
        return vm.add2(to, scriptTimes(vm, scriptMinus(vm, from, memberOf(vm, second, name)), f));
    };
    const V y = between("y");
    const V x = between("x");
    return V::object(newPointOf(vm, x, y));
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
        {"toString", pointToString}, {"clone", pointClone}, {"equals", pointEquals, 1}, {"add", pointSum<true>, 1},
        {"subtract", pointSum<false>, 1}, {"normalize", pointNormalize, 1}, {"offset", pointOffset, 2},
    });
    nativeProperty(vm, proto, "length", pointLength, pointLengthSet, 0);
    for (const char *name : {"distance", "polar", "interpolate"})
        listed(point, name);
    for (const char *name : {"toString", "clone", "equals", "add", "subtract", "normalize", "offset"})
        listed(proto, name);
}

} // namespace vantor::avm1builtins
