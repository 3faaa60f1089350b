// flash.geom.Rectangle: x, y, width and height, the area bitmap methods
// take and give, with the edges and corners read and set through them and
// the tests and set operations of areas (SWF 8 on), each worked out as the
// player's own script of the class does it (members read in its order,
// + joining texts, comparisons of unknown order answering undefined).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <functional>

namespace vantor::avm1builtins {

namespace {

constexpr const char *Members[] = {"x", "y", "width", "height"};
constexpr int MemberCount = 4;

V number(double v)
{
    return V::number(v);
}

SwfAvm1Object *madeRectangle(SwfAvm1 &vm, const V (&values)[MemberCount])
{
    SwfAvm1Object *r =
        vm.newObject(packageClassPrototype(vm, QStringLiteral("flash.geom"), QStringLiteral("Rectangle")));
    for (int i = 0; i < MemberCount; ++i)
        r->set(QString::fromLatin1(Members[i]), values[i]);
    return r;
}

// setEmpty's order: the size first, each pair from its second member.
void empty(SwfAvm1 &vm, const V &self)
{
    for (const char *m : {"height", "width", "y", "x"})
        setMemberOf(vm, self, m, number(0));
}

// A new Rectangle() as intersection and union make theirs: empty, its
// members made in setEmpty's order.
V emptyRectangle(SwfAvm1 &vm)
{
    const V r = V::object(
        vm.newObject(packageClassPrototype(vm, QStringLiteral("flash.geom"), QStringLiteral("Rectangle"))));
    empty(vm, r);
    return r;
}

V mathCall(SwfAvm1 &vm, const char *name, const V &a, const V &b)
{
    return vm.callMethod(vm.getMember(V::object(vm.global()), QStringLiteral("Math")), QString::fromLatin1(name), {a, b});
}

// x + width and y + height, + joining texts.
V farEdge(SwfAvm1 &vm, const V &o, int axis)
{
    const V place = memberOf(vm, o, axis == 0 ? "x" : "y");
    const V size = memberOf(vm, o, axis == 0 ? "width" : "height");
    return vm.add2(place, size);
}

V rectangleConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    // With no arguments an empty area at the origin; otherwise what is given,
    // a missing one undefined.
    if (!self.isObject())
        return V();
    if (a.isEmpty()) {
        empty(vm, self);
        return self;
    }
    for (int i = 0; i < MemberCount; ++i)
        setMemberOf(vm, self, Members[i], arg(a, i));
    return self;
}

V rectangleToString(SwfAvm1 &vm, const V &self, const Args &)
{
    const char *const labels[] = {"(x=", ", y=", ", w=", ", h="};
    V text = V::string(QString());
    for (int i = 0; i < MemberCount; ++i) {
        text = vm.add2(text, V::string(QString::fromLatin1(labels[i])));
        text = vm.add2(text, memberOf(vm, self, Members[i]));
    }
    return vm.add2(text, V::string(QStringLiteral(")")));
}

V rectangleIsEmpty(SwfAvm1 &vm, const V &self, const Args &)
{
    return V::boolean(scriptNotGreater(vm, memberOf(vm, self, "width"), number(0))
                      || scriptNotGreater(vm, memberOf(vm, self, "height"), number(0))); // || reads in order
}

V rectangleSetEmpty(SwfAvm1 &vm, const V &self, const Args &)
{
    empty(vm, self);
    return V();
}

V rectangleClone(SwfAvm1 &vm, const V &self, const Args &)
{
    V values[MemberCount];
    for (int i = 0; i < MemberCount; ++i)
        values[i] = memberOf(vm, self, Members[i]);
    return V::object(madeRectangle(vm, values));
}

// x >= left && x < left + width && y >= top && y < top + height, as a
// script's && answers it: false, or the last comparison (undefined when
// its order is unknown).
V pointInside(SwfAvm1 &vm, const V &self, const std::function<V()> &x, const std::function<V()> &y)
{
    for (int axis = 0; axis < 2; ++axis) {
        const V at = axis == 0 ? x() : y();
        if (!scriptNotLess(vm, at, memberOf(vm, self, axis == 0 ? "x" : "y")))
            return V::boolean(false);
        const V again = axis == 0 ? x() : y();
        const V beforeFar = vm.less2(again, farEdge(vm, self, axis));
        if (axis == 1 || !vm.toBool(beforeFar))
            return beforeFar;
    }
    return V();
}

V rectangleContains(SwfAvm1 &vm, const V &self, const Args &a)
{
    return pointInside(vm, self, [&] { return arg(a, 0); }, [&] { return arg(a, 1); });
}

V rectangleContainsPoint(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V p = arg(a, 0);
    return pointInside(vm, self, [&] { return memberOf(vm, p, "x"); }, [&] { return memberOf(vm, p, "y"); });
}

V rectangleContainsRectangle(SwfAvm1 &vm, const V &self, const Args &a)
{
    // The other's corners both inside: its left and top edges in, its right
    // and bottom ones past the near edges and not beyond the far ones.
    const V r = arg(a, 0);
    const V rectRight = farEdge(vm, r, 0);
    const V rectBottom = farEdge(vm, r, 1);
    const V right = farEdge(vm, self, 0);
    const V bottom = farEdge(vm, self, 1);
    auto notLess = [&](const char *theirs, const char *mine) {
        const V a = memberOf(vm, r, theirs);
        return V::boolean(scriptNotLess(vm, a, memberOf(vm, self, mine)));
    };
    const std::function<V()> tests[] = {
        [&] { return notLess("x", "x"); },
        [&] { return vm.less2(memberOf(vm, r, "x"), right); },
        [&] { return notLess("y", "y"); },
        [&] { return vm.less2(memberOf(vm, r, "y"), bottom); },
        [&] { return vm.less2(memberOf(vm, self, "x"), rectRight); },
        [&] { return V::boolean(scriptNotGreater(vm, rectRight, right)); },
        [&] { return vm.less2(memberOf(vm, self, "y"), rectBottom); },
        [&] { return V::boolean(scriptNotGreater(vm, rectBottom, bottom)); },
    };
    V last;
    for (const auto &test : tests)
        if (!vm.toBool(last = test()))
            return last;
    return last;
}

bool emptyByItsMethod(SwfAvm1 &vm, const V &r)
{
    return vm.toBool(vm.callMethod(r, QStringLiteral("isEmpty"), {}));
}

// The overlap (nearest is Math.max, the intersection) or the box of both
// (Math.min, the union), worked out member by member into result.
void spanInto(SwfAvm1 &vm, const V &result, const V &self, const V &other, bool overlap)
{
    const char *nearest = overlap ? "max" : "min", *farthest = overlap ? "min" : "max";
    for (const char *m : {"x", "y"}) {
        const V mine = memberOf(vm, self, m);
        setMemberOf(vm, result, m, mathCall(vm, nearest, mine, memberOf(vm, other, m)));
    }
    for (int axis = 0; axis < 2; ++axis) {
        const V theirs = farEdge(vm, other, axis);
        const V mine = farEdge(vm, self, axis);
        const V edge = mathCall(vm, farthest, mine, theirs);
        setMemberOf(vm, result, axis == 0 ? "width" : "height",
                    scriptMinus(vm, edge, memberOf(vm, result, axis == 0 ? "x" : "y")));
    }
}

V rectangleIntersection(SwfAvm1 &vm, const V &self, const Args &a)
{
    // Areas that do not overlap (or of unknown edges) meet in the empty area at the origin.
    const V other = arg(a, 0);
    const V result = emptyRectangle(vm);
    if (emptyByItsMethod(vm, self) || emptyByItsMethod(vm, other)) {
        empty(vm, result);
        return result;
    }
    spanInto(vm, result, self, other, true);
    if (scriptNotGreater(vm, memberOf(vm, result, "width"), number(0))
        || scriptNotGreater(vm, memberOf(vm, result, "height"), number(0)))
        empty(vm, result);
    return result;
}

V rectangleIntersects(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V overlap = vm.callMethod(self, QStringLiteral("intersection"), {arg(a, 0)});
    return V::boolean(!emptyByItsMethod(vm, overlap));
}

V rectangleUnion(SwfAvm1 &vm, const V &self, const Args &a)
{
    // An empty side gives a copy of the other, by its own clone.
    const V other = arg(a, 0);
    if (emptyByItsMethod(vm, self))
        return vm.callMethod(other, QStringLiteral("clone"), {});
    if (emptyByItsMethod(vm, other))
        return vm.callMethod(self, QStringLiteral("clone"), {});
    const V result = emptyRectangle(vm);
    spanInto(vm, result, self, other, false);
    return result;
}

// inflate and inflatePoint: x -= dx, width += dx * 2, then the same down.
void inflateBy(SwfAvm1 &vm, const V &self, const std::function<V()> &dx, const std::function<V()> &dy)
{
    const std::function<V()> *by[] = {&dx, &dy};
    for (int axis = 0; axis < 2; ++axis) {
        const char *place = axis == 0 ? "x" : "y", *size = axis == 0 ? "width" : "height";
        const V was = memberOf(vm, self, place);
        setMemberOf(vm, self, place, scriptMinus(vm, was, (*by[axis])()));
        const V extent = memberOf(vm, self, size);
        setMemberOf(vm, self, size, vm.add2(extent, scriptTimes(vm, (*by[axis])(), number(2))));
    }
}

void offsetBy(SwfAvm1 &vm, const V &self, const std::function<V()> &dx, const std::function<V()> &dy)
{
    const V x = memberOf(vm, self, "x");
    setMemberOf(vm, self, "x", vm.add2(x, dx()));
    const V y = memberOf(vm, self, "y");
    setMemberOf(vm, self, "y", vm.add2(y, dy()));
}

using Change = void (*)(SwfAvm1 &, const V &, const std::function<V()> &, const std::function<V()> &);

// inflate and offset take dx and dy as two arguments; inflatePoint and
// offsetPoint as the x and y of a Point, read at each use.
template <Change By, bool FromPoint> V changeBy(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V first = arg(a, 0), second = arg(a, 1);
    if (FromPoint)
        By(vm, self, [&] { return memberOf(vm, first, "x"); }, [&] { return memberOf(vm, first, "y"); });
    else
        By(vm, self, [&] { return first; }, [&] { return second; });
    return V();
}

V rectangleEquals(SwfAvm1 &vm, const V &self, const Args &a)
{
    // Only another Rectangle compares (its members unread otherwise), each
    // member by ==, so a text equals its number.
    const V other = arg(a, 0);
    const V rectangle = vm.getMember(vm.getVariable(QStringLiteral("flash.geom")), QStringLiteral("Rectangle"));
    if (!rectangle.isObject() || !vm.instanceOf(other, rectangle.o))
        return V::boolean(false);
    for (const char *m : Members) {
        const V theirs = memberOf(vm, other, m);
        if (!vm.equals2(theirs, memberOf(vm, self, m)))
            return V::boolean(false);
    }
    return V::boolean(true);
}

template <int Axis> V getNearEdge(SwfAvm1 &vm, const V &self, const Args &)
{
    return memberOf(vm, self, Axis == 0 ? "x" : "y");
}

// Moving the left (top) edge keeps the right (bottom) one where it was.
template <int Axis> V setNearEdge(SwfAvm1 &vm, const V &self, const Args &a)
{
    const char *place = Axis == 0 ? "x" : "y";
    const char *extent = Axis == 0 ? "width" : "height";
    const V edge = arg(a, 0);
    const V size = memberOf(vm, self, extent);
    setMemberOf(vm, self, extent, vm.add2(size, scriptMinus(vm, memberOf(vm, self, place), edge)));
    setMemberOf(vm, self, place, edge);
    return V();
}

template <int Axis> V getFarEdge(SwfAvm1 &vm, const V &self, const Args &)
{
    return farEdge(vm, self, Axis);
}

// Moving the right (bottom) edge keeps the left (top) one.
template <int Axis> V setFarEdge(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V place = memberOf(vm, self, Axis == 0 ? "x" : "y");
    setMemberOf(vm, self, Axis == 0 ? "width" : "height", scriptMinus(vm, arg(a, 0), place));
    return V();
}

V getSize(SwfAvm1 &vm, const V &self, const Args &)
{
    const V width = memberOf(vm, self, "width");
    return V::object(newPointOf(vm, width, memberOf(vm, self, "height")));
}

V setSize(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V p = arg(a, 0);
    setMemberOf(vm, self, "width", memberOf(vm, p, "x"));
    setMemberOf(vm, self, "height", memberOf(vm, p, "y"));
    return V();
}

V getTopLeft(SwfAvm1 &vm, const V &self, const Args &)
{
    const V x = memberOf(vm, self, "x");
    return V::object(newPointOf(vm, x, memberOf(vm, self, "y")));
}

V setTopLeft(SwfAvm1 &vm, const V &self, const Args &a)
{
    // The corner moves, the opposite one stays.
    const V p = arg(a, 0);
    for (int axis = 0; axis < 2; ++axis) {
        const char *place = axis == 0 ? "x" : "y", *size = axis == 0 ? "width" : "height";
        const V extent = memberOf(vm, self, size);
        const V was = memberOf(vm, self, place);
        setMemberOf(vm, self, size, vm.add2(extent, scriptMinus(vm, was, memberOf(vm, p, place))));
    }
    setMemberOf(vm, self, "x", memberOf(vm, p, "x"));
    setMemberOf(vm, self, "y", memberOf(vm, p, "y"));
    return V();
}

V getBottomRight(SwfAvm1 &vm, const V &self, const Args &)
{
    const V right = farEdge(vm, self, 0);
    const V bottom = farEdge(vm, self, 1);
    return V::object(newPointOf(vm, right, bottom));
}

V setBottomRight(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V p = arg(a, 0);
    for (int axis = 0; axis < 2; ++axis) {
        const char *place = axis == 0 ? "x" : "y";
        const V corner = memberOf(vm, p, place);
        setMemberOf(vm, self, axis == 0 ? "width" : "height", scriptMinus(vm, corner, memberOf(vm, self, place)));
    }
    return V();
}

} // namespace

