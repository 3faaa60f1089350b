#pragma once
// The shortcut file "shortCutKey.ini": one section per command that has a
// shortcut, named by the command's caption and group suffix, with the keys
// Shift, Ctrl, Alt ("1"/"0") and VKey (a Windows virtual-key code). Reading
// takes the user copy when one exists, else the default copy; writing always
// goes to the user copy.
#include <QString>
#include <QtGlobal>

namespace vantor {

// The user copy (where it is written) and the default copy.
QString ShortCutUserPath();
QString ShortCutDefaultPath();
// Chooses the file the reads use: the user copy when it exists (the
// writable one first, then the program folder's), else the default copy.
void InitShortCutIniPath();
QString ShortCutReadPath();

// The four keys of a section; missing ones read as false and 0.
void ReadShortCutKey(const QString &section, bool &shift, bool &ctrl, bool &alt, qint32 &keyCode);
// Writes the four keys to the user copy, or deletes the section when
// keyCode is 0. False when the file could not be written.
bool WriteShortCutKey(const QString &section, bool shift, bool ctrl, bool alt, qint32 keyCode);

} // namespace vantor
