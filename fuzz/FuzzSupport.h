#pragma once
// What several targets need: the input written to a scratch file for the
// readers that take a path, and a slice of the input as bytes.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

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

} // namespace vantor::fuzz
