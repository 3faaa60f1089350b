/*
 * Registers the preview and trace commands. Preview has the main window build a SWF, then opens
 * the preview window on the resulting path; trace just shows its window.
 */
#include "ui/options/PreviewWindowCommands.h"

#include "ui/options/frmPreView.h"
#include "ui/options/frmTrace.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/WindowCommands.h"

namespace vantor {

void RegisterPreviewWindowCommands()
{
    registerWindowCommand(QStringLiteral("mnuPreView"), [] {
        guarded(QStringLiteral("Sub mnuPreView_Click()"), [] {
            MainWindowServices *main = mainWindow();
            if (!main)
                return;
            // Declared outside the block so that it outlives the modal scope, which ends before
            // the preview window opens.
            QString path;
            {
                // The build runs modal: a second instance's hand-off waits.
                ModalScope modal(main);
                path = main->MkPreviewSWF();
            }
            // An empty path means there is nothing to show.
            if (path.isEmpty())
                return;
            frmPreView::ShowPreviewWindow(path, main->PreviewWidth(), main->PreviewHeight());
        });
    });
    registerWindowCommand(QStringLiteral("mnuTraceShow"), [] {
        guarded(QStringLiteral("Sub mnuTraceShow_Click()"), [] { frmTrace::ShowTraceWindow(); });
    });
}

} // namespace vantor
