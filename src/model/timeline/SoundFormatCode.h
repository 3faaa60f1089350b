#pragma once
// The format codes a sound definition keeps (its eFormat), which the library,
// the timeline's waveforms, the windows and the movie writer share: the SWF
// sound tags' own codes for what a tag can carry, and one of the program's
// for MIDI, which no tag carries (the movie gets it converted).
#include <QtGlobal>

namespace vantor {

namespace SoundFormatCode {
constexpr qint32 Raw = 0;
constexpr qint32 ADPCM = 1;
constexpr qint32 MP3 = 2;
constexpr qint32 Uncompressed = 3;
constexpr qint32 Nellymoser = 6;
constexpr qint32 Midi = 15;

// The sounds the program reads sample by sample (MP3 frames, PCM): their
// waveform work files are made from them, the preview plays them from a
// sample position, and the movie writer keeps their sample facts.
constexpr bool IsSampled(qint32 f) { return f == MP3 || f == Uncompressed; }
} // namespace SoundFormatCode

} // namespace vantor
