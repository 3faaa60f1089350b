#include "platform/instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantor::instance {

namespace {
constexpr quint32 kMaxMessage = 1u << 20; // far beyond any command line
// The folder of our own that stands in for the runtime folder.
constexpr mode_t kPrivateFolderMode = 0700;
// A socket's path is a fixed array in the address: sun_path less its NUL.
constexpr qsizetype kMaxSocketPath = qsizetype(sizeof(sockaddr_un::sun_path)) - 1;

// True when path is a folder (not a link to one) that this user owns and
// nobody else may enter, so that no one else can put a socket in it first.
bool isPrivateFolder(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The folder "vantor-<uid>" in parent, made for this user alone when it is
// not there; empty when the name is taken by anything else.
QString privateFolderIn(const QString &parent)
{
    if (parent.isEmpty())
        return QString();
    const QString folder = QDir(parent).absoluteFilePath(QStringLiteral("vantor-%1").arg(::geteuid()));
    ::mkdir(QFile::encodeName(folder).constData(), kPrivateFolderMode);
    return isPrivateFolder(folder) ? folder : QString();
}
} // namespace

QString instanceServerName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/vantor.instance");
    // Without a runtime folder, never a name in the shared temporary folder
    // that another user could listen on first: a folder of the user's own,
    // in the temporary folder or else in the user's cache folder.
    const QString candidates[] = {QDir::tempPath(),
                                  QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)};
    for (const QString &parent : candidates) {
        if (!parent.isEmpty())
            QDir().mkpath(parent);
        const QString folder = privateFolderIn(parent);
        const QString name = folder + QStringLiteral("/instance");
        if (!folder.isEmpty() && QFile::encodeName(name).size() <= kMaxSocketPath)
            return name;
    }
    return QString();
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

char handOffAnswerByte(HandOff answer)
{
    switch (answer) {
    case HandOff::Taken:
        return 'T';
    case HandOff::Busy:
        return 'B';
    case HandOff::NotAProject:
        return 'N';
    case HandOff::Missing:
        return 'M';
    case HandOff::NotAFile:
        return 'F';
    case HandOff::NoInstance:
    case HandOff::NoAnswer:
        break;
    }
    return '?';
}

HandOff handOffFromAnswerByte(char byte)
{
    for (const HandOff answer :
         {HandOff::Taken, HandOff::Busy, HandOff::NotAProject, HandOff::Missing, HandOff::NotAFile})
        if (handOffAnswerByte(answer) == byte)
            return answer;
    return HandOff::NoAnswer;
}

HandOff handToRunningInstance(const QString &commandLine, int timeoutMs, int answerMs)
{
    const QString name = instanceServerName();
    if (name.isEmpty())
        return HandOff::NoInstance;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return HandOff::NoInstance;
    HandOff result = HandOff::Taken;
    if (!commandLine.isEmpty()) {
        socket.write(handOffMessage(commandLine));
        socket.waitForBytesWritten(timeoutMs);
        // The instance says whether it took the request: a start that was
        // dropped must not say it succeeded.
        QElapsedTimer waited;
        waited.start();
        while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState
               && waited.elapsed() < answerMs)
            socket.waitForReadyRead(int(std::max<qint64>(1, answerMs - waited.elapsed())));
        char byte = 0;
        result = socket.bytesAvailable() >= 1 && socket.read(&byte, 1) == 1 ? handOffFromAnswerByte(byte)
                                                                           : HandOff::NoAnswer;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return result;
}

QLocalServer *listenForHandOffs(QObject *parent)
{
    const QString name = instanceServerName();
    if (name.isEmpty())
        return nullptr;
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
