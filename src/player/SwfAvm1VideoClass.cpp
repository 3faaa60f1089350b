// Video: the object standing for a video placed on the stage. attachVideo
// shows a NetStream's video in it (null goes back to its own frames), clear
// hides the picture until the next frame; smoothing and deblocking say how
// its pictures are drawn, width and height give the size of the picture it
// shows; its display properties (_x, _width, _alpha ...) are a clip's.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"
#include "player/SwfDisplayTransform.h"
#include "player/SwfVideoFeed.h"
#include "player/SwfVideoFrames.h"
#include "swf/format/SWFClipProperty.h"
#include "swf/format/SWFTwips.h"

#include <cmath>

namespace vantor::avm1builtins {

namespace {

constexpr int NoDeblocking = 1; // Video.deblocking

// The object knows its video weakly: a video gone leaves it empty.
struct VideoState : SwfAvm1NativeState {
    std::weak_ptr<SwfVideoSlot> slot;
    ~VideoState() override
    {
        if (auto s = slot.lock(); s && s->script)
            s->script = nullptr;
    }
};

std::shared_ptr<SwfVideoSlot> slotOf(const V &self)
{
    const auto *s = self.isObject() ? dynamic_cast<const VideoState *>(self.o->state.get()) : nullptr;
    return s ? s->slot.lock() : nullptr;
}

V videoAttach(SwfAvm1 &, const V &self, const Args &a)
{
    if (auto slot = slotOf(self)) {
        slot->feed = netStreamVideo(arg(a, 0));
        slot->clearedFrame = -1;
    }
    return V();
}

// The picture shown goes until the next frame comes; the stream stays attached.
V videoClear(SwfAvm1 &, const V &self, const Args &)
{
    if (auto slot = slotOf(self))
        slot->clearedFrame = slot->feed ? slot->feed->frameAt() : slot->item ? slot->item->ratio : 0;
    return V();
}

V videoSmoothing(SwfAvm1 &, const V &self, const Args &)
{
    auto slot = slotOf(self);
    return slot ? V::boolean(slot->smoothing) : V();
}

V setVideoSmoothing(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (auto slot = slotOf(self))
        slot->smoothing = vm.toBool(arg(a, 0));
    return V();
}

V videoDeblocking(SwfAvm1 &, const V &self, const Args &)
{
    auto slot = slotOf(self);
    return slot ? V::number(slot->deblocking) : V();
}

V setVideoDeblocking(SwfAvm1 &vm, const V &self, const Args &a)
{
    const double n = vm.toNumber(arg(a, 0));
    if (auto slot = slotOf(self); slot && n == n)
        slot->deblocking = int(n);
    return V();
}

template <bool Width>
V videoSize(SwfAvm1 &, const V &self, const Args &)
{
    auto slot = slotOf(self);
    if (!slot)
        return V();
    // The size of the picture shown: the stream's at its time, else the
    // embedded frame's (decoded when asked before it was drawn); 0 with none.
    QSize size(0, 0);
    if (slot->feed) {
        size = slot->feed->picture(slot->deblocking != NoDeblocking).size();
    } else if (const SwfDisplayItem *item = slot->item;
               item && item->character && item->character->kind == SwfCharacter::Video) {
        if (const auto &frames = static_cast<const SwfVideoChar *>(item->character)->frames)
            size = frames->picture(item->ratio).size();
    }
    return V::number(qMax(0, Width ? size.width() : size.height()));
}

V videoConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    return vm.constructing() ? self : V();
}

} // namespace

void installVideo(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *proto = classPrototype(vm, g, "Video", videoConstructor);
    vm.method(proto, "attachVideo", videoAttach, 1);
    proto->find(QStringLiteral("attachVideo"))->flags |= SwfAvm1Object::DontDelete | OnlyFromSwf6;
    vm.method(proto, "clear", videoClear);
    nativeProperty(vm, proto, "smoothing", videoSmoothing, setVideoSmoothing);
    nativeProperty(vm, proto, "deblocking", videoDeblocking, setVideoDeblocking);
    nativeProperty(vm, proto, "width", videoSize<true>);
    nativeProperty(vm, proto, "height", videoSize<false>);
}

