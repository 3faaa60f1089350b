#pragma once
// What a Video object on the stage shows besides its own embedded frames:
// the NetStream attached to it (attachVideo) and how its pictures are drawn.
// The display item owns it; the script object standing for the item holds it
// weakly, so a removed video leaves its object empty.
#include <memory>

namespace vantor {

class SwfVideoFeed;
class SwfAvm1Object;
class SwfTimelineInstance;
struct SwfDisplayItem;

struct SwfVideoSlot {
    std::shared_ptr<SwfVideoFeed> feed; // null: the embedded frames show
    bool smoothing = false;             // Video.smoothing: scaled pictures are filtered (high quality only)
    int deblocking = 0;                 // Video.deblocking: 0 the codec's choice, 1 none, more a filter
    // Video.clear(): nothing shows while the frame then shown stays (a
    // stream's frame number, or the embedded frame); -1 when not cleared.
    int clearedFrame = -1;
    SwfAvm1Object *script = nullptr;    // the object made for it, while it lives
    // The item owning this slot and the clip it is placed on (display items
    // keep their place in memory), for the object's _x, _width, _parent ...
    SwfDisplayItem *item = nullptr;
    SwfTimelineInstance *parent = nullptr;
};

} // namespace vantor
