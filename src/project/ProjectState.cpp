/*
 * Replaces the parts of the open project and publishes some of them. Each setter here steps
 * ModelRevision, and the SWF version and the path's folder are also passed to program-wide values,
 * so assigning those members directly would leave the two apart. The constructor builds its first
 * project through NewProject, which calls the window's hook last, once everything has been
 * replaced.
 */
#include "project/ProjectState.h"

#include "foundation/Paths.h"
#include "foundation/ProjectFolder.h"
#include "media/sound/SoundWorkFiles.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/ProjectSWFVersion.h"
#include "model/timeline/clsLayer.h"

namespace vantor {

ProjectState::ProjectState() : m_fileVersionCode(kCurrentFileVersionCode)
{
    InstallLibrarySymbolServices();
    // m_swfVersion already holds 6; the call is needed to give the program-wide value the same
    // number.
    setSWFVersion(m_swfVersion);
    NewProject();
}

void ProjectState::setColSymbol(std::shared_ptr<SymbolCollection> symbols)
{
    ModelRevision::Step();
    // Without this return, passing the collection already held would clear it and then keep it
    // empty.
    if (symbols == m_symbols)
        return;
    if (m_symbols)
        m_symbols->Clear();
    m_symbols = std::move(symbols);
}

void ProjectState::setColMainLayer(std::shared_ptr<LayerCollection> layers)
{
    ModelRevision::Step();
    m_mainLayers = std::move(layers);
}

void ProjectState::setInFontAdmin(std::shared_ptr<clsFontAdmin> admin)
{
    ModelRevision::Step();
    m_fontAdmin = std::move(admin);
}

void ProjectState::setSWFVersion(qint32 v)
{
    ModelRevision::Step();
    m_swfVersion = v;
    SetProjectSWFVersion(v);
}

void ProjectState::setProjectPath(const QString &path)
{
    ModelRevision::Step();
    m_path = path;
    // ProjectFolder() derives the folder from m_path, so the path must be stored first.
    setProjectFolder(ProjectFolder());
}

QString ProjectState::ProjectFolder() const
{
    return m_path.isEmpty() ? QString() : GetFolderPath(m_path);
}

void ProjectState::NewProject()
{
    ModelRevision::Step();
    // The work files of the project that closes go with it.
    RemoveSoundWorkFiles();
    setNextWavFileNum(1);
    setProjectPath(QString());
    auto admin = std::make_shared<clsFontAdmin>();
    admin->setblSJis(m_swfVersion < 5);
    m_fontAdmin = admin;
    setColSymbol(std::make_shared<SymbolCollection>());
    auto layers = std::make_shared<LayerCollection>();
    AddBackgroundLayer(*layers);
    m_mainLayers = layers;
    // The hook is still unset while the constructor runs, so the first project is built without
    // it.
    if (afterNewProject)
        afterNewProject();
}

void ProjectState::AddBackgroundLayer(LayerCollection &layers)
{
    auto layer = std::make_shared<clsLayer>();
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(SymbolTypeCode::BackGround);
    layer->setSymbolData(symbol);
    layer->Add(0);
    if (auto span = layer->SelectObject())
        span->setBlFixed(true);
    layers.Add(layer);
}

} // namespace vantor
