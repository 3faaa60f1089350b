/*
 * Keeps one video frame's bytes and writes them behind its stream ID and frame number.
 */
#include "swf/clsSWFTagVideoFrame.h"

#include <algorithm>

namespace vantor {

void clsSWFTagVideoFrame::CopyBufVideo(const QByteArray &data, qsizetype offset, qsizetype count)
{
    offset = std::clamp<qsizetype>(offset, 0, data.size());
    count = std::clamp<qsizetype>(count, 0, data.size() - offset);
    // The pointer and length constructor copies the bytes, so data may go afterwards.
    m_data = QByteArray(data.constData() + offset, count);
}

std::shared_ptr<clsSWFTagVideoFrame> clsSWFTagVideoFrame::RefCopy(int32_t videoID) const
{
    auto t = std::make_shared<clsSWFTagVideoFrame>();
    t->VideoID = videoID;
    t->FrameNum = FrameNum;
    t->m_data = m_data; // implicitly shared
    return t;
}

void clsSWFTagVideoFrame::Save(mdlSWFTag &out)
{
    // The 4 counts the two 16-bit fields ahead of the frame's bytes.
    out.WriteTagHeader(TagNum(), VideoSize() + 4, false);
    out.SetBytes(2, VideoID);
    out.SetBytes(2, FrameNum);
    out.WriteByteArray(m_data);
}

} // namespace vantor
