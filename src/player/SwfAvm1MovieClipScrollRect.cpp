// MovieClip.scrollRect (SWF 8 on): the part of the clip that shows, in its
// own space, its content moved so that the rectangle's top left lies at the
// clip's origin. Undefined when none is set. And MovieClip.scale9Grid.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"
#include "swf/format/SWFTwips.h"

#include <optional>

namespace vantor::avm1builtins {

SwfAvm1Object *newRectangle(SwfAvm1 &vm, double x, double y, double width, double height);

namespace {

V rectangleValue(SwfAvm1 &vm, const QRectF &r);

// Reading gives a new Rectangle each time: changing it changes nothing
// until it is set again.
V clipScrollRectGet(SwfAvm1 &vm, const V &self, const Args &)
{
    const SwfDisplayItem *item = vm.itemOf(selfClip(self));
    if (!item || !item->scrollRectOn)
        return {};
    return rectangleValue(vm, item->scrollRectGiven);
}

// An object's own x, y, width and height (not ones it inherits or
// computes), as whole pixels, in twips; none when it lacks any of them.
std::optional<QRectF> ownRectangle(SwfAvm1 &vm, const V &v)
{
    double values[4] = {};
    const char *names[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const SwfAvm1Object::Property *p = v.o->find(QString::fromLatin1(names[i]));
        if (!p || p->getter)
            return std::nullopt;
        values[i] = double(vm.toInt32(p->value)) * SwfTwipsPerPixel;
    }
    return QRectF(values[0], values[1], values[2], values[3]);
}

V rectangleValue(SwfAvm1 &vm, const QRectF &r)
{
    return V::object(newRectangle(vm, r.x() / SwfTwipsPerPixel, r.y() / SwfTwipsPerPixel, r.width() / SwfTwipsPerPixel,
                                  r.height() / SwfTwipsPerPixel));
}

// Any object turns the scroll rect on; its own rectangle gives it, and one
// that lacks any of its members keeps the rectangle given before. Anything
// else (undefined, null, a number) takes the scroll rect away.
V clipScrollRectSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfDisplayItem *item = vm.itemOf(selfClip(self));
    if (!item)
        return {};
    const V v = arg(a, 0);
    if (!v.isObject()) {
        item->scrollRectOn = false;
        return {};
    }
    item->scrollRectOn = true;
    if (const std::optional<QRectF> r = ownRectangle(vm, v))
        item->scrollRectGiven = *r;
    return {};
}

// scale9Grid (SWF 8 on): the clip's grid of nine (its symbol's, until a
// script sets one), a new Rectangle each time, undefined without one. An
// object's own rectangle sets it (one lacking a member changes nothing);
// anything else takes the grid away.
V clipScale9GridGet(SwfAvm1 &vm, const V &self, const Args &)
{
    const SwfDisplayItem *item = vm.itemOf(selfClip(self));
    const QRectF grid = item ? item->scalingGrid() : SwfDisplayItem::NoScalingGrid;
    return grid.width() < 0 || grid.height() < 0 ? V() : rectangleValue(vm, grid);
}

V clipScale9GridSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfDisplayItem *item = vm.itemOf(selfClip(self));
    if (!item)
        return {};
    const V v = arg(a, 0);
    if (!v.isObject())
        item->scriptScalingGrid = SwfDisplayItem::NoScalingGrid;
    else if (const std::optional<QRectF> r = ownRectangle(vm, v))
        item->scriptScalingGrid = *r;
    return {};
}

} // namespace

void installMovieClipScrollRect(SwfAvm1 &vm, SwfAvm1Object *cp)
{
    SwfAvm1Object::Property &scroll = cp->set(QStringLiteral("scrollRect"), V(),
                                              SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete | OnlyFromSwf8);
    scroll.getter = vm.newNative(clipScrollRectGet);
    scroll.setter = vm.newNative(clipScrollRectSet, 1);
    installScale9Grid(vm, cp, SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete | OnlyFromSwf8);
}

void installScale9Grid(SwfAvm1 &vm, SwfAvm1Object *proto, int flags)
{
    SwfAvm1Object::Property &grid = proto->set(QStringLiteral("scale9Grid"), V(), flags);
    grid.getter = vm.newNative(clipScale9GridGet);
    grid.setter = vm.newNative(clipScale9GridSet, 1);
}

} // namespace vantor::avm1builtins
