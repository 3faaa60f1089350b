#pragma once
// The span a layer shows at a frame, found without reading its spans one by
// one from the first. The span shown is the first whose start lies after the
// frame or whose end reaches it, when that one holds the frame and is
// visible. For each layer of more than a few spans the index keeps, per
// span, the furthest any span up to it reaches in that sense; those never
// decrease, so a binary search finds the first span that reaches the frame,
// whatever the order of the spans and however they overlap. The index lives
// beside the model, not in it: it is kept in a flat row of slots, one a
// layer, built when a layer is first asked about and dropped whole when
// SpanFramesRevision moves. A caller that walks a timeline's layers names
// each layer's slot (its place in the timeline), so a step along the
// timeline reads the slots in turn instead of looking every layer up.
#include <QtGlobal>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace vantor {

class clsLayer;

class ShownSpanIndex {
public:
    // Lists of up to this many spans are read in place: their walk is as
    // quick as a look-up.
    static constexpr int kWalkedSpans = 8;

    explicit ShownSpanIndex(int walkedSpans = kWalkedSpans) : m_walkedSpans(walkedSpans) {}

    // The index (from 1) of the span the layer shows at the frame; 0 for a
    // frame before the first span, in a gap or in a hidden span.
    qint32 SpanAt(const clsLayer &layer, qint32 frame);
    // The same, the layer's index kept in the given slot: another layer
    // asked about in that slot takes it over.
    qint32 SpanAt(const clsLayer &layer, qint32 frame, std::size_t slot);

private:
    // The furthest reach of the spans up to each, and where the last look-up
    // found the first span to reach its frame: a step along the timeline
    // asks about the frame beside it, most often answered by the same span.
    // The reach of that span and of the one before it are kept beside it,
    // so that the frame beside is answered without reading the row.
    struct Reach {
        const clsLayer *layer = nullptr;
        std::vector<qint64> reach;
        std::size_t last = 0;
        qint64 lastReach = 0, reachBefore = 0;
    };
    // The span shown, found by the slot's index; without one by the walk.
    qint32 spanAt(const clsLayer &layer, qint32 frame, Reach *slot);
    // The slot made ready for the layer's spans: its reach made again when
    // the list has changed or the slot held another layer.
    void fill(Reach &slot, const clsLayer &layer);
    // Every slot is emptied when the spans' revision has moved.
    void settle();

    int m_walkedSpans;
    quint64 m_revision = 0;
    std::vector<Reach> m_slots;
    // The layers asked about without a slot, by address.
    std::unordered_map<const clsLayer *, Reach> m_unnamed;
};

} // namespace vantor
