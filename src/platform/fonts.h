#pragma once
// The installed fonts, through fontconfig: the family list (all, or those
// that show Japanese), and the aliases under which projects written on
// Windows name their fonts ("ＭＳ ゴシック", "ＭＳ 明朝", "メイリオ"...), which
// resolve to installed Japanese families while the project keeps the name it
// stores. Glyph outlines join this layer later.
#include <QString>
#include <QStringList>

namespace vantor::fonts {

// Family names, each once, in no particular order: the Japanese name of a
// family where fontconfig has one, else its first name. japaneseOnly keeps
// the families that cover Japanese. The aliases whose target is installed
// are listed too, under their stored names.
QStringList families(bool japaneseOnly);

// The installed family that a stored name stands for: the name itself when
// installed, the alias table's first installed target, else "" (unknown).
QString resolveFamily(const QString &storedName);

// Whether a stored name is one of the Windows names of the alias table.
bool isAlias(const QString &storedName);

} // namespace vantor::fonts
