// Undo recording: which history a step goes into, when a step continues
// the previous one, undo and redo with what they restore, the enabling of
// the undo and redo controls, and whether the project has changed.
#include "ui/main/frmMain.h"

#include "foundation/SettingKeys.h"
#include "foundation/VantorError.h"
#include "model/library/TimelineDefinition.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"
#include "platform/MessageSink.h"
#include "project/ProjectSymbolServices.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/library/frmSymbolList.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainToolBar.h"

#include <QAction>

namespace vantor {

namespace {
// The step modes of AddUndoRedoData; Continue replaces the newest entry.
constexpr qint32 ModeInit = 0, ModeStep = 1, ModeSwitch = 2, ModeContinue = 3;

// Turns a step mode into the matching call on the history. An unknown mode records nothing and
// raises no error.
void record(clsUndoRedo &history, const clsUndoRedoData &snapshot, qint32 mode)
{
    switch (mode) {
    case ModeInit:
        history.Init(&snapshot);
        break;
    case ModeStep:
        history.Change(snapshot, 0);
        break;
    case ModeSwitch:
        history.SetUndoRedoData(snapshot);
        break;
    case ModeContinue:
        history.Change(snapshot, 1);
        break;
    default:
        break;
    }
}

// Runs a recording and shows a message when it throws, so the edit that asked for the step carries
// on. The caller is not told of the failure, and whatever the body did before the throw stays
// done.
template <typename Body>
void reportUndoErrors(Body body)
{
    const auto report = [](int number, const QString &description) {
        MsgBox(QStringLiteral("アンドゥデータ登録中にエラーが発生しました。Err Number：") + QString::number(number) +
                   QStringLiteral("\r\n") + description,
               Msg::Exclamation);
    };
    try {
        body();
    } catch (const VantorError &e) {
        report(e.number(), e.description());
    } catch (const std::exception &e) {
        // Standard exceptions carry no number of their own, so they are reported under
        // InvalidCall.
        report(ErrNo::InvalidCall, QString::fromLocal8Bit(e.what()));
    }
}

// Gives null for a null symbol as well as for one whose property data is of another kind, so
// callers must test the result.
TimelineDefinition *timelineDefinition(const std::shared_ptr<TimelineSymbol> &symbol)
{
    return symbol ? dynamic_cast<TimelineDefinition *>(symbol->PropertyData()) : nullptr;
}
} // namespace

// Makes one history the one that drives the undo and redo controls. The controls are not updated
// here: they keep their state until the history next calls back, and a null history leaves them as
// they were.
void frmMain::setActiveUndoRedo(const std::shared_ptr<clsUndoRedo> &history)
{
    // The history being left may live on, for instance in its sprite. Without its callbacks it can
    // no longer switch controls that now belong to another history.
    if (m_cUndoRedo && m_cUndoRedo != history) {
        m_cUndoRedo->OnUndo = nullptr;
        m_cUndoRedo->OnRedo = nullptr;
    }
    m_cUndoRedo = history;
    if (!m_cUndoRedo)
        return;
    m_cUndoRedo->OnUndo = [this](bool enable) { m_cUndoRedo_OnUndo(enable); };
    m_cUndoRedo->OnRedo = [this](bool enable) { m_cUndoRedo_OnRedo(enable); };
}

void frmMain::m_cUndoRedo_OnUndo(bool enable)
{
    if (auto *b = m_toolBar->button(MainToolBar::Undo))
        b->setEnabled(enable);
    // The flag is kept even when the button or the menu item does not exist.
    m_undoEnabled = enable;
    if (QAction *item = m_menus->action(QStringLiteral("mnuUndoRedo0")))
        item->setEnabled(enable);
}

void frmMain::m_cUndoRedo_OnRedo(bool enable)
{
    if (auto *b = m_toolBar->button(MainToolBar::Redo))
        b->setEnabled(enable);
    m_redoEnabled = enable;
    if (QAction *item = m_menus->action(QStringLiteral("mnuUndoRedo1")))
        item->setEnabled(enable);
}

std::shared_ptr<TimelineSymbol> frmMain::editSymbol() const
{
    return m_editSymbol;
}

// Records the present state of the edited timeline in the active history. Calls that repeat a
// non-empty tag merge into one step, so undo takes them back together. An empty tag never merges,
// and it also ends a running series.
void frmMain::AddUndoRedoData(qint32 mode, const QString &tag)
{
    reportUndoErrors([&] {
        if (!m_cUndoRedo)
            return;
        // The step holds the timeline at its length, as undo, redo and
        // saving bring it back: an edit that moved the last frame has the
        // fixed last spans (the background) follow it now.
        if (GetLastFrame())
            DispDataTbl();
        clsUndoRedoData snapshot;
        snapshot.setColEditLayer(m_state.colEditLayer);
        // A null sprite marks a state of the main timeline; mnuUndoRedo_Click relies on this to
        // decide whether the restored layers replace the project's main layers.
        snapshot.setInSprite(editIndex() > 0 ? m_editSymbol : nullptr);
        snapshot.setSelIndex(m_state.SelIndex1);
        snapshot.setObjIndex(m_state.EditLayer ? m_state.EditLayer->SelectIndex() : 0);
        qint32 stage = mode;
        // The tag outweighs the mode passed in. Two ModeStep calls with the same tag give one new
        // entry, which the second call then replaces.
        if (!tag.isEmpty() && tag == m_cUndoRedo->Tag())
            stage = ModeContinue;
        // Stored only after the comparison above, or every tagged call would match itself and
        // overwrite the step before it.
        m_cUndoRedo->setTag(tag);
        record(*m_cUndoRedo, snapshot, stage);
    });
}

void frmMain::StartUndoOfOpenedFile(std::shared_ptr<const TimelineSource> mainTimeline)
{
    // The source describes the main timeline, so it can stand for the first state only while that
    // timeline is the one being edited. Otherwise the history starts from an ordinary snapshot.
    if (!mainTimeline || m_state.colEditLayer != m_project.colMainLayer() || editIndex() > 0) {
        AddUndoRedoData(ModeInit, QString());
        return;
    }
    reportUndoErrors([&] {
        if (!m_cUndoRedo)
            return;
        clsUndoRedoData snapshot;
        snapshot.setColEditLayer(m_state.colEditLayer);
        // The snapshot takes over the source; mainTimeline is empty after this line.
        snapshot.setLayerSource(std::move(mainTimeline));
        snapshot.setSelIndex(m_state.SelIndex1);
        snapshot.setObjIndex(m_state.EditLayer ? m_state.EditLayer->SelectIndex() : 0);
        m_cUndoRedo->setTag(QString());
        record(*m_cUndoRedo, snapshot, ModeInit);
    });
}

// Records a step that carries a change outside the edited layers. Undo and redo run that change
// themselves before they restore the layers.
void frmMain::AddLibraryUndoStep(std::shared_ptr<UndoSideChange> change, bool onMainTimeline)
{
    reportUndoErrors([&] {
        if (!m_cUndoRedo)
            return;
        clsUndoRedoData snapshot;
        // The main timeline may not be the one on screen, so the current selection does not apply
        // to it and the first layer is taken instead.
        if (onMainTimeline) {
            snapshot.setColEditLayer(m_project.colMainLayer());
            snapshot.setSelIndex(1);
        } else {
            snapshot.setColEditLayer(m_state.colEditLayer);
            snapshot.setInSprite(editIndex() > 0 ? m_editSymbol : nullptr);
            snapshot.setSelIndex(m_state.SelIndex1);
            snapshot.setObjIndex(m_state.EditLayer ? m_state.EditLayer->SelectIndex() : 0);
        }
        snapshot.setSideChange(std::move(change));
        // With the tag cleared and ModeStep fixed, this step does not replace the previous one,
        // and a tagged edit that follows starts its own step instead of replacing the entry that
        // holds the side change.
        m_cUndoRedo->setTag(QString());
        record(*m_cUndoRedo, snapshot, ModeStep);
    });
}

// Records into a history handed in by the caller, leaving m_cUndoRedo and its callbacks alone. A
// missing history is created, and its first snapshot is always the initial state, whatever mode
// was asked for.
void frmMain::AddUndoRedoData2(std::shared_ptr<clsUndoRedo> &history, const std::shared_ptr<LayerCollection> &layers,
                               const std::shared_ptr<TimelineSymbol> &sprite, qint32 mode)
{
    reportUndoErrors([&] {
        clsUndoRedoData snapshot;
        snapshot.setColEditLayer(layers);
        snapshot.setInSprite(sprite);
        snapshot.setSelIndex(1);
        snapshot.setObjIndex(0);
        if (!history) {
            auto created = std::make_shared<clsUndoRedo>();
            created->setMaxHistory(GetUndoRedoMaxCount());
            created->Init(&snapshot);
            // Assigned last, so that an error during Init leaves the caller's pointer null instead
            // of pointing to a half-prepared history.
            history = created;
            return;
        }
        history->setTag(QString());
        record(*history, snapshot, mode);
    });
}

// Index 0 undoes, any other value redoes. The order matters: side change, snapshot, project and
// state pointers, library numbering, and only then SetLayers, which needs the sprite's final
// position.
void frmMain::mnuUndoRedo_Click(int index)
{
    if (!m_cUndoRedo)
        return;
    SymbolCollection &symbols = *m_project.colSymbol();
    // A different count after the restore shows that symbols were put back into the library.
    const int before = symbols.Count();
    // The library and the other timelines first, so the snapshot's layers find their symbols.
    const std::shared_ptr<UndoSideChange> side =
        index == 0 ? m_cUndoRedo->SideChangeToUndo() : m_cUndoRedo->SideChangeToRedo();
    if (side) {
        if (index == 0)
            side->undo();
        else
            side->redo();
    }
    clsUndoRedo::Snapshot restored;
    std::shared_ptr<TimelineSymbol> sprite;
    qint32 objIndex = 0;
    const bool done = index == 0 ? m_cUndoRedo->Undo(restored, symbols, sprite, m_state.SelIndex1, objIndex)
                                 : m_cUndoRedo->Redo(restored, symbols, sprite, m_state.SelIndex1, objIndex);
    // The side change has already run by now, so the library must be refreshed even when no
    // snapshot came back.
    if (!done || !restored) {
        if (side)
            RefreshFgrdSymbol();
        return;
    }
    if (!restored->inSprite()) {
        // A state of the main timeline: its copied layers become the main timeline.
        if (m_project.colMainLayer() && m_project.colMainLayer() != restored->colEditLayer())
            m_project.colMainLayer()->Clear();
        m_project.setColMainLayer(restored->colEditLayer());
    }
    m_state.colEditLayer = restored->colEditLayer();
    // With row 5 selected and 3 layers restored, both ends of the selection move to the row saved
    // in the snapshot.
    if (m_state.SelIndex1 > m_state.colEditLayer->Count())
        m_state.SelIndex1 = m_state.SelIndex2 = restored->SelIndex();
    // The former edit layer belongs to the replaced collection, so the pointer must move to the
    // restored one.
    m_state.EditLayer = restored->EditLayer();
    // Comes before the loop below, which hands returned text symbols to the font administration.
    if (side)
        RefreshFontAdmin();
    if (symbols.Count() != before || side) {
        // Symbols the restored layers use came back at the end of the library.
        for (int i = 1; i <= symbols.Count(); ++i) {
            auto symbol = std::dynamic_pointer_cast<clsSymbolData>(symbols.Item(i));
            // Index 0 marks a symbol that came back without a place. All others already have their
            // number and are passed over.
            if (!symbol || symbol->Index() != 0)
                continue;
            if (symbol->eType() == SymbolTypeCode::Text && m_project.inFontAdmin())
                if (auto *text = dynamic_cast<clsPropertyText *>(symbol->PropertyData()))
                    m_project.inFontAdmin()->SetOutLine(*text);
            // The index is the one-based position: two symbols returning to a library of 4 get 5
            // and 6. The old ID is kept unless CheckID refuses it at that position.
            symbol->setIndex(i);
            if (!CheckID(symbols, symbol->ID(), i))
                symbol->setID(GetSymbolID(symbols));
        }
        RefreshFgrdSymbol();
    }
    // The sprite of the restored state, found by reference: library order may have changed.
    qint32 id = -1;
    // Without a sprite the id stays -1, and SetLayers is called with that for the main timeline.
    if (sprite) {
        for (int i = 1; i <= symbols.Count(); ++i)
            if (symbols.Item(i) == sprite)
                id = i;
    }
    SetLayers(id, m_state.SelIndex1, objIndex);
    // The step changed the restored sprite: its sample, or one showing it, follows.
    if (sprite && m_symbolList)
        m_symbolList->RefreshSampleOf(sprite);
}

// Asks the window's own flag first, then the main history, then the sprites' histories, and stops
// at the first change found. Without a main history the answer is no, and the sprites are not
// asked.
bool frmMain::IsProjectModified() const
{
    if (m_modified)
        return true;
    if (!m_state.mainUndoRedo)
        return false;
    if (m_state.mainUndoRedo->IsModified())
        return true;
    // The sprites' histories count only in a project that undoes per sprite.
    if (!m_project.UndoesPerSprite())
        return false;
    for (const auto &symbol : *m_project.colSymbol()) {
        if (!SymbolTypeCode::HasTimeline(symbol->eType()))
            continue;
        if (TimelineDefinition *def = timelineDefinition(symbol))
            if (def->cUndoRedo() && def->cUndoRedo()->IsModified())
                return true;
    }
    return false;
}

// Counterpart of IsProjectModified: it resets the flag and marks each history that method may ask.
// It does so without testing UndoesPerSprite, so sprite histories are marked in either case.
void frmMain::ClearModifiedState()
{
    m_modified = false;
    if (m_state.mainUndoRedo)
        m_state.mainUndoRedo->MarkSaved();
    for (const auto &symbol : *m_project.colSymbol()) {
        if (!SymbolTypeCode::HasTimeline(symbol->eType()))
            continue;
        if (TimelineDefinition *def = timelineDefinition(symbol))
            if (def->cUndoRedo())
                def->cUndoRedo()->MarkSaved();
    }
}

} // namespace vantor
