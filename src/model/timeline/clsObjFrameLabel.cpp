#include "model/timeline/clsObjFrameLabel.h"

#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

QString clsObjFrameLabel::TimeLineText() const
{
    return m_anchor ? QStringLiteral("▼") + m_name : m_name;
}

std::shared_ptr<clsObjFrameLabel> clsObjFrameLabel::Copy() const
{
    auto copy = std::make_shared<clsObjFrameLabel>();
    copy->m_name = m_name;
    copy->m_anchor = m_anchor;
    return copy;
}

void clsObjFrameLabel::Load(clsCSV &csv)
{
    m_name = record::take(csv);
    if (!record::atEmptyCell(csv))
        m_anchor = vb::CBool(record::peek(csv));
}

void clsObjFrameLabel::Save(clsCSV &csv) const
{
    record::put(csv, m_name);
    csv.setValue(vb::CStr(m_anchor));
}

} // namespace vantor
