#pragma once
// Font combo boxes of the text and script dialogs, and two combo utilities.
#include <QString>

class QComboBox;

namespace vantor {

// The Japanese fonts, sorted ("ＭＳ ゴシック" alone when none).
void FillFontComboBox(QComboBox *combo);
// The device fonts, then every entry of FontNameList.
void AddDeviceFontNames(QComboBox *combo);
// Selects the font by its text; a missing one falls back on the default font
// (tryDefault), then on "ＭＳ ゴシック", each change told in a message box.
void SelectFontComboItem(QComboBox *combo, const QString &name, bool tryDefault);

// Selects the first item whose data equals value; the items are in rising
// data order, so the walk stops at the first greater one.
void SelectComboItemByData(QComboBox *combo, int value);
// The rows the windows' drop-down lists show before they scroll.
constexpr int ComboDropItems = 24;
// Lets the drop-down list show n items.
void SetComboDropHeight(QComboBox *combo, int n);

} // namespace vantor
