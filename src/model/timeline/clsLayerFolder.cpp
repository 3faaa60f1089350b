/*
 * Copies a folder's record and carries it through CSV cells, Load and Save using the same order.
 */
#include "model/timeline/clsLayerFolder.h"

#include "foundation/clsCSV.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

std::shared_ptr<clsLayerFolder> clsLayerFolder::Copy() const
{
    const ModelRevision::Hold madeAnew;
    auto copy = std::make_shared<clsLayerFolder>();
    copy->m_name = m_name;
    copy->m_count = m_count;
    copy->m_expand = m_expand;
    copy->m_comment = m_comment;
    return copy;
}

void clsLayerFolder::Load(clsCSV &csv)
{
    ModelRevision::Step();
    m_name = record::take(csv);
    m_count = record::takeInt(csv);
    m_expand = record::takeBool(csv);
    // The comment is only peeked at because clsLayerObject::Load ends the row itself once the
    // object has read its cells.
    m_comment = record::peek(csv);
}

void clsLayerFolder::Save(clsCSV &csv) const
{
    record::put(csv, m_name);
    record::putInt(csv, m_count);
    record::putBool(csv, m_expand);
    csv.setValue(m_comment);
}

} // namespace vantor
