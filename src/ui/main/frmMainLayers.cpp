// The layer commands of the layer table's menu (insert a label, action or
// folder layer; cut, copy, paste and remove the selected rows through the
// layer clipboard; the layer dialog) and the view switches around the table
// and the timeline.
#include "ui/main/frmMain.h"

#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "platform/MessageSink.h"
#include "project/LayerEdits.h"
#include "ui/main/MainMenus.h"
#include "ui/panels/frmLayerProperty.h"
#include "ui/shell/FramePanel.h"
#include "ui/shell/HandlerErrors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace vantor {

namespace {
// A missing layer or missing symbol data counts as no match, so callers need not test for them
// first.
bool isType(const std::shared_ptr<clsLayer> &layer, qint32 type)
{
    return layer && layer->SymbolData() && layer->SymbolData()->eType() == type;
}

// A pasted layer that shows the edited sprite, or a sprite or button that
// reaches it, would make the sprite contain itself.
bool pasteWouldLoop(const LayerCollection &given, const LayerCollection *edited, QString &name, QString &path)
{
    // Stops at the first layer that closes a loop. The name and path are meant for the message and
    // are meaningful only when the result is true, as name is overwritten for each layer with a
    // symbol and path is cleared so that nothing from an earlier layer stays in it.
    for (const auto &layer : given) {
        const SymbolPtr symbol = AsSymbolData(layer->SymbolData());
        if (!symbol)
            continue;
        name = symbol->Value();
        path.clear();
        // The direct case compares addresses, so edited must be the live collection and not a copy
        // of it. It must not be null either, since a symbol without layers would then compare
        // equal.
        if (symbol->PropertyData() && symbol->PropertyData()->colLayer().get() == edited) {
            path = QStringLiteral("└「") + name + QStringLiteral("」");
            return true;
        }
        // Indirect loops are searched only through sprites and buttons; each search starts at
        // depth 0 and may fill path.
        if (auto sprite = symbol->PropertyAs<clsPropertySprite>(); sprite && sprite->CkHasLoop(path, 0, edited))
            return true;
        if (auto button = symbol->PropertyAs<clsPropertyButton>(); button && button->CkHasLoop(path, 0, edited))
            return true;
    }
    return false;
}

// The docked frame panel that shows a layer of that symbol type.
FramePanel *panelOfLayerType(qint32 type)
{
    // Folder layers have no panel, and framePanel can come back empty too, so callers must test
    // the result. A type not listed here goes to the bitmap panel.
    switch (type) {
    case SymbolTypeCode::FrameLabel: return framePanel(FramePanelKind::Label);
    case SymbolTypeCode::Sound: return framePanel(FramePanelKind::Sound);
    case SymbolTypeCode::FrameAction:
    case SymbolTypeCode::Class: return framePanel(FramePanelKind::Action);
    case SymbolTypeCode::LayerFolder: return nullptr;
    default: return framePanel(FramePanelKind::Bitmap);
    }
}
} // namespace

// ---- availability ----

bool frmMain::CanInsertLayers() const
{
    return !m_state.blCanvasHidden;
}

bool frmMain::CanPasteLayers() const
{
    // The order matters: the clipboard pointer is tested before its count is read. An empty
    // clipboard is refused like a missing one.
    return !m_state.blCanvasHidden && m_state.colCopyLayer && m_state.colCopyLayer->Count() >= 1;
}

void frmMain::registerLayerCommands()
{
    struct Item {
        const char *name;
        std::function<void()> command;
        std::function<bool()> enabled;
    };
    // The action layer alone is registered without a condition, because mnuAddLayer_Click accepts
    // it even while the canvas is hidden.
    const Item items[] = {
        {"mnuAddFrameLabel", [this] { mnuAddLayer_Click(SymbolTypeCode::FrameLabel); },
         [this] { return CanInsertLayers(); }},
        {"mnuAddFrameAction", [this] { mnuAddLayer_Click(SymbolTypeCode::FrameAction); }, {}},
        {"mnuAddLayerFolder", [this] { mnuAddLayer_Click(SymbolTypeCode::LayerFolder); },
         [this] { return CanInsertLayers(); }},
        {"mnuCutLayer", [this] { mnuCutLayer_Click(); }, [this] { return CanInsertLayers() && CanCopyLayers(); }},
        {"mnuCopyLayer", [this] { mnuCopyLayer_Click(); }, [this] { return CanInsertLayers() && CanCopyLayers(); }},
        {"mnuPasteLayer", [this] { mnuPasteLayer_Click(); }, [this] { return CanPasteLayers(); }},
        {"mnuRemoveLayer", [this] { mnuRemoveLayer_Click(); }, [this] { return CanRemoveLayer(); }},
        {"mnuLayerProperty", [this] { mnuLayerProperty_Click(); }, [this] { return CanRemoveLayer(); }},
    };
    for (const Item &item : items) {
        const QString name = QString::fromLatin1(item.name);
        m_menus->setCommand(name, item.command);
        m_menus->setEnabledWhen(name, item.enabled);
    }
    // The runner returns true when the dialog was accepted. mnuLayerProperty_Click changes nothing
    // if it is unset or returns false.
    runLayerPropertyDialog = [](frmLayerProperty &dialog) {
        runModal(dialog);
        return !dialog.blCancel();
    };
}

