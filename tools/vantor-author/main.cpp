// vantor-author PROJECT --save OUT
// vantor-author PROJECT OUT.swf [--edit-frame N]
// Opens a project file (".vpj" or ".vpjz") as the program would and saves
// it again, compressed when OUT ends in ".vpjz"; or compiles it into a movie
// as the Authoring command does, or writes the canvas movie of frame N of the
// main timeline. Every message the reading, saving or compiling raises is
// printed (questions take their default answer, file dialogs are cancelled);
// the exit code is 0 on success, 1 on failure (a script that does not
// compile among them: the movie would lack its actions) and 2 for a wrong
// command line. A movie appears only when its run succeeded: a failed run
// leaves no output file, and the one that was there, if any, as it was. An
// output that is the project (for a movie) or one of its media is refused,
// naming it.
#include "authoring/AuthoringServices.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "foundation/FontList.h"
#include "foundation/SettingKeys.h"
#include "foundation/StringBuffer.h"
#include "media/sound/SoundWorkFiles.h"
#include "model/library/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"
#include "model/library/clsPropertyVector.h"
#include "platform/MessageSink.h"
#include "platform/SaveFile.h"
#include "project/OutputClash.h"
#include "project/ProjectFile.h"
#include "project/ProjectState.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

namespace {

class PrintingMessageSink : public vantor::MessageSink {
public:
    int show(const QString &text, int style, const QString &title) override
    {
        // The canvas movie reports its failures as this message only.
        if (text.startsWith(QStringLiteral("Err Number：")))
            failed = true;
        if (title == QStringLiteral("スクリプトエラー"))
            scriptFailed = true;
        QString line = text;
        line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(line));
        return vantor::defaultAnswer(style);
    }
    bool failed = false;
    // A script did not compile (the movie lacks its actions).
    bool scriptFailed = false;
};


int usage()
{
    std::fprintf(stderr, "usage: vantor-author PROJECT --save OUT\n"
                         "       vantor-author PROJECT OUT.swf [--edit-frame N]\n");
    return 2;
}

QString storedPath(const QString &argument)
{
    return vantor::toStoredPath(QFileInfo(argument).absoluteFilePath());
}

// The movie file's refusals are the project save's: the movie named, the
// system's reason (a read-only movie is refused, never replaced).
int movieRefused(const QString &shown, int err)
{
    std::fprintf(stderr, "cannot author %s: %s\n", qUtf8Printable(shown), qUtf8Printable(vantor::systemErrorText(err)));
    return 1;
}

// Puts the movie's bytes in out's place as every save of the program does:
// a temporary beside it, made only now that the bytes are ready, renamed
// over it.
int writeMovieFile(const QString &out, const QString &shown, const QByteArray &bytes)
{
    if (const int err = vantor::saveFileBytes(vantor::toHostPath(out), bytes))
        return movieRefused(shown, err);
    return 0;
}

// The movie as the Authoring command compiles it, written only when the run
// succeeded; otherwise the movie that was there stays as it was.
int author(vantor::ProjectState &state, const QString &out, const QString &shown)
{
    vantor::StringBuffer anchors;
    QByteArray movie;
    // The window's rule: no movie from scripts that did not compile.
    bool scriptsCompiled = true;
    try {
        movie = vantor::MakeSWFBytes(state.MainWidth() * 20, state.MainHeight() * 20, state.ProjectFrameRate(),
                                     *state.colSymbol(), *state.colMainLayer(), state.inFontAdmin(), nullptr,
                                     vantor::GetFlgSWFCompress(), 0xFFFFFF, &anchors, true, false, &scriptsCompiled);
    } catch (const vantor::VantorError &e) {
        std::fprintf(stderr, "cannot author %s: %d %s\n", qUtf8Printable(shown), e.number(),
                     qUtf8Printable(e.description()));
        return 1;
    }
    if (!scriptsCompiled)
        return 1;
    return writeMovieFile(out, shown, movie);
}

