// flash.filters: the bitmap filters' classes. This player draws no filter
// a script makes; each keeps the settings it was made with (Flash Player's
// defaults for those not given) under their names, and clones.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

// Builds the script classes of flash.filters from one table, so a class is a row of names, kinds
// and defaults rather than code of its own. Installing walks the table and makes a constructor and
// a prototype for each row, all of them under a shared base prototype that carries clone.
// Constructing an object walks its row again, turning each argument or its default into a plain
// property on the object. Cloning does not look at the table: it copies the properties the object
// has at that moment, including those a script changed or added.
enum class Setting { Number, Bool, Text, List, Point, Bitmap };

struct Parameter {
    const char *name;
    Setting kind;
    // For a Bool, anything but 0 means true.
    double number = 0;           // Number, Bool
    const char *text = nullptr;  // Text; List: numbers split by commas
};

// Each row must be initialised in place in the table. An initializer_list only refers to its
// numbers, so one copied from a temporary would be left pointing at a dead array.
struct FilterClass {
    const char *name;
    std::initializer_list<Parameter> parameters; // in the constructor's order
};

using S = Setting;
constexpr double White = 0xFFFFFF, Red = 0xFF0000;

// The place of a parameter in its row is the place of its argument, so moving one changes what
// scripts' calls mean. The default colour matrix is four rows of five with ones at indexes 0, 6,
// 12 and 18, which leaves colours unchanged.
const FilterClass Filters[] = {
    {"BevelFilter",
     {{"distance", S::Number, 4}, {"angle", S::Number, 45}, {"highlightColor", S::Number, White},
      {"highlightAlpha", S::Number, 1}, {"shadowColor", S::Number, 0}, {"shadowAlpha", S::Number, 1},
      {"blurX", S::Number, 4}, {"blurY", S::Number, 4}, {"strength", S::Number, 1}, {"quality", S::Number, 1},
      {"type", S::Text, 0, "inner"}, {"knockout", S::Bool, 0}}},
    {"BlurFilter", {{"blurX", S::Number, 4}, {"blurY", S::Number, 4}, {"quality", S::Number, 1}}},
    {"ColorMatrixFilter", {{"matrix", S::List, 0, "1,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,1,0"}}},
    {"ConvolutionFilter",
     {{"matrixX", S::Number, 0}, {"matrixY", S::Number, 0}, {"matrix", S::List, 0, ""}, {"divisor", S::Number, 1},
      {"bias", S::Number, 0}, {"preserveAlpha", S::Bool, 1}, {"clamp", S::Bool, 1}, {"color", S::Number, 0},
      {"alpha", S::Number, 0}}},
    {"DisplacementMapFilter",
     {{"mapBitmap", S::Bitmap}, {"mapPoint", S::Point}, {"componentX", S::Number, 0}, {"componentY", S::Number, 0},
      {"scaleX", S::Number, 0}, {"scaleY", S::Number, 0}, {"mode", S::Text, 0, "wrap"}, {"color", S::Number, 0},
      {"alpha", S::Number, 0}}},
    {"DropShadowFilter",
     {{"distance", S::Number, 4}, {"angle", S::Number, 45}, {"color", S::Number, 0}, {"alpha", S::Number, 1},
      {"blurX", S::Number, 4}, {"blurY", S::Number, 4}, {"strength", S::Number, 1}, {"quality", S::Number, 1},
      {"inner", S::Bool, 0}, {"knockout", S::Bool, 0}, {"hideObject", S::Bool, 0}}},
    {"GlowFilter",
     {{"color", S::Number, Red}, {"alpha", S::Number, 1}, {"blurX", S::Number, 6}, {"blurY", S::Number, 6},
      {"strength", S::Number, 2}, {"quality", S::Number, 1}, {"inner", S::Bool, 0}, {"knockout", S::Bool, 0}}},
    {"GradientBevelFilter",
     {{"distance", S::Number, 4}, {"angle", S::Number, 45}, {"colors", S::List, 0, ""}, {"alphas", S::List, 0, ""},
      {"ratios", S::List, 0, ""}, {"blurX", S::Number, 4}, {"blurY", S::Number, 4}, {"strength", S::Number, 1},
      {"quality", S::Number, 1}, {"type", S::Text, 0, "inner"}, {"knockout", S::Bool, 0}}},
    {"GradientGlowFilter",
     {{"distance", S::Number, 4}, {"angle", S::Number, 45}, {"colors", S::List, 0, ""}, {"alphas", S::List, 0, ""},
      {"ratios", S::List, 0, ""}, {"blurX", S::Number, 4}, {"blurY", S::Number, 4}, {"strength", S::Number, 1},
      {"quality", S::Number, 1}, {"type", S::Text, 0, "outer"}, {"knockout", S::Bool, 0}}},
};

