// MovieClip.scrollRect (SWF 8 on): the part of the clip that shows, in its
// own space, its content moved so that the rectangle's top left lies at the
// clip's origin. Undefined when none is set.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"
#include "swf/format/SWFTwips.h"

namespace vantor::avm1builtins {

SwfAvm1Object *newRectangle(SwfAvm1 &vm, double x, double y, double width, double height);

namespace {

// Reading gives a new Rectangle each time: changing it changes nothing
// until it is set again.
V clipScrollRectGet(SwfAvm1 &vm, const V &self, const Args &)
{
    const SwfDisplayItem *item = vm.itemOf(selfClip(self));
    if (!item || !item->scrollRectOn)
        return {};
    const QRectF &r = item->scrollRectGiven;
    return V::object(newRectangle(vm, r.x() / SwfTwipsPerPixel, r.y() / SwfTwipsPerPixel, r.width() / SwfTwipsPerPixel,
                                  r.height() / SwfTwipsPerPixel));
}

// Any object turns the scroll rect on; its own x, y, width and height (not
// ones it inherits or computes), as whole pixels, give the rectangle, and
// one that lacks any of them keeps the rectangle given before. Anything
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
    double values[4] = {};
    const char *names[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const SwfAvm1Object::Property *p = v.o->find(QString::fromLatin1(names[i]));
        if (!p || p->getter)
            return {};
        values[i] = double(vm.toInt32(p->value)) * SwfTwipsPerPixel;
    }
    item->scrollRectGiven = QRectF(values[0], values[1], values[2], values[3]);
    return {};
}

} // namespace

void installMovieClipScrollRect(SwfAvm1 &vm, SwfAvm1Object *cp)
{
    SwfAvm1Object::Property &scroll = cp->set(QStringLiteral("scrollRect"), V(),
                                              SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete | OnlyFromSwf8);
    scroll.getter = vm.newNative(clipScrollRectGet);
    scroll.setter = vm.newNative(clipScrollRectSet, 1);
}

} // namespace vantor::avm1builtins
