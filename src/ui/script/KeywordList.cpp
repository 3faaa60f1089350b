#include "ui/script/KeywordList.h"

#include "foundation/AppFolder.h"
#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>

namespace vantor {

bool KeywordList::add(const QString &word)
{
    if (word.isEmpty())
        return false;
    const QString key = word.toCaseFolded();
    if (m_byKey.contains(key))
        return false;
    m_byKey.insert(key, word);
    m_words << word;
    return true;
}

void KeywordList::clear()
{
    m_words.clear();
    m_byKey.clear();
}

QString KeywordList::find(QStringView word) const
{
    if (word.isEmpty() || m_byKey.isEmpty())
        return QString();
    return m_byKey.value(word.toString().toCaseFolded());
}

QString KeywordFilePath(const QString &name)
{
    const QString user = writablePath(QStringLiteral("keyword/") + name);
    const QStringList candidates = {user, programFolder() + QStringLiteral("/keyword/") + name,
                                    programFolder() + QStringLiteral("/keyword/default/") + name};
    for (const QString &path : candidates)
        if (QFileInfo(path).isFile())
            return path;
    return QString();
}

QString LoadKeywordFile(const QString &name, KeywordList &list)
{
    list.clear();
    const QString path = KeywordFilePath(name);
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = codepage::fromAnsi(file.readAll()).split(QStringLiteral("\r\n"));
    for (qsizetype i = 1; i < lines.size(); ++i)
        list.add(lines[i]);
    return lines.value(0);
}

} // namespace vantor
