#pragma once
// The fill of a bitmap rectangle: a clipped bitmap at one pixel per 20
// twips, its origin moved by (Width, height) pixels.
#include "swf/SWFFill.h"

namespace vantor {

class clsSWFTFillStyleBitmap : public SWFFill {
public:
    int32_t BitmapID = 0;
    int32_t Width = 0, height = 0; // pixels

    int FillType() const override { return 0x41; }
    void Save(mdlSWFTag &out, int version, const SWFFill *end) const override;
};

} // namespace vantor
