#pragma once
// One shape of an imported image: the records, fill styles and line styles of
// one DefineShape tag, its version and the two DefineShape4 stroke flags.
#include "foundation/ValueTypes.h"
#include "import/vector/VectorStyles.h"
#include "import/vector/clsVectorShapeRecords.h"

#include <array>
#include <memory>

namespace vantor {

class VectorShapeData {
public:
    VectorShapeData();

    qint32 Ver() const { return m_ver; }
    void setVer(qint32 v) { m_ver = v; }
    const std::shared_ptr<clsVectorShapeRecords> &inSWFTShapeRecords() const { return m_records; }
    void setInSWFTShapeRecords(std::shared_ptr<clsVectorShapeRecords> v) { m_records = std::move(v); }
    const std::shared_ptr<VectorFillStyles> &colFillStyles() const { return m_fills; }
    void setColFillStyles(std::shared_ptr<VectorFillStyles> v) { m_fills = std::move(v); }
    const std::shared_ptr<VectorLineStyles> &colLineStyles() const { return m_lines; }
    void setColLineStyles(std::shared_ptr<VectorLineStyles> v) { m_lines = std::move(v); }
    bool blUsesNonScalingStrokes() const { return m_nonScaling; }
    void setBlUsesNonScalingStrokes(bool v) { m_nonScaling = v; }
    bool blUsesScalingStrokes() const { return m_scaling; }
    void setBlUsesScalingStrokes(bool v) { m_scaling = v; }

    // Shape building, as on a DefineShape: each returns the new 1-based number.
    qint32 AddNewFillStyle(std::shared_ptr<VectorFillStyle> fill);
    qint32 AddSolidFill(quint32 colour);
    qint32 AddNewLineStyle(qint32 width, quint32 colour);
    qint32 AddNewLineStyle2(qint32 width, quint32 colour, qint32 startCap, qint32 join, qint32 endCap,
                            bool pixelHinting, bool noHScale, bool noVScale, bool noClose, qint32 miterLimit,
                            std::shared_ptr<VectorFillStyle> fill);

    // A distorted copy: the box (width × height twips) moved onto the four
    // corners (top-left, top-right, bottom-right, bottom-left).
    std::shared_ptr<VectorShapeData> TransformShapeData(qint32 width, qint32 height,
                                                       const std::array<POINT, 4> &corners);

private:
    POINT MapPointToCorners(qint32 x, qint32 y, float *angle) const;

    qint32 m_ver = 3;
    std::shared_ptr<clsVectorShapeRecords> m_records;
    std::shared_ptr<VectorFillStyles> m_fills;
    std::shared_ptr<VectorLineStyles> m_lines;
    bool m_nonScaling = false;
    bool m_scaling = true;
    qint32 BoxWidth = 0, BoxHeight = 0;
    std::array<POINT, 4> Corners{};
};

} // namespace vantor
