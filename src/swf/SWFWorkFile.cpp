#include "swf/SWFWorkFile.h"

#include "foundation/AppFolder.h"
#include "swf/clsSWFAdmin.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

namespace {
// The spare is named as the temporary of a plain work file write, so that
// whatever clears those clears a spare left by a program that ended
// without its closing steps.
int openNewSpare(const QByteArray &target, QByteArray &made)
{
    const QFileInfo info(QFile::decodeName(target));
    return clsSWFAdmin::OpenWorkTemporary(QFile::encodeName(info.absolutePath()), QFile::encodeName(info.fileName()), made);
}

// A plain file of one name only: what the trade may take the place of.
bool plainFile(const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1;
}
} // namespace

SWFWorkFile::~SWFWorkFile()
{
    RemoveSpare();
}

void SWFWorkFile::RemoveSpare()
{
    if (!m_spare.isEmpty())
        ::unlink(m_spare.constData());
    m_spare.clear();
}

QString SWFWorkFile::SparePath() const
{
    return QFile::decodeName(m_spare);
}

bool SWFWorkFile::fillSpare(const QByteArray &bytes, mode_t mode)
{
    int fd = -1;
    // What the spare holds before the write: a new one holds nothing.
    off_t held = 0;
    mode_t heldMode = ~mode_t(0);
    if (!m_spare.isEmpty()) {
        fd = ::open(m_spare.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
        struct stat st {};
        // Someone else's file now, or gone: a new spare is made.
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !plainFile(st) || st.st_uid != ::geteuid())) {
            ::close(fd);
            fd = -1;
            m_spare.clear();
        } else if (fd < 0) {
            m_spare.clear();
        } else {
            held = st.st_size;
            heldMode = st.st_mode & 07777;
        }
    }
    if (fd < 0) {
        fd = openNewSpare(m_target, m_spare);
        if (fd < 0) {
            m_spare.clear();
            return false;
        }
    }
    // Over the old bytes from the start, then cut to the new length: the
    // blocks the file has are used again. A spare no longer than the bytes
    // is of their length once they are written, and one of the movie's
    // rights keeps them: neither is set again (each a change of the file's
    // record on the disk).
    bool written = clsSWFAdmin::WriteAll(fd, bytes);
    written = written && (held <= off_t(bytes.size()) || ::ftruncate(fd, off_t(bytes.size())) == 0) &&
              (heldMode == mode || ::fchmod(fd, mode) == 0);
    written = ::close(fd) == 0 && written;
    if (!written)
        RemoveSpare();
    return written;
}

void SWFWorkFile::Write(const QString &fileName, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(toHostPath(fileName));
    if (target != m_target) {
        RemoveSpare();
        m_target = target;
    }
    struct stat old {};
    if (::lstat(target.constData(), &old) == 0 && plainFile(old) && fillSpare(bytes, old.st_mode & 07777)) {
        if (::renameat2(AT_FDCWD, m_spare.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0)
            return;
        // No trade here (the movie went meanwhile, or the file system has
        // none): the spare is renamed over the movie instead.
        if (std::rename(m_spare.constData(), target.constData()) == 0) {
            m_spare.clear();
            return;
        }
        RemoveSpare();
    }
    clsSWFAdmin::WriteWorkFile(fileName, bytes);
}

} // namespace vantor
