/*
 * Holds a blur's two sizes and its number of passes, and compares, blends, copies and stores them.
 * Sizes set through the setters pass through blurClamp, while Load applies blurRange and writes
 * the fields itself. The three cells are stored as horizontal size, vertical size, passes, and are
 * read back in that order.
 */
#include "model/timeline/clsFilterBlur.h"

#include "model/timeline/ModelRevision.h"
#include "model/timeline/FilterValues.h"

#include "model/timeline/RecordCells.h"

namespace vantor {

using namespace filtervalues;

void clsFilterBlur::setBlurX(float v) { ModelRevision::Step(); m_blurX = blurClamp(v); }
void clsFilterBlur::setBlurY(float v) { ModelRevision::Step(); m_blurY = blurClamp(v); }

bool clsFilterBlur::CkMorphing(const clsFilterBlur &o) const
{
    // Covers every field of the class, so CkUpDate can simply forward to this check.
    return m_blurX != o.m_blurX || m_blurY != o.m_blurY || m_passes != o.m_passes;
}

std::shared_ptr<clsFilterBlur> clsFilterBlur::Morphing(const clsFilterBlur &o, double w1, double w2) const
{
    auto r = std::make_shared<clsFilterBlur>();
    r->setBlurX(float(blend(m_blurX, w1, o.m_blurX, w2)));
    r->setBlurY(float(blend(m_blurY, w1, o.m_blurY, w2)));
    // Passes are a whole number, so the blended result is rounded rather than cut off by a plain
    // conversion.
    r->setPasses(RoundHalfEvenInt32(blend(m_passes, w1, o.m_passes, w2)));
    return r;
}

std::shared_ptr<clsFilterBlur> clsFilterBlur::Copy() const
{
    const ModelRevision::Hold madeAnew;
    std::shared_ptr<clsFilterBlur> r;
    // The pointer is still null here, which makes CopyTo create the object.
    CopyTo(r);
    return r;
}

void clsFilterBlur::CopyTo(std::shared_ptr<clsFilterBlur> &dest) const
{
    ModelRevision::Step();
    if (!dest)
        dest = std::make_shared<clsFilterBlur>();
    dest->setBlurX(m_blurX);
    dest->setBlurY(m_blurY);
    dest->setPasses(m_passes);
}

std::shared_ptr<clsFilterBlur> clsFilterBlur::AuthoringCopy() const
{
    std::shared_ptr<clsFilterBlur> r;
    AuthoringCopyTo(r);
    return r;
}

void clsFilterBlur::AuthoringCopyTo(std::shared_ptr<clsFilterBlur> &dest, const clsFilterBlur *src) const
{
    if (!dest)
        dest = std::make_shared<clsFilterBlur>();
    // Without src the passes stay as dest has them: a dest created just above has the default 2,
    // so AuthoringCopy gives a blur of 0 by 0 with 2 passes.
    if (src)
        dest->setPasses(src->Passes());
    dest->setBlurX(0);
    dest->setBlurY(0);
}

void clsFilterBlur::Save(clsCSV &csv) const
{
    CsvCellWriter cells(csv);
    cells.single(m_blurX);
    cells.single(m_blurY);
    cells.integer(m_passes);
}

void clsFilterBlur::Load(clsCSV &csv)
{
    ModelRevision::Step();
    CsvCellReader cells(csv);
    m_blurX = blurRange(cells.single());
    m_blurY = blurRange(cells.single());
    m_passes = cells.integer();
}

} // namespace vantor
