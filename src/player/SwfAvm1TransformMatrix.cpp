// MovieClip.transform's matrix: the clip's placement as a flash.geom.Matrix
// (a, b, c, d and the offsets in pixels), read anew at each read, and set
// from any object holding the six members; and its concatenatedMatrix, the
// placement on the stage through every clip holding it (SWF 8 on).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"
#include "player/SwfDisplayTransform.h"
#include "swf/format/SWFTwips.h"

#include <cmath>
#include <limits>

namespace vantor::avm1builtins {

namespace {

constexpr const char *Members[] = {"a", "b", "c", "d", "tx", "ty"};
constexpr int MemberCount = 6;

// The clip a Transform object stands for (kept in its primitive).
SwfDisplayItem *transformedItem(SwfAvm1 &vm, const V &self)
{
    if (!self.isObject() || !self.o->primitive.isObject())
        return nullptr;
    SwfTimelineInstance *clip = self.o->primitive.o->clip;
    return clip ? vm.itemOf(clip) : nullptr;
}

// The player keeps a matrix's four factors as single-precision numbers and
// its offsets in whole twips (what does not fit in 32 bits becomes the lowest).
double storedFactor(double v)
{
    // Through memory: the optimiser must not take the narrowing for a no-op.
    const volatile float narrowed = float(v);
    return double(narrowed);
}

double storedTwips(double pixels)
{
    const double t = pixels * SwfTwipsPerPixel;
    constexpr double Low = -2147483648.0, High = 2147483647.0;
    return std::isfinite(t) && t >= Low && t <= High ? double(qint32(t))
                                                     : double(std::numeric_limits<qint32>::min());
}

// A new flash.geom.Matrix of m, its offsets in pixels.
V matrixObject(SwfAvm1 &vm, const QTransform &m)
{
    SwfAvm1Object *o = vm.newObject(packageClassPrototype(vm, QStringLiteral("flash.geom"), QStringLiteral("Matrix")));
    const double values[MemberCount] = {m.m11(), m.m12(), m.m21(), m.m22(), m.dx() / SwfTwipsPerPixel,
                                        m.dy() / SwfTwipsPerPixel};
    for (int i = 0; i < MemberCount; ++i)
        o->set(QString::fromLatin1(Members[i]), V::number(values[i]));
    return V::object(o);
}

V transformMatrixGet(SwfAvm1 &vm, const V &self, const Args &)
{
    const SwfDisplayItem *item = transformedItem(vm, self);
    return item ? matrixObject(vm, item->matrix) : V();
}

// concatenatedMatrix: the clip's matrix and those of the clips holding it,
// up to the root's own (the stage's fitting left out); the scroll rect in
// force of each clip holding it moves it too, the clip's own does not.
V transformConcatenatedGet(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!self.isObject() || !self.o->primitive.isObject() || !self.o->primitive.o->clip)
        return V();
    SwfTimelineInstance *clip = self.o->primitive.o->clip;
    QTransform m = vm.placedMatrix(clip);
    const SwfTimelineInstance *top = clip;
    for (int n = 0; top->parent && n <= SwfInstanceBudget::MaxNesting; ++n)
        top = top->parent;
    if (!top->parent && top->level == 0 && vm.rootItem())
        m = m * vm.rootItem()->matrix;
    return matrixObject(vm, m);
}

// Only an object holding all six members as its own is taken (not from a
// prototype); anything else leaves the clip as it is.
V transformMatrixSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfDisplayItem *item = transformedItem(vm, self);
    const V from = arg(a, 0);
    if (!item || !from.isObject())
        return V();
    double v[MemberCount];
    for (int i = 0; i < MemberCount; ++i) {
        const QString name = QString::fromLatin1(Members[i]);
        if (!from.o->find(name))
            return V();
        v[i] = vm.toNumber(vm.getMember(from, name));
    }
    item->matrix = QTransform(storedFactor(v[0]), storedFactor(v[1]), storedFactor(v[2]), storedFactor(v[3]),
                              storedTwips(v[4]), storedTwips(v[5]));
    item->scriptTransformed = true; // the timeline no longer moves it
    SwfDisplayTransform::forget(*item); // _xscale and the rest read the new matrix
    return V();
}

} // namespace

void addTransformMatrix(SwfAvm1 &vm, SwfAvm1Object *transform)
{
    K::Property &p = transform->set(QStringLiteral("matrix"), V(), K::DontEnum);
    p.getter = vm.newNative(transformMatrixGet);
    p.setter = vm.newNative(transformMatrixSet, 1);
    K::Property &c = transform->set(QStringLiteral("concatenatedMatrix"), V(), K::DontEnum);
    c.getter = vm.newNative(transformConcatenatedGet);
}

} // namespace vantor::avm1builtins
