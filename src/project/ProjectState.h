#pragma once
// The open project as the main window owns it, without any window: the
// library, the main timeline, the embedded fonts, the movie's size, frame
// rate and SWF version, and the project file's path. New and Open replace it
// as a whole; the symbol services, folder operations and the project file
// work on it.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/TimelineSymbol.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace vantor {

class clsFontAdmin;
class clsLayer;

class ProjectState {
public:
    // A fresh project: one background layer, 320 x 320 pixels, 24 frames
    // per second, SWF 6.
    ProjectState();
    ProjectState(const ProjectState &) = delete;
    ProjectState &operator=(const ProjectState &) = delete;

    // The library, in library order (a symbol's Index is its position).
    const std::shared_ptr<SymbolCollection> &colSymbol() const { return m_symbols; }
    // Empties the collection held so far, then keeps the new one; setting
    // the collection already held changes nothing.
    void setColSymbol(std::shared_ptr<SymbolCollection> symbols);
    // The main timeline, top layer first; its last layer is the background.
    const std::shared_ptr<LayerCollection> &colMainLayer() const { return m_mainLayers; }
    void setColMainLayer(std::shared_ptr<LayerCollection> layers);
    const std::shared_ptr<clsFontAdmin> &inFontAdmin() const { return m_fontAdmin; }
    void setInFontAdmin(std::shared_ptr<clsFontAdmin> admin);

    qint32 MainWidth() const { return m_width; }
    void setMainWidth(qint32 v) { ModelRevision::Step(); m_width = v; }
    qint32 MainHeight() const { return m_height; }
    void setMainHeight(qint32 v) { ModelRevision::Step(); m_height = v; }
    float ProjectFrameRate() const { return m_frameRate; }
    void setProjectFrameRate(float v) { ModelRevision::Step(); m_frameRate = v; }
    // Setting it sets the program-wide ProjectSWFVersion too.
    qint32 SWFVersion() const { return m_swfVersion; }
    void setSWFVersion(qint32 v);

    // Full stored path of the project file; empty for a project never saved.
    const QString &ProjectPath() const { return m_path; }
    // Also the program-wide ProjectFolder that scripts search includes in.
    void setProjectPath(const QString &path);
    // The folder of ProjectPath with its trailing "\"; empty without a path.
    QString ProjectFolder() const;

    // The version code of the project file read last (this program's own
    // before any file is read).
    qint32 FileVersionCode() const { return m_fileVersionCode; }
    void setFileVersionCode(qint32 v) { m_fileVersionCode = v; }

    // 0: one undo history for the whole project; 1: one per sprite.
    qint32 UndoRedoType() const { return m_undoRedoType; }
    void setUndoRedoType(qint32 v) { m_undoRedoType = v; }
    bool UndoesPerSprite() const { return m_undoRedoType == 1; }

    // Run before a save builds its table: the window applies a value still
    // being typed and brings the edited timeline's last frame up to date.
    std::function<void()> beforeSave;

    // Run at the end of NewProject, also when a failed open turns the
    // project into a fresh one: the window edits the main timeline again and
    // starts a fresh undo history.
    std::function<void()> afterNewProject;

    // The model steps of New: an empty library and a main timeline of one
    // background layer, new embedded fonts, no path, the sound work-file
    // counter back at 1. The movie's size, rate and version stay.
    void NewProject();

    // Appends a background layer (its span fixed) to the collection.
    static void AddBackgroundLayer(LayerCollection &layers);

private:
    std::shared_ptr<SymbolCollection> m_symbols;
    std::shared_ptr<LayerCollection> m_mainLayers;
    std::shared_ptr<clsFontAdmin> m_fontAdmin;
    qint32 m_width = 320;
    qint32 m_height = 320;
    float m_frameRate = 24.0f;
    qint32 m_swfVersion = 6;
    QString m_path;
    qint32 m_fileVersionCode;
    qint32 m_undoRedoType = 0;
};

} // namespace vantor
