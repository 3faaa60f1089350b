#pragma once
// What the main window keeps beside the project: the edited timeline and
// its selection, the copies of the options the canvas and the timeline read
// on every event, the window's own flags (loading, modal depth, hot keys,
// the command line still to open), the recent files, the work files to
// delete at exit and the layer clipboard. No widgets: the window, its
// helpers and tests share it.
#include "model/timeline/TimelineSymbol.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

namespace vantor {

class clsLayer;
class clsUndoRedo;

class MainState {
public:
    // How many recent files the window keeps ([RecentFile] "0" to "15").
    static constexpr int RecentFileCount = 16;
    // The canvas / script editor split when nothing sound is known.
    static constexpr float DefaultEditorRatio = 0.5f;

    MainState();

    // ---- the edited timeline ----
    std::shared_ptr<LayerCollection> colEditLayer;
    qint32 editIndex = -1; // -1: the main timeline
    std::shared_ptr<clsLayer> EditLayer;
    qint32 SelIndex1 = 1, SelIndex2 = 1;
    qint32 SelFrame1 = 1, SelFrame2 = 1;
    qint32 CanvasWidth = 320, CanvasHeight = 320;
    // Blank work area around the stage, in pixels; 0 when switched off.
    qint32 CanvasBlank = 0;
    bool blEditBounds = true;
    bool blCanvasHidden = false;

    // ---- option copies ----
    qint32 GridWidth = 10;
    bool flgMouseSelect = true;
    bool flgSameKeyFrameSelect = false;
    bool flgCursorFrameDisp = false;
    bool flgDispAllTweenLine = true;
    qint32 UndoRedoMaxCount = 128;

    // ---- window state ----
    bool blLoading = false;
    bool blLayoutReady = false;
    bool blStartFailed = false;
    bool blHotKeyEnable = false;
    // The command line kept at start and consumed by the first activation.
    QString CommandLine;
    qint32 ClickSFolderIndex = 0;
    QString EditSwfPath, PreviewSwfPath, PreviewHtmlPath;

    // Modal depth: a dialog of the main window is open while it is above 0.
    int modalDepth = 0;
    bool blShowModal() const { return modalDepth > 0; }

    // ---- recent files, most recent first; an empty entry ends the list ----
    QStringList RecentFiles;
    // The entries before the first empty one.
    QStringList recentFileList() const;

    // ---- the canvas / script editor split ----
    float ScriptEditorRatio() const { return m_editorRatio; }
    // A ratio outside (0, 1) or not a number is refused: the split keeps
    // its previous share.
    void setScriptEditorRatio(float ratio);
    // The ratio of a splitter position to the panel height; with no height
    // to divide by the previous ratio stays.
    void setScriptEditorRatio(double position, double panelHeight);
    // What app.ini gave: anything unsound reads as the default.
    static float soundEditorRatio(float stored);

    // ---- clipboards and the undo history of the whole project ----
    std::shared_ptr<LayerCollection> colCopyLayer;
    std::shared_ptr<clsUndoRedo> mainUndoRedo;

    // "メイン(SWF6,320*320,24)": the name line of the main timeline.
    static QString MainEditName(qint32 swfVersion, qint32 width, qint32 height, float frameRate);

private:
    float m_editorRatio = DefaultEditorRatio;
};

} // namespace vantor
