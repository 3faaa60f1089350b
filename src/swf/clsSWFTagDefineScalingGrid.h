#pragma once
#include "swf/clsSWFTag.h"

namespace vantor {

// DefineScalingGrid (78): the 9-slice grid of a character, in twips.
class clsSWFTagDefineScalingGrid : public clsSWFTag {
public:
    int TagNum() const override { return swftag::DefineScalingGrid; }
    // The grid applies to ID; it defines no character of its own.
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }
    void Save(mdlSWFTag &out) override;

    int XMin = 0, XMax = 0, YMin = 0, YMax = 0;

private:
    int m_id = 0;
};

} // namespace vantor
