#pragma once
// What the dialogs, panels and editors use of the main window: the project
// and the editing state, undo recording, the canvas and table redraws, the
// host widgets that docked panels and the script editor are re-parented
// into, the key handler and the script search. The main window implements
// it; window tests use a recording fake, so every window can be built and
// tested before (and without) the real main window.
#include "model/timeline/TimelineSymbol.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>

class QLineEdit;
class QWidget;

namespace vantor {

class ProjectState;
class clsLayer;
class clsPropertyBmp;
class clsPropertyText;
class clsFontAdmin;
class clsUndoRedo;
class UndoSideChange;

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // ---- the project and the editing state ----
    virtual ProjectState &project() = 0;
    // The layers of the timeline being edited (the main timeline's, or the
    // edited sprite's, button's or class's).
    virtual std::shared_ptr<LayerCollection> colEditLayer() const = 0;
    // The current layer; null when the edited timeline is empty.
    virtual std::shared_ptr<clsLayer> EditLayer() const = 0;
    // Index of the symbol whose timeline is edited, -1 for the main timeline.
    virtual qint32 editIndex() const = 0;
    // Pixel size of the timeline being edited (the movie or the sprite).
    virtual qint32 CanvasWidth() const = 0;
    virtual qint32 CanvasHeight() const = 0;

    // ---- changes ----
    // mode 0 starts a new history, 1 records a step, 2 a step after the
    // edited sprite changed; a non-empty tag equal to the previous call's
    // continues the newest step instead of opening one.
    virtual void AddUndoRedoData(qint32 mode, const QString &tag) = 0;
    // A change that records no undo step (property dialogs, library
    // commands, movie properties, import): Save, New and Open clear it.
    virtual void markProjectModified() = 0;

    // ---- redraws ----
    // Full canvas render of the edited timeline at a frame (0: the default).
    virtual void ShowEditSWFBitmap(qint32 frame) = 0;
    // Quick render: patches the selected object's placement only.
    virtual void ShowEditSWFBitmap2() = 0;
    // Repaints the canvas from its back buffer.
    virtual void ShowEditSwf() = 0;
    virtual void DispEditData() = 0;     // the current layer's table row
    virtual void DispEditTimeLine() = 0; // the current layer's timeline row
    virtual void DispDataTbl() = 0;      // the whole layer table and timeline
    virtual void RefreshFgrdSymbol() = 0; // the library grid
    virtual void RefreshFontAdmin() = 0;
    virtual void SetTextSize(clsPropertyText &text) = 0;
    virtual void SetCanvasSize(qint32 width, qint32 height) = 0;
    // Decodes the bitmap's file again into its definition; false on failure.
    virtual bool SetBitmapData(clsPropertyBmp &bitmap, const QString &file) = 0;
    // Docks the key-frame panel of the selection and renders the canvas.
    virtual void ShowEditFrame() = 0;
    // The caption of the label naming the edited timeline (lblEditName).
    virtual QString editNameCaption() const = 0;
    virtual void setEditNameCaption(const QString &caption) = 0;

    // ---- window state ----
    // Modal depth: while above 0 a project handed over by a second
    // instance is dropped. Use ModalScope rather than calling these.
    virtual void beginModal() = 0;
    virtual void endModal() = 0;
    virtual bool blShowModal() const = 0;
    virtual void setBlEditBounds(bool on) = 0;
    virtual void setBlHotKeyEnable(bool on) = 0;
    // The tween box of the key-frame strip (value 1 when ticked).
    virtual bool chkTween() const = 0;
    // The canvas player's background colour as 0xRRGGBB; samples use it.
    virtual quint32 canvasBackgroundColor() const = 0;
    // Binds the one shared number-box controller to a box (the pair -1, -1
    // means no range).
    virtual void SetNumTextBox(QLineEdit *box, int mode, const QVariant &min, const QVariant &max) = 0;

    // ---- host widgets ----
    // The owner of the main window's dialogs.
    virtual QWidget *mainWidget() = 0;
    // The key-frame area the frame panels are docked into.
    virtual QWidget *picEditFrame() = 0;
    // The panel the docked script editor is re-parented into; shown while
    // docked, hidden while floating.
    virtual QWidget *picFraScriptEditor() = 0;
    virtual void setFraScriptEditorCaption(const QString &caption) = 0;
    virtual void MovefraCanvasSize() = 0;

    // ---- keys, activation, search ----
    // The main window's key handler (shortcut tables, then the command).
    virtual void Form_KeyDown(int &keyCode, int &shift) = 0;
    // The window activated last (main window, panels, editors, library).
    virtual void setLastActivatedForm(QWidget *form) = 0;
    virtual QWidget *lastActivatedForm() const = 0;
    // Makes the window activated last validate its focused box.
    virtual void ValidateFocusedInput() = 0;
    // Gives the focus back to the script editor at the next activation.
    virtual void setEditorRefocusPending(bool on) = 0;
    // Searches the scripts of the edited timeline (with whole, also the
    // main timeline's) from the current row on, wrapping round; a hit
    // selects that row and object.
    virtual void SeekScriptText(QString &text, bool whole, int compare, bool &found) = 0;
    virtual void SeekScriptTextRev(QString &text, bool whole, int compare, bool &found) = 0;

