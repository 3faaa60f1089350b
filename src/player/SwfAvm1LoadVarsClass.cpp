// LoadVars: variables as URL-encoded text, loaded from a file beside the
// movie; sending them anywhere is not offered.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "platform/codepage.h"

#include <algorithm>

namespace vantor::avm1builtins {

namespace {

V loadVarsConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    return vm.constructing() ? self : V();
}

V loadVarsToString(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!self.isObject())
        return V();
    // In the order a for-in loop sees them, last made first.
    QStringList names = vm.enumerate(self);
    std::reverse(names.begin(), names.end());
    QStringList pairs;
    for (const QString &name : names) {
        const QString value = vm.toString(vm.getMember(self, name));
        if (vm.throwing() || vm.aborted())
            return V();
        pairs << escaped(name, vm.version()) + u'=' + escaped(value, vm.version());
    }
    return V::string(pairs.join(u'&'));
}

V loadVarsDecode(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!self.isObject() || a.isEmpty())
        return V();
    const QString text = vm.toString(a[0]);
    vm.decodeVariables(self.o, vm.version() >= 6 ? text.toUtf8() : codepage::toAnsi(text));
    return V();
}

V loadVarsLoad(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!self.isObject() || a.isEmpty())
        return V::boolean(false);
    vm.setMember(self, QStringLiteral("loaded"), V::boolean(false));
    startByteCount(vm, self);
    vm.loadData(self.o, vm.toString(a[0]));
    return V::boolean(true);
}

// What arrives from load: the pairs become properties, then onLoad(success).
V loadVarsOnData(SwfAvm1 &vm, const V &self, const Args &a)
{
    const bool ok = arg(a, 0).type != V::Undefined;
    if (ok)
        loadVarsDecode(vm, self, a);
    vm.setMember(self, QStringLiteral("loaded"), V::boolean(ok));
    vm.callMethod(self, QStringLiteral("onLoad"), {V::boolean(ok)});
    return V();
}

V loadVarsSend(SwfAvm1 &, const V &, const Args &)
{
    return V::boolean(false);
}

} // namespace

void installLoadVars(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *lp = vm.newObject();
    ctor(vm, g, "LoadVars", loadVarsConstructor, lp);
    vm.method(lp, "toString", loadVarsToString);
    vm.method(lp, "decode", loadVarsDecode, 1);
    vm.method(lp, "load", loadVarsLoad, 1);
    vm.method(lp, "onData", loadVarsOnData, 1);
    vm.method(lp, "send", loadVarsSend, 2);
    vm.method(lp, "sendAndLoad", loadVarsSend, 3);
    installLoadCounters(vm, lp);
}

void startByteCount(SwfAvm1 &, const V &self)
{
    if (!self.isObject())
        return;
    self.o->set(QString::fromLatin1(BytesLoadedMember), V::number(0), K::DontEnum).value = V::number(0);
    self.o->set(QString::fromLatin1(BytesTotalMember), V(), K::DontEnum).value = V();
}

V getBytesLoadedMethod(SwfAvm1 &vm, const V &self, const Args &)
{ return self.isObject() ? vm.getMember(self, QString::fromLatin1(BytesLoadedMember)) : V(); }

V getBytesTotalMethod(SwfAvm1 &vm, const V &self, const Args &)
{ return self.isObject() ? vm.getMember(self, QString::fromLatin1(BytesTotalMember)) : V(); }

void installLoadCounters(SwfAvm1 &vm, SwfAvm1Object *proto)
{
    vm.method(proto, "getBytesLoaded", getBytesLoadedMethod);
    vm.method(proto, "getBytesTotal", getBytesTotalMethod);
    // What send and sendAndLoad would name the data as.
    proto->set(QStringLiteral("contentType"), V::string(QStringLiteral("application/x-www-form-urlencoded")),
               K::DontEnum);
}

} // namespace vantor::avm1builtins
