/*
 * Runs the compile of a whole movie or of one canvas frame and writes the result. MakeSWF and
 * MakeSWFBytes hold a MakeSWFRun, which sets up the shared run state, while compileMovie defines
 * the symbols and then builds the timeline; they differ in what becomes of the movie. MakeEditSWF
 * works on the caller's movie without that run object: it tries to renew the placements alone,
 * falls back to a whole compile, and turns exceptions into a report.
 */
#include "authoring/mdlSWFAuthoring.h"

#include "authoring/DefineSymbols.h"
#include "authoring/AuthoringServices.h"
#include "authoring/EditFrame.h"
#include "authoring/TimelineCompiler.h"

#include "foundation/AppFolder.h"
#include "foundation/Paths.h"
#include "foundation/VantorError.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsEffectData.h"
#include "model/timeline/TimelineLength.h"
#include "model/timeline/clsLayer.h"
#include "platform/MessageSink.h"
#include "swf/clsSWFAdmin.h"
#include "swf/SWFWorkFile.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <exception>

namespace vantor {

clsSWFAdmin *CurrentSWFAdmin = nullptr;
QString OutputFolder;
std::shared_ptr<SymbolCollection> EffectWorkSymbols;
std::shared_ptr<EffectCache> EffectInCache;
std::shared_ptr<EffectCache> EffectOutCache;
std::shared_ptr<EffectCache> EffectLoopCache;
bool blEffectCompiling = false;
bool blShowScriptError = false;
qint32 ScriptErrorCount = 0;
const SymbolCollection *CurrentLibrary = nullptr;

void ReportScriptError(const QString &text, bool shown)
{
    // Counted even when not shown, since scriptsCompiled is decided by this count alone.
    ++ScriptErrorCount;
    if (shown)
        MsgBox(text, Msg::Critical, QStringLiteral("スクリプトエラー"));
}

namespace {

// The run state of MakeSWF for the length of one run. Whatever way the run
// ends, the state goes back to idle, so a failed run cannot leave the next
// one with a stale movie or suppressed messages.
class MakeSWFRun {
public:
    MakeSWFRun()
    {
        // Fresh collections for each run, so no template or work symbol is carried over from the
        // one before.
        EffectWorkSymbols = std::make_shared<SymbolCollection>();
        EffectInCache = std::make_shared<EffectCache>();
        EffectOutCache = std::make_shared<EffectCache>();
        EffectLoopCache = std::make_shared<EffectCache>();
        blEffectCompiling = false;
        blShowScriptError = false;
        // Reset only here and not in the destructor, so the count of a finished run can still be
        // read until the next one starts.
        ScriptErrorCount = 0;
    }
    ~MakeSWFRun()
    {
        // When a compile throws, the movie is destroyed while this pointer still names it; the run
        // object lives in the caller and clears it here.
        CurrentSWFAdmin = nullptr;
        CurrentLibrary = nullptr;
        // Emptied before the pointers are dropped, so the contents go even if something else still
        // shares a collection.
        for (auto *c : {EffectInCache.get(), EffectOutCache.get(), EffectLoopCache.get()})
            if (c)
                c->Clear();
        if (EffectWorkSymbols)
            EffectWorkSymbols->Clear();
        EffectWorkSymbols.reset();
        EffectInCache.reset();
        EffectOutCache.reset();
        EffectLoopCache.reset();
        blEffectCompiling = false;
        blShowScriptError = false;
    }
    MakeSWFRun(const MakeSWFRun &) = delete;
    MakeSWFRun &operator=(const MakeSWFRun &) = delete;
};

// Prepares the library's symbols for a new set of definitions, so it has to run before anything is
// defined. Items that are not symbol data are skipped. The placement-only path of MakeEditSWF
// leaves it out, because there the characters of the last compile stay in use.
void initDefineIDs(const SymbolCollection &library)
{
    for (int i = 1; i <= library.Count(); ++i)
        if (auto symbol = AsSymbolData(library.Item(i)))
            symbol->InitDefineID();
}

// The whole movie of a MakeSWF run, ready to be written while the run lasts.
std::unique_ptr<clsSWFAdmin> compileMovie(const MakeSWFRun &, qint32 width, qint32 height, float frameRate,
                                          const SymbolCollection &library, const LayerCollection &layers,
                                          const std::shared_ptr<clsFontAdmin> &fonts, ProgressDisplay *progress,
                                          bool blCompress, qint32 backColor, StringBuffer *anchors, bool blExport,
                                          bool blExportTop)
{
    const qint32 frameCount = LastShownFrame(layers);
    // Refused before the movie allocates its frames.
    if (frameCount > clsSWFAdmin::MaxFrameCount)
        clsSWFAdmin::RaiseFrameCountOverflow(QStringLiteral("MakeSWF"), frameCount);

    auto movie = std::make_unique<clsSWFAdmin>();
    movie->SetDimension(0, width, 0, height, 0);
    movie->FrameRate = frameRate;
    movie->Ver = TargetSWFVersion();
    movie->FontAdmin = fonts;
    movie->InitSWF();
    movie->setFrameCount(frameCount);
    // 0x112233 becomes 0x332211.
    movie->BackGroundColor = SwapRedBlue(backColor);
    movie->blCompress = blCompress;
    // The movie is written once, straight after: nothing reads its
    // in-betweens back as objects.
    movie->setInBetweensWritten(true);

    // Set before the first definition, because symbol definitions, frame scripts and text effects
    // reach the movie and the library through these two globals.
    CurrentSWFAdmin = movie.get();
    CurrentLibrary = &library;
    initDefineIDs(library);
    // Definitions come before the timeline that places them. For the exports below, the last
    // argument is 1 with blExportTop, else the frame count but at least 1: 0 frames give 1, 30
    // give 30.
    DefineLayerSymbols(*movie, layers, progress);
    // A movie of no frame still keeps one, which receives the exports.
    if (blExport)
        DefineExportSymbols(*movie, library, blExportTop ? 1 : std::max<qint32>(1, frameCount));
    MakeTimeline(*movie, layers, movie.get(), POINT{}, progress, anchors);
    // Cleared before ownership passes to the caller, so the global does not outlive this
    // function's hold on the movie.
    CurrentSWFAdmin = nullptr;
    return movie;
}
// The canvas movie to outputPath unless the file holds it already (the
// same frame drawn again); written receives its bytes.
void saveEditMovie(clsSWFAdmin &movie, const QString &outputPath, QByteArray &written, SWFWorkFile *workFile)
{
    QByteArray bytes = movie.SaveToBytes();
    // Equal bytes alone are not enough: a file deleted since the last save has to be written
    // again.
    if (bytes != written || !QFileInfo::exists(toHostPath(outputPath))) {
        if (workFile)
            workFile->Write(outputPath, bytes);
        else
            clsSWFAdmin::WriteWorkFile(outputPath, bytes);
    }
    // Updated only after the write. If that throws, written still holds the earlier bytes, and the
    // next call does not take the new ones as saved.
    written = std::move(bytes);
}
} // namespace

void MakeSWF(qint32 width, qint32 height, float frameRate, const SymbolCollection &library,
             const LayerCollection &layers, const std::shared_ptr<clsFontAdmin> &fonts,
             const QString &outputPath, ProgressDisplay *progress, bool blCompress, qint32 backColor,
             StringBuffer *anchors, bool blExport, bool blExportTop, bool blWorkFile, bool *scriptsCompiled)
{
    InstallAuthoringServices();
    // Declared before the movie, so the movie is saved and destroyed while the run state still
    // exists.
    const MakeSWFRun run;
    const auto movie = compileMovie(run, width, height, frameRate, library, layers, fonts, progress, blCompress,
                                    backColor, anchors, blExport, blExportTop);
    // Without scriptsCompiled the movie is saved whatever the count of script errors.
    if (scriptsCompiled) {
        *scriptsCompiled = ScriptErrorCount == 0;
        if (!*scriptsCompiled)
            return;
    }
    if (blWorkFile)
        movie->SaveWorkFile(outputPath);
    else
        movie->Save(outputPath);
}

QByteArray MakeSWFBytes(qint32 width, qint32 height, float frameRate, const SymbolCollection &library,
                        const LayerCollection &layers, const std::shared_ptr<clsFontAdmin> &fonts,
                        ProgressDisplay *progress, bool blCompress, qint32 backColor, StringBuffer *anchors,
                        bool blExport, bool blExportTop, bool *scriptsCompiled)
{
    InstallAuthoringServices();
    const MakeSWFRun run;
    QByteArray bytes = compileMovie(run, width, height, frameRate, library, layers, fonts, progress, blCompress,
                                    backColor, anchors, blExport, blExportTop)
                           ->SaveToBytes();
    // Unlike MakeSWF, the bytes are returned even when a script failed; the caller has to look at
    // the flag. The count is read after SaveToBytes, so it covers the whole run.
    if (scriptsCompiled)
        *scriptsCompiled = ScriptErrorCount == 0;
    return bytes;
}

std::shared_ptr<clsSWFTagPlaceObject> MakeEditSWF(clsSWFAdmin &movie, const SymbolCollection &library,
                                                  const LayerCollection &layers, qint32 currentLayer,
                                                  qint32 frame, const QString &outputPath,
                                                  qint32 firstLayer, qint32 lastLayer,
                                                  std::shared_ptr<PlaceObjectCollection> &others,
                                                  ProgressDisplay *progress, bool *succeeded, QString *failure,
                                                  QByteArray *written, SWFWorkFile *workFile,
                                                  EditFrameDefinitions *kept)
{
    // Declared outside the try block so that a placement already made is still returned when a
    // later step, such as the save, fails.
    std::shared_ptr<clsSWFTagPlaceObject> result;
    if (succeeded)
        *succeeded = false;
    if (failure)
        failure->clear();
    // A failure goes either to the caller's string or to a message box, not to both.
    const auto report = [failure](const QString &text) {
        if (failure)
            *failure = text;
        else
            MsgBox(text, Msg::Exclamation);
    };
    try {
        InstallAuthoringServices();
        // Set before any compiling, since link symbols resolve against this folder.
        OutputFolder = GetFolderPath(outputPath);
        // Collected apart from others, which keeps its former placements if the compile throws.
        std::shared_ptr<PlaceObjectCollection> made;
        const EditFrameDefinitions::Settings settings{&layers, &library, firstLayer, lastLayer, outputPath};
        bool placed = false;
        if (kept && kept->Stand(movie, settings)) {
            // The frame names what the last one named: its placements alone
            // are made, over the characters the last compile defined.
            movie.InitPlacements();
            EditFrameDefinitions::Names names(kept->Expected());
            result = MakeEditFrame(movie, layers, currentLayer, frame, &movie, POINT{}, made, firstLayer, lastLayer,
                                   progress, &names);
            // The names the frame really used decide. If they do not fit the kept characters,
            // placed stays false and the whole compile below replaces this attempt.
            placed = kept->Served(movie, names);
            if (placed)
                kept->CountPlacementCompile();
        }
        if (!placed) {
            // Dropped before the movie is rebuilt, because the kept record describes characters
            // that InitSWF and the new definitions replace.
            if (kept)
                kept->Forget();
            initDefineIDs(library);
            movie.InitSWF();
            EditFrameDefinitions::Names names;
            // Discards the placements of an attempt that was not served, so the whole compile
            // starts with none.
            made.reset();
            result = MakeEditFrame(movie, layers, currentLayer, frame, &movie, POINT{}, made, firstLayer, lastLayer,
                                   progress, kept ? &names : nullptr);
            if (kept)
                kept->Remember(movie, settings, std::move(names));
        }
        // The canvas movie has its one frame even when nothing shows there.
        if (movie.FrameCount() < 1)
            movie.setFrameCount(1);
        // The old collection is emptied as well as replaced, so anyone still sharing it no longer
        // holds the former placements.
        if (others)
            others->Clear();
        others = made;
        // The next step may make the placements alone over these
        // definitions: their bytes are kept as this save writes them.
        if (kept && kept->Expected())
            movie.KeepDefinedBytes();
        if (written)
            saveEditMovie(movie, outputPath, *written, workFile);
        else
            movie.SaveWorkFile(outputPath);
        // Only after the save, so a failed write goes to the handlers, which forget the kept
        // record instead.
        if (kept)
            kept->Settle();
        // The last step: true means that compile and save both came through, or that the file
        // already held these bytes.
        if (succeeded)
            *succeeded = true;
    } catch (const VantorError &e) {
        // The movie may be half built at this point, so the next call has to compile it whole. The
        // error keeps its own number here, while other standard exceptions are reported as
        // ErrNo::InvalidCall.
        if (kept)
            kept->Forget();
        report(QStringLiteral("Err Number：") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description());
    } catch (const std::exception &e) {
        if (kept)
            kept->Forget();
        report(QStringLiteral("Err Number：") + QString::number(ErrNo::InvalidCall) + QStringLiteral("\r\n") +
               QString::fromLocal8Bit(e.what()));
    }
    return result;
}

} // namespace vantor
