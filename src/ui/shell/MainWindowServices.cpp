#include "ui/shell/MainWindowServices.h"

#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "project/ProjectState.h"
#include "swf/format/SWFTwips.h"

namespace vantor {

namespace {
MainWindowServices *g_mainWindow = nullptr;
}

MainWindowServices *mainWindow() { return g_mainWindow; }

void setMainWindow(MainWindowServices *services) { g_mainWindow = services; }

QString MainWindowServices::MkPreviewSWF()
{
    const std::shared_ptr<LayerCollection> layers = colEditLayer();
    if (!layers)
        return QString();
    ProjectState &state = project();
    const QString path = toStoredPath(writablePath(QStringLiteral("_preview.swf")));
    // Exports go into the first frame when a symbol's own timeline is shown.
    MakeSWF(CanvasWidth() * SwfTwipsPerPixel, CanvasHeight() * SwfTwipsPerPixel, state.ProjectFrameRate(), *state.colSymbol(), *layers,
            state.inFontAdmin(), path, nullptr, false, qint32(canvasBackgroundColor() & 0xFFFFFF), nullptr, true,
            editIndex() != -1);
    return path;
}

ModalScope::ModalScope(MainWindowServices *services) : m_services(services)
{
    if (m_services)
        m_services->beginModal();
}

ModalScope::~ModalScope()
{
    if (m_services)
        m_services->endModal();
}

} // namespace vantor
