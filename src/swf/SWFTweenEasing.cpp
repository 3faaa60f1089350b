#include "swf/SWFTweenEasing.h"

#include "foundation/Geometry.h"
#include "model/timeline/clsLayerObjElement.h"
#include "swf/SWFAuthoringServices.h"

#include <cmath>

namespace vantor {

SWFTweenEasing::SWFTweenEasing(int32_t edging, const clsLayerObjElement *element)
{
    if (edging != CustomEdging) {
        m_k = float(double(edging) / 801.1061266653965);
        return;
    }
    m_custom = true;
    if (!element)
        return;
    m_mode = element->EdgingAllMode();
    makeCurve(*element, false, m_a);
    if (m_mode == 0)
        makeCurve(*element, true, m_b);
}

bool SWFTweenEasing::makeCurve(const clsLayerObjElement &element, bool parameterTable,
                               std::vector<SWFEaseSegment> &curve)
{
    const auto &table = parameterTable ? element.EdgingTblPrm() : element.EdgingTbl(0);
    if (!table)
        return false;
    SWFAuthoringServices &svc = requireAuthoringServices(QStringLiteral("clsSWFAdmin[AddTweenPlaceObjects]"));
    if (!svc.SmoothToCurves(curve, table->EdgingPointTbl())) {
        curve.clear();
        return false;
    }
    return true;
}

void SWFTweenEasing::Ratios(float t, int32_t &position, int32_t &parameter)
{
    const int32_t linear = RoundHalfEvenInt32(double(t) * 65535.0);
    if (!m_custom) {
        position = parameter = RoundHalfEvenInt32((double(m_k) * std::sin(double(t) * kPi) + double(t)) * 65535.0);
        return;
    }
    if (!m_a.empty()) {
        position = clsSWFAdmin::EasedRatio(t, m_a, m_indexA);
        if (!m_b.empty())
            parameter = clsSWFAdmin::EasedRatio(t, m_b, m_indexB);
        else
            parameter = m_mode != 0 ? position : linear;
        return;
    }
    position = linear;
    parameter = m_b.empty() ? linear : clsSWFAdmin::EasedRatio(t, m_b, m_indexB);
}

} // namespace vantor
