#pragma once
// The words of one keyword group: kept in file order, looked up without
// regard to letter case. A word whose case-blind key is present already is
// not added again, so the first spelling of a word wins.
#include <QHash>
#include <QString>
#include <QStringList>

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

} // namespace vantor
