#pragma once
// An output the tools or the window are about to write may be a file the
// project is made from: the project itself, or one of its media. Writing it
// would destroy what the movie is made of, so the writers ask first.
#include <QString>

namespace vantor {

class ProjectState;

// The project's file or the medium (in its stored form) that output (a
// stored path) would overwrite; empty when it is none of them.
QString ProjectInputAt(const ProjectState &project, const QString &output);

// The message refusing output, which would overwrite input (stored forms).
QString OutputClashText(const ProjectState &project, const QString &input);

} // namespace vantor
