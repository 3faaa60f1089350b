#include "ui/shell/MainWindowServices.h"

namespace vantor {

namespace {
MainWindowServices *g_mainWindow = nullptr;
}

MainWindowServices *mainWindow() { return g_mainWindow; }

void setMainWindow(MainWindowServices *services) { g_mainWindow = services; }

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
