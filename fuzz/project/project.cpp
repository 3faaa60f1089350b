// The project file reader over any file: ".vpjz" when the input starts with
// the compressed form's "VPJZ", else ".vpj"; read to open (then written
// again when it was read whole) and read to import. Media named by the file
// are not read (their readers have targets of their own): the loader here
// reads nothing, and the missing-file dialog cancels.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "foundation/AppFolder.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyVector.h"
#include "project/MediaLoader.h"
#include "project/ProjectFile.h"
#include "project/ProjectState.h"

using namespace vantor;

namespace {

class NoMediaLoader : public MediaLoader {
public:
    bool SetBitmapData(clsPropertyBmp &definition, const QString &) override
    {
        definition.setWidth(16);
        definition.setHeight(8);
        return true;
    }
    bool SetVecterData(clsPropertyVector &definition, const QString &) override
    {
        definition.setWidth(40);
        definition.setHeight(30);
        return true;
    }
    qint32 SetMovieData(clsPropertyMovie &, const QString &) override { return 0; }
    bool ReadWaveMp3Info(clsPropertySound &, const QString &) override { return true; }
    bool ReadMidiInfo(clsPropertySound &, const QString &, const QString &) override { return true; }
    void ConvertSoundToWavFiles(clsSymbolData &, ProgressDisplay *) override {}
};

} // namespace

VANTOR_FUZZ_TARGET(project)
{
    static const bool installed = [] {
        fuzz::quietMessages();
        setMediaLoader(std::make_shared<NoMediaLoader>());
        return true;
    }();
    (void)installed;
    // The settings the reader keeps go to a program folder of the run's own.
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString file = fuzz::scratchFile(bytes.startsWith("VPJZ") ? QStringLiteral("p.vpjz") : QStringLiteral("p.vpj"), bytes);
    const QString previousFolder = programFolder();
    setProgramFolder(fuzz::scratchFolder());
    const QString stored = toStoredPath(file);

    ProjectState project;
    project.setProjectPath(stored);
    if (LoadProjectFile(project, stored))
        (void)SaveProjectFile(project, toStoredPath(fuzz::scratchFolder() + QStringLiteral("/again.vpj")));
    ProjectState host;
    ImportedProject imported;
    (void)LoadProjectFile(host, stored, imported);
    setProgramFolder(previousFolder);
    return 0;
}
