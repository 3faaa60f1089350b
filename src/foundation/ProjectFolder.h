#pragma once
// The open project's folder, program-wide: stored form with its trailing
// "\", empty for a project never saved. The open project keeps it up to
// date; scripts search relative include names in it.
#include <QString>

namespace vantor {

const QString &ProjectFolder();
void setProjectFolder(const QString &folder);

} // namespace vantor
