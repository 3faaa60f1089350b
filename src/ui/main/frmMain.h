#pragma once
// The program's one main window: the owner of the open project, the edited
// timeline and its selection, and the shell around them (menus, toolbar,
// splitters, the canvas panel, the key-frame area, the name and status
// lines). Dialogs, panels and editors reach it only through
// MainWindowServices. Its code is split by role so each part can grow on
// its own:
//   frmMain.cpp                construction, the services, the name/status lines
//   frmMainStartup.cpp         start-up stages, activation, hand-off, shutdown
//   frmMainSettings.cpp        the app.ini keys read at start and written at exit
//   frmMainLayout.cpp          tiling, splitters, canvas tool buttons
//   frmMainCanvas.cpp          the canvas: render, view, zoom, grid, hover
//   frmMainCanvasEdit.cpp      dragging the selection on the canvas, its menu
//   frmMainProject.cpp         New, Open, Save, Save As, caption, recent files
//   frmMainImport.cpp          importing another project's symbols
//   frmMainAuthoring.cpp       authoring and the previews
//   frmMainLibrary.cpp         the library window's dock, rows placed on layers
//   frmMainLayers.cpp          the layer table's commands, the view switches
//   frmMainKeyFrames.cpp       the key-frame commands and the key-frame panel
//   frmMainTimeline.cpp        the edited timeline, selected rows, predicates
//   frmMainTimelineView.cpp    the layer table and timeline as drawn
//   frmMainTimelineMouse.cpp   the timeline under the mouse and keys
//   frmMainTimelineTable.cpp   the layer table under the mouse and keys
//   frmMainTimelineWaves.cpp   the sound work files the timeline's waves read
//   frmMainSearch.cpp          the project-wide script search's hits
//   frmMainShortCuts.cpp       shortcuts and hot keys
//   frmMainUndo.cpp            undo recording, undo and redo
//   frmMainTools.cpp           the help file, the jump-to-frame command
// Headless pieces: MainState (src/project), MainLayout, StartupLog,
// CommandLinePath; chrome: MainMenus, MainToolBar; the splash: frmLoad.
#include "model/timeline/TimelineSource.h"
#include "project/KeyFrameEdits.h"
#include "project/MainState.h"
#include "platform/instance.h"
#include "project/ProjectState.h"
#include "ui/main/CanvasGeometry.h"
#include "ui/main/LayerTableRows.h"
#include "ui/main/MainLayout.h"
#include "ui/main/StartupLog.h"
#include "ui/library/frmTVSprite.h"
#include "ui/main/clsDragMove.h"
#include "ui/main/frmLoad.h"
#include "ui/controls/PictureBox.h"
#include "ui/shell/MainWindowServices.h"

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QLocalServer;
class QScrollBar;

namespace vantor {

class CanvasEvents;
class UpDownControl;
class clsUpDown;
class CanvasProgress;
class CanvasView;
class DragSession;
class EditMovieRender;
using LayerTableDropMark = LayerTableRows::Indicator;
class MainMenus;
class MainToolBar;
class PictureBox;
class SwfPlayer;
class StringBuffer;
class clsCmdPictureBox;
class clsFrame;
class clsEditBounds;
class clsLayerObject;
class clsLayerObjElement;
class clsUndoRedo;
class clsLScrollBar;
class clsSplitter;
class frmLoad;
class frmLayerProperty;
class frmSymbolList;

class KeyFrameEditPanel;
class frmVPJImport;
class MainHotKeys;
struct ScriptSearchHit;

class frmMain : public QMainWindow, public MainWindowServices {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // "Vantor Ver.0.8.1 for Linux".
    static QString ApplicationTitle();
    static QString EditionTag();
    static QString MainCaption();

    // ---- start-up and shutdown ----
    // The start-up stages; false when one failed (the failure has been
    // reported and the window closed).
    bool Form_Load(const QString &commandLine = QString());
    // The first activation opens the project the command line names.
    void Form_Activate();
    // Losing activation applies the focused box's entry.
    void Form_Deactivate();
    // A second start's command line; dropped while a dialog is modal.
    void Form_LinkExecute(const QString &commandText);
    // Listens for later starts (false when another instance listens).
    bool listenForHandOffs();
    // Asks to save and releases everything; false: the window stays open.
    bool Form_QueryUnload();
    // What start-up logged so far, and the steps shutdown ran, in order.
    const StartupLog &startupLog() const { return m_log; }
    const QStringList &shutdownSteps() const { return m_shutdownSteps; }
    bool unloaded() const { return m_unloaded; }

