#pragma once
#include "swf/clsSWFTag.h"

#include <QString>

namespace vantor {

// FrameLabel (43), with the anchor flag of named anchors.
class clsSWFTagFrameLabel : public clsSWFTag {
public:
    int TagNum() const override { return swftag::FrameLabel; }
    void Save(mdlSWFTag &out) override;

    QString LabelName;
    bool blAnchor = false;
};

} // namespace vantor
