#pragma once
// An imported vector image: the loader that picks a reader by the file's
// extension (PDR, SWF, SVG/SVGZ), the image size and its shape data, and the
// one-rectangle images of the edit canvas and of button hit areas.
#include "import/vector/clsVectorData.h"

#include <QString>
#include <memory>

namespace vantor {

class clsVector {
public:
    // Public references that nothing sets: no object, ever.
    std::shared_ptr<clsSWFTShapeRecords> inSWFTShapeRecords() const { return nullptr; }
    std::shared_ptr<SWFFillStyles> colFillStyles() const { return nullptr; }
    std::shared_ptr<SWFLineStyles> colLineStyles() const { return nullptr; }
    const std::shared_ptr<clsVectorData> &inVector() const { return m_vector; }
    void setInVector(std::shared_ptr<clsVectorData> v) { m_vector = std::move(v); }
    qint32 Width() const { return m_width; }
    void setWidth(qint32 v) { m_width = v; }
    qint32 height() const { return m_height; }
    void setHeight(qint32 v) { m_height = v; }
    // 0 none or another extension, 1 PDR, 2 SWF, 3 SVG or SVGZ.
    qint32 FileKind() const { return m_fileKind; }
    qint32 ShapeCount() const { return m_shapeCount; }
    void setShapeCount(qint32 v) { m_shapeCount = v; }
    // The text of the last SVG document read.
    const QString &SvgText() const { return m_svgText; }
    void setSvgText(const QString &v) { m_svgText = v; }

    void SetRectShape(qint32 x, qint32 y, qint32 w, qint32 h, qint32 colour);
    bool LoadFromFile(const QString &path);

private:
    std::shared_ptr<clsVectorData> m_vector;
    qint32 m_width = 0;
    qint32 m_height = 0;
    qint32 m_fileKind = 0;
    qint32 m_shapeCount = 0;
    QString m_svgText;
};

class clsSWFTagDefineShape;
class clsSWFTFillStyle;

// A solid fill style of the RGBA colour (red in the lowest byte).
std::shared_ptr<clsSWFTFillStyle> SolidFillStyle(quint32 colour);
// Adds a solid fill style to the shape and answers its number.
int AddSolidFill(clsSWFTagDefineShape &shape, quint32 colour);
// The shape data of a drawn DefineShape: its version, records and style
// collections themselves (not copies); the stroke hints keep their defaults.
std::shared_ptr<clsVectorData2> ShapeDataOf(const clsSWFTagDefineShape &shape);

// The caption the readers show: "ベクタファイル読込中...[name]".
QString VectorLoadingCaption(const QString &path);

// Shows the reading caption in the program's progress display on construction and hides the window on every way out.
class VectorProgressScope {
public:
    explicit VectorProgressScope(const QString &path);
    ~VectorProgressScope();
    void Disp(int value, int total);
    VectorProgressScope(const VectorProgressScope &) = delete;
    VectorProgressScope &operator=(const VectorProgressScope &) = delete;
};

} // namespace vantor
