#pragma once
// DefineVideoStream (60): declares an embedded video stream, its frame
// count, picture size, smoothing and codec.
#include "swf/clsSWFTag.h"

namespace vantor {

class clsSWFTagDefineVideoStream : public clsSWFTag {
public:
    int TagNum() const override { return swftag::DefineVideoStream; }
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }

    int32_t FrameCount = 0;
    int32_t CodecID = 0;
    int32_t Width = 0; // pixels
    int32_t height = 0;
    bool blSmoothing = false;

    void Save(mdlSWFTag &out) override;

private:
    int m_id = 0;
};

} // namespace vantor
