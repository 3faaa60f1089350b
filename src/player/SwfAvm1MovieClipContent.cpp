// MovieClip: the methods that make clips and load what they show
// (createEmptyMovieClip, the depths scripts place at, loadMovie, unloadMovie).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"

#include <cmath>
#include <limits>

namespace vantor::avm1builtins {

// The pixels of a script's BitmapData, or null.
std::shared_ptr<const QImage> bitmapPixels(const V &v);

namespace {

// Depths as scripts count them start at 0 where the timeline's end.
constexpr int ScriptDepthBase = 16384;
// Scripts may place beyond the depths removeMovieClip takes (0 to 1048575):
// the next depth over a clip at the top one still places.
constexpr double LowestDepth = -16384, HighestDepth = 2130690044;

// createEmptyMovieClip(name, depth): the name is read first, then the depth
// as a 32-bit integer (NaN and what is no number as 0); one argument alone
// makes nothing.
V movieClipCreateEmptyMovieClip(SwfAvm1 &vm, const V &self, const Args &a)
{
    constexpr qsizetype NeededArguments = 2;
    SwfTimelineInstance *c = selfClip(self);
    if (!c || a.size() < NeededArguments)
        return {};
    const QString name = vm.toString(a[0]);
    const qint32 depth = vm.toInt32(a[1]);
    if (depth < LowestDepth || depth > HighestDepth)
        return {};
    vm.detachAt(c, int(depth) + ScriptDepthBase);
    SwfDisplayItem *item = c->placeEmptyClip(int(depth) + ScriptDepthBase, name);
    if (!item || !item->children)
        return {};
    item->children->loaded = true; // nothing of its own to run as it appears
    SwfAvm1Object *o = vm.clipObject(item->children.get());
    vm.announceClip(o);
    return V::object(o);
}

// attachBitmap(bitmap, depth [, pixelSnapping, smoothing]) (SWF 8 on): the
// bitmap shown at the depth as it is and as it goes on changing.
V movieClipAttachBitmap(SwfAvm1 &vm, const V &self, const Args &a)
{
    // Without a depth nothing is attached; the depth is a 32-bit integer
    // (NaN and what is no number as 0), any at all.
    constexpr qsizetype NeededArguments = 2;
    SwfTimelineInstance *c = selfClip(self);
    std::shared_ptr<const QImage> pixels = bitmapPixels(arg(a, 0));
    if (!c || !pixels || a.size() < NeededArguments)
        return {};
    const int depth = qint32(quint32(vm.toInt32(a[1])) + quint32(ScriptDepthBase));
    vm.detachAt(c, depth);
    SwfDisplayItem *item = c->placeEmptyClip(depth, QString());
    if (!item || !item->children)
        return {};
    item->children->loaded = true;
    item->children->bitmap = std::move(pixels);
    const QString snapping = vm.toString(arg(a, 2));
    item->children->bitmapSnapping = snapping == QLatin1String("always") ? SwfTimelineInstance::PixelSnapping::Always
                                     : snapping == QLatin1String("never") ? SwfTimelineInstance::PixelSnapping::Never
                                                                          : SwfTimelineInstance::PixelSnapping::Auto;
    item->children->bitmapSmoothing = vm.toBool(arg(a, 3));
    return {};
}

V movieClipGetNextHighestDepth(SwfAvm1 &, const V &self, const Args &)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c)
        return {};
    const int highest = c->items.empty() ? -1 : c->items.rbegin()->first - ScriptDepthBase;
    return V::number(qMax(0, highest + 1));
}

// From SWF 7: what stands at a depth (as ToInt32 makes it). What has an
// object answers with it (a clip, button or text field); a shape or static
// text, which has none, answers with the clip that holds it.
V movieClipGetInstanceAtDepth(SwfAvm1 &vm, const V &self, const Args &a)
{
    constexpr int FirstVersion = 7;
    SwfTimelineInstance *c = selfClip(self);
    if (!c || a.isEmpty() || vm.version() < FirstVersion)
        return {};
    const qint64 key = qint64(vm.toInt32(a[0])) + ScriptDepthBase;
    if (key < std::numeric_limits<int>::min() || key > std::numeric_limits<int>::max())
        return {};
    const auto it = c->items.find(int(key));
    if (it == c->items.end())
        return {};
    SwfDisplayItem &item = it->second;
    if (item.textField)
        return V::object(vm.textFieldObject(item.textField.get()));
    const int kind = item.character ? item.character->kind : -1;
    if (item.children && (kind == SwfCharacter::Sprite || kind == SwfCharacter::Button))
        return V::object(vm.clipObject(item.children.get()));
    return self;
}

