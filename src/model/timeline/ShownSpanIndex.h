#pragma once
// The span a layer shows at a frame, found without reading its spans one by
// one from the first. The span shown is the first whose start lies after the
// frame or whose end reaches it, when that one holds the frame and is
// visible. For each layer of more than a few spans the index keeps, per
// span, the furthest any span up to it reaches in that sense; those never
// decrease, so a binary search finds the first span that reaches the frame,
// whatever the order of the spans and however they overlap. The index lives
// beside the model, not in it: it is kept per layer address, built when a
// layer is first asked about and dropped whole when SpanFramesRevision moves.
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

private:
    // The furthest reach of the spans up to each, and where the last look-up
    // found the first span to reach its frame: a step along the timeline
    // asks about the frame beside it, most often answered by the same span.
    struct Reach {
        std::vector<qint64> reach;
        std::size_t last = 0;
    };
    // The reach of the layer's spans, made again when the list has changed.
    Reach &reachOf(const clsLayer &layer);

    int m_walkedSpans;
    quint64 m_revision = 0;
    std::unordered_map<const clsLayer *, Reach> m_reach;
};

} // namespace vantor
