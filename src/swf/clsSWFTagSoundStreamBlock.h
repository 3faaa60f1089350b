#pragma once
// SoundStreamBlock (19): the streamed sound of one frame. An MP3 block
// carries its sample count and the samples of its first MP3 frame that
// belong to earlier frames; a block of another format is raw data only.
#include "swf/clsSWFTag.h"

#include <QByteArray>

namespace vantor {

class clsSWFTagSoundStreamBlock : public clsSWFTag {
public:
    int TagNum() const override { return swftag::SoundStreamBlock; }

    QByteArray bufSound;
    int32_t eFormat = 2;
    int32_t SampleCount = 0; // 0: an empty block
    int32_t OffsetNum = 0;   // SeekSamples

    // Copies count bytes from data at offset (clamped to what is there).
    void CopyBufSound(const QByteArray &data, qsizetype offset, qsizetype count);

    void Save(mdlSWFTag &out) override;
};

} // namespace vantor