// swapDepths(depth) or swapDepths(target): a number is a depth (as ToInt32
// makes it); anything else names a clip or a text field, which must share
// this clip's parent.
V movieClipSwapDepths(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c || !c->parent || !c->owner || a.isEmpty())
        return {};
    double depth;
    if (a[0].type == V::Number) {
        depth = vm.toInt32(a[0]);
    } else {
        const bool named = a[0].isObject()
                           && (a[0].o->kind == SwfAvm1Object::Clip || a[0].o->kind == SwfAvm1Object::TextField);
        SwfAvm1Object *o = named ? a[0].o : vm.resolveTarget(vm.toString(a[0]), selfObject(self));
        const SwfTimelineInstance *other = o && o->kind == SwfAvm1Object::Clip ? o->clip : nullptr;
        const SwfTextField *field = o && o->kind == SwfAvm1Object::TextField ? o->textField : nullptr;
        const SwfTimelineInstance *parent = other ? other->parent : field ? field->parent : nullptr;
        const SwfDisplayItem *item = other ? other->owner : field ? field->item : nullptr;
        if (!item || parent != c->parent)
            return {};
        depth = item->depth - ScriptDepthBase;
    }
    if (depth < LowestDepth || depth > HighestDepth)
        return {};
    c->parent->swapDepths(c->owner->depth, int(depth) + ScriptDepthBase);
    return {};
}

// The version of the movie whose content the clip shows (a loaded movie's own).
V movieClipGetSWFVersion(SwfAvm1 &, const V &self, const Args &)
{
    SwfTimelineInstance *c = selfClip(self);
    return c ? V::number(c->movie().version) : V();
}

// loadMovie(url [, method]): the method is read as text after the address.
V movieClipLoadMovie(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!selfClip(self))
        return {};
    const QString url = vm.toString(arg(a, 0));
    vm.toString(arg(a, 1));
    vm.loadMovie(self.o, -1, url);
    return {};
}

V movieClipUnloadMovie(SwfAvm1 &vm, const V &self, const Args &)
{
    if (selfClip(self))
        vm.unloadMovie(self.o);
    return {};
}

// setMask(mask): the clip shows only where the mask (a clip or a text
// field, or a path from the code's target) has shapes or glyphs; null or
// undefined takes the mask away. Answers whether it did; nothing at all
// without an argument.
V movieClipSetMask(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c || a.isEmpty())
        return {};
    SwfTimelineInstance *mask = nullptr;
    SwfTextField *field = nullptr;
    if (!a[0].isNil()) {
        const bool named = a[0].isObject()
                           && (a[0].o->kind == SwfAvm1Object::Clip || a[0].o->kind == SwfAvm1Object::TextField);
        SwfAvm1Object *o = named ? a[0].o : vm.resolveTarget(vm.toString(a[0]), vm.runningTarget());
        mask = o && o->kind == SwfAvm1Object::Clip ? o->clip : nullptr;
        field = o && o->kind == SwfAvm1Object::TextField ? o->textField : nullptr;
        if (!mask && !field)
            return V::boolean(false);
    }
    if (c->owner)
        c->owner->clipDepth = 0; // a clip shown through a mask masks nothing itself
    if (field)
        c->setFieldMasker(field);
    else
        c->setMasker(mask);
    return V::boolean(true);
}

} // namespace

void installMovieClipContent(SwfAvm1 &vm, SwfAvm1Object *cp)
{
    installMethods(vm, cp, {
        {"createEmptyMovieClip", movieClipCreateEmptyMovieClip, 2},
        {"getNextHighestDepth", movieClipGetNextHighestDepth}, {"attachBitmap", movieClipAttachBitmap, 4},
        {"getInstanceAtDepth", movieClipGetInstanceAtDepth, 1}, {"swapDepths", movieClipSwapDepths, 1},
        {"setMask", movieClipSetMask, 1}, {"getSWFVersion", movieClipGetSWFVersion},
        {"loadMovie", movieClipLoadMovie, 1}, {"unloadMovie", movieClipUnloadMovie},
    });
}

} // namespace vantor::avm1builtins
