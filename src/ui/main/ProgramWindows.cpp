#include "ui/main/ProgramWindows.h"

#include "ui/filters/frmColorEdit.h"
#include "ui/options/OptionWindowCommands.h"
#include "ui/options/PreviewWindowCommands.h"
#include "ui/panels/FramePanels.h"
#include "ui/properties/PropertyDialogs.h"
#include "ui/script/ScriptEditorCommands.h"

namespace vantor {

void RegisterProgramWindows()
{
    // The symbol property dialogs the library window's commands open.
    registerPropertyDialogs();
    // Their colour swatches open the program's colour chooser.
    frmColorEdit::RegisterAsColorPicker();
    // The Window menu's preview and trace windows.
    RegisterPreviewWindowCommands();
    // The Edit menu's script editor.
    RegisterScriptEditorCommands();
    // The options, movie properties and other windows of the Tools, Window
    // and Help menus.
    RegisterOptionWindowCommands();
    LoadFramePanels();
}

} // namespace vantor
