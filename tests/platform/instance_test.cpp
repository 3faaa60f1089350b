#include "ScopedEnvironment.h"
#include "platform/instance.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include <future>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace vantor;

TEST(Instance, MessagesFrameTheCommandLine)
{
    QByteArray buffer = instance::handOffMessage(QStringLiteral("\"/home/me/my file.vpj\""));
    buffer += instance::handOffMessage(QStringLiteral("あ"));
    const QByteArray whole = buffer;
    QByteArray part = whole.left(5);
    EXPECT_FALSE(instance::takeHandOffMessage(part).has_value()); // not complete yet
    EXPECT_EQ(instance::takeHandOffMessage(buffer), QStringLiteral("\"/home/me/my file.vpj\""));
    EXPECT_EQ(instance::takeHandOffMessage(buffer), QStringLiteral("あ"));
    EXPECT_TRUE(buffer.isEmpty());
    QByteArray absurd = QByteArray::fromHex("ffffffff") + "x";
    EXPECT_FALSE(instance::takeHandOffMessage(absurd).has_value());
    EXPECT_TRUE(absurd.isEmpty());
}

TEST(Instance, ASecondStartHandsItsCommandLineToTheFirst)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_TRUE(instance::instanceServerName().startsWith(runtime.path()));

    // Nobody runs yet.
    EXPECT_EQ(instance::handToRunningInstance(QStringLiteral("a.vpj"), 200), instance::HandOff::NoInstance);

    QObject owner;
    QLocalServer *server = instance::listenForHandOffs(&owner);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(instance::listenForHandOffs(&owner), nullptr); // one listener only

    auto receive = [&]() -> std::optional<QString> {
        if (!server->waitForNewConnection(2000))
            return std::nullopt;
        QLocalSocket *peer = server->nextPendingConnection();
        QByteArray buffer;
        while (peer->state() == QLocalSocket::ConnectedState || peer->bytesAvailable() > 0) {
            if (peer->bytesAvailable() == 0 && !peer->waitForReadyRead(500))
                break;
            buffer += peer->readAll();
        }
        return instance::takeHandOffMessage(buffer);
    };

    EXPECT_EQ(receive(), std::nullopt); // the refused listener's question carries no message
    // A listener that never answers: the message went, but nobody said it
    // was taken.
    EXPECT_EQ(instance::handToRunningInstance(QStringLiteral("\"/home/me/my file.vpj\""), 1000, 200),
              instance::HandOff::NoAnswer);
    EXPECT_EQ(receive(), QStringLiteral("\"/home/me/my file.vpj\""));
    // An empty command line: the second start still ends, nothing is sent.
    EXPECT_EQ(instance::handToRunningInstance(QString()), instance::HandOff::Taken);
    EXPECT_EQ(receive(), std::nullopt);
    qunsetenv("XDG_RUNTIME_DIR");
}

namespace {

using EnvScope = vantor::testing::ScopedEnvironment;

constexpr uid_t kNobody = 65534;

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

TEST(Instance, WithoutARuntimeFolderTheSocketLivesInAFolderOfTheUsersOwn)
{
    QTemporaryDir temp, cache;
    ASSERT_TRUE(temp.isValid() && cache.isValid());
    EnvScope runtime("XDG_RUNTIME_DIR", QByteArray());
    EnvScope tmp("TMPDIR", QFile::encodeName(temp.path()));
    EnvScope xdgCache("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QString own = temp.filePath(QStringLiteral("vantor-%1").arg(::geteuid()));
    const QString name = instance::instanceServerName();
    EXPECT_EQ(name, own + QStringLiteral("/instance"));
    // Made for the user alone, and never the shared name of the temporary folder.
    EXPECT_TRUE(S_ISDIR(modeOf(own)));
    EXPECT_EQ(modeOf(own) & 0777, 0700u);
    EXPECT_FALSE(name.contains(QStringLiteral("vantor-instance-")));

    QObject owner;
    QLocalServer *server = instance::listenForHandOffs(&owner);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->fullServerName(), name);
    EXPECT_EQ(instance::handToRunningInstance(QString(), 1000), instance::HandOff::Taken);
}

TEST(Instance, AFolderOthersCouldReachIsNeverUsed)
{
    // In the temporary folder, the name is taken by what another user could
    // have made: a folder others may enter or write, a link to a folder, a file.
    const struct {
        const char *what;
        std::function<bool(const QString &, const QString &)> make;
    } takers[] = {
        {"open folder",
         [](const QString &path, const QString &) {
             return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), 0777) == 0;
         }},
        {"link", [](const QString &path, const QString &elsewhere) { return QFile::link(elsewhere, path); }},
        // Only root can give a folder away; for anyone else the case is not made.
        {"another user's folder",
         [](const QString &path, const QString &) {
             return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), 0700) == 0
                    && ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
         }},
        {"file",
         [](const QString &path, const QString &) {
             QFile f(path);
             return f.open(QIODevice::WriteOnly);
         }},
    };
    for (const auto &t : takers) {
        SCOPED_TRACE(t.what);
        QTemporaryDir temp, cache, elsewhere;
        ASSERT_TRUE(temp.isValid() && cache.isValid() && elsewhere.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0700), 0);
        const QString taken = temp.filePath(QStringLiteral("vantor-%1").arg(::geteuid()));
        if (!t.make(taken, elsewhere.path()))
            continue;
        EnvScope runtime("XDG_RUNTIME_DIR", QByteArray());
        EnvScope tmp("TMPDIR", QFile::encodeName(temp.path()));
        EnvScope xdgCache("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        const QString name = instance::instanceServerName();
        EXPECT_FALSE(name.startsWith(temp.path())) << name.toStdString();
        EXPECT_FALSE(name.startsWith(elsewhere.path())) << name.toStdString();
        // The user's cache folder stands in.
        EXPECT_EQ(name, cache.filePath(QStringLiteral("vantor-%1/instance").arg(::geteuid())));
    }
}

// The running instance's answer reaches the second start as it was given:
// taken, dropped for a modal window, or not a project; any other byte is
// no answer.
TEST(Instance, TheSecondStartLearnsWhetherItsRequestWasTaken)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    EnvScope scope("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QObject owner;
    QLocalServer *server = instance::listenForHandOffs(&owner);
    ASSERT_NE(server, nullptr);
    for (const instance::HandOff answer :
         {instance::HandOff::Taken, instance::HandOff::Busy, instance::HandOff::NotAProject, instance::HandOff::Missing,
          instance::HandOff::NotAFile}) {
        // The second start runs beside the listener, as another process would.
        auto start = std::async(std::launch::async, [] {
            return instance::handToRunningInstance(QStringLiteral("/tmp/p.vpj"), 2000, 5000);
        });
        ASSERT_TRUE(server->waitForNewConnection(5000));
        QLocalSocket *peer = server->nextPendingConnection();
        QByteArray buffer;
        std::optional<QString> message;
        while (!message && (peer->bytesAvailable() > 0 || peer->waitForReadyRead(5000))) {
            buffer += peer->readAll();
            message = instance::takeHandOffMessage(buffer);
        }
        EXPECT_EQ(message, QStringLiteral("/tmp/p.vpj"));
        const char byte = instance::handOffAnswerByte(answer);
        peer->write(&byte, 1);
        peer->waitForBytesWritten(2000);
        EXPECT_EQ(start.get(), answer);
        delete peer;
    }
    EXPECT_EQ(instance::handOffFromAnswerByte('x'), instance::HandOff::NoAnswer);
}
