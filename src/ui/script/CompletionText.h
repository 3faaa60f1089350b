#pragma once
// The text side of completion and snippets: the word at the caret, which
// entry of the sorted candidate list a word selects, the order of that list
// (and of every sorted list of the script tools) and a snippet's text made
// ready to replace its name. Texts have LF line ends (the box's own);
// positions are 0-based characters.
#include <QString>
#include <QStringList>

namespace vantor::CompletionText {

// The 30 characters that end a word.
bool isDelimiter(QChar c);

struct Word {
    int start = 0;
    int length = 0;
};
// The run of non-delimiters around the caret (both sides); empty, starting
// at the caret, when there is none.
Word wordAt(QStringView text, int caret);

// Case-blind order of the sorted lists (candidates, keywords, snippets).
bool lessThan(const QString &a, const QString &b);
// Inserts the word at its sorted place; answers that place.
int insertSorted(QStringList &list, const QString &word);

// The entry a typed word selects: the first that does not sort before it,
// else the last; -1 for an empty list.
int entryFor(const QStringList &sortedEntries, const QString &word);

// The blanks (spaces, full-width spaces, tabs) that lead the caret's line
// up to position, stopping at the first other character; empty at the
// start of the text or of a line.
QString lineIndent(QStringView text, int position);

// A snippet's text as it replaces its name: line ends made LF, the line
// ends at its end dropped, and every following line indented as the name's
// line is.
QString expandSnippet(QString snippetText, const QString &indent);

} // namespace vantor::CompletionText
