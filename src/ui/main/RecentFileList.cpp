#include "ui/main/RecentFileList.h"

namespace vantor::RecentFileList {

void AddRecentFile(QStringList &recent, const QString &path)
{
    while (recent.size() < Count)
        recent << QString();
    int i = 0;
    while (i < Count && !recent.at(i).isEmpty() && recent.at(i) != path)
        ++i;
    if (i == Count)
        i = Count - 1;
    for (int k = i - 1; k >= 0; --k)
        recent[k + 1] = recent.at(k);
    recent[0] = path;
}

QString MenuText(int index, const QString &path)
{
    return QLatin1Char('&') + QString::number(index, 16).toUpper() + QStringLiteral("：") + path;
}

} // namespace vantor::RecentFileList
