#pragma once
// The snippet file "snippet/snippet.csv": a CSV table whose first row is
// "SNP" and the version of the program that wrote it, then one row per
// snippet (name, text) up to the first row with an empty name. The user's
// copy is read first (where the program writes, then the program folder's
// own), else the program folder's "snippet/default" copy; the editor writes
// the user's copy only.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vantor {

struct Snippet {
    QString name;
    QString text;
};

class SnippetList {
public:
    // Names compare without regard to letter case; false when the name is
    // empty or taken.
    bool add(const QString &name, const QString &text);
    // The position of the name, -1 when absent.
    int find(const QString &name) const;
    std::optional<QString> textOf(const QString &name) const;
    void remove(int index);
    const std::vector<Snippet> &items() const { return m_items; }
    std::vector<Snippet> &items() { return m_items; }
    int count() const { return int(m_items.size()); }

private:
    std::vector<Snippet> m_items;
};

// The name the new-entry row of the editor's list carries; never stored.
inline const QString NewSnippetEntry = QStringLiteral(" 新規");

// Where the snippets are read from: the first copy that exists (host path),
// else the default copy's place.
QString SnippetFilePath();
// Where the editor writes them.
QString SnippetUserFilePath();

// Reads the snippets in file order. Names are trimmed; empty names are
// skipped and a name already read (in any letter case) keeps its first
// text. A file that is missing or does not start with "SNP" shows
// "スニペットファイル読み込みエラー" and answers false with the list empty;
// with quietWhenMissing a missing file only answers false (the TAB key
// looks snippets up at every press and must not nag where none exist).
bool LoadSnippetFile(SnippetList &snippets, bool quietWhenMissing = false);
// The names alone, for the candidate list (the same checks and message).
QStringList SnippetNames();

// The file's text: the header with the program version, then the snippets.
// Writes beside the user's copy and renames over it, making its folders;
// false (the file as it was) when that fails.
bool SaveSnippetFile(const std::vector<Snippet> &snippets, const QString &hostPath);

} // namespace vantor
