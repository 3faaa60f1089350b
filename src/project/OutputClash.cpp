/*
 * Finds the project input that an output path would overwrite, and words the refusal for it. A
 * non-empty result of ProjectInputAt is what OutputClashText takes as its input.
 */
#include "project/OutputClash.h"

#include "foundation/AppFolder.h"
#include "foundation/Files.h"
#include "model/library/clsSymbolData.h"
#include "project/ProjectState.h"

namespace vantor {

QString ProjectInputAt(const ProjectState &project, const QString &output)
{
    const QString out = toHostPath(output);
    // Tested before the media, so a file that is both is reported as the project.
    if (!project.ProjectPath().isEmpty() && IsSameFile(out, toHostPath(project.ProjectPath())))
        return project.ProjectPath();
    if (const auto &symbols = project.colSymbol())
        for (const auto &entry : *symbols)
            if (const auto symbol = AsSymbolData(entry))
                if (const QString &medium = symbol->FilePathName();
                    !medium.isEmpty() && IsSameFile(out, toHostPath(medium)))
                    return medium;
    return QString();
}

QString OutputClashText(const ProjectState &project, const QString &input)
{
    // Compares stored strings, not files: pass ProjectInputAt's result unchanged.
    const QString what = input == project.ProjectPath() ? QStringLiteral("プロジェクトファイル")
                                                        : QStringLiteral("プロジェクトで使っているファイル");
    return what + QStringLiteral("には出力できません。\r\n\r\n") + toDisplayPath(input);
}

} // namespace vantor
