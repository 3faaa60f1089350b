/*
 * Copies, saves and loads the name and size of a video stream without frames. Save and Load keep
 * the same cell order: name, width, height.
 */
#include "model/library/clsPropertyMovieEmp.h"

#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

// 32 bytes leave 16 of the 48-byte slot for the control block; a new field must fit within that.
static_assert(sizeof(clsPropertyMovieEmp) <= 32);

QString clsPropertyMovieEmp::TypeText() const { return QStringLiteral("空動画"); }

void clsPropertyMovieEmp::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    ModelRevision::Step();
    auto t = CopyTarget<clsPropertyMovieEmp>(target);
    t->m_name = m_name;
    t->m_width = m_width;
    t->m_height = m_height;
}

void clsPropertyMovieEmp::Save(clsCSV &csv) const
{
    record::put(csv, m_name.text());
    record::putInt(csv, m_width);
    record::putInt(csv, m_height);
}

void clsPropertyMovieEmp::Load(clsCSV &csv)
{
    ModelRevision::Step();
    takeName(csv, m_name);
    CsvCellReader cells(csv);
    m_width = cells.integer();
    m_height = cells.integer();
}

} // namespace vantor