    // ---- project commands ----
    // Opens a project file (stored path; empty asks for one) after the
    // change question; the first activation, later starts' hand-offs and
    // the recent list reach it. Replaceable for tests.
    std::function<bool(const QString &path)> OpenProject;
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveNew_Click();
    // The change question of New, Open and closing: false stops the command.
    bool AskToSaveChanges();
    // Every history (main, sprites, classes) and the modified mark count as saved.
    void ClearModifiedState();
    void AddRecentFile(const QString &path);
    void BuildRecentFileMenu();
    void OpenRecentFile(int index);
    void m_CmdSave_Leave();
    // The caption of a project with a file: "Vantor [path]".
    static QString ProjectCaption(const QString &storedPath);

    // ---- undo ----
    bool IsProjectModified() const;
    void setProjectModified(bool on) { m_modified = on; }
    // Records a step of layers into history, creating it when null.
    void AddUndoRedoData2(std::shared_ptr<clsUndoRedo> &history, const std::shared_ptr<LayerCollection> &layers,
                          const std::shared_ptr<TimelineSymbol> &sprite, qint32 mode) override;
    // 0 undo, 1 redo.
    void mnuUndoRedo_Click(int index);
    const std::shared_ptr<clsUndoRedo> &activeUndoRedo() const { return m_cUndoRedo; }
    bool undoEnabled() const { return m_undoEnabled; }
    bool redoEnabled() const { return m_redoEnabled; }

    // ---- the edited timeline ----
    // -1 the main timeline, else the library position of a sprite or class
    // (0 changes nothing); objIndexOut receives the object index clamped.
    void SetLayers(qint32 index, qint32 row, qint32 objectIndex, qint32 *objIndexOut = nullptr) override;
    // Switches with an undo record in scope "All"; 0 only redraws the table.
    void ChangeSprite(qint32 menuId);
    // The name label's pop-up: texts and command ids (an empty text is a separator).
    QList<QPair<QString, qint32>> SpriteMenuItems() const;
    void PopupSpriteMenu();
    qint32 HoverLayerIndex() const { return m_hoverLayerIndex; }
    VbColor editNameBackColor() const { return m_editNameBack; }
    void ChangeSelectIndex(qint32 index, qint32 objIndex, qint32 count) override;
    bool CanCopyKeyFrames() const;
    bool CanPasteKeyFrames() const;
    bool CanCopyLayers() const;
    bool CanRemoveLayer() const;
    qint32 GetFirstSelectedRow() const;
    qint32 GetLastSelectedRow() const;
    // The key-frame clipboard (made by the first key-frame copy).
    std::shared_ptr<Collection<std::shared_ptr<clsLayerObject>>> &colCopyKeyFrame() { return m_colCopyKeyFrame; }
    // True when a fixed last span moved its end to the new length.
    bool GetLastFrame();
    qint32 LastFrame() const { return m_lastFrame; }
    void SetTimeLineScrollMax();
    // Where the temporary movies go (stored form, ending in "\").
    QString GetWorkFolder() const;

    // ---- key-frame and layer commands, the key-frame panel (frmMainKeyFrames.cpp, frmMainLayers.cpp) ----
    // A key frame at SelFrame1 of the current layer (one undo step); false
    // when one starts there already or spans cannot be added here.
    bool AddKeyFrame();
    bool IsKeyFrameAtSelFrame() const;
    // Spans may be added: not while a class's timeline is edited (its
    // record keeps one row per layer).
    bool CanAddKeyFrames() const;
    bool CanShiftFrames() const;
    void mnuCopyKeyFrames_Click();
    void mnuCutKeyFrames_Click();
    bool mnuRemoveKeyFrames_Click();
    void mnuPasteKeyFrames_Click(KeyFramePaste how);
    void mnuShiftFrames_Click(bool right, bool allLayers);
    qint32 CopyFrameCount() const { return m_copyFrameCount; }
    // Copies of the selected rows, folders with their contents.
    std::shared_ptr<LayerCollection> CopyLayers();
    // Inserts copies of layers at index (see LayerEdits); returns index.
    qint32 PasteLayers(const LayerCollection &layers, qint32 index, bool blFolder, bool blAfter);
    // Removes the selected rows; the first removed index, 0 for none.
    qint32 RemoveLayers();
    bool CanPasteLayers() const;
    bool CanInsertLayers() const;
    // A new label (2), action (10) or folder (16) layer at the selected row.
    void mnuAddLayer_Click(qint32 symbolType);
    void mnuCopyLayer_Click();
    void mnuCutLayer_Click();
    void mnuPasteLayer_Click();
    bool mnuRemoveLayer_Click();
    void mnuLayerProperty_Click();
    // Shows the layer dialog modally; false when it was cancelled.
    // Replaceable for tests.
    std::function<bool(frmLayerProperty &dialog)> runLayerPropertyDialog;
    void chkLayerVisible_Click();
    void chkTimeMode_Click();
    QCheckBox *chkLayerVisible() const { return m_chkLayerVisible; }
    QCheckBox *chkTimeMode() const { return m_chkTimeMode; }
    KeyFrameEditPanel &keyFramePanel() const { return *m_keyFramePanel; }