// No filter reads more than a few hundred numbers of a list (a 15 x 15
// convolution matrix); a longer one given is cut here.
constexpr qint32 MaxListItems = 65536;

// A list given is copied (a filter keeps its own); the default is made anew.
V listSetting(SwfAvm1 &vm, const V &given, const char *fallback)
{
    Args items;
    // Anything but an object, a plain number for instance, gets the default. An empty default
    // splits into no parts and gives an empty array.
    if (given.isObject()) {
        const qint32 length = vm.toInt32(vm.getMember(given, QStringLiteral("length")));
        // A length of 100000 stops at 65536 items, and a zero or negative one gives an empty
        // array.
        for (qint32 i = 0; i < qMin(length, MaxListItems) && !vm.aborted(); ++i)
            items << vm.getMember(given, QString::number(i));
    } else {
        for (const QString &n : QString::fromLatin1(fallback).split(u',', Qt::SkipEmptyParts))
            items << V::number(n.toDouble());
    }
    return V::object(vm.newArray(items));
}

// Values are converted to their kind but not held to a range: a quality of 99 stays 99.
V setting(SwfAvm1 &vm, const Parameter &p, const V &given)
{
    const bool missing = given.isNil();
    switch (p.kind) {
    case S::Number:
        return V::number(missing ? p.number : vm.toNumber(given));
    case S::Bool:
        return V::boolean(missing ? p.number != 0 : vm.toBool(given));
    case S::Text:
        return V::string(missing ? QString::fromLatin1(p.text) : vm.toString(given));
    case S::List:
        return listSetting(vm, given, p.text);
    case S::Point:
        // A given object is kept itself, not copied, and is not checked to be a Point.
        return given.isObject() ? given : V::object(newPoint(vm, 0, 0));
    case S::Bitmap:
        break;
    }
    // A bitmap has no default, so without an object the property is set to undefined.
    return given.isObject() ? given : V();
}

// The row is a template argument because a native constructor is a plain function with no room for
// data, so each class needs its own instance.
template <int Index> V filterConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!vm.constructing() || !self.isObject())
        return V();
    int i = 0;
    // For BlurFilter called with just 10, blurX becomes 10 while blurY and quality fall back to 4
    // and 1.
    for (const Parameter &p : Filters[Index].parameters)
        self.o->set(QString::fromLatin1(p.name), setting(vm, p, arg(a, i++)), K::DontEnum);
    return self;
}

V filterClone(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!self.isObject())
        return V();
    // Taking over the prototype makes the copy the same class without running its constructor.
    SwfAvm1Object *copy = vm.newObject(self.o->proto);
    for (const auto &p : self.o->properties())
        if (!p.getter && !p.setter)
            copy->set(p.name, p.value.isObject() && p.value.o->kind == K::Array ? listSetting(vm, p.value, "") : p.value,
                      p.flags);
    return V::object(copy);
}

// The fold over the comma runs in table order. Each class gets a fresh prototype whose parent is
// base, which is how it finds clone.
template <std::size_t... I>
void addFilters(SwfAvm1 &vm, SwfAvm1Object *package, SwfAvm1Object *base, std::index_sequence<I...>)
{
    (ctor(vm, package, Filters[I].name, filterConstructor<int(I)>, vm.newObject(base)), ...);
}

} // namespace

void installFilters(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *filters = packageObject(vm, g, QStringLiteral("flash.filters"), OnlyFromSwf8);
    SwfAvm1Object *base = vm.newObject();
    ctor(vm, filters, "BitmapFilter", [](SwfAvm1 &, const V &, const Args &) { return V(); }, base);
    vm.method(base, "clone", filterClone);
    // The sequence is sized from the table, so a new row is installed without a change here.
    addFilters(vm, filters, base, std::make_index_sequence<std::size(Filters)>());
}

} // namespace vantor::avm1builtins
