// flash.geom.Matrix: the affine matrix a, b, c, d, tx, ty that
// BitmapData.draw places its source with, and what scripts build it with
// (SWF 8 on). The methods work in full double precision on the members as
// numbers and write all six back.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <cmath>

namespace vantor::avm1builtins {

namespace {

constexpr const char *Members[] = {"a", "b", "c", "d", "tx", "ty"};
constexpr int MemberCount = 6;
// A gradient box maps the gradient square of 1638.4 pixels a side onto the box.
constexpr double GradientSquare = 1638.4;

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

void write(SwfAvm1 &vm, const V &self, const Affine &m)
{
    const double values[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    for (int i = 0; i < MemberCount; ++i)
        vm.setMember(self, QString::fromLatin1(Members[i]), V::number(values[i]));
}

Affine read(SwfAvm1 &vm, const V &self)
{
    double v[MemberCount];
    for (int i = 0; i < MemberCount; ++i)
        v[i] = vm.toNumber(vm.getMember(self, QString::fromLatin1(Members[i])));
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

// `first` applied, then `then`.
Affine followedBy(const Affine &first, const Affine &then)
{
    return {first.a * then.a + first.b * then.c,
            first.a * then.b + first.b * then.d,
            first.c * then.a + first.d * then.c,
            first.c * then.b + first.d * then.d,
            first.tx * then.a + first.ty * then.c + then.tx,
            first.tx * then.b + first.ty * then.d + then.ty};
}

V matrixConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    // With no arguments the identity; otherwise only the members given are made.
    if (!self.isObject())
        return V();
    if (a.isEmpty())
        write(vm, self, Affine());
    for (int i = 0; i < MemberCount && i < a.size(); ++i)
        vm.setMember(self, QString::fromLatin1(Members[i]), a[i]);
    return self;
}

V matrixIdentity(SwfAvm1 &vm, const V &self, const Args &)
{
    write(vm, self, Affine());
    return V();
}

V matrixClone(SwfAvm1 &vm, const V &self, const Args &)
{
    SwfAvm1Object *m = vm.newObject(packageClassPrototype(vm, QStringLiteral("flash.geom"), QStringLiteral("Matrix")));
    for (const char *name : Members)
        m->set(QString::fromLatin1(name), vm.getMember(self, QString::fromLatin1(name)));
    return V::object(m);
}

V matrixTranslate(SwfAvm1 &vm, const V &self, const Args &a)
{
    Affine m = read(vm, self);
    m.tx += vm.toNumber(arg(a, 0));
    m.ty += vm.toNumber(arg(a, 1));
    write(vm, self, m);
    return V();
}

V matrixScale(SwfAvm1 &vm, const V &self, const Args &a)
{
    const double sx = vm.toNumber(arg(a, 0)), sy = vm.toNumber(arg(a, 1));
    write(vm, self, followedBy(read(vm, self), {sx, 0, 0, sy, 0, 0}));
    return V();
}

V matrixRotate(SwfAvm1 &vm, const V &self, const Args &a)
{
    const double q = vm.toNumber(arg(a, 0));
    const double cos = std::cos(q), sin = std::sin(q);
    write(vm, self, followedBy(read(vm, self), {cos, sin, -sin, cos, 0, 0}));
    return V();
}

V matrixConcat(SwfAvm1 &vm, const V &self, const Args &a)
{
    const Affine mine = read(vm, self);
    const Affine other = read(vm, V::object(vm.toObject(arg(a, 0))));
    write(vm, self, followedBy(mine, other));
    return V();
}

V matrixInvert(SwfAvm1 &vm, const V &self, const Args &)
{
    // A matrix without skew inverts its scales alone (a zero scale gives
    // infinities); a skewed one that cannot be inverted becomes the identity.
    const Affine m = read(vm, self);
    Affine r;
    if (m.b == 0 && m.c == 0) {
        r.a = 1 / m.a;
        r.d = 1 / m.d;
        r.b = r.c = 0;
        r.tx = -r.a * m.tx;
        r.ty = -r.d * m.ty;
    } else {
        const double det = m.a * m.d - m.b * m.c;
        if (det != 0)
            r = {m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.ty - m.d * m.tx) / det,
                 (m.b * m.tx - m.a * m.ty) / det};
    }
    write(vm, self, r);
    return V();
}

// Rotated, then scaled, then moved: the box createBox and createGradientBox make.
Affine box(double sx, double sy, double rotation, double tx, double ty)
{
    const double cos = std::cos(rotation), sin = std::sin(rotation);
    return {cos * sx, sin * sy, -sin * sx, cos * sy, tx, ty};
}

double optionalNumber(SwfAvm1 &vm, const Args &a, int i)
{
    return i < a.size() ? vm.toNumber(a[i]) : 0;
}

V matrixCreateBox(SwfAvm1 &vm, const V &self, const Args &a)
{
    // The rotation is not optional: without it the matrix is NaN.
    write(vm, self,
          box(vm.toNumber(arg(a, 0)), vm.toNumber(arg(a, 1)), vm.toNumber(arg(a, 2)), optionalNumber(vm, a, 3),
              optionalNumber(vm, a, 4)));
    return V();
}

V matrixCreateGradientBox(SwfAvm1 &vm, const V &self, const Args &a)
{
    const double w = vm.toNumber(arg(a, 0)), h = vm.toNumber(arg(a, 1));
    write(vm, self,
          box(w / GradientSquare, h / GradientSquare, optionalNumber(vm, a, 2), optionalNumber(vm, a, 3) + w / 2,
              optionalNumber(vm, a, 4) + h / 2));
    return V();
}

template <bool Moved> V matrixTransformPoint(SwfAvm1 &vm, const V &self, const Args &a)
{
    const Affine m = read(vm, self);
    const V p = V::object(vm.toObject(arg(a, 0)));
    const double x = vm.toNumber(vm.getMember(p, QStringLiteral("x")));
    const double y = vm.toNumber(vm.getMember(p, QStringLiteral("y")));
    return V::object(newPoint(vm, x * m.a + y * m.c + (Moved ? m.tx : 0), x * m.b + y * m.d + (Moved ? m.ty : 0)));
}

V matrixToString(SwfAvm1 &vm, const V &self, const Args &)
{
    QStringList parts;
    for (const char *m : Members)
        parts << QStringLiteral("%1=%2").arg(QLatin1String(m), vm.toString(vm.getMember(self, QString::fromLatin1(m))));
    return V::string(u'(' + parts.join(QStringLiteral(", ")) + u')');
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
