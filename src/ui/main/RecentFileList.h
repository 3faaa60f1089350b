#pragma once
// The recent project files: 16 entries, most recent first, an empty entry
// ending the list. Paths compare exactly: two paths that differ only in case
// are two files here.
#include <QString>
#include <QStringList>

namespace vantor {

namespace RecentFileList {
constexpr int Count = 16;
// The first command id of the File menu's recent entries (200 + index).
constexpr int FirstCommandId = 200;

// Puts path at the head: an earlier copy moves up, else the oldest entry
// drops out of a full list. recent keeps Count entries.
void AddRecentFile(QStringList &recent, const QString &path);
// "&0：path" … "&F：path".
QString MenuText(int index, const QString &path);
} // namespace RecentFileList

} // namespace vantor
