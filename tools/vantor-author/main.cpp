// vantor-author PROJECT --save OUT
// Opens a project file (".vpj" or ".vpjz") as the program would and saves
// it again, compressed when OUT ends in ".vpjz". Every message the reading
// or saving raises is printed (questions take their default answer, file
// dialogs are cancelled); the exit code is 0 on success, 1 on failure and 2
// for a wrong command line.
#include "foundation/AppFolder.h"
#include "foundation/FontList.h"
#include "platform/MessageSink.h"
#include "project/ProjectFile.h"
#include "project/ProjectState.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

class PrintingMessageSink : public vantor::MessageSink {
public:
    int show(const QString &text, int style, const QString &title) override
    {
        QString line = text;
        line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(line));
        return vantor::defaultAnswer(style);
    }
};

int usage()
{
    std::fprintf(stderr, "usage: vantor-author PROJECT --save OUT\n");
    return 2;
}

QString storedPath(const QString &argument)
{
    return vantor::toStoredPath(QFileInfo(argument).absoluteFilePath());
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString project, saveTo;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--save")) {
            if (i + 1 >= args.size() || !saveTo.isEmpty())
                return usage();
            saveTo = args[++i];
        } else if (project.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            project = a;
        } else {
            return usage();
        }
    }
    if (project.isEmpty() || saveTo.isEmpty())
        return usage();

    vantor::setMessageSink(std::make_shared<PrintingMessageSink>());
    vantor::LoadFontNameList();
    vantor::ProjectState state;
    const QString path = storedPath(project);
    if (!vantor::LoadProjectFile(state, path)) {
        std::fprintf(stderr, "cannot open %s\n", qUtf8Printable(project));
        return 1;
    }
    state.setProjectPath(path);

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
