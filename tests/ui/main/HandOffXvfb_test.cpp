// A later start hands its project to the running window, which asks about
// its own unsaved changes and reports a damaged file in real message boxes:
// whatever the answer, the window lives on and holds the project the answer
// chose. The second start is the real program where the build laid it out.
// These tests run under Xvfb (the xvfb_ui_main entry of ctest) and skip on
// the offscreen platform.
#include "MainWindowFixture.h"

#include "ui/controls/clsFlexGrid.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"
#include "platform/instance.h"
#include "ui/library/frmSymbolList.h"
#include "ui/shell/WidgetMessageSink.h"
#include "WaitFor.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>

#include <future>
#include <sys/stat.h>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <deque>

using namespace vantor;
using vantor::testing::MainWindowTest;
using vantor::testing::readTestFile;
using vantor::testing::writeTestFile;

namespace {

bool realDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

const QString ChangedQuestion = QStringLiteral("プロジェクトは変更されています。\r\n上書き保存しますか？");

// Answers the message boxes as they come up, by clicking their buttons.
// It polls from a timer, so it also acts inside a box's own event loop.
class MessageBoxAnswers : public QObject {
public:
    MessageBoxAnswers()
    {
        connect(&m_timer, &QTimer::timeout, this, &MessageBoxAnswers::poll);
        m_timer.start(20);
    }
    void answer(QMessageBox::StandardButton button, const QString &shotName)
    {
        m_queue.push_back({button, shotName});
    }
    bool done() const { return m_queue.empty(); }

    QStringList texts;  // the text of every box answered, in order
    QStringList titles; // and its title

private:
    struct Answer {
        QMessageBox::StandardButton button;
        QString shotName;
    };
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || m_queue.empty() || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        const Answer a = m_queue.front();
        m_queue.pop_front();
        texts << box->text();
        titles << box->windowTitle();
        QDir().mkpath(QStringLiteral("/tmp/shots/h54a"));
        box->grab().save(QStringLiteral("/tmp/shots/h54a/") + a.shotName + QStringLiteral(".png"));
        QAbstractButton *button = box->button(a.button);
        if (!button) {
            ADD_FAILURE() << "no such button on " << box->text().toStdString();
            box->reject();
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    QTimer m_timer;
    std::deque<Answer> m_queue;
};

class HandOffXvfbTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A private socket, so that a running program is left alone.
        qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
        // Real message boxes, answered by clicking.
        setMessageSink(std::make_shared<WidgetMessageSink>());
    }
    void TearDown() override
    {
        window.reset();
        qunsetenv("XDG_RUNTIME_DIR");
        MainWindowTest::TearDown();
    }

    // A project of sprites, each on a layer of the main timeline, saved in
    // the test's folder; its stored path.
    QString projectFile(const QString &fileName, const QStringList &sprites, int width)
    {
        ProjectState project;
        project.setMainWidth(width);
        qint32 id = 0;
        for (const QString &name : sprites) {
            auto symbol = std::make_shared<clsSymbolData>();
            symbol->setEType(SymbolTypeCode::Sprite);
            symbol->setID(++id);
            symbol->PropertyAs<clsPropertySprite>()->setSpriteName(name);
            project.colSymbol()->Add(symbol);
            auto layer = std::make_shared<clsLayer>();
            layer->setSymbolData(symbol);
            layer->setLayerName(QStringLiteral("レイヤー") + name);
            layer->Add(0);
            project.colMainLayer()->Add(layer, QString(), project.colMainLayer()->Count());
        }
        const QString path = toStoredPath(dir.filePath(fileName));
        EXPECT_TRUE(SaveProjectFile(project, path));
        return path;
    }

    // The window with project a open and listening for later starts.
    frmMain &startWith(const QString &a)
    {
        frmMain &w = start();
        w.resize(1024, 768);
        EXPECT_TRUE(w.listenForHandOffs());
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_TRUE(w.OpenProject(a));
        return w;
    }

    // A change as an edit makes it: one more layer, one undo step.
    static void change(frmMain &w)
    {
        ProjectState::AddBackgroundLayer(*w.colEditLayer());
        w.AddUndoRedoData(1, QString());
        ASSERT_TRUE(w.IsProjectModified());
    }

