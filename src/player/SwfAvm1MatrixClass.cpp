// flash.geom.Matrix: the affine matrix a, b, c, d, tx, ty that
// BitmapData.draw places its source with, and what scripts build it with
// (SWF 8 on). The methods work as the player's own script of the class
// does: in full double precision, members read and set in its order, +
// joining texts, and through the matrix's own methods where it calls them.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <cmath>
#include <utility>

namespace vantor::avm1builtins {

namespace {

constexpr const char *Members[] = {"a", "b", "c", "d", "tx", "ty"};
constexpr int MemberCount = 6;
// A gradient box maps the gradient square of 1638.4 pixels a side onto the box.
constexpr double GradientSquare = 1638.4;

V number(double v)
{
    return V::number(v);
}

// a * b and a * b + c, as a script's operators work them out.
V times(SwfAvm1 &vm, const V &object, const char *name, const V &other, const char *otherName)
{
    const V mine = memberOf(vm, object, name);
    return scriptTimes(vm, mine, memberOf(vm, other, otherName));
}

V negated(SwfAvm1 &vm, const V &v)
{
    return number(-vm.toNumber(v));
}

// A new Matrix of the running side's class holding the six values as they are.
SwfAvm1Object *newMatrixOf(SwfAvm1 &vm, const V (&values)[MemberCount])
{
    SwfAvm1Object *m = vm.newObject(packageClassPrototype(vm, QStringLiteral("flash.geom"), QStringLiteral("Matrix")));
    for (int i = 0; i < MemberCount; ++i)
        m->set(QString::fromLatin1(Members[i]), values[i]);
    return m;
}

// identity's order: the diagonal, then the skew, then the move, each pair
// from its second member.
void makeIdentity(SwfAvm1 &vm, const V &self)
{
    const std::pair<const char *, double> order[] = {{"d", 1}, {"a", 1}, {"c", 0}, {"b", 0}, {"ty", 0}, {"tx", 0}};
    for (const auto &[name, value] : order)
        setMemberOf(vm, self, name, number(value));
}

V matrixConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    // With no arguments the identity; otherwise all six members, those not
    // given undefined.
    if (!self.isObject())
        return V();
    if (a.isEmpty()) {
        makeIdentity(vm, self);
        return self;
    }
    for (int i = 0; i < MemberCount; ++i)
        setMemberOf(vm, self, Members[i], arg(a, i));
    return self;
}

V matrixIdentity(SwfAvm1 &vm, const V &self, const Args &)
{
    makeIdentity(vm, self);
    return V();
}

V matrixClone(SwfAvm1 &vm, const V &self, const Args &)
{
    // The members are read from the last.
    V values[MemberCount];
    for (int i = MemberCount - 1; i >= 0; --i)
        values[i] = memberOf(vm, self, Members[i]);
    return V::object(newMatrixOf(vm, values));
}

V matrixTranslate(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V tx = memberOf(vm, self, "tx");
    setMemberOf(vm, self, "tx", vm.add2(tx, arg(a, 0)));
    const V ty = memberOf(vm, self, "ty");
    setMemberOf(vm, self, "ty", vm.add2(ty, arg(a, 1)));
    return V();
}

// This matrix followed by m; the skew terms only when either is skewed.
V matrixConcat(SwfAvm1 &vm, const V &self, const Args &args)
{
    const V m = arg(args, 0);
    V a = times(vm, self, "a", m, "a");
    V d = times(vm, self, "d", m, "d");
    V b = number(0), c = number(0);
    const V txScaled = times(vm, self, "tx", m, "a");
    V tx = vm.add2(txScaled, memberOf(vm, m, "tx"));
    const V tyScaled = times(vm, self, "ty", m, "d");
    V ty = vm.add2(tyScaled, memberOf(vm, m, "ty"));
    auto skewed = [&](const V &o, const char *name) { return !vm.equals2(memberOf(vm, o, name), number(0)); };
    if (skewed(self, "b") || skewed(self, "c") || skewed(m, "b") || skewed(m, "c")) {
        a = vm.add2(a, times(vm, self, "b", m, "c"));
        d = vm.add2(d, times(vm, self, "c", m, "b"));
        const V ab = times(vm, self, "a", m, "b");
        b = vm.add2(b, vm.add2(ab, times(vm, self, "b", m, "d")));
        const V ca = times(vm, self, "c", m, "a");
        c = vm.add2(c, vm.add2(ca, times(vm, self, "d", m, "c")));
        tx = vm.add2(tx, times(vm, self, "ty", m, "c"));
        ty = vm.add2(ty, times(vm, self, "tx", m, "b"));
    }
    const V values[] = {a, b, c, d, tx, ty};
    for (int i = 0; i < MemberCount; ++i)
        setMemberOf(vm, self, Members[i], values[i]);
    return V();
}

// A new Matrix of the values, concatenated through this one's own concat.
void concatWith(SwfAvm1 &vm, const V &self, const V (&values)[MemberCount])
{
    vm.callMethod(self, QStringLiteral("concat"), {V::object(newMatrixOf(vm, values))});
}

V matrixScale(SwfAvm1 &vm, const V &self, const Args &a)
{
    concatWith(vm, self, {arg(a, 0), number(0), number(0), arg(a, 1), number(0), number(0)});
    return V();
}

V matrixRotate(SwfAvm1 &vm, const V &self, const Args &a)
{
    const double q = vm.toNumber(arg(a, 0));
    const double cos = std::cos(q), sin = std::sin(q);
    concatWith(vm, self, {number(cos), number(sin), number(-sin), number(cos), number(0), number(0)});
    return V();
}

V matrixInvert(SwfAvm1 &vm, const V &self, const Args &)
{
    // A matrix without skew inverts its scales alone (a zero scale gives
    // infinities), the move from the new scales; a skewed one that cannot
    // be inverted becomes the identity, and the move of one that can goes
    // through its own deltaTransformPoint.
    auto isZero = [&](const char *name) { return vm.equals2(memberOf(vm, self, name), number(0)); };
    if (isZero("b") && isZero("c")) {
        setMemberOf(vm, self, "a", scriptOver(vm, number(1), memberOf(vm, self, "a")));
        setMemberOf(vm, self, "d", scriptOver(vm, number(1), memberOf(vm, self, "d")));
        setMemberOf(vm, self, "c", number(0));
        setMemberOf(vm, self, "b", number(0));
        for (const auto &[scale, move] : {std::pair{"a", "tx"}, std::pair{"d", "ty"}}) {
            const V inverted = negated(vm, memberOf(vm, self, scale));
            setMemberOf(vm, self, move, scriptTimes(vm, inverted, memberOf(vm, self, move)));
        }
        return V();
    }
    const V a = memberOf(vm, self, "a");
    const V b = memberOf(vm, self, "b");
    const V c = memberOf(vm, self, "c");
    const V d = memberOf(vm, self, "d");
    const double det = vm.toNumber(scriptMinus(vm, scriptTimes(vm, a, d), scriptTimes(vm, b, c)));
    if (det == 0) {
        makeIdentity(vm, self);
        return V();
    }
    const V inverse = number(1 / det);
    setMemberOf(vm, self, "a", scriptTimes(vm, d, inverse));
    setMemberOf(vm, self, "b", scriptTimes(vm, negated(vm, b), inverse));
    setMemberOf(vm, self, "c", scriptTimes(vm, negated(vm, c), inverse));
    setMemberOf(vm, self, "d", scriptTimes(vm, a, inverse));
    const V ty = memberOf(vm, self, "ty");
    const V tx = memberOf(vm, self, "tx");
    const V moved = vm.callMethod(self, QStringLiteral("deltaTransformPoint"), {V::object(newPointOf(vm, tx, ty))});
    setMemberOf(vm, self, "tx", negated(vm, memberOf(vm, moved, "x")));
    setMemberOf(vm, self, "ty", negated(vm, memberOf(vm, moved, "y")));
    return V();
}

// Rotated, then scaled, then moved: through this matrix's own identity,
// rotate and scale; the move is kept as given. The rotation is not
// optional: without it the matrix is NaN.
V matrixCreateBox(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V tx = a.size() > 3 ? a[3] : number(0);
    const V ty = a.size() > 4 ? a[4] : number(0);
    vm.callMethod(self, QStringLiteral("identity"), {});
    vm.callMethod(self, QStringLiteral("rotate"), {arg(a, 2)});
    vm.callMethod(self, QStringLiteral("scale"), {arg(a, 0), arg(a, 1)});
    setMemberOf(vm, self, "tx", tx);
    setMemberOf(vm, self, "ty", ty);
    return V();
}

// The box around the gradient square, through this matrix's own
// createBox; the centre is worked out from y, and + joins texts.
V matrixCreateGradientBox(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V width = arg(a, 0), height = arg(a, 1);
    const V rotation = a.size() > 2 ? a[2] : number(0);
    const V tx = a.size() > 3 ? a[3] : number(0);
    const V ty = a.size() > 4 ? a[4] : number(0);
    const V boxY = vm.add2(ty, scriptOver(vm, height, number(2)));
    const V boxX = vm.add2(tx, scriptOver(vm, width, number(2)));
    const V scaleY = scriptOver(vm, height, number(GradientSquare));
    const V scaleX = scriptOver(vm, width, number(GradientSquare));
    vm.callMethod(self, QStringLiteral("createBox"), {scaleX, scaleY, rotation, boxX, boxY});
    return V();
}

// transformPoint and deltaTransformPoint work out y first: d * y + b * x
// (+ ty), then a * x + c * y (+ tx).
template <bool Moved> V matrixTransformPoint(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V p = arg(a, 0);
    auto coordinate = [&](const char *along, const char *pAlong, const char *across, const char *pAcross,
                          const char *move) {
        const V first = times(vm, self, along, p, pAlong);
        V sum = vm.add2(first, times(vm, self, across, p, pAcross));
        if (Moved)
            sum = vm.add2(sum, memberOf(vm, self, move));
        return sum;
    };
    const V y = coordinate("d", "y", "b", "x", "ty");
    const V x = coordinate("a", "x", "c", "y", "tx");
    return V::object(newPointOf(vm, x, y));
}

V matrixToString(SwfAvm1 &vm, const V &self, const Args &)
{
    V text = V::string(QStringLiteral("("));
    for (int i = 0; i < MemberCount; ++i) {
        text = vm.add2(text, V::string(QString::fromLatin1(i ? ", " : "") + QLatin1String(Members[i]) + u'='));
        text = vm.add2(text, memberOf(vm, self, Members[i]));
    }
    return vm.add2(text, V::string(QStringLiteral(")")));
}

} // namespace

void installMatrix(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *geom = packageObject(vm, g, QStringLiteral("flash.geom"), OnlyFromSwf8);
    SwfAvm1Object *proto = classPrototype(vm, geom, "Matrix", matrixConstructor);
    installMethods(vm, proto, {
        {"toString", matrixToString}, {"identity", matrixIdentity}, {"clone", matrixClone}, {"scale", matrixScale, 2},
        {"rotate", matrixRotate, 1}, {"translate", matrixTranslate, 2}, {"concat", matrixConcat, 1},
        {"invert", matrixInvert}, {"createBox", matrixCreateBox, 5}, {"createGradientBox", matrixCreateGradientBox, 5},
        {"transformPoint", matrixTransformPoint<true>, 1}, {"deltaTransformPoint", matrixTransformPoint<false>, 1},
    });
    for (SwfAvm1Object::Property &p : proto->properties())
        if (p.name != QLatin1String("constructor"))
            p.flags &= ~K::DontEnum;
}

} // namespace vantor::avm1builtins
