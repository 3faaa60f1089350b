#pragma once
// What several targets need: the input written to a scratch file for the
// readers that take a path, a slice of the input as bytes, and message boxes
// that answer without being kept.
#include "platform/MessageSink.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vantor::fuzz {

inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A folder of this process's own under the temporary folder.
inline QString scratchFolder()
{
    static const QString folder =
        QDir::tempPath() + QStringLiteral("/vantor-fuzz-") + QString::number(QCoreApplication::applicationPid());
    return folder;
}

// Writes the bytes to scratchFolder()/name (made when missing), replacing
// what was there; the host path.
inline QString scratchFile(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(scratchFolder());
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

// Message boxes answered with their default button and forgotten, so that
// millions of runs keep no record of them.
class QuietMessageSink : public MessageSink {
public:
    int show(const QString &, int style, const QString &) override { return defaultAnswer(style); }
};

inline void quietMessages()
{
    static const bool installed = [] {
        setMessageSink(std::make_shared<QuietMessageSink>());
        return true;
    }();
    (void)installed;
}

} // namespace vantor::fuzz
