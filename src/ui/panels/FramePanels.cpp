#include "ui/panels/FramePanels.h"

#include "ui/panels/frmFrameAction.h"
#include "ui/panels/frmFrameBackGround.h"
#include "ui/panels/frmFrameLabel.h"
#include "ui/panels/frmFrameSound.h"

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
    registerFramePanel(kind, form.get());
    loaded().push_back({kind, std::move(form)});
}
} // namespace

void LoadFramePanels()
{
    if (!loaded().empty())
        return;
    load(FramePanelKind::BackGround, std::make_unique<frmFrameBackGround>());
    load(FramePanelKind::Label, std::make_unique<frmFrameLabel>());
    load(FramePanelKind::Action, std::make_unique<frmFrameAction>());
    load(FramePanelKind::Sound, std::make_unique<frmFrameSound>());
}

void UnloadFramePanels()
{
    for (Loaded &l : loaded()) {
        l.form->undock();
        registerFramePanel(l.kind, nullptr);
    }
    loaded().clear();
}

} // namespace vantor
