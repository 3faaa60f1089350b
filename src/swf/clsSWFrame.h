#pragma once
// One frame of a movie or sprite: its labels, define and control tags, init
// actions (sorted by OrderNum) and sound-stream block. A tween's in-betweens
// may be filed as a run of the movie's instead of as objects, written when
// the frames are: the movie's filing order numbers put each run's step
// among the frame's control tags where it was filed.
#include "swf/clsSWFTag.h"
#include "swf/clsSWFTagDoAction.h"

#include <QByteArray>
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
    // order: the movie's filing order number of a control tag.
    void AddTag(SWFTagPtr tag, bool blDefine, uint32_t order = 0);
    // The block replaces any earlier one; blFirst tells whether there was none.
    void AddTagSoundBlock(SWFTagPtr block, bool &blFirst);
    void AddColInitAction(const std::vector<std::shared_ptr<clsSWFTagDoAction>> &actions);
    // The placements and every other control tag go; the definitions stay,
    // unchanged: the next save writes them as the last one did.
    void ClearControlTags()
    {
        colControlTag.clear();
        m_controlOrder.clear();
        m_definitionsStand = true;
    }
    // The saves keep the bytes the definitions wrote, for a frame whose
    // placements are to be made anew over them (the canvas's).
    void KeepDefinedBytes() { m_keepsDefinedBytes = true; }
    // runs: the movie's tween runs, those stepping in this frame in filing
    // order; each writes its step among the control tags where it was filed.
    void Save(mdlSWFTag &out, SWFTweenRuns &runs);

    std::vector<Label> LabelList;
    std::vector<SWFTagPtr> colDefineTag;
    std::vector<SWFTagPtr> colControlTag;
    std::vector<std::shared_ptr<clsSWFTagDoAction>> colActionTag;
    SWFTagPtr inStreamBlock;

private:
    // For each of colControlTag, its filing order number.
    std::vector<uint32_t> m_controlOrder;
    // What the definitions wrote at the last save: their bytes, how many
    // they were and the target version they followed. While the
    // definitions stand (the frame's placements alone made anew since)
    // they are written again as they are.
    QByteArray m_definedBytes;
    std::size_t m_definedCount = 0;
    int m_definedVersion = 0;
    bool m_definedSaved = false;
    bool m_definitionsStand = false;
    bool m_keepsDefinedBytes = false;
};

} // namespace vantor
