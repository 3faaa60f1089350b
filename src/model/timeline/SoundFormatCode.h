#pragma once
// The format codes a sound definition keeps (its eFormat), which the library,
// the timeline's waveforms, the windows and the movie writer share: the SWF
// sound tags' own codes for what a tag can carry, and one of the program's
// for MIDI, which no tag carries (the movie gets it converted).
#include "swf/format/SWFSoundCoding.h"

#include <QtGlobal>

namespace vantor {

namespace SoundFormatCode {
constexpr qint32 Raw = SWFSoundCoding::NativePcm;
constexpr qint32 ADPCM = SWFSoundCoding::Adpcm;
constexpr qint32 MP3 = SWFSoundCoding::Mp3;
constexpr qint32 Uncompressed = SWFSoundCoding::LittleEndianPcm;
constexpr qint32 Nellymoser = SWFSoundCoding::Nellymoser;
constexpr qint32 Midi = 15; // the program's own: a MIDI file, converted for the movie

// The sounds the program reads sample by sample (MP3 frames, PCM): their
// waveform work files are made from them, the preview plays them from a
// sample position, and the movie writer keeps their sample facts.
constexpr bool IsSampled(qint32 f) { return f == MP3 || f == Uncompressed; }
} // namespace SoundFormatCode

} // namespace vantor
