#pragma once
// One frame of a movie or sprite: its labels, define and control tags, init
// actions (sorted by OrderNum) and sound-stream block. Control tags that
// never change once filed (a tween's in-betweens) may be filed as the bytes
// they write instead of as objects; both kinds keep their filing order.
#include "swf/clsSWFTag.h"
#include "swf/clsSWFTagDoAction.h"

#include <QString>
#include <memory>
#include <optional>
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
    // Where control tags are written as they are filed, after those already
    // there (made on first use, for the given target version).
    mdlSWFTag &WrittenControlTags(int targetVersion);
    // Asks for where the next written control tag goes, and for the frame's
    // own record of it, ahead of writing there: a tween writes one tag into
    // each frame in turn, each far from the last.
    void PrefetchWrittenEnd() const
    {
        if (m_written)
            m_written->PrefetchEnd();
    }
    void PrefetchWrittenRecord() const { __builtin_prefetch(&m_written, 1); }
    // The block replaces any earlier one; blFirst tells whether there was none.
    void AddTagSoundBlock(SWFTagPtr block, bool &blFirst);
    void AddColInitAction(const std::vector<std::shared_ptr<clsSWFTagDoAction>> &actions);
    void Save(mdlSWFTag &out);

    std::vector<Label> LabelList;
    std::vector<SWFTagPtr> colDefineTag;
    std::vector<SWFTagPtr> colControlTag;
    std::vector<std::shared_ptr<clsSWFTagDoAction>> colActionTag;
    SWFTagPtr inStreamBlock;

private:
    int writtenSize() const { return m_written ? m_written->size() : 0; }
    // The written control tags from byte from to byte to.
    void saveWritten(mdlSWFTag &out, int from, int to) const;

    // Held in the frame itself: a movie writes into every frame's in turn.
    std::optional<mdlSWFTag> m_written;
    // For each of colControlTag, the written bytes filed before it.
    std::vector<int> m_writtenBefore;
};

} // namespace vantor
