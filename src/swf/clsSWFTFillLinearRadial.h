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
    // A morph pairs it with an end gradient (a focal one included); with an
    // end of another kind it is written alone.
    void MakeRecords(int version, int targetVersion, const SWFFillBody *end, SWFFillRecords &w) const override;

protected:
    // The first count colours and ratios as stops.
    void stopsInto(SWFGradientRecord &g, int count) const;
    // GRADIENT: up to 15 stops above SWF 7 with the spread and interpolation
    // modes, up to 8 and neither otherwise.
    void gradientInto(SWFGradientRecord &g, int targetVersion) const;
};

} // namespace vantor
