/*
 * Fills font combo boxes and picks entries by text or by item data; a null combo is left alone.
 * Font selection goes from the wanted name to the default font to fallbackFontName(), carrying
 * along the name last found missing for the next message.
 */
#include "ui/controls/ComboHelpers.h"

#include "foundation/FontList.h"
#include "foundation/SettingKeys.h"
#include "platform/MessageSink.h"

#include <QComboBox>

namespace vantor {

namespace {

// Setting a list box's text fails unless the text is one of its items.
bool selectText(QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0)
        return false;
    combo->setCurrentIndex(i);
    return true;
}

QString changeMessage(const QString &missing, const QString &instead)
{
    return QStringLiteral("「%1」が見つかりません。\r\n「%2」へ変更します。").arg(missing, instead);
}

} // namespace

void FillFontComboBox(QComboBox *combo)
{
    if (combo)
        combo->addItems(JapaneseFontNames());
}

void AddDeviceFontNames(QComboBox *combo)
{
    if (!combo)
        return;
    combo->addItems(DeviceFontNames());
    combo->addItems(FontNameList());
}

void SelectFontComboItem(QComboBox *combo, const QString &name, bool tryDefault)
{
    if (!combo || selectText(combo, name))
        return;
    QString inQuestion = name;
    bool failed = true;
    if (tryDefault) {
        const QString def = GetDefaultFont();
        // When the default is the very name just missed, no message appears and failed stays true,
        // so the last font is tried next.
        if (def != name) {
            MsgBox(changeMessage(name, def), Msg::Exclamation);
            inQuestion = def;
            failed = !selectText(combo, def);
        }
    }
    const QString last = fallbackFontName();
    // If the name just missed is already the last font, nothing is left to try and the selection
    // stays as it was.
    if (failed && inQuestion != last) {
        selectText(combo, last);
        MsgBox(changeMessage(inQuestion, last), Msg::Exclamation);
    }
}

void SelectComboItemByData(QComboBox *combo, int value)
{
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        bool ok = false;
        const int data = combo->itemData(i).toInt(&ok);
        // An item without integer data is skipped, not read as 0.
        if (!ok)
            continue;
        if (data == value) {
            combo->setCurrentIndex(i);
            return;
        }
        // With data 8, 10, 12 and value 11 the walk ends at 12, the selection unchanged.
        if (data > value)
            return;
    }
}

void SetComboDropHeight(QComboBox *combo, int n)
{
    if (combo && n > 0)
        combo->setMaxVisibleItems(n);
}

} // namespace vantor
