#include "ui/script/KeywordList.h"
#include "platform/RegularFile.h"

#include "foundation/AppFolder.h"
#include "foundation/ColorText.h"
#include "foundation/Files.h"
#include "platform/codepage.h"

#include <QDir>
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

QString KeywordUserFilePath(const QString &name) { return writablePath(QStringLiteral("keyword/") + name); }

QByteArray KeywordFileBytes(const QString &name, const QStringList &words)
{
    QString text = name;
    for (const QString &word : words)
        text += QStringLiteral("\r\n") + word;
    return codepage::toAnsi(text);
}

QByteArray ColorFileBytes(const std::array<qint32, 8> &colors)
{
    QStringList lines;
    for (qint32 c : colors)
        lines << ColorToHtml(c);
    return codepage::toAnsi(lines.join(QStringLiteral("\r\n")));
}

bool WriteKeywordFolderFile(const QString &name, const QByteArray &bytes)
{
    const QString path = KeywordUserFilePath(name);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return WriteFileBytes(bytes, path);
}

QString LoadKeywordFile(const QString &name, KeywordList &list)
{
    list.clear();
    const QString path = KeywordFilePath(name);
    if (path.isEmpty())
        return QString();
    const FileBytes file = readRegularFile(path, kMaxOwnTextFileBytes);
    if (!file.ok())
        return QString();
    const QStringList lines = codepage::fromAnsi(file.bytes).split(QStringLiteral("\r\n"));
    for (qsizetype i = 1; i < lines.size(); ++i)
        list.add(lines[i]);
    return lines.value(0);
}

} // namespace vantor
