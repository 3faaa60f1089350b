// flash.filters.BitmapFilter and the nine filter classes built on it
// (SWF 8 on): constructors that take their arguments in Flash Player's
// order, clone, and the `filters` of a MovieClip, read and set as copies.
#include "player/SwfAvm1BitmapFilter.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"

namespace vantor::avm1builtins {

namespace {

using F = SwfAvm1BitmapFilter;

// Builds the script side of the filter classes from one table: installation walks it to make a
// constructor and prototype per class, and the shared constructor template walks it to feed
// arguments to the property setters. Each filter object carries a native state, which filterOf
// finds again and newFilterObject copies into a fresh object. A clip keeps plain records instead,
// so reading or setting its filters converts between records and states, and a script's later
// changes to a filter reach the clip only when the array is assigned again.
constexpr quint32 GlowRed = 0xFF0000;
constexpr double GlowBlur = 6, GlowStrength = 2;

// A class: its name, its properties in the order a for-in loop lists them
// last to first, and the properties its constructor's arguments set.
struct FilterClass {
    F::Kind kind;
    const char *name;
    // Both lists are split on single spaces, and each name must be one that filterProperty knows,
    // because its result is used without a null check.
    const char *properties;
    const char *parameters;
};

const FilterClass Classes[] = {
    {F::Bevel, "BevelFilter",
     "distance angle highlightColor highlightAlpha shadowColor shadowAlpha quality strength knockout blurX blurY type",
     "distance angle highlightColor highlightAlpha shadowColor shadowAlpha blurX blurY strength quality type "
     "knockout"},
    {F::Blur, "BlurFilter", "blurX blurY quality", "blurX blurY quality"},
    {F::ColorMatrix, "ColorMatrixFilter", "matrix", "matrix"},
    {F::Convolution, "ConvolutionFilter", "matrixX matrixY matrix divisor bias preserveAlpha clamp color alpha",
     "matrixX matrixY matrix divisor bias preserveAlpha clamp color alpha"},
    {F::DisplacementMap, "DisplacementMapFilter",
     "mapBitmap mapPoint componentX componentY scaleX scaleY mode color alpha",
     "mapBitmap mapPoint componentX componentY scaleX scaleY mode color alpha"},
    {F::DropShadow, "DropShadowFilter",
     "distance angle color alpha quality inner knockout blurX blurY strength hideObject",
     "distance angle color alpha blurX blurY strength quality inner knockout hideObject"},
    {F::Glow, "GlowFilter", "color alpha quality inner knockout blurX blurY strength",
     "color alpha blurX blurY strength quality inner knockout"},
    {F::GradientBevel, "GradientBevelFilter",
     "distance angle colors alphas ratios blurX blurY quality strength knockout type",
     "distance angle colors alphas ratios blurX blurY strength quality type knockout"},
    {F::GradientGlow, "GradientGlowFilter",
     "distance angle colors alphas ratios blurX blurY quality strength knockout type",
     "distance angle colors alphas ratios blurX blurY strength quality type knockout"},
};

// The loop matches on kind, so the table's order does not matter here; the first entry is only the
// fallback for a kind with no row.
const FilterClass &classOf(F::Kind kind)
{
    for (const FilterClass &c : Classes)
        if (c.kind == kind)
            return c;
    return Classes[0];
}

QStringList names(const char *list)
{
    return QString::fromLatin1(list).split(u' ');
}

template <F::Kind Kind> V filterConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    // Called without new, it makes nothing (and leaves `this` alone).
    if (!vm.constructing() || !self.isObject())
        return V();
    // A fresh state comes first, since the setters below work on it; it also gives every property
    // not passed its class default.
    self.o->state = std::make_unique<F>(Kind);
    // Arguments go through the same setters scripts use, in parameter order. An undefined one is
    // skipped and extras are ignored: a BlurFilter given 8, undefined, 2 calls the setters of
    // blurX and quality and leaves blurY at 4.
    const QStringList params = names(classOf(Kind).parameters);
    for (int i = 0; i < a.size() && i < params.size(); ++i)
        if (a[i].type != V::Undefined)
            filterProperty(params[i].toLatin1().constData())->set(vm, self, {a[i]});
    // A convolution made without a divisor divides by the sum of its matrix.
    constexpr int ConvolutionDivisorArg = 3;
    // The divisor is the fourth argument, index 3, so one to three arguments mean it was not
    // passed. A call with none keeps the default of 1.
    if (Kind == F::Convolution && !a.isEmpty() && a.size() <= ConvolutionDivisorArg) {
        auto *f = static_cast<F *>(self.o->state.get());
        double sum = 0;
        for (double m : f->matrix)
            sum += m;
        // The sum is rounded to single precision before it is stored, so 0.1 becomes about
        // 0.1000000015.
        f->divisor = double(float(sum));
    }
    return self;
}

// Indexed by Kind during installation, so the entries must stay in the order of the enum.
constexpr SwfAvm1Native Constructors[] = {
    filterConstructor<F::Bevel>,      filterConstructor<F::Blur>,          filterConstructor<F::ColorMatrix>,
    filterConstructor<F::Convolution>, filterConstructor<F::DisplacementMap>, filterConstructor<F::DropShadow>,
    filterConstructor<F::Glow>,       filterConstructor<F::GradientBevel>, filterConstructor<F::GradientGlow>,
};

V bitmapFilterConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    return vm.constructing() ? self : V();
}

