#pragma once
// Effect templates: project files ("VPJ" text or "VPJZ" compressed) under
// "effect\in", "effect\out" and "effect\loop" of the program folder. A
// template holds at least one sprite; the main-timeline layers that place the
// sprite of lowest ID are the effect's layers, a frame-action layer "param"
// declares its parameters and label layers "author" and "comment" name them.
#include <QString>
#include <QtGlobal>

namespace vantor {

class clsEffectData;

// Reads the template at path (stored form) into a new effect; kind 0 in,
// 1 out, 2 loop. full false reads title, author, comment and parameters
// only. On failure shows the message and returns false. Symbol records are
// read through symbolServices().loadSymbol, relative media paths against the
// template's own folder. Leaves ProjectFileVersion at the template's code.
bool LoadEffectFile(const QString &path, clsEffectData &effect, qint32 kind, bool full);

// The template file of an effect name: the first file of the kind's folder
// named name + ".vpj*" (any case), in stored form; "" when there is none or
// the name is not a plain file name (separators, "." or "..", a drive,
// wildcards), so that a name read from a project file never reaches outside
// the effect folders.
QString FindEffectFile(qint32 kind, const QString &effectName);

} // namespace vantor
