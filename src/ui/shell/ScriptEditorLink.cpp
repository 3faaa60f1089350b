#include "ui/shell/ScriptEditorLink.h"

namespace vantor {

namespace {
ScriptEditorLink *g_editor = nullptr;
}

void setScriptEditorLink(ScriptEditorLink *editor) { g_editor = editor; }

ScriptEditorLink *scriptEditorLink() { return g_editor; }

} // namespace vantor
