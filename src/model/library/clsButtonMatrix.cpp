#include "model/library/clsButtonMatrix.h"

#include "model/timeline/ModelRevision.h"

namespace vantor {

std::shared_ptr<clsButtonMatrix> clsButtonMatrix::Copy() const
{
    const ModelRevision::Hold madeAnew;
    std::shared_ptr<clsButtonMatrix> copy;
    CopyTo(copy);
    return copy;
}

void clsButtonMatrix::CopyTo(std::shared_ptr<clsButtonMatrix> &target) const
{
    ModelRevision::Step();
    if (!target)
        target = std::make_shared<clsButtonMatrix>();
    if (!target->fltEditColor)
        target->fltEditColor = std::make_shared<clsFilterEditColor>();
    fltEditColor->CopyTo(target->fltEditColor);
    target->m_x = m_x;
    target->m_y = m_y;
}

} // namespace vantor
