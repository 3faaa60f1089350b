// flash.geom.Rectangle: x, y, width and height, the area bitmap methods
// take and give, with the edges and corners read and set through them and
// the tests and set operations of areas (SWF 8 on).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <cmath>

namespace vantor::avm1builtins {

namespace {

constexpr const char *Members[] = {"x", "y", "width", "height"};
constexpr int MemberCount = 4;

void store(SwfAvm1 &vm, const V &o, const char *name, const V &value)
{
    vm.setMember(o, QString::fromLatin1(name), value);
}

void store(SwfAvm1 &vm, const V &o, const char *name, double value)
{
    store(vm, o, name, V::number(value));
}

// An area's edges, read from its members as numbers.
struct Edges {
    double left, top, right, bottom;
};

Edges edgesOf(SwfAvm1 &vm, const V &o)
{
    const double x = numberMember(vm, o, "x"), y = numberMember(vm, o, "y");
    return {x, y, x + numberMember(vm, o, "width"), y + numberMember(vm, o, "height")};
}

bool anyNaN(const Edges &e)
{
    return std::isnan(e.left) || std::isnan(e.top) || std::isnan(e.right) || std::isnan(e.bottom);
}

// A rectangle given as an argument: anything but an object stands for an
// area of unknown edges.
Edges argumentEdges(SwfAvm1 &vm, const Args &a)
{
    const V other = arg(a, 0);
    return other.isObject() ? edgesOf(vm, other) : Edges{NaN, NaN, NaN, NaN};
}

SwfAvm1Object *madeRectangle(SwfAvm1 &vm, const V (&values)[MemberCount])
{
    SwfAvm1Object *r =
        vm.newObject(packageClassPrototype(vm, QStringLiteral("flash.geom"), QStringLiteral("Rectangle")));
    for (int i = 0; i < MemberCount; ++i)
        r->set(QString::fromLatin1(Members[i]), values[i]);
    return r;
}

V rectangleConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    // With no arguments an empty area at the origin; otherwise what is given,
    // a missing one undefined.
    if (!self.isObject())
        return V();
    for (int i = 0; i < MemberCount; ++i)
        store(vm, self, Members[i], a.isEmpty() ? V::number(0) : arg(a, i));
    return self;
}

V rectangleToString(SwfAvm1 &vm, const V &self, const Args &)
{
    auto member = [&](int i) { return vm.toString(vm.getMember(self, QString::fromLatin1(Members[i]))); };
    return V::string(QStringLiteral("(x=%1, y=%2, w=%3, h=%4)").arg(member(0), member(1), member(2), member(3)));
}

V rectangleIsEmpty(SwfAvm1 &vm, const V &self, const Args &)
{
    const double w = numberMember(vm, self, "width"), h = numberMember(vm, self, "height");
    return V::boolean(!(w > 0) || !(h > 0));
}

V rectangleSetEmpty(SwfAvm1 &vm, const V &self, const Args &)
{
    for (const char *m : Members)
        store(vm, self, m, 0);
    return V();
}

V rectangleClone(SwfAvm1 &vm, const V &self, const Args &)
{
    V values[MemberCount];
    for (int i = 0; i < MemberCount; ++i)
        values[i] = vm.getMember(self, QString::fromLatin1(Members[i]));
    return V::object(madeRectangle(vm, values));
}

// Whether a point lies inside: the left and top edges are in, the right
// and bottom ones out; a point of unknown place answers undefined.
V pointInside(SwfAvm1 &vm, const V &self, double x, double y)
{
    if (std::isnan(x) || std::isnan(y))
        return V();
    const Edges e = edgesOf(vm, self);
    return V::boolean(x >= e.left && x < e.right && y >= e.top && y < e.bottom);
}

V rectangleContains(SwfAvm1 &vm, const V &self, const Args &a)
{
    return pointInside(vm, self, vm.toNumber(arg(a, 0)), vm.toNumber(arg(a, 1)));
}

V rectangleContainsPoint(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V p = arg(a, 0);
    return pointInside(vm, self, numberMember(vm, p, "x"), numberMember(vm, p, "y"));
}

V rectangleContainsRectangle(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!arg(a, 0).isObject())
        return V();
    const Edges t = edgesOf(vm, self), o = edgesOf(vm, a[0]);
    if (anyNaN(o))
        return V();
    return V::boolean(o.left >= t.left && o.right <= t.right && o.top >= t.top && o.bottom <= t.bottom);
}

