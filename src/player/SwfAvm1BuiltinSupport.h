#pragma once
// What the built-in classes share: reading arguments and `this`, making a
// constructor with its prototype, relative indexes, listener methods; and
// the function of each class that puts it in the global object.
#include "player/SwfAvm1.h"

#include <initializer_list>
#include <limits>
#include <memory>

namespace vantor {
class SwfVideoFeed;
struct SwfDisplayItem;
} // namespace vantor

namespace vantor::avm1builtins {

using V = SwfAvm1Value;
using Args = QVector<SwfAvm1Value>;
using K = SwfAvm1Object;
inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

inline V arg(const Args &a, int i)
{
    return i < a.size() ? a[i] : V();
}

inline SwfAvm1Object *selfObject(const V &self)
{
    return self.isObject() ? self.o : nullptr;
}

inline SwfTimelineInstance *selfClip(const V &self)
{
    return self.isObject() && self.o->kind == SwfAvm1Object::Clip ? self.o->clip : nullptr;
}

// The primitive a wrapper holds, or the value itself.
inline V unboxed(const V &self)
{
    return self.isObject() && self.o->kind == SwfAvm1Object::Boxed ? self.o->primitive : self;
}

// Whether a wrapper's own toString or valueOf has a value to read: a
// primitive or a wrapper. On any other object they answer undefined (they
// would otherwise convert the object by calling themselves without end).
inline bool holdsPrimitive(const V &self)
{
    return !self.isObject() || self.o->kind == SwfAvm1Object::Boxed;
}

// Whether `this` is a primitive of the type, or a wrapper of one: the
// wrappers' own toString and valueOf answer undefined for any other (a
// Number's toString called on a String object converts nothing).
inline bool holdsPrimitiveOf(const V &self, SwfAvm1Value::Type type)
{
    return holdsPrimitive(self) && unboxed(self).type == type;
}

// A constructor run by super() of a class built on it makes the plain
// instance one of its own kind; true when `this` is then of that kind.
inline bool constructsSelf(SwfAvm1 &vm, const V &self, SwfAvm1Object::Kind kind)
{
    if (!vm.constructing() || !self.isObject() || self.o->isSuper)
        return false;
    if (self.o->kind == SwfAvm1Object::Plain)
        self.o->kind = kind;
    return self.o->kind == kind;
}

inline SwfAvm1Object *ctor(SwfAvm1 &vm, SwfAvm1Object *global, const char *name, SwfAvm1Native f, SwfAvm1Object *proto,
                    SwfAvm1Object::Kind makes = SwfAvm1Object::Plain)
{
    SwfAvm1Object *c = vm.newNative(f);
    c->instanceKind = makes;
    c->set(QStringLiteral("prototype"), V::object(proto), SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete);
    proto->set(QStringLiteral("constructor"), V::object(c), SwfAvm1Object::DontEnum);
    global->set(QString::fromLatin1(name), V::object(c), SwfAvm1Object::DontEnum);
    return c;
}

// A member of an object read as a number ("x" of a Point, "width" of a Rectangle).
inline double numberMember(SwfAvm1 &vm, const V &object, const char *name)
{
    return vm.toNumber(vm.getMember(object, QString::fromLatin1(name)));
}

// The flash.geom classes compute as the player's own scripts of them do:
// each member read or set where the script reads or sets it, through the
// script operators (+ joins texts; a comparison with NaN is unknown, and
// "not less" then holds).
inline V memberOf(SwfAvm1 &vm, const V &object, const char *name)
{
    return vm.getMember(object, QString::fromLatin1(name));
}

inline void setMemberOf(SwfAvm1 &vm, const V &object, const char *name, const V &value)
{
    vm.setMember(object, QString::fromLatin1(name), value);
}

inline V scriptMinus(SwfAvm1 &vm, const V &a, const V &b)
{
    const double y = vm.toNumber(b), x = vm.toNumber(a); // Subtract converts its right side first
    return V::number(x - y);
}

inline V scriptTimes(SwfAvm1 &vm, const V &a, const V &b)
{
    const double x = vm.toNumber(a), y = vm.toNumber(b);
    return V::number(x * y);
}

inline V scriptOver(SwfAvm1 &vm, const V &a, const V &b)
{
    const double y = vm.toNumber(b), x = vm.toNumber(a); // Divide converts its right side first
    return V::number(x / y);
}

// a < b and a >= b (not a < b) as Booleans, a <= b (not b < a) too.
inline bool scriptLess(SwfAvm1 &vm, const V &a, const V &b)
{
    return vm.toBool(vm.less2(a, b));
}

inline bool scriptNotLess(SwfAvm1 &vm, const V &a, const V &b)
{
    return !scriptLess(vm, a, b);
}

inline bool scriptNotGreater(SwfAvm1 &vm, const V &a, const V &b)
{
    return !scriptLess(vm, b, a);
}

// A class's new prototype, its constructor put in owner under name.
inline SwfAvm1Object *classPrototype(SwfAvm1 &vm, SwfAvm1Object *owner, const char *name, SwfAvm1Native f,
                                     SwfAvm1Object::Kind makes = SwfAvm1Object::Plain)
{
    SwfAvm1Object *proto = vm.newObject();
    ctor(vm, owner, name, f, proto, makes);
    return proto;
}

// A built-in method: its name, function and length (what its length member
// says it takes).
struct NativeMethod {
    const char *name;
    SwfAvm1Native f;
    int length = 0;
};

// Puts the methods on an object in their order, which is the order a
// for-in loop lists them in once a script makes them enumerable.
inline void installMethods(SwfAvm1 &vm, SwfAvm1Object *on, std::initializer_list<NativeMethod> methods)
{
    for (const NativeMethod &m : methods)
        vm.method(on, m.name, m.f, m.length);
}

// Methods that only answer: false, or nothing.
inline V answerFalse(SwfAvm1 &, const V &, const Args &)
{
    return V::boolean(false);
}
inline V answerNothing(SwfAvm1 &, const V &, const Args &)
{
    return V();
}

inline qsizetype relIndex(SwfAvm1 &vm, const V &v, qsizetype size, qsizetype dflt)
{
    if (v.type == V::Undefined)
        return dflt;
    // Indexes are 32-bit integers: 2^32 + 1 is 1.
    const double n = vm.toInt32(v);
    const double i = n < 0 ? std::max(0.0, double(size) + n) : std::min(double(size), n);
    return qsizetype(i);
}

// A property read (and written) through built-in functions; read-only without set.
inline void nativeProperty(SwfAvm1 &vm, SwfAvm1Object *on, const char *name, SwfAvm1Native get,
                           SwfAvm1Native set = nullptr, int flags = SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete)
{
    SwfAvm1Object::Property &p = on->set(QString::fromLatin1(name), V(), flags);
    p.getter = vm.newNative(get);
    p.setter = set ? vm.newNative(set) : nullptr;
}

// XML and LoadVars count the bytes of what they load in hidden members,
// which getBytesLoaded and getBytesTotal read: none loaded and no total as
// a load starts, the file's size once it arrives.
inline const char *const BytesLoadedMember = "_bytesLoaded";
inline const char *const BytesTotalMember = "_bytesTotal";
void startByteCount(SwfAvm1 &vm, const V &self);
V getBytesLoadedMethod(SwfAvm1 &vm, const V &self, const Args &a);
V getBytesTotalMethod(SwfAvm1 &vm, const V &self, const Args &a);

// What came with SWF 6 (hasOwnProperty ...): SWF 5 movies do not see it.
inline constexpr int OnlyFromSwf6 = 1 << 7;
// What came with SWF 7 (the context menus, PrintJob): older movies do not see it.
inline constexpr int OnlyFromSwf7 = 1 << 10;
// The flash.* packages came with SWF 8: older movies do not see them.
inline constexpr int OnlyFromSwf8 = 1 << 12;
// What came with SWF 10 (Microphone's codecs).
inline constexpr int OnlyFromSwf10 = 1 << 14;

// The object under a dotted name ("System.capabilities", "flash.external"),
// made where missing; a name made in the global object gets topFlags.
inline SwfAvm1Object *packageObject(SwfAvm1 &vm, SwfAvm1Object *global, const QString &path, int topFlags = 0)
{
    SwfAvm1Object *at = global;
    for (const QString &part : path.split(u'.')) {
        SwfAvm1Object::Property *p = at->find(part);
        if (!p || !p->value.isObject())
            p = &at->set(part, V::object(vm.newObject()), SwfAvm1Object::DontEnum | (at == global ? topFlags : 0));
        at = p->value.o;
    }
    return at;
}

// The prototype of a class under a package ("flash.geom", "Rectangle") as
// scripts left it, for instances the player makes itself; null where a script
// took it away.
inline SwfAvm1Object *packageClassPrototype(SwfAvm1 &vm, const QString &package, const QString &name)
{
    const V proto = vm.getMember(vm.getMember(vm.getVariable(package), name), QStringLiteral("prototype"));
    return proto.isObject() ? proto.o : nullptr;
}

// The flash.geom members show in a for-in loop, as the filters' do.
inline void listed(SwfAvm1Object *on, const char *name)
{
    if (SwfAvm1Object::Property *p = on->find(QString::fromLatin1(name)))
        p->flags &= ~SwfAvm1Object::DontEnum;
}

// Text from outside the movie (loaded files, URL-encoded values): UTF-8 from
// SWF 6 unless System.useCodepage asks for the system code page, which SWF 5
// always reads. playerUtf8 decodes as the player does, without rejecting
// malformed sequences; loadedText also honours a file's byte order mark.
// decodeVariableText sets the name=value pairs of URL-encoded text on into.
QString playerUtf8(const QByteArray &bytes);
QString decodedText(SwfAvm1 &vm, const QByteArray &bytes);
QString loadedText(SwfAvm1 &vm, const QByteArray &bytes);
void decodeVariableText(SwfAvm1 &vm, SwfAvm1Object *into, const QString &text);

// escape(): every byte but letters and digits as %XX (UTF-8 from SWF 6).
QString escaped(const QString &s, int version);

void installObject(SwfAvm1 &vm, SwfAvm1Object *g);
void installFunction(SwfAvm1 &vm, SwfAvm1Object *g);
void installArray(SwfAvm1 &vm, SwfAvm1Object *g);
void installString(SwfAvm1 &vm, SwfAvm1Object *g);
void installNumber(SwfAvm1 &vm, SwfAvm1Object *g);
void installBoolean(SwfAvm1 &vm, SwfAvm1Object *g);
void installMath(SwfAvm1 &vm, SwfAvm1Object *g);
void installDate(SwfAvm1 &vm, SwfAvm1Object *g);
void installError(SwfAvm1 &vm, SwfAvm1Object *g);
void installMovieClip(SwfAvm1 &vm, SwfAvm1Object *g);
// The MovieClip methods that make and load what a clip shows (createEmptyMovieClip, loadMovie ...).
void installMovieClipContent(SwfAvm1 &vm, SwfAvm1Object *clipProto);
void installMovieClipDrawing(SwfAvm1 &vm, SwfAvm1Object *clipProto);
void installMovieClipScrollRect(SwfAvm1 &vm, SwfAvm1Object *clipProto);
// blendMode and cacheAsBitmap, and scale9Grid, as clips and buttons answer
// them, put on a prototype with the flags given.
void installBlendAndCache(SwfAvm1 &vm, SwfAvm1Object *proto, int flags);
void installScale9Grid(SwfAvm1 &vm, SwfAvm1Object *proto, int flags);
void installAsBroadcaster(SwfAvm1 &vm, SwfAvm1Object *g);
// What Flash Player's start-up script makes broadcasters of (Selection,
// Mouse, Key, Stage, System.IME, MovieClipLoader.prototype,
// flash.net.FileReferenceList.prototype) share
// AsBroadcaster's addListener and removeListener; run once they are built.
void shareBroadcasterFunctions(SwfAvm1 &vm, SwfAvm1Object *g);
void installMovieClipLoader(SwfAvm1 &vm, SwfAvm1Object *g);
// AsBroadcaster's methods, which MovieClipLoader shares.
V broadcasterAddListener(SwfAvm1 &vm, const V &self, const Args &a);
V broadcasterRemoveListener(SwfAvm1 &vm, const V &self, const Args &a);
V broadcasterBroadcastMessage(SwfAvm1 &vm, const V &self, const Args &a);
void installKey(SwfAvm1 &vm, SwfAvm1Object *g);
void installMouse(SwfAvm1 &vm, SwfAvm1Object *g);
void installGlobals(SwfAvm1 &vm, SwfAvm1Object *g);
void installXml(SwfAvm1 &vm, SwfAvm1Object *g);
void installLoadVars(SwfAvm1 &vm, SwfAvm1Object *g);
void installXmlSocket(SwfAvm1 &vm, SwfAvm1Object *g);
void installButton(SwfAvm1 &vm, SwfAvm1Object *g);
SwfAvm1Object *installSelection(SwfAvm1 &vm, SwfAvm1Object *g);
// TextField.StyleSheet, on the TextField constructor.
void installStyleSheet(SwfAvm1 &vm, SwfAvm1Object *textField);
void installSound(SwfAvm1 &vm, SwfAvm1Object *g);
void installSystem(SwfAvm1 &vm, SwfAvm1Object *g);
void installPrintJob(SwfAvm1 &vm, SwfAvm1Object *g);
void installFileReference(SwfAvm1 &vm, SwfAvm1Object *g);
void installExternalInterface(SwfAvm1 &vm, SwfAvm1Object *g);
void installNetConnection(SwfAvm1 &vm, SwfAvm1Object *g);
void installNetStream(SwfAvm1 &vm, SwfAvm1Object *g);
// The video a NetStream plays, for a Video object to show; null for what is no stream.
std::shared_ptr<SwfVideoFeed> netStreamVideo(const V &stream);
void installVideo(SwfAvm1 &vm, SwfAvm1Object *g);
// A video placed in a clip under a name, and the object standing for it (made on first use).
SwfDisplayItem *childVideo(SwfAvm1 &vm, SwfTimelineInstance *clip, const QString &name);
SwfAvm1Object *videoObject(SwfAvm1 &vm, SwfDisplayItem &item, SwfTimelineInstance *parent);
// A Video object's display properties (_x, _width, _alpha, _name, _parent ...)
// as a clip's are read and set; false when the object is no video on the
// stage or the name is none of them.
bool videoMember(SwfAvm1 &vm, SwfAvm1Object *o, const QString &name, V &out);
bool setVideoMember(SwfAvm1 &vm, SwfAvm1Object *o, const QString &name, const V &value);
void installColorTransform(SwfAvm1 &vm, SwfAvm1Object *g);
// Whether a value is a flash.geom.ColorTransform (made by its constructor).
bool isColorTransform(const V &v);
// A Transform object's matrix member, read and set on the clip it stands
// for, and its concatenatedMatrix.
void addTransformMatrix(SwfAvm1 &vm, SwfAvm1Object *transform);
void installColor(SwfAvm1 &vm, SwfAvm1Object *g);
// The members XML.prototype and LoadVars.prototype share (bytes loaded, content type).
void installLoadCounters(SwfAvm1 &vm, SwfAvm1Object *proto);
void installStage(SwfAvm1 &vm, SwfAvm1Object *g);
void installLocalConnection(SwfAvm1 &vm, SwfAvm1Object *g);
void installSharedObject(SwfAvm1 &vm, SwfAvm1Object *g);
void installPoint(SwfAvm1 &vm, SwfAvm1Object *g);
void installRectangle(SwfAvm1 &vm, SwfAvm1Object *g);
void installMatrix(SwfAvm1 &vm, SwfAvm1Object *g);
void installBitmapData(SwfAvm1 &vm, SwfAvm1Object *g);
// A flash.geom.Point of the running side's class.
SwfAvm1Object *newPoint(SwfAvm1 &vm, double x, double y);
// One of coordinates as they are, unconverted (Point.clone keeps a text a text).
SwfAvm1Object *newPointOf(SwfAvm1 &vm, const V &x, const V &y);
// A flash.geom.Rectangle of the running side's class.
SwfAvm1Object *newRectangle(SwfAvm1 &vm, double x, double y, double width, double height);
void installContextMenu(SwfAvm1 &vm, SwfAvm1Object *g);
void installAccessibility(SwfAvm1 &vm, SwfAvm1Object *g);
void installCaptureDevices(SwfAvm1 &vm, SwfAvm1Object *g);
void installStandIns(SwfAvm1 &vm, SwfAvm1Object *g);
// ASnative and ASconstructor: after every class, as they take its functions.
void installNativeTables(SwfAvm1 &vm, SwfAvm1Object *g);

} // namespace vantor::avm1builtins
