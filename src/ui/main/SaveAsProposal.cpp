#include "ui/main/SaveAsProposal.h"

namespace vantor {

SaveAsProposal SaveAsProposal::For(const QString &projectPath)
{
    SaveAsProposal p;
    if (projectPath.isEmpty())
        return p;
    const qsizetype slash = std::max(projectPath.lastIndexOf(QLatin1Char('/')), projectPath.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = projectPath.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash) {
        p.name = projectPath;
        return p;
    }
    p.name = projectPath.left(dot);
    p.filterIndex = projectPath.mid(dot + 1).toLower() == QLatin1String("vpjz") ? 1 : 0;
    return p;
}

} // namespace vantor
