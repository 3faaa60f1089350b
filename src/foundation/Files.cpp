/*
 * Answers what a stored path names, reads and writes whole files, makes folder chains and maps
 * errno values to error numbers. Most functions turn the stored path into a host path through
 * hostOf first and take an empty result as a missing file; IsSameFile is handed host paths
 * already. Failures come back as false, zero or an empty value, except that a whole-file read
 * raises an error when the file is missing. No state is kept between calls.
 */
#include "foundation/Files.h"
#include "foundation/ProgramVersion.h"

#include "foundation/AppFolder.h"
#include "foundation/Paths.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>
#include <sys/stat.h>

namespace vantor {

namespace {
// The program's own version; the project writer stores it in every file
// header, and the record readers' version gates compare against it.
constexpr quint16 kProgramVersion[4] = {quint16(ProgramVersion.major), quint16(ProgramVersion.minor),
                                        quint16(ProgramVersion.build), quint16(ProgramVersion.revision)};

// Host path of a stored path, or empty when it names nothing here.
QString hostOf(const QString &stored)
{
    if (stored.isEmpty() || isForeignPath(stored))
        return QString();
    return toHostPath(stored);
}

// True for the running executable, reached through links or not, or for a path in the program
// folder with one of the two program names. The second test goes by the name alone, so it holds
// even where no such file exists.
bool isProgramFile(const QString &path)
{
    const QString host = hostOf(path);
    if (host.isEmpty())
        return false;
    const QFileInfo info(host);
    if (QCoreApplication::instance() && info.exists()
        && info.canonicalFilePath() == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        return true;
    const QString name = info.fileName();
    if (name.compare(QLatin1String("vantor"), Qt::CaseInsensitive) != 0
        && name.compare(QLatin1String("vantor.exe"), Qt::CaseInsensitive) != 0)
        return false;
    return QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(QFileInfo(programFolder()).absoluteFilePath());
}
} // namespace

FileVersionNumber GetFileVersionNumber(const QString &path)
{
    if (!isProgramFile(path))
        return {};
    return {quint32(kProgramVersion[0]) << 16 | kProgramVersion[1],
            quint32(kProgramVersion[2]) << 16 | kProgramVersion[3]};
}

QString GetFileVersionText(const QString &path)
{
    if (!isProgramFile(path))
        return QString();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(kProgramVersion[0])
        .arg(kProgramVersion[1])
        .arg(kProgramVersion[2])
        .arg(kProgramVersion[3]);
}

bool FileExists(const QString &path)
{
    const QString host = hostOf(path);
    if (host.isEmpty())
        return false;
    // Anything that exists and is no folder counts, devices and pipes included, so
    // ReadFileBytesUpTo raises no error for these.
    const QFileInfo info(host);
    return info.exists() && !info.isDir();
}

bool FolderExists(const QString &path)
{
    const QString host = hostOf(path);
    return !host.isEmpty() && QFileInfo(host).isDir();
}

int ReadFileHead(QByteArray &bytes, const QString &path)
{
    const QString host = hostOf(path);
    if (host.isEmpty())
        return 0;
    const FileBytes head = readRegularFileHead(host, bytes.size());
    // The array keeps its size: after a shorter file the bytes past the returned count are still
    // the old ones.
    std::copy(head.bytes.cbegin(), head.bytes.cend(), bytes.begin());
    return int(head.bytes.size());
}

bool ReadFileBytes(QByteArray &bytes, const QString &path, int d1, int d2, int d3)
{
    return ReadFileBytesUpTo(bytes, path, kMaxWholeFileBytes, d1, d2, d3);
}

bool ReadFileBytesUpTo(QByteArray &bytes, const QString &path, qint64 limit, int d1, int d2, int d3)
{
    if (!FileExists(path))
        raiseError(ErrNo::FileNotFound, QStringLiteral("ReadFileBytes"), QStringLiteral("ファイルが見つかりません。"));
    // The read never takes more than the array may hold, whatever size the
    // file system reports (a device reports 0, a growing file too little).
    qint64 expected = -1;
    // The arguments are upper bounds, not counts: d1 = 3 and d2 = 1 ask for 4 * 2 = 8 bytes. A d3
    // given with d2 left at -1 makes the product 0, which is refused below.
    if (d1 != -1) {
        expected = qint64(d1) + 1;
        if (d3 >= 0)
            expected *= (qint64(d2) + 1) * (qint64(d3) + 1);
        else if (d2 >= 0)
            expected *= qint64(d2) + 1;
        if (expected <= 0)
            return false;
    } else if (!bytes.isEmpty()) {
        expected = bytes.size();
    }
    // A caller can only lower the limit, never raise it past the general one.
    limit = std::min(limit, kMaxWholeFileBytes);
    if (expected > limit)
        return false;
    FileBytes file = readRegularFile(hostOf(path), expected >= 0 ? expected : limit);
    if (!file.ok())
        return false;
    if (expected >= 0 && file.bytes.size() != expected)
        return false;
    // Reached only when no length was asked for, since an expected length is above zero by now.
    if (file.bytes.isEmpty()) {
        // Sizing an array to an empty file fails as a bad subscript.
        MsgBox(QStringLiteral("インデックスが有効範囲にありません。"), Msg::OKOnly);
        return false;
    }
    // The array is replaced only after every check has passed, which is what leaves it untouched
    // on each false return.
    bytes = std::move(file.bytes);
    return true;
}

bool WriteFileBytes(const QByteArray &bytes, const QString &path, int dimensions, int *systemError)
{
    // The number of dimensions is only checked for its range; the bytes are written flat whatever
    // it is.
    int err = ENOENT;
    if (dimensions >= 1 && dimensions <= 3) {
        const QString host = hostOf(path);
        err = host.isEmpty() ? ENOENT : saveFileBytes(host, bytes);
    } else {
        err = EINVAL;
    }
    if (systemError)
        *systemError = err;
    return err == 0;
}

int SaveErrorNumber(int systemError)
{
    // A missing entry means path not found for a save but file not found in ReadErrorNumber.
    switch (systemError) {
    case ENOENT:
    case ENOTDIR:
        return ErrNo::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ErrNo::PermissionDenied;
    default:
        return ErrNo::FileIO;
    }
}

int ReadErrorNumber(int systemError)
{
    switch (systemError) {
    case ENOENT:
    case ENOTDIR:
        return ErrNo::FileNotFound;
    case EACCES:
    case EPERM:
        return ErrNo::PermissionDenied;
    default:
        return ErrNo::FileIO;
    }
}

bool MakeDirectories(const QString &path)
{
    // Network shares and drives do not exist here: nothing can be made on them.
    if (isForeignPath(path))
        return false;
    const QChar sep = QLatin1Char('\\');
    auto makeLevel = [](const QString &level) {
        const QString host = toHostPath(level);
        return QFileInfo::exists(host) || QDir().mkdir(host);
    };
    // mkdir makes a single level, so parents come first: "a\b\c" makes "a", then "a\b", and the
    // return line makes the whole path. The search skips a leading separator, as the text before
    // it would be an empty level.
    for (qsizetype i = path.indexOf(sep, path.startsWith(sep) ? 1 : 0); i >= 0; i = path.indexOf(sep, i + 1)) {
        if (i > 0 && !makeLevel(path.left(i)))
            return false;
    }
    return path.isEmpty() || makeLevel(path);
}

namespace {
// A path made absolute with its folder resolved, for a file not there yet.
QString placeOf(const QString &host)
{
    // canonicalFilePath is empty for a file that does not exist, so the folder is resolved and the
    // name put back; a missing folder stays as its plain absolute path.
    const QFileInfo info(host);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}
} // namespace

bool IsSameFile(const QString &hostA, const QString &hostB)
{
    if (hostA.isEmpty() || hostB.isEmpty())
        return false;
    // stat follows links, so device and inode together identify the file itself, however each path
    // is spelt.
    struct stat a {}, b {};
    const bool aThere = ::stat(QFile::encodeName(hostA).constData(), &a) == 0;
    const bool bThere = ::stat(QFile::encodeName(hostB).constData(), &b) == 0;
    if (aThere && bThere)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    if (aThere != bThere)
        return false;
    // Neither path could be examined, so there is no inode to compare and the places decide.
    return QDir::cleanPath(placeOf(hostA)) == QDir::cleanPath(placeOf(hostB));
}

} // namespace vantor
