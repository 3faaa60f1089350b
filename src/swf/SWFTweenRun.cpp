#include "swf/SWFTweenRun.h"

#include "swf/mdlSWFTag.h"

#include <algorithm>
#include <bit>

namespace vantor {

SWFTweenRun::SWFTweenRun(const clsSWFTagPlaceObject &start, const clsSWFTagPlaceObject &end, const SWFPath &path,
                         const SWFTweenEasing &easing, int count, StepValue value, int targetVersion)
    : m_path(path), m_easing(easing), m_easingFirst(easing), m_count(count), m_value(value),
      m_targetVersion(targetVersion), m_firstLastRatio(start.LastTweenRatio)
{
    m_start.TakeTweenValues(start);
    m_end.TakeTweenValues(end);
    // A step's only filters are those blended between the ends; it never
    // has a name, clip events or a blend mode.
    m_plainSteps = targetVersion < 8 || !m_end.blFilterMorphing ||
                   (m_start.FilterCount() == 0 && m_end.FilterCount() == 0);
    if (value == StepValue::Ratio || value == StepValue::Character)
        m_stepValues.reserve(std::size_t(std::max(count - 1, 0)));
}

int32_t SWFTweenRun::lastRatio() const
{
    if (m_count < 2)
        return m_firstLastRatio;
    SWFTweenEasing easing = m_easingFirst;
    int32_t p = 0, q = 0;
    // A curve's search goes on from step to step: it is walked as the steps
    // walk it.
    for (int i = easing.custom() ? 1 : m_count - 1; i < m_count; ++i)
        easing.RatiosAt(i, m_count, p, q);
    return p;
}

bool SWFTweenRun::turnKey(TurnKey &key) const
{
    if (m_easing.custom() || !m_end.blMatrixMorphing() || m_count < 2)
        return false;
    key = {std::bit_cast<uint32_t>(m_start.Rotate), std::bit_cast<uint32_t>(m_end.Rotate),
           std::bit_cast<uint32_t>(m_easing.strength()), m_count};
    return true;
}

void SWFTweenRun::rewind()
{
    if (m_step == 1)
        return;
    m_step = 1;
    m_segment = 0;
    m_lengthState = m_paramState = 0;
    m_start.LastTweenRatio = m_firstLastRatio;
    m_easing = m_easingFirst;
}

void SWFTweenRun::writeNext(mdlSWFTag &out)
{
    const int i = m_step++;
    int32_t p = 0, q = 0;
    m_easing.RatiosAt(i, m_count, p, q);
    // The steps of a run all set the same fields of the placement: one
    // serves them all.
    clsSWFTagPlaceObject &n = m_inBetween;
    m_start.TweenPlaceObjectInto(n, m_end, p, q, m_path, m_segment, m_lengthState, m_paramState);
    const std::size_t at = std::size_t(i - 1);
    switch (m_value) {
    case StepValue::Morph:
        n.setRatio(q);
        break;
    case StepValue::Ratio:
        n.setRatio(m_stepValues[at]);
        break;
    case StepValue::Character:
        n.PlaceID = m_stepValues[at];
        break;
    case StepValue::None:
        break;
    }
    if (out.TargetVersion() == m_targetVersion) {
        if (m_plainSteps)
            n.SavePlainStep(out, m_skews, m_turns ? &(*m_turns)[at] : nullptr);
        else if (m_turns)
            n.SaveTurned(out, (*m_turns)[at]);
        else
            n.Save(out);
        return;
    }
    // Written for the version in force when the tween was filed.
    mdlSWFTag scratch(m_targetVersion, 256);
    n.Save(scratch);
    out.WriteByteArray(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(scratch.data()),
                                                std::size_t(scratch.size())));
}

} // namespace vantor