    // ---- authoring and previews ----
    void mnuAuthoring_Click();
    // The preview movie (anchors collects the anchor labels); "" after a failure.
    QString MkPreviewSWF(StringBuffer *anchors);
    void mnuPreViewBrowse_Click();
    void mnuPreViewStandAlone_Click();
    void m_CmdPreview_Click();

    // ---- project import, shortcuts, tool commands (frmMainImport.cpp, frmMainShortCuts.cpp, frmMainTools.cpp) ----
    void mnuVPJImport_Click();
    // Shows the import dialog modally; false when it was cancelled.
    // Replaceable for tests.
    std::function<bool(frmVPJImport &dialog)> runImportDialog;
    // Binds the shortcut file's keys to the menu items (and the library
    // window's); the next activation after the shortcut editor does it again.
    void InitShortCutMenus();
    void InvalidateShortCutMenus() override { m_shortCutsBound = false; }
    // Registers the hot keys while this or the library window is active,
    // drops them otherwise.
    void HotKeyFnc() override;
    bool blCanvasHidden() const override { return m_state.blCanvasHidden; }
    // Runs the command of that id under its guard; 0 runs nothing.
    void RunShortCutCommand(qint32 commandId);
    MainHotKeys &hotKeys() const { return *m_hotKeys; }
    void mnuHelpShow_Click();
    void mnuJump_Click();

    // ---- chrome ----
    void ShowEditName();
    void SetCanvasVisible(bool visible);
    void ShowStatusText(const QString &text);
    QString statusText() const { return m_statusText; }
    void setUndoRedoEnabled(bool undo, bool redo);

    // ---- layout ----
    void Form_Resize();
    void MovefraSymbolWidth();
    void MovefraCanvasSize() override;
    const MainGeometry &geometryRecord() const { return m_geo; }
    void m_CmdCanvasFull_Click();
    void m_CmdEditVisible_Click();
    void m_CmdShowLineScale_Click();
    void m_CmdCanvasContext_Click();
    bool fullCanvas() const { return m_geo.fullCanvas; }
    // Runs a splitter's move as a drag would (position in pixels).
    void moveSplitter(int number, int position);

    // ---- canvas ----
    void ShowEditSwf2();
    void DrawFlashToBuffer();
    // The layer of another layer's object under a canvas point, or 0.
    qint32 GetCanvasObjectAt(float x, float y);
    // The view geometry as the canvas shows it now.
    CanvasGeometry canvasGeometry() const;
    EditMovieRender &editMovie() { return *m_editMovie; }
    CanvasView &canvasView() { return *m_canvasView; }
    // ---- editing on the canvas (frmMainCanvasEdit.cpp) ----
    // The selection overlay (part of the canvas view).
    clsEditBounds &editBounds();
    // The pointer code the canvas shows (0 the default arrow, 99 custom).
    qint32 canvasPointer() const { return m_canvasPointer; }
    // The movement-point commands of the canvas menu.
    void mnuAddTweenPoint_Click();
    void mnuChangeTPType_Click();
    void mnuInputTweenPoint_Click();
    void mnuRemoveTweenPoint_Click();
    void mnuRemoveTPAll_Click();

