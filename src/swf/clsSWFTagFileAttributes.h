#pragma once
#include "swf/clsSWFTag.h"

namespace vantor {

// FileAttributes (69), the first tag of an SWF 8 movie.
class clsSWFTagFileAttributes : public clsSWFTag {
public:
    int TagNum() const override { return swftag::FileAttributes; }
    void Save(mdlSWFTag &out) override;

    bool blHasMetadata = false;
    bool blUseNetwork = false;
};

} // namespace vantor