SwfDisplayItem *childVideo(SwfAvm1 &vm, SwfTimelineInstance *clip, const QString &name)
{
    if (!clip || name.isEmpty())
        return nullptr;
    constexpr int CaseSensitiveVersion = 7;
    const Qt::CaseSensitivity cs = vm.version() < CaseSensitiveVersion ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (auto &[depth, item] : clip->items)
        if (item.character && item.character->kind == SwfCharacter::Video && item.name.compare(name, cs) == 0)
            return &item;
    return nullptr;
}

SwfAvm1Object *videoObject(SwfAvm1 &vm, SwfDisplayItem &item, SwfTimelineInstance *parent)
{
    if (!item.video)
        item.video = std::make_shared<SwfVideoSlot>();
    item.video->item = &item;
    item.video->parent = parent;
    if (!item.video->script) {
        const V video = vm.getMember(V::object(vm.global()), QStringLiteral("Video"));
        const V proto = video.isObject() ? vm.getMember(video, QStringLiteral("prototype")) : V();
        SwfAvm1Object *o = vm.newObject(proto.isObject() ? proto.o : nullptr);
        auto state = std::make_unique<VideoState>();
        state->slot = item.video;
        o->state = std::move(state);
        item.video->script = o;
    }
    return item.video->script;
}

namespace {

// The video's own rectangle in twips: the size its character gives.
QRectF videoRect(const SwfDisplayItem &item)
{
    const auto *v = static_cast<const SwfVideoChar *>(item.character);
    return QRectF(0, 0, double(v->width) * SwfTwipsPerPixel, double(v->height) * SwfTwipsPerPixel);
}

// The placed video an object stands for, with the clip it is on; null for
// any other object, or one whose video has gone.
SwfDisplayItem *placedVideo(SwfAvm1Object *o, SwfTimelineInstance **parent)
{
    const auto *state = dynamic_cast<const VideoState *>(o->state.get());
    if (!state)
        return nullptr;
    const auto slot = state->slot.lock();
    if (!slot || !slot->item || !slot->item->character || slot->item->character->kind != SwfCharacter::Video)
        return nullptr;
    *parent = slot->parent;
    return slot->item;
}

} // namespace

bool videoMember(SwfAvm1 &vm, SwfAvm1Object *o, const QString &name, V &out)
{
    SwfTimelineInstance *parent = nullptr;
    SwfDisplayItem *item = placedVideo(o, &parent);
    if (!item)
        return false;
    const Qt::CaseSensitivity cs = vm.version() < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (name.compare(QLatin1String("_parent"), cs) == 0) {
        out = parent ? V::object(vm.clipObject(parent)) : V();
        return true;
    }
    const int index = SwfAvm1::propertyIndex(name);
    switch (index) {
    case -1:
        return false;
    case clipprop::Width:
    case clipprop::Height: {
        const QRectF shown = SwfDisplayTransform::mapBounds(item->matrix, videoRect(*item));
        out = V::number((index == clipprop::Width ? shown.width() : shown.height()) / SwfTwipsPerPixel);
        return true;
    }
    case clipprop::Target:
        out = V::string(vm.targetPath(parent, true) + u'/' + item->name);
        return true;
    case clipprop::XMouse:
    case clipprop::YMouse: {
        // The mouse in the video's own pixels.
        const QPointF at = (item->matrix * vm.worldMatrix(parent)).inverted().map(vm.host().mouse());
        out = V::number(std::round((index == clipprop::XMouse ? at.x() : at.y()) / SwfTwipsPerPixel));
        return true;
    }
    case clipprop::CurrentFrame:
    case clipprop::TotalFrames:
    case clipprop::FramesLoaded:
    case clipprop::DropTarget:
        out = V();
        return true;
    default:
        out = vm.itemProperty(item, index);
        return true;
    }
}

bool setVideoMember(SwfAvm1 &vm, SwfAvm1Object *o, const QString &name, const V &value)
{
    SwfTimelineInstance *parent = nullptr;
    SwfDisplayItem *item = placedVideo(o, &parent);
    const int index = item ? SwfAvm1::propertyIndex(name) : -1;
    if (index < 0)
        return false;
    vm.setItemProperty(item, videoRect(*item), index, value, o);
    return true;
}

} // namespace vantor::avm1builtins
