/*
 * Writes an event sound tag: a packed format byte, the sample count and the data unchanged.
 */
#include "swf/clsSWFTagDefineSound.h"

namespace vantor {

void clsSWFTagDefineSound::seteFormat(int32_t format)
{
    m_format = format;
    // Set the format before the other fields, as this overwrites them.
    if (format == 15) {
        sampleRate = 5512;
        Is16bits = false;
        blStereo = false;
        SamplesCount = 0;
    }
}

int32_t clsSWFTagDefineSound::SamplesCount2() const
{
    if (sampleRate == 0)
        return 0;
    // Divided as doubles: 1000 samples at 22050 Hz give 2000.
    return RoundHalfEvenInt32(44100.0 / sampleRate * SamplesCount);
}

int clsSWFTagDefineSound::GetRateCode(int32_t rate)
{
    // The limits lie between the nominal rates: 5512 gives 0, 11025 gives 1, 22050 gives 2, 44100
    // gives 3.
    if (rate <= 8000)
        return 0;
    if (rate <= 16000)
        return 1;
    if (rate <= 32000)
        return 2;
    return 3;
}

void clsSWFTagDefineSound::Save(mdlSWFTag &out)
{
    const int at = out.BeginLongTag(TagNum());
    out.SetBytes(2, m_id);
    out.SetBits(4, m_format);
    out.SetBits(2, GetRateCode(sampleRate));
    out.SetBits(1, Is16bits ? 1 : 0);
    out.SetBits(1, blStereo ? 1 : 0);
    out.SetBytes(4, SamplesCount);
    if (m_format == 2)
        out.SetBytes(2, 0); // SeekSamples
    out.WriteByteArray(SoundData);
    out.ByteAlign();
    out.EndLongTag(at);
}

} // namespace vantor
