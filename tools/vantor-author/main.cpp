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
// leaves no output file, and the one that was there, if any, as it was.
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
#include "project/ProjectFile.h"
#include "project/ProjectState.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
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

// Runs write (which writes the movie to the stored path it is given and
// answers the exit code) into a scratch file beside out, named as the
// program's own temporaries are, and puts it in out's place only when the
// run succeeded; otherwise the scratch file goes and out stays as it was.
int writeThenRename(const QString &out, const std::function<int(const QString &)> &write)
{
    // A link stays a link: the file it names is the one replaced.
    QFileInfo info(vantor::toHostPath(out));
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info = QFileInfo(info.symLinkTarget());
    const QString host = info.absoluteFilePath();
    QByteArray scratch =
        QFile::encodeName(info.absolutePath() + QLatin1Char('/') + vantor::saveTemporaryPrefix(info.fileName()))
        + "XXXXXX";
    const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        std::fprintf(stderr, "cannot author %s: %s\n", qUtf8Printable(host),
                     qUtf8Printable(vantor::systemErrorText(err)));
        return 1;
    }
    ::close(fd);
    int code = 1;
    try {
        code = write(vantor::toStoredPath(QFile::decodeName(scratch)));
    } catch (...) {
        ::unlink(scratch.constData());
        throw;
    }
    // A run that wrote nothing leaves the empty scratch file: no movie either.
    struct stat st {};
    if (code == 0 && (::stat(scratch.constData(), &st) != 0 || st.st_size == 0))
        code = 1;
    // The movie gets the rights the old one had, else those of a new file.
    if (code == 0) {
        struct stat old {};
        const mode_t mask = ::umask(0);
        ::umask(mask);
        const mode_t mode = ::stat(QFile::encodeName(host).constData(), &old) == 0 ? (old.st_mode & 07777)
                                                                                 : (0666 & ~mask);
        ::chmod(scratch.constData(), mode);
    }
    if (code == 0 && ::rename(scratch.constData(), QFile::encodeName(host).constData()) != 0) {
        std::fprintf(stderr, "cannot author %s: %s\n", qUtf8Printable(host),
                     qUtf8Printable(vantor::systemErrorText(errno)));
        code = 1;
    }
    if (code != 0)
        ::unlink(scratch.constData());
    return code;
}

// The movie as the Authoring command compiles it.
int author(vantor::ProjectState &state, const QString &out, const QString &shown, const PrintingMessageSink &sink)
{
    vantor::StringBuffer anchors;
    try {
        vantor::MakeSWF(state.MainWidth() * 20, state.MainHeight() * 20, state.ProjectFrameRate(), *state.colSymbol(),
                        *state.colMainLayer(), state.inFontAdmin(), out, nullptr, vantor::GetFlgSWFCompress(),
                        0xFFFFFF, &anchors, true, false);
    } catch (const vantor::VantorError &e) {
        std::fprintf(stderr, "cannot author %s: %d %s\n", qUtf8Printable(shown), e.number(),
                     qUtf8Printable(e.description()));
        return 1;
    }
    return sink.scriptFailed ? 1 : 0;
}

// The canvas movie of one frame of the main timeline, all layers shown.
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
    if (!vantor::LoadProjectFile(state, path)) {
        std::fprintf(stderr, "cannot open %s\n", qUtf8Printable(project));
        return 1;
    }
    state.setProjectPath(path);

    if (!movieOut.isEmpty()) {
        vantor::SetTargetSWFVersion(state.SWFVersion());
        return writeThenRename(storedPath(movieOut), [&](const QString &scratch) {
            return frame ? editFrame(state, scratch, frame, *sink) : author(state, scratch, movieOut, *sink);
        });
    }

    std::optional<vantor::VantorError> error;
    if (!vantor::SaveProjectFile(state, storedPath(saveTo), &error)) {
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