// ---- new layers ----

void frmMain::mnuAddLayer_Click(qint32 symbolType)
{
    if (!m_state.colEditLayer)
        return;
    const bool folder = symbolType == SymbolTypeCode::LayerFolder;
    if (!CanInsertLayers() && symbolType != SymbolTypeCode::FrameAction)
        return;
    // A folder goes to SelIndex1, other layers to the upper end of the selection. With SelIndex1 =
    // 5 and SelIndex2 = 2, a folder is asked for at 5 and a label at 2.
    const qint32 position = folder ? m_state.SelIndex1 : std::min(m_state.SelIndex1, m_state.SelIndex2);
    qint32 start = m_state.SelFrame1;
    // Folders start at frame 1 whatever is selected, and so do action layers while the canvas is
    // hidden. Other new layers start at the selected frame.
    if (folder || (symbolType == SymbolTypeCode::FrameAction && m_state.blCanvasHidden))
        start = 1;
    // The returned index is the one to select; it need not equal the requested position.
    const qint32 index = InsertNewLayer(*m_state.colEditLayer, position, NewFrameLayer(symbolType, start));
    ChangeSelectIndex(index, 0, 1);
    AddUndoRedoData(1, QString());
}

// ---- the layer clipboard ----

std::shared_ptr<LayerCollection> frmMain::CopyLayers()
{
    // Starts as an empty collection, so the caller gets a usable object even without an edited
    // timeline. CanPasteLayers then refuses it for its count of 0.
    std::shared_ptr<LayerCollection> copies = std::make_shared<LayerCollection>();
    guarded(QStringLiteral("Sub CopyLayers()"), [&] {
        if (m_state.colEditLayer)
            copies = vantor::CopyLayers(*m_state.colEditLayer, m_state.SelIndex1, m_state.SelIndex2);
    });
    return copies;
}

// The caller must make sure that colEditLayer is set. The given index is returned unchanged if the
// paste does not get as far as its assignment.
qint32 frmMain::PasteLayers(const LayerCollection &layers, qint32 index, bool blFolder, bool blAfter)
{
    qint32 result = index;
    guarded(QStringLiteral("Sub PasteLayers()"), [&] {
        result = vantor::PasteLayers(*m_state.colEditLayer, layers, index, blFolder, blAfter);
    });
    return result;
}

// Rows count from 1, which leaves 0 free to mean that nothing was removed; mnuRemoveLayer_Click
// relies on that.
qint32 frmMain::RemoveLayers()
{
    return m_state.colEditLayer ? vantor::RemoveLayers(*m_state.colEditLayer, m_state.SelIndex1, m_state.SelIndex2)
                                : 0;
}

void frmMain::mnuCopyLayer_Click()
{
    if (!CanInsertLayers() || !CanCopyLayers())
        return;
    // Replaces the clipboard as a whole. The timeline is not changed, so no undo step is added.
    m_state.colCopyLayer = CopyLayers();
}

void frmMain::mnuCutLayer_Click()
{
    if (!CanInsertLayers() || !CanCopyLayers())
        return;
    // The rows must be on the clipboard before they are removed. The removal adds the only undo
    // step and makes its own checks.
    mnuCopyLayer_Click();
    mnuRemoveLayer_Click();
}

void frmMain::mnuPasteLayer_Click()
{
    if (!CanPasteLayers() || !m_state.colEditLayer)
        return;
    QString name, path;
    // Tested before anything is inserted: one looping layer refuses the whole paste and leaves the
    // timeline as it was.
    if (pasteWouldLoop(*m_state.colCopyLayer, m_state.colEditLayer.get(), name, path)) {
        MsgBox(QStringLiteral("循環参照になります。\r\nレイヤーを貼り付けできません。\r\n\r\n「") + name +
                   QStringLiteral("」\r\n") + path,
               Msg::Exclamation, QStringLiteral("循環参照"));
        return;
    }
    const qint32 count = m_state.colCopyLayer->Count();
    // Pastes at the upper end of the selection, whichever way it was drawn: SelIndex1 = 4 and
    // SelIndex2 = 2 both lead to row 2.
    const qint32 index = PasteLayers(*m_state.colCopyLayer, std::min(m_state.SelIndex1, m_state.SelIndex2), false, false);
    // The number of pasted layers is passed along, where the commands for a single layer pass 1.
    ChangeSelectIndex(index, 0, count);
    AddUndoRedoData(1, QString());
}

