#include "import/vector/clsVector.h"
#include "foundation/LoadRefusal.h"

#include "import/vector/PDRReader.h"
#include "import/vector/SVGReader.h"
#include "import/vector/SWFShapeReader.h"
#include "foundation/ProgressDisplay.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTagDefineShape.h"

namespace vantor {

std::shared_ptr<clsSWFTFillStyle> SolidFillStyle(quint32 colour)
{
    auto f = std::make_shared<clsSWFTFillStyle>();
    f->setFillMode(0);
    f->body<clsSWFTFillSolid>().SolidColor = colour;
    return f;
}

int AddSolidFill(clsSWFTagDefineShape &shape, quint32 colour)
{
    return shape.AddNewFillStyle(SolidFillStyle(colour));
}

std::shared_ptr<clsVectorData2> ShapeDataOf(const clsSWFTagDefineShape &shape)
{
    auto d = std::make_shared<clsVectorData2>();
    d->Ver = shape.Ver;
    d->inSWFTShapeRecords = shape.ShapeRecords;
    d->colFillStyles = shape.colFillStyles;
    d->colLineStyles = shape.colLineStyles;
    return d;
}

QString VectorLoadingCaption(const QString &path)
{
    return QStringLiteral("ベクタファイル読込中...[") + path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1) +
           QStringLiteral("]");
}

VectorProgressScope::VectorProgressScope(const QString &path)
{
    progressDisplay().StatusText(VectorLoadingCaption(path));
    progressDisplay().ShowEx();
}

VectorProgressScope::~VectorProgressScope()
{
    progressDisplay().HideEx();
}

void VectorProgressScope::Disp(int value, int total)
{
    progressDisplay().Disp(value, total);
}

void clsVector::SetRectShape(qint32 x, qint32 y, qint32 w, qint32 h, qint32 colour)
{
    m_width = w;
    m_height = h;
    clsSWFTagDefineShape define;
    const int fill = define.AddNewFillStyle(SolidFillStyle(quint32(colour)));
    auto shape = std::make_shared<clsVectorData2>();
    shape->colFillStyles = define.colFillStyles;
    clsSWFTShapeRecords &r = *shape->inSWFTShapeRecords;
    r.SetFill0(fill);
    r.MovePenTo(x, y);
    r.DrawLineHTo(x + w);
    r.DrawLineVTo(y + h);
    r.DrawLineHTo(x);
    r.DrawLineVTo(y);
    m_vector = std::make_shared<clsVectorData>();
    m_vector->colShapeData->Add(shape);
}

bool clsVector::LoadFromFile(const QString &path)
{
    ClearLoadRefusal(path);
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString ext = (dot < 0 ? path : path.mid(dot + 1)).toLower();
    if (ext == QLatin1String("pdr")) {
        m_fileKind = 1;
        return PDRReader(*this).LoadPDRFile(path);
    }
    if (ext == QLatin1String("swf")) {
        m_fileKind = 2;
        return SWFShapeReader(*this).LoadSWFFile(path);
    }
    if (ext == QLatin1String("svg") || ext == QLatin1String("svgz")) {
        m_fileKind = 3;
        return SVGReader(*this).LoadSVGFile(path, ext);
    }
    m_fileKind = 0;
    return false;
}

} // namespace vantor
