#pragma once
// The two doors from the windows into movie authoring, and the state of the
// run under way that the rest of authoring reads: MakeSWF compiles a whole
// timeline with the library into a movie file; MakeEditSWF writes the
// one-frame movie of one frame that the editing canvas shows.
#include "foundation/Collection.h"
#include "model/timeline/TimelineSymbol.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace vantor {

class EditFrameDefinitions;
class clsEffectData;
class clsFontAdmin;
class clsSWFAdmin;
class clsSWFTagPlaceObject;
class ProgressDisplay;
class StringBuffer;
class SWFWorkFile;

using PlaceObjectCollection = Collection<std::shared_ptr<clsSWFTagPlaceObject>>;
// Loaded effect templates keyed by their title.
using EffectCache = Collection<std::shared_ptr<clsEffectData>>;

// The run state. A run is one call of MakeSWF or MakeEditSWF.
// The movie of the MakeSWF run under way (frame scripts, symbol definitions
// and text effects file into it); none outside a run. Nested sprite movies
// leave it on the outer movie.
extern clsSWFAdmin *CurrentSWFAdmin;
// Folder of the movie MakeEditSWF writes, with its trailing "\"; link symbols
// on the canvas resolve against it. Kept after the run.
extern QString OutputFolder;
// The symbols text effects animate, and the effect compiler's template
// caches of the kinds in, out and loop: they exist only during MakeSWF.
extern std::shared_ptr<SymbolCollection> EffectWorkSymbols;
extern std::shared_ptr<EffectCache> EffectInCache;
extern std::shared_ptr<EffectCache> EffectOutCache;
extern std::shared_ptr<EffectCache> EffectLoopCache;
// True while the effect compiler defines an effect's sprite; clip-action
// messages are then shown only while blShowScriptError is True, and showing
// one clears it, so an effect reports at most one.
extern bool blEffectCompiling;
extern bool blShowScriptError;
// The library of the MakeSWF run under way (none outside a run), through
// which a timeline is named in messages.
extern const SymbolCollection *CurrentLibrary;
// Scripts of the run under way that did not compile (told or not).
extern qint32 ScriptErrorCount;

// A script of the run did not compile: counted, and shown as every script
// error is (titled "スクリプトエラー") unless shown is false.
void ReportScriptError(const QString &text, bool shown = true);

// Compiles layers (the main timeline, or a previewed sprite's layers) with
// the library into the movie file at outputPath. backColor is 0xRRGGBB; the
// anchor buffer (or none) receives the anchor labels' names, each followed
// by a tab. blExport defines the exported symbols, into frame 1 with
// blExportTop, else into frame 2 (frame 1 in a one-frame movie). Errors
// reach the caller; the run state is cleared on every exit. A timeline of
// more frames than a movie holds (clsSWFAdmin::MaxFrameCount) is refused
// (ErrNo::Overflow) before anything is made. blWorkFile writes a movie the
// program makes again whenever it needs it (the previews') as a work file:
// not forced to the disk before it is renamed into place. With
// scriptsCompiled given, the movie is written only when every script of the
// run compiled (a movie without its actions would pass for the project's),
// and scriptsCompiled tells whether they did.
void MakeSWF(qint32 width, qint32 height, float frameRate, const SymbolCollection &library,
             const LayerCollection &layers, const std::shared_ptr<clsFontAdmin> &fonts,
             const QString &outputPath, ProgressDisplay *progress, bool blCompress, qint32 backColor,
             StringBuffer *anchors, bool blExport, bool blExportTop, bool blWorkFile = false,
             bool *scriptsCompiled = nullptr);
// The same movie as bytes, for a caller that decides itself whether and
// where they are written; scriptsCompiled, when given, tells whether every
// script of the run compiled.
QByteArray MakeSWFBytes(qint32 width, qint32 height, float frameRate, const SymbolCollection &library,
                        const LayerCollection &layers, const std::shared_ptr<clsFontAdmin> &fonts,
                        ProgressDisplay *progress, bool blCompress, qint32 backColor, StringBuffer *anchors,
                        bool blExport, bool blExportTop, bool *scriptsCompiled = nullptr);

// Writes the canvas movie of frame into the caller's movie (already given
// its size, rate, version and fonts) and saves it to outputPath. Shows the
// layers firstLayer to lastLayer (-1: to the last one). others is emptied and
// then holds the placements of the shown layers other than currentLayer;
// returns the current layer's placement (none when it shows nothing there).
// Every error is shown as a message, or handed to the caller in failure when
// given (the canvas tells a repeated failure once); the result is then what
// was made, and succeeded (when given) tells whether the movie was written.
// written, when given, receives the movie's bytes; when it holds exactly
// them already (the movie the caller last had written to outputPath) and
// the file is there, the file is not written again. workFile, when given,
// writes the file (the caller writing the same path frame after frame).
// kept, when given, holds the characters of the caller's movie from one
// compile to the next: while nothing of the model has changed and the frame
// names the same characters, only its placements are made; the movie is
// the one a whole compile writes, byte for byte.
std::shared_ptr<clsSWFTagPlaceObject> MakeEditSWF(clsSWFAdmin &movie, const SymbolCollection &library,
                                                  const LayerCollection &layers, qint32 currentLayer,
                                                  qint32 frame, const QString &outputPath,
                                                  qint32 firstLayer, qint32 lastLayer,
                                                  std::shared_ptr<PlaceObjectCollection> &others,
                                                  ProgressDisplay *progress, bool *succeeded = nullptr,
                                                  QString *failure = nullptr, QByteArray *written = nullptr,
                                                  SWFWorkFile *workFile = nullptr,
                                                  EditFrameDefinitions *kept = nullptr);

// A Windows RGB value (red in the low byte) from 0xRRGGBB, and back.
constexpr qint32 SwapRedBlue(qint32 color)
{
    return (color & 0xFF00) | ((color & 0xFF) << 16) | ((color >> 16) & 0xFF);
}

} // namespace vantor
