/*
 * Saves a byte array whole by driving a SaveFileWriter through open, write and commit, and words
 * errno values for the user.
 */
#include "platform/SaveFile.h"
#include "platform/SaveFileWriter.h"

#include <cerrno>
#include <cstring>

namespace vantor {

QString saveTemporaryPrefix(const QString &name)
{
    // "a.png" gives ".a.png.vantor-"; an empty name gives "..vantor-", from which isTemporaryName
    // cuts its marker.
    return QLatin1Char('.') + name + QLatin1String(".vantor-");
}

int saveRefusal(const QString &hostPath)
{
    return SaveFileWriter::refusal(hostPath);
}

int saveFileBytes(const QString &hostPath, const QByteArray &bytes)
{
    SaveFileWriter file;
    if (const int err = file.open(hostPath))
        return err;
    // Returning early leaves the target as it was: the writer's destructor removes the temporary
    // file.
    if (const int err = file.write(bytes.constData(), bytes.size()))
        return err;
    return file.commit();
}

QString systemErrorText(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case EROFS:
        return QStringLiteral("読み取り専用の場所には書き込めません。");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む権限がありません。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダがあります。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("保存先のフォルダがありません。");
    default:
        return QString::fromLocal8Bit(std::strerror(err));
    }
}

} // namespace vantor
