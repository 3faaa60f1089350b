#include "platform/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

namespace {

// A file that reports no size (a file of /proc, a growing file) is read in
// pieces that start here and double, so that a short file costs little.
constexpr qint64 kFirstPiece = qint64(64) << 10;

FileRefusal refusalOfErrno(int err)
{
    return err == ENOENT || err == ENOTDIR || err == ELOOP || err == ENAMETOOLONG ? FileRefusal::Missing
                                                                                   : FileRefusal::Unreadable;
}

void tell(FileRefusal *why, FileRefusal value)
{
    if (why)
        *why = value;
}

} // namespace

QString readErrorText(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
        return QStringLiteral("読み込む権限がありません。");
    case EIO:
        return QStringLiteral("デバイス I/O エラーです。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("ファイルが見つかりません。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダがあります。");
    case ELOOP:
        return QStringLiteral("リンクが循環しています。");
    default:
        return QString::fromLocal8Bit(std::strerror(err));
    }
}

QString whyNoFile(const QString &hostPath)
{
    struct stat st {};
    if (::stat(QFile::encodeName(hostPath).constData(), &st) != 0)
        return errno == ELOOP ? readErrorText(ELOOP) : QStringLiteral("ファイルが見つかりません。");
    return S_ISREG(st.st_mode) ? QString() : QStringLiteral("通常のファイルではありません。");
}

QString refusalText(const FileBytes &file)
{
    switch (file.refusal) {
    case FileRefusal::None:
        return QString();
    case FileRefusal::Missing:
        return QStringLiteral("ファイルが見つかりません。");
    case FileRefusal::NotRegular:
        return QStringLiteral("通常のファイルではありません。");
    case FileRefusal::TooLarge:
        return QStringLiteral("ファイルが大きすぎます。");
    case FileRefusal::Unreadable:
        break;
    }
    return readErrorText(file.systemError);
}

bool isRegularFile(const QString &hostPath)
{
    if (hostPath.isEmpty())
        return false;
    struct stat st {};
    return ::stat(QFile::encodeName(hostPath).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

int openRegularFile(const QString &hostPath, FileRefusal *why, qint64 *size)
{
    tell(why, FileRefusal::Missing);
    if (hostPath.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    const QByteArray name = QFile::encodeName(hostPath);
    // Before the open: opening a pipe for reading waits for a writer, and
    // opening some devices has effects of its own.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        tell(why, refusalOfErrno(errno));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        tell(why, FileRefusal::NotRegular);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    // Without blocking, and checked again on the descriptor: the name may
    // have been given to a pipe since.
    int fd = -1;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        tell(why, refusalOfErrno(errno));
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno;
        ::close(fd);
        tell(why, FileRefusal::NotRegular);
        errno = err ? err : EINVAL;
        return -1;
    }
    // Reads of a regular file never wait; the flag goes for the readers
    // that look at it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size)
        *size = qint64(st.st_size);
    tell(why, FileRefusal::None);
    return fd;
}

bool openRegularFile(QFile &file, const QString &hostPath, FileRefusal *why)
{
    const int fd = openRegularFile(hostPath, why);
    if (fd < 0)
        return false;
    file.setFileName(hostPath);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        tell(why, FileRefusal::Unreadable);
        return false;
    }
    return true;
}

bool readBounded(int fd, qint64 sizeHint, qint64 limit, QByteArray &out)
{
    out.clear();
    limit = std::max<qint64>(limit, 0);
    // One byte past the limit tells a file that holds more.
    const qint64 ceiling = limit + 1;
    qint64 capacity = std::min(ceiling, sizeHint > 0 ? sizeHint + 1 : kFirstPiece);
    qint64 filled = 0;
    out.resize(qsizetype(capacity));
    for (;;) {
        if (filled == capacity) {
            if (capacity >= ceiling)
                break;
            capacity = std::min(ceiling, capacity * 2);
            out.resize(qsizetype(capacity));
        }
        const ssize_t n = ::read(fd, out.data() + filled, size_t(capacity - filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        filled += n;
    }
    out.truncate(qsizetype(filled));
    return true;
}

// Reads the open file up to limit (and the byte past it), closes it, and on a
// failed read says so with the system's reason.
static bool readAndClose(int fd, qint64 sizeHint, qint64 limit, FileBytes &result)
{
    const bool read = readBounded(fd, sizeHint, limit, result.bytes);
    const int err = errno;
    ::close(fd);
    if (!read) {
        result.refusal = FileRefusal::Unreadable;
        result.systemError = err;
    }
    return read;
}

// Opens the file for one of the readers below; a refusal is noted in result
// with the system's reason.
static int openForReading(const QString &hostPath, FileBytes &result, qint64 &size)
{
    const int fd = openRegularFile(hostPath, &result.refusal, &size);
    if (fd < 0)
        result.systemError = errno;
    return fd;
}

FileBytes readRegularFile(const QString &hostPath, qint64 limit)
{
    FileBytes result;
    qint64 size = 0;
    const int fd = openForReading(hostPath, result, size);
    if (fd < 0)
        return result;
    if (size > limit) {
        // Said to be too large: nothing to read.
        ::close(fd);
        result.refusal = FileRefusal::TooLarge;
        return result;
    }
    if (readAndClose(fd, size, limit, result) && result.bytes.size() > limit) {
        result.bytes.clear();
        result.refusal = FileRefusal::TooLarge;
    }
    return result;
}

FileBytes readRegularFileHead(const QString &hostPath, qint64 count)
{
    FileBytes result;
    qint64 size = 0;
    const int fd = openForReading(hostPath, result, size);
    if (fd < 0)
        return result;
    const qint64 want = std::max<qint64>(count, 0);
    readAndClose(fd, std::min(size, want), want, result);
    // The byte past the count that tells "more" is not the caller's.
    result.bytes.truncate(qsizetype(std::min<qint64>(result.bytes.size(), want)));
    return result;
}

} // namespace vantor
