#pragma once
// Files that are no regular files, for the tests of the readers of outside
// files: a named pipe (opening it for reading waits for a writer) and a link
// to /dev/zero (its size shows 0, and it reads without end).
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor::test {

class SpecialFiles {
public:
    bool ready() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }

    // A named pipe called name in the folder ("" when none can be made).
    QString pipe(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return QString();
        m_pipes << path;
        return path;
    }

    // A link called name to /dev/zero.
    QString zeroLink(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        return QFile::link(QStringLiteral("/dev/zero"), path) ? path : QString();
    }

    // Runs read on a thread of its own; true when it ended within the bound.
    // A read stuck in the open of a pipe is let go (every pipe is opened for
    // writing and closed again) so that the test ends either way.
    template <typename F>
    bool finishes(F &&read, std::chrono::seconds bound = std::chrono::seconds(20))
    {
        auto done = std::async(std::launch::async, std::forward<F>(read));
        if (done.wait_for(bound) == std::future_status::ready) {
            done.get();
            return true;
        }
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            for (const QString &p : m_pipes) {
                const int fd = ::open(QFile::encodeName(p).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        done.get();
        return false;
    }

private:
    QTemporaryDir m_dir;
    QStringList m_pipes;
};

} // namespace vantor::test
