// The classes and objects of Flash Player that this player does not run
// (camera, network, printing, filters ...): each stands as an empty
// constructor or object under its name, so scripts that test for them or
// make one see what Flash Player shows. Installed last: a class another file
// builds keeps its own.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

V standInConstructor(SwfAvm1 &, const V &, const Args &)
{
    return V();
}

// Classes Flash Player builds natively give the instance back (a subclass's super call shows it).
V nativeStandInConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    return vm.constructing() ? self : V();
}

// Splits "flash.geom.Point" into its package and last name.
void split(const QString &dotted, QString &owner, QString &name)
{
    const qsizetype dot = dotted.lastIndexOf(u'.');
    owner = dot < 0 ? QString() : dotted.left(dot);
    name = dotted.mid(dot + 1);
}

void addClass(SwfAvm1 &vm, SwfAvm1Object *g, const char *dotted, int flags, SwfAvm1Native made = standInConstructor)
{
    QString owner, name;
    split(QString::fromLatin1(dotted), owner, name);
    SwfAvm1Object *at = owner.isEmpty() ? g : packageObject(vm, g, owner, flags);
    if (at->find(name))
        return;
    SwfAvm1Object *proto = vm.newObject();
    ctor(vm, at, name.toLatin1().constData(), made, proto);
    if (at == g && flags)
        at->find(name)->flags |= flags;
}

void addObject(SwfAvm1 &vm, SwfAvm1Object *g, const char *dotted, int flags)
{
    packageObject(vm, g, QString::fromLatin1(dotted), flags);
}

} // namespace

void installStandIns(SwfAvm1 &vm, SwfAvm1Object *g)
{
    static const char *const classes[] = {
        "AsBroadcaster", "Button", "Camera", "ContextMenu", "ContextMenuItem",
        "Microphone", "MovieClipLoader", "NetConnection", "NetStream", "PrintJob", "SharedObject", "Sound",
        "TextField", "TextField.StyleSheet", "TextFormat", "TextSnapshot", "Video", "XMLSocket"};
    static const char *const objects[] = {"Accessibility", "Selection", "System.capabilities", "System.IME",
                                          "System.security"};
    static const char *const swf8Classes[] = {
        "flash.external.ExternalInterface", "flash.filters.BevelFilter",
        "flash.filters.BitmapFilter", "flash.filters.BlurFilter", "flash.filters.ColorMatrixFilter",
        "flash.filters.ConvolutionFilter", "flash.filters.DisplacementMapFilter", "flash.filters.DropShadowFilter",
        "flash.filters.GlowFilter", "flash.filters.GradientBevelFilter", "flash.filters.GradientGlowFilter",
        "flash.geom.ColorTransform",
        "flash.geom.Transform", "flash.net.FileReference", "flash.net.FileReferenceList", "flash.text.TextRenderer"};
    // Before the empty stand-ins: those Flash Player makes natively.
    addClass(vm, g, "flash.geom.Transform", OnlyFromSwf8, nativeStandInConstructor);
    for (const char *name : classes)
        addClass(vm, g, name, 0);
    for (const char *name : objects)
        addObject(vm, g, name, 0);
    for (const char *name : swf8Classes)
        addClass(vm, g, name, OnlyFromSwf8);
}

} // namespace vantor::avm1builtins
