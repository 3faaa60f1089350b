#pragma once
// What the main window and the frame panels use of the script editor. The
// editor registers itself when it loads and clears the registration when
// it unloads, so a null link means "not loaded".
#include <QString>

class QWidget;

namespace vantor {

class FramePanel;

class ScriptEditorLink {
public:
    virtual ~ScriptEditorLink() = default;
    // kind 0 a frame action, 3 a class, 4 none (the editor is disabled).
    virtual void SetScriptText(int kind, const QString &text) = 0;
    // The panel that receives the script on OK (frmFrame); null clears it.
    virtual void setFrmFrame(FramePanel *panel) = 0;
    virtual void setScriptType(int kind) = 0;
    virtual QWidget *window() = 0;
    virtual bool docking() const = 0;
    // A panel's "edit script" button: the floating editor comes in front,
    // restored when minimised, and takes the activation.
    virtual void bringToFront() {}

    // The editor options changed (the options dialog): the main window calls
    // these four in this order. The editor re-reads its settings.
    virtual void SetCtrlCharPrm() {}
    virtual void SetTab2SpaceWidth() {}
    virtual void ReflashRTF(const QString &fontName, int fontSize)
    {
        (void)fontName;
        (void)fontSize;
    }
    virtual void ChangeColor() {}
};

void setScriptEditorLink(ScriptEditorLink *editor);
ScriptEditorLink *scriptEditorLink();

} // namespace vantor