    // A second start of the program naming the file (host path); it hands
    // the file over and ends, successfully only when the window took it.
    void secondStart(const QString &storedPath, instance::HandOff expected = instance::HandOff::Taken)
    {
        const QString program = QStringLiteral(VANTOR_PROGRAM_DIR "/vantor");
        if (!QFileInfo(program).isExecutable()) {
            // The program is not laid out: the hand-off it would send.
            const QString text = toHostPath(storedPath);
            auto start = std::async(std::launch::async, [text] { return instance::handToRunningInstance(text); });
            while (start.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
                QCoreApplication::processEvents();
            ASSERT_EQ(start.get(), expected);
            return;
        }
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(dir.path());
        second.start(program, {QFileInfo(toHostPath(storedPath)).fileName()});
        ASSERT_TRUE(second.waitForStarted(10000));
        // The running window answers while the second start waits on it.
        ASSERT_EVENTUALLY_WITHIN(second.state() == QProcess::NotRunning, 20000);
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), expected == instance::HandOff::Taken ? 0 : 1);
        // Offscreen, the second start's message goes to its error stream.
        const QString said = QString::fromUtf8(second.readAllStandardError());
        if (expected == instance::HandOff::Busy)
            EXPECT_TRUE(said.contains(QStringLiteral("ダイアログを表示している"))) << said.toStdString();
        if (expected == instance::HandOff::Missing)
            EXPECT_TRUE(said.contains(QStringLiteral("開けませんでした。ファイルが見つかりません。"))) << said.toStdString();
        if (expected == instance::HandOff::NotAFile)
            EXPECT_TRUE(said.contains(QStringLiteral("開けませんでした。通常のファイルではありません。"))) << said.toStdString();
    }

    // Every text the library's grid shows.
    static QStringList libraryTexts(frmMain &w)
    {
        QStringList texts;
        const clsFlexGrid &grid = w.symbolList()->FgrdSymbol();
        for (qint32 r = 0; r < grid.Rows(); ++r)
            for (qint32 c = 0; c < grid.ColCount(); ++c)
                if (!grid.TextMatrix(r, c).isEmpty())
                    texts << grid.TextMatrix(r, c);
        return texts;
    }
    static QStringList layerNames(frmMain &w)
    {
        QStringList names;
        for (const auto &layer : *w.colEditLayer())
            names << layer->LayerName();
        return names;
    }
    static QString caption(const QString &storedPath)
    {
        return frmMain::ProjectCaption(storedPath);
    }
    static void shot(QWidget &w, const QString &name)
    {
        QDir().mkpath(QStringLiteral("/tmp/shots/h54a"));
        w.grab().save(QStringLiteral("/tmp/shots/h54a/") + name + QStringLiteral(".png"));
    }
};

} // namespace

