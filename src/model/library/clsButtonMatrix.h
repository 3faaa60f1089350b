#pragma once
// The transform of one button state: an offset in pixels and a colour
// transform.
#include "foundation/ValueTypes.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/clsFilterEditColor.h"

#include <QtGlobal>

#include <memory>

namespace vantor {

class clsButtonMatrix {
public:
    std::shared_ptr<clsFilterEditColor> fltEditColor = std::make_shared<clsFilterEditColor>();

    qint32 TranslatePosX() const { return m_x; }
    void setTranslatePosX(qint32 v) { ModelRevision::Step(); m_x = v; }
    qint32 TranslatePosY() const { return m_y; }
    void setTranslatePosY(qint32 v) { ModelRevision::Step(); m_y = v; }
    POINT TranslatePos() const { return POINT{m_x, m_y}; }
    void setTranslatePos(POINT p)
    {
        ModelRevision::Step();
        m_x = p.x;
        m_y = p.y;
    }

    std::shared_ptr<clsButtonMatrix> Copy() const;
    // Into the target's own colour object; a new matrix when target is none.
    void CopyTo(std::shared_ptr<clsButtonMatrix> &target) const;

private:
    qint32 m_x = 0;
    qint32 m_y = 0;
};

} // namespace vantor
