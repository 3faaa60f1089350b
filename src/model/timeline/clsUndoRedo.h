#pragma once
// The undo and redo history of an edited timeline: snapshots newest first
// with a current position, restored on undo, redo or again as they were
// (Ondo). Symbols that a restored layer refers to and that have left the
// library since are put back. Two events tell the owner whether an undo and
// a redo step are available.
#include "model/timeline/clsUndoRedoData.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

namespace vantor {

class clsUndoRedo {
public:
    using Snapshot = std::shared_ptr<clsUndoRedoData>;

    // Number of undo steps kept (the entry limit less one).
    qint32 MaxHistory() const { return m_limit - 1; }
    void setMaxHistory(qint32 n);
    // The count of changes since the last save, as the owner keeps it.
    // Setting it to 0 marks the current entry as the saved state.
    qint32 TotalHistory() const { return m_total; }
    void setTotalHistory(qint32 v);
    QString Tag() const { return m_tag; }
    void setTag(const QString &v) { m_tag = v; }

    // Unsaved changes: the current entry is not the one current at the last
    // save (or that one is gone). Undo after a save and then a new edit stays
    // modified, though the counter is back at 0.
    bool IsModified() const;
    // Marks the current entry as saved.
    void MarkSaved();

    // Raised with whether an older entry exists, then whether a newer one does.
    std::function<void(bool)> OnUndo;
    std::function<void(bool)> OnRedo;

    void RaiseOnUndoRedo();
    // Keeps a copy of the snapshot as the pending one.
    void SetUndoRedoData(const clsUndoRedoData &data);
    // setIndex 0 records a new step; else the snapshot replaces entry setIndex.
    void Change(const clsUndoRedoData &data, qint32 setIndex);
    bool Undo(Snapshot &undoData, SymbolCollection &symbols, std::shared_ptr<TimelineSymbol> &spriteSymbol,
              qint32 &selIndex, qint32 &objIndex);
    bool Redo(Snapshot &undoData, SymbolCollection &symbols, std::shared_ptr<TimelineSymbol> &spriteSymbol,
              qint32 &selIndex, qint32 &objIndex);
    // Restores the current entry again.
    bool Ondo(Snapshot &undoData, SymbolCollection &symbols);
    // Starts a new history with the snapshot (an empty one when none).
    void Init(const clsUndoRedoData *data = nullptr);

    // Gives the newest entry a side change (a step that also changed the library).
    void AttachSideChange(std::shared_ptr<UndoSideChange> change);
    // The side change the next Undo leaves, and the one the next Redo enters;
    // none when that step has none or there is no such step.
    std::shared_ptr<UndoSideChange> SideChangeToUndo() const;
    std::shared_ptr<UndoSideChange> SideChangeToRedo() const;

    // Entries held (0 before Init) and the current position (1 newest).
    qint32 EntryCount() const { return m_history ? m_history->Count() : 0; }
    qint32 Position() const { return m_position; }

private:
    struct Entry {
        Snapshot data;
        quint64 serial;
    };

    Entry makeEntry(const clsUndoRedoData &data);
    void RelinkSymbol(SymbolCollection &symbols, const std::shared_ptr<TimelineSymbol> &symbol);
    void RelinkMissingSymbol(SymbolCollection &symbols, const std::shared_ptr<TimelineSymbol> &symbol);
    void ApplySnapshot(Snapshot &undoData, SymbolCollection &symbols);
    void raise(const std::function<void(bool)> &event, bool value) const
    {
        if (event)
            event(value);
    }

    std::unique_ptr<Collection<Entry>> m_history;
    qint32 m_position = 0;
    qint32 m_limit = 2147483646;
    qint32 m_total = 0;
    QString m_tag;
    std::optional<Entry> m_pending;
    quint64 m_nextSerial = 1;
    quint64 m_savedSerial = 0;
};

} // namespace vantor
