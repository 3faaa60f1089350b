#pragma once
// MIDI made audible: FluidSynth renders a standard MIDI file with a General
// MIDI sound font from Debian's packages, where one is installed. Without
// one the MIDI engine keeps its silent timing.
#include <QByteArray>
#include <QString>

namespace vantor::sound {

// The first installed General MIDI sound font, "" when there is none.
QString findGeneralMidiSoundFont();

// Renders the file into interleaved signed 16-bit stereo frames at rate, at
// most maxMs of sound. False when there is no sound font or FluidSynth takes
// neither the font nor the file.
bool renderMidi(const QByteArray &smf, int rate, qint64 maxMs, QByteArray &pcm,
                const QString &soundFont = findGeneralMidiSoundFont());

} // namespace vantor::sound
