// Selection: which object has the keyboard focus, the handlers and listeners
// told when it moves, and the selected characters of a focused text field.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"

#include <algorithm>
#include <limits>

namespace vantor {

namespace {

const QString kListeners = QStringLiteral("_listeners");
// The handlers that make a clip a button clip.
const char *const kButtonHandlers[] = {"onPress",   "onRelease",  "onReleaseOutside", "onRollOver",
                                       "onRollOut", "onDragOver", "onDragOut"};

SwfAvm1Value orNull(SwfAvm1Object *o)
{
    return o ? SwfAvm1Value::object(o) : SwfAvm1Value::null();
}

// A button or clip given the focus by a script is highlighted as if the
// pointer went over it, and rolled out of when the focus moves on (or is
// given it again); its handlers hear of it once the frame's scripts have run.
void deliverRollOver(SwfAvm1 &vm, SwfAvm1Object *into, const QByteArray &, bool)
{
    vm.callMethod(SwfAvm1Value::object(into), QStringLiteral("onRollOver"), {});
}

void deliverRollOut(SwfAvm1 &vm, SwfAvm1Object *into, const QByteArray &, bool)
{
    vm.callMethod(SwfAvm1Value::object(into), QStringLiteral("onRollOut"), {});
}

} // namespace

void SwfAvm1::highlightFocus(SwfAvm1Object *old, SwfAvm1Object *to)
{
    if (old && !isTextField(old))
        defer(old, deliverRollOut);
    if (to && !isTextField(to))
        defer(to, deliverRollOver);
}

bool SwfAvm1::focusable(SwfAvm1Object *o)
{
    if (!o)
        return false;
    if (isButton(o) || isTextField(o))
        return true;
    // A clip takes the focus when a script allows it, or when it is a
    // button clip: one with a handler of the button events.
    if (o->kind != SwfAvm1Object::Clip || !o->clip || !o->clip->owner)
        return false;
    const SwfAvm1Value self = SwfAvm1Value::object(o);
    if (toBool(getMember(self, QStringLiteral("focusEnabled"))))
        return true;
    for (const char *handler : kButtonHandlers) {
        const SwfAvm1Value f = getMember(self, QString::fromLatin1(handler));
        if (f.isObject() && f.o->isCallable())
            return true;
    }
    return false;
}

bool SwfAvm1::setFocus(SwfAvm1Object *to, bool byKeys)
{
    if (to && !byKeys && !focusable(to))
        return false;
    SwfAvm1Object *old = focused;
    if (old && !displayed(old))
        old = nullptr; // what went off the stage is not told it lost the focus
    if (to == focused) {
        if (isTextField(to))
            setFocusSelection(0, std::numeric_limits<int>::max()); // focused again, all its text is selected again
        return true;
    }
    focused = to;
    focusHighlighted = to != nullptr;
    if (isTextField(to))
        setFocusSelection(0, std::numeric_limits<int>::max()); // a field taking the focus has all its text selected
    if (old)
        callMethod(SwfAvm1Value::object(old), QStringLiteral("onKillFocus"), {orNull(to)});
    if (to)
        callMethod(SwfAvm1Value::object(to), QStringLiteral("onSetFocus"), {orNull(old)});
    if (selectionObject)
        broadcast(selectionObject, QStringLiteral("onSetFocus"), {orNull(old), orNull(to)});
    return true;
}

bool SwfAvm1::focusRectOn(SwfAvm1Object *o) const
{
    const SwfDisplayItem *item = o && o->kind == SwfAvm1Object::Clip && o->clip ? o->clip->owner : nullptr;
    if (m_version >= 6 && item && item->focusRect)
        return *item->focusRect;
    return m_focusRect;
}

bool SwfAvm1::displayed(SwfAvm1Object *o) const
{
    if (!o)
        return false;
    if (o->kind == SwfAvm1Object::Clip)
        return o->clip != nullptr;
    return isTextField(o);
}

bool SwfAvm1::isTextField(const SwfAvm1Object *o)
{
    return o && o->kind == SwfAvm1Object::TextField && o->textField;
}

QPair<int, int> SwfAvm1::focusSelection() const
{
    if (!isTextField(focused))
        return {-1, -1};
    const SwfTextField *t = focused->textField;
    return {t->selectionBegin, t->selectionEnd};
}

void SwfAvm1::setFocusSelection(int begin, int end)
{
    if (!isTextField(focused))
        return;
    SwfTextField *t = focused->textField;
    t->select(begin, end);
}

void SwfAvm1::hidden(SwfAvm1Object *o)
{
    if (o && o == focused)
        setFocus(nullptr);
}

void SwfAvm1::broadcast(SwfAvm1Object *from, const QString &name, const QVector<SwfAvm1Value> &args)
{
    const SwfAvm1Value list = getMember(SwfAvm1Value::object(from), kListeners);
    if (!list.isObject() || list.o->kind != SwfAvm1Object::Array)
        return;
    const QVector<SwfAvm1Value> listeners = list.o->elements; // a copy: handlers may change it
    for (const SwfAvm1Value &l : listeners) {
        if (m_aborted)
            return;
        if (l.isObject())
            callMethod(l, name, args);
    }
}

namespace avm1builtins {

namespace {

V getFocus(SwfAvm1 &vm, const V &, const Args &)
{
    SwfAvm1Object *f = vm.focused;
    if (!f || !vm.displayed(f))
        return V::null();
    return V::string(vm.toString(V::object(f)));
}

// The text field shown on a timeline whose variable a path names ("v" on
// the root, "_root.v", "/clip:v"), as SWF 5 movies give the focus.
SwfAvm1Object *fieldByVariable(SwfAvm1 &vm, const QString &path)
{
    const qsizetype cut = std::max({path.lastIndexOf(u'.'), path.lastIndexOf(u':'), path.lastIndexOf(u'/')});
    const QString name = path.mid(cut + 1);
    // The timeline before the name ("/" alone is the root); none is the root.
    const QString where = cut < 0 ? QString() : path.left(std::max<qsizetype>(cut, 1));
    SwfAvm1Object *timeline = vm.resolveTarget(where, nullptr);
    if (name.isEmpty() || !timeline || timeline->kind != K::Clip || !timeline->clip)
        return nullptr;
    const Qt::CaseSensitivity cs = vm.version() < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (auto &[depth, item] : timeline->clip->items)
        if (item.textField && item.textField->edit.variableName.compare(name, cs) == 0)
            return vm.textFieldObject(item.textField.get());
    return nullptr;
}

// setFocus(): without an argument nothing changes; undefined or null takes
// the focus away; a string is a target path, or the path of a text field's
// variable.
V setFocus(SwfAvm1 &vm, const V &, const Args &a)
{
    if (a.isEmpty())
        return V::boolean(false);
    const V to = a[0];
    SwfAvm1Object *old = vm.displayed(vm.focused) ? vm.focused : nullptr;
    if (to.type == V::Undefined || to.type == V::Null) {
        vm.highlightFocus(old, nullptr);
        return V::boolean(vm.setFocus(nullptr));
    }
    SwfAvm1Object *o = to.type == V::String ? vm.resolveTarget(to.s, nullptr) : selfObject(to);
    if (to.type == V::String && (!o || !vm.focusable(o)))
        o = fieldByVariable(vm, to.s);
    if (!o || !vm.focusable(o))
        return V::boolean(false);
    vm.highlightFocus(old, o);
    return V::boolean(vm.setFocus(o));
}

V getBeginIndex(SwfAvm1 &vm, const V &, const Args &)
{
    return V::number(vm.focusSelection().first);
}

V getEndIndex(SwfAvm1 &vm, const V &, const Args &)
{
    return V::number(vm.focusSelection().second);
}

V getCaretIndex(SwfAvm1 &vm, const V &, const Args &)
{
    return V::number(vm.focusSelection().second);
}

// setSelection(begin[, end]): indices below 0 are 0; without an end the
// selection runs to the end of the text; without arguments nothing changes.
V setSelection(SwfAvm1 &vm, const V &, const Args &a)
{
    if (a.isEmpty())
        return V();
    const int begin = std::max(0, vm.toInt32(a[0]));
    const int end = a.size() > 1 ? std::max(0, vm.toInt32(a[1])) : std::numeric_limits<int>::max();
    vm.setFocusSelection(begin, end);
    return V();
}

} // namespace

SwfAvm1Object *installSelection(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *selection = vm.newObject();
    g->set(QStringLiteral("Selection"), V::object(selection), K::DontEnum);
    selection->set(kListeners, V::object(vm.newArray()), K::DontEnum);
    // Selection broadcasts as AsBroadcaster objects do.
    installMethods(vm, selection, {
        {"addListener", broadcasterAddListener, 1}, {"removeListener", broadcasterRemoveListener, 1},
        {"broadcastMessage", broadcasterBroadcastMessage, 1}, {"getFocus", getFocus}, {"setFocus", setFocus, 1},
        {"getBeginIndex", getBeginIndex}, {"getEndIndex", getEndIndex}, {"getCaretIndex", getCaretIndex},
        {"setSelection", setSelection, 2},
    });
    return selection;
}

} // namespace avm1builtins

} // namespace vantor
