#pragma once
// A process-wide number that moves on every change that can move a span in
// frames or change which spans a layer lists and in what order: the span's
// frame setters, loading and copying a span, and every change of a span
// list. What is worked out from the spans and kept outside the model (the
// canvas's index of the span shown at a frame) holds while the number stands
// where it stood when it was made. The model itself keeps nothing for it.
#include "model/timeline/ModelRevision.h"

#include <QtGlobal>

#include <atomic>

namespace vantor {

class SpanFramesRevision {
public:
    static quint64 Current() { return s_revision.load(std::memory_order_relaxed); }
    // A plain read and write, no locked step: opening a project sets spans by
    // the hundred thousand. The model is changed on one thread at a time,
    // so no step is lost; the atomic only keeps a reader on another thread
    // from a torn number.
    // A span change is a model change too: ModelRevision moves with it.
    static void Step()
    {
        s_revision.store(s_revision.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        ModelRevision::Step();
    }

private:
    static inline std::atomic<quint64> s_revision{0};
};

} // namespace vantor
