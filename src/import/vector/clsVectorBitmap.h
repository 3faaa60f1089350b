#pragma once
// A bitmap tag kept unchanged from an imported SWF file: written again with
// its kept code in the long form, its current ID, then the kept body.
#include "swf/clsSWFTag.h"

#include <QByteArray>

namespace vantor {

class clsVectorBitmap : public clsSWFTag {
public:
    int TagCode = 0;
    QByteArray Body; // the tag body after the character ID

    int TagNum() const override { return TagCode; }
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }
    void Save(mdlSWFTag &out) override
    {
        out.WriteTagHeader(TagCode, int(Body.size()) + 2, true);
        out.SetBytes(2, m_id);
        out.WriteByteArray(Body);
    }

private:
    int m_id = 0;
};

} // namespace vantor
