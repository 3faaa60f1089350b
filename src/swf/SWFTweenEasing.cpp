/*
 * Gives the eased position and parameter ratios of a tween at each step. The constructor settles
 * on either a built-in strength, where both ratios are equal, or custom curves made from the
 * element's tables. RatiosAt serves whole steps from shared sine tables and hands custom easing
 * and steps outside the tween to Ratios, which takes any t.
 */
#include "swf/SWFTweenEasing.h"

#include "foundation/Geometry.h"
#include "model/timeline/clsLayerObjElement.h"
#include "swf/SWFAuthoringServices.h"

#include <cmath>
#include <unordered_map>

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
    // Only mode 0 has a parameter curve of its own; in other modes the parameter follows the
    // position curve.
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
        // An empty curve is how Ratios recognises that there is none, so a partial result must not
        // stay behind.
        curve.clear();
        return false;
    }
    return true;
}

namespace {
// The tween lengths whose sine terms are kept; beyond it they start again.
constexpr std::size_t kKeptLengths = 64;

double sineTerm(float t)
{
    return std::sin(double(t) * kPi);
}

// The sine terms of the steps of a tween of count frames: entry i for
// t = i / count. Tweens of a movie come in a few lengths.
std::shared_ptr<const std::vector<double>> sineTerms(int count)
{
    // One cache per thread, so no lock is needed. Clearing it is harmless to holders of a table,
    // as the shared pointer keeps theirs alive.
    thread_local std::unordered_map<int, std::shared_ptr<const std::vector<double>>> kept;
    auto found = kept.find(count);
    if (found != kept.end())
        return found->second;
    if (kept.size() >= kKeptLengths)
        kept.clear();
    // Both ends are included: a count of 4 gives five entries, for t = 0, 0.25, 0.5, 0.75 and 1.
    auto terms = std::make_shared<std::vector<double>>(std::size_t(count) + 1);
    for (int i = 0; i <= count; ++i)
        (*terms)[std::size_t(i)] = sineTerm(float(i) / float(count));
    kept.emplace(count, terms);
    return terms;
}
} // namespace

std::shared_ptr<const std::vector<double>> SWFTweenEasing::SineTerms(int count) const
{
    if (m_custom || m_k == 0 || count < 1)
        return nullptr;
    return sineTerms(count);
}

void SWFTweenEasing::RatiosAt(int i, int count, int32_t &position, int32_t &parameter)
{
    const float t = float(i) / float(count);
    if (m_custom || i < 0 || i > count) {
        Ratios(t, position, parameter);
        return;
    }
    // Without easing the sine term adds nothing: no need to work it out.
    if (m_k == 0) {
        position = parameter = BuiltInRatio(m_k, t, 0.0);
        return;
    }
    // Remembers the last table, so successive steps of one tween skip the map lookup.
    if (count != m_sineTermsCount) {
        m_sineTerms = sineTerms(count);
        m_sineTermsCount = count;
    }
    const double sine = (*m_sineTerms)[std::size_t(i)];
    position = parameter = BuiltInRatio(m_k, t, sine);
}

void SWFTweenEasing::Ratios(float t, int32_t &position, int32_t &parameter)
{
    // The ratio runs from 0 to 65535; halfway, 32767.5 rounds to the even 32768.
    const int32_t linear = RoundHalfEvenInt32(double(t) * 65535.0);
    if (!m_custom) {
        position = parameter = BuiltInRatio(m_k, t, sineTerm(t));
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
    // Without a position curve the position runs linearly, yet a parameter curve still applies if
    // there is one.
    position = linear;
    parameter = m_b.empty() ? linear : clsSWFAdmin::EasedRatio(t, m_b, m_indexB);
}

} // namespace vantor
