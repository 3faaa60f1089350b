#pragma once
// Files and directories dropped from the desktop: each file becomes a symbol
// at the drop position, each directory a symbol folder named after it with
// the symbols of its files, then its subdirectories as subfolders. The walk
// never follows a symbolic link and stops at a depth and a number of
// entries, so a link loop or a huge tree cannot hang the program.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

namespace vantor {

class MainWindowServices;

struct DirectoryWalkLimits {
    int maxDepth = 16;
    int maxEntries = 2000;
};

// Adds the dropped host paths before library position (1 in an empty
// library); returns how many symbols were added. When a limit cut the walk
// short the user is told once.
int AddDroppedPaths(MainWindowServices &main, QWidget *owner, const QStringList &hostPaths, qint32 position,
                    const DirectoryWalkLimits &limits = {});

} // namespace vantor
