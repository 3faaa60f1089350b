#include "ui/script/SnippetFile.h"

#include "foundation/AppFolder.h"
#include "foundation/ProgramVersion.h"
#include "foundation/VantorError.h"
#include "foundation/clsCSV.h"
#include "platform/MessageSink.h"

#include <QFileInfo>

namespace vantor {

namespace {

const QString Header = QStringLiteral("SNP");
const QString Relative = QStringLiteral("snippet/snippet.csv");

void badFile()
{
    MsgBox(QStringLiteral("スニペットファイル読み込みエラー"), Msg::Exclamation, QStringLiteral("不正なファイル"));
}

} // namespace

bool SnippetList::add(const QString &name, const QString &text)
{
    if (name.isEmpty() || find(name) >= 0)
        return false;
    m_items.push_back({name, text});
    return true;
}

int SnippetList::find(const QString &name) const
{
    for (int i = 0; i < count(); ++i)
        if (QString::compare(m_items[std::size_t(i)].name, name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<QString> SnippetList::textOf(const QString &name) const
{
    const int at = find(name);
    if (at < 0)
        return std::nullopt;
    return m_items[std::size_t(at)].text;
}

void SnippetList::remove(int index)
{
    if (index >= 0 && index < count())
        m_items.erase(m_items.begin() + index);
}

QString SnippetUserFilePath() { return writablePath(Relative); }

QString SnippetFilePath()
{
    const QStringList candidates = {SnippetUserFilePath(), programFolder() + QLatin1Char('/') + Relative,
                                    programFolder() + QStringLiteral("/snippet/default/snippet.csv")};
    for (const QString &path : candidates)
        if (QFileInfo(path).isFile())
            return path;
    return candidates.last();
}

bool LoadSnippetFile(SnippetList &snippets, bool quietWhenMissing)
{
    snippets = SnippetList();
    const QString path = SnippetFilePath();
    if (quietWhenMissing && !QFileInfo(path).isFile())
        return false;
    clsCSV table;
    try {
        table.LoadFromFile(path);
    } catch (const VantorError &) {
        // An unreadable file is told as a bad one below.
        table.Clear();
    }
    if (table.GetValue(0, 0) != Header) {
        badFile();
        return false;
    }
    for (qint32 row = 1; row < table.Rows(); ++row) {
        const QString cell = table.GetValue(0, row);
        if (cell.isEmpty())
            break;
        snippets.add(cell.trimmed(), table.GetValue(1, row));
    }
    return true;
}

QStringList SnippetNames()
{
    SnippetList snippets;
    QStringList names;
    if (LoadSnippetFile(snippets))
        for (const Snippet &s : snippets.items())
            names << s.name;
    return names;
}

bool SaveSnippetFile(const std::vector<Snippet> &snippets, const QString &hostPath)
{
    clsCSV table;
    QStringList version = {Header, QString::number(ProgramVersion.major), QString::number(ProgramVersion.minor),
                           QString::number(ProgramVersion.build)};
    if (ProgramVersion.revision != 0)
        version << QString::number(ProgramVersion.revision);
    table.setClip(version);
    for (const Snippet &s : snippets) {
        if (s.name.isEmpty() || s.name == NewSnippetEntry)
            continue;
        table.CrLf();
        table.setValue(s.name);
        table.Right();
        table.setValue(s.text);
    }
    try {
        return table.SaveToFile(hostPath);
    } catch (const VantorError &) {
        return false;
    }
}

} // namespace vantor