    // ---- layer table and timeline view (frmMainTimelineView.cpp) ----
    // The header band of the table and the ruler of the timeline, painted
    // into the boxes' background pictures.
    void DrawLayerTable();
    void DrawTimeLine(bool clearFirst);
    // The shown rows redrawn in place: the table's with their selection
    // codes, the timeline's at the scroll bar's frame and the line scale.
    void DispAllData();
    void DispAllTimeLine();
    void RedrawTimeLineRows();
    void RedrawLayerSelection();
    bool IsSelectedRow(qint32 index) const;
    // which 0 sets the anchor frame, anything else the moving end.
    void SetSelFrame(int which, qint32 frame);
    void mnuDispAllLine_Click();
    qint32 DispTopIndex() const { return m_dispTopIndex; }
    qint32 DispBottomIndex() const { return m_dispBottomIndex; }

    // ---- sound waves on the timeline (frmMainTimelineWaves.cpp) ----
    // The waveform display in use: the setting as the window last took it.
    bool WaveDisplayOn() const { return m_waveDisplay; }
    // The options closed with OK: a waveform setting that changed is taken;
    // turned on, the sounds without a work file get one first; then the
    // timeline's shown rows are redrawn.
    void ApplyWaveDisplay();
    // Makes the work file of every sound of the library that wants its wave
    // and has none; true when at least one was made.
    bool MakeMissingSoundWorkFiles();

    // ---- timeline input (frmMainTimelineMouse.cpp) ----
    // Buttons 1 left, 2 right (0 none on moves); shift 1 Shift, 2 Ctrl, 4 Alt.
    void picTimeLine_MouseDown(int button, int shift, float x, float y);
    void picTimeLine_MouseMove(int button, int shift, float x, float y);
    void picTimeLine_MouseUp(int button, int shift, float x, float y);
    void picTimeLine_DblClick();
    void picTimeLine_LostFocus();
    void picTimeLine_KeyDown(int keyCode, int shift);
    // What the press on the timeline is doing until the next press.
    enum class TimeLineGesture { None, SelRow, SelBounds, Prev, Disable };
    TimeLineGesture timeLineGesture() const { return m_timeLineGesture; }
    // The tip of the key frame under the pointer ("" for none).
    QString timeLineTipText() const { return m_timeLineTip; }
    bool IsKeyFrameAt(qint32 frame) const;

    // ---- layer-table input (frmMainTimelineTable.cpp) ----
    // x -1: the timeline's press makes the layer of row y current.
    void picDataTbl_MouseDown(int button, int shift, float x, float y);
    void picDataTbl_MouseMove(int button, int shift, float x, float y);
    void picDataTbl_MouseUp(int button, int shift, float x, float y);
    void picDataTbl_DblClick();
    void picDataTbl_KeyDown(int keyCode, int shift);
    // Something dragged over the table at (x, y); state 1: it left.
    void picDataTbl_DragOver(int x, int y, int state);
    // The dragged rows dropped at (x, y): moved, or copied with copy.
    void picDataTbl_DragDrop(int x, int y, bool copy);
    // Moves (copies) the selected rows to the drop position; true when the
    // timeline changed (the moved rows are then selected).
    bool MoveLayers(qint32 refAbove, qint32 refBelow, bool into, bool below, bool copy);
    // Library symbols (by ID) dropped at y of the table become new layers
    // there, one undo step; returns how many layers were added.
    qint32 DropSymbolsOnLayerTable(const QList<qint32> &symbolIds, int y);
    // The library window's selected rows dropped at (x, y) of the table
    // become layers there (folders as layer folders), one undo step;
    // returns how many layers were added.
    qint32 DropLibraryRowsOnLayerTable(int x, int y);
    // Files and folders from the desktop dropped at (x, y) of the table
    // (the drop mark follows them there through picDataTbl_DragOver): they
    // become library symbols after the last one and are placed as layers
    // there, one undo step; returns how many layers were added.
    qint32 DropFilesOnLayerTable(const QStringList &hostPaths, int x, int y);
    // Places the symbols at the layer position (into the folder there with
    // blFolder, after it with blAfter); returns how many layers it added.
    // Replaceable: the library brings its own.
    std::function<qint32(qint32 position, const QList<qint32> &symbolIds, bool blFolder, bool blAfter)> AddToLayer;
    // The row drag running now, if any.
    DragSession *rowDrag() const { return m_rowDrag; }
    QWidget *lblDragItem() const { return m_lblDragItem; }
    LayerTableDropMark dropIndicator() const { return m_dropIndicator; }
    // The line-scale panel hears the pointer at (x, y) of its own.
    void picLineScale_MouseMove(int button, float x, float y);

