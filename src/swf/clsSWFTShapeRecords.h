#pragma once
// The one builder of shape outlines: pen commands and style switches become
// an ordered list of records with absolute twips; the builder keeps the pen
// and two bounding boxes (with and without the line-width margin) and
// writes the SHAPE body. Moves and style switches between two edges merge
// into one style-change record.
#include "swf/SWFFill.h"
#include "swf/SWFReader.h"
#include "swf/SWFShapeRecord.h"

#include <vector>

namespace vantor {

class clsSWFTFillStyle;
class clsSWFTShapeStyleChange;

class clsSWFTShapeRecords {
public:
    clsSWFTShapeRecords();

    int32_t CurrentX = 0, CurrentY = 0; // setting them moves the pen only
    int32_t LineWidth = 0;              // margin of later points in the shape bounds

    const std::shared_ptr<SWFShapeRecordCollection> &colShapeRecords() const { return m_records; }

    int32_t XMin = 2147483647, YMin = 2147483647, XMax = -2147483647 - 1, YMax = -2147483647 - 1;
    int32_t EdgeLeft = 2147483647, EdgeTop = 2147483647, EdgeRight = -2147483647 - 1,
            EdgeBottom = -2147483647 - 1;
    int32_t BoundsWidth() const { return int32_t(uint32_t(XMax) - uint32_t(XMin)); }
    int32_t BoundsHeight() const { return int32_t(uint32_t(YMax) - uint32_t(YMin)); }
    int32_t BoundsEWidth() const { return int32_t(uint32_t(EdgeRight) - uint32_t(EdgeLeft)); }
    int32_t BoundsEHeight() const { return int32_t(uint32_t(EdgeBottom) - uint32_t(EdgeTop)); }
    int32_t FillStyle0() const { return m_fill0; }
    int32_t FillStyle1() const { return m_fill1; }
    int32_t LineStyle() const { return m_line; }

    void SetXY(int32_t x, int32_t y);
    void AddNewFillStyle(SWFFillPtr fill);
    void AddNewLineStyle(int32_t width, uint32_t color);
    void AddNewLineStyle2(int32_t width, uint32_t color, int startCap, int join, int endCap, bool pixelHinting,
                          bool noHScale, bool noVScale, bool noClose, int miterLimitFactor,
                          std::shared_ptr<clsSWFTFillStyle> fill);
    void SetFill0(int32_t index);
    void SetFill1(int32_t index);
    void SetLine(int32_t index);
    // Appends another builder's records (the same objects); an empty builder
    // takes the collection itself. The bounds become the ones given.
    void AddRecordCollection(const std::shared_ptr<SWFShapeRecordCollection> &records, int32_t left, int32_t top,
                             int32_t right, int32_t bottom);
    void MovePen(int32_t dx, int32_t dy);
    void MovePenTo(int32_t x, int32_t y);
    void DrawLine(int32_t dx, int32_t dy);
    void DrawLineTo(int32_t x, int32_t y);
    void DrawLineHTo(int32_t x);
    void DrawLineVTo(int32_t y);
    void DrawCurve(int32_t cdx, int32_t cdy, int32_t adx, int32_t ady);
    void DrawCurveTo(int32_t cx, int32_t cy, int32_t ax, int32_t ay);

    // The SHAPE body from the current bit position: the index widths, the
    // records against a pen from (0, 0), and the end record; no alignment.
    void Save(mdlSWFTag &out, int fillBits, int lineBits, int version) const;
    // The same with the n-th edge written as pieces[n - 1] edges (at least
    // as many as it needs), for the two outlines of a morph shape.
    void Save(mdlSWFTag &out, int fillBits, int lineBits, int version, const std::vector<int64_t> &pieces) const;
    // The piece counts of a morph's edges, pair by pair: a long edge of
    // either outline splits both edges of its pair into the same number of
    // pieces, so that players pair every start edge with its end edge.
    static std::vector<int64_t> MorphPieceCounts(const clsSWFTShapeRecords &start, const clsSWFTShapeRecords &end);

    void GetCurrentPoint(float &x, float &y) const
    {
        x = float(CurrentX);
        y = float(CurrentY);
    }
    // The bounds as RECTs; bounds that never received a point are all 0.
    SWFRect GetShapeBounds() const;
    SWFRect GetEdgeBounds() const;

    void setColShapeRecords(std::shared_ptr<SWFShapeRecordCollection> records) { m_records = std::move(records); }

private:
    clsSWFTShapeStyleChange &styleTarget();
    static int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

    std::shared_ptr<SWFShapeRecordCollection> m_records;
    int32_t m_fill0 = 0, m_fill1 = 0, m_line = 0;
};

} // namespace vantor
