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
    // Without a bitmap the missing object's error is raised. A morph pairs
    // it with an end bitmap fill's matrix; with an end of another kind it is
    // written alone.
    void MakeRecords(int version, int targetVersion, const SWFFillBody *end, SWFFillRecords &w) const override;
};

} // namespace vantor
