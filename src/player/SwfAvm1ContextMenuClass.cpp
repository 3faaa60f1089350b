// ContextMenu and ContextMenuItem: the menus a clip, button or text field
// shows on a right click, as plain objects scripts fill in: a menu's
// onSelect, its builtInItems switches and its customItems array; an item's
// caption, onSelect and separatorBefore, enabled and visible switches.
// Both are script classes in Flash Player: their members are made in this
// order (a for-in loop shows it), nothing given is converted, and objects
// are made through the global Array, ContextMenu and ContextMenuItem a
// script may have replaced. Their prototypes' members are hidden, fixed and
// seen from SWF 7 on.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

// In the order the constructor makes them.
constexpr const char *BuiltInItems[] = {"save", "zoom", "quality", "play", "loop", "rewind", "forward_back", "print"};

V member(SwfAvm1 &vm, const V &o, const char *name)
{
    return vm.getMember(o, QString::fromLatin1(name));
}

void put(SwfAvm1 &vm, const V &o, const char *name, const V &value)
{
    vm.setMember(o, QString::fromLatin1(name), value);
}

// A new object of every built-in item's switch, all on or all off.
V builtInSwitches(SwfAvm1 &vm, bool on)
{
    SwfAvm1Object *items = vm.newObject();
    for (const char *name : BuiltInItems)
        items->set(QString::fromLatin1(name), V::boolean(on));
    return V::object(items);
}

// `new Name(...)` through the global of that name.
V made(SwfAvm1 &vm, const char *name, const Args &a = {})
{
    return vm.construct(vm.getMember(V::object(vm.global()), QString::fromLatin1(name)), a);
}

// Both constructors are script functions: called bare they fill in `this`
// and answer nothing.
V answered(SwfAvm1 &vm, const V &self)
{
    return vm.constructing() ? self : V();
}

V contextMenuConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!self.isObject())
        return V();
    put(vm, self, "onSelect", arg(a, 0));
    put(vm, self, "builtInItems", builtInSwitches(vm, true));
    put(vm, self, "customItems", made(vm, "Array"));
    return answered(vm, self);
}

// The switches are replaced, not changed: an object another menu shares keeps its own.
V contextMenuHideBuiltInItems(SwfAvm1 &vm, const V &self, const Args &)
{
    if (self.isObject())
        put(vm, self, "builtInItems", builtInSwitches(vm, false));
    return V();
}

// A new menu of the same callback and the same switches object, whose
// custom items are each item's own copy.
V contextMenuCopy(SwfAvm1 &vm, const V &self, const Args &)
{
    const V copy = made(vm, "ContextMenu");
    put(vm, copy, "onSelect", member(vm, self, "onSelect"));
    put(vm, copy, "builtInItems", member(vm, self, "builtInItems"));
    put(vm, copy, "customItems", made(vm, "Array"));
    for (qint32 i = 0; !vm.aborted() && !vm.throwing(); ++i) {
        // The items are read anew at each turn, their length too.
        const V items = member(vm, self, "customItems");
        if (!(i < vm.toNumber(member(vm, items, "length"))))
            break;
        const V item = vm.callMethod(vm.getMember(items, QString::number(i)), QStringLiteral("copy"), {});
        vm.callMethod(member(vm, copy, "customItems"), QStringLiteral("push"), {item});
    }
    return copy;
}

// caption, onSelect, separatorBefore (false), enabled (true), visible (true):
// as given, undefined and null taking the default.
V itemConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!self.isObject())
        return V();
    auto given = [&](int i, bool dflt) {
        const V v = arg(a, i);
        return v.type == V::Undefined || v.type == V::Null ? V::boolean(dflt) : v;
    };
    put(vm, self, "caption", arg(a, 0));
    put(vm, self, "onSelect", arg(a, 1));
    put(vm, self, "separatorBefore", given(2, false));
    put(vm, self, "enabled", given(3, true));
    put(vm, self, "visible", given(4, true));
    return answered(vm, self);
}

V itemCopy(SwfAvm1 &vm, const V &self, const Args &)
{
    const V copy = made(vm, "ContextMenuItem");
    for (const char *name : {"caption", "onSelect", "separatorBefore", "enabled", "visible"})
        put(vm, copy, name, member(vm, self, name));
    return copy;
}

} // namespace

void installContextMenu(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *menu = classPrototype(vm, g, "ContextMenu", contextMenuConstructor);
    vm.method(menu, "copy", contextMenuCopy);
    vm.method(menu, "hideBuiltInItems", contextMenuHideBuiltInItems);
    SwfAvm1Object *item = classPrototype(vm, g, "ContextMenuItem", itemConstructor);
    vm.method(item, "copy", itemCopy);
    for (SwfAvm1Object *proto : {menu, item})
        for (SwfAvm1Object::Property &p : proto->properties())
            p.flags |= SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete | OnlyFromSwf7;
}

} // namespace vantor::avm1builtins
