// flash.geom.Matrix: the affine matrix a, b, c, d, tx, ty that
// BitmapData.draw places its source with (SWF 8 on).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

constexpr const char *Members[] = {"a", "b", "c", "d", "tx", "ty"};
constexpr double Identity[] = {1, 0, 0, 1, 0, 0};
constexpr int MemberCount = 6;

void setMembers(SwfAvm1Object *o, const double (&values)[MemberCount])
{
    for (int i = 0; i < MemberCount; ++i)
        o->set(QString::fromLatin1(Members[i]), V::number(values[i]));
}

void readMembers(SwfAvm1 &vm, const V &self, double (&values)[MemberCount])
{
    for (int i = 0; i < MemberCount; ++i)
        values[i] = vm.toNumber(vm.getMember(self, QString::fromLatin1(Members[i])));
}

V matrixConstructor(SwfAvm1 &, const V &self, const Args &a)
{
    if (!self.isObject())
        return V();
    for (int i = 0; i < MemberCount; ++i)
        self.o->set(QString::fromLatin1(Members[i]), i < a.size() ? a[i] : V::number(Identity[i]));
    return self;
}

V matrixIdentity(SwfAvm1 &, const V &self, const Args &)
{
    if (self.isObject())
        setMembers(self.o, Identity);
    return V();
}

V matrixTranslate(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!self.isObject())
        return V();
    double m[MemberCount];
    readMembers(vm, self, m);
    m[4] += vm.toNumber(arg(a, 0));
    m[5] += vm.toNumber(arg(a, 1));
    setMembers(self.o, m);
    return V();
}

V matrixScale(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!self.isObject())
        return V();
    double m[MemberCount];
    readMembers(vm, self, m);
    const double sx = vm.toNumber(arg(a, 0)), sy = vm.toNumber(arg(a, 1));
    const double scales[] = {sx, sy, sx, sy, sx, sy};
    for (int i = 0; i < MemberCount; ++i)
        m[i] *= scales[i];
    setMembers(self.o, m);
    return V();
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
    SwfAvm1Object *proto = vm.newObject();
    ctor(vm, geom, "Matrix", matrixConstructor, proto);
    vm.method(proto, "identity", matrixIdentity);
    vm.method(proto, "scale", matrixScale, 2);
    vm.method(proto, "toString", matrixToString);
    vm.method(proto, "translate", matrixTranslate, 2);
}

} // namespace vantor::avm1builtins
