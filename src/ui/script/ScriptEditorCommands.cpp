#include "ui/script/ScriptEditorCommands.h"

#include "ui/script/frmScriptEditor.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/WindowCommands.h"

namespace vantor {

namespace {
constexpr int NoScript = 4;
}

void RegisterScriptEditorCommands()
{
    registerWindowCommand(QStringLiteral("mnuScriptEditor"), [] {
        guarded(QStringLiteral("Sub mnuScriptEditor_Click()"), [] {
            const bool fresh = frmScriptEditor::loaded() == nullptr;
            frmScriptEditor *editor = frmScriptEditor::ShowScriptEditor();
            if (fresh && !editor->frmFrame())
                editor->SetScriptText(NoScript, QString());
        });
    });
}

} // namespace vantor
