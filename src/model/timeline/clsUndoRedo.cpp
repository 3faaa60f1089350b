/*
 * Keeps the undo history as a list of layer snapshots with the newest at index 1, and m_position
 * tells which of them the model now shows. Change adds a snapshot in front, Undo moves to a higher
 * index and Redo to a lower one, and both hand the entry to ApplySnapshot, which builds fresh
 * layers and puts missing symbols back. Init must run before Change, which raises an error without
 * a history. Each entry has a serial number, by which the saved state is recognised wherever it
 * stands in the list.
 */
#include "model/timeline/clsUndoRedo.h"

#include "foundation/VantorError.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayer.h"

namespace vantor {

void clsUndoRedo::setMaxHistory(qint32 n)
{
    // The present state takes one entry too, so 20 undo steps need 21 entries. The test keeps n +
    // 1 from overflowing.
    m_limit = n < 2147483646 ? n + 1 : n;
    if (!m_history)
        return;
    // The oldest entries stand at the end, so they go first.
    while (m_history->Count() > m_limit)
        m_history->Remove(m_history->Count());
    // The position never points past the oldest entry kept.
    if (m_position > m_history->Count())
        m_position = m_history->Count();
}

void clsUndoRedo::setTotalHistory(qint32 v)
{
    m_total = v;
    if (v == 0)
        MarkSaved();
}

bool clsUndoRedo::IsModified() const
{
    if (!m_history || m_position < 1 || m_position > m_history->Count())
        return false;
    // Undoing or redoing back to the saved entry reads as unmodified again. Once that entry has
    // been dropped no serial matches, and the model stays modified until the next MarkSaved.
    return m_history->Item(m_position).serial != m_savedSerial;
}

void clsUndoRedo::MarkSaved()
{
    if (m_history && m_position >= 1 && m_position <= m_history->Count())
        m_savedSerial = m_history->Item(m_position).serial;
}

void clsUndoRedo::RaiseOnUndoRedo()
{
    if (!m_history) {
        raise(OnUndo, false);
        raise(OnRedo, false);
        return;
    }
    // Undo needs an older entry behind the position, redo a newer one in front of it.
    raise(OnUndo, m_position < m_history->Count());
    raise(OnRedo, m_position >= 2);
}

clsUndoRedo::Entry clsUndoRedo::makeEntry(const clsUndoRedoData &data)
{
    // The layers are copied so that later edits do not reach the history; the sprite, the side
    // change and the layer source are shared with data.
    auto copy = std::make_shared<clsUndoRedoData>();
    copy->setInSprite(data.inSprite());
    copy->setSelIndex(data.SelIndex());
    copy->setObjIndex(data.ObjIndex());
    copy->setSideChange(data.sideChange());
    // Layers that can be made again are made when they are restored.
    copy->setLayerSource(data.layerSource());
    if (!data.layerSource())
        for (const auto &layer : *data.colEditLayer())
            copy->colEditLayer()->Add(layer->Copy());
    return Entry{std::move(copy), m_nextSerial++};
}

void clsUndoRedo::SetUndoRedoData(const clsUndoRedoData &data)
{
    // Held back until the next Change, which places it as the state before the new one; a second
    // call replaces the first.
    m_pending = makeEntry(data);
}

void clsUndoRedo::Change(const clsUndoRedoData &data, qint32 setIndex)
{
    if (!m_history)
        raiseError(ErrNo::ObjectNotSet, QStringLiteral("clsUndoRedo"),
                   QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    if (setIndex != 0) {
        SetUndoRedoData(data);
        // Replaces one entry in place: the new one goes in after setIndex, and removing the old
        // one moves it up to setIndex. The position, the total and the events stay as they are,
        // but the entry gets a new serial.
        m_history->Add(std::move(*m_pending), QString(), 0, setIndex);
        m_history->Remove(setIndex);
        m_pending.reset();
        return;
    }

    ++m_total;
    // Entries in front of the position were undone, and a new change ends their redo. From
    // position 3 two are removed, and the present state becomes entry 1.
    while (m_position > 1) {
        m_history->Remove(1);
        --m_position;
    }
    if (m_pending) {
        // A pending state counts only when it belongs to the same sprite as the new one; otherwise
        // it is dropped.
        if (m_pending->data->inSprite() == data.inSprite()) {
            if (m_history->Count() > 0)
                m_history->Add(std::move(*m_pending), QString(), 1);
            else
                m_history->Add(std::move(*m_pending));
            ++m_total;
        }
        m_pending.reset();
    }
    // Makes room before adding: with a limit of 21 and 21 entries the oldest goes, and the new one
    // brings the count back to 21. The test for an empty list ends the loop when the limit is 0 or
    // less.
    while (m_history->Count() >= m_limit && m_history->Count() > 0)
        m_history->Remove(m_history->Count());
    Entry entry = makeEntry(data);
    const qint32 count = m_history->Count();
    if (count > 0)
        m_history->Add(std::move(entry), QString(), 1);
    else
        m_history->Add(std::move(entry));
    raise(OnUndo, count > 0);
    raise(OnRedo, false);
}

bool clsUndoRedo::Undo(Snapshot &undoData, SymbolCollection &symbols, std::shared_ptr<TimelineSymbol> &spriteSymbol,
                       qint32 &selIndex, qint32 &objIndex)
{
    ModelRevision::Step();
    if (!m_history || m_position >= m_history->Count())
        return false;
    // The selection comes from the entry being left, since that is the one recorded with the
    // change now undone.
    const auto &leaving = m_history->Item(m_position).data;
    spriteSymbol = leaving->inSprite();
    selIndex = leaving->SelIndex();
    objIndex = leaving->ObjIndex();
    // Moved before ApplySnapshot, which reads the entry at m_position.
    ++m_position;
    --m_total;
    ApplySnapshot(undoData, symbols);
    // When the two entries belong to different sprites, the selection of the one left does not fit
    // the restored layers, so the restored entry's own is used.
    if (spriteSymbol != undoData->inSprite()) {
        spriteSymbol = undoData->inSprite();
        selIndex = undoData->SelIndex();
        objIndex = undoData->ObjIndex();
    }
    raise(OnRedo, true);
    if (m_position == m_history->Count())
        raise(OnUndo, false);
    return true;
}

bool clsUndoRedo::Redo(Snapshot &undoData, SymbolCollection &symbols, std::shared_ptr<TimelineSymbol> &spriteSymbol,
                       qint32 &selIndex, qint32 &objIndex)
{
    ModelRevision::Step();
    if (!m_history || m_position < 2)
        return false;
    --m_position;
    ++m_total;
    ApplySnapshot(undoData, symbols);
    // The entry moved to is the one recorded with the change, so its own selection is used.
    spriteSymbol = undoData->inSprite();
    selIndex = undoData->SelIndex();
    objIndex = undoData->ObjIndex();
    raise(OnUndo, true);
    if (m_position == 1)
        raise(OnRedo, false);
    return true;
}

bool clsUndoRedo::Ondo(Snapshot &undoData, SymbolCollection &symbols)
{
    ModelRevision::Step();
    if (!m_history || m_position < 1)
        return false;
    // Restores the present entry once more; the position, the total and the events stay as they
    // are.
    ApplySnapshot(undoData, symbols);
    return true;
}

void clsUndoRedo::Init(const clsUndoRedoData *data)
{
    clsUndoRedoData empty;
    // A state left pending from before would otherwise be inserted by the Change below.
    m_pending.reset();
    m_history = std::make_unique<Collection<Entry>>();
    m_position = 1;
    // Change adds one, so a new history starts at a total of 0.
    m_total = -1;
    Change(data ? *data : empty, 0);
    MarkSaved();
}

void clsUndoRedo::AttachSideChange(std::shared_ptr<UndoSideChange> change)
{
    ModelRevision::Step();
    // Entry 1 is the newest, so the side change belongs to the latest Change and should be
    // attached before another one is made.
    if (m_history && m_history->Count() > 0)
        m_history->Item(1).data->setSideChange(std::move(change));
}

std::shared_ptr<UndoSideChange> clsUndoRedo::SideChangeToUndo() const
{
    if (!m_history || m_position < 1 || m_position >= m_history->Count())
        return nullptr;
    // A side change is kept with the entry it led to: at position 2, undo needs that of entry 2
    // and redo that of entry 1. Ask before calling Undo or Redo, as both move the position.
    return m_history->Item(m_position).data->sideChange();
}

std::shared_ptr<UndoSideChange> clsUndoRedo::SideChangeToRedo() const
{
    if (!m_history || m_position < 2 || m_position > m_history->Count())
        return nullptr;
    return m_history->Item(m_position - 1).data->sideChange();
}

void clsUndoRedo::RelinkSymbol(SymbolCollection &symbols, const std::shared_ptr<TimelineSymbol> &symbol)
{
    ModelRevision::Step();
    symbols.Add(symbol);
    symbol->setIndex(0);
    if (symbol->ParentFolder())
        symbol->setParentFolder(nullptr);
    auto *def = symbol->PropertyData();
    if (!def)
        return;
    // The symbols this one is built from may be missing as well, so they are checked in turn.
    switch (symbol->eTypeEx()) {
    case SymbolTypeCode::Koma:
        for (const auto &frame : def->colKomas())
            RelinkMissingSymbol(symbols, frame);
        break;
    case SymbolTypeCode::Button:
        RelinkMissingSymbol(symbols, def->UpSymbol());
        break;
    case SymbolTypeCode::Vector:
        if (auto morph = def->MorphSymbol())
            RelinkMissingSymbol(symbols, morph);
        break;
    default:
        break;
    }
}

void clsUndoRedo::RelinkMissingSymbol(SymbolCollection &symbols, const std::shared_ptr<TimelineSymbol> &symbol)
{
    ModelRevision::Step();
    if (!symbol)
        return;
    const qint32 index = symbol->Index();
    if (index < 1)
        return;
    // The symbol's own index is tested against the list: an index of 5 counts as missing when
    // there are only 4 symbols or when place 5 holds another one.
    if (symbols.Count() >= index && symbols.Item(index) == symbol)
        return;
    RelinkSymbol(symbols, symbol);
}

void clsUndoRedo::ApplySnapshot(Snapshot &undoData, SymbolCollection &symbols)
{
    ModelRevision::Step();
    const auto &entry = m_history->Item(m_position).data;
    auto restored = std::make_shared<clsUndoRedoData>();
    const auto &layers = *restored->colEditLayer();
    if (const auto &source = entry->layerSource()) {
        const std::shared_ptr<LayerCollection> made = source->MakeLayers();
        for (const auto &layer : *made) {
            restored->colEditLayer()->Add(layer);
            RelinkMissingSymbol(symbols, layer->SymbolData());
        }
    } else {
        for (const auto &layer : *entry->colEditLayer()) {
            // Copied again on the way out, so that editing the restored layers leaves the entry
            // fit for the next undo or redo.
            restored->colEditLayer()->Add(layer->Copy());
            RelinkMissingSymbol(symbols, layer->SymbolData());
        }
    }
    // Runs once the list is complete, as it works on the whole collection.
    LinkAllLayerFolders(layers);
    if (const auto &sprite = entry->inSprite()) {
        auto *def = sprite->PropertyData();
        if (!def || !def->hasColLayer())
            raiseError(ErrNo::NotSupported, QStringLiteral("clsUndoRedo"),
                       QStringLiteral("オブジェクトは、このプロパティまたはメソッドをサポートしていません。"));
        // The sprite gets the very collection that undoData will hold, so edits through either
        // reach the same layers.
        def->setColLayer(restored->colEditLayer());
        RelinkMissingSymbol(symbols, sprite);
    }
    restored->setSelIndex(entry->SelIndex());
    restored->setObjIndex(entry->ObjIndex());
    restored->setInSprite(entry->inSprite());
    // A selection of 4 with 3 layers becomes 3; with no layers it becomes 0, and the edit layer is
    // then null.
    if (restored->SelIndex() > layers.Count())
        restored->setSelIndex(layers.Count());
    restored->setEditLayer(restored->SelIndex() < 1 ? nullptr : layers.Item(restored->SelIndex()));
    undoData = std::move(restored);
}

} // namespace vantor
