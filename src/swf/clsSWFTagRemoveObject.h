#pragma once
#include "swf/clsSWFTag.h"

namespace vantor {

// RemoveObject (5, Ver 1) or RemoveObject2 (28, Ver 2) for a run of
// RemoveCnt consecutive depths (and, for Ver 1, character IDs).
class clsSWFTagRemoveObject : public clsSWFTag {
public:
    int TagNum() const override { return Ver == 1 ? swftag::RemoveObject : (Ver == 2 ? swftag::RemoveObject2 : -1); }
    void Save(mdlSWFTag &out) override;

    int Ver = 2;
    int RemoveID = 0;
    int depth = 0;
    int RemoveCnt = 0;
};

} // namespace vantor
