// Array: the constructor, the sort flags and Array.prototype.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfAvm1StopTexts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace vantor::avm1builtins {

namespace {

#define ARRAY_SELF                                                                                                     \
    SwfAvm1Object *o = self.isObject() && self.o->kind == SwfAvm1Object::Array ? self.o : nullptr;                    \
    if (!o)                                                                                                            \
        return V();
QString join(SwfAvm1 &vm, SwfAvm1Object *a, const QString &sep, int nesting = 0)
{
    QStringList parts;
    qsizetype total = 0;
    for (const V &e : a->elements) {
        total += (parts.isEmpty() ? 0 : sep.size()) + (parts.isEmpty() ? 0 : parts.last().size());
        if (total > SwfAvm1::MaxStringLength || vm.aborted()) {
            vm.fail(avm1stop::stringTooLong(SwfAvm1::MaxStringLength));
            return QString();
        }
        if (e.isObject() && e.o->kind == SwfAvm1Object::Array && nesting < 16)
            parts << join(vm, e.o, QStringLiteral(","), nesting + 1);
        else
            parts << (e.type == V::Undefined ? (vm.version() >= 7 ? QStringLiteral("undefined") : QString())
                                             : vm.toString(e));
    }
    return parts.join(sep);
}

enum SortFlag { CaseInsensitive = 1, Descending = 2, UniqueSort = 4, ReturnIndexedArray = 8, Numeric = 16 };
constexpr int SortFlagMask = 0x1F;
// A sort asks a script's comparator no more than this many times, and
// compares by itself no more than the second; past them it stops where it
// is (the array still holds each element once).
constexpr qint64 MaxScriptCompares = 1000000;
constexpr qint64 MaxNativeCompares = 20000000;

// Negative, zero or positive as a goes before, with or after b.
using Compare = std::function<double(const V &, const V &)>;

// The order of two values without a comparator: as numbers when NUMERIC is
// asked and both are numbers, else as text (CASEINSENSITIVE in lower case);
// DESCENDING turns it.
double defaultCompare(SwfAvm1 &vm, const V &a, const V &b, int flags)
{
    double r;
    if ((flags & Numeric) && a.type == V::Number && b.type == V::Number) {
        r = a.n < b.n ? -1 : (b.n < a.n ? 1 : 0); // NaN is equal to everything
    } else {
        QString x = vm.toString(a), y = vm.toString(b);
        if (flags & CaseInsensitive) {
            x = x.toLower();
            y = y.toLower();
        }
        r = x < y ? -1 : (y < x ? 1 : 0);
    }
    return (flags & Descending) ? -r : r;
}

// A script's comparator: its answer as a number, NaN taken as equal.
Compare scriptCompare(SwfAvm1 &vm, const V &compare)
{
    return [&vm, compare](const V &a, const V &b) {
        const double r = vm.toNumber(vm.call(compare, V(), {a, b}));
        return std::isnan(r) ? 0.0 : r;
    };
}

// Flash Player's quicksort, in place over the (index, value) pairs: the
// leftmost element of a range is its pivot; from the left the first element
// the pivot is not greater than, from the right the first it is greater
// than, swapped while they have not crossed; the pivot then goes between
// the two parts, the lower part sorted before the higher. Two elements are
// swapped only when the first is greater. Ranges wait on a list, not on
// the machine's stack, so a long sorted array goes as deep as it likes.
void quickSort(SwfAvm1 &vm, QVector<std::pair<int, V>> &items, const Compare &compare, qint64 maxCompares)
{
    qint64 compares = 0;
    auto greater = [&](const V &a, const V &b) {
        return ++compares <= maxCompares && !vm.aborted() && compare(a, b) > 0;
    };
    auto spent = [&] { return compares > maxCompares || vm.aborted(); };
    QVector<std::pair<qsizetype, qsizetype>> ranges{{0, items.size()}}; // [begin, end)
    while (!ranges.isEmpty() && !spent()) {
        const auto [begin, end] = ranges.takeLast();
        const qsizetype n = end - begin;
        if (n < 2)
            continue;
        if (n == 2) {
            if (greater(items[begin].second, items[begin + 1].second))
                std::swap(items[begin], items[begin + 1]);
            continue;
        }
        const V pivot = items[begin].second;
        qsizetype left = begin + 1, right = end - 1;
        for (;;) {
            while (left < end - 1 && greater(pivot, items[left].second) && !spent())
                ++left;
            while (right > begin && !greater(pivot, items[right].second) && !spent())
                --right;
            if (left >= right || spent())
                break;
            std::swap(items[left], items[right]);
        }
        std::swap(items[begin], items[right]);
        ranges.append({right + 1, end}); // the higher part, after the lower
        ranges.append({begin, right});
    }
}

// Sorts the array and answers as the flags ask: 0 when UNIQUESORT finds two
// neighbours equal by `unique` (the array left as it was), the indices in
// their new order for RETURNINDEXEDARRAY (the array left as it was), else
// the array itself, sorted. `reversed` turns the order after the sort (as
// sort does for DESCENDING; sortOn compares with it instead).
V sortArray(SwfAvm1 &vm, SwfAvm1Object *o, int flags, const Compare &compare, const Compare &unique, bool reversed,
            qint64 maxCompares)
{
    // The elements as they were: a comparator may change the array as it runs.
    QVector<std::pair<int, V>> items;
    for (int i = 0; i < o->elements.size(); ++i)
        items.append({i, o->elements[i]});
    quickSort(vm, items, compare, maxCompares);
    if (reversed)
        std::reverse(items.begin(), items.end());
    if (flags & UniqueSort)
        for (qsizetype i = 1; i < items.size() && !vm.aborted(); ++i)
            if (unique(items[i - 1].second, items[i].second) == 0)
                return V::number(0);
    if (flags & ReturnIndexedArray) {
        Args idx;
        for (const auto &item : items)
            idx << V::number(item.first);
        return V::object(vm.newArray(idx));
    }
    QVector<V> sorted;
    for (const auto &item : items)
        sorted << item.second;
    o->elements = sorted;
    return V::object(o);
}

// sort(), sort(options), sort(comparator[, options]): options count only as
// numbers; a first argument of another kind sorts nothing. DESCENDING sorts
// upwards and then turns the order.
V arraySort(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = selfObject(self);
    if (!o || o->kind != SwfAvm1Object::Array)
        return self;
    V comparator;
    int flags = 0;
    if (arg(a, 0).isObject()) {
        comparator = a[0];
        if (arg(a, 1).type == V::Number)
            flags = vm.toInt32(a[1]) & SortFlagMask;
    } else if (arg(a, 0).type == V::Number) {
        flags = vm.toInt32(arg(a, 1).type == V::Number ? a[1] : a[0]) & SortFlagMask;
    } else if (!a.isEmpty()) {
        return V();
    }
    const int upwards = flags & ~Descending;
    const Compare byDefault = [&vm, upwards](const V &x, const V &y) { return defaultCompare(vm, x, y, upwards); };
    const bool scripted = comparator.isObject();
    return sortArray(vm, o, flags, scripted ? scriptCompare(vm, comparator) : byDefault, byDefault,
                     (flags & Descending) != 0, scripted ? MaxScriptCompares : MaxNativeCompares);
}

V arrayConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = constructsSelf(vm, self, K::Array) ? self.o : vm.newArray();
    if (a.size() == 1 && a[0].type == V::Number) {
        // One number is the length, cut to a 32-bit integer; NaN and one
        // out of that range are the lowest integer (the length may be negative).
        const double n = a[0].n;
        constexpr double Low = -2147483648.0, High = 2147483647.0;
        const qint32 length = n >= Low && n <= High ? qint32(n) : std::numeric_limits<qint32>::min();
        if (length >= 0 && length <= SwfAvm1::MaxArrayLength) {
            vm.grow(qint64(length) * qint64(sizeof(V)));
            if (!vm.aborted())
                o->elements.resize(qsizetype(length));
        } else {
            vm.setMember(V::object(o), QStringLiteral("length"), V::number(length));
        }
    } else {
        o->elements = a;
    }
    return V::object(o);
}

