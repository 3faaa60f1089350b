#pragma once
// A started main window in a program folder of its own (with the shipped
// icons copied in when the build laid them out), messages recorded, the
// splash's time limit shortened.
#include "TestFiles.h"
#include "foundation/AppFolder.h"
#include "ui/Screenshots.h"
#include "foundation/SettingsStore.h"
#include "platform/MessageSink.h"
#include "platform/Shell.h"
#include "platform/profile.h"
#include "project/ProjectFile.h"
#include "project/ProjectState.h"
#include "ui/MenuPath.h"
#include "ui/ensureApplication.h"
#include "ui/main/StartupLog.h"
#include "ui/main/frmLoad.h"
#include "ui/main/frmMain.h"
#include "ui/panels/FramePanels.h"
#include "ui/panels/frmCustomEdging.h"
#include "ui/shell/InputBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace vantor::testing {

// 編集 > 元に戻す and やり直し, as the menu bar reads them.
inline const QStringList MenuUndo{QStringLiteral("編集(E)"), QStringLiteral("元に戻す(U)")};
inline const QStringList MenuRedo{QStringLiteral("編集(E)"), QStringLiteral("やり直し(R)")};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(dir.isValid());
        m_currentFolder = QDir::currentPath();
        setProgramFolder(dir.path());
        copyShipped(QStringLiteral("icons"));
        copyShipped(QStringLiteral("load"));
        copyShipped(QStringLiteral("shortcut/default"));
        previous = setMessageSink(sink);
        frmLoad::setTimeLimitForTests(0);
        StartupLog::setInjectedFailure(-1);
        // What an earlier test of the program asked and did not take.
        takeInputBoxRequests();
    }
    void TearDown() override
    {
        window.reset();
        if (m_framePanels) {
            UnloadFramePanels();
            frmCustomEdging::ReleaseEdgingCopyTbl();
            m_framePanels = false;
        }
        StartupLog::setInjectedFailure(-1);
        frmLoad::setTimeLimitForTests(frmLoad::TimeLimitMs);
        setMessageSink(previous);
        setProgramFolder(QString());
        // Closing the window makes the program folder, this test's own
        // temporary one, the current folder; once it is removed, a program
        // a later test starts would find no current folder.
        QDir::setCurrent(m_currentFolder);
    }

    // The key-frame panels loaded as the program loads them; they go with
    // the window at the end of the test.
    void loadFramePanels()
    {
        LoadFramePanels();
        m_framePanels = true;
    }

    // Builds and starts the window at the design size.
    frmMain &start(const QString &commandLine = QString())
    {
        window = std::make_unique<frmMain>();
        started = window->Form_Load(commandLine);
        window->show();
        return *window;
    }

    // The project saved as fileName in the test's folder, then the window
    // started at 1024 x 768 and the file opened in it.
    frmMain &startWithProjectFile(ProjectState &project, const QString &fileName)
    {
        const QString path = toStoredPath(dir.filePath(fileName));
        EXPECT_TRUE(SaveProjectFile(project, path));
        frmMain &w = start();
        w.resize(1024, 768);
        QApplication::processEvents();
        EXPECT_TRUE(w.OpenProject(path));
        QApplication::processEvents();
        return w;
    }

    bool hasIni() const { return QFile::exists(AppIniPath()); }
    // "" for a missing key (a value never holds this marker).
    QString ini(const QString &section, const QString &key) const
    {
        const QString missing = QStringLiteral("\x01missing");
        const QString v = GetPrivateProfileString(section, key, missing, 1024, AppIniPath());
        return v == missing ? QString() : v;
    }
    void putIni(const QByteArray &bytes) const { writeTestFile(AppIniPath(), bytes); }

    // Saved for a person to look at.
    static void screenshot(QWidget &w, const QString &name) { saveScreenshot(w, "main", name); }

    QTemporaryDir dir;
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> previous;
    std::unique_ptr<frmMain> window;
    bool started = false;

private:
    bool m_framePanels = false;
    QString m_currentFolder;
    void copyShipped(const QString &folder)
    {
        const QDir from(QStringLiteral(VANTOR_PROGRAM_DIR) + QLatin1Char('/') + folder);
        if (!from.exists())
            return;
        QDir(dir.path()).mkpath(folder);
        for (const QString &name : from.entryList(QDir::Files))
            QFile::copy(from.filePath(name), dir.path() + QLatin1Char('/') + folder + QLatin1Char('/') + name);
    }
};

// The same with the desktop's dialogs and requests recorded: file dialogs
// answer from fileAnswers.
class RecordingShellWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        previousShell = setShell(recording);
    }
    void TearDown() override
    {
        setShell(previousShell);
        MainWindowTest::TearDown();
    }
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The next file dialog answers with hostPath.
    void answer(const QString &hostPath) { recording->fileAnswers.push_back({hostPath}); }

    std::shared_ptr<RecordingShell> recording = std::make_shared<RecordingShell>();
    std::shared_ptr<Shell> previousShell;
};

} // namespace vantor::testing
