#pragma once
// Which button lies under the pointer: buttons answer by their hit-test
// state's outlines, topmost depth first.
#include "player/SwfDisplayList.h"

#include <functional>

namespace vantor {

class SwfHitTest {
public:
    // The topmost button under the device point pt, m mapping the list's
    // twips to the device; null when none. Valid until the list changes.
    static SwfDisplayItem *buttonAt(const SwfMovie &movie, SwfTimelineInstance &list, const QTransform &m,
                                    const QPointF &pt, int nesting = 0);
    // Whether a character covers a point in its own twips.
    static bool hits(const SwfMovie &movie, const SwfCharacter *c, const SwfDisplayItem *item, const QPointF &local,
                     int nesting);
    // Every button item below a list, with the nesting of the list holding it.
    static void forEachButton(SwfTimelineInstance &list, int nesting,
                              const std::function<void(SwfDisplayItem &, int)> &f);
};

} // namespace vantor