V arrayPush(SwfAvm1 &vm, const V &self, const Args &a)
{
    ARRAY_SELF
    vm.grow(a.size() * qint64(sizeof(V)));
    if (o->elements.size() + a.size() <= SwfAvm1::MaxArrayLength)
        o->elements += a;
    return V::number(double(o->elements.size()));
}

V arrayPop(SwfAvm1 &, const V &self, const Args &)
{
    ARRAY_SELF
    return o->elements.isEmpty() ? V() : o->elements.takeLast();
}

V arrayShift(SwfAvm1 &, const V &self, const Args &)
{
    ARRAY_SELF
    return o->elements.isEmpty() ? V() : o->elements.takeFirst();
}

V arrayUnshift(SwfAvm1 &vm, const V &self, const Args &a)
{
    ARRAY_SELF
    vm.grow(a.size() * qint64(sizeof(V)));
    if (o->elements.size() + a.size() <= SwfAvm1::MaxArrayLength)
        o->elements = a + o->elements;
    return V::number(double(o->elements.size()));
}

V arrayJoin(SwfAvm1 &vm, const V &self, const Args &a)
{
    ARRAY_SELF
    // A separator given is converted, undefined too ("undefined" from SWF 7,
    // empty before); only one left out is a comma.
    return V::string(join(vm, o, a.isEmpty() ? QStringLiteral(",") : vm.toString(a[0])));
}

