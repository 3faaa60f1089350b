// Math: its constants and functions.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <QRandomGenerator>
#include <cmath>

namespace vantor::avm1builtins {

namespace {

// Every Math function converts its first two arguments and no more, then
// reads the ones it needs; a missing one reads as NaN. A throwing valueOf
// stops the conversions there.
struct MathArgs {
    double x = NaN;
    double y = NaN;
    // Counts the arguments passed, not those converted, so a call with three leaves 3 here. max
    // and min need it because a missing argument and one that converts to NaN look the same in x
    // and y.
    qsizetype count = 0;
};

MathArgs mathArgs(SwfAvm1 &vm, const Args &a)
{
    MathArgs m;
    m.count = a.size();
    if (!a.isEmpty())
        m.x = vm.toNumber(a[0]);
    // If the first conversion threw, y keeps its NaN and the caller still works out a result from
    // it.
    if (a.size() > 1 && !vm.throwing())
        m.y = vm.toNumber(a[1]);
    return m;
}

V mathAtan2(SwfAvm1 &vm, const V &, const Args &a)
{
    const MathArgs m = mathArgs(vm, a);
    // The first argument is the ordinate: atan2(1, 0) gives half of PI, about 1.5708.
    return V::number(std::atan2(m.x, m.y));
}

V mathPow(SwfAvm1 &vm, const V &, const Args &a)
{
    const MathArgs m = mathArgs(vm, a);
    return V::number(std::pow(m.x, m.y));
}

V mathMax(SwfAvm1 &vm, const V &, const Args &a)
{
    const MathArgs m = mathArgs(vm, a);
    if (m.count == 0)
        return V::number(-INFINITY);
    // A lone argument gives NaN, so max(5) is not 5. NaN is tested for first because std::max
    // compares with <, which is false for NaN: std::max(3, NaN) would return 3.
    return V::number(m.count < 2 || std::isnan(m.x) || std::isnan(m.y) ? NaN : std::max(m.x, m.y));
}

V mathMin(SwfAvm1 &vm, const V &, const Args &a)
{
    const MathArgs m = mathArgs(vm, a);
    if (m.count == 0)
        return V::number(INFINITY);
    // The same rules as in mathMax; std::min(3, NaN) would also return 3.
    return V::number(m.count < 2 || std::isnan(m.x) || std::isnan(m.y) ? NaN : std::min(m.x, m.y));
}

V mathRandom(SwfAvm1 &vm, const V &, const Args &a)
{
    // Converted only for the side effects, since a script's valueOf may run here; the values are
    // dropped.
    mathArgs(vm, a);
    return V::number(QRandomGenerator::global()->generateDouble());
}

} // namespace

void installMath(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *math = vm.newObject();
    // Math itself gets DontEnum alone, so the name can still be assigned over, unlike the locked
    // members below.
    g->set(QStringLiteral("Math"), V::object(math), K::DontEnum);
    const struct { const char *name; double value; } constants[] = {
        {"PI", M_PI}, {"E", M_E}, {"LN2", M_LN2}, {"LN10", M_LN10}, {"LOG2E", M_LOG2E}, {"LOG10E", M_LOG10E},
        {"SQRT1_2", M_SQRT1_2}, {"SQRT2", M_SQRT2}};
    for (const auto &c : constants)
        math->set(QString::fromLatin1(c.name), V::number(c.value), K::DontEnum | K::DontDelete | K::ReadOnly);
// The expression must name its argument x. The declared length is 1, yet mathArgs still converts a
// second argument if one is passed.
#define MATH1(name, expr)                                                                                              \
    vm.method(math, name, [](SwfAvm1 &vm, const V &, const Args &a) -> V {                                            \
        const double x = mathArgs(vm, a).x;                                                                            \
        return V::number(expr);                                                                                        \
    }, 1);
    // In this list round takes halves upwards: 2.5 gives 3 and -2.5 gives -2, where std::round
    // would give -3.
    MATH1("abs", std::fabs(x))
    MATH1("acos", std::acos(x))
    MATH1("asin", std::asin(x))
    MATH1("atan", std::atan(x))
    MATH1("ceil", std::ceil(x))
    MATH1("cos", std::cos(x))
    MATH1("exp", std::exp(x))
    MATH1("floor", std::floor(x))
    MATH1("log", std::log(x))
    MATH1("round", std::floor(x + 0.5))
    MATH1("sin", std::sin(x))
    MATH1("sqrt", std::sqrt(x))
    MATH1("tan", std::tan(x))
#undef MATH1
    installMethods(vm, math, {
        {"atan2", mathAtan2, 2}, {"pow", mathPow, 2}, {"max", mathMax, 2}, {"min", mathMin, 2}, {"random", mathRandom},
    });
    // Math's functions, like its constants, can be neither changed nor deleted.
    for (K::Property &p : math->properties())
        p.flags |= K::DontEnum | K::DontDelete | K::ReadOnly;
}

} // namespace vantor::avm1builtins
