#include "swf/mdlSWFTag.h"

#include "model/timeline/ProjectSWFVersion.h"

// The writer's target version is the open project's: one value, kept where
// the stored scripts read it, so the byte buffer itself knows no model.
namespace vantor {

int TargetSWFVersion()
{
    return ProjectSWFVersion();
}

void SetTargetSWFVersion(int version)
{
    SetProjectSWFVersion(version);
}

} // namespace vantor