V filterClone(SwfAvm1 &vm, const V &self, const Args &)
{
    const F *f = filterOf(self);
    return f ? newFilterObject(vm, *f) : V();
}

// The item a clip is placed as; null for the root and clips gone.
SwfDisplayItem *placedItem(const V &self)
{
    SwfTimelineInstance *clip = selfClip(self);
    return clip ? clip->owner : nullptr;
}

V clipFiltersGet(SwfAvm1 &vm, const V &self, const Args &)
{
    QVector<V> out;
    // With no placed item the loop is skipped and the script gets an empty array, not undefined.
    if (const SwfDisplayItem *item = placedItem(self))
        for (const SwfFilter &r : item->filters)
            out << newFilterObject(vm, filterFromRecord(r));
    return V::object(vm.newArray(out));
}

V clipFiltersSet(SwfAvm1 &, const V &self, const Args &a)
{
    SwfDisplayItem *item = placedItem(self);
    const V v = arg(a, 0);
    // Anything but an array leaves the clip's filters as they were, while an empty array clears
    // them.
    if (!item || !v.isObject() || v.o->kind != K::Array)
        return V();
    QVector<SwfFilter> records;
    for (const V &e : v.o->elements) {
        SwfFilter r;
        // Elements that are no filters, and displacement maps, which filterRecord refuses, are
        // dropped; the others keep their order.
        if (const F *f = filterOf(e); f && filterRecord(*f, r))
            records << r;
    }
    // The list is replaced only after the whole array has been converted.
    item->filters = records;
    return V();
}

} // namespace

SwfAvm1BitmapFilter::SwfAvm1BitmapFilter(Kind k)
    : kind(k)
{
    if (k == Glow) {
        color = GlowRed;
        blurX = blurY = GlowBlur;
        strength = GlowStrength;
    }
    // These two start with a fully transparent colour, where the other kinds keep the opaque 255.
    if (k == Convolution || k == DisplacementMap)
        alpha = 0;
    if (k == ColorMatrix) {
        matrix.fill(0.0, ColorMatrixSize);
        // A step of 6 through rows of five hits 0, 6, 12 and 18, the diagonal of the identity
        // matrix, which leaves colours unchanged.
        for (int i = 0; i < ColorMatrixSize; i += 6)
            matrix[i] = 1;
    }
}

void SwfAvm1BitmapFilter::references(std::vector<SwfAvm1Object *> &out) const
{
    if (mapBitmap.isObject())
        out.push_back(mapBitmap.o);
}

SwfAvm1BitmapFilter *filterOf(const V &v)
{
    // The cast also gives null for an object with no native state or with the state of another
    // class.
    return v.isObject() ? dynamic_cast<SwfAvm1BitmapFilter *>(v.o->state.get()) : nullptr;
}

V newFilterObject(SwfAvm1 &vm, const SwfAvm1BitmapFilter &f)
{
    SwfAvm1Object *o = vm.newObject(
        packageClassPrototype(vm, QStringLiteral("flash.filters"), QString::fromLatin1(classOf(f.kind).name)));
    o->state = std::make_unique<SwfAvm1BitmapFilter>(f);
    return V::object(o);
}

V filterArrayCopy(SwfAvm1 &vm, const V &array)
{
    QVector<V> out;
    if (array.isObject() && array.o->kind == K::Array)
        for (const V &e : array.o->elements)
            if (const SwfAvm1BitmapFilter *f = filterOf(e))
                out << newFilterObject(vm, *f);
    return V::object(vm.newArray(out));
}

void installBitmapFilters(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *filters = packageObject(vm, g, QStringLiteral("flash.filters"), OnlyFromSwf8);
    SwfAvm1Object *base = classPrototype(vm, filters, "BitmapFilter", bitmapFilterConstructor);
    for (const FilterClass &c : Classes) {
        SwfAvm1Object *proto = vm.newObject(base);
        // Kind, not the row number, picks the constructor, so the table's rows may be reordered
        // freely.
        ctor(vm, filters, c.name, Constructors[c.kind], proto);
        // Enumerable, as Flash Player lists them in a for-in loop.
        for (const QString &name : names(c.properties)) {
            const FilterProperty *p = filterProperty(name.toLatin1().constData());
            nativeProperty(vm, proto, p->name, p->get, p->set, K::DontDelete);
        }
        proto->set(QStringLiteral("clone"), V::object(vm.newNative(filterClone)));
    }
    // The property's own value stays undefined; reads and writes go through the two functions
    // attached below.
    K::Property &p = vm.clipProto->set(QStringLiteral("filters"), V(), K::DontEnum | OnlyFromSwf8);
    p.getter = vm.newNative(clipFiltersGet);
    p.setter = vm.newNative(clipFiltersSet, 1);
}

} // namespace vantor::avm1builtins
