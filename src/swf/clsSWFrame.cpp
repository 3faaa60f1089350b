#include "swf/clsSWFrame.h"

#include "swf/SWFTweenRuns.h"
#include "swf/clsSWFTagFrameLabel.h"

namespace vantor {

void clsSWFrame::SetLabelName(const QString &name, bool blAnchor)
{
    if (name.isEmpty())
        return;
    for (const Label &l : LabelList)
        if (l.LabelName == name)
            return;
    LabelList.push_back({name, blAnchor});
}

void clsSWFrame::AddTag(SWFTagPtr tag, bool blDefine)
{
    if (blDefine) {
        colDefineTag.push_back(std::move(tag));
        return;
    }
    colControlTag.push_back(std::move(tag));
    m_stepsBefore.push_back(uint32_t(m_tweenSteps.size()));
}

void clsSWFrame::saveSteps(mdlSWFTag &out, SWFTweenRuns &runs, std::size_t from, std::size_t to) const
{
    for (std::size_t i = from; i < to; ++i)
        runs.writeStep(m_tweenSteps[i], out);
}

void clsSWFrame::AddTagSoundBlock(SWFTagPtr block, bool &blFirst)
{
    blFirst = inStreamBlock == nullptr;
    inStreamBlock = std::move(block);
}

void clsSWFrame::AddColInitAction(const std::vector<std::shared_ptr<clsSWFTagDoAction>> &actions)
{
    for (const auto &a : actions) {
        const int o = a->OrderNum;
        auto at = colActionTag.end();
        if (o >= 0) {
            for (auto it = colActionTag.begin(); it != colActionTag.end(); ++it)
                if ((*it)->OrderNum > o) {
                    at = it;
                    break;
                }
        }
        colActionTag.insert(at, a);
    }
}

void clsSWFrame::Save(mdlSWFTag &out, SWFTweenRuns &runs)
{
    clsSWFTagFrameLabel label;
    for (const Label &l : LabelList) {
        label.LabelName = l.LabelName;
        label.blAnchor = l.blAnchor;
        label.Save(out);
    }
    for (const auto &t : colDefineTag)
        t->Save(out);
    // A frame's placements were made layer by layer, so each lies far from
    // the one before it: asking for the next ones early hides the wait.
    constexpr std::size_t kAhead = 4;
    std::size_t written = 0;
    for (std::size_t i = 0; i < colControlTag.size(); ++i) {
        if (i + kAhead < colControlTag.size()) {
            const char *next = reinterpret_cast<const char *>(colControlTag[i + kAhead].get());
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
        }
        // A tag put in colControlTag by hand follows the steps before it.
        const std::size_t before = i < m_stepsBefore.size() ? m_stepsBefore[i] : written;
        saveSteps(out, runs, written, before);
        written = before;
        colControlTag[i]->Save(out);
    }
    saveSteps(out, runs, written, m_tweenSteps.size());
    for (const auto &t : colActionTag)
        t->Save(out);
    // A stream block belongs to the frame whose ShowFrame follows it.
    if (inStreamBlock)
        inStreamBlock->Save(out);
    out.WriteTagHeader(swftag::ShowFrame, 0, false);
}

} // namespace vantor
