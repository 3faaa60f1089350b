#pragma once
// The script editor's own undo and redo: a bounded list of whole-text
// snapshots, newest first, with the position of the one the box shows.
// It is the only undo the box has (the text control's own is off).
#include "foundation/EntryRanges.h"
#include "ui/script/clsTextHistory.h"

#include <QObject>
#include <deque>

namespace vantor {

class clsTextHistoryMng : public QObject {
    Q_OBJECT
public:
    // The setting's range: larger depths would hold more copies of a script
    // than memory can.
    static constexpr qint32 MaxHistoryLimit = entryrange::MaxEditorUndo;
    // The setting EditorUndoRedoMaxCount, kept within the options' least
    // depth and MaxHistoryLimit.
    static qint32 ClampedMaxCount(qint32 setting);

    explicit clsTextHistoryMng(QObject *parent = nullptr);

    // The number of steps that can be undone; a negative value counts as 0,
    // so the list always keeps the state the box shows.
    qint32 MaxHistory() const { return m_limit - 1; }
    void setMaxHistory(qint32 steps);

    bool blCangeDisable() const { return m_disabled; }
    void setBlCangeDisable(bool on) { m_disabled = on; }
    bool blUndo() const { return m_current + 1 < int(m_list.size()); }
    bool blRedo() const { return m_current >= 1; }
    int count() const { return int(m_list.size()); }
    // The text of the state the box shows; empty before Init.
    QString currentText() const { return m_list.empty() ? QString() : m_list[std::size_t(m_current)].Text; }

    // A fresh history holding the text alone; no event.
    void Init(const QString &text);
    // Records the box's present state as the newest step.
    void Change(const TextHistoryBox &box);
    void Undo(TextHistoryBox &box);
    void Redo(TextHistoryBox &box);

Q_SIGNALS:
    void OnUndo(bool enabled);
    void OnRedo(bool enabled);

private:
    void trim();
    void apply(TextHistoryBox &box, const clsTextHistory &text, const clsTextHistory &positions);

    std::deque<clsTextHistory> m_list; // front: the newest
    int m_current = 0;                 // 0-based index of the state shown
    qint32 m_limit = 2147483646;
    bool m_disabled = false;
};

} // namespace vantor
