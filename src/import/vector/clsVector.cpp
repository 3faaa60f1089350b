#include "import/vector/clsVector.h"

#include "import/vector/PDRReader.h"
#include "import/vector/SVGReader.h"
#include "import/vector/SWFShapeReader.h"
#include "foundation/ProgressDisplay.h"

namespace vantor {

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
    auto shape = std::make_shared<VectorShapeData>();
    const qint32 fill = shape->AddSolidFill(quint32(colour));
    auto &r = *shape->inSWFTShapeRecords();
    r.SetFill0(fill);
    r.MovePenTo(x, y);
    r.DrawLineHTo(x + w);
    r.DrawLineVTo(y + h);
    r.DrawLineHTo(x);
    r.DrawLineVTo(y);
    m_vector = std::make_shared<VectorImageData>();
    m_vector->colShapeData()->Add(shape);
}

bool clsVector::LoadFromFile(const QString &path)
{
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
