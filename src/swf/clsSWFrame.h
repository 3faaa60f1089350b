#pragma once
// One frame of a movie or sprite: its labels, define and control tags, init
// actions (sorted by OrderNum) and sound-stream block. A tween's in-betweens
// may be filed as steps of the movie's tween runs instead of as objects,
// written when the frame is; both kinds keep their filing order.
#include "swf/clsSWFTag.h"
#include "swf/clsSWFTagDoAction.h"

#include <QString>
#include <memory>
#include <vector>

namespace vantor {

class SWFTweenRuns;

class clsSWFrame {
public:
    struct Label {
        QString LabelName;
        bool blAnchor;
    };

    // Ignores an empty name and one already on the frame (case-sensitive).
    void SetLabelName(const QString &name, bool blAnchor);
    bool HasSoundBlock() const { return inStreamBlock != nullptr; }
    void AddTag(SWFTagPtr tag, bool blDefine);
    // Files the next step of tween run id after the control tags filed so far.
    void AddTweenStep(uint32_t id) { m_tweenSteps.push_back(id); }
    // The block replaces any earlier one; blFirst tells whether there was none.
    void AddTagSoundBlock(SWFTagPtr block, bool &blFirst);
    void AddColInitAction(const std::vector<std::shared_ptr<clsSWFTagDoAction>> &actions);
    // runs: the movie's tween runs, whose steps the frame writes in place.
    void Save(mdlSWFTag &out, SWFTweenRuns &runs);

    std::vector<Label> LabelList;
    std::vector<SWFTagPtr> colDefineTag;
    std::vector<SWFTagPtr> colControlTag;
    std::vector<std::shared_ptr<clsSWFTagDoAction>> colActionTag;
    SWFTagPtr inStreamBlock;

private:
    // The tween steps from from to to.
    void saveSteps(mdlSWFTag &out, SWFTweenRuns &runs, std::size_t from, std::size_t to) const;

    std::vector<uint32_t> m_tweenSteps;
    // For each of colControlTag, the tween steps filed before it.
    std::vector<uint32_t> m_stepsBefore;
};

} // namespace vantor