TEST_F(HandOffXvfbTest, XvfbAnsweringTheChangeQuestionOfAHandOffKeepsTheWindowAndTheChosenProject)
{
    if (!realDisplay())
        GTEST_SKIP() << "needs an X server";
    const QString a = projectFile(QStringLiteral("a.vpj"), {QStringLiteral("スプライトA")}, 320);
    const QString b = projectFile(QStringLiteral("b.vpj"), {QStringLiteral("スプライトB1"), QStringLiteral("スプライトB2")}, 300);
    const QByteArray savedA = readTestFile(toHostPath(a));
    struct Case {
        QMessageBox::StandardButton button;
        const char *name;
        bool opensB;
        bool savesA;
    } cases[] = {
        {QMessageBox::Yes, "yes", true, true},
        {QMessageBox::No, "no", true, false},
        {QMessageBox::Cancel, "cancel", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeTestFile(toHostPath(a), savedA);
        frmMain &w = startWith(a);
        ASSERT_EQ(w.windowTitle(), caption(a));
        change(w);
        const QStringList changedLayers = layerNames(w);

        MessageBoxAnswers answers;
        answers.answer(c.button, QStringLiteral("handoff-question-") + QString::fromLatin1(c.name));
        secondStart(b);
        ASSERT_EVENTUALLY(answers.done());
        EXPECT_EQ(answers.texts, QStringList{ChangedQuestion});
        // What the answer chose is in the window once it settles.
        ASSERT_EVENTUALLY_EQ(w.windowTitle(), caption(c.opensB ? b : a));
        QTest::qWait(100);
        ASSERT_TRUE(window) << "the window is gone";
        EXPECT_TRUE(w.isVisible());
        if (c.opensB) {
            EXPECT_EQ(w.project().ProjectPath(), b);
            EXPECT_FALSE(w.IsProjectModified());
            EXPECT_EQ(layerNames(w).mid(0, 2), (QStringList{QStringLiteral("レイヤースプライトB1"),
                                                           QStringLiteral("レイヤースプライトB2")}));
            EXPECT_TRUE(libraryTexts(w).contains(QStringLiteral("スプライトB2")));
            EXPECT_FALSE(libraryTexts(w).contains(QStringLiteral("スプライトA")));
            EXPECT_EQ(w.project().MainWidth(), 300);
        } else {
            EXPECT_EQ(w.project().ProjectPath(), a);
            EXPECT_TRUE(w.IsProjectModified());
            EXPECT_EQ(layerNames(w), changedLayers);
            EXPECT_TRUE(libraryTexts(w).contains(QStringLiteral("スプライトA")));
            EXPECT_EQ(w.project().MainWidth(), 320);
        }
        // Yes saved the change into a; No and Cancel left the file alone.
        ProjectState reread;
        ASSERT_TRUE(LoadProjectFile(reread, a));
        EXPECT_EQ(reread.colMainLayer()->Count(), c.savesA ? qint32(changedLayers.size()) : 2);
        shot(w, QStringLiteral("handoff-after-") + QString::fromLatin1(c.name));

        // The window still takes hand-offs.
        if (!c.opensB) {
            w.ClearModifiedState();
            secondStart(b);
            ASSERT_EVENTUALLY_EQ(w.windowTitle(), caption(b));
        }
        window.reset();
    }
}

TEST_F(HandOffXvfbTest, XvfbADamagedHandOffIsReportedAndTheOpenProjectStays)
{
    if (!realDisplay())
        GTEST_SKIP() << "needs an X server";
    const QString a = projectFile(QStringLiteral("a.vpj"), {QStringLiteral("スプライトA")}, 320);
    const QString b = projectFile(QStringLiteral("b.vpj"),
                                  {QStringLiteral("スプライトB1"), QStringLiteral("スプライトB2"),
                                   QStringLiteral("スプライトB3"), QStringLiteral("スプライトB4")},
                                  300);
    QFile good(toHostPath(b));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    // The cut falls inside the library, past the header.
    ASSERT_GT(bytes.size(), 600);
    const QString damaged = toStoredPath(dir.filePath(QStringLiteral("damaged.vpj")));
    writeTestFile(toHostPath(damaged), bytes.left(600));

    // Unchanged, and changed with the question answered No: either way the
    // report comes and project a stays as it was.
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        frmMain &w = startWith(a);
        if (changed)
            change(w);
        const QStringList layers = layerNames(w);
        const QStringList library = libraryTexts(w);
        const int undoSteps = w.activeUndoRedo()->EntryCount();

        MessageBoxAnswers answers;
        if (changed)
            answers.answer(QMessageBox::No, QStringLiteral("damaged-question"));
        answers.answer(QMessageBox::Ok, QStringLiteral("damaged-report"));
        secondStart(damaged);
        ASSERT_EVENTUALLY(answers.done());
        QStringList expected;
        if (changed)
            expected << ChangedQuestion;
        ASSERT_EQ(answers.texts.size(), expected.size() + 1);
        EXPECT_EQ(answers.texts.mid(0, expected.size()), expected);
        // The report names the file and where it stopped.
        EXPECT_TRUE(answers.texts.last().startsWith(InvalidProjectFileText() + QStringLiteral("\r\n\r\n")
                                                    + toHostPath(damaged) + QStringLiteral("\r\n")))
            << qPrintable(answers.texts.last());
        EXPECT_EQ(answers.titles.last(), InvalidProjectFileTitle());
        QTest::qWait(100);
        ASSERT_TRUE(window) << "the window is gone";
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), caption(a));
        EXPECT_EQ(w.project().ProjectPath(), a);
        EXPECT_EQ(layerNames(w), layers);
        EXPECT_EQ(libraryTexts(w), library);
        EXPECT_EQ(w.activeUndoRedo()->EntryCount(), undoSteps);
        EXPECT_EQ(w.IsProjectModified(), changed);
        EXPECT_EQ(w.project().MainWidth(), 320);
        shot(w, QStringLiteral("damaged-after-") + QLatin1String(changed ? "changed" : "unchanged"));

        // The next hand-off of a good file opens it.
        w.ClearModifiedState();
        secondStart(b);
        ASSERT_EVENTUALLY_EQ(w.windowTitle(), caption(b));
        EXPECT_TRUE(libraryTexts(w).contains(QStringLiteral("スプライトB4")));
        window.reset();
    }
}

