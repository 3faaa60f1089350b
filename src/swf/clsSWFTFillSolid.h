#pragma once
// The body of a solid fill: one colour, and the end colour in a morph.
#include "swf/clsSWFTFillStyle.h"

namespace vantor {

class clsSWFTFillSolid : public SWFFillBody {
public:
    uint32_t SolidColor = 0; // red in the low byte, alpha in the high byte

    std::shared_ptr<SWFFillBody> Clone() const override { return std::make_shared<clsSWFTFillSolid>(*this); }
    // A morph pairs it with an end solid's colour, or with its own.
    void MakeRecords(int version, int targetVersion, const SWFFillBody *end, SWFFillRecords &w) const override;
};

} // namespace vantor
