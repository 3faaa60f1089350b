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
    const int radix = a.isEmpty() ? 10 : vm.toInt32(a[0]);
    if (radix == 10 || radix < 2 || radix > 36 || std::isnan(n) || std::isinf(n))
        return V::string(SwfAvm1Value::numberToString(n));
    // In another radix the number is written as a 32-bit integer; one that
    // does not fit is the lowest integer.
    constexpr double Low = -2147483648.0, High = 2147483647.0;
    const double whole = std::trunc(n);
    const qint64 written = whole >= Low && whole <= High ? qint64(whole) : qint64(Low);
    return V::string(QString::number(written, radix));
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
