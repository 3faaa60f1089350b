// How a command line names its project, for the first activation and a
// later start's hand-off alike; and the hand-off itself.
#include "MainWindowFixture.h"

#include "platform/instance.h"
#include "ui/main/CommandLinePath.h"
#include "ui/shell/ModalDialog.h"
#include "WaitFor.h"

#include <QLabel>
#include <QLocalServer>
#include <QTest>

#include <future>
#include <sys/stat.h>

using namespace vantor;
using vantor::testing::MainWindowTest;

TEST(CommandLinePath, TheFirstTokenThatNamesAProjectIsIt)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("small.vpj"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case {
        QString line, path;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("\"/tmp/a b.vpj\""), QStringLiteral("\\tmp\\a b.vpj")},
        {QStringLiteral("-x \"/tmp/a b.vpj\""), QStringLiteral("\\tmp\\a b.vpj")},
        {QStringLiteral("--check /tmp/b.vpj /tmp/c.vpj"), QStringLiteral("\\tmp\\b.vpj")},
        {QStringLiteral("-x c:\\work\\a.vpj"), QStringLiteral("c:\\work\\a.vpj")},
        {QStringLiteral("\"C:\\My Files\\a.vpj\""), QStringLiteral("C:\\My Files\\a.vpj")},
        {QStringLiteral("-x -y"), QString()},
        {QStringLiteral("nosuchfile.vpj"), QString()},
        {existing, toStoredPath(existing)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandLinePath::ProjectPath(c.line), c.path) << qPrintable(c.line);
    EXPECT_EQ(CommandLinePath::Tokens(QStringLiteral("-x \"/tmp/a b.vpj\" z")),
              (QStringList{QStringLiteral("-x"), QStringLiteral("/tmp/a b.vpj"), QStringLiteral("z")}));
}

class HandOffTest : public MainWindowTest {
protected:
    frmMain &startRecording(const QString &commandLine = QString())
    {
        frmMain &w = start(commandLine);
        w.OpenProject = [this](const QString &path) {
            opened << path;
            return true;
        };
        return w;
    }
    // A second start of the program, run beside this window as another
    // process would be (the window answers from this thread's events); its
    // own time limits bound the wait.
    static instance::HandOff secondStart(const QString &text)
    {
        auto start = std::async(std::launch::async, [text] { return instance::handToRunningInstance(text); });
        while (start.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return start.get();
    }
    QStringList opened;
};

TEST_F(HandOffTest, TheFirstActivationOpensTheCommandLinesProjectOnce)
{
    frmMain &w = startRecording(QStringLiteral("-x \"/tmp/a b.vpj\""));
    w.Form_Activate();
    EXPECT_EQ(opened, QStringList{QStringLiteral("\\tmp\\a b.vpj")});
    w.Form_Activate();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(w.lastActivatedForm(), &w);
}

TEST_F(HandOffTest, AHandOffOpensItsPathUnlessADialogIsModal)
{
    frmMain &w = startRecording();
    w.Form_LinkExecute(QStringLiteral("\"/tmp/a b.vpj\""));
    EXPECT_EQ(opened, QStringList{QStringLiteral("\\tmp\\a b.vpj")});
    {
        ModalScope modal(&w);
        w.Form_LinkExecute(QStringLiteral("\"/tmp/c.vpj\""));
    }
    EXPECT_EQ(opened.size(), 1);
    w.Form_LinkExecute(QStringLiteral("-x"));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(HandOffTest, ASecondStartReachesTheRunningWindow)
{
    // A private socket name, so that a running program is left alone.
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    frmMain &w = startRecording();
    ASSERT_TRUE(w.listenForHandOffs());
    const QString project = dir.filePath(QStringLiteral("a b.vpj"));
    QFile f(project);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(secondStart(QLatin1Char('"') + project + QLatin1Char('"')), instance::HandOff::Taken);
    ASSERT_EVENTUALLY_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), toStoredPath(project));
    // Dropped while a modal window is open: the second start hears it.
    {
        ModalScope modal(&w);
        EXPECT_EQ(secondStart(QStringLiteral("/tmp/dropped.vpj")), instance::HandOff::Busy);
        QTest::qWait(200);
    }
    EXPECT_EQ(opened.size(), 1);
    // A pipe, a folder or a missing file named as the project is not opened,
    // and not said to be: the window says why, and the second start hears
    // it; nor a text that names no project.
    sink->entries.clear();
    const QString pipe = dir.filePath(QStringLiteral("pipe.vpj"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString missing = dir.filePath(QStringLiteral("gone.vpj"));
    EXPECT_EQ(secondStart(pipe), instance::HandOff::NotAFile);
    EXPECT_EQ(secondStart(dir.path()), instance::HandOff::NotAFile);
    EXPECT_EQ(secondStart(missing), instance::HandOff::Missing);
    EXPECT_EQ(secondStart(QStringLiteral("-x")), instance::HandOff::NotAProject);
    ASSERT_EVENTUALLY_EQ(sink->entries.size(), 3u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("通常のファイルではありません。\r\n\r\n") + pipe);
    EXPECT_EQ(sink->entries[1].text, QStringLiteral("通常のファイルではありません。\r\n\r\n") + dir.path());
    EXPECT_EQ(sink->entries[2].text, QStringLiteral("ファイルが見つかりません。\r\n\r\n") + missing);
    QTest::qWait(200);
    EXPECT_EQ(sink->entries.size(), 3u);
    EXPECT_EQ(opened.size(), 1);
    window.reset();
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST_F(HandOffTest, OpeningAProjectFromTheCommandLineLoadsIt)
{
    const QString path = vantor::testing::copiedFixture(dir.path(), {"project/small.vpj"});
    ASSERT_TRUE(QFile::exists(path));
    frmMain &w = start(QLatin1Char('"') + path + QLatin1Char('"'));
    w.Form_Activate();
    EXPECT_TRUE(sink->entries.empty());
    EXPECT_EQ(w.project().ProjectPath(), toStoredPath(path));
    EXPECT_EQ(w.state().RecentFiles[0], toStoredPath(path));
    EXPECT_TRUE(w.lblEditName()->text().startsWith(QStringLiteral("メイン(SWF")));
}
