/*
 * Ties shortcut records to menu actions and turns a record's key and modifiers into text or a Qt
 * key sequence. InitShortCutMenus has the ini file chosen, then passes the records group by group
 * to SetMenuShortCut, which reads the keys, derives the command id and rewrites the item's
 * caption. That order is needed: id and caption both depend on the key code just read, where 0
 * means no shortcut.
 */
#include "ui/options/mdlHotKey.h"

#include "foundation/KeyNames.h"
#include "platform/profile.h"
#include "ui/options/ShortCutTables.h"
#include "ui/options/mdlShortCutMenu.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>

namespace vantor {

namespace {
const QString Tab = QStringLiteral("\t");

// One id per command name for the program's life, as an atom would be.
qint32 commandIdOf(const QString &name)
{
    // A name seen before gets its earlier id back; a new one takes the next number, 0xC000, then
    // 0xC001. Ids follow the order of first use, so they can differ between runs and must not be
    // stored.
    static QHash<QString, qint32> ids;
    static qint32 next = 0xC000; // where the system's string atoms begin
    auto it = ids.find(name);
    if (it == ids.end())
        it = ids.insert(name, next++);
    return it.value();
}

void readKeys(ShortCutRecord &record, const QString &section)
{
    ReadShortCutKey(section, record.Shift, record.Ctrl, record.Alt, record.VKey);
}

void applyToAction(ShortCutRecord &record)
{
    if (!record.MenuItem)
        return;
    const QString text = record.captionText();
    const QString keys = MenuShortCutText(record);
    // Without a key the plain caption is set, which also removes a combination shown before.
    record.MenuItem->setText(keys.isEmpty() ? text : text + Tab + keys);
    // The key itself is the main window's hot key (MainHotKeys), which runs
    // the command under its guard; the item only shows it.
    record.MenuItem->setShortcut(QKeySequence());
}
} // namespace

QString MenuShortCutText(const ShortCutRecord &record)
{
    if (record.VKey == 0)
        return QString();
    QString text;
    if (record.Ctrl)
        text += QStringLiteral("Ctrl+");
    if (record.Shift)
        text += QStringLiteral("Shift+");
    if (record.Alt)
        text += QStringLiteral("Alt+");
    return text + GetKeyName(record.VKey);
}

// Same parts as MenuShortCutText in another order: Ctrl and Shift with S read Ctrl+Shift+S in the
// menu but Shift+Ctrl+S here.
QString EditorShortCutText(const ShortCutRecord &record)
{
    if (record.VKey == 0)
        return QStringLiteral("なし");
    QString text;
    if (record.Shift)
        text += QStringLiteral("Shift+");
    if (record.Ctrl)
        text += QStringLiteral("Ctrl+");
    if (record.Alt)
        text += QStringLiteral("Alt+");
    return text + GetKeyName(record.VKey);
}

QKeySequence ShortCutKeySequence(const ShortCutRecord &record)
{
    if (record.VKey == 0)
        return QKeySequence();
    bool keypad = false;
    const int key = QtKeyFromVirtualKey(record.VKey, &keypad);
    if (key == 0)
        return QKeySequence();
    Qt::KeyboardModifiers modifiers;
    if (record.Shift)
        modifiers |= Qt::ShiftModifier;
    if (record.Ctrl)
        modifiers |= Qt::ControlModifier;
    if (record.Alt)
        modifiers |= Qt::AltModifier;
    // Qt tells a keypad key from its main-keyboard twin by this modifier, so without it both would
    // give the same sequence.
    if (keypad)
        modifiers |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

void SetMenuShortCut(ShortCutRecord &record, QAction *menuItem, const QString &name, const QString &suffix)
{
    record.MenuItem = menuItem;
    // A given name wins, then the action's object name; with neither, the record keeps the name it
    // has.
    if (!name.isEmpty())
        record.Name = name;
    else if (menuItem && !menuItem->objectName().isEmpty())
        record.Name = menuItem->objectName();
    readKeys(record, record.captionText() + suffix);
    record.HotKeyID = record.VKey != 0 ? commandIdOf(record.Name) : 0;
    record.CommandID = record.HotKeyID;
    applyToAction(record);
}

void InitShortCutMenus(ShortCutTables &tables, const std::function<QAction *(const QString &name)> &actionOf)
{
    InitShortCutIniPath();
    for (int g = 0; g < ShortCutTables::GroupCount; ++g) {
        for (ShortCutRecord &record : tables.table(g)) {
            const QString name = record.Name;
            QAction *action = actionOf ? actionOf(name) : nullptr;
            SetMenuShortCut(record, action, name, ShortCutTables::Suffix(g));
            // SetMenuShortCut has by now given this record id 0 and a bare caption, so a key found
            // here needs both done again.
            if (g == ShortCutTables::Layer && name == QLatin1String("mnuLayerProperty") && record.VKey == 0) {
                // Older files kept this one without its group's suffix.
                readKeys(record, record.captionText());
                record.HotKeyID = record.VKey != 0 ? commandIdOf(record.Name) : 0;
                record.CommandID = record.HotKeyID;
                applyToAction(record);
            }
        }
    }
}

} // namespace vantor
