#pragma once
// StartSound (15): starts or stops an event sound, with its loops, in and
// out points and a volume envelope built from the levels and fades.
#include "swf/clsSWFTag.h"

#include <vector>

namespace vantor {

class clsSWFTagStartSound : public clsSWFTag {
public:
    struct EnvelopePoint {
        int32_t Pos44;
        int32_t Level; // percent
    };

    int TagNum() const override { return swftag::StartSound; }

    int32_t SoundID = 0;
    bool blPlay = false; // false: stop the sound
    int32_t InPoint = 0;   // 44.1 kHz samples, 0 = from the start
    int32_t OutPoint = -1; // below 0: none
    int32_t FadeInTime = 0;  // where the fade-in reaches full level
    int32_t FadeOutTime = 0; // where the fade-out begins
    int32_t EndPoint = 0;    // length the envelope covers

    // Clamped to 0..65535 when set.
    int32_t Loops() const { return m_loops; }
    void setLoops(int32_t v) { m_loops = clamp16(v); }
    int32_t VolumeL() const { return m_volumeL; } // 32768 = full
    void setVolumeL(int32_t v) { m_volumeL = clamp16(v); }
    int32_t VolumeR() const { return m_volumeR; }
    void setVolumeR(int32_t v) { m_volumeR = clamp16(v); }

    // The envelope's points (position, level in percent); empty when the
    // volume is unchanged and nothing fades.
    std::vector<EnvelopePoint> Envelope() const;

    void Save(mdlSWFTag &out) override;

private:
    static int32_t clamp16(int32_t v) { return v < 0 ? 0 : v > 65535 ? 65535 : v; }
    bool hasFades() const { return !(FadeInTime == 0 && FadeOutTime == EndPoint); }
    bool volumeChanged() const { return m_volumeL != 32768 || m_volumeR != 32768; }

    int32_t m_loops = 0;
    int32_t m_volumeL = 32768;
    int32_t m_volumeR = 32768;
};

} // namespace vantor
