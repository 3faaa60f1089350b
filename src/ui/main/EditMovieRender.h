#pragma once
// The canvas road: the edited frame compiled into the one-frame movie
// "_edit.swf" in the work folder, loaded into the canvas player and drawn
// 1:1 into the back buffer (the full render), or only the selected object's
// placement rewritten in the movie kept from the last full render (the
// quick render). Owns the edit movie, the back buffer, the kept placement
// and the hit-test list; reads the edited timeline from MainState and the
// project. No widgets: the window shows the buffer (CanvasView).
#include "authoring/EditFrameDefinitions.h"
#include "authoring/mdlSWFAuthoring.h"
#include "swf/SWFWorkFile.h"
#include "ui/main/EditFrameInputs.h"
#include "ui/controls/clsPicture.h"

#include <QByteArray>
#include <QImage>
#include <QMetaObject>
#include <QString>
#include <memory>

namespace vantor {

class MainState;
class ProgressDisplay;
class ProjectState;
class SwfPlayer;
class clsLayer;
class clsSWFAdmin;
class clsSWFTagPlaceObject;

class EditMovieRender {
public:
    static constexpr const char *EditSwfName = "_edit.swf";

    EditMovieRender(MainState &state, ProjectState &project, SwfPlayer &player);
    ~EditMovieRender();

    // What the canvas tool bar and the panels tell a render.
    struct Switches {
        bool forwardLayers = false; // chkVisibleForwardLayer
        bool backLayers = false;    // chkVisibleBackLayer
        // The background panel's bars as 0xRRGGBB while it shows them; -1 none.
        qint32 liveBackColor = -1;
        ProgressDisplay *progress = nullptr;
    };

    // A new edit movie and back buffer for a stage (MainState's canvas
    // size and margin), the player sized and its quality from the settings.
    void SetCanvasSize(qint32 width, qint32 height);

    // The full render; frame 0 lets the selection choose. False when the
    // movie could not be written: the back buffer keeps the previous frame.
    bool ShowEditSWFBitmap(qint32 frame, const Switches &switches);
    // What the quick render did.
    enum class Quick { Rendered, BufferOnly, FullRender, Failed };
    // The quick render; FullRender when the caller must run the full one
    // (the cursor-frame switch), BufferOnly when nothing was kept to patch.
    Quick ShowEditSWFBitmap2();

    // The folder the temporary movies go to, in the stored form with its
    // trailing "\": the project's folder when "flgPrevPrjPath" is on and the
    // project has a path (the user's cache folder when the project's folder
    // takes no files), else the program's (or the per-user) folder.
    static QString GetWorkFolder(const QString &projectPath, bool flgPrevPrjPath);
    QString GetWorkFolder() const;
    // The player shows the file at the work folder anew.
    void LoadEditSwf();
    // The player's picture into the back buffer, 1:1; on a screen of more
    // device pixels than pixels also at the screen's resolution (the fine
    // buffer), so the canvas shows edges and text as sharp as the widgets.
    void DrawFlashToBuffer();

    // The quick render's rewrite of the kept placement from the selected
    // span's element of layer selIndex of layers.
    static void PatchPlacement(clsSWFTagPlaceObject &place, const LayerCollection &layers, qint32 selIndex,
                               qint32 swfVersion);
    // The frame a full render of frame shows (frame 0: the rule of the
    // cursor-frame switch and the selected span, 1 without either).
    static qint32 ChosenFrame(qint32 frame, const MainState &state);
    // Every pixel of the premultiplied picture is of full alpha: the back
    // buffer then takes the picture as it is.
    static bool IsOpaque(const QImage &image);

    clsPicture &CanvasBuffer() { return m_buffer; }
    // The back buffer's picture at the screen's device pixel ratio (its
    // devicePixelRatio set); null at a ratio of 1, before the first render
    // and past the size bound.
    const QImage &FineCanvasBuffer() const { return m_fine; }
    clsSWFAdmin &EditMovie() { return *m_movie; }
    const std::shared_ptr<clsSWFTagPlaceObject> &keptPlacement() const { return m_kept; }
    const std::shared_ptr<PlaceObjectCollection> &CanvasPlaceObjects() const { return m_placeObjects; }
    qint32 DisplayedFrame() const { return m_displayedFrame; }
    const EditFrameDefinitions &KeptDefinitions() const { return m_definitions; }

private:
    // The path of this render; an older file elsewhere is deleted (a
    // failure to delete is reported and leaves it). The work folder is the
    // one found for the last render while the project's path and the
    // setting stand: finding it asks the file system whether folders take
    // files, several waits on every step along the timeline.
    QString nextPath();
    // After a failed write: the work folder is forgotten, so that the next
    // path finds it anew. True when it was the kept one, for the write to
    // be tried once more at once; a folder just found is left to the next
    // render.
    bool foundFolderAnew();
    // The player shows the movie just written there (the work folder's, in
    // the stored form).
    void loadEditSwf(const QString &path);
    // The player shows m_written, the movie just written to path, unless it
    // shows that movie already, untouched since it was loaded: the same
    // frame drawn again is not read and set up anew.
    void showWritten(const QString &path, const QByteArray &before);
    // The stage colour, which the player keeps across movies: setting it
    // leaves the shown movie as it is.
    void setStageColour(qint32 colour);
    // The work file and the player no longer hold m_written.
    void forgetWritten();
    void reportSaveFailure(int number, const QString &description);
    // Shows a failure unless it is the one told last.
    void tellFailure(const QString &text);

    MainState &m_state;
    ProjectState &m_project;
    SwfPlayer &m_player;
    std::unique_ptr<clsSWFAdmin> m_movie;
    clsPicture m_buffer;
    QImage m_fine;
    // The back buffer's key as the player left it: the player draws the
    // next frame's changes over its picture only while it is the same.
    qint64 m_drawnKey = 0;
    std::shared_ptr<clsSWFTagPlaceObject> m_kept;
    std::shared_ptr<PlaceObjectCollection> m_placeObjects;
    qint32 m_displayedFrame = 0;
    // The failure told last; empty once a movie has been written.
    QString m_toldFailure;
    // Writes the movie of every full render, by way of a spare file kept
    // beside it (which goes with the canvas).
    SWFWorkFile m_workFile;
    // The bytes of the movie the last full render wrote to m_writtenPath.
    QByteArray m_written;
    QString m_writtenPath;
    // The player shows m_written as loaded: nothing has changed it since.
    bool m_playerShowsWritten = false;
    QMetaObject::Connection m_playerChanged;
    // What m_written was compiled from: while it holds, a full render
    // neither compiles nor writes nor loads the frame again.
    EditFrameInputs m_compiled;
    // The characters of m_movie kept from the last compile: a step to a
    // frame that names the same ones makes only its placements.
    EditFrameDefinitions m_definitions;
    // The work folder found last, for that project path and setting.
    QString m_workFolder, m_workFolderProject;
    bool m_workFolderSetting = false;
    // The path of this render came from the kept work folder.
    bool m_keptFolderUsed = false;
    // The stage colour set last (-1 none yet).
    qint32 m_stageColour = -1;
    // How often the player told of a change, and how often it had when the
    // back buffer was drawn last (with the screens' ratio of then): while
    // both stand, the buffer holds the player's picture.
    quint64 m_playerUpdates = 0;
    quint64 m_drawnUpdates = ~quint64(0);
    qreal m_drawnRatio = 0;
};

} // namespace vantor