TEST_F(HandOffXvfbTest, XvfbAHandOffWhileADialogIsOpenIsDropped)
{
    if (!realDisplay())
        GTEST_SKIP() << "needs an X server";
    const QString a = projectFile(QStringLiteral("a.vpj"), {QStringLiteral("スプライトA")}, 320);
    const QString b = projectFile(QStringLiteral("b.vpj"), {QStringLiteral("スプライトB1")}, 300);
    frmMain &w = startWith(a);
    // A message box of the window's own is up while the later start comes.
    bool handedOver = false;
    QTimer::singleShot(0, &w, [&] {
        QTimer::singleShot(200, &w, [&] {
            // Dropped, and the second start says so.
            secondStart(b, instance::HandOff::Busy);
            handedOver = true;
            QTest::qWait(200);
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        MsgBox(QStringLiteral("テスト"), Msg::Information);
    });
    ASSERT_EVENTUALLY_WITHIN(handedOver && !QApplication::activeModalWidget(), 20000);
    QTest::qWait(200);
    EXPECT_EQ(w.windowTitle(), caption(a));
    EXPECT_EQ(w.project().ProjectPath(), a);
}

// A later start naming a folder, a pipe or a file that is not there: the
// running window says why it cannot open it, in its own message box, and
// keeps its project; the later start says so too and fails. A later start
// naming nothing hands nothing over, and fails as well.
TEST_F(HandOffXvfbTest, XvfbAHandOffOfNoFileIsToldByTheWindowAndFailsTheLaterStart)
{
    if (!realDisplay())
        GTEST_SKIP() << "needs an X server";
    const QString a = projectFile(QStringLiteral("a.vpj"), {QStringLiteral("スプライトA")}, 320);
    const QString folder = dir.filePath(QStringLiteral("folder.vpj"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = dir.filePath(QStringLiteral("pipe.vpj"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString missing = dir.filePath(QStringLiteral("missing.vpj"));
    frmMain &w = startWith(a);
    const struct {
        QString path, why;
        instance::HandOff answer;
    } cases[] = {
        {folder, QStringLiteral("通常のファイルではありません。"), instance::HandOff::NotAFile},
        {pipe, QStringLiteral("通常のファイルではありません。"), instance::HandOff::NotAFile},
        {missing, QStringLiteral("ファイルが見つかりません。"), instance::HandOff::Missing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        MessageBoxAnswers answers;
        answers.answer(QMessageBox::Ok, QStringLiteral("no-file"));
        secondStart(toStoredPath(c.path), c.answer);
        ASSERT_EVENTUALLY(answers.done());
        EXPECT_EQ(answers.texts, QStringList{c.why + QStringLiteral("\r\n\r\n") + c.path});
        EXPECT_EQ(w.project().ProjectPath(), a);
        EXPECT_EQ(w.windowTitle(), caption(a));
    }
    const QString program = QStringLiteral(VANTOR_PROGRAM_DIR "/vantor");
    if (QFileInfo(program).isExecutable()) {
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.start(program, {});
        ASSERT_TRUE(second.waitForStarted(10000));
        ASSERT_EVENTUALLY_WITHIN(second.state() == QProcess::NotRunning, 20000);
        EXPECT_EQ(second.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("起動中のウィンドウがあります。")));
    }
    shot(w, QStringLiteral("no-file-handed-over"));
}
