#include "model/library/clsPropertyVector.h"

#include "model/timeline/RecordCells.h"

namespace vantor {

QString clsPropertyVector::TypeText() const { return QStringLiteral("ﾍﾞｸﾀ"); }

qint32 clsPropertyVector::MorphIndex() const { return m_morph ? m_morph->Index() : 0; }
qint32 clsPropertyVector::MorphID() const { return m_morph ? m_morph->ID() : 0; }

POINT clsPropertyVector::CornerPoint(int index) const
{
    if (index < 0 || index > 3)
        raiseSubscript(QStringLiteral("clsPropertyVector"));
    return m_corners[std::size_t(index)];
}

void clsPropertyVector::setCornerPoint(int index, POINT p)
{
    if (index < 0 || index > 3)
        raiseSubscript(QStringLiteral("clsPropertyVector"));
    m_corners[std::size_t(index)] = p;
}

void clsPropertyVector::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    auto t = CopyTarget<clsPropertyVector>(target);
    t->m_divide = m_divide;
    t->m_width = m_width;
    t->m_height = m_height;
    t->m_freeTrans = m_freeTrans;
    t->m_corners = m_corners;
    t->m_vector = m_vector;
    t->m_morph = m_morph;
    CopyToLineOption(*t);
}

void clsPropertyVector::CopyToLineOption(clsPropertyVector &target) const
{
    target.m_lineOption = m_lineOption;
    target.m_noLineScale = m_noLineScale;
    target.m_pixelHinting = m_pixelHinting;
    target.m_capStyle = m_capStyle;
    target.m_joinStyle = m_joinStyle;
    target.m_miterLimit = m_miterLimit;
}

void clsPropertyVector::Save(clsCSV &csv) const
{
    using namespace record;
    putBool(csv, m_divide);
    putBool(csv, m_freeTrans);
    for (const POINT &p : m_corners) {
        putInt(csv, p.x);
        putInt(csv, p.y);
    }
    putBool(csv, m_lineOption);
    putBool(csv, m_noLineScale);
    putBool(csv, m_pixelHinting);
    putInt(csv, m_capStyle);
    putInt(csv, m_joinStyle);
    putInt(csv, m_miterLimit);
}

void clsPropertyVector::Load(clsCSV &csv)
{
    using namespace record;
    m_divide = takeBool(csv);
    if (atEmptyCell(csv))
        return;
    m_freeTrans = takeBool(csv);
    for (POINT &p : m_corners) {
        p.x = takeInt(csv);
        p.y = takeInt(csv);
    }
    if (atEmptyCell(csv))
        return;
    m_lineOption = takeBool(csv);
    m_noLineScale = takeBool(csv);
    m_pixelHinting = takeBool(csv);
    m_capStyle = takeInt(csv);
    m_joinStyle = takeInt(csv);
    m_miterLimit = takeInt(csv);
}

} // namespace vantor
