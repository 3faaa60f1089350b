/*
 * Copies, saves and loads a library folder's name, member count and open state, in that cell
 * order. The depth is left out of all three, so a target or a loaded folder keeps the depth it
 * had, 0 when fresh.
 */
#include "model/library/clsPropertySymbolFolder.h"

#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

// Leaves 16 bytes of the 48-byte slot for the control block.
static_assert(sizeof(clsPropertySymbolFolder) <= 32);

QString clsPropertySymbolFolder::TypeText() const { return QStringLiteral("Sﾌｫﾙﾀﾞ"); }

void clsPropertySymbolFolder::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    ModelRevision::Step();
    auto t = CopyTarget<clsPropertySymbolFolder>(target);
    t->m_name = m_name;
    t->m_count = m_count;
    t->m_expand = m_expand;
}

void clsPropertySymbolFolder::Save(clsCSV &csv) const
{
    record::put(csv, m_name.text());
    record::putInt(csv, m_count);
    record::putBool(csv, m_expand);
}

void clsPropertySymbolFolder::Load(clsCSV &csv)
{
    ModelRevision::Step();
    takeName(csv, m_name);
    CsvCellReader cells(csv);
    m_count = cells.integer();
    m_expand = cells.boolean();
}

} // namespace vantor