// The canvas movie of one frame of the main timeline, all layers shown,
// written as the canvas writes its own: its temporary beside it once the
// bytes are ready, then renamed over it (links to movies beside it show).
int editFrame(vantor::ProjectState &state, const QString &out, int frame, const PrintingMessageSink &sink)
{
    vantor::clsSWFAdmin movie;
    movie.SetDimension(0, state.MainWidth() * 20, 0, state.MainHeight() * 20, 0);
    movie.FrameRate = state.ProjectFrameRate();
    movie.Ver = vantor::TargetSWFVersion();
    movie.FontAdmin = state.inFontAdmin();
    std::shared_ptr<vantor::PlaceObjectCollection> placements;
    vantor::MakeEditSWF(movie, *state.colSymbol(), *state.colMainLayer(), 0, frame, out, 1, -1, placements, nullptr);
    return sink.failed || sink.scriptFailed ? 1 : 0;
}

int run(const QString &project, const QString &saveTo, const QString &movieOut, int frame)
{
    // The sound work files the project's reading makes are this run's own:
    // they go when it ends, however it ends.
    struct WorkFilesGo {
        ~WorkFilesGo() { vantor::RemoveSoundWorkFiles(); }
    } workFilesGo;
    auto sink = std::make_shared<PrintingMessageSink>();
    vantor::setMessageSink(sink);
    vantor::LoadFontNameList();
    vantor::ProjectState state;
    const QString path = storedPath(project);
    // A file that is not there is missing, not invalid: said as the window
    // says it.
    if (!QFileInfo::exists(QFileInfo(project).absoluteFilePath())) {
        vantor::MsgBox(QStringLiteral("ファイルが見つかりません。\r\n\r\n") + project, vantor::Msg::Exclamation,
                       QStringLiteral("Vantor"));
        std::fprintf(stderr, "cannot open %s: no such file\n", qUtf8Printable(project));
        return 1;
    }
    if (!vantor::LoadProjectFile(state, path)) {
        std::fprintf(stderr, "cannot open %s\n", qUtf8Printable(project));
        return 1;
    }
    state.setProjectPath(path);

    // An output that is the project (for a movie) or one of its media would
    // destroy what the run is made from: refused, naming it.
    const QString out = storedPath(movieOut.isEmpty() ? saveTo : movieOut);
    const QString input = vantor::ProjectInputAt(state, out);
    if (!input.isEmpty() && (!movieOut.isEmpty() || input != state.ProjectPath())) {
        vantor::MsgBox(vantor::OutputClashText(state, input), vantor::Msg::Exclamation, QStringLiteral("Vantor"));
        std::fprintf(stderr, "cannot write %s: it is %s\n", qUtf8Printable(movieOut.isEmpty() ? saveTo : movieOut),
                     input == state.ProjectPath() ? "the project" : "a file of the project");
        return 1;
    }

    if (!movieOut.isEmpty()) {
        vantor::SetTargetSWFVersion(state.SWFVersion());
        // Refused before the work, as the project save refuses its file.
        if (const int err = vantor::saveRefusal(vantor::toHostPath(out)))
            return movieRefused(movieOut, err);
        return frame ? editFrame(state, out, frame, *sink) : author(state, out, movieOut);
    }

    std::optional<vantor::VantorError> error;
    if (!vantor::SaveProjectFile(state, out, &error)) {
        std::fprintf(stderr, "cannot save %s", qUtf8Printable(saveTo));
        if (error)
            std::fprintf(stderr, ": %d %s", error->number(), qUtf8Printable(error->description()));
        std::fprintf(stderr, "\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The movie and script compilers serve the whole run.
    vantor::InstallAuthoringServices();
    const QStringList args = app.arguments();
    QString project, saveTo, movieOut;
    int frame = 0;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--save")) {
            if (i + 1 >= args.size() || !saveTo.isEmpty())
                return usage();
            saveTo = args[++i];
        } else if (a == QLatin1String("--edit-frame")) {
            bool ok = false;
            if (i + 1 >= args.size() || frame != 0 || (frame = args[++i].toInt(&ok), !ok) || frame < 1)
                return usage();
        } else if (project.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            project = a;
        } else if (movieOut.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            movieOut = a;
        } else {
            return usage();
        }
    }
    if (project.isEmpty() || saveTo.isEmpty() == movieOut.isEmpty() || (frame != 0 && movieOut.isEmpty()))
        return usage();

    // Whatever escapes the program's own handling ends the run with a
    // message and the failure code, never with an abort.
    try {
        return run(project, saveTo, movieOut, frame);
    } catch (const vantor::VantorError &e) {
        std::fprintf(stderr, "failed: %d %s\n", e.number(), qUtf8Printable(e.description()));
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "failed: out of memory\n");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
    }
    return 1;
}
