#include "authoring/AuthoringServices.h"
#include "foundation/AppFolder.h"
#include "foundation/ProgramVersion.h"
#include "foundation/Startup.h"
#include "media/CollectionSusie.h"
#include "platform/MessageSink.h"
#include "platform/X11WindowNames.h"
#include "platform/instance.h"
#include "platform/sound/DeviceAudioSink.h"
#include "platform/sound/MidiEngine.h"
#include "platform/sound/SoundEngine.h"
#include "player/SwfSoundPlayback.h"
#include "ui/main/frmMain.h"
#include "ui/main/ProgramWindows.h"
#include "ui/panels/FramePanels.h"
#include "ui/shell/JapaneseSystemLocale.h"
#include "ui/shell/QtTranslations.h"
#include "ui/shell/WidgetMessageSink.h"
#include "ui/shell/WidgetShell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

using namespace vantor;

namespace {

// A later start hands over absolute paths: the running window has its own
// working folder.
QStringList absoluteArguments(const QStringList &arguments)
{
    QStringList out;
    for (const QString &a : arguments) {
        const QFileInfo info(a);
        out << (!a.startsWith(QLatin1Char('-')) && info.exists() ? info.absoluteFilePath() : a);
    }
    return out;
}

// Tells what became of the hand-off: at the terminal when it was taken, in
// a message when the running window did not take it (this start then ends
// with the failure code).
int ReportHandOff(instance::HandOff result, const QString &handOff)
{
    QString refusal;
    switch (result) {
    case instance::HandOff::NoInstance:
    case instance::HandOff::Taken:
        // Nothing handed over is no success of this start.
        if (handOff.isEmpty()) {
            std::fprintf(stderr, "vantor: %s\n", "起動中のウィンドウがあります。");
            return 1;
        }
        std::fprintf(stderr, "vantor: %s を起動中のウィンドウに渡しました。\n", qUtf8Printable(handOff));
        return 0;
    case instance::HandOff::Busy:
        refusal = QStringLiteral("起動中のウィンドウはダイアログを表示しているため、開けませんでした。");
        break;
    case instance::HandOff::NotAProject:
        refusal = QStringLiteral("起動中のウィンドウはこのファイルを開けませんでした。プロジェクトファイルではありません。");
        break;
    case instance::HandOff::Missing:
        refusal = QStringLiteral("起動中のウィンドウはこのファイルを開けませんでした。ファイルが見つかりません。");
        break;
    case instance::HandOff::NotAFile:
        refusal = QStringLiteral("起動中のウィンドウはこのファイルを開けませんでした。通常のファイルではありません。");
        break;
    case instance::HandOff::NoAnswer:
        refusal = QStringLiteral("起動中のウィンドウが応答しません。ファイルは開かれていません。");
        break;
    }
    MsgBox(refusal + QStringLiteral("\r\n\r\n") + handOff, Msg::Exclamation, QStringLiteral("Vantor"));
    return 1;
}

} // namespace

// The start procedure, in its order.
int main(int argc, char *argv[])
{
    JapaneseSystemLocale japanese;
    QApplication app(argc, argv);
    japanese.settle();
    app.setApplicationName(QStringLiteral("Vantor"));
    app.setApplicationVersion(GetVersionString());
    // The desktop matches the windows to the installed desktop entry (its
    // name and icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantor"));
    // Qt's own dialogs and buttons speak the program's language.
    InstallQtTranslations(app);
    // Every window's title reads right under X, also for tools that read WM_NAME.
    X11WindowNames::install();
    setShell(std::make_shared<WidgetShell>());
    const bool check = app.arguments().contains(QStringLiteral("--check"));
    if (!check && QGuiApplication::platformName() != QLatin1String("offscreen"))
        setMessageSink(std::make_shared<WidgetMessageSink>());
    QStringList arguments = app.arguments().mid(1);
    arguments.removeAll(QStringLiteral("--check"));
    const QString commandLine = CommandLineText(absoluteArguments(arguments));

    // 1. A running instance takes the file this start names (absolute, the
    // rest of the command line left out); this one ends.
    // A person at a terminal learns where the file went.
    const QString handOff = HandOffText(arguments, QDir::currentPath());
    if (!check) {
        const instance::HandOff result = instance::handToRunningInstance(handOff);
        if (result != instance::HandOff::NoInstance)
            return ReportHandOff(result, handOff);
    }

    // 2. The screen must hold the main window.
    if (!CheckScreenSize(ScreenSizeInPixels()))
        return 1;

    // 3 to 6. The system folder's controls: Qt's widgets stand in for them,
    // so Riched32Version, Riched20Version and HasMSComCtl keep their values.
    // 7. ProgramVersion is the constant of foundation/ProgramVersion.h.

    // 8 to 14. Libraries, plug-ins, the obsolete keyword file, trace buffers
    // and class names; a failure has shown its message.
    setImagePluginRegistrar([](const QString &) {
        StartSusiePlugins();
        return SusieFilterString();
    });
    if (!PrepareStartup())
        return 1;
    // Icons drawn from missing files would be blank without a word.
    ReportMissingResourceFiles();
    // The movie compiler and the script compiler serve every window from here on.
    InstallAuthoringServices();
    // Sounds and MIDI are heard through the default output, where one opens.
    sound::soundEngine().setAudioSink(sound::openDeviceAudioSink());
    sound::midiEngine().setAudioSink(sound::openDeviceAudioSink());
    // Movie players: each movie with sounds opens the output while it plays.
    SwfSoundPlayback::setDefaultSink([] { return sound::openDeviceAudioSink(); });

    // The windows the menus open, and the key-frame panels.
    RegisterProgramWindows();
    // Unloaded on every way out, while the application still stands.
    const struct PanelsUnload {
        ~PanelsUnload() { UnloadFramePanels(); }
    } panelsUnload;

    // 15. The main window; later starts hand their command line to it.
    auto *window = new frmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->Form_Load(commandLine))
        return 1;
    if (check) {
        // A start-up check: the window was built and has opened the command
        // line's project, if any; report (the title names the project) and end.
        window->Form_Activate();
        std::fprintf(stdout, "%s\n%s\n%s\n", qUtf8Printable(frmMain::MainCaption()),
                     qUtf8Printable(window->editNameCaption()), qUtf8Printable(window->windowTitle()));
        window->close();
        return 0;
    }
    window->show();
    window->listenForHandOffs();
    // The first activation opens the command line's project; where the
    // platform sends no activation (offscreen), it is run once here.
    QTimer::singleShot(0, window, [window] { window->Form_Activate(); });
    return app.exec();
}
