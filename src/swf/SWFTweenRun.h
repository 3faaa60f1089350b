#pragma once
// The in-betweens of one motion tween, kept as the tween's description (its
// two ends, path, easing and what each step carries of its own) and written
// one step at a time as the movie's frames are written: a long movie holds
// an in-between for every frame of every tween, and making them while the
// body is written puts each straight where it belongs, in frame order.
#include "swf/SWFPathSegment.h"
#include "swf/SWFStepMatrix.h"
#include "swf/SWFTweenEasing.h"
#include "swf/SWFTweenValues.h"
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
    enum class StepValue : uint8_t { None, Ratio, Character, Morph };

    // The tween from start toward end over count frames; the ends' values
    // are taken as they stand now (the caller goes on changing its
    // placements). targetVersion: the one the steps are written for.
    SWFTweenRun(const clsSWFTagPlaceObject &start, const clsSWFTagPlaceObject &end, const SWFPath &path,
                const SWFTweenEasing &easing, int count, StepValue value, int targetVersion);
    SWFTweenRun(const SWFTweenRun &) = delete;
    SWFTweenRun &operator=(const SWFTweenRun &) = delete;

    // What makes the turns of two runs' steps the same: the ends' angles,
    // the built-in easing and the length; and for runs whose steps are
    // packed (matrices set), what makes their matrices the same but for
    // their translation: the ends' scales and skews too. False for a run
    // whose turns are its own (custom easing) or that writes no matrix.
    struct TurnKey {
        uint32_t startAngle, endAngle, strength;
        int count;
        bool matrices;
        uint32_t startScaleX, endScaleX, startScaleY, endScaleY;
        uint32_t startSkewX, endSkewX, startSkewY, endSkewY;
        bool operator==(const TurnKey &) const = default;
    };
    bool turnKey(TurnKey &key) const;
    // The turns of the steps (entry i - 1 for step i), shared with the runs
    // of the same key: filled by whichever run comes to a step first.
    void shareTurns(std::shared_ptr<std::vector<SWFTurn>> turns)
    {
        m_turnAt = turns ? turns->data() : nullptr;
        m_shared = std::move(turns);
    }
    // The same for the matrices of the steps (a key of matrices).
    void shareMatrices(std::shared_ptr<std::vector<SWFStepMatrix>> matrices)
    {
        m_matrixAt = matrices ? matrices->data() : nullptr;
        m_shared = std::move(matrices);
    }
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
    // Which of the ends' scales, turn and skews are the same, a bit each:
    // between the ends such a value is taken as it is (a blend of a float
    // with itself need not give it back; a whole number's does).
    static constexpr uint32_t SameScaleX = 1u << 0, SameScaleY = 1u << 1, SameRotate = 1u << 2,
                              SameSkewX = 1u << 3, SameSkewY = 1u << 4;
    void decideSteps();
    // The next steps (a batch of them) made ahead into the run's block,
    // packed: a run's values and shared tables are read once for the
    // batch, not again at each step among the other runs' steps. False
    // when no step is left.
    bool makeBatch();
    static constexpr int kColourTerms = 8, kColourParts = 4;
    // A batch's colour terms (multipliers and additions): those the ends
    // share, kept to their fields and summed up once (fixed), and the
    // others (changing, a bit each) as the last step blended them from the
    // ends' terms.
    struct BatchColour {
        int32_t mult[kColourParts], add[kColourParts];
        int32_t from[kColourTerms], to[kColourTerms];
        uint32_t changing = 0;
        swfrecord::CxFormSummary fixed;
    };
    // A step of a plain run of one placement, packed at tag (room of a
    // step); where the next step goes.
    [[gnu::always_inline]] inline uint8_t *packPlainStep(uint8_t *tag, std::size_t at, int32_t p, int32_t q,
                                                         BatchColour &colour);
    // Both ratios of step i.
    void ratiosAt(int i, int32_t &p, int32_t &q)
    {
        if (!m_curves)
            p = q = builtInRatioAt(i);
        else
            m_curves->walk.RatiosAt(i, m_count, p, q);
    }
    // The path's point of a packed step.
    PointF pathPoint(int32_t p);
    // Any other step: made as a placement, then saved.
    void writeStepPlacement(mdlSWFTag &out, std::size_t at, int32_t p, int32_t q);
    // Both ratios of step i of the built-in easing (as its RatiosAt gives
    // them).
    int32_t builtInRatioAt(int i) const
    {
        return SWFTweenEasing::BuiltInRatio(m_strength, float(i) / float(m_count), m_sines ? m_sines[i] : 0.0);
    }
    int32_t stepRatio(std::size_t at, int32_t q) const
    {
        return m_value == StepValue::Morph ? q : m_stepValues[at];
    }

    // What writing a step reads comes first, together: a movie's steps go
    // from run to run, and a run's first read at each step mostly misses
    // the cache.
    // The block the batch is made in, while the run steps, and the steps
    // made ahead and not yet written (m_batchLeft of them, the next
    // m_batchAt bytes into the block).
    std::unique_ptr<uint8_t[]> m_batch;
    uint16_t m_batchAt = 0, m_batchLeft = 0;
    int m_step = 1; // the next step to make
    int m_count;
    int m_targetVersion;
    StepValue m_value;
    // Whether the steps are plain placements (no filters to blend, so no
    // PlaceObject3), written without asking each step again.
    bool m_plainSteps;
    // Whether the steps are packed by packPlainStep: plain steps of one
    // placement (not a run of characters).
    bool m_packedSteps = false;
    // Whether the path is one straight line (m_lineFrom to m_lineTo).
    bool m_line = false;
    // The flags of every packed step but its character's.
    uint8_t m_flags = 0;
    // Whether the pivot differs between the ends.
    bool m_pivotMoves = false;
    uint32_t m_same = 0;
    // The built-in easing (no curves): its ratios come from its strength
    // and the sine terms of the run's length (shared by every run of that
    // length, so mostly in the cache), or none for no easing.
    float m_strength;
    const double *m_sines = nullptr;
    // The shared turns' or matrices' entries, if any.
    SWFTurn *m_turnAt = nullptr;
    SWFStepMatrix *m_matrixAt = nullptr;
    double m_lengthState = 0; // the path walk's state
    clsSWFTagPlaceObject::SkewTangents m_skews;
    PointF m_lineFrom, m_lineTo;
    float m_lineLength = 0, m_lineCumulative = 0;
    SWFTweenValues m_start, m_end;
    std::vector<int32_t> m_stepValues;

    // The rest: the whole path and easing (curves and the other steps),
    // and what keeps the shared tables.
    SWFPath m_path;
    // A curve easing as the steps walk it, and as it was before the first
    // (only for curves: none says the easing is built in).
    struct Curves {
        SWFTweenEasing walk, first;
    };
    std::unique_ptr<Curves> m_curves;
    int32_t m_firstLastRatio;
    int m_segment = 0;
    // What keeps the shared turns or matrices.
    std::shared_ptr<const void> m_shared;
    std::shared_ptr<const std::vector<double>> m_sineTerms;
    double m_paramState = 0;
};

} // namespace vantor