    // ---- parts ----
    MainState &state() { return m_state; }
    const MainState &state() const { return m_state; }
    MainMenus &menus() { return *m_menus; }
    MainToolBar &toolBar() { return *m_toolBar; }
    SwfPlayer &canvasPlayer() { return *m_canvasPlayer; }
    frmLoad *splash() const { return m_splash; }

    // ---- widgets (the names the rest of the window uses) ----
    PictureBox *picFraSymbol() const { return m_picFraSymbol; }
    PictureBox *picDataTbl() const { return m_picDataTbl; }
    PictureBox *picBackTimeLine() const { return m_picBackTimeLine; }
    PictureBox *picTimeLine() const { return m_picTimeLine; }
    QScrollBar *hscTimeLine() const { return m_hscTimeLine; }
    QScrollBar *vscDataTbl() const { return m_vscDataTbl; }
    PictureBox *picLineScale() const { return m_picLineScale; }
    QLabel *lblEditName() const { return m_lblEditName; }
    QLabel *lblSelFrame() const { return m_lblSelFrame; }
    PictureBox *picFraCanvas() const { return m_picFraCanvas; }
    PictureBox *picBackCanvas() const { return m_picBackCanvas; }
    PictureBox *picCanvas() const { return m_picCanvas; }
    QScrollBar *hscCanvas() const { return m_hscCanvas; }
    QScrollBar *vscCanvas() const { return m_vscCanvas; }
    PictureBox *picCanvasTools() const { return m_picCanvasTools; }
    PictureBox *picCanvasProgress() const { return m_picCanvasProgress; }
    QComboBox *cboCanvasScale() const { return m_cboCanvasScale; }
    PictureBox *picStatus() const { return m_picStatus; }
    PictureBox *picToolBars() const { return m_picToolBars; }
    QCheckBox *chkVisibleForwardLayer() const { return m_chk[0]; }
    QCheckBox *chkVisibleBackLayer() const { return m_chk[1]; }
    QCheckBox *chkGrid() const { return m_chk[2]; }
    QCheckBox *chkGridAdsorp() const { return m_chk[3]; }
    QCheckBox *chkEditTweenLine() const { return m_chk[4]; }
    QWidget *imgSplitter(int number) const { return m_imgSplitter[number - 1]; }
    clsSplitter *splitter(int number) const { return m_splitter[number - 1]; }
    clsCmdPictureBox *m_CmdCanvasFull() const { return m_cmdCanvasFull.get(); }
    clsCmdPictureBox *m_CmdEditVisible() const { return m_cmdEditVisible.get(); }
    clsCmdPictureBox *m_CmdShowLineScale() const { return m_cmdShowLineScale.get(); }
    clsCmdPictureBox *m_CmdCanvasContext() const { return m_cmdCanvasContext.get(); }
    clsLScrollBar *lineScale() const { return m_lscLineScale; }
    QWidget *fraSymbolList() const { return m_picFraSymbol; }

