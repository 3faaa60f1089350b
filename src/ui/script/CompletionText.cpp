#include "ui/script/CompletionText.h"

#include "foundation/LineEnds.h"

#include <algorithm>

namespace vantor::CompletionText {

bool isDelimiter(QChar c)
{
    static const QString delimiters = QStringLiteral(" \u3000\t\r\n\".,(){}[]=;<>+-^%&|:?!'/*");
    return delimiters.contains(c);
}

Word wordAt(QStringView text, int caret)
{
    caret = std::clamp(caret, 0, int(text.size()));
    int start = caret;
    while (start > 0 && !isDelimiter(text[start - 1]))
        --start;
    int end = caret;
    while (end < text.size() && !isDelimiter(text[end]))
        ++end;
    return {start, end - start};
}

bool lessThan(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

int insertSorted(QStringList &list, const QString &word)
{
    const auto at = std::upper_bound(list.begin(), list.end(), word, lessThan);
    const int index = int(at - list.begin());
    list.insert(index, word);
    return index;
}

int entryFor(const QStringList &sortedEntries, const QString &word)
{
    if (sortedEntries.isEmpty())
        return -1;
    for (int i = 0; i < sortedEntries.size(); ++i)
        if (!lessThan(sortedEntries[i], word))
            return i;
    return int(sortedEntries.size()) - 1;
}

QString lineIndent(QStringView text, int position)
{
    position = std::clamp(position, 0, int(text.size()));
    int lineStart = position;
    while (lineStart > 0 && text[lineStart - 1] != QLatin1Char('\n'))
        --lineStart;
    int end = lineStart;
    while (end < position && (text[end] == QLatin1Char(' ') || text[end] == QChar(0x3000) || text[end] == QLatin1Char('\t')))
        ++end;
    return text.mid(lineStart, end - lineStart).toString();
}

QString expandSnippet(QString snippetText, const QString &indent)
{
    snippetText = LfLineEnds(snippetText);
    // Only line ends go: a text ending in a lone line feed keeps its last
    // real character.
    while (snippetText.endsWith(QLatin1Char('\n')))
        snippetText.chop(1);
    if (!indent.isEmpty())
        snippetText.replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
    return snippetText;
}

} // namespace vantor::CompletionText
