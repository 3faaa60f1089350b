#include "ui/script/ScriptEditorCommands.h"

#include "foundation/LoadedForms.h"
#include "ui/script/frmKeywordEdit.h"
#include "ui/script/frmScriptEditor.h"
#include "ui/script/frmSnippetEdit.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/ModalDialog.h"
#include "ui/shell/WindowCommands.h"

namespace vantor {

namespace {
constexpr int NoScript = 4;

QWidget *owner()
{
    MainWindowServices *main = mainWindow();
    return main ? main->mainWidget() : nullptr;
}
} // namespace

void RegisterScriptEditorCommands()
{
    registerWindowCommand(QStringLiteral("mnuScriptEditor"), [] {
        guarded(QStringLiteral("Sub mnuScriptEditor_Click()"), [] {
            // The item is ticked while the editor is loaded: choosing it
            // then closes the editor, and a docked editor's panel goes too.
            if (IsFormLoaded(QString::fromLatin1(frmScriptEditor::FormName))) {
                if (frmScriptEditor *editor = frmScriptEditor::loaded())
                    editor->close();
                MainWindowServices *main = mainWindow();
                QWidget *panel = main ? main->picFraScriptEditor() : nullptr;
                if (panel && panel->isVisible()) {
                    panel->hide();
                    main->MovefraCanvasSize();
                }
                return;
            }
            const bool fresh = frmScriptEditor::loaded() == nullptr;
            frmScriptEditor *editor = frmScriptEditor::ShowScriptEditor();
            if (!fresh || editor->frmFrame())
                return;
            editor->SetScriptText(NoScript, QString());
            // The panel of the current span binds itself and hands over its
            // script (the frame action's, the clip's or the button's), now
            // that there is an editor to take it.
            MainWindowServices *main = mainWindow();
            if (main && main->EditLayer())
                main->ShowEditFrame();
        });
    });
    registerWindowCommand(QStringLiteral("mnuEditScriptKeyword"), [] {
        guarded(QStringLiteral("Sub mnuEditScriptKeyword_Click()"), [] {
            frmKeywordEdit dialog(owner());
            runModal(dialog);
        });
    });
    registerWindowCommand(QStringLiteral("mnuSnippet"), [] {
        guarded(QStringLiteral("Sub mnuSnippet_Click()"), [] {
            frmSnippetEdit dialog(owner());
            runModal(dialog);
        });
    });
}

} // namespace vantor
