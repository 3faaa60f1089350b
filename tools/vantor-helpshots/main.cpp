// vantor-helpshots PROGRAM_FOLDER OUT_FOLDER
// Draws the pictures of the user's guide: every window of the program, built
// as the program builds it, shown offscreen and saved as OUT_FOLDER/NAME.png
// (NAME: the window's class; "menu-NAME" for a menu). The main window holds
// a small sample project (two shapes, one of them tweened), to which a
// picture and a sound are added through the library as a person adds them;
// the windows of the menus and of the library are opened through their
// commands, the rest (key-frame panels, editors opened from them) directly.
// A copy of the program folder's files serves as the program folder and the
// settings go to a scratch home, so nothing of the build or the user's
// settings changes. Modal windows are saved as they open and cancelled.
#include "RectangleSvg.h"
#include "SymbolFixtures.h"
#include "authoring/AuthoringServices.h"
#include "foundation/AppFolder.h"
#include "foundation/Startup.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "platform/MessageSink.h"
#include "platform/Shell.h"
#include "project/ProjectFile.h"
#include "project/ProjectState.h"
#include "foundation/Collection.h"
#include "ui/controls/frmInputXY.h"
#include "ui/controls/frmListBox.h"
#include "ui/controls/frmProgress.h"
#include "ui/script/frmInputCandidate.h"
#include "ui/filters/frmColorEdit.h"
#include "ui/filters/frmEfPrmEdit.h"
#include "ui/filters/frmFilterEdit.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/library/frmSymbolID.h"
#include "ui/library/SymbolGridRows.h"
#include "ui/library/frmSymbolList.h"
#include "ui/library/frmTVSprite.h"
#include "ui/main/MainMenus.h"
#include "ui/main/frmLoad.h"
#include "ui/main/frmMain.h"
#include "ui/main/ProgramWindows.h"
#include "ui/panels/FramePanels.h"
#include "ui/panels/frmCustomEdging.h"
#include "ui/panels/frmFrameAction.h"
#include "ui/panels/frmFrameBackGround.h"
#include "ui/panels/frmFrameBitmap.h"
#include "ui/panels/frmFrameLabel.h"
#include "ui/panels/frmFrameSound.h"
#include "ui/panels/frmLayerProperty.h"
#include "ui/panels/frmScriptSimpleEditor.h"
#include "ui/player/frmSoundPlay.h"
#include "ui/properties/frm9ScaleEdit.h"
#include "ui/properties/frmButtonMatrix.h"
#include "ui/properties/frmFreeTransformation.h"
#include "ui/properties/frmPropertyBmp.h"
#include "ui/properties/frmPropertyButton.h"
#include "ui/properties/frmPropertyClass.h"
#include "ui/properties/frmPropertyEmpMovie.h"
#include "ui/properties/frmPropertyKoma.h"
#include "ui/properties/frmPropertyLinkSymbol.h"
#include "ui/properties/frmPropertyMovie.h"
#include "ui/properties/frmPropertySound.h"
#include "ui/properties/frmPropertySprite.h"
#include "ui/properties/frmPropertyText.h"
#include "ui/properties/frmPropertyVector.h"
#include "ui/script/frmTargetList.h"
#include "ui/shell/JapaneseSystemLocale.h"
#include "ui/shell/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QCheckBox>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using namespace vantor;
using vantor::testing::rectangleLayer;
using vantor::testing::rectangleSymbol;
using vantor::testing::writeRectangleSvg;