V rectangleIntersects(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!arg(a, 0).isObject())
        return V::boolean(false);
    const Edges t = edgesOf(vm, self), o = edgesOf(vm, a[0]);
    return V::boolean(t.left < o.right && t.right > o.left && t.top < o.bottom && t.bottom > o.top);
}

// The union's edge: unknown where either side's is, this side's first.
double outer(double mine, double theirs, bool least)
{
    if (std::isnan(mine))
        return mine;
    if (std::isnan(theirs))
        return theirs;
    return least ? std::min(mine, theirs) : std::max(mine, theirs);
}

V rectangleUnion(SwfAvm1 &vm, const V &self, const Args &a)
{
    const Edges t = edgesOf(vm, self), o = argumentEdges(vm, a);
    const double left = outer(t.left, o.left, true), top = outer(t.top, o.top, true);
    const double right = outer(t.right, o.right, false), bottom = outer(t.bottom, o.bottom, false);
    const V values[] = {V::number(left), V::number(top), V::number(right - left), V::number(bottom - top)};
    return V::object(madeRectangle(vm, values));
}

V rectangleIntersection(SwfAvm1 &vm, const V &self, const Args &a)
{
    // Areas that do not overlap (or of unknown edges) meet in the empty area at the origin.
    const Edges t = edgesOf(vm, self), o = argumentEdges(vm, a);
    Edges m{0, 0, 0, 0};
    if (!anyNaN(t) && !anyNaN(o))
        m = {std::max(t.left, o.left), std::max(t.top, o.top), std::min(t.right, o.right),
             std::min(t.bottom, o.bottom)};
    if (m.right <= m.left || m.bottom <= m.top)
        m = {0, 0, 0, 0};
    const V values[] = {V::number(m.left), V::number(m.top), V::number(m.right - m.left), V::number(m.bottom - m.top)};
    return V::object(madeRectangle(vm, values));
}

void inflateBy(SwfAvm1 &vm, const V &self, double dx, double dy)
{
    const double x = numberMember(vm, self, "x"), y = numberMember(vm, self, "y");
    const double w = numberMember(vm, self, "width"), h = numberMember(vm, self, "height");
    store(vm, self, "x", x - dx);
    store(vm, self, "y", y - dy);
    store(vm, self, "width", w + dx * 2);
    store(vm, self, "height", h + dy * 2);
}

void offsetBy(SwfAvm1 &vm, const V &self, double dx, double dy)
{
    const double x = numberMember(vm, self, "x"), y = numberMember(vm, self, "y");
    store(vm, self, "x", x + dx);
    store(vm, self, "y", y + dy);
}

using Change = void (*)(SwfAvm1 &, const V &, double, double);

// inflate and offset take dx and dy as two numbers; inflatePoint and
// offsetPoint as the x and y of a Point.
template <Change By, bool FromPoint> V changeBy(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (FromPoint)
        By(vm, self, numberMember(vm, arg(a, 0), "x"), numberMember(vm, arg(a, 0), "y"));
    else
        By(vm, self, vm.toNumber(arg(a, 0)), vm.toNumber(arg(a, 1)));
    return V();
}

V rectangleEquals(SwfAvm1 &vm, const V &self, const Args &a)
{
    // Equal members as they are, and the other a Rectangle itself.
    const V other = arg(a, 0);
    if (!other.isObject())
        return V::boolean(false);
    for (const char *m : Members)
        if (!identicalValues(vm.getMember(self, QString::fromLatin1(m)), vm.getMember(other, QString::fromLatin1(m))))
            return V::boolean(false);
    SwfAvm1Object *proto = packageClassPrototype(vm, QStringLiteral("flash.geom"), QStringLiteral("Rectangle"));
    for (SwfAvm1Object *p = other.o->proto; p; p = p->proto)
        if (p == proto)
            return V::boolean(true);
    return V::boolean(false);
}

