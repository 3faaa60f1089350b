#include "swf/clsSWFrame.h"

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

namespace {
// A frame of a long movie holds a few hundred in-betweens of some twenty
// bytes each: the buffer starts small and doubles.
constexpr std::size_t kFirstWrittenBytes = 512;
} // namespace

void clsSWFrame::AddTag(SWFTagPtr tag, bool blDefine)
{
    if (blDefine) {
        colDefineTag.push_back(std::move(tag));
        return;
    }
    colControlTag.push_back(std::move(tag));
    m_writtenBefore.push_back(writtenSize());
}

mdlSWFTag &clsSWFrame::WrittenControlTags(int targetVersion)
{
    if (!m_written)
        m_written.emplace(targetVersion, kFirstWrittenBytes);
    return *m_written;
}

void clsSWFrame::saveWritten(mdlSWFTag &out, int from, int to) const
{
    if (to > from)
        out.WriteByteArray(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(m_written->data()) + from,
                                                    std::size_t(to - from)));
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

void clsSWFrame::Save(mdlSWFTag &out)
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
    int written = 0;
    for (std::size_t i = 0; i < colControlTag.size(); ++i) {
        if (i + kAhead < colControlTag.size()) {
            const char *next = reinterpret_cast<const char *>(colControlTag[i + kAhead].get());
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
        }
        // A tag put in colControlTag by hand follows the bytes before it.
        const int before = i < m_writtenBefore.size() ? m_writtenBefore[i] : written;
        saveWritten(out, written, before);
        written = before;
        colControlTag[i]->Save(out);
    }
    saveWritten(out, written, writtenSize());
    for (const auto &t : colActionTag)
        t->Save(out);
    // A stream block belongs to the frame whose ShowFrame follows it.
    if (inStreamBlock)
        inStreamBlock->Save(out);
    out.WriteTagHeader(swftag::ShowFrame, 0, false);
}

} // namespace vantor
