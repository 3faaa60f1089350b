// ASnative(table, index) and ASconstructor(table, index): Flash Player numbers
// its built-in functions in tables (Object 101, Number 106, Boolean 107,
// Math 200, String 251, Array 252, Sound 500, MovieClip 900 ...). Each entry is the native function of
// the member it names, taken as the player built it, so a script that has
// replaced the member still reaches the original through its number.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <QHash>
#include <QMutex>

namespace vantor::avm1builtins {

namespace {

// One table: its number, the index of its first name, and the members it
// holds in order, as paths from the global object ("" leaves a number out).
struct NativeTable {
    int table;
    int first;
    const char *members;
};

const NativeTable kTables[] = {
    {1, 0, "ASSetPropFlags"},
    {9, 0, "updateAfterEvent"},
    {100, 0, "escape,unescape,parseInt,parseFloat,trace"},
    {250, 0, "setInterval,clearInterval"},
    {1021, 1, "setTimeout"},
    {101, 0,
     "Object.prototype.watch,Object.prototype.unwatch,Object.prototype.addProperty,Object.prototype.valueOf,"
     "Object.prototype.toString,Object.prototype.hasOwnProperty,Object.prototype.isPrototypeOf,"
     "Object.prototype.isPropertyEnumerable,Object.registerClass,Object,Function.prototype.call,"
     "Function.prototype.apply,AsBroadcaster.broadcastMessage"},
    {103, 0,
     "Date.prototype.getFullYear,Date.prototype.getYear,Date.prototype.getMonth,Date.prototype.getDate,"
     "Date.prototype.getDay,Date.prototype.getHours,Date.prototype.getMinutes,Date.prototype.getSeconds,"
     "Date.prototype.getMilliseconds,Date.prototype.setFullYear,Date.prototype.setMonth,Date.prototype.setDate,"
     "Date.prototype.setHours,Date.prototype.setMinutes,Date.prototype.setSeconds,Date.prototype.setMilliseconds,"
     "Date.prototype.getTime,Date.prototype.setTime,Date.prototype.getTimezoneOffset,Date.prototype.toString,"
     "Date.prototype.setYear"},
    {103, 128,
     "Date.prototype.getUTCFullYear,Date.prototype.getUTCYear,Date.prototype.getUTCMonth,Date.prototype.getUTCDate,"
     "Date.prototype.getUTCDay,Date.prototype.getUTCHours,Date.prototype.getUTCMinutes,"
     "Date.prototype.getUTCSeconds,Date.prototype.getUTCMilliseconds,Date.prototype.setUTCFullYear,"
     "Date.prototype.setUTCMonth,Date.prototype.setUTCDate,Date.prototype.setUTCHours,Date.prototype.setUTCMinutes,"
     "Date.prototype.setUTCSeconds,Date.prototype.setUTCMilliseconds"},
    {103, 256, "Date,Date.UTC"},
    {106, 0, "Number.prototype.valueOf,Number.prototype.toString,Number"},
    {107, 0, "Boolean.prototype.valueOf,Boolean.prototype.toString,Boolean"},
    {200, 0,
     "Math.abs,Math.min,Math.max,Math.sin,Math.cos,Math.atan2,Math.tan,Math.exp,Math.log,Math.sqrt,Math.round,"
     "Math.random,Math.floor,Math.ceil,Math.atan,Math.asin,Math.acos,Math.pow,isNaN,isFinite"},
    {251, 0,
     "String,String.prototype.valueOf,String.prototype.toString,String.prototype.toUpperCase,"
     "String.prototype.toLowerCase,String.prototype.charAt,String.prototype.charCodeAt,String.prototype.concat,"
     "String.prototype.indexOf,String.prototype.lastIndexOf,String.prototype.slice,String.prototype.substring,"
     "String.prototype.split,String.prototype.substr,String.fromCharCode"},
    {252, 0,
     "Array,Array.prototype.push,Array.prototype.pop,Array.prototype.concat,Array.prototype.shift,"
     "Array.prototype.unshift,Array.prototype.slice,Array.prototype.join,Array.prototype.splice,"
     "Array.prototype.toString,Array.prototype.sort,Array.prototype.reverse,Array.prototype.sortOn"},
    {5, 0, "Mouse.show,Mouse.hide"},
    {500, 0,
     "Sound.prototype.getPan,Sound.prototype.getTransform,Sound.prototype.getVolume,Sound.prototype.setPan,"
     "Sound.prototype.setTransform,Sound.prototype.setVolume,Sound.prototype.stop,Sound.prototype.attachSound,"
     "Sound.prototype.start,Sound.prototype.getDuration,Sound.prototype.setDuration,Sound.prototype.getPosition,"
     "Sound.prototype.setPosition,Sound.prototype.loadSound,Sound.prototype.getBytesLoaded,"
     "Sound.prototype.getBytesTotal"},
    {600, 0,
     "Selection.getBeginIndex,Selection.getEndIndex,Selection.getCaretIndex,Selection.getFocus,Selection.setFocus,"
     "Selection.setSelection"},
    {800, 0, "Key.getAscii,Key.getCode,Key.isDown,Key.isToggled"},
    {900, 0,
     "MovieClip.prototype.attachMovie,MovieClip.prototype.swapDepths,MovieClip.prototype.localToGlobal,"
     "MovieClip.prototype.globalToLocal,MovieClip.prototype.hitTest,MovieClip.prototype.getBounds,"
     "MovieClip.prototype.getBytesTotal,MovieClip.prototype.getBytesLoaded,MovieClip.prototype.attachAudio,"
     "MovieClip.prototype.attachVideo,MovieClip.prototype.getDepth,MovieClip.prototype.setMask,"
     "MovieClip.prototype.play,MovieClip.prototype.stop,MovieClip.prototype.nextFrame,MovieClip.prototype.prevFrame,"
     "MovieClip.prototype.gotoAndPlay,MovieClip.prototype.gotoAndStop,MovieClip.prototype.duplicateMovieClip,"
     "MovieClip.prototype.removeMovieClip,MovieClip.prototype.startDrag,MovieClip.prototype.stopDrag,"
     "MovieClip.prototype.getNextHighestDepth,MovieClip.prototype.getInstanceAtDepth,"
     "MovieClip.prototype.getSWFVersion,MovieClip.prototype.attachBitmap,MovieClip.prototype.getRect"},
};

constexpr int ObjectTable = 2, IsConstructing = 0, MathTable = 200;

// What an entry calls, and what `new` on it makes.
struct NativeEntry {
    SwfAvm1Native native = nullptr;
    int length = 0;
    SwfAvm1Object::Kind makes = SwfAvm1Object::Plain;
};

// The entries are the same functions in every runner (the natives are plain
// functions), so one map serves them all; it is filled as the first runner
// installs its built-ins.
struct NativeMap {
    QMutex lock;
    QHash<quint64, NativeEntry> entries;
    QSet<int> tables;
    bool filled = false;
};

NativeMap &nativeMap()
{
    static NativeMap map;
    return map;
}

quint64 key(int table, int index)
{
    return (quint64(quint32(table)) << 32) | quint32(index);
}

// The member a dotted path names from the global object, when it is a built-in function.
SwfAvm1Object *nativeAt(SwfAvm1Object *global, const QString &path)
{
    SwfAvm1Object *at = global;
    for (const QString &part : path.split(u'.')) {
        const SwfAvm1Object::Property *p = at ? at->find(part) : nullptr;
        at = p && p->value.isObject() ? p->value.o : nullptr;
    }
    return at && at->native ? at : nullptr;
}

void fill(SwfAvm1Object *global)
{
    NativeMap &map = nativeMap();
    const QMutexLocker hold(&map.lock);
    if (map.filled)
        return;
    map.tables.insert(ObjectTable);
    for (const NativeTable &t : kTables) {
        map.tables.insert(t.table);
        const QStringList members = QString::fromLatin1(t.members).split(u',');
        for (int i = 0; i < members.size(); ++i) {
            SwfAvm1Object *f = members[i].isEmpty() ? nullptr : nativeAt(global, members[i]);
            if (!f)
                continue;
            const SwfAvm1Object::Property *length = f->find(QStringLiteral("length"));
            map.entries.insert(key(t.table, t.first + i),
                               {f->native, length ? int(length->value.n) : 0, f->instanceKind});
        }
    }
    map.filled = true;
}

// An entry, or for a number a known table leaves empty, none (found false).
NativeEntry entry(int table, int index, bool &knownTable)
{
    NativeMap &map = nativeMap();
    const QMutexLocker hold(&map.lock);
    knownTable = map.tables.contains(table);
    return map.entries.value(key(table, index));
}

V asNew(SwfAvm1 &vm, const V &, const Args &)
{
    return V::boolean(vm.scriptConstructing()); // the calling function runs under new
}

// A Math number past its functions still converts two arguments, and gives NaN.
V mathGap(SwfAvm1 &vm, const V &, const Args &a)
{
    for (qsizetype i = 0; i < std::min<qsizetype>(a.size(), 2) && !vm.throwing(); ++i)
        vm.toNumber(a[i]);
    return V::number(NaN);
}

// Any other table's empty number: a function that does nothing.
V tableGap(SwfAvm1 &, const V &, const Args &)
{
    return V();
}

// The function of an entry; undefined for a table Flash Player does not have.
SwfAvm1Object *nativeFunction(SwfAvm1 &vm, const Args &a)
{
    if (a.size() < 2)
        return nullptr;
    const int table = vm.toInt32(a[0]), index = vm.toInt32(a[1]);
    if (table == ObjectTable && index == IsConstructing)
        return vm.newNative(asNew, 0);
    bool knownTable = false;
    const NativeEntry e = entry(table, index, knownTable);
    if (!knownTable)
        return nullptr;
    if (!e.native)
        return vm.newNative(table == MathTable ? mathGap : tableGap, 0);
    SwfAvm1Object *f = vm.newNative(e.native, e.length);
    f->instanceKind = e.makes;
    return f;
}

V globalASnative(SwfAvm1 &vm, const V &, const Args &a)
{
    // Exactly two arguments: a third, like a missing second, finds nothing.
    constexpr int ArgumentsTaken = 2;
    SwfAvm1Object *f = a.size() == ArgumentsTaken ? nativeFunction(vm, a) : nullptr;
    return f ? V::object(f) : V();
}

// The same function as a constructor: with a prototype of its own, whose
// constructor it is.
V globalASconstructor(SwfAvm1 &vm, const V &, const Args &a)
{
    SwfAvm1Object *f = nativeFunction(vm, a);
    if (!f)
        return V();
    SwfAvm1Object *proto = vm.newObject();
    proto->set(QStringLiteral("constructor"), V::object(f), K::DontEnum);
    f->set(QStringLiteral("prototype"), V::object(proto), K::DontEnum | K::DontDelete);
    return V::object(f);
}

} // namespace

void installNativeTables(SwfAvm1 &vm, SwfAvm1Object *g)
{
    fill(g);
    vm.method(g, "ASnative", globalASnative, 2);
    vm.method(g, "ASconstructor", globalASconstructor, 2);
}

} // namespace vantor::avm1builtins
