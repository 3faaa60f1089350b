// The properties of the flash.filters classes: each reads and sets a
// filter's state as Flash Player keeps it (colours as 24-bit numbers,
// alphas as bytes, blurs within 0..255, strengths in 256ths below 256, qualities 0..15,
// angles in radians shown in degrees, names out of a fixed set).
#include "player/SwfAvm1BitmapFilter.h"

#include "player/SwfAvm1.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vantor::avm1builtins {

namespace {

using F = SwfAvm1BitmapFilter;
constexpr int MaxByte = 255;
constexpr quint32 ColorMask = 0xFFFFFF;
constexpr double FullTurn = 360;
constexpr int MaxDisplacementScale = 65535;
constexpr int MaxConvolutionMatrix = F::MaxMatrixSide * F::MaxMatrixSide;

bool absent(const V &v)
{
    return v.type == V::Undefined || v.type == V::Null;
}

// An alpha within 0..1 as a byte: the colour alphas drop the fraction, the
// gradient ones round it. NaN is none.
int alphaByte(double v, bool round)
{
    v = std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
    return int(round ? std::lround(v * MaxByte) : std::trunc(v * MaxByte));
}

// How many elements an array (or string) says it has, within 0..most.
int lengthOf(SwfAvm1 &vm, const V &v, int most)
{
    return std::clamp(vm.toInt32(vm.getMember(v, QStringLiteral("length"))), 0, most);
}

V element(SwfAvm1 &vm, const V &v, int i)
{
    return vm.getMember(v, QString::number(i));
}

// Numbers, whole numbers and colours alike.
template <auto M> V getNumber(SwfAvm1 &, const V &self, const Args &)
{
    const F *f = filterOf(self);
    return f ? V::number(double(f->*M)) : V();
}

template <double F::*M> V setNumber(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (F *f = filterOf(self))
        f->*M = vm.toNumber(arg(a, 0));
    return V();
}

// The colour and convolution numbers are kept in single precision, as the
// player's filters hold them.
double single(double v)
{
    return double(float(v));
}

// A strength is kept in 256ths, below 256: what is not above 0 (NaN too) is 0.
constexpr double StrengthSteps = 256;
constexpr double MostStrengthSteps = 0xFF00;

V setStrength(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (F *f = filterOf(self)) {
        const double v = vm.toNumber(arg(a, 0)) * StrengthSteps;
        const double steps = v > 0 ? std::min(std::floor(v), MostStrengthSteps) : 0;
        f->strength = steps / StrengthSteps;
    }
    return V();
}

template <double F::*M> V setSingle(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (F *f = filterOf(self))
        f->*M = single(vm.toNumber(arg(a, 0)));
    return V();
}

// NaN is kept, but the gradient and displacement map filters hold it as
// the least value.
bool nanAsLeast(const F &f)
{
    return f.kind == F::GradientBevel || f.kind == F::GradientGlow || f.kind == F::DisplacementMap;
}

template <double F::*M, int Lo, int Hi> V setClamped(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (F *f = filterOf(self)) {
        const double v = vm.toNumber(arg(a, 0));
        f->*M = !std::isnan(v) ? std::clamp(v, double(Lo), double(Hi)) : nanAsLeast(*f) ? double(Lo) : v;
    }
    return V();
}

// A displacement map's scales are single-precision numbers within ±65535.
template <double F::*M> V setScale(SwfAvm1 &vm, const V &self, const Args &a)
{
    setClamped<M, -MaxDisplacementScale, MaxDisplacementScale>(vm, self, a);
    if (F *f = filterOf(self))
        f->*M = single(f->*M);
    return V();
}

template <int F::*M> V setInt(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (F *f = filterOf(self))
        f->*M = vm.toInt32(arg(a, 0));
    return V();
}

// A convolution matrix holds at least its sides' product of numbers.
void fillMatrix(F &f)
{
    const qsizetype cells = qsizetype(f.matrixX) * f.matrixY;
    if (f.matrix.size() < cells)
        f.matrix.resize(cells, 0.0);
}

template <int F::*M, int Lo, int Hi> V setIntClamped(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (F *f = filterOf(self)) {
        f->*M = std::clamp(int(vm.toInt32(arg(a, 0))), Lo, Hi);
        if (f->kind == F::Convolution)
            fillMatrix(*f);
    }
    return V();
}

template <quint32 F::*M> V setColor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (F *f = filterOf(self))
        f->*M = quint32(vm.toInt32(arg(a, 0))) & ColorMask;
    return V();
}

template <int F::*M> V getAlpha(SwfAvm1 &, const V &self, const Args &)
{
    const F *f = filterOf(self);
    return f ? V::number(double(f->*M) / MaxByte) : V();
}

template <int F::*M> V setAlpha(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (F *f = filterOf(self))
        f->*M = alphaByte(vm.toNumber(arg(a, 0)), false);
    return V();
}

template <bool F::*M> V getBool(SwfAvm1 &, const V &self, const Args &)
{
    const F *f = filterOf(self);
    return f ? V::boolean(f->*M) : V();
}

