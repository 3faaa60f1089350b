#pragma once
// SoundStreamHead (18) or SoundStreamHead2 (45): the format of a streamed
// sound and how many samples each frame's block carries.
#include "swf/clsSWFTag.h"

namespace vantor {

class clsSWFTagSoundStreamHead : public clsSWFTag {
public:
    int Ver = 1;
    int TagNum() const override { return Ver == 1 ? swftag::SoundStreamHead : Ver == 2 ? swftag::SoundStreamHead2 : -1; }

    int32_t eFormat = 0; // 2 MP3, 3 uncompressed
    int32_t sampleRate = 0;
    bool blStereo = false;
    bool Is16bits = true;
    int32_t SamplesSize = 0; // samples per frame

    void Save(mdlSWFTag &out) override;
};

} // namespace vantor