    // ---- MainWindowServices ----
    ProjectState &project() override { return m_project; }
    std::shared_ptr<LayerCollection> colEditLayer() const override { return m_state.colEditLayer; }
    std::shared_ptr<clsLayer> EditLayer() const override { return m_state.EditLayer; }
    qint32 editIndex() const override;
    qint32 CanvasWidth() const override { return m_state.CanvasWidth; }
    qint32 CanvasHeight() const override { return m_state.CanvasHeight; }
    void AddUndoRedoData(qint32 mode, const QString &tag) override;
    // The history of a project just opened begins with the main timeline as
    // the file holds it: made again from its text when an undo returns
    // there, not copied now (a copy of a large project costs more than
    // drawing it).
    void StartUndoOfOpenedFile(std::shared_ptr<const TimelineSource> mainTimeline);
    void AddLibraryUndoStep(std::shared_ptr<UndoSideChange> change, bool onMainTimeline) override;
    void markProjectModified() override { m_modified = true; }
    void ShowEditSWFBitmap(qint32 frame) override;
    void ShowEditSWFBitmap2() override;
    void ShowEditSwf() override;
    void DispEditData() override;
    void DispEditTimeLine() override;
    void DispDataTbl() override;
    void RefreshFgrdSymbol() override;
    void RefreshFontAdmin() override;
    void SetTextSize(clsPropertyText &text) override;
    void SetCanvasSize(qint32 width, qint32 height) override;
    bool SetBitmapData(clsPropertyBmp &bitmap, const QString &file) override;
    void ShowEditFrame() override;
    void ApplyOptions(qint32 gridWidth, bool canvasBlank, bool previousCanvasAA) override;
    void FrameRateChanged() override;
    QString editNameCaption() const override;
    QString MkPreviewSWF() override { return MkPreviewSWF(nullptr); }
    qint32 PreviewWidth() const override { return m_state.blCanvasHidden ? m_project.MainWidth() : CanvasWidth(); }
    qint32 PreviewHeight() const override { return m_state.blCanvasHidden ? m_project.MainHeight() : CanvasHeight(); }
    void setEditNameCaption(const QString &caption) override;
    void beginModal() override { ++m_state.modalDepth; }
    void endModal() override { --m_state.modalDepth; }
    bool blShowModal() const override { return m_state.blShowModal(); }
    void setBlEditBounds(bool on) override { m_state.blEditBounds = on; }
    void setBlHotKeyEnable(bool on) override { m_state.blHotKeyEnable = on; }
    bool chkTween() const override;
    quint32 canvasBackgroundColor() const override;
    void SetNumTextBox(QLineEdit *box, int mode, const QVariant &min, const QVariant &max) override;
    QWidget *mainWidget() override { return this; }
    QWidget *picEditFrame() override { return m_picEditFrame; }
    QWidget *picFraScriptEditor() override { return m_picFraScriptEditor; }
    void setFraScriptEditorCaption(const QString &caption) override;
    void Form_KeyDown(int &keyCode, int &shift) override;
    void setLastActivatedForm(QWidget *form) override { m_lastActive = form; }
    QWidget *lastActivatedForm() const override { return m_lastActive; }
    void ValidateFocusedInput() override;
    void setEditorRefocusPending(bool on) override { m_editorRefocus = on; }
    void SeekScriptText(QString &text, bool whole, int compare, bool &found) override;
    void SeekScriptTextRev(QString &text, bool whole, int compare, bool &found) override;
    // the library window (frmMainLibrary.cpp)
    qint32 SelIndex1() const override { return m_state.SelIndex1; }
    qint32 SelIndex2() const override { return m_state.SelIndex2; }
    void setSelIndex(qint32 first, qint32 second) override;
    qint32 SelFrame1() const override { return m_state.SelFrame1; }
    std::shared_ptr<LayerCollection> colCopyLayer() const override { return m_state.colCopyLayer; }
    std::shared_ptr<clsUndoRedo> mainUndoRedo() const override { return m_state.mainUndoRedo; }
    QWidget *symbolListHost() override { return m_picFraSymbol; }
    void setSymbolListDocked(bool docked) override;

