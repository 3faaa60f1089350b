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

void clsSWFrame::AddTag(SWFTagPtr tag, bool blDefine, uint32_t order)
{
    if (blDefine) {
        colDefineTag.push_back(std::move(tag));
        return;
    }
    colControlTag.push_back(std::move(tag));
    m_controlOrder.push_back(order);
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
    if (!m_keepsDefinedBytes) {
        for (const auto &t : colDefineTag)
            t->Save(out);
    } else if (m_definitionsStand && m_definedSaved && m_definedCount == colDefineTag.size() &&
               m_definedVersion == out.TargetVersion()) {
        out.WriteByteArray(m_definedBytes);
    } else {
        out.ByteAlign();
        const int from = out.size();
        for (const auto &t : colDefineTag)
            t->Save(out);
        m_definedBytes = QByteArray(out.data() + from, out.size() - from);
        m_definedCount = colDefineTag.size();
        m_definedVersion = out.TargetVersion();
        m_definedSaved = true;
    }
    // Whatever changes the frame until its placements are made anew again
    // has the definitions written afresh.
    m_definitionsStand = false;
    // A frame's placements were made layer by layer, so each lies far from
    // the one before it: asking for the next ones early hides the wait.
    constexpr std::size_t kAhead = 4;
    const std::span<const SWFTweenRuns::Stepping> stepping = runs.stepping();
    std::size_t step = 0;
    uint32_t order = 0;
    for (std::size_t i = 0; i < colControlTag.size(); ++i) {
        if (i + kAhead < colControlTag.size()) {
            const char *next = reinterpret_cast<const char *>(colControlTag[i + kAhead].get());
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
        }
        // A tag put in colControlTag by hand follows the one before it.
        if (i < m_controlOrder.size())
            order = m_controlOrder[i];
        for (; step < stepping.size() && stepping[step].order < order; ++step)
            SWFTweenRuns::writeStep(stepping[step], out);
        colControlTag[i]->Save(out);
    }
    for (; step < stepping.size(); ++step)
        SWFTweenRuns::writeStep(stepping[step], out);
    for (const auto &t : colActionTag)
        t->Save(out);
    // A stream block belongs to the frame whose ShowFrame follows it.
    if (inStreamBlock)
        inStreamBlock->Save(out);
    out.WriteTagHeader(swftag::ShowFrame, 0, false);
}

} // namespace vantor
