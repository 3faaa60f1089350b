// flash.net.FileReference and FileReferenceList: the preview shows no file
// dialog and hands no local file to a movie, so browse answers as a
// cancelled dialog and uploads and downloads do not start.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <optional>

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

// What a FileReference holds: never a file in the preview, only the text
// a script gives postData.
struct FileState : SwfAvm1NativeState {
    QString postData;
};

FileState *fileOf(const V &self)
{
    return self.isObject() ? dynamic_cast<FileState *>(self.o->state.get()) : nullptr;
}

V fileReferenceConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!vm.constructing())
        return V();
    listeners(vm, self);
    if (self.isObject())
        self.o->state = std::make_unique<FileState>();
    return V(); // built in script in Flash Player: nothing is given back
}

V fileReferencePostData(SwfAvm1 &, const V &self, const Args &)
{
    const FileState *f = fileOf(self);
    return f ? V::string(f->postData) : V();
}

// The text is read whatever the object is; only a FileReference keeps it.
V fileReferenceSetPostData(SwfAvm1 &vm, const V &self, const Args &a)
{
    const QString text = vm.toString(arg(a, 0));
    if (FileState *f = fileOf(self))
        f->postData = text;
    return V();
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

// browse's filters: left out, or an array of objects each with description
// and extension of their own, neither empty. Another value answers
// undefined; an empty array or a filter short of those (or no object),
// false; filters that do are answered by nothing (std::nullopt).
std::optional<V> refusedFilters(SwfAvm1 &vm, const Args &a)
{
    if (a.isEmpty())
        return std::nullopt;
    if (!a[0].isObject())
        return V();
    const qint32 n = vm.toInt32(vm.getMember(a[0], QStringLiteral("length")));
    if (n <= 0)
        return V::boolean(false);
    for (qint32 i = 0; i < n && !vm.throwing() && !vm.aborted(); ++i) {
        const V filter = vm.getMember(a[0], QString::number(i));
        if (!filter.isObject())
            return V::boolean(false);
        for (const char *name : {"description", "extension"}) {
            const SwfAvm1Object::Property *p = filter.o->find(QString::fromLatin1(name));
            if (!p || vm.toString(vm.getMember(filter, QString::fromLatin1(name))).isEmpty())
                return V::boolean(false);
        }
    }
    return std::nullopt;
}

// browse: the filters checked, then the dialog cancelled on the next turn
// (the preview shows none), told by tell.
V browseCancelled(SwfAvm1 &vm, const V &self, const Args &a, SwfAvm1::Delivery tell)
{
    if (const std::optional<V> refused = refusedFilters(vm, a))
        return *refused;
    SwfAvm1Object *o = selfObject(self);
    if (!o)
        return V::boolean(false);
    vm.defer(o, tell);
    return V::boolean(true);
}

V fileReferenceBrowse(SwfAvm1 &vm, const V &self, const Args &a)
{
    return browseCancelled(vm, self, a, deliverCancel);
}

// FileReferenceList: its fileList an empty array until files are chosen,
// which the preview never does; its listeners (AsBroadcaster's, the list on
// the prototype) hear a browse cancelled.
V fileListConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!vm.constructing())
        return V();
    vm.setMember(self, QStringLiteral("fileList"), V::object(vm.newArray()));
    return V();
}

void deliverListCancel(SwfAvm1 &vm, SwfAvm1Object *into, const QByteArray &, bool)
{
    vm.callMethod(V::object(into), QStringLiteral("broadcastMessage"),
                  {V::string(QStringLiteral("onCancel")), V::object(into)});
}

V fileListBrowse(SwfAvm1 &vm, const V &self, const Args &a)
{
    return browseCancelled(vm, self, a, deliverListCancel);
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
    // What a chosen file would tell; the preview never has one.
    for (const char *name : {"creationDate", "creator", "modificationDate", "name", "size", "type"})
        nativeProperty(vm, fp, name, answerNothing);
    nativeProperty(vm, fp, "postData", fileReferencePostData, fileReferenceSetPostData);
    SwfAvm1Object *lp = classPrototype(vm, net, "FileReferenceList", fileListConstructor);
    vm.method(lp, "browse", fileListBrowse, 1);
    lp->set(QStringLiteral("_listeners"), V::object(vm.newArray()), SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete);
}

} // namespace vantor::avm1builtins
