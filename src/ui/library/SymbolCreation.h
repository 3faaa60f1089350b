#pragma once
// New library symbols of each type as the add menu creates them before their
// dialog opens: a free ID (not for a class, whose type gives -5, nor for a
// folder), the type's default name with the smallest free number, and the
// default sizes.
#include "model/library/clsSymbolData.h"

namespace vantor {

class ProjectState;

// Types 7 sprite, 9 empty movie, 11 button, 12 frame sequence, 13 folder,
// 15 class, 17 link symbol; null for any other.
SymbolPtr NewLibrarySymbol(const ProjectState &project, qint32 type);

} // namespace vantor