bool frmMain::mnuRemoveLayer_Click()
{
    bool removed = false;
    guarded(QStringLiteral("Function mnuRemoveLayer_Click()"), [&] {
        // CanRemoveLayer decides only for a single row. With rows 2 to 4 selected the call goes
        // on, and the result of RemoveLayers tells whether anything went.
        if (!CanRemoveLayer() && m_state.SelIndex1 == m_state.SelIndex2)
            return;
        const qint32 first = RemoveLayers();
        if (first == 0)
            return;
        removed = true;
        // An emptied timeline has its frames picked afresh, and the
        // frame-range label says so.
        if (m_state.colEditLayer->Count() == 0) {
            m_state.SelFrame1 = 1;
            SetSelFrame(1, 1);
        }
        ChangeSelectIndex(first, 0, 1);
        AddUndoRedoData(1, QString());
    });
    return removed;
}

// ---- symbols dropped on the table ----

qint32 frmMain::placeSymbolLayers(qint32 position, const QList<qint32> &symbolIds, bool blFolder, bool blAfter)
{
    // Places the symbols one by one, each as a new layer, and moves the target row along so that
    // they keep the order of symbolIds. An ID not found in the library is skipped. No undo step is
    // added here; the returned count tells the caller how many layers were added.
    qint32 added = 0;
    guarded(QStringLiteral("Function AddToLayer()"), [&] {
        if (!m_state.colEditLayer)
            return;
        LayerCollection &layers = *m_state.colEditLayer;
        const SymbolCollection &symbols = *m_project.colSymbol();
        const qint32 before = layers.Count();
        qint32 at = std::max(1, position);
        bool after = blAfter, into = blFolder;
        qint32 last = 0;
        for (const qint32 id : symbolIds) {
            std::shared_ptr<TimelineSymbol> symbol;
            for (qint32 i = 1; i <= symbols.Count() && !symbol; ++i)
                if (symbols.Item(i)->ID() == id)
                    symbol = symbols.Item(i);
            // Classes are no layers; symbol folders are placed by the library itself.
            if (!symbol || SymbolTypeCode::IsLibraryOnly(symbol->eType()))
                continue;
            auto layer = std::make_shared<clsLayer>();
            layer->setSymbolData(symbol);
            // Frames count from 1, so the key frame is kept from starting below that.
            layer->Add(std::max(1, m_state.SelFrame1));
            // A collection of one layer lets the loop test and the paste function serve here as
            // they do for the clipboard.
            LayerCollection one;
            one.Add(layer);
            QString name, path;
            // Unlike mnuPasteLayer_Click, a loop drops only this symbol; those after it are still
            // placed.
            if (pasteWouldLoop(one, m_state.colEditLayer.get(), name, path)) {
                MsgBox(QStringLiteral("循環参照になります。\r\nイベントに追加できません。\r\n\r\n「") + m_lblEditName->text() +
                           QStringLiteral("」\r\n") + path,
                       Msg::Exclamation, QStringLiteral("循環参照"));
                continue;
            }
            // Both the count and the folder test must be taken before the paste, which can move
            // another layer to row at. The range check covers an empty table, where at is 1 and
            // the count 0.
            const qint32 count = layers.Count();
            const bool intoFolder = into && at >= 1 && at <= count && layers.Item(at)->isFolderLayer();
            const qint32 index = vantor::PasteLayers(layers, one, at, into, after);
            // Works out the row of the new layer. With 5 rows before, an index of 6 means it was
            // appended, so last is the new count, 6. An index of 2 gives 3 when the layer went
            // after that row or into its folder, and otherwise 2.
            last = index > count ? layers.Count() : index + (after || intoFolder ? 1 : 0);
            // Every further layer goes right after the one before it.
            at = last;
            after = true;
            into = false;
        }
        // Counting rows leaves out the symbols that were skipped. When none was placed the
        // selection stays as it is.
        added = layers.Count() - before;
        if (added != 0)
            ChangeSelectIndex(last, 0, 1);
    });
    return added;
}

// ---- the layer dialog ----