template <bool F::*M> V setBool(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (F *f = filterOf(self))
        f->*M = vm.toBool(arg(a, 0));
    return V();
}

template <QString F::*M> V getName(SwfAvm1 &, const V &self, const Args &)
{
    const F *f = filterOf(self);
    return f ? V::string(f->*M) : V();
}

// A name out of a set, or the fallback for anything else (case counts).
template <QString F::*M> void setName(SwfAvm1 &vm, const V &self, const Args &a,
                                      std::initializer_list<const char *> names, const char *fallback)
{
    F *f = filterOf(self);
    if (!f)
        return;
    const QString s = vm.toString(arg(a, 0));
    for (const char *n : names)
        if (s == QLatin1String(n)) {
            f->*M = s;
            return;
        }
    f->*M = QString::fromLatin1(fallback);
}

V setType(SwfAvm1 &vm, const V &self, const Args &a)
{
    setName<&F::type>(vm, self, a, {"inner", "outer", "full"}, "full");
    return V();
}

V setMode(SwfAvm1 &vm, const V &self, const Args &a)
{
    setName<&F::mode>(vm, self, a, {"wrap", "clamp", "ignore", "color"}, "wrap");
    return V();
}

V getAngle(SwfAvm1 &, const V &self, const Args &)
{
    const F *f = filterOf(self);
    return f ? V::number(f->angle * 180 / std::numbers::pi) : V();
}

V setAngle(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (F *f = filterOf(self))
        f->angle = std::fmod(vm.toNumber(arg(a, 0)), FullTurn) * std::numbers::pi / 180;
    return V();
}

V numberArray(SwfAvm1 &vm, const auto &values, int count, double scale = 1)
{
    QVector<V> out;
    for (int i = 0; i < count; ++i)
        out << V::number(double(values[i]) / scale);
    return V::object(vm.newArray(out));
}

V getColors(SwfAvm1 &vm, const V &self, const Args &)
{
    const F *f = filterOf(self);
    return f ? numberArray(vm, f->colors, f->stops) : V();
}

V getAlphas(SwfAvm1 &vm, const V &self, const Args &)
{
    const F *f = filterOf(self);
    return f ? numberArray(vm, f->alphas, f->stops, MaxByte) : V();
}

V getRatios(SwfAvm1 &vm, const V &self, const Args &)
{
    const F *f = filterOf(self);
    return f ? numberArray(vm, f->ratios, f->stops) : V();
}

// The colours set how many stops a gradient has; the alphas and ratios of
// stops beyond what they had keep what they held before.
V setColors(SwfAvm1 &vm, const V &self, const Args &a)
{
    F *f = filterOf(self);
    const V v = arg(a, 0);
    if (!f || absent(v))
        return V();
    f->stops = lengthOf(vm, v, F::MaxGradientStops);
    for (int i = 0; i < f->stops; ++i)
        f->colors[i] = quint32(vm.toInt32(element(vm, v, i))) & ColorMask;
    return V();
}

// Only an array (an object) sets the alphas; one that is not a finite
// number, or missing, is opaque.
V setAlphas(SwfAvm1 &vm, const V &self, const Args &a)
{
    F *f = filterOf(self);
    const V v = arg(a, 0);
    if (!f || !v.isObject())
        return V();
    for (int i = 0; i < f->stops; ++i) {
        const double alpha = vm.toNumber(element(vm, v, i));
        f->alphas[i] = std::isfinite(alpha) ? alphaByte(alpha, true) : MaxByte;
    }
    return V();
}

// Fewer ratios than stops drop the stops beyond them; only an array (an
// object) sets them.
V setRatios(SwfAvm1 &vm, const V &self, const Args &a)
{
    F *f = filterOf(self);
    const V v = arg(a, 0);
    if (!f || !v.isObject())
        return V();
    f->stops = std::min(f->stops, lengthOf(vm, v, F::MaxGradientStops));
    for (int i = 0; i < f->stops; ++i)
        f->ratios[i] = std::clamp(int(vm.toInt32(element(vm, v, i))), 0, MaxByte);
    return V();
}

V getMatrix(SwfAvm1 &vm, const V &self, const Args &)
{
    const F *f = filterOf(self);
    return f ? numberArray(vm, f->matrix, int(f->matrix.size())) : V();
}

// A colour matrix always has its twenty numbers; a convolution matrix as
// many as it is given, and at least its sides' product.
V setMatrix(SwfAvm1 &vm, const V &self, const Args &a)
{
    F *f = filterOf(self);
    const V v = arg(a, 0);
    if (!f || absent(v))
        return V();
    const bool colorMatrix = f->kind == F::ColorMatrix;
    const int count = colorMatrix ? F::ColorMatrixSize : lengthOf(vm, v, MaxConvolutionMatrix);
    f->matrix.resize(count);
    for (int i = 0; i < count; ++i)
        f->matrix[i] = single(vm.toNumber(element(vm, v, i)));
    if (!colorMatrix)
        fillMatrix(*f);
    return V();
}

