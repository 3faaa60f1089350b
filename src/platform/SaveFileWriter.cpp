#include "platform/SaveFileWriter.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace vantor {

namespace {

// The random part mkostemp fills in.
constexpr const char kRandomPart[] = "XXXXXX";
// A temporary of another file of the folder is a leftover only when it has
// been left unchanged this long.
constexpr qint64 kStaleSeconds = 60;
// New files get what the user's umask leaves of this.
constexpr mode_t kNewFileMode = 0666;
// Reads and writes go in pieces of at most this size, so that one short
// one is retried rather than taken for the whole (the writes come in
// pieces of kWriteBehind or less already).
constexpr qsizetype kWriteChunk = qsizetype(1) << 24;
// Once this much more is written, the system is told to start putting it on
// the disk: the disk works while the rest is still being handed over, and
// the sync at the end waits for less (some 5 ms of 25 for 12 MB).
constexpr qint64 kWriteBehind = qint64(1) << 20;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The file the save replaces: a link is followed to the file it names (also
// when that does not exist yet), so the link stays a link.
QString targetOf(const QString &hostPath)
{
    QFileInfo info(hostPath);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops) {
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            break;
        info = QFileInfo(next);
    }
    return info.absoluteFilePath();
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// True when entry is named as our temporaries are: "." NAME ".vantor-" and
// the six letters or digits mkostemp fills in.
bool isTemporaryName(const QString &entry)
{
    static const QString marker = saveTemporaryPrefix(QString()).mid(1);
    const qsizetype random = qsizetype(sizeof(kRandomPart) - 1);
    const qsizetype at = entry.size() - random - marker.size();
    if (at < 2 || !entry.startsWith(QLatin1Char('.')) || QStringView(entry).mid(at, marker.size()) != marker)
        return false;
    for (const QChar c : QStringView(entry).right(random))
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    return true;
}

// Leftovers of saves killed before their rename: each writer holds a lock
// on its temporary file for as long as it writes, so one whose lock can be
// taken belongs to a writer that is gone. Those of the file being saved go
// at once; those of other files in the folder only when they are the
// user's own regular files and unchanged for kStaleSeconds, so that a
// writer between the making of its file and the taking of its lock, or a
// file that only looks like ours, is left alone.
// The time this run of the program began: a temporary file older than it
// was made by an earlier run.
const qint64 kRunBegan = qint64(::time(nullptr));

// Removes the temporaries of folder whose writer is gone and that gone(own
// name or not, their stat) allows.
template <typename Gone>
void removeLeftTemporaries(const QString &folder, const QString &name, Gone gone)
{
    const QString own = saveTemporaryPrefix(name);
    QStringList entries;
    // Compared by hand: a file name may hold the wildcard characters of a name filter.
    for (const QString &entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isTemporaryName(entry))
            entries << entry;
    for (const QString &entry : entries) {
        const QByteArray path = encoded(folder + QLatin1Char('/') + entry);
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        const bool ours = !name.isEmpty() && entry.size() == own.size() + qsizetype(sizeof(kRandomPart) - 1)
                          && entry.startsWith(own);
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        if (regular && gone(ours, st) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

void removeStrayTemporaries(const QString &folder, const QString &name)
{
    const qint64 now = qint64(::time(nullptr));
    removeLeftTemporaries(folder, name, [now](bool ours, const struct stat &st) {
        return ours || (st.st_uid == ::geteuid() && now - qint64(st.st_mtime) >= kStaleSeconds);
    });
}

bool writeAll(int fd, const char *p, qsizetype left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(std::min(left, kWriteChunk)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// An existing file that nobody may write to stays as it is, whatever rights
// the running user has (root writes anything).
int refusalOfExisting(const QByteArray &target, struct stat &st)
{
    if (::stat(target.constData(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (::access(target.constData(), W_OK) != 0)
        return errno == EROFS ? EROFS : EACCES;
    if ((st.st_mode & 0222) == 0)
        return EACCES;
    return 0;
}

// Why a save into folder over target would not start: the folder's and the
// existing file's refusals; st receives the existing file's state.
int refusalOf(const QString &folder, const QByteArray &target, struct stat &st)
{
    struct stat folderStat {};
    if (::stat(encoded(folder).constData(), &folderStat) != 0)
        return errno == ENOENT ? ENOENT : errno;
    if (!S_ISDIR(folderStat.st_mode))
        return ENOTDIR;
    return refusalOfExisting(target, st);
}

// The file a rename replaces is freed as the rename drops its last name:
// its pages and blocks given back while the save waits (some 7 ms for a
// file of 12 MB). A reference held across the rename (a path descriptor,
// which opens nothing: no device or pipe notices it) leaves that work to
// its release, done on a thread of its own once the save is through.
int holdReplaced(const QByteArray &target)
{
    return ::open(target.constData(), O_PATH | O_CLOEXEC | O_NOFOLLOW);
}

void releaseLater(int held)
{
    if (held < 0)
        return;
    try {
        std::thread([held] { ::close(held); }).detach();
    } catch (const std::system_error &) {
        ::close(held); // no thread to be had: freed here, as without the hold
    }
}

} // namespace

int SaveFileWriter::refusal(const QString &hostPath)
{
    if (hostPath.isEmpty())
        return ENOENT;
    const QString target = targetOf(hostPath);
    struct stat st {};
    return refusalOf(QFileInfo(target).absolutePath(), encoded(target), st);
}

int SaveFileWriter::open(const QString &hostPath)
{
    abandon();
    if (hostPath.isEmpty())
        return ENOENT;
    const QString target = targetOf(hostPath);
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const QByteArray targetName = encoded(target);

    struct stat st {};
    if (const int refused = refusalOf(folder, targetName, st))
        return refused;
    const bool existed = st.st_mode != 0;

    removeStrayTemporaries(folder, info.fileName());

    QByteArray temp = encoded(folder + QLatin1Char('/') + saveTemporaryPrefix(info.fileName())) + kRandomPart;
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        // The folder is there (see above): a file system that makes no files
        // in it (/proc answers "no such file") does not permit the save.
        return errno == ENOENT ? EPERM : errno;
    }
    // Held for as long as the file is written: see removeStrayTemporaries.
    ::flock(fd, LOCK_EX);
    m_fd = fd;
    m_temp = temp;
    m_target = targetName;
    m_folder = folder;
    m_written = 0;
    m_writtenBack = 0;
    const mode_t mode = existed ? (st.st_mode & 07777) : (kNewFileMode & ~currentUmask());
    if (::fchmod(fd, mode) != 0 && !existed) {
        const int err = errno;
        abandon();
        return err;
    }
    return 0;
}

int SaveFileWriter::write(const char *data, qsizetype size)
{
    if (m_fd < 0)
        return EBADF;
    while (size > 0) {
        const qsizetype piece = qsizetype(std::min<qint64>(size, kWriteBehind - (m_written - m_writtenBack)));
        if (!writeAll(m_fd, data, piece))
            return errno;
        data += piece;
        size -= piece;
        m_written += piece;
        if (m_written - m_writtenBack >= kWriteBehind) {
            // Only a start: commit's sync is what makes the bytes durable
            // (and reports what failed), so a refusal here changes nothing.
            ::sync_file_range(m_fd, off_t(m_writtenBack), off_t(m_written - m_writtenBack), SYNC_FILE_RANGE_WRITE);
            m_writtenBack = m_written;
        }
    }
    return 0;
}

bool SaveFileWriter::readBack(QByteArray &bytes) const
{
    if (m_fd < 0)
        return false;
    bytes.resize(qsizetype(m_written));
    qint64 done = 0;
    while (done < m_written) {
        const ssize_t n = ::pread(m_fd, bytes.data() + done, size_t(std::min<qint64>(m_written - done, kWriteChunk)),
                                  off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

int SaveFileWriter::commit()
{
    if (m_fd < 0)
        return EBADF;
    if (::fsync(m_fd) != 0)
        return abandonWith(errno);
    const int replaced = holdReplaced(m_target);
    if (::rename(m_temp.constData(), m_target.constData()) != 0) {
        const int err = errno;
        if (replaced >= 0)
            ::close(replaced);
        return abandonWith(err);
    }
    // The lock goes with the descriptor; the name is the target's now.
    ::close(m_fd);
    m_fd = -1;
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(encoded(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    releaseLater(replaced);
    return 0;
}

int SaveFileWriter::abandonWith(int err)
{
    abandon();
    return err;
}

void SaveFileWriter::abandon()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    ::unlink(m_temp.constData());
    m_fd = -1;
}

void removeEarlierRunsTemporaries(const QString &hostFolder)
{
    // Unchanged since before this run began, the user's own, and unlocked:
    // a writer making its file now is left alone.
    removeLeftTemporaries(hostFolder, QString(), [](bool, const struct stat &st) {
        return st.st_uid == ::geteuid() && qint64(st.st_mtime) < kRunBegan;
    });
}

} // namespace vantor
