// Array: the constructor, the sort flags and Array.prototype.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <algorithm>
#include <cmath>
#include <functional>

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
            vm.fail(QStringLiteral("A string grew longer than %1 characters.").arg(SwfAvm1::MaxStringLength));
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
// A comparator is asked no more than this many times in one sort.
constexpr int MaxSortCalls = 1000000;

// Negative, zero or positive as a goes before, with or after b (before the
// order is turned for DESCENDING).
double sortCompare(SwfAvm1 &vm, const V &a, const V &b, int flags, const V &compare)
{
    if (compare.isObject()) {
        const double r = vm.toNumber(vm.call(compare, V(), {a, b}));
        return std::isnan(r) ? 0 : r;
    }
    if (flags & Numeric) {
        const double x = vm.toNumber(a), y = vm.toNumber(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    QString x = vm.toString(a), y = vm.toString(b);
    if (flags & CaseInsensitive) {
        x = x.toLower();
        y = y.toLower();
    }
    return x < y ? -1 : (y < x ? 1 : 0);
}

// The indices 0..n-1 in order by `compare`, a stable merge sort that only
// ever compares indices it holds, so a comparator that answers one way and
// then the other still ends with every index once.
QVector<int> sortedOrder(int n, const std::function<double(int, int)> &compare)
{
    QVector<int> order(n), merged(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    for (int width = 1; width < n; width *= 2) {
        for (int lo = 0; lo < n; lo += 2 * width) {
            const int mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            int i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                merged[k++] = compare(order[j], order[i]) < 0 ? order[j++] : order[i++];
            while (i < mid)
                merged[k++] = order[i++];
            while (j < hi)
                merged[k++] = order[j++];
        }
        order.swap(merged);
    }
    return order;
}

// Sorts the array by compare(x, y) of its elements' indices, then answers as
// the flags ask: 0 when UNIQUESORT meets two equal elements (the array left
// as it was), the sorted indices for RETURNINDEXEDARRAY (the array left as
// it was), else the array itself, sorted.
V sortArray(SwfAvm1 &vm, SwfAvm1Object *o, int flags, const std::function<double(int, int)> &compare)
{
    int calls = 0;
    const int sign = (flags & Descending) ? -1 : 1;
    // The elements as they were: a comparator may change the array as it runs.
    const QVector<V> elems = o->elements;
    const QVector<int> order = sortedOrder(int(elems.size()), [&](int x, int y) {
        if (vm.aborted() || ++calls > MaxSortCalls)
            return 0.0;
        return sign * compare(x, y);
    });
    if (flags & UniqueSort)
        for (int i = 1; i < order.size(); ++i)
            if (compare(order[i - 1], order[i]) == 0)
                return V::number(0);
    if (flags & ReturnIndexedArray) {
        Args idx;
        for (int i : order)
            idx << V::number(i);
        return V::object(vm.newArray(idx));
    }
    QVector<V> sorted;
    for (int i : order)
        sorted << elems[i];
    o->elements = sorted;
    return V::object(o);
}

V arraySort(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = selfObject(self);
    if (!o || o->kind != SwfAvm1Object::Array)
        return self;
    V compare;
    int flags = 0;
    if (arg(a, 0).isObject() && arg(a, 0).o->isCallable()) {
        compare = a[0];
        flags = vm.toInt32(arg(a, 1)) & SortFlagMask;
        if (arg(a, 1).type == V::Undefined)
            flags = 0;
    } else if (a.size() > 0) {
        flags = vm.toInt32(a[0]) & SortFlagMask;
    }
    const QVector<V> elems = o->elements;
    return sortArray(vm, o, flags, [&](int x, int y) { return sortCompare(vm, elems[x], elems[y], flags, compare); });
}

V arrayConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *o = constructsSelf(vm, self, K::Array) ? self.o : vm.newArray();
    if (a.size() == 1 && a[0].type == V::Number) {
        const double n = a[0].n;
        if (n >= 0 && n <= SwfAvm1::MaxArrayLength) {
            vm.grow(qint64(n) * qint64(sizeof(V)));
            if (!vm.aborted())
                o->elements.resize(qsizetype(n));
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
    return V::string(join(vm, o, a.isEmpty() || a[0].type == V::Undefined ? QStringLiteral(",") : vm.toString(a[0])));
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
        const double c = vm.toNumber(a[1]);
        count = std::isnan(c) || c < 0 ? 0 : qsizetype(std::min(c, double(n - from)));
    }
    const QVector<V> removed = o->elements.mid(from, count);
    o->elements.remove(from, count);
    if (o->elements.size() + a.size() <= SwfAvm1::MaxArrayLength)
        for (int i = 2; i < a.size(); ++i)
            o->elements.insert(from + i - 2, a[i]);
    return V::object(vm.newArray(removed));
}

// sortOn: by one field, or by a list of fields, each next one deciding
// where the ones before are equal; the options a number for every field or
// a list of one per field (the first's UNIQUESORT and RETURNINDEXEDARRAY
// apply to the whole sort).
V arraySortOn(SwfAvm1 &vm, const V &self, const Args &a)
{
    ARRAY_SELF
    QStringList fields;
    QVector<int> fieldFlags;
    const V names = arg(a, 0), options = arg(a, 1);
    if (names.isObject() && names.o->kind == SwfAvm1Object::Array) {
        for (const V &n : names.o->elements)
            fields << vm.toString(n);
    } else {
        fields << vm.toString(names);
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const bool listed = options.isObject() && options.o->kind == SwfAvm1Object::Array;
        const V f = listed ? (i < options.o->elements.size() ? options.o->elements[i] : V()) : options;
        fieldFlags << (vm.toInt32(f) & SortFlagMask);
    }
    if (fields.isEmpty())
        return self;
    QVector<QVector<V>> keys(fields.size());
    for (qsizetype f = 0; f < fields.size(); ++f)
        for (const V &e : o->elements)
            keys[f] << vm.getMember(e, fields[f]);
    const int flags = fieldFlags[0];
    return sortArray(vm, o, flags, [&](int x, int y) {
        for (qsizetype f = 0; f < fields.size(); ++f) {
            const double r = sortCompare(vm, keys[f][x], keys[f][y], fieldFlags[f], V());
            if (r != 0)
                return ((fieldFlags[f] & Descending) != (flags & Descending)) ? -r : r;
        }
        return 0.0;
    });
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
    vm.method(ap, "push", arrayPush, 1);
    vm.method(ap, "pop", arrayPop);
    vm.method(ap, "shift", arrayShift);
    vm.method(ap, "unshift", arrayUnshift, 1);
    vm.method(ap, "join", arrayJoin, 1);
    vm.method(ap, "toString", arrayToString);
    vm.method(ap, "reverse", arrayReverse);
    vm.method(ap, "concat", arrayConcat, 1);
    vm.method(ap, "slice", arraySlice, 2);
    vm.method(ap, "splice", arraySplice, 2);
    vm.method(ap, "sort", arraySort, 1);
    vm.method(ap, "sortOn", arraySortOn, 2);
}

} // namespace vantor::avm1builtins
