#pragma once
// Sound work files: "_wav" n "-" pid ".tmp" where the program writes (the program
// folder when writable, else the per-user folder), headerless unsigned 8-bit
// levels (128 silence) from which the timeline draws waveforms. A copied
// WAVE keeps one level per sample frame (stereo: the larger of the two); a
// decoded sound has one mono level per four samples.
#include "model/library/ProgressDisplay.h"

#include <QString>

namespace vantor {

// The number the next work file gets: 1 at start and whenever a project is
// created or opened (setNextWavFileNum(1)).
qint32 NextWavFileNum();
void setNextWavFileNum(qint32 number);

// Host path of work file number n.
QString SoundWorkFilePath(qint32 number);

// What the work file is made from: the sound file (stored path) and the
// facts of its definition.
struct SoundWorkSource {
    QString filePathName;
    qint32 eFormat = 0;
    bool bl16Bits = true;
    bool blStereo = false;
};

// Makes work file NextWavFileNum from the source; on success stores its
// number in wavFileNum and moves the counter on. A decode that fails or stops
// short leaves no work file and gives False, wavFileNum untouched.
bool MakeSoundWorkFile(const SoundWorkSource &source, qint32 &wavFileNum, ProgressDisplay *progress = nullptr);

// For a sound definition (blWavRead, eFormat, bl16Bits, blStereo,
// setWavFileNum) and its file: nothing when blWavRead is False.
template <class Definition>
bool ConvertSoundToWavFiles(Definition &def, const QString &filePathName, ProgressDisplay *progress = nullptr)
{
    if (!def.blWavRead())
        return false;
    qint32 number = 0;
    if (!MakeSoundWorkFile({filePathName, def.eFormat(), def.bl16Bits(), def.blStereo()}, number, progress))
        return false;
    def.setWavFileNum(number);
    return true;
}

class clsSymbolData;
// For a sound symbol: its definition (a clsPropertySound) and FilePathName.
// False for a symbol of another kind.
bool ConvertSoundToWavFiles(clsSymbolData &symbol, ProgressDisplay *progress = nullptr);

// Deletes this process's work files and those of processes that are gone
// (at exit, and when a project is created or opened); a running instance's
// files stay.
void RemoveSoundWorkFiles();

} // namespace vantor
