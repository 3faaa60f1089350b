#pragma once
// The target SWF version of the open project (4, 6, 7 or 8), held
// program-wide while the project is open. Stored scripts address a target
// path with "/" for version 4 and "." otherwise.
#include <QtGlobal>

namespace vantor {

qint32 ProjectSWFVersion();
void SetProjectSWFVersion(qint32 version);

} // namespace vantor
