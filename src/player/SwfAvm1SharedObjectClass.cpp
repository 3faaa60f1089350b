// SharedObject: local shared objects, each a `data` object a movie keeps
// under a name. getLocal answers the same object for the same name and path
// for as long as the player runs, its data read-only; flush writes nothing
// outside the player but answers as if it wrote (or would ask the user for
// more room); getSize tells the bytes the data takes
// written as AMF0, as a shared object's file holds it. The remote ones of a
// media server are not reached: getRemote answers objects that never connect.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAmf0Writer.h"
#include "player/SwfAvm1.h"

#include <algorithm>
#include <cmath>

namespace vantor::avm1builtins {

namespace {

// The characters a shared object's name may not hold.
const QString kForbiddenInName = QStringLiteral(" ~%&\\;:\"',<>?#");
constexpr int MaxSharedObjects = 1000;
// A member of a shared object's file ends with this byte after its value.
constexpr int MemberTrailerBytes = 1;
// What a domain may keep on the disk before the player asks the user.
constexpr qint64 StorageWithoutAsking = 100 * 1024;

bool validName(const V &name)
{
    if (name.type != V::String || name.s.isEmpty())
        return false;
    return std::none_of(name.s.cbegin(), name.s.cend(), [](QChar c) { return kForbiddenInName.contains(c); });
}

// The objects getLocal made, kept among the constructor's elements (so they
// live as long as it); each one's name and path in its wrapped value.
SwfAvm1Object *findOrMake(SwfAvm1 &vm, SwfAvm1Object *ctor, const QString &key)
{
    for (const V &e : ctor->elements)
        if (e.isObject() && e.o->primitive.type == V::String && e.o->primitive.s == key)
            return e.o;
    if (ctor->elements.size() >= MaxSharedObjects)
        return nullptr;
    const V proto = vm.getMember(V::object(ctor), QStringLiteral("prototype"));
    SwfAvm1Object *so = vm.newObject(proto.isObject() ? proto.o : nullptr);
    so->primitive = V::string(key);
    so->set(QStringLiteral("data"), V::object(vm.newObject()), K::DontDelete | K::ReadOnly);
    ctor->elements.append(V::object(so));
    return so;
}

SwfAvm1Object *constructorOf(SwfAvm1 &vm, const V &self)
{
    // getLocal is called on SharedObject itself.
    if (self.isObject() && self.o->isCallable())
        return self.o;
    const V c = vm.getMember(V::object(vm.global()), QStringLiteral("SharedObject"));
    return c.isObject() ? c.o : nullptr;
}

// A part of a name or a path (between slashes) may not begin with a dot,
// so no shared object reaches above its folder ("..") or hides in one.
bool hasDotPart(const QString &s)
{
    const QStringList parts = s.split(u'/');
    return std::any_of(parts.cbegin(), parts.cend(), [](const QString &p) { return p.startsWith(u'.'); });
}

// getLocal(name [, localPath, secure]): null for a name that is not a
// string, is empty or holds a character names may not, for a local path
// given as an empty text, and for a part of either beginning with a dot.
V sharedObjectGetLocal(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *ctor = constructorOf(vm, self);
    if (!ctor || !validName(arg(a, 0)) || hasDotPart(a[0].s))
        return V::null();
    if (arg(a, 1).type == V::String && a[1].s.isEmpty())
        return V::null();
    const QString path = arg(a, 1).isNil() ? QString() : vm.toString(a[1]);
    if (hasDotPart(path))
        return V::null();
    SwfAvm1Object *so = findOrMake(vm, ctor, a[0].s + u'\n' + path);
    return so ? V::object(so) : V::null();
}

V sharedObjectGetRemote(SwfAvm1 &vm, const V &, const Args &)
{
    return V::object(vm.newObject());
}

V sharedObjectData(SwfAvm1 &vm, const V &self)
{
    return self.isObject() ? vm.getMember(self, QStringLiteral("data")) : V();
}

qint64 dataSize(SwfAvm1 &vm, const V &data)
{
    if (!data.isObject())
        return 0;
    SwfAmf0Writer w(vm);
    qint64 members = 0;
    for (const auto &p : data.o->properties()) {
        if ((p.flags & K::DontEnum) || (p.value.isObject() && p.value.o->isCallable()))
            continue;
        w.shortString(p.name.toUtf8());
        w.value(p.getter ? V() : p.value, 1);
        ++members;
    }
    return w.bytes().size() + members * MemberTrailerBytes;
}

// flush([minDiskSpace]): written (true) while the data, or the space asked
// for, fits in what a domain may keep without asking; past it the player
// would ask the user, and answers "pending".
V sharedObjectFlush(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V data = sharedObjectData(vm, self);
    if (!data.isObject())
        return V::boolean(false);
    const double asked = a.isEmpty() ? 0 : vm.toNumber(a[0]);
    const double needed = std::max(double(dataSize(vm, data)), std::isfinite(asked) ? asked : 0.0);
    return needed > double(StorageWithoutAsking) ? V::string(QStringLiteral("pending")) : V::boolean(true);
}

// clear(): the data loses all its members.
V sharedObjectClear(SwfAvm1 &vm, const V &self, const Args &)
{
    const V data = sharedObjectData(vm, self);
    if (!data.isObject())
        return V();
    for (const QString &name : vm.enumerate(data))
        data.o->remove(name);
    return V();
}

V sharedObjectGetSize(SwfAvm1 &vm, const V &self, const Args &)
{
    return V::number(double(dataSize(vm, sharedObjectData(vm, self))));
}

// Called as a function (a subclass's super call) it answers nothing.
V sharedObjectConstructor(SwfAvm1 &, const V &, const Args &)
{
    return V();
}

} // namespace

void installSharedObject(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *proto = vm.newObject();
    SwfAvm1Object *c = ctor(vm, g, "SharedObject", sharedObjectConstructor, proto);
    vm.method(c, "deleteAll", answerNothing, 1);
    vm.method(c, "getDiskUsage", answerNothing, 1);
    // The two ways to an object show in a for-in loop over the class.
    c->set(QStringLiteral("getLocal"), V::object(vm.newNative(sharedObjectGetLocal, 3)));
    c->set(QStringLiteral("getRemote"), V::object(vm.newNative(sharedObjectGetRemote, 4)));
    installMethods(vm, proto, {
        {"connect", answerFalse, 1}, {"send", answerNothing, 1}, {"flush", sharedObjectFlush, 1},
        {"close", answerNothing}, {"getSize", sharedObjectGetSize}, {"setFps", answerFalse, 1},
        {"clear", sharedObjectClear},
    });
    // An object's methods came with Flash Player 6.
    for (SwfAvm1Object::Property &p : proto->properties())
        if (p.name != QLatin1String("constructor"))
            p.flags |= OnlyFromSwf6 | K::DontDelete;
}

} // namespace vantor::avm1builtins
