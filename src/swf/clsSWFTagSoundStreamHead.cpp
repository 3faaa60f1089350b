/*
 * Packs a stream's sound format, given twice, and its samples per frame into a fixed-size tag
 * body.
 */
#include "swf/clsSWFTagSoundStreamHead.h"

#include "swf/clsSWFTagDefineSound.h"

namespace vantor {

void clsSWFTagSoundStreamHead::Save(mdlSWFTag &out)
{
    const bool mp3 = eFormat == 2;
    const int rate = clsSWFTagDefineSound::GetRateCode(sampleRate);
    // One byte each for playback and stream format and two for SamplesSize; MP3 adds two more, so
    // the length must match the writes below.
    out.WriteTagHeader(TagNum(), mp3 ? 6 : 4, false);
    // The playback format is the stream's own.
    out.SetBits(4, 0);
    out.SetBits(2, rate);
    out.SetBits(1, Is16bits ? 1 : 0);
    out.SetBits(1, blStereo ? 1 : 0);
    out.SetBits(4, eFormat);
    out.SetBits(2, rate);
    out.SetBits(1, Is16bits ? 1 : 0);
    out.SetBits(1, blStereo ? 1 : 0);
    out.SetBytes(2, SamplesSize);
    if (mp3)
        out.SetBytes(2, 0); // LatencySeek
}

} // namespace vantor
