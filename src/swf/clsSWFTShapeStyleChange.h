#pragma once
// STYLECHANGERECORD: new style arrays, style switches and a pen move. Each
// index setter flags the style as changed; moves are absolute.
#include "swf/SWFFill.h"
#include "swf/SWFShapeRecord.h"

namespace vantor {

class clsSWFTFillStyle;

class clsSWFTShapeStyleChange : public SWFShapeRecord {
public:
    clsSWFTShapeStyleChange();

    int RecordType() const override { return 0; }
    bool hasNewStyles() const { return colFillStyles->Count() > 0 || colLineStyles->Count() > 0; }

    int32_t FillStyle0() const { return m_fill0; }
    void setFillStyle0(int32_t v)
    {
        m_fill0 = v;
        m_hasFill0 = true;
    }
    int32_t FillStyle1() const { return m_fill1; }
    void setFillStyle1(int32_t v)
    {
        m_fill1 = v;
        m_hasFill1 = true;
    }
    int32_t LineStyle() const { return m_line; }
    void setLineStyle(int32_t v)
    {
        m_line = v;
        m_hasLine = true;
    }
    bool StateFillStyle0() const { return m_hasFill0; }
    bool StateFillStyle1() const { return m_hasFill1; }
    bool StateLineStyle() const { return m_hasLine; }
    bool StateMoveTo() const { return m_hasMove; }
    int32_t MoveX() const { return m_moveX; }
    void setMoveX(int32_t v)
    {
        m_moveX = v;
        m_hasMove = true;
    }
    int32_t MoveY() const { return m_moveY; }
    void setMoveY(int32_t v)
    {
        m_moveY = v;
        m_hasMove = true;
    }

    std::shared_ptr<SWFFillStyles> colFillStyles;
    std::shared_ptr<SWFLineStyles> colLineStyles;

    void AddNewFillStyle(SWFFillPtr fill);
    void AddNewLineStyle(int32_t width, uint32_t color);
    void AddNewLineStyle2(int32_t width, uint32_t color, int startCap, int join, int endCap, bool pixelHinting,
                          bool noHScale, bool noVScale, bool noClose, int miterLimitFactor,
                          std::shared_ptr<clsSWFTFillStyle> fill);

    // A record sharing these style collections, with the flagged indexes
    // shifted by the offsets (0 stays 0) and the same move.
    std::shared_ptr<clsSWFTShapeStyleChange> Copy(int32_t fillOffset = 0, int32_t lineOffset = 0) const;

    // A record that would change nothing is not written; one that installs
    // new styles but changes nothing moves to the pen, so its header never
    // reads as the end of the shape. In end-edges mode only moves are
    // written, and a record without one is left out.
    void Save(mdlSWFTag &out, int &fillBits, int &lineBits, int32_t &penX, int32_t &penY,
              int version) const override;

private:
    int32_t m_fill0 = 0, m_fill1 = 0, m_line = 0;
    bool m_hasFill0 = false, m_hasFill1 = false, m_hasLine = false, m_hasMove = false;
    int32_t m_moveX = 0, m_moveY = 0;
};

} // namespace vantor