    // ---- options ----
    // The options dialog closed with OK and wrote its settings: the main
    // window re-reads what it shows (the mouse-select tick, the waveform
    // display, the canvas margin, anti-aliasing and grid) and redraws.
    // gridWidth and canvasBlank are the dialog's results; previousCanvasAA
    // is flgCanvasAA as it was before the dialog opened. The script editor
    // is refreshed by the caller.
    virtual void ApplyOptions(qint32 gridWidth, bool canvasBlank, bool previousCanvasAA)
    {
        (void)gridWidth;
        (void)canvasBlank;
        (void)previousCanvasAA;
    }
    // The movie properties changed the frame rate (already stored in the
    // project): the main window redraws what shows it, the sound waves of
    // the timeline, the library's line of a selected movie and, in time
    // mode, the ruler.
    virtual void FrameRateChanged() {}

    // The shortcut editor is about to change the shortcut tables: the main
    // window binds its menus anew from the file at its next activation.
    virtual void InvalidateShortCutMenus() {}
    // The active window changed (the library window calls this on its
    // activation and deactivation): the main window's hot keys live while it
    // or the library window is active.
    virtual void HotKeyFnc() {}
    // True while a class's timeline is edited (its canvas is hidden).
    virtual bool blCanvasHidden() const { return false; }

    // ---- the library window ----
    // The selected layer rows (either end may be the larger) and the anchor
    // frame of the frame selection (the frame last clicked without Shift).
    virtual qint32 SelIndex1() const { return 1; }
    virtual qint32 SelIndex2() const { return 1; }
    virtual void setSelIndex(qint32 first, qint32 second)
    {
        (void)first;
        (void)second;
    }
    virtual qint32 SelFrame1() const { return 1; }
    // Makes the layer row the current and only selected one and redraws.
    virtual void ChangeSelectIndex(qint32 index, qint32 objIndex, qint32 count)
    {
        (void)index;
        (void)objIndex;
        (void)count;
    }
    // The layers the paste-layer command inserts; null before the first copy buffer exists.
    virtual std::shared_ptr<LayerCollection> colCopyLayer() const { return nullptr; }
    // Switches the edited timeline: -1 the main timeline, else the library
    // position of a sprite or class.
    virtual void SetLayers(qint32 index, qint32 row, qint32 objectIndex, qint32 *objIndexOut = nullptr)
    {
        (void)index;
        (void)row;
        (void)objectIndex;
        (void)objIndexOut;
    }
    // The project's one history (undo scope "All").
    virtual std::shared_ptr<clsUndoRedo> mainUndoRedo() const { return nullptr; }
    // Records one ordinary step into the active history that also undoes and
    // redoes change (the library and other timelines). onMainTimeline: the
    // edited timeline has just gone, so the step holds the main timeline.
    virtual void AddLibraryUndoStep(std::shared_ptr<UndoSideChange> change, bool onMainTimeline)
    {
        (void)change;
        (void)onMainTimeline;
    }
    // Records the layers of a timeline into a history (made when null).
    virtual void AddUndoRedoData2(std::shared_ptr<clsUndoRedo> &history, const std::shared_ptr<LayerCollection> &layers,
                                  const std::shared_ptr<TimelineSymbol> &sprite, qint32 mode)
    {
        (void)history;
        (void)layers;
        (void)sprite;
        (void)mode;
    }
    // The panel the docked library lives in (null: the library always floats);
    // showing the panel with its splitters or hiding them lays the window out again.
    virtual QWidget *symbolListHost() { return nullptr; }
    virtual void setSymbolListDocked(bool docked) { (void)docked; }

    // ---- previews ----
    // Builds the project's preview movie and returns its path (stored
    // form); empty when nothing was built. The default compiles the edited
    // timeline at the canvas size into "_preview.swf" of the work folder;
    // a failure reaches the caller.
    virtual QString MkPreviewSWF();
    // The size the preview window shows the movie at: the movie's while the
    // canvas is hidden, else that of the timeline being edited.
    virtual qint32 PreviewWidth() const { return CanvasWidth(); }
    virtual qint32 PreviewHeight() const { return CanvasHeight(); }
};

// The main window in force (the real one, or a test's fake); null before.
MainWindowServices *mainWindow();
void setMainWindow(MainWindowServices *services);

// Holds the main window's modal depth for the life of a modal dialog.
class ModalScope {
public:
    explicit ModalScope(MainWindowServices *services = mainWindow());
    ~ModalScope();
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;

private:
    MainWindowServices *m_services;
};

} // namespace vantor
