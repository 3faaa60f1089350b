// The program installed where the user cannot write (a copy of the built
// program folder, made read-only) starts, writes its settings to the
// per-user folder and finds them there at the next start. Runs for a user
// whom the mode bits bind (not root).
#include "platform/profile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString Built = QStringLiteral(VANTOR_PROGRAM_DIR);

// The program and its resource folders; the executable is linked, not
// copied, where the file system allows.
bool copyProgramFolder(const QString &to)
{
    QDirIterator it(Built, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = QDir(Built).relativeFilePath(from);
        const QString target = to + QLatin1Char('/') + relative;
        if (QFileInfo(from).isExecutable() && relative != QLatin1String("vantor"))
            continue; // the other tools are not needed
        QDir().mkpath(QFileInfo(target).path());
        if (::link(QFile::encodeName(from).constData(), QFile::encodeName(target).constData()) != 0
            && !QFile::copy(from, target))
            return false;
    }
    return true;
}

void setTreeWritable(const QString &root, bool writable)
{
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList folders{root};
    while (it.hasNext())
        folders << it.next();
    for (const QString &f : folders) {
        QFileDevice::Permissions p = QFile::permissions(f) | QFileDevice::ReadOwner | QFileDevice::ExeOwner;
        if (writable)
            p |= QFileDevice::WriteOwner;
        else
            p &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther);
        QFile::setPermissions(f, p);
    }
}

struct ProgramRun {
    int code = -1;
    QString out;
};

ProgramRun start(const QString &program, const QString &config, const QString &cache)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    p.setProcessEnvironment(env);
    p.start(program + QStringLiteral("/vantor"), {QStringLiteral("--check")});
    ProgramRun run;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    return run;
}

} // namespace

TEST(ReadOnlyProgramFolder, StartsAndKeepsItsSettingsInTheUserFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the mode bits do not bind root";
    if (!QFileInfo::exists(Built + QStringLiteral("/vantor")))
        GTEST_SKIP() << "the program is not built";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString program = work.filePath(QStringLiteral("program"));
    const QString config = work.filePath(QStringLiteral("config"));
    const QString cache = work.filePath(QStringLiteral("cache"));
    ASSERT_TRUE(copyProgramFolder(program));
    setTreeWritable(program, false);
    struct Restore {
        QString root;
        ~Restore() { setTreeWritable(root, true); }
    } restore{program};

    const ProgramRun first = start(program, config, cache);
    ASSERT_EQ(first.code, 0) << qPrintable(first.out);
    EXPECT_TRUE(first.out.contains(QStringLiteral("(SWF6,320*320,24)"))) << qPrintable(first.out);
    const QString ini = config + QStringLiteral("/vantor/app.ini");
    EXPECT_TRUE(QFile::exists(ini)); // the window's layout, written at its close
    EXPECT_FALSE(QFile::exists(program + QStringLiteral("/app.ini")));

    // Settings changed between the runs are the next run's.
    vantor::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("CanvasWidth"), QStringLiteral("640"), ini);
    vantor::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("SWFVersion"), QStringLiteral("8"), ini);
    const ProgramRun second = start(program, config, cache);
    ASSERT_EQ(second.code, 0) << qPrintable(second.out);
    EXPECT_TRUE(second.out.contains(QStringLiteral("(SWF8,640*320,24)"))) << qPrintable(second.out);
    QFile written(program + QStringLiteral("/app.ini"));
    EXPECT_FALSE(written.exists()) << (written.open(QIODevice::ReadOnly) ? written.readAll().constData() : "");
}
