#pragma once
// The definition of a vector symbol: the imported image's shapes (read again
// from the symbol's file after every open, never stored), its size, an
// optional morph target, the four corners of an optional free
// transformation, and the SWF 8 line options. The shapes are held as the
// vector import's clsVectorData, which this class only passes on; the shape
// conversions for the movie writer come with the writer.
#include "foundation/ValueTypes.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/SymbolDefinition.h"
#include "model/timeline/SymbolTypeCode.h"

#include <array>
#include <memory>

namespace vantor {

// The shapes of an imported vector image; the vector import defines it.
class clsVectorData;
class clsVectorData2;
class clsSWFTShapeRecords;
class clsSWFTLineStyle;

class clsPropertyVector : public SymbolDefinition {
public:
    qint32 eType() const override { return SymbolTypeCode::Vector; }
    QString TypeText() const override;

    const std::shared_ptr<clsVectorData> &inVector() const { return m_vector; }
    void setInVector(const std::shared_ptr<clsVectorData> &v) { ModelRevision::Step(); m_vector = v; }
    // The morph target's Index and ID, 0 without one.
    qint32 MorphIndex() const;
    qint32 MorphID() const;
    std::shared_ptr<TimelineSymbol> MorphSymbol() const override { return m_morph; }
    void setMorphSymbol(const std::shared_ptr<TimelineSymbol> &v) { ModelRevision::Step(); m_morph = v; }
    bool HasSize() const override { return true; }
    qint32 Width() const override { return m_width; }
    void setWidth(qint32 v) { ModelRevision::Step(); m_width = v; }
    qint32 height() const override { return m_height; }
    void setHeight(qint32 v) { ModelRevision::Step(); m_height = v; }
    // False while there is no morph target; the stored flag comes back with one.
    bool blDivide() const override { return m_morph && m_divide; }
    // The shapes of the image (each a display depth of its own when divided).
    qint32 ShapeCount() const override;
    void setblDivide(bool v) { ModelRevision::Step(); m_divide = v; }
    bool blFreeTrans() const { return m_freeTrans; }
    void setblFreeTrans(bool v) { ModelRevision::Step(); m_freeTrans = v; }
    bool blLineOption() const { return m_lineOption; }
    void setblLineOption(bool v) { ModelRevision::Step(); m_lineOption = v; }
    bool blNoLineScale() const { return m_noLineScale; }
    void setblNoLineScale(bool v) { ModelRevision::Step(); m_noLineScale = v; }
    bool blPixelHinting() const { return m_pixelHinting; }
    void setblPixelHinting(bool v) { ModelRevision::Step(); m_pixelHinting = v; }
    qint32 CapStyle() const { return m_capStyle; }
    void setCapStyle(qint32 v) { ModelRevision::Step(); m_capStyle = v; }
    qint32 JoinStyle() const { return m_joinStyle; }
    void setJoinStyle(qint32 v) { ModelRevision::Step(); m_joinStyle = v; }
    // 8.8 fixed point (1024 = 4.0).
    qint32 MiterLimit() const { return m_miterLimit; }
    void setMiterLimit(qint32 v) { ModelRevision::Step(); m_miterLimit = v; }
    // Corners 0 top left, 1 top right, 2 bottom right, 3 bottom left, twips.
    POINT CornerPoint(int index) const;
    void setCornerPoint(int index, POINT p);

    // Shares the image and the morph target.
    void CopyTo(std::shared_ptr<SymbolDefinition> &target) const override;
    void CopyToLineOption(clsPropertyVector &target) const;

    // Conversions for the movie writer. With the line options on and a
    // target version of 8 or more every line style is replaced by a copy
    // carrying them, and the shapes become DefineShape4; fill styles are
    // shared, never copied.
    // One shape with the line options applied.
    std::shared_ptr<clsVectorData2> SetPrmVector2(const clsVectorData2 &shape) const;
    // All shapes joined into one: each bringing its styles as new styles
    // (joinStyles), or in one style table with shifted indexes.
    std::shared_ptr<clsVectorData2> inVector2(bool joinStyles) const;
    // The verdicts of CheckMorph: the images can morph, or the first
    // difference found between them.
    static constexpr qint32 MorphPossible = 0;
    static constexpr qint32 MorphFillCount = 1;
    static constexpr qint32 MorphLineCount = 2;
    static constexpr qint32 MorphAnchorCount = 3;
    static constexpr qint32 MorphFillKind = 4; // a fill's type, its gradient's records, the bitmaps' count
    static constexpr qint32 MorphAnchorKind = 5;
    static constexpr qint32 MorphStyleFill = 6; // a style change picks other fills
    static constexpr qint32 MorphLineKind = 7;  // a style change picks another line
    static constexpr qint32 MorphLineFill = 8;  // one line is filled, the other not
    static constexpr qint32 MorphPathCount = 9;
    // Either image has no shapes (its file is missing).
    static constexpr qint32 MorphImageMissing = 10;
    // 0 when this image can morph into the target's, else the code of the
    // first difference. Gradients whose record counts differ cannot morph.
    qint32 CheckMorph(const clsPropertyVector &target) const;
    // The dialog text of a CheckMorph code.
    static QString MorphCheckText(qint32 code);
    // Writes the one-frame sample movie; a rectangle that is not all 0 is
    // widened to the shape's bounds and handed back.
    void PreView(qint32 &xmin, qint32 &xmax, qint32 &ymin, qint32 &ymax) const;
    // Where PreView writes (host form).
    static QString PreviewPath();
    void Load(clsCSV &csv) override;
    void Save(clsCSV &csv) const override;

private:
    std::shared_ptr<TimelineSymbol> m_morph;
    bool m_divide = false;
    bool m_freeTrans = false;
    std::array<POINT, 4> m_corners{};
    qint32 m_width = 0;
    qint32 m_height = 0;
    bool m_lineOption = false;
    bool m_noLineScale = false;
    bool m_pixelHinting = false;
    qint32 m_capStyle = 0;
    qint32 m_joinStyle = 0;
    qint32 m_miterLimit = 1024;
    std::shared_ptr<clsVectorData> m_vector;
};

} // namespace vantor