V getLeft(SwfAvm1 &vm, const V &self, const Args &)
{
    return vm.getMember(self, QStringLiteral("x"));
}

V getTop(SwfAvm1 &vm, const V &self, const Args &)
{
    return vm.getMember(self, QStringLiteral("y"));
}

// Moving the left (top) edge keeps the right (bottom) one where it was.
template <int Axis> V setNearEdge(SwfAvm1 &vm, const V &self, const Args &a)
{
    const char *place = Axis == 0 ? "x" : "y";
    const char *extent = Axis == 0 ? "width" : "height";
    const V edge = arg(a, 0);
    const double old = numberMember(vm, self, place), size = numberMember(vm, self, extent);
    store(vm, self, place, edge);
    store(vm, self, extent, size + (old - vm.toNumber(edge)));
    return V();
}

template <int Axis> V getFarEdge(SwfAvm1 &vm, const V &self, const Args &)
{
    return V::number(Axis == 0 ? numberMember(vm, self, "x") + numberMember(vm, self, "width")
                               : numberMember(vm, self, "y") + numberMember(vm, self, "height"));
}

// Moving the right (bottom) edge keeps the left (top) one.
template <int Axis> V setFarEdge(SwfAvm1 &vm, const V &self, const Args &a)
{
    const double edge = a.isEmpty() ? NaN : vm.toNumber(a[0]);
    store(vm, self, Axis == 0 ? "width" : "height", edge - numberMember(vm, self, Axis == 0 ? "x" : "y"));
    return V();
}

V getSize(SwfAvm1 &vm, const V &self, const Args &)
{
    return V::object(newPointOf(vm, vm.getMember(self, QStringLiteral("width")),
                                vm.getMember(self, QStringLiteral("height"))));
}

V setSize(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V p = arg(a, 0);
    store(vm, self, "width", p.isObject() ? vm.getMember(p, QStringLiteral("x")) : V());
    store(vm, self, "height", p.isObject() ? vm.getMember(p, QStringLiteral("y")) : V());
    return V();
}

V getTopLeft(SwfAvm1 &vm, const V &self, const Args &)
{
    return V::object(newPointOf(vm, vm.getMember(self, QStringLiteral("x")), vm.getMember(self, QStringLiteral("y"))));
}

V setTopLeft(SwfAvm1 &vm, const V &self, const Args &a)
{
    // The corner moves, the opposite one stays.
    const V p = arg(a, 0);
    const V left = p.isObject() ? vm.getMember(p, QStringLiteral("x")) : V();
    const V top = p.isObject() ? vm.getMember(p, QStringLiteral("y")) : V();
    const double oldLeft = numberMember(vm, self, "x"), width = numberMember(vm, self, "width");
    const double oldTop = numberMember(vm, self, "y"), height = numberMember(vm, self, "height");
    store(vm, self, "x", left);
    store(vm, self, "y", top);
    store(vm, self, "width", width + (oldLeft - vm.toNumber(left)));
    store(vm, self, "height", height + (oldTop - vm.toNumber(top)));
    return V();
}

V getBottomRight(SwfAvm1 &vm, const V &self, const Args &)
{
    const Edges e = edgesOf(vm, self);
    return V::object(newPoint(vm, e.right, e.bottom));
}

V setBottomRight(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V p = arg(a, 0);
    const double right = numberMember(vm, p, "x"), bottom = numberMember(vm, p, "y");
    const double x = numberMember(vm, self, "x"), y = numberMember(vm, self, "y");
    store(vm, self, "width", right - x);
    store(vm, self, "height", bottom - y);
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
    nativeProperty(vm, proto, "left", getLeft, setNearEdge<0>, 0);
    nativeProperty(vm, proto, "top", getTop, setNearEdge<1>, 0);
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
