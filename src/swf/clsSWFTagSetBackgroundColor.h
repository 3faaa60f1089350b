#pragma once
#include "swf/clsSWFTag.h"

namespace vantor {

// SetBackgroundColor (9): the movie's background, white until set.
class clsSWFTagSetBackgroundColor : public clsSWFTag {
public:
    int TagNum() const override { return swftag::SetBackgroundColor; }
    // A colour with red in the low byte, then green, then blue.
    void setColor(int32_t colour);
    void Save(mdlSWFTag &out) override;

    uint8_t red = 255, green = 255, blue = 255;
};

} // namespace vantor
