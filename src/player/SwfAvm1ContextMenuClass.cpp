// ContextMenu and ContextMenuItem: the menus a clip, button or text field
// shows on a right click, as plain objects scripts fill in: a menu's
// onSelect, its builtInItems switches and its customItems array; an item's
// caption, onSelect and separatorBefore, enabled and visible switches.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

// In the order the constructor makes them.
constexpr const char *BuiltInItems[] = {"print", "forward_back", "rewind", "loop", "play", "quality", "zoom", "save"};
// hideBuiltInItems leaves Save alone: the player alone decides on it.
constexpr const char *KeptByHide = "save";

V member(SwfAvm1 &vm, const V &o, const char *name)
{
    return vm.getMember(o, QString::fromLatin1(name));
}

void put(SwfAvm1 &vm, const V &o, const char *name, const V &value)
{
    vm.setMember(o, QString::fromLatin1(name), value);
}

V contextMenuConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!self.isObject())
        return V();
    put(vm, self, "onSelect", arg(a, 0));
    SwfAvm1Object *items = vm.newObject();
    for (const char *name : BuiltInItems)
        items->set(QString::fromLatin1(name), V::boolean(true));
    put(vm, self, "builtInItems", V::object(items));
    put(vm, self, "customItems", V::object(vm.newArray()));
    return self;
}

V contextMenuHideBuiltInItems(SwfAvm1 &vm, const V &self, const Args &)
{
    const V items = member(vm, self, "builtInItems");
    if (!items.isObject())
        return V();
    for (const char *name : BuiltInItems)
        if (qstrcmp(name, KeptByHide) != 0)
            put(vm, items, name, V::boolean(false));
    return V();
}

SwfAvm1Object *classPrototype(SwfAvm1 &vm, const char *name)
{
    const V proto = vm.getMember(vm.getVariable(QString::fromLatin1(name)), QStringLiteral("prototype"));
    return proto.isObject() ? proto.o : nullptr;
}

V contextMenuCopy(SwfAvm1 &vm, const V &self, const Args &)
{
    // A new menu of the same callback and switches (as Booleans) whose
    // custom items are the same item objects.
    const V copy = V::object(vm.newObject(classPrototype(vm, "ContextMenu")));
    contextMenuConstructor(vm, copy, {member(vm, self, "onSelect")});
    const V from = member(vm, self, "builtInItems"), to = member(vm, copy, "builtInItems");
    for (const char *name : BuiltInItems)
        put(vm, to, name, V::boolean(vm.toBool(member(vm, from, name))));
    const V items = member(vm, self, "customItems"), copies = member(vm, copy, "customItems");
    const qint32 n = items.isObject() ? vm.toInt32(member(vm, items, "length")) : 0;
    for (qint32 i = 0; i < n && !vm.aborted(); ++i)
        vm.setMember(copies, QString::number(i), vm.getMember(items, QString::number(i)));
    return copy;
}

V itemConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    // caption, onSelect, separatorBefore (false), enabled (true), visible (true).
    if (!self.isObject())
        return V();
    auto flag = [&](int i, bool dflt) { return V::boolean(i < a.size() ? vm.toBool(a[i]) : dflt); };
    put(vm, self, "caption", V::string(vm.toString(arg(a, 0))));
    if (a.size() > 1)
        put(vm, self, "onSelect", a[1]);
    put(vm, self, "separatorBefore", flag(2, false));
    put(vm, self, "enabled", flag(3, true));
    put(vm, self, "visible", flag(4, true));
    return self;
}

V itemCopy(SwfAvm1 &vm, const V &self, const Args &)
{
    const V copy = V::object(vm.newObject(classPrototype(vm, "ContextMenuItem")));
    itemConstructor(vm, copy,
                    {member(vm, self, "caption"), member(vm, self, "onSelect"), member(vm, self, "separatorBefore"),
                     member(vm, self, "enabled"), member(vm, self, "visible")});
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
            if (p.name != QLatin1String("constructor"))
                p.flags |= SwfAvm1Object::DontDelete;
}

} // namespace vantor::avm1builtins
