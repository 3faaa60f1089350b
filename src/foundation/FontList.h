#pragma once
// The installed font families as the text dialogs list them, and the movie
// player's device fonts.
#include <QString>
#include <QStringList>

namespace vantor {

// The font a list falls back on when nothing is installed.
QString fallbackFontName(); // "ＭＳ ゴシック"

// The player's generic fonts, in the order the combo boxes show them.
const QStringList &DeviceFontNames();

// Fills FontNameList with every installed family (and the Windows names that
// resolve to one), sorted by code units; "ＭＳ ゴシック" alone when none.
void LoadFontNameList();
const QStringList &FontNameList();

// The families that show Japanese text, sorted; "ＭＳ ゴシック" alone when none.
QStringList JapaneseFontNames();

// A device font ("_sans") or an entry of FontNameList, case-sensitive.
bool IsFontAvailable(const QString &name);

} // namespace vantor
