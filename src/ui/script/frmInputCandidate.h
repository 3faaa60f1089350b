#pragma once
// The completion pop-up: a sorted list of candidate words next to the
// caret of the script editor's box. It never takes the focus: the box keeps
// it, and the editor forwards the keys that work the list. Choosing an
// entry (double click, or a key the editor forwards) reports the word;
// hiding stamps the time, so that the box does not take the closing for
// the user leaving it.
#include <QStringList>
#include <QWidget>
#include <functional>

class QListWidget;

namespace vantor {

class frmInputCandidate : public QWidget {
    Q_OBJECT
public:
    static constexpr int PopupWidth = 200;
    static constexpr int PopupHeight = 132;

    explicit frmInputCandidate(QWidget *owner);

    QListWidget *lstInputCandidate() const { return m_list; }
    // Empties the list, or adds one entry at its sorted place (a word met
    // twice is listed twice).
    void clearEntries();
    void addEntry(const QString &word);
    QStringList entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }

    // Selects the entry for a word: the first that does not sort before it,
    // else the last. The list is never filtered.
    void SetString(const QString &word);
    QString selectedEntry() const;
    // Up and down keys of the list: steps, pages, ends.
    void moveSelection(int key);

    // Chooses the selected entry: reports it, then closes.
    void choose();
    // Hides without choosing.
    void closeUp();

Q_SIGNALS:
    void SelectList(const QString &word);
    // After every hiding.
    void closed();

protected:
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    QListWidget *m_list;
    QStringList m_entries;
};

} // namespace vantor
