#pragma once
// The facts of a sound file for its sound definition: format, rate, bit
// rate, length, channels, sample and frame counts, title and information
// text. The facts are read into a SoundFileFacts, whose set fields then go to
// the definition (any type with the sound definition's setters).
#include <QString>
#include <optional>

namespace vantor {

struct SoundFileFacts {
    std::optional<qint32> eFormat, eSubFormat, sampleRate, BitRate, TotalSec, SamplesCount, Frames;
    std::optional<bool> blStereo, bl16Bits;
    std::optional<QString> strTitle, strInfo;

    template <class Definition>
    void applyTo(Definition &def) const
    {
        if (eFormat) def.setEFormat(*eFormat);
        if (eSubFormat) def.setESubFormat(*eSubFormat);
        if (sampleRate) def.setSampleRate(*sampleRate);
        if (BitRate) def.setBitRate(*BitRate);
        if (TotalSec) def.setTotalSec(*TotalSec);
        if (SamplesCount) def.setSamplesCount(*SamplesCount);
        if (Frames) def.setFrames(*Frames);
        if (blStereo) def.setblStereo(*blStereo);
        if (bl16Bits) def.setbl16Bits(*bl16Bits);
        if (strTitle) def.setStrTitle(*strTitle);
        if (strInfo) def.setStrInfo(*strInfo);
    }
};

// ".mp3", ".wav" and ".rmp" files through the sound engine. False, with
// nothing set, when the file cannot be opened or measured, or is a WAVE file
// of a format other than linear PCM of 8, 16, 24 or 32 bits (after the
// format message, which names the formats accepted), or at a rate outside
// the range that is resampled for a movie (after the rate message). Wider
// samples are carried as 16 bits. An MPEG sample rate
// the SWF sound tags do not take gives a warning and True.
bool readWaveMp3Facts(SoundFileFacts &facts, const QString &path);
// True when the last readWaveMp3Facts refused a WAVE file and has told the
// user why and what is accepted: the caller then shows no failure of its own.
bool WaveRefusalTold();
// ".mid" files through the MIDI engine, ".mld" (MFi) and, for any other
// extension, ".mmf" (SMAF) through the header readers. extension: lower
// case, without the dot. A MIDI file of length 0 gives False, its fields set.
bool readMidiFacts(SoundFileFacts &facts, const QString &path, const QString &extension);

template <class Definition>
bool ReadWaveMp3Info(Definition &def, const QString &path)
{
    SoundFileFacts facts;
    const bool ok = readWaveMp3Facts(facts, path);
    facts.applyTo(def);
    return ok;
}

template <class Definition>
bool ReadMidiInfo(Definition &def, const QString &path, const QString &extension)
{
    SoundFileFacts facts;
    const bool ok = readMidiFacts(facts, path, extension);
    facts.applyTo(def);
    return ok;
}

} // namespace vantor
