// Video: the object standing for a video placed on the stage. attachVideo
// shows a NetStream's video in it (null goes back to its own frames), clear
// shows nothing; smoothing and deblocking say how its pictures are drawn,
// width and height give the size of the picture it shows.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"
#include "player/SwfVideoFeed.h"

namespace vantor::avm1builtins {

namespace {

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
    if (auto slot = slotOf(self))
        slot->feed = netStreamVideo(arg(a, 0));
    return V();
}

V videoClear(SwfAvm1 &, const V &self, const Args &)
{
    if (auto slot = slotOf(self))
        slot->feed = std::make_shared<SwfVideoFeed>(); // an empty stream: nothing to show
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
    const QSize size = slot->feed ? slot->feed->size() : QSize();
    return V::number(Width ? size.width() : size.height());
}

V videoConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    return vm.constructing() ? self : V();
}

} // namespace

void installVideo(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *proto = vm.newObject();
    ctor(vm, g, "Video", videoConstructor, proto);
    vm.method(proto, "attachVideo", videoAttach, 1);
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

SwfAvm1Object *videoObject(SwfAvm1 &vm, SwfDisplayItem &item)
{
    if (!item.video)
        item.video = std::make_shared<SwfVideoSlot>();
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

} // namespace vantor::avm1builtins
