#pragma once
// One command that can carry a keyboard shortcut: its menu item, its name,
// the key combination (a Windows virtual-key code, 0 for none) and the id
// by which the main window finds it when the key is pressed.
#include <QPointer>
#include <QString>
#include <QtGlobal>

class QAction;

namespace vantor {

struct ShortCutRecord {
    QPointer<QAction> MenuItem;
    QString Name;
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    qint32 VKey = 0;
    qint32 HotKeyID = 0;
    qint32 CommandID = 0;
    // The menu caption as the command table gives it (used while no menu
    // item is bound, e.g. before the library window exists).
    QString Caption;

    // Same key combination (the conflict check).
    bool sameKeys(const ShortCutRecord &other) const
    {
        return VKey == other.VKey && Shift == other.Shift && Ctrl == other.Ctrl && Alt == other.Alt;
    }
    // The caption up to its first TAB.
    QString captionText() const;
};

} // namespace vantor
