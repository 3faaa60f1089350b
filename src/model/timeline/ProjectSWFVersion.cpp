/*
 * Holds one process-wide number, 6 until set; the setter stores any value unchanged.
 */
#include "model/timeline/ProjectSWFVersion.h"

namespace vantor {

namespace {
qint32 g_swfVersion = 6;
}

qint32 ProjectSWFVersion()
{
    return g_swfVersion;
}

void SetProjectSWFVersion(qint32 version)
{
    g_swfVersion = version;
}

} // namespace vantor
