#include "platform/instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <unistd.h>

namespace vantor::instance {

namespace {
constexpr quint32 kMaxMessage = 1u << 20; // far beyond any command line
}

QString instanceServerName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/vantor.instance");
    return QStringLiteral("vantor-instance-%1").arg(::getuid());
}

QByteArray handOffMessage(const QString &commandLine)
{
    const QByteArray text = commandLine.toUtf8();
    QByteArray out(4, '\0');
    qToLittleEndian<quint32>(quint32(text.size()), out.data());
    return out + text;
}

std::optional<QString> takeHandOffMessage(QByteArray &buffer)
{
    if (buffer.size() < 4)
        return std::nullopt;
    const quint32 length = qFromLittleEndian<quint32>(buffer.constData());
    if (length > kMaxMessage) {
        buffer.clear();
        return std::nullopt;
    }
    if (quint64(buffer.size()) < 4ull + length)
        return std::nullopt;
    QString text = QString::fromUtf8(buffer.mid(4, qsizetype(length)));
    buffer.remove(0, 4 + qsizetype(length));
    return text;
}

bool handToRunningInstance(const QString &commandLine, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(instanceServerName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (!commandLine.isEmpty()) {
        socket.write(handOffMessage(commandLine));
        socket.waitForBytesWritten(timeoutMs);
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

QLocalServer *listenForHandOffs(QObject *parent)
{
    const QString name = instanceServerName();
    // Listening with access options puts a new socket over an old one, so
    // ask first whether someone answers there.
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(300))
            return nullptr;
    }
    QLocalServer::removeServer(name); // a stale socket of a crashed instance
    auto *server = new QLocalServer(parent);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (server->listen(name))
        return server;
    delete server;
    return nullptr;
}

} // namespace vantor::instance
