#pragma once
// The five key-frame panels (background, placed object, label, action,
// sound) as the main window sees them: each is loaded hidden at start-up
// and registers itself here; the main window re-parents the panel's editing
// area (fraEdit) into its key-frame area when a span of the panel's kind is
// selected, and gives it back before the next one.
#include <QString>
#include <QtGlobal>
#include <memory>

class QWidget;

namespace vantor {

class clsLayerObject;
class clsNumTextBox;
class clsSymbolData;

// In the order the main window gives the editing areas back.
enum class FramePanelKind { BackGround, Bitmap, Label, Action, Sound };

class FramePanel {
public:
    virtual ~FramePanel() = default;

    virtual QString FrameCaption() const = 0;
    virtual void setFrameCaption(const QString &caption) = 0;
    // The editing area that is docked.
    virtual QWidget *fraEdit() = 0;
    // Height in twips of the caption border (the background panel's is read).
    virtual qint32 BorderTop() const { return 0; }
    // Gives the editing area back to the panel's own hidden form (the first
    // step of every docking, for all five panels).
    virtual void undock() {}
    // The key-frame area's height in twips.
    virtual void Resize(qint32 heightTwips) = 0;
    // Binds the selected span and fills the panel: InitFraBackGround,
    // InitFraFrameLabel, InitFraSound, InitFraFrameAction (classTimeline
    // while a class is edited) or InitFraBitmap (with the layer's symbol).
    virtual void dock(const std::shared_ptr<clsLayerObject> &span,
                      const std::shared_ptr<clsSymbolData> &layerSymbol, bool classTimeline) = 0;
    // The shared number box passed its own check on one of this panel's
    // boxes; true when the main window is to record an undo step.
    virtual bool NumTextBox_Validate(clsNumTextBox &, bool &changed)
    {
        changed = false;
        return false;
    }
    // The script the script editor hands back (action and placed-object panels).
    virtual void setScript(const QString &) {}
    // The main window's tween box was clicked (placed-object panel).
    virtual void ChangeblTween() {}
    // A canvas drag changed the bound element: the placed-object panel shows
    // its position, base point, scales and angle again.
    virtual void ShowElementValues() {}
    // The colour the background panel's red, green and blue bars show now,
    // as 0xRRGGBB, before it is stored; -1 from every other panel.
    virtual qint32 LiveBackColor() const { return -1; }
};

void registerFramePanel(FramePanelKind kind, FramePanel *panel);
// The registered panel, or null while its window is not built.
FramePanel *framePanel(FramePanelKind kind);

} // namespace vantor