void frmMain::mnuLayerProperty_Click()
{
    guarded(QStringLiteral("Sub mnuLayerProperty_Click()"), [this] {
        // Holding the pointer keeps this layer alive and the target of the edits, whatever
        // EditLayer becomes while the dialog is open.
        const std::shared_ptr<clsLayer> layer = m_state.EditLayer;
        if (!CanRemoveLayer() || !layer)
            return;
        // Library indexes start at 1, so 0 stands for a layer without a symbol.
        const qint32 oldIndex = layer->SymbolData() ? layer->SymbolData()->Index() : 0;
        frmLayerProperty dialog(this);
        dialog.setInstanceName(layer->InstanceName());
        dialog.setLayerName(layer->LayerName());
        dialog.setClippingDepth(layer->ClippingDepth());
        dialog.SetLayerType(*layer, m_project.colSymbol());
        dialog.setSymbolIndex(oldIndex);
        // A class's record keeps no layer names.
        if (m_state.blCanvasHidden)
            dialog.txtLayerName()->setEnabled(false);
        if (!runLayerPropertyDialog || !runLayerPropertyDialog(dialog))
            return;

        // Only a different index inside the library counts. With 8 symbols and an old index of 3,
        // choosing 5 is a change, while 3, 0 and 9 are not.
        const bool symbolChanged = dialog.SymbolIndex() != oldIndex && dialog.SymbolIndex() >= 1 &&
                                   dialog.SymbolIndex() <= m_project.colSymbol()->Count();
        // Compared now, while the layer still holds its old depth.
        const bool depthChanged = dialog.ClippingDepth() != layer->ClippingDepth();
        const bool structural = symbolChanged || depthChanged;
        if (structural) {
            bool full = true;
            if (symbolChanged) {
                // A symbol of another kind rebuilds the layer's objects as that kind.
                layer->setSymbolData(m_project.colSymbol()->Item(dialog.SymbolIndex()));
            } else if (layer->ClippingDepth() != 0 && dialog.ClippingDepth() != 0) {
                // A mask stays a mask: the quick render suffices.
                full = false;
            }
            // Stored after the test above, which needs the old depth: going from 2 to 4 takes the
            // quick render, going from 0 to 4 or from 4 to 0 the full one.
            layer->setClippingDepth(dialog.ClippingDepth());
            // Another symbol, of any type, is redrawn whole below: the row
            // and the panel show the symbol's name, and the panel's layout
            // may follow the symbol itself (a static text takes an effect,
            // a dynamic one does not).
            if (!symbolChanged) {
                if (full)
                    ShowEditSWFBitmap(0);
                else
                    ShowEditSWFBitmap2();
            }
        }
        // Name edits apply also when the layer's kind changed with them.
        const bool layerNameChanged = !m_state.blCanvasHidden && dialog.LayerName() != layer->LayerName();
        // While the canvas is hidden the layer name is left out of the comparison, but an edited
        // instance name still counts.
        const bool namesChanged = layerNameChanged || dialog.InstanceName() != layer->InstanceName();
        if (namesChanged) {
            layer->setInstanceName(dialog.InstanceName());
            if (layerNameChanged)
                layer->setLayerName(dialog.LayerName());
            DispEditData();
            // Read again after the symbol may have been replaced, so the caption goes to the panel
            // of the layer's present kind.
            const qint32 type = layer->SymbolData() ? layer->SymbolData()->eType() : 0;
            if (FramePanel *panel = panelOfLayerType(type)) {
                const SymbolPtr symbol = AsSymbolData(layer->SymbolData());
                panel->setFrameCaption((symbol ? symbol->TypeTextEx() : QString()) + QStringLiteral(": ") +
                                       layer->LayerNameView());
            }
        }
        // Comes after the symbol, depth and names are stored, so the full redraw shows all of
        // them.
        if (symbolChanged)
            ChangeSelectIndex(m_state.SelIndex1, 0, 1);
        // One undo step covers every edit made in the dialog; accepting it unchanged adds none.
        if (structural || namesChanged)
            AddUndoRedoData(1, QString());
    });
}

// ---- view switches ----

void frmMain::chkLayerVisible_Click()
{
    if (!m_state.colEditLayer)
        return;
    const bool visible = m_chkLayerVisible->isChecked();
    LayerCollection &layers = *m_state.colEditLayer;
    bool changed = false;
    for (qint32 i = 1; i <= layers.Count(); ++i) {
        const auto &layer = layers.Item(i);
        // The background is left out only as the last row: of 4 rows with the background at the
        // bottom, rows 1 to 3 follow the switch.
        if (i == layers.Count() && isType(layer, SymbolTypeCode::BackGround))
            continue;
        // Only layers that differ are written, and the flag keeps a click without effect from
        // redrawing or adding an undo step.
        if (layer->Visible(true) != visible) {
            layer->setVisible(true, visible);
            changed = true;
        }
    }
    if (!changed)
        return;
    DispDataTbl();
    ShowEditSWFBitmap(0);
    AddUndoRedoData(1, QString());
}

// Only the ruler's display changes, so no undo step is added, unlike the visibility switch, which
// edits the layers.
void frmMain::chkTimeMode_Click()
{
    // The ruler is painted again over the rows, which stay as they are.
    DrawTimeLine(false);
}

} // namespace vantor
