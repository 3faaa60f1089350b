#include "ui/shell/FramePanel.h"

#include <array>

namespace vantor {

namespace {
std::array<FramePanel *, 5> &panels()
{
    static std::array<FramePanel *, 5> table{};
    return table;
}
} // namespace

void registerFramePanel(FramePanelKind kind, FramePanel *panel) { panels()[size_t(kind)] = panel; }

FramePanel *framePanel(FramePanelKind kind) { return panels()[size_t(kind)]; }

} // namespace vantor
