#pragma once
// The body of a linear or radial gradient: its colours and ratios, the SWF 8
// spread and interpolation modes, and its placement.
#include "swf/clsSWFTFillStyle.h"

#include <vector>

namespace vantor {

class clsSWFTFillLinearRadial : public SWFFillBody, public SWFFillMatrix {
public:
    int FillMode = 1;
    std::vector<uint32_t> ColorTbl;    // RGBA
    std::vector<uint32_t> ColorPosTbl; // ratios 0 to 255, one per colour
    int spreadMode = 0;                // 0 pad, 1 reflect, 2 repeat
    int InterpolationMode = 0;         // 0 normal RGB, 1 linear RGB

    uint32_t ColorValue(int i) const { return i >= 0 && i < int(ColorTbl.size()) ? ColorTbl[std::size_t(i)] : 0; }
    uint32_t ColorPosValue(int i) const
    {
        return i >= 0 && i < int(ColorPosTbl.size()) ? ColorPosTbl[std::size_t(i)] : 0;
    }

    std::shared_ptr<SWFFillBody> Clone() const override { return std::make_shared<clsSWFTFillLinearRadial>(*this); }
    SWFFillMatrix *placement() override { return this; }
    void Save(mdlSWFTag &out, int version, const SWFFillBody *end) const override;

protected:
    // GRADIENT: up to 15 records above SWF 7 (with the spread and
    // interpolation bits), up to 8 otherwise.
    void writeGradient(mdlSWFTag &out, int version) const;
    // MORPHGRADIENT against the end body's tables, over the records both have.
    void writeMorphGradient(mdlSWFTag &out, int version, const clsSWFTFillLinearRadial &end) const;
};

} // namespace vantor
