/*
 * Holds one process-wide code, which starts at this program's own version until a reader sets it.
 */
#include "model/timeline/ProjectFileVersion.h"

namespace vantor {

namespace {
qint32 g_projectFileVersion = kCurrentFileVersionCode;
}

qint32 ProjectFileVersion()
{
    return g_projectFileVersion;
}

void SetProjectFileVersion(qint32 code)
{
    g_projectFileVersion = code;
}

} // namespace vantor
