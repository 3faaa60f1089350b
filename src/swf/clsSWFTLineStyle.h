#pragma once
// A line style: LINESTYLE (shape versions 1 to 3), LINESTYLE2 (version 4),
// MORPHLINESTYLE (-1) or MORPHLINESTYLE2 (-2), and the half-extent of its
// stroke for the shape bounds.
#include "swf/mdlSWFTag.h"

#include <memory>

namespace vantor {

class clsSWFTFillStyle;

class clsSWFTLineStyle {
public:
    int32_t Width = 0;    // twips
    uint32_t Color = 0;   // red in the low byte, alpha in the high byte
    int StartCapStyle = 0, EndCapStyle = 0; // 0 round, 1 none, 2 square
    int JoinStyle = 0;    // 0 round, 1 bevel, 2 miter
    int MiterLimitFactor = 256; // 8.8
    std::shared_ptr<clsSWFTFillStyle> inFillStyle;
    bool blNoHScaleFlag = false, blNoVScaleFlag = false;
    bool blPixelHintingFlag = false, blNoClose = false;

    // The style the shape builders' AddNewLineStyle2 make, arguments in
    // their order.
    static std::shared_ptr<clsSWFTLineStyle> Make(int32_t width, uint32_t color, int startCap, int join,
                                                  int endCap, bool pixelHinting, bool noHScale, bool noVScale,
                                                  bool noClose, int miterLimitFactor,
                                                  std::shared_ptr<clsSWFTFillStyle> fill);

    int32_t GetLineWidth(int version) const;
    // Width, colour, no-close flag and the same fill; with options also the
    // caps, join, miter limit and the hinting and scale flags.
    std::shared_ptr<clsSWFTLineStyle> Copy(bool withOptions) const;
    // Its LINESTYLE2 record without the fill: width, colour, caps, join,
    // miter limit factor and flags.
    SWFLineStyleRecord Record() const;
    void Save(mdlSWFTag &out, int version, const clsSWFTLineStyle *end) const;
};

} // namespace vantor
