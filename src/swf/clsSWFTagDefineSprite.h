#pragma once
#include "swf/clsSWFTag.h"

#include <memory>

namespace vantor {

class clsSWFAdmin;

// DefineSprite (39): a character whose frames are a nested movie's, which
// shares the parent's define collection.
class clsSWFTagDefineSprite : public clsSWFTag {
public:
    int TagNum() const override { return Ver == 1 ? swftag::DefineSprite : -1; }
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }
    void Save(mdlSWFTag &out) override;

    int Ver = 1;
    std::shared_ptr<clsSWFAdmin> inSWF;

private:
    int m_id = 0;
};

} // namespace vantor
