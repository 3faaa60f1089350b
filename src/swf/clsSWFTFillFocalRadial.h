#pragma once
// The body of a focal radial gradient: a radial gradient whose focal point
// (8.8, -1.0 to 1.0) moves along its x axis. Like every gradient it carries
// its matrix. The focal form exists only in DefineShape4; elsewhere the fill
// is written as the plain radial gradient it extends.
#include "swf/clsSWFTFillLinearRadial.h"

namespace vantor {

class clsSWFTFillFocalRadial : public clsSWFTFillLinearRadial {
public:
    clsSWFTFillFocalRadial() { FillMode = 3; }
    int32_t FocalPoint = 0; // the low 16 bits hold the 8.8 value

    std::shared_ptr<SWFFillBody> Clone() const override { return std::make_shared<clsSWFTFillFocalRadial>(*this); }
    int WrittenType(int fillType, int version, bool morph) const override
    {
        return version == 4 && !morph ? fillType : 0x12;
    }
    // The focal gradient holds its modes and 15 stops whatever the movie's
    // version.
    void MakeRecords(int version, int targetVersion, const SWFFillBody *end, SWFFillRecords &w) const override;
};

} // namespace vantor
