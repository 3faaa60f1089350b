#pragma once
// What every tag object filed into a frame offers: its tag code and a Save
// that writes the complete tag. Tags that define a character have an ID;
// define tags written only when placed count their placements.
#include "swf/format/SWFTagCode.h"
#include "swf/mdlSWFTag.h"

#include <memory>

namespace vantor {

class clsSWFTag {
public:
    virtual ~clsSWFTag() = default;

    // The SWF tag code (-1: nothing is written for the current version).
    virtual int TagNum() const = 0;
    virtual void Save(mdlSWFTag &out) = 0;

    // The character ID, 0 for tags that define none.
    virtual int ID() const { return 0; }
    virtual void setID(int) {}
    // Counts one more placement; false when the tag keeps no count.
    virtual bool IncPlaceCnt() { return false; }
    // The font a text tag uses (its character ID), 0 for other tags.
    virtual int FontID() const { return 0; }
};

using SWFTagPtr = std::shared_ptr<clsSWFTag>;

} // namespace vantor