SwfAvm1Object *newRectangle(SwfAvm1 &vm, double x, double y, double width, double height)
{
    const V values[] = {V::number(x), V::number(y), V::number(width), V::number(height)};
    return madeRectangle(vm, values);
}

void installRectangle(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *geom = packageObject(vm, g, QStringLiteral("flash.geom"), OnlyFromSwf8);
    SwfAvm1Object *proto = classPrototype(vm, geom, "Rectangle", rectangleConstructor);
    installMethods(vm, proto, {
        {"toString", rectangleToString}, {"isEmpty", rectangleIsEmpty}, {"setEmpty", rectangleSetEmpty},
        {"clone", rectangleClone}, {"contains", rectangleContains, 2}, {"containsPoint", rectangleContainsPoint, 1},
        {"containsRectangle", rectangleContainsRectangle, 1}, {"intersects", rectangleIntersects, 1},
        {"union", rectangleUnion, 1}, {"inflate", changeBy<inflateBy, false>, 2},
        {"inflatePoint", changeBy<inflateBy, true>, 1}, {"offset", changeBy<offsetBy, false>, 2},
        {"offsetPoint", changeBy<offsetBy, true>, 1},
        {"intersection", rectangleIntersection, 1}, {"equals", rectangleEquals, 1},
    });
    nativeProperty(vm, proto, "left", getNearEdge<0>, setNearEdge<0>, 0);
    nativeProperty(vm, proto, "top", getNearEdge<1>, setNearEdge<1>, 0);
    nativeProperty(vm, proto, "right", getFarEdge<0>, setFarEdge<0>, 0);
    nativeProperty(vm, proto, "bottom", getFarEdge<1>, setFarEdge<1>, 0);
    nativeProperty(vm, proto, "size", getSize, setSize, 0);
    nativeProperty(vm, proto, "topLeft", getTopLeft, setTopLeft, 0);
    nativeProperty(vm, proto, "bottomRight", getBottomRight, setBottomRight, 0);
    for (SwfAvm1Object::Property &p : proto->properties())
        if (p.name != QLatin1String("constructor"))
            p.flags &= ~K::DontEnum;
}

} // namespace vantor::avm1builtins
