// ASnative(table, index) and ASconstructor(table, index): Flash Player numbers
// its built-in functions in tables (Object 101, Number 106, Boolean 107,
// Math 200, String 251, Array 252, Sound 500, MovieClip 900, the filters
// 1101 … 1111 ...). Each entry is the native function of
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
    {4, 0, "ASSetNative,ASSetNativeAccessor"},
    {2102, 0,
     "Camera.prototype.setMode,Camera.prototype.setQuality,Camera.prototype.setKeyFrameInterval,"
     "Camera.prototype.setMotionLevel,Camera.prototype.setLoopback,Camera.prototype.setCursor"},
    {2102, 200, "Camera.get"},
    {2104, 0,
     "Microphone.prototype.setSilenceLevel,Microphone.prototype.setRate,Microphone.prototype.setGain,"
     "Microphone.prototype.setUseEchoSuppression,Microphone.prototype.setCodec,Microphone.prototype.setFramesPerPacket,"
     "Microphone.prototype.setEncodeQuality"},
    {2104, 200, "Microphone.get"},
    // The gradient filters share a table: the glow's constructor at 0, the bevel's at 1000.
    {1108, 1000, "flash.filters.GradientBevelFilter"},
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

// A class's table of accessors: its constructor at 0, then the getter and
// the setter of each property of its prototype in turn (1 and 2, 3 and 4 ...).
struct AccessorTable {
    int table;
    const char *constructor; // a path from the global object
    const char *properties;
};

const AccessorTable kAccessorTables[] = {
    {1101, "flash.filters.DropShadowFilter",
     "distance,angle,color,alpha,quality,inner,knockout,blurX,blurY,strength,hideObject"},
    {1102, "flash.filters.BlurFilter", "blurX,blurY,quality"},
    {1103, "flash.filters.GlowFilter", "color,alpha,quality,inner,knockout,blurX,blurY,strength"},
    {1107, "flash.filters.BevelFilter",
     "distance,angle,highlightColor,highlightAlpha,shadowColor,shadowAlpha,quality,strength,knockout,blurX,blurY,"
     "type"},
    {1108, "flash.filters.GradientGlowFilter",
     "distance,angle,colors,alphas,ratios,blurX,blurY,quality,strength,knockout,type"},
    {1109, "flash.filters.ConvolutionFilter", "matrixX,matrixY,matrix,divisor,bias,preserveAlpha,clamp,color,alpha"},
    {1110, "flash.filters.ColorMatrixFilter", "matrix"},
    {1111, "flash.filters.DisplacementMapFilter",
     "mapBitmap,mapPoint,componentX,componentY,scaleX,scaleY,mode,color,alpha"},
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
    auto put = [&map](int table, int index, SwfAvm1Object *f) {
        if (!f || !f->native)
            return;
        const SwfAvm1Object::Property *length = f->find(QStringLiteral("length"));
        map.entries.insert(key(table, index), {f->native, length ? int(length->value.n) : 0, f->instanceKind});
    };
    for (const AccessorTable &t : kAccessorTables) {
        map.tables.insert(t.table);
        SwfAvm1Object *made = nativeAt(global, QString::fromLatin1(t.constructor));
        put(t.table, 0, made);
        const SwfAvm1Object::Property *proto = made ? made->find(QStringLiteral("prototype")) : nullptr;
        const QStringList properties = QString::fromLatin1(t.properties).split(u',');
        for (int i = 0; i < properties.size(); ++i) {
            const SwfAvm1Object::Property *p =
                proto && proto->value.isObject() ? proto->value.o->find(properties[i]) : nullptr;
            put(t.table, 2 * i + 1, p ? p->getter : nullptr);
            put(t.table, 2 * i + 2, p ? p->setter : nullptr);
        }
    }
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

// The version a name of ASSetNative's list is seen from, written before it
// ("6setMode"); the name is cut after it. A "1" not followed by "0" is cut
// and sets nothing.
int versionFlagOf(QString &name)
{
    static const struct {
        char digit;
        int flag;
    } digits[] = {{'6', OnlyFromSwf6}, {'7', OnlyFromSwf7}, {'8', OnlyFromSwf8}, {'9', 1 << 13}};
    constexpr int Swf10 = OnlyFromSwf10;
    if (name.isEmpty())
        return 0;
    for (const auto &d : digits)
        if (name[0] == QLatin1Char(d.digit)) {
            name.remove(0, 1);
            return d.flag;
        }
    if (name[0] != u'1')
        return 0;
    name.remove(0, 1);
    if (!name.startsWith(u'0'))
        return 0;
    name.remove(0, 1);
    return Swf10;
}

V globalASnative(SwfAvm1 &vm, const V &, const Args &a);

// ASSetNative(object, table, "a,b,...", first) puts ASnative(table, first),
// (table, first + 1) ... on the object under those names (a name made
// anew gets the version its digit says, and no other flag);
// ASSetNativeAccessor makes each name a property of the getter and setter
// of two numbers in turn. Fewer than three arguments do nothing.
V setNatives(SwfAvm1 &vm, const Args &a, bool accessors)
{
    constexpr int ArgumentsNeeded = 3;
    if (a.size() < ArgumentsNeeded)
        return V();
    const int table = vm.toInt32(a[1]);
    const QString names = vm.toString(a[2]);
    int index = a.size() > ArgumentsNeeded ? vm.toInt32(a[ArgumentsNeeded]) : 0;
    SwfAvm1Object *o = selfObject(a[0]);
    auto native = [&vm, table, &index] { return globalASnative(vm, V(), {V::number(table), V::number(index++)}); };
    for (QString name : names.split(u',')) {
        if (vm.throwing() || vm.aborted())
            break;
        const int flag = versionFlagOf(name);
        if (!accessors) {
            const V f = native();
            if (!o || name.isEmpty())
                continue;
            const bool had = o->find(name) != nullptr;
            vm.setMember(V::object(o), name, f);
            if (SwfAvm1Object::Property *p = had ? nullptr : o->find(name))
                p->flags |= flag;
            continue;
        }
        const V get = native(), set = native();
        if (!o || name.isEmpty() || !get.isObject())
            continue;
        SwfAvm1Object::Property *held = o->find(name);
        SwfAvm1Object::Property &p = held ? *held : o->set(name, V());
        p.getter = get.o;
        p.setter = set.isObject() ? set.o : nullptr;
        p.flags |= flag;
    }
    return V();
}

V globalASSetNative(SwfAvm1 &vm, const V &, const Args &a)
{
    return setNatives(vm, a, false);
}

V globalASSetNativeAccessor(SwfAvm1 &vm, const V &, const Args &a)
{
    return setNatives(vm, a, true);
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
    vm.method(g, "ASSetNative", globalASSetNative, 4);
    vm.method(g, "ASSetNativeAccessor", globalASSetNativeAccessor, 4);
    fill(g);
    vm.method(g, "ASnative", globalASnative, 2);
    vm.method(g, "ASconstructor", globalASconstructor, 2);
}

} // namespace vantor::avm1builtins
