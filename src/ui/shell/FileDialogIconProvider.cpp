#include "ui/shell/FileDialogIconProvider.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

namespace vantor {

namespace {
// By the name only: the file is never opened.
QMimeType mimeTypeByName(const QFileInfo &info)
{
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}
} // namespace

QIcon FileDialogIconProvider::icon(const QFileInfo &info) const
{
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    if (info.isFile()) {
        const QMimeType mime = mimeTypeByName(info);
        for (const QString &name : {mime.iconName(), mime.genericIconName()}) {
            const QIcon themed = QIcon::fromTheme(name);
            if (!themed.isNull())
                return themed;
        }
    }
    return icon(File);
}

QString FileDialogIconProvider::type(const QFileInfo &info) const
{
    if (info.isFile()) {
        const QMimeType mime = mimeTypeByName(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
    // Folders, drives and special files by their kind: nothing is read.
    return QFileIconProvider::type(info);
}

} // namespace vantor
