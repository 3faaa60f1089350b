#pragma once
// Names compared case-blind (movies before SWF 7) fold as Flash Player's
// older case tables do: letters given a lower case only in later Unicode
// versions (Ⱥ, Ϸ, Georgian, Cherokee, Glagolitic ...) keep their own.
#include <QString>

namespace vantor {

QString swfAvm1FoldCase(const QString &name);

} // namespace vantor
