#pragma once
// DefineShape 1 to 4 and DefineMorphShape 1 and 2: style arrays and an
// outline (a morph also the end arrays and outline, matched by position).
// Written only when the movie placed it.
#include "swf/SWFFill.h"
#include "swf/ShapeBodyBytes.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTag.h"

#include <utility>

namespace vantor {

class clsSWFTFillStyle;

class clsSWFTagDefineShape : public clsSWFTag {
public:
    clsSWFTagDefineShape() = default;
    // A shape of these style arrays and outline (taken by reference).
    clsSWFTagDefineShape(std::shared_ptr<SWFFillStyles> fills, std::shared_ptr<SWFLineStyles> lines,
                         std::shared_ptr<clsSWFTShapeRecords> records)
        : colFillStyles(std::move(fills)), colLineStyles(std::move(lines)), ShapeRecords(std::move(records))
    {
    }

    int Ver = 3; // 1 to 4; -1, -2 the morph shapes
    int PlaceCnt = 0;
    bool blUsesNonScalingStrokes = false, blUsesScalingStrokes = false;
    std::shared_ptr<SWFFillStyles> colFillStyles = std::make_shared<SWFFillStyles>();
    std::shared_ptr<SWFLineStyles> colLineStyles = std::make_shared<SWFLineStyles>();
    std::shared_ptr<SWFFillStyles> colFillStyles2 = std::make_shared<SWFFillStyles>();
    std::shared_ptr<SWFLineStyles> colLineStyles2 = std::make_shared<SWFLineStyles>();
    std::shared_ptr<clsSWFTShapeRecords> ShapeRecords = std::make_shared<clsSWFTShapeRecords>();
    std::shared_ptr<clsSWFTShapeRecords> ShapeRecords2;
    // The body written for these parts in an earlier movie, shared by the
    // definitions made from them; none writes the body anew every time.
    std::shared_ptr<ShapeBodyBytes> KeptBody;

    int TagNum() const override;
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }
    bool IncPlaceCnt() override
    {
        ++PlaceCnt;
        return true;
    }

    // Each answers the new style's index.
    int AddNewFillStyle(SWFFillPtr fill);
    int AddNewLineStyle(int32_t width, uint32_t color);
    int AddNewLineStyle2(int32_t width, uint32_t color, int startCap, int join, int endCap, bool pixelHinting,
                         bool noHScale, bool noVScale, bool noClose, int miterLimitFactor,
                         std::shared_ptr<clsSWFTFillStyle> fill);
    int AddBitmapFill(int bitmapID, int width, int height);

    // The DefineShape4 and DefineMorphShape2 flags byte starts on the byte
    // after the last bounds RECT, as the format has it.
    void Save(mdlSWFTag &out) override;

private:
    void saveBody(mdlSWFTag &out);
    // Writes the kept body, or writes the body and keeps it; false when
    // this definition keeps none.
    bool saveKeptBody(mdlSWFTag &out);

    int m_id = 0;
};

} // namespace vantor