namespace {

// Stage and placement of the sample project (pixels).
constexpr int StageWidth = 400, StageHeight = 300;
constexpr int RoundedCorners = 8; // the sample's shapes, as a guide's reader sees them
constexpr int MainWindowWidth = 1024, MainWindowHeight = 768;
constexpr int SpanLastFrame = 30;
constexpr int TweenToFrame = 20;
// A frame inside the tween on the tweened layer's row (the third) of the
// timeline: rows of 18 pixels below a 26-pixel band, frame cells of 5 pixels.
constexpr QPoint TweenSpanOnTimeline(25, 26 + 2 * 18 + 9);
constexpr float TweenFromX = 40, TweenFromY = 220, TweenToX = 240, TweenToY = 220;
// The timeline tree of the sample, which holds the main timeline alone.
constexpr int TreeWidth = 220, TreeHeight = 120;
// The progress window halfway, and the script box the completion list belongs to.
constexpr int ProgressShown = 40, ProgressTotal = 100;
constexpr int CandidateOwnerWidth = 400, CandidateOwnerHeight = 300;
// Rounds of event handling that let a window lay itself out and paint.
constexpr int SettleRounds = 5;
// The sample picture and tone.
constexpr int SamplePictureWidth = 160, SamplePictureHeight = 120;
constexpr int SampleRate = 22050, SampleToneMs = 600, ToneHz = 440, ToneAmplitude = 12000;

QString g_out;
std::shared_ptr<RecordingShell> g_shell;
int g_failures = 0;
QStringList g_saved;

void settle()
{
    for (int i = 0; i < SettleRounds; ++i)
        QApplication::processEvents();
}

QString classNameOf(const QObject &o)
{
    QString name = QString::fromLatin1(o.metaObject()->className());
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? name.mid(colon + 1) : name;
}

void save(QWidget &w, const QString &name)
{
    if (g_saved.contains(name))
        return;
    settle();
    const QString path = g_out + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!w.grab().save(path)) {
        std::fprintf(stderr, "vantor-helpshots: cannot write %s\n", qUtf8Printable(path));
        ++g_failures;
        return;
    }
    g_saved << name;
}

// Shows a window built here, saves its picture and lets it go.
template <typename Window>
void shoot(std::function<void(Window &)> prepare = {})
{
    try {
        Window w;
        if (prepare)
            prepare(w);
        w.show();
        save(w, classNameOf(w));
        w.hide();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vantor-helpshots: %s: %s\n", Window::staticMetaObject.className(), e.what());
        ++g_failures;
    }
}

// Modal windows that the commands open are saved as they show and closed
// as cancelled.
int saveModal(QDialog &dialog)
{
    dialog.show();
    save(dialog, classNameOf(dialog));
    dialog.reject();
    return QDialog::Rejected;
}

QSet<QWidget *> visibleTopLevels()
{
    QSet<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu *>(w))
            out.insert(w);
    return out;
}

// Runs a main-window command; a window it leaves open is saved and hidden.
void shootCommand(frmMain &main, const char *command)
{
    const QSet<QWidget *> before = visibleTopLevels();
    if (!main.menus().run(QString::fromLatin1(command))) {
        std::fprintf(stderr, "vantor-helpshots: no command %s\n", command);
        ++g_failures;
        return;
    }
    settle();
    for (QWidget *w : visibleTopLevels() - before) {
        save(*w, classNameOf(*w));
        w->hide();
    }
}

// The program folder's own files (not its programs, not the guide).
void copyProgramFiles(const QString &folder, const QString &to)
{
    const QDir from(QFileInfo(folder).absoluteFilePath());
    QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        const QString relative = from.relativeFilePath(file.filePath());
        if (file.isExecutable() || relative.startsWith(QLatin1String("help/")))
            continue;
        const QString target = to + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file.filePath(), target);
    }
}

// The sample: a stage with two shapes on layers of their own.
void buildSampleProject(ProjectState &project, const QString &folder)
{
    project.NewProject();
    project.setMainWidth(StageWidth);
    project.setMainHeight(StageHeight);
    auto panel = rectangleSymbol(1, 300, 80, 0xFFCC8833u);
    panel->setObjectName(QStringLiteral("パネル"));
    auto button = rectangleSymbol(2, 120, 40, 0xFF3366CCu);
    button->setObjectName(QStringLiteral("ボタン"));
    panel->setFilePathName(
        writeRectangleSvg(folder, QStringLiteral("panel.svg"), 300, 80, "#3388cc", RoundedCorners));
    button->setFilePathName(
        writeRectangleSvg(folder, QStringLiteral("button.svg"), 120, 40, "#cc6633", RoundedCorners));
    project.colSymbol()->Add(panel);
    panel->setIndex(1);
    project.colSymbol()->Add(button);
    button->setIndex(2);
    auto &layers = *project.colMainLayer();
    layers.Add(rectangleLayer(panel, 50, 40, 1, SpanLastFrame), QString(), 1);
    // The shape moves from the lower left to the upper right: a tween to
    // the layer's second key frame.
    auto moving = rectangleLayer(button, TweenFromX, TweenFromY, 1, SpanLastFrame);
    const qint32 second = moving->Add(TweenToFrame);
    moving->Object(second)->setEndFrame(SpanLastFrame);
    moving->Object(second)->Element()->setX(TweenToX);
    moving->Object(second)->Element()->setY(TweenToY);
    moving->Object(1)->setBlTween(true);
    moving->Object(1)->setEndFrame(TweenToFrame - 1);
    layers.Add(moving, QString(), 2);
    layers.Item(layers.Count())->Object(1)->ObjectAs<clsObjBackGround>()->setBackColorRev(0xF0F0F0);
}

