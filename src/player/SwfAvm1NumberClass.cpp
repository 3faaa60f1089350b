// Number: the constructor, its constants and Number.prototype.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <cmath>
#include <limits>

namespace vantor::avm1builtins {

namespace {

V numberConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    const double n = a.isEmpty() ? 0 : vm.toNumber(a[0]);
    if (constructsSelf(vm, self, K::Boxed)) {
        self.o->primitive = V::number(n);
        return self;
    }
    return V::number(n);
}

V numberToString(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!holdsPrimitiveOf(self, V::Number))
        return V();
    const double n = vm.toNumber(unboxed(self));
    // The radix is cut toward zero, never wrapped round 32 bits: one past
    // 2 to 36 (NaN among them) writes the number in decimal.
    const double given = a.isEmpty() ? 10 : std::trunc(vm.toNumber(a[0]));
    const int radix = given >= 2 && given <= 36 ? int(given) : 10;
    if (radix == 10)
        return V::string(SwfAvm1Value::numberToString(n));
    // In another radix the number is written as a 32-bit integer, NaN and
    // one that does not fit taken as the lowest. The player writes that one
    // with digits of its negative remainders (NaN.toString(16) is "-(0000000").
    constexpr double Low = -2147483648.0, High = 2147483647.0;
    qint32 v = n >= Low && n <= High ? qint32(n) : std::numeric_limits<qint32>::min();
    if (v == 0)
        return V::string(QStringLiteral("0"));
    const bool negative = v < 0;
    if (negative)
        v = qint32(0u - quint32(v));
    QByteArray digits;
    while (v != 0) {
        const int d = v % radix;
        v /= radix;
        digits.prepend(char(d < 10 ? '0' + d : 'a' + d - 10));
    }
    if (negative)
        digits.prepend('-');
    return V::string(QString::fromLatin1(digits));
}

V numberValueOf(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!holdsPrimitiveOf(self, V::Number))
        return V();
    return V::number(vm.toNumber(unboxed(self)));
}

} // namespace

void installNumber(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *np = vm.numberProto;
    SwfAvm1Object *numberCtor = ctor(vm, g, "Number", numberConstructor, np, K::Boxed);
    // The constants can be neither listed, deleted nor written.
    constexpr int Constant = K::DontEnum | K::DontDelete | K::ReadOnly;
    numberCtor->set(QStringLiteral("MAX_VALUE"), V::number(std::numeric_limits<double>::max()), Constant);
    numberCtor->set(QStringLiteral("MIN_VALUE"), V::number(std::numeric_limits<double>::denorm_min()), Constant);
    numberCtor->set(QStringLiteral("NaN"), V::number(NaN), Constant);
    numberCtor->set(QStringLiteral("POSITIVE_INFINITY"), V::number(INFINITY), Constant);
    numberCtor->set(QStringLiteral("NEGATIVE_INFINITY"), V::number(-INFINITY), Constant);
    vm.method(np, "toString", numberToString, 1);
    vm.method(np, "valueOf", numberValueOf);
}

} // namespace vantor::avm1builtins
