#pragma once
// The in-betweens of one motion tween, kept as the tween's description (its
// two ends, path, easing and what each step carries of its own) and written
// one step at a time as the movie's frames are written: a long movie holds
// an in-between for every frame of every tween, and making them while the
// body is written puts each straight where it belongs, in frame order.
#include "swf/SWFPathSegment.h"
#include "swf/SWFTweenEasing.h"
#include "swf/clsSWFTagPlaceObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vantor {

class mdlSWFTag;

class SWFTweenRun {
public:
    // What sets one step apart besides its place on the path: nothing, the
    // ratio out of the span's table (a video's frame), the character (a
    // frame sequence's picture) or the eased ratio (a morph's shape).
    enum class StepValue { None, Ratio, Character, Morph };

    // The tween from start toward end over count frames; the ends' values
    // are taken as they stand now (the caller goes on changing its
    // placements). targetVersion: the one the steps are written for.
    SWFTweenRun(const clsSWFTagPlaceObject &start, const clsSWFTagPlaceObject &end, const SWFPath &path,
                const SWFTweenEasing &easing, int count, StepValue value, int targetVersion);
    SWFTweenRun(const SWFTweenRun &) = delete;
    SWFTweenRun &operator=(const SWFTweenRun &) = delete;

    // What makes the turns of two runs' steps the same: the ends' angles, the
    // built-in easing and the length. False for a run whose turns are its own
    // (custom easing) or that writes no matrix.
    struct TurnKey {
        uint32_t startAngle, endAngle, strength;
        int count;
        bool operator==(const TurnKey &) const = default;
    };
    bool turnKey(TurnKey &key) const;
    // The turns of the steps (entry i - 1 for step i), shared with the runs
    // of the same key: filled by whichever run comes to a step first.
    void shareTurns(std::shared_ptr<std::vector<SWFTurn>> turns) { m_turns = std::move(turns); }
    int count() const { return m_count; }

    // Each step's own value, in step order (Ratio and Character).
    void addStepValue(int32_t v) { m_stepValues.push_back(v); }

    // The position ratio of the last step (what the start placement's
    // LastTweenRatio comes to once every step is made).
    int32_t lastRatio() const;
    // Back before the first step, for the movie to be written again.
    void rewind();
    // Writes the next step's in-between (steps 1 to count - 1, in turn).
    void writeNext(mdlSWFTag &out);

private:
    clsSWFTagPlaceObject m_start, m_end, m_inBetween;
    SWFPath m_path;
    SWFTweenEasing m_easing, m_easingFirst;
    int m_count;
    StepValue m_value;
    int m_targetVersion;
    int32_t m_firstLastRatio;
    std::vector<int32_t> m_stepValues;
    std::shared_ptr<std::vector<SWFTurn>> m_turns;
    // Whether the steps are plain placements (no filters to blend, so no
    // PlaceObject3), written without asking each step again.
    bool m_plainSteps;
    clsSWFTagPlaceObject::SkewTangents m_skews;

    // Where the path search and the step count stand.
    int m_step = 1;
    int m_segment = 0;
    double m_lengthState = 0, m_paramState = 0;
};

} // namespace vantor
