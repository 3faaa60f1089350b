#include "platform/instance.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    EXPECT_FALSE(instance::handToRunningInstance(QStringLiteral("a.vpj"), 200));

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
    EXPECT_TRUE(instance::handToRunningInstance(QStringLiteral("\"/home/me/my file.vpj\"")));
    EXPECT_EQ(receive(), QStringLiteral("\"/home/me/my file.vpj\""));
    // An empty command line: the second start still ends, nothing is sent.
    EXPECT_TRUE(instance::handToRunningInstance(QString()));
    EXPECT_EQ(receive(), std::nullopt);
    qunsetenv("XDG_RUNTIME_DIR");
}
