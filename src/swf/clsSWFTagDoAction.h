#pragma once
#include "swf/clsSWFTag.h"

#include <QByteArray>

namespace vantor {

// DoAction (12), or DoInitAction (59) once a sprite ID is set. OrderNum
// orders the init actions of a frame.
class clsSWFTagDoAction : public clsSWFTag {
public:
    int TagNum() const override { return SpriteID < 0 ? swftag::DoAction : swftag::DoInitAction; }
    void Save(mdlSWFTag &out) override;

    QByteArray bufAction; // compiled actions, without the closing 0
    int OrderNum = 0;
    int SpriteID = -1;
};

} // namespace vantor
