#pragma once
// A process-wide number that moves on every change of the model that can
// change what a frame compiles to or how it draws: every setter, every
// change of a list, loading and copying into an object, and every
// non-const accessor that hands out a part to change. What is made from the
// model and kept outside it (the canvas's compiled frame) holds while the
// number stands where it stood just after it was made. A step too many
// costs one compile again; a step missed would show an old picture, so a
// mutator steps whether or not its value differs.
#include <QtGlobal>

#include <atomic>

namespace vantor {

class ModelRevision {
public:
    static quint64 Current() { return s_revision.load(std::memory_order_relaxed); }
    // A plain read and write, no locked step: opening a project sets fields
    // by the million. The model is changed on one thread at a time, so no
    // step is lost; the atomic only keeps a reader on another thread from a
    // torn number.
    static void Step()
    {
        if (s_held == 0)
            s_revision.store(s_revision.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }

    // While one stands, this thread's steps are dropped: a copy made anew
    // (Copy) is no change of the model, though it is filled by setters.
    // Adding it to the model steps the number.
    class Hold {
    public:
        Hold() { ++s_held; }
        ~Hold() { --s_held; }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
    };

private:
    static inline std::atomic<quint64> s_revision{0};
    static inline thread_local int s_held = 0;
};

} // namespace vantor
