#pragma once
// CSMTextSettings (74): the anti-aliasing settings of a static or edit
// text, filed after its definition tag from SWF 8.
#include "swf/clsSWFTag.h"

namespace vantor {

class clsSWFTagCSMTextSettings : public clsSWFTag {
public:
    int TextID = 0;
    int UseFlashType = 0; // 1: advanced anti-aliasing
    int GridFit = 0;
    float Thickness = 0, Sharpness = 0;

    int TagNum() const override { return swftag::CSMTextSettings; }
    void Save(mdlSWFTag &out) override
    {
        out.WriteTagHeader(74, 12, false);
        out.SetBytes(2, TextID);
        out.SetBits(2, UseFlashType);
        out.SetBits(3, GridFit);
        out.ByteAlign();
        out.WriteFloat(Thickness);
        out.WriteFloat(Sharpness);
        out.SetBytes(1, 0);
    }
};

} // namespace vantor
