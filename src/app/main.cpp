#include "foundation/AppFolder.h"
#include "foundation/ProgramVersion.h"
#include "foundation/Startup.h"
#include "media/CollectionSusie.h"
#include "platform/MessageSink.h"
#include "platform/instance.h"
#include "platform/sound/DeviceAudioSink.h"
#include "platform/sound/MidiEngine.h"
#include "platform/sound/SoundEngine.h"
#include "ui/properties/PropertyDialogs.h"
#include "ui/shell/WidgetMessageSink.h"
#include "ui/shell/WidgetShell.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

using namespace vantor;

// The start procedure, in its order.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Vantor"));
    app.setApplicationVersion(GetVersionString());
    setShell(std::make_shared<WidgetShell>());
    const bool check = QGuiApplication::platformName() == QLatin1String("offscreen")
                       || app.arguments().contains(QStringLiteral("--check"));
    if (!check)
        setMessageSink(std::make_shared<WidgetMessageSink>());
    QStringList arguments = app.arguments().mid(1);
    arguments.removeAll(QStringLiteral("--check"));

    // 1. A running instance takes this start's command line; this one ends.
    if (instance::handToRunningInstance(CommandLineText(arguments)))
        return 0;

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
    // Sounds and MIDI are heard through the default output, where one opens.
    sound::soundEngine().setAudioSink(sound::openDeviceAudioSink());
    sound::midiEngine().setAudioSink(sound::openDeviceAudioSink());

    // The symbol property dialogs the library window's commands open.
    registerPropertyDialogs();

    // 15. The main window.
    // TODO(main window): show frmMain modeless here and listen for later
    // starts (instance::listenForHandOffs); until it exists the program ends.
    const QString text = QStringLiteral("Vantor %1\nプログラムフォルダ: %2\nクラス: %3 件\nメインウィンドウはまだありません。")
                             .arg(GetVersionString(), programFolder())
                             .arg(ClassNameList().Count());
    if (check) {
        std::fprintf(stdout, "%s\n", qUtf8Printable(text));
    } else {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Vantor"), text);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    FreeOutsideLibraries();
    return 0;
}