V arrayToString(SwfAvm1 &vm, const V &self, const Args &)
{
    ARRAY_SELF
    return V::string(join(vm, o, QStringLiteral(",")));
}

V arrayReverse(SwfAvm1 &, const V &self, const Args &)
{
    ARRAY_SELF
    std::reverse(o->elements.begin(), o->elements.end());
    return self;
}

V arrayConcat(SwfAvm1 &vm, const V &self, const Args &a)
{
    ARRAY_SELF
    QVector<V> out = o->elements;
    for (const V &x : a) {
        if (out.size() > SwfAvm1::MaxArrayLength)
            break;
        if (x.isObject() && x.o->kind == K::Array)
            out += x.o->elements;
        else
            out << x;
    }
    return V::object(vm.newArray(out));
}

V arraySlice(SwfAvm1 &vm, const V &self, const Args &a)
{
    ARRAY_SELF
    const qsizetype n = o->elements.size();
    const qsizetype from = relIndex(vm, arg(a, 0), n, 0), to = relIndex(vm, arg(a, 1), n, n);
    return V::object(vm.newArray(to > from ? o->elements.mid(from, to - from) : QVector<V>()));
}

V arraySplice(SwfAvm1 &vm, const V &self, const Args &a)
{
    ARRAY_SELF
    if (a.isEmpty())
        return V();
    const qsizetype n = o->elements.size();
    const qsizetype from = relIndex(vm, a[0], n, 0);
    qsizetype count = n - from;
    if (a.size() > 1) {
        // The count is a 32-bit integer; a negative one splices nothing and
        // answers undefined.
        const qint32 c = vm.toInt32(a[1]);
        if (c < 0)
            return V();
        count = std::min(qsizetype(c), n - from);
    }
    const QVector<V> removed = o->elements.mid(from, count);
    o->elements.remove(from, count);
    if (o->elements.size() + a.size() <= SwfAvm1::MaxArrayLength)
        for (int i = 2; i < a.size(); ++i)
            o->elements.insert(from + i - 2, a[i]);
    return V::object(vm.newArray(removed));
}

// The fields sortOn orders by, each with its options: a list of names with
// a list of as many options (or one number for all; anything else is 0),
// or one name with a number. Empty when the names are an object but no list.
QVector<std::pair<QString, int>> sortFields(SwfAvm1 &vm, const V &names, const V &options)
{
    QVector<std::pair<QString, int>> fields;
    auto isArray = [](const V &v) { return v.isObject() && v.o->kind == SwfAvm1Object::Array; };
    if (!names.isObject()) {
        fields.append({vm.toString(names), options.type == V::Number ? vm.toInt32(options) & SortFlagMask : 0});
        return fields;
    }
    if (!isArray(names))
        return fields;
    const QVector<V> list = names.o->elements;
    const bool listed = isArray(options) && options.o->elements.size() == list.size();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const V f = listed ? options.o->elements[i] : (options.isObject() ? V() : options);
        fields.append({vm.toString(list[i]), vm.toInt32(f) & SortFlagMask});
    }
    return fields;
}

// sortOn: objects by their fields in order, each next one deciding where
// the ones before are equal; what is not an object compares by itself with
// the first field's options, which also give UNIQUESORT and
// RETURNINDEXEDARRAY for the whole sort.
V arraySortOn(SwfAvm1 &vm, const V &self, const Args &a)
{
    ARRAY_SELF
    if (a.isEmpty())
        return V();
    const QVector<std::pair<QString, int>> fields = sortFields(vm, a[0], arg(a, 1));
    if (a[0].isObject() && a[0].o->kind == SwfAvm1Object::Array && fields.isEmpty())
        return self;
    const int flags = fields.isEmpty() ? 0 : fields[0].second;
    const Compare compare = [&vm, &fields, flags](const V &x, const V &y) {
        if (!x.isObject() || !y.isObject() || fields.isEmpty())
            return defaultCompare(vm, x, y, flags);
        for (const auto &[name, options] : fields) {
            const double r = defaultCompare(vm, vm.getMember(x, name), vm.getMember(y, name), options);
            if (r != 0)
                return r;
        }
        return 0.0;
    };
    return sortArray(vm, o, flags, compare, compare, false, MaxNativeCompares);
}

