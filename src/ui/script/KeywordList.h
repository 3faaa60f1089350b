#pragma once
// The words of one keyword group: kept in file order, looked up without
// regard to letter case. A word whose case-blind key is present already is
// not added again, so the first spelling of a word wins.
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>

namespace vantor {

class KeywordList {
public:
    // False when the word is empty or its key is present.
    bool add(const QString &word);
    void clear();
    int count() const { return int(m_words.size()); }
    const QStringList &words() const { return m_words; }
    // The word as the list writes it; empty when the list does not hold it.
    QString find(QStringView word) const;
    bool contains(QStringView word) const { return !find(word).isEmpty(); }
    // The same with the word's case folding done by the caller, once for
    // every group.
    bool containsFolded(const QString &folded) const { return m_byKey.contains(folded); }
    bool isEmpty() const { return m_words.isEmpty(); }

private:
    QStringList m_words;
    QHash<QString, QString> m_byKey;
};

// Fills the list from "keyword/<name>" (the user's copy first, then the
// program folder's own copy, then its "keyword/default" copy): CP932 text,
// lines split at CR LF, line 1 the group's name, then one word a line
// (blank lines dropped, repeats dropped). Returns the name; empty, with the
// list empty, when no copy could be read.
QString LoadKeywordFile(const QString &name, KeywordList &list);

// Where a file of the keyword folder is read from: the host path of the
// first copy that exists, empty when none.
QString KeywordFilePath(const QString &name);
// Where the keyword editor writes it (the user's copy).
QString KeywordUserFilePath(const QString &name);

// A word file's bytes: the group's name, then the words, CP932, joined by
// CR LF with none after the last line.
QByteArray KeywordFileBytes(const QString &name, const QStringList &words);
// The colour file's bytes: eight "#RRGGBB" lines joined by CR LF (colours
// as RGB integers, red in the low byte).
QByteArray ColorFileBytes(const std::array<qint32, 8> &colors);
// Writes a file of the keyword folder beside the user's copy and renames it
// over, making the folder; false (the file as it was) when that fails.
bool WriteKeywordFolderFile(const QString &name, const QByteArray &bytes);

} // namespace vantor
