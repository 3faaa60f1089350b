/*
 * Writes a tag that starts or stops a sound. Envelope yields the volume curve in percent, and Save
 * scales each point by the left and right volumes as it writes.
 */
#include "swf/clsSWFTagStartSound.h"

#include "foundation/Geometry.h"

namespace vantor {

std::vector<clsSWFTagStartSound::EnvelopePoint> clsSWFTagStartSound::Envelope() const
{
    std::vector<EnvelopePoint> pts;
    if (!hasFades()) {
        // Without fades, one point at full level is enough to carry a changed volume.
        if (volumeChanged())
            pts.push_back({0, 100});
        return pts;
    }
    std::vector<EnvelopePoint> middle;
    if (FadeInTime < FadeOutTime) {
        middle = {{FadeInTime, 100}, {FadeOutTime, 100}};
    } else {
        // The fades overlap: the envelope peaks where the two ramps cross.
        constexpr float kFull = 16000000.0f;
        // With EndPoint 100, FadeInTime 80 and FadeOutTime 40, the ramps meet at about 57.1,
        // giving the point {57, 71}.
        const PointF c = IntersectLines({0, 0}, {float(FadeInTime), kFull}, {float(FadeOutTime), kFull},
                                        {float(EndPoint), 0}, {0, 0}, {float(EndPoint), kFull});
        const int32_t x = RoundHalfEvenInt32(c.x);
        const int32_t h = RoundHalfEvenInt32(c.y);
        middle = {{x, h < 16000000 ? int32_t(int64_t(h) * 100 / 16000000) : 100}};
    }
    // A curve already starting at 0 gets no silent point there, which would put two points at one
    // position.
    if (middle.front().Pos44 != 0)
        pts.push_back({0, 0});
    pts.insert(pts.end(), middle.begin(), middle.end());
    if (EndPoint != pts.back().Pos44)
        pts.push_back({EndPoint, 0});
    return pts;
}

void clsSWFTagStartSound::Save(mdlSWFTag &out)
{
    const int at = out.BeginLongTag(TagNum());
    out.SetBytes(2, SoundID);
    if (!blPlay) {
        out.SetBytes(1, 0x20); // SyncStop
        out.EndLongTag(at);
        return;
    }
    const std::vector<EnvelopePoint> pts = Envelope();
    // The fields follow in the reverse order of their flags, and each field's condition must stay
    // the same as its flag's.
    out.SetBits(4, 0);
    out.SetBits(1, pts.empty() ? 0 : 1);
    out.SetBits(1, m_loops > 1 ? 1 : 0);
    out.SetBits(1, OutPoint >= 0 ? 1 : 0);
    out.SetBits(1, InPoint != 0 ? 1 : 0);
    if (InPoint != 0)
        out.SetBytes(4, InPoint);
    if (OutPoint >= 0)
        out.SetBytes(4, OutPoint);
    if (m_loops > 1)
        out.SetBytes(2, m_loops);
    if (!pts.empty()) {
        out.SetBytes(1, int32_t(pts.size()));
        for (const EnvelopePoint &p : pts) {
            out.SetBytes(4, p.Pos44);
            // Level 71 at volume 32768 writes 23265.
            out.SetBytes(2, int32_t(int64_t(p.Level) * m_volumeL / 100));
            out.SetBytes(2, int32_t(int64_t(p.Level) * m_volumeR / 100));
        }
    }
    out.EndLongTag(at);
}

} // namespace vantor
