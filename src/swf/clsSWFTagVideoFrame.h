#pragma once
// VideoFrame (61): one frame of an embedded video stream. The frame's bytes
// are shared, never borrowed: a reference copy filed into a kept movie holds
// them even after the FLV reader it came from is gone.
#include "swf/clsSWFTag.h"

#include <QByteArray>
#include <memory>

namespace vantor {

class clsSWFTagVideoFrame : public clsSWFTag {
public:
    int TagNum() const override { return swftag::VideoFrame; }

    int32_t VideoID = 0;  // the DefineVideoStream's character ID
    int32_t FrameNum = 0; // within the stream

    const QByteArray &bufVideo() const { return m_data; }
    void setBufVideo(const QByteArray &data) { m_data = data; }
    // Copies count bytes from data at offset (clamped to what is there).
    void CopyBufVideo(const QByteArray &data, qsizetype offset, qsizetype count);
    int32_t VideoSize() const { return int32_t(m_data.size()); }

    // A frame of another stream showing the same bytes, without copying them.
    std::shared_ptr<clsSWFTagVideoFrame> RefCopy(int32_t videoID) const;

    void Save(mdlSWFTag &out) override;

private:
    QByteArray m_data;
};

} // namespace vantor