// The Array methods work on any object: one that is no Array lends its
// "length" and numbered members (those its prototypes hold too) to a
// stand-in Array the method runs on, and takes back what the method left.
enum class WriteBack {
    None,          // join, slice: the object is only read
    Elements,      // pop, shift, unshift, reverse, sort: the members, not the length
    WithLength,    // push, splice: the members and the new length
};

bool holdsMember(SwfAvm1Object *o, const QString &name)
{
    constexpr int MaxPrototypes = 256;
    int depth = 0;
    for (SwfAvm1Object *p = o; p && depth < MaxPrototypes; p = p->proto, ++depth)
        if (p->find(name))
            return true;
    return false;
}

template <SwfAvm1Native Method, WriteBack Back> V onAnyObject(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = selfObject(self);
    if (!o || o->kind == SwfAvm1Object::Array)
        return Method(vm, self, a);
    const qint32 length = vm.toInt32(vm.getMember(self, QStringLiteral("length")));
    const qint32 count = qBound<qint32>(0, length, qint32(SwfAvm1::MaxArrayLength));
    vm.grow(qint64(count) * qint64(sizeof(V)));
    if (vm.aborted())
        return V();
    QVector<V> elements;
    elements.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        const QString name = QString::number(i);
        elements << (holdsMember(o, name) ? vm.getMember(self, name) : V::hole());
    }
    SwfAvm1Object *standIn = vm.newArray(elements);
    const V result = Method(vm, V::object(standIn), a);
    if (Back != WriteBack::None) {
        const qsizetype after = standIn->elements.size();
        for (qsizetype i = 0; i < std::max<qsizetype>(count, after); ++i) {
            const QString name = QString::number(i);
            if (i < after && !standIn->elements[i].isHole())
                vm.setMember(self, name, standIn->elements[i]);
            else
                o->remove(name);
        }
        if (Back == WriteBack::WithLength)
            vm.setMember(self, QStringLiteral("length"), V::number(double(after)));
    }
    return result.isObject() && result.o == standIn ? self : result;
}

// concat on an object that is no Array takes the object itself as its first element.
V arrayConcatOnAnyObject(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = selfObject(self);
    if (!o || o->kind == SwfAvm1Object::Array)
        return arrayConcat(vm, self, a);
    SwfAvm1Object *standIn = vm.newArray({self});
    return arrayConcat(vm, V::object(standIn), a);
}

} // namespace

void installArray(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *ap = vm.arrayProto;
    SwfAvm1Object *arrayCtor = ctor(vm, g, "Array", arrayConstructor, ap, K::Array);
    const struct { const char *name; int value; } sortFlags[] = {
        {"CASEINSENSITIVE", 1}, {"DESCENDING", 2}, {"UNIQUESORT", 4}, {"RETURNINDEXEDARRAY", 8}, {"NUMERIC", 16}};
    for (const auto &sf : sortFlags)
        arrayCtor->set(QString::fromLatin1(sf.name), V::number(sf.value), K::DontEnum);
    using W = WriteBack;
    installMethods(vm, ap, {
        {"push", onAnyObject<arrayPush, W::WithLength>, 1}, {"pop", onAnyObject<arrayPop, W::Elements>},
        {"shift", onAnyObject<arrayShift, W::Elements>}, {"unshift", onAnyObject<arrayUnshift, W::Elements>, 1},
        {"join", onAnyObject<arrayJoin, W::None>, 1}, {"toString", onAnyObject<arrayToString, W::None>},
        {"reverse", onAnyObject<arrayReverse, W::Elements>}, {"concat", arrayConcatOnAnyObject, 1},
        {"slice", onAnyObject<arraySlice, W::None>, 2}, {"splice", onAnyObject<arraySplice, W::WithLength>, 2},
        {"sort", onAnyObject<arraySort, W::Elements>, 1}, {"sortOn", onAnyObject<arraySortOn, W::Elements>, 2},
    });
}

} // namespace vantor::avm1builtins