    // ---- the library window ----
    frmSymbolList *symbolList() const { return m_symbolList; }
    // Places the library rows row1..row2 as layers (the layer table's drop
    // and the library's "レイヤーに追加"); the caller records the undo step.
    qint32 AddLibraryRowsToLayer(qint32 layerPosition, qint32 row1, qint32 row2, bool intoFolder, bool after);
    // The sprite tree at the cursor (a right click on lblEditName); a second
    // call while it is open only moves it.
    void ShowSpriteTree();
    frmTVSprite *spriteTree() const { return m_spriteTree; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    void runStages();
    void reportStartFailure(int number, const QString &description);
    void LoadMainSettings();
    void SaveMainSettings();
    void InitToolTips();
    void InitSplitters();
    void CreateCanvasTools();
    void StartupLayout();
    void applyGeometry();
    // Each key-frame panel gets the height of the key-frame area.
    void resizeFramePanels();
    void removeWorkFiles();
    void ReleaseFrameForms();
    // The canvas's objects and the handlers of its switches.
    void InitCanvas();
    void cboCanvasScale_Click();
    void chkEditTweenLine_Click();
    void chkVisibleLayer_Click(QCheckBox *box);
    void mnuCanvasBlank_Click();
    void mnuCurFrameDisp_Click();
    void mnuMouseSelect_Click();
    void picCanvas_Leave();
    void picCanvas_Wheel(int notches);
    void picCanvas_MouseDown(int button, int shift, float x, float y);
    void picCanvas_MouseMove(int button, int shift, float x, float y);
    void picCanvas_MouseUp(int button, int shift, float x, float y);
    void picCanvas_DblClick(float x, float y);
    void picCanvas_KeyDown(int key, int shift);
    void picCanvas_KeyPress(int key);
    void picCanvas_LostFocus();
    void ZoomCanvasAtCursor(float x, float y);
    void setCanvasPointer(qint32 pointer);
    void registerTweenPointCommands();
    // The real element of the current layer's selected span, or none.
    std::shared_ptr<clsLayerObjElement> selectedElement() const;
    void step(const QString &name) { m_shutdownSteps << name; }
    bool openProjectFile(const QString &path);
    void readHandOffs();
    // One whole message of a later start: opened after the socket's handler.
    // Queues the request's opening and answers whether it was taken.
    instance::HandOff takeHandOff(const QString &message);
    // A modal window is open or the window is loading.
    bool handOffsRefused() const;
    void setActiveUndoRedo(const std::shared_ptr<clsUndoRedo> &history);
    void m_cUndoRedo_OnUndo(bool enable);
    void m_cUndoRedo_OnRedo(bool enable);
    std::shared_ptr<TimelineSymbol> editSymbol() const;
    void setEditNameBackColor(VbColor color);
    bool lblEditNameEvent(QEvent *event);
    bool saveTo(const QString &path);
    void commonPreparation();
    void registerProjectCommands();
    void registerImportCommand();
    void registerShortCutCommands();
    void registerToolCommands();
    // Selects a search hit and brings its row into view; false for no hit.
    bool showSearchHit(const ScriptSearchHit &hit);
    // key-frame and layer commands
    void registerKeyFrameCommands();
    void registerLayerCommands();
    void buildKeyFrameWidgets();
    // ---- layer table and timeline view ----
    void buildTimeLineView();
    void startTimeLineView();
    void timeLineViewResized();

    ProjectState m_project;
    MainState m_state;
    MainGeometry m_geo;
    StartupLog m_log;
    QStringList m_shutdownSteps;
    bool m_modified = false;
    std::shared_ptr<clsUndoRedo> m_cUndoRedo;
    bool m_undoEnabled = false, m_redoEnabled = false;
    std::shared_ptr<TimelineSymbol> m_editSymbol;
    qint32 m_hoverLayerIndex = 0;
    qint32 m_lastFrame = 1;
    VbColor m_editNameBack = 0;
    std::shared_ptr<Collection<std::shared_ptr<clsLayerObject>>> m_colCopyKeyFrame;
    bool m_unloaded = false;
    // key-frame and layer commands, the key-frame panel
    qint32 m_copyFrameCount = 0;
    KeyFrameEditPanel *m_keyFramePanel = nullptr;
    QCheckBox *m_chkLayerVisible = nullptr, *m_chkTimeMode = nullptr;
    bool m_editorRefocus = false;
    bool m_inLayout = false;
    QString m_statusText;
    QPointer<QWidget> m_lastActive;
    bool m_shortCutsBound = false;
    MainHotKeys *m_hotKeys = nullptr;

    MainMenus *m_menus = nullptr;
    MainToolBar *m_toolBar = nullptr;
    SwfPlayer *m_canvasPlayer = nullptr;
    QPointer<frmLoad> m_splash;
    QLocalServer *m_handOffServer = nullptr;

    QWidget *m_client = nullptr;
    PictureBox *m_picFraSymbol = nullptr, *m_picDataTbl = nullptr, *m_picBackTimeLine = nullptr,
               *m_picTimeLine = nullptr, *m_picLineScale = nullptr, *m_picLScLineScale = nullptr,
               *m_picFraCanvas = nullptr, *m_picBackCanvas = nullptr, *m_picCanvas = nullptr,
               *m_picCanvasTools = nullptr, *m_picCanvasProgress = nullptr, *m_picFraScriptEditor = nullptr,
               *m_picEditFrame = nullptr, *m_picStatus = nullptr, *m_picToolBars = nullptr,
               *m_picCmdCanvasFull = nullptr, *m_picCmdEditVisible = nullptr, *m_picCmdShowLineScale = nullptr,
               *m_picCmdCanvasContext = nullptr;
    QScrollBar *m_hscTimeLine = nullptr, *m_vscDataTbl = nullptr, *m_hscCanvas = nullptr, *m_vscCanvas = nullptr;
    QLabel *m_lblEditName = nullptr, *m_lblSelFrame = nullptr;
    QComboBox *m_cboCanvasScale = nullptr;
    QCheckBox *m_chk[5] = {};
    QWidget *m_imgSplitter[5] = {};
    clsSplitter *m_splitter[5] = {};
    clsLScrollBar *m_lscLineScale = nullptr;
    std::unique_ptr<clsFrame> m_fraCanvas, m_fraSymbol, m_fraScriptEditor;
    // The program's one spin control and the binding that lends it to the
    // numeric box with the focus.
    UpDownControl *m_UpDown1 = nullptr;
    std::unique_ptr<clsUpDown> m_inUpDown;
    std::unique_ptr<clsCmdPictureBox> m_cmdCanvasFull, m_cmdEditVisible, m_cmdShowLineScale, m_cmdCanvasContext;
    std::unique_ptr<EditMovieRender> m_editMovie;
    std::unique_ptr<CanvasView> m_canvasView;
    std::unique_ptr<CanvasProgress> m_canvasProgress;
    CanvasEvents *m_canvasEvents = nullptr;
    frmSymbolList *m_symbolList = nullptr;
    QPointer<frmTVSprite> m_spriteTree;
    void LoadSymbolList();
    void RefreshSymbolList();
    clsDragMove m_dragMove;
    qint32 m_canvasPointer = 0;
    bool m_panActive = false; // a left press on empty canvas began a pan

    // ---- layer table and timeline view ----
    qint32 m_dispTopIndex = 1, m_dispBottomIndex = 0;
    QSize m_drawnTableSize, m_drawnTimeLineSize;

    // ---- sound waves ----
    void buildSoundWaves();
    // A row asked for the work file of a sound while it drew: it is made
    // once the drawing is over, and the rows are drawn again.
    void requestSoundWorkFile(const std::shared_ptr<TimelineSymbol> &symbol);
    void makeRequestedSoundWorkFiles();
    // One sound's work file with the progress window; false when none was made.
    bool makeSoundWorkFile(const std::shared_ptr<TimelineSymbol> &symbol);
    bool m_waveDisplay = false;
    bool m_makingWorkFiles = false;
    std::vector<std::weak_ptr<TimelineSymbol>> m_requestedWorkFiles;
    // Sounds whose work file could not be made: drawing asks no more for
    // them (switching the waves on in the options tries them again).
    std::vector<std::weak_ptr<TimelineSymbol>> m_failedWorkFiles;

    // ---- timeline and layer-table input ----
    void buildTimeLineInput();
    void timeLineHover(int x, int y);
    void drawScrubLine(int x);
    void popupMenu(const QString &name, QWidget *over, int x, int y);
    // Up (-1) or down (1) to the next shown layer, scrolling it into view.
    void stepLayerRow(int direction);
    void startRowDrag(qint32 index, int shift, int y);
    void rowDragMoved(const QPoint &globalPos);
    void rowDragEnded(const QPoint &globalPos, bool dropped, bool copy);
    void drawDropMark(const LayerTableDropMark &mark);
    qint32 placeSymbolLayers(qint32 position, const QList<qint32> &symbolIds, bool blFolder, bool blAfter);
    // Where symbols dropped at (x, y) of the table go, as AddToLayer takes
    // it; the drop mark is erased first. False when the point lies beside
    // the table, there is no timeline, or a class's (script layers only) is
    // edited.
    bool symbolDropPlace(int x, int y, qint32 &position, bool &into, bool &after);
    // The library's row drag outside its grid: over the table it shows the
    // drop mark, released there it places the rows.
    void libraryRowsOver(QWidget *target, const QPoint &pos);
    void libraryRowsDropped(QWidget *target, const QPoint &pos);
    bool overDataTbl(QWidget *target, const QPoint &pos, QPoint &tablePos) const;
    TimeLineGesture m_timeLineGesture = TimeLineGesture::None;
    QString m_timeLineTip;
    qint32 m_timeLineTipRow = 0;
    // The layer-table press: the row whose visibility or folder box was
    // pressed (0 none), and the moves still to skip.
    qint32 m_boxRow = 0;
    qint32 m_pressSkip = 0;
    LayerTableDropMark m_dropIndicator;
    bool m_overTable = false;
    int m_dragStartY = 0, m_dragLabelTop = 0;
    DragSession *m_rowDrag = nullptr;
    QWidget *m_lblDragItem = nullptr;
};

} // namespace vantor
