#pragma once
// The body of a bitmap fill (repeating or clipped, smoothed or not): the
// bitmap character it shows and where it sits.
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTag.h"

namespace vantor {

class clsSWFTFillBmpClippedTiled : public SWFFillBody, public SWFFillMatrix {
public:
    int FillMode = 4;
    SWFTagPtr objBitmap; // the bitmap tag whose character ID the fill names

    std::shared_ptr<SWFFillBody> Clone() const override
    {
        return std::make_shared<clsSWFTFillBmpClippedTiled>(*this);
    }
    SWFFillMatrix *placement() override { return this; }
    // Without a bitmap the missing object's error is raised.
    void Save(mdlSWFTag &out, int version, const SWFFillBody *end) const override;
};

} // namespace vantor
