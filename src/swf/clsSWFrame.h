#pragma once
// One frame of a movie or sprite: its labels, define and control tags, init
// actions (sorted by OrderNum) and sound-stream block.
#include "swf/clsSWFTag.h"
#include "swf/clsSWFTagDoAction.h"

#include <QString>
#include <memory>
#include <vector>

namespace vantor {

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
    // The block replaces any earlier one; blFirst tells whether there was none.
    void AddTagSoundBlock(SWFTagPtr block, bool &blFirst);
    void AddColInitAction(const std::vector<std::shared_ptr<clsSWFTagDoAction>> &actions);
    void Save(mdlSWFTag &out);

    std::vector<Label> LabelList;
    std::vector<SWFTagPtr> colDefineTag;
    std::vector<SWFTagPtr> colControlTag;
    std::vector<std::shared_ptr<clsSWFTagDoAction>> colActionTag;
    SWFTagPtr inStreamBlock;
};

} // namespace vantor
