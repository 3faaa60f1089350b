#pragma once
// The title of the MIDI file that the MIDI engine holds.
#include <QString>

namespace vantor {

// "" when the file has none; else the title before its first NUL, without
// leading and trailing spaces.
QString GetSToolsTitle();

} // namespace vantor