// A picture for the bitmap symbol: a gradient with the program's name.
QString writeSamplePicture(const QString &folder)
{
    QImage image(SamplePictureWidth, SamplePictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, SamplePictureWidth, SamplePictureHeight);
    g.setColorAt(0, QColor(0x33, 0x88, 0xcc));
    g.setColorAt(1, QColor(0xee, 0xf4, 0xfa));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(SamplePictureHeight / 4);
    font.setBold(true);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Vantor"));
    p.end();
    const QString path = folder + QStringLiteral("/picture.png");
    image.save(path);
    return path;
}

// A short tone for the sound symbol: 16-bit mono PCM.
QString writeSampleSound(const QString &folder)
{
    QByteArray samples;
    const int count = SampleRate * SampleToneMs / 1000;
    for (int i = 0; i < count; ++i) {
        const double fade = 1.0 - double(i) / count;
        const auto v = qint16(fade * ToneAmplitude * std::sin(2.0 * M_PI * ToneHz * i / SampleRate));
        samples.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xff)); };
    const auto u16 = [&wav](quint16 v) { wav.append(char(v & 0xff)).append(char(v >> 8)); };
    wav.append("RIFF");
    u32(36 + samples.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(SampleRate);
    u32(SampleRate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(samples.size());
    wav.append(samples);
    const QString path = folder + QStringLiteral("/tone.wav");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(wav);
    return path;
}

// Runs a command of the library window; the windows it opens are saved.
void shootLibraryCommand(frmMain &main, const char *command)
{
    frmSymbolList *library = main.symbolList();
    QAction *item = library ? library->findChild<QAction *>(QString::fromLatin1(command)) : nullptr;
    if (!item) {
        std::fprintf(stderr, "vantor-helpshots: no library command %s\n", command);
        ++g_failures;
        return;
    }
    const QSet<QWidget *> before = visibleTopLevels();
    item->setEnabled(true);
    item->trigger();
    settle();
    for (QWidget *w : visibleTopLevels() - before) {
        save(*w, classNameOf(*w));
        w->hide();
    }
}

// Opens a menu of the main window beside it and saves its picture as
// "menu-NAME".
void shootMenu(frmMain &main, const char *name)
{
    QMenu *menu = main.menus().menu(QString::fromLatin1(name));
    if (!menu) {
        std::fprintf(stderr, "vantor-helpshots: no menu %s\n", name);
        ++g_failures;
        return;
    }
    menu->popup(main.mapToGlobal(QPoint(0, 0)));
    settle();
    save(*menu, QStringLiteral("menu-") + QString::fromLatin1(name));
    menu->hide();
}

// Selects the library's row of the symbol named after that file.
bool selectSymbolOf(frmMain &main, const QString &fileName)
{
    frmSymbolList *library = main.symbolList();
    if (!library)
        return false;
    clsFlexGrid &grid = library->FgrdSymbol();
    for (qint32 row = 0; row < grid.Rows(); ++row) {
        grid.setRow(row);
        grid.setRowSel(row);
        const SymbolPtr symbol = library->currentSymbol();
        if (symbol && SymbolGridNameText(*symbol).contains(fileName)) {
            settle();
            return true;
        }
    }
    std::fprintf(stderr, "vantor-helpshots: the library holds no %s\n", qUtf8Printable(fileName));
    ++g_failures;
    return false;
}

void shootMainWindow(const QString &projectPath, const QString &mediaFolder)
{
    frmLoad::setTimeLimitForTests(0);
    auto main = std::make_unique<frmMain>();
    if (!main->Form_Load()) {
        std::fprintf(stderr, "vantor-helpshots: the main window did not start\n");
        ++g_failures;
        return;
    }
    main->resize(MainWindowWidth, MainWindowHeight);
    main->show();
    settle();
    main->OpenProject(toStoredPath(projectPath));
    settle();
    // The first symbol's own properties, before the library grows.
    shootLibraryCommand(*main, "mnuSymbolProperty");
    shootLibraryCommand(*main, "mnuSymbolIDEdit");
    // A picture and a sound added as a person adds them, then their properties.
    const QString picture = writeSamplePicture(mediaFolder);
    const QString sound = writeSampleSound(mediaFolder);
    for (const QString &file : {picture, sound}) {
        g_shell->fileAnswers.push_back({file});
        shootLibraryCommand(*main, "mnuAddSymbolItem_File");
        if (selectSymbolOf(*main, QFileInfo(file).fileName()))
            shootLibraryCommand(*main, "mnuSymbolProperty");
    }
    // The new-symbol dialogs of the library (cancelled: nothing is added).
    for (const char *command : {"mnuAddSymbolItem_Text", "mnuAddSymbolItem_Sprite", "mnuAddSymbolItem_Button",
                                "mnuAddSymbolItem_Koma", "mnuAddSymbolItem_LinkSymbol", "mnuAddSymbolItem_EmpMovie",
                                "mnuAddSymbolItem_Class"})
        shootLibraryCommand(*main, command);
    // The picture is placed on a layer of its own and the stage drawn with it.
    if (selectSymbolOf(*main, QFileInfo(picture).fileName()))
        shootLibraryCommand(*main, "mnuAddToEvents");
    settle();
    save(*main, QStringLiteral("frmMain"));
    if (QWidget *library = main->findChild<QWidget *>(QStringLiteral("frmSymbolList")))
        save(*library, QStringLiteral("frmSymbolList"));

    // The tween chosen on the timeline as a person chooses it, its path
    // shown on the canvas for editing.
    QTest::mouseClick(main->picTimeLine(), Qt::LeftButton, {}, TweenSpanOnTimeline);
    settle();
    QTest::mouseClick(main->chkEditTweenLine(), Qt::LeftButton);
    settle();
    save(*main, QStringLiteral("frmMain-tween"));
    // The properties of that layer.
    shootCommand(*main, "mnuLayerProperty");
    QTest::mouseClick(main->chkEditTweenLine(), Qt::LeftButton);
    settle();

    // The menus of the menu bar and the pop-up menus, as they open.
    for (const char *name : {"mnuFile", "mnuEdit", "mnuSymbol", "mnuTool", "mnuWindow", "mnuHelp", "mnuDataTbl",
                             "mnuTimeLine", "mnuTimeLine2", "mnuCanvasContect", "mnuCanvas"})
        shootMenu(*main, name);

    // The import asks for a project first: the sample answers.
    g_shell->fileAnswers.push_back({projectPath});
    // The windows of the menus, in menu order.
    for (const char *command : {"mnuVPJImport", "mnuPrjProperty", "mnuScriptEditor", "mnuEditHTML",
                                "mnuEditScriptKeyword", "mnuEditShortCut", "mnuSnippet", "mnuOption", "mnuPreView",
                                "mnuTraceShow", "mnuTextViewShow", "mnuVersionShow", "mnuJump"})
        shootCommand(*main, command);
    // The changes are the pictures' own: nothing asks to save them.
    main->setProjectModified(false);
    main.reset();
}

void shootStandAloneWindows(const ProjectState &project)
{
    // The tree of timelines to edit.
    shoot<frmTVSprite>([&](frmTVSprite &w) {
        w.SetTV(*project.colMainLayer(), *project.colSymbol(), 0);
        w.resize(TreeWidth, TreeHeight);
    });
    // The symbol property dialogs.
    shoot<frmPropertyBmp>();
    shoot<frmPropertyVector>();
    shoot<frmPropertyText>();
    shoot<frmPropertySound>();
    shoot<frmPropertyMovie>();
    shoot<frmPropertyEmpMovie>();
    shoot<frmPropertySprite>();
    shoot<frmPropertyButton>();
    shoot<frmPropertyKoma>();
    shoot<frmPropertyClass>();
    shoot<frmPropertyLinkSymbol>();
    shoot<frm9ScaleEdit>();
    shoot<frmButtonMatrix>();
    shoot<frmFreeTransformation>();
    // The library's own dialogs.
    shoot<frmSymbolID>();
    // The key-frame and layer panels.
    shoot<frmFrameBackGround>();
    shoot<frmFrameBitmap>();
    shoot<frmFrameLabel>();
    shoot<frmFrameAction>();
    shoot<frmFrameSound>();
    shoot<frmLayerProperty>();
    shoot<frmCustomEdging>();
    shoot<frmScriptSimpleEditor>();
    // Filters, effects and colours.
    shoot<frmFilterEdit>();
    shoot<frmEfPrmEdit>();
    shoot<frmColorEdit>();
    // Small helpers.
    shoot<frmLoad>();
    shoot<frmProgress>([](frmProgress &w) {
        w.StatusText(QStringLiteral("プロジェクトを読み込んでいます…"));
        w.Disp(ProgressShown, ProgressTotal);
    });
    shoot<frmListBox>([](frmListBox &w) {
        Collection<QString> names;
        for (const char *name : {"Arrow", "Ball", "Star"})
            names.Add(QString::fromLatin1(name));
        w.setWindowTitle(QStringLiteral("識別子選択"));
        w.SetList(names);
    });
    {
        QWidget owner;
        owner.resize(CandidateOwnerWidth, CandidateOwnerHeight);
        frmInputCandidate candidates(&owner);
        for (const char *word : {"gotoAndPlay", "gotoAndStop", "getURL", "getTimer", "getVersion"})
            candidates.addEntry(QString::fromLatin1(word));
        candidates.show();
        save(candidates, QStringLiteral("frmInputCandidate"));
    }
    shoot<frmInputXY>();
    shoot<frmTargetList>();
    shoot<frmSoundPlay>();
}

// The offscreen platform's notes about what it cannot do for a window
// (raise it, pass size hints) say nothing about the pictures.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg || text.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietHandler);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // The user's settings stay untouched: the windows keep theirs here.
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qputenv(name, home.filePath(QString::fromLatin1(name)).toLocal8Bit());
    JapaneseSystemLocale japanese;
    QApplication app(argc, argv);
    japanese.settle();
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vantor-helpshots PROGRAM_FOLDER OUT_FOLDER\n");
        return 2;
    }
    g_out = QFileInfo(args[2]).absoluteFilePath();
    if (!QDir().mkpath(g_out))
        return 1;
    const QString program = home.filePath(QStringLiteral("program"));
    copyProgramFiles(args[1], program);
    setProgramFolder(program);
    for (const QString &missing : MissingResourceFiles())
        std::fprintf(stderr, "vantor-helpshots: missing %s\n", qUtf8Printable(missing));

    auto messages = std::make_shared<RecordingMessageSink>();
    setMessageSink(messages);
    g_shell = std::make_shared<RecordingShell>();
    setShell(g_shell);
    setRunModalHook(saveModal);
    InstallAuthoringServices();
    RegisterProgramWindows();

    const QString projectPath = home.filePath(QStringLiteral("sample.vpj"));
    ProjectState project;
    buildSampleProject(project, home.path());
    if (!SaveProjectFile(project, toStoredPath(projectPath))) {
        std::fprintf(stderr, "vantor-helpshots: cannot write the sample project\n");
        return 1;
    }
    shootMainWindow(projectPath, home.path());
    shootStandAloneWindows(project);
    UnloadFramePanels();
    frmCustomEdging::ReleaseEdgingCopyTbl();
    for (const auto &m : messages->entries)
        std::fprintf(stderr, "vantor-helpshots: message: %s\n", qUtf8Printable(m.text));
    std::fprintf(stdout, "%lld pictures in %s\n", static_cast<long long>(g_saved.size()), qUtf8Printable(g_out));
    return g_failures == 0 ? 0 : 1;
}
