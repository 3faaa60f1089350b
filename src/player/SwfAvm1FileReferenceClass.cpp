// flash.net.FileReference: the preview shows no file dialog and hands no
// local file to a movie, so browse answers as a cancelled dialog and
// uploads and downloads do not start.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

const QString &listenersName()
{
    static const QString name = QStringLiteral("_listeners");
    return name;
}

SwfAvm1Object *listeners(SwfAvm1 &vm, const V &self)
{
    SwfAvm1Object *o = selfObject(self);
    if (!o)
        return nullptr;
    const V held = vm.getMember(self, listenersName());
    if (held.isObject() && held.o->kind == SwfAvm1Object::Array)
        return held.o;
    SwfAvm1Object *list = vm.newArray();
    o->set(listenersName(), V::object(list), SwfAvm1Object::DontEnum);
    return list;
}

V fileReferenceConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!vm.constructing())
        return V();
    listeners(vm, self);
    return V(); // built in script in Flash Player: nothing is given back
}

V fileReferenceAddListener(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *list = listeners(vm, self);
    const V listener = arg(a, 0);
    if (!list || !listener.isObject())
        return V::boolean(false);
    list->elements.removeIf([&](const V &e) { return e.isObject() && e.o == listener.o; });
    vm.grow(qint64(sizeof(SwfAvm1Value)));
    list->elements.append(listener);
    return V::boolean(true);
}

V fileReferenceRemoveListener(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *list = listeners(vm, self);
    const V listener = arg(a, 0);
    if (!list || !listener.isObject())
        return V::boolean(false);
    return V::boolean(list->elements.removeIf([&](const V &e) { return e.isObject() && e.o == listener.o; }) > 0);
}

// The dialog the preview does not show: its listeners hear it cancelled.
void deliverCancel(SwfAvm1 &vm, SwfAvm1Object *into, const QByteArray &, bool)
{
    const V self = V::object(into);
    SwfAvm1Object *list = listeners(vm, self);
    if (!list)
        return;
    const QVector<V> targets = list->elements; // a handler may change the list
    for (const V &listener : targets) {
        vm.callMethod(listener, QStringLiteral("onCancel"), {self});
        if (vm.aborted())
            return;
    }
}

V fileReferenceBrowse(SwfAvm1 &vm, const V &self, const Args &)
{
    SwfAvm1Object *o = selfObject(self);
    if (!o)
        return V::boolean(false);
    vm.defer(o, deliverCancel);
    return V::boolean(true);
}

} // namespace

void installFileReference(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *net = packageObject(vm, g, QStringLiteral("flash.net"), OnlyFromSwf8);
    SwfAvm1Object *fp = classPrototype(vm, net, "FileReference", fileReferenceConstructor);
    installMethods(vm, fp, {
        {"addListener", fileReferenceAddListener, 1}, {"removeListener", fileReferenceRemoveListener, 1},
        {"browse", fileReferenceBrowse, 1}, {"upload", answerFalse, 1}, {"download", answerFalse, 2},
        {"cancel", answerNothing},
    });
}

} // namespace vantor::avm1builtins