V getMapBitmap(SwfAvm1 &, const V &self, const Args &)
{
    const F *f = filterOf(self);
    return f ? f->mapBitmap : V();
}

V geomMember(SwfAvm1 &vm, const char *package, const char *name)
{
    return vm.getMember(vm.getVariable(QString::fromLatin1(package)), QString::fromLatin1(name));
}

// Only a BitmapData is taken as the map.
V setMapBitmap(SwfAvm1 &vm, const V &self, const Args &a)
{
    F *f = filterOf(self);
    const V v = arg(a, 0);
    const V bitmapData = geomMember(vm, "flash.display", "BitmapData");
    if (f && v.isObject() && bitmapData.isObject() && vm.instanceOf(v, bitmapData.o))
        f->mapBitmap = v;
    return V();
}

// A new Point at each read: changing it leaves the filter as it is.
V getMapPoint(SwfAvm1 &vm, const V &self, const Args &)
{
    const F *f = filterOf(self);
    if (!f)
        return V();
    return V::object(newPoint(vm, f->mapX, f->mapY));
}

// A coordinate cut to a whole number; NaN and what lies beyond 32 bits is
// the lowest integer.
int mapCoordinate(double v)
{
    constexpr double Low = -2147483648.0, High = 2147483647.0;
    return v >= Low && v <= High ? int(v) : std::numeric_limits<int>::min();
}

// The x and y the object holds as its own members; anything without both
// of them puts the map at 0, 0.
V setMapPoint(SwfAvm1 &vm, const V &self, const Args &a)
{
    F *f = filterOf(self);
    if (!f || a.isEmpty())
        return V();
    const V v = a[0];
    const SwfAvm1Object::Property *x = v.isObject() ? v.o->find(QStringLiteral("x")) : nullptr;
    const SwfAvm1Object::Property *y = v.isObject() ? v.o->find(QStringLiteral("y")) : nullptr;
    if (!x || x->getter || !y || y->getter) {
        f->mapX = f->mapY = 0;
        return V();
    }
    f->mapX = mapCoordinate(vm.toNumber(x->value));
    f->mapY = mapCoordinate(vm.toNumber(y->value));
    return V();
}

const FilterProperty Properties[] = {
    {"distance", getNumber<&F::distance>, setNumber<&F::distance>},
    {"angle", getAngle, setAngle},
    {"blurX", getNumber<&F::blurX>, setClamped<&F::blurX, 0, MaxByte>},
    {"blurY", getNumber<&F::blurY>, setClamped<&F::blurY, 0, MaxByte>},
    {"strength", getNumber<&F::strength>, setStrength},
    {"quality", getNumber<&F::quality>, setIntClamped<&F::quality, 0, F::MaxMatrixSide>},
    {"color", getNumber<&F::color>, setColor<&F::color>},
    {"alpha", getAlpha<&F::alpha>, setAlpha<&F::alpha>},
    {"shadowColor", getNumber<&F::color>, setColor<&F::color>},
    {"shadowAlpha", getAlpha<&F::alpha>, setAlpha<&F::alpha>},
    {"highlightColor", getNumber<&F::highlightColor>, setColor<&F::highlightColor>},
    {"highlightAlpha", getAlpha<&F::highlightAlpha>, setAlpha<&F::highlightAlpha>},
    {"inner", getBool<&F::inner>, setBool<&F::inner>},
    {"knockout", getBool<&F::knockout>, setBool<&F::knockout>},
    {"hideObject", getBool<&F::hideObject>, setBool<&F::hideObject>},
    {"preserveAlpha", getBool<&F::preserveAlpha>, setBool<&F::preserveAlpha>},
    {"clamp", getBool<&F::clamp>, setBool<&F::clamp>},
    {"type", getName<&F::type>, setType},
    {"colors", getColors, setColors},
    {"alphas", getAlphas, setAlphas},
    {"ratios", getRatios, setRatios},
    {"matrix", getMatrix, setMatrix},
    {"matrixX", getNumber<&F::matrixX>, setIntClamped<&F::matrixX, 0, F::MaxMatrixSide>},
    {"matrixY", getNumber<&F::matrixY>, setIntClamped<&F::matrixY, 0, F::MaxMatrixSide>},
    {"divisor", getNumber<&F::divisor>, setSingle<&F::divisor>},
    {"bias", getNumber<&F::bias>, setSingle<&F::bias>},
    {"mapBitmap", getMapBitmap, setMapBitmap},
    {"mapPoint", getMapPoint, setMapPoint},
    {"componentX", getNumber<&F::componentX>, setInt<&F::componentX>},
    {"componentY", getNumber<&F::componentY>, setInt<&F::componentY>},
    {"scaleX", getNumber<&F::scaleX>, setScale<&F::scaleX>},
    {"scaleY", getNumber<&F::scaleY>, setScale<&F::scaleY>},
    {"mode", getName<&F::mode>, setMode},
};

} // namespace

const FilterProperty *filterProperty(const char *name)
{
    for (const FilterProperty &p : Properties)
        if (qstrcmp(p.name, name) == 0)
            return &p;
    return nullptr;
}

} // namespace vantor::avm1builtins
