#pragma once
// The texts the library window shows about a symbol: the information line
// under the preview, the video line, and the hover text of a grid row (a
// folder's first members as a small tree). All are plain text.
#include "model/library/clsSymbolData.h"

#include <QString>

namespace vantor {

class ProjectState;

// The information line of the symbol (a button's own symbol, not its up
// state: the caller resolves that); empty for types without one.
QString SymbolInfoLine(const clsSymbolData &symbol, const ProjectState &project);

// The video line from its numbers: size, the play time from the start frame
// (durationMs), the movie's and the project's frame rates.
QString MovieInfoLine(qint32 width, qint32 height, qint32 durationMs, float movieRate, float projectRate);

// The sound line (formats other than the MIDI kind).
QString SoundInfoLine(const QString &subFormat, const QString &title, qint32 bitRate, qint32 sampleRate, bool stereo,
                      qint32 totalSec);

// The hover text of the entry at library position: "type：name" (the file
// for bitmaps, sounds and vectors) and, for a folder, its members below.
QString SymbolHoverText(const SymbolCollection &symbols, qint32 position);

} // namespace vantor
