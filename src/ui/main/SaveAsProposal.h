#pragma once
// What "名前を付けて保存" proposes: the project's path without its extension
// and the filter of its kind (0 ".vpj", 1 ".vpjz"). Only the file name's own
// full stop counts: a folder such as "/work/v1.2/movie" keeps its dot.
#include <QString>

namespace vantor {

struct SaveAsProposal {
    QString name;
    int filterIndex = 0;

    static SaveAsProposal For(const QString &projectPath);
};

} // namespace vantor
