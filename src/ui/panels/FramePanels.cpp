/*
 * Owns the key-frame panels and decides which of them serves the selected span. The panels live in
 * one static list, while the registry holds plain pointers to them, so loading and unloading must
 * keep the two in step. DockSelectedSpan works through the registry alone: it undocks what is
 * registered, looks up layer and span, maps the span type to a panel and docks that.
 */
#include "ui/panels/FramePanels.h"

#include "ui/panels/frmFrameAction.h"
#include "ui/panels/frmFrameBackGround.h"
#include "ui/panels/frmFrameBitmap.h"
#include "ui/panels/frmFrameLabel.h"
#include "ui/panels/frmFrameSound.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/ScriptEditorLink.h"

#include <memory>
#include <vector>

namespace vantor {

namespace {
struct Loaded {
    FramePanelKind kind;
    std::unique_ptr<FramePanelForm> form;
};

std::vector<Loaded> &loaded()
{
    static std::vector<Loaded> forms;
    return forms;
}

void load(FramePanelKind kind, std::unique_ptr<FramePanelForm> form)
{
    // Registration comes first because form is empty once it has been moved into the list.
    registerFramePanel(kind, form.get());
    loaded().push_back({kind, std::move(form)});
}
} // namespace

void LoadFramePanels()
{
    // A second call does nothing while panels are loaded; after UnloadFramePanels they can be
    // loaded again.
    if (!loaded().empty())
        return;
    load(FramePanelKind::BackGround, std::make_unique<frmFrameBackGround>());
    load(FramePanelKind::Bitmap, std::make_unique<frmFrameBitmap>());
    load(FramePanelKind::Label, std::make_unique<frmFrameLabel>());
    load(FramePanelKind::Action, std::make_unique<frmFrameAction>());
    load(FramePanelKind::Sound, std::make_unique<frmFrameSound>());
}

bool FramePanelOfType(qint32 symbolType, FramePanelKind &kind)
{
    switch (symbolType) {
    case SymbolTypeCode::BackGround: kind = FramePanelKind::BackGround; return true;
    case SymbolTypeCode::FrameLabel: kind = FramePanelKind::Label; return true;
    case SymbolTypeCode::Sound: kind = FramePanelKind::Sound; return true;
    case SymbolTypeCode::FrameAction: kind = FramePanelKind::Action; return true;
    default:
        // The types with a panel of their own are handled above; other placed types share the
        // bitmap panel. When the result is false, kind is left as it was.
        if (!SymbolTypeCode::IsPlaced(symbolType))
            return false;
        kind = FramePanelKind::Bitmap;
        return true;
    }
}

FramePanel *DockSelectedSpan(bool classTimeline)
{
    constexpr int NoScriptKind = 4;
    for (FramePanelKind kind : {FramePanelKind::BackGround, FramePanelKind::Bitmap, FramePanelKind::Label,
                                FramePanelKind::Action, FramePanelKind::Sound})
        if (FramePanel *panel = framePanel(kind))
            panel->undock();
    MainWindowServices *main = mainWindow();
    const std::shared_ptr<clsLayer> layer = main ? main->EditLayer() : nullptr;
    const std::shared_ptr<clsLayerObject> span = layer ? layer->SelectObject() : nullptr;
    // Stays null for a layer symbol that is no clsSymbolData, and is passed to dock like that.
    const auto symbol = layer ? std::dynamic_pointer_cast<clsSymbolData>(layer->SymbolData()) : nullptr;
    const bool folder = layer && layer->SymbolData() && layer->SymbolData()->eType() == SymbolTypeCode::LayerFolder;
    if (!layer || (folder && !classTimeline)) {
        if (ScriptEditorLink *editor = scriptEditorLink()) {
            editor->setFrmFrame(nullptr);
            editor->SetScriptText(NoScriptKind, QString());
        }
        return nullptr;
    }
    FramePanelKind kind = FramePanelKind::Action;
    // While a class is edited the test stops at its first part, so kind stays Action whatever the
    // span's type, and a missing span does not end the call here.
    if (!classTimeline && (!span || !FramePanelOfType(span->SymbolType(), kind)))
        return nullptr;
    FramePanel *panel = framePanel(kind);
    // While a class is edited with no span selected, the action panel is returned without being
    // docked.
    if (panel && span)
        panel->dock(span, symbol, classTimeline);
    return panel;
}

void UnloadFramePanels()
{
    for (Loaded &l : loaded()) {
        // The area goes back to its form and the registry entry is cleared before the list
        // destroys the forms; otherwise the registry would point at deleted panels.
        l.form->undock();
        registerFramePanel(l.kind, nullptr);
    }
    loaded().clear();
}

} // namespace vantor
