#pragma once
// A bitmap tag kept unchanged from an imported SWF file: written again with
// its kept code in the long form, its current ID, then the kept body. Bitmap
// fills refer to this object, so a renumbered ID is what they all write.
#include "swf/clsSWFTag.h"

#include <QByteArray>

namespace vantor {

class clsVectorBitmap : public clsSWFTag {
public:
    int TagNum() const override { return m_tagNum; }
    void setTagNum(int code) { m_tagNum = code; }
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }
    // The tag body after the character ID.
    QByteArray bufBitmap() const { return m_buf; }
    void setBufBitmap(const QByteArray &bytes) { m_buf = bytes; }

    void Save(mdlSWFTag &out) override
    {
        out.WriteTagHeader(m_tagNum, int(m_buf.size()) + 2, true);
        out.SetBytes(2, m_id);
        out.WriteByteArray(m_buf);
    }

private:
    int m_tagNum = 0;
    int m_id = 0;
    QByteArray m_buf;
};

} // namespace vantor
