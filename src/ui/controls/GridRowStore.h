#pragma once
// The rows of a list grid, each a text of cells joined by a separator, kept
// end to end as UTF-8 in one buffer with each row's start beside it: a row
// costs its bytes and one offset, however many rows there are (a library of
// a million symbols is a million rows).
#include <QByteArray>
#include <QChar>
#include <QString>

#include <vector>

namespace vantor {

class GridRowStore {
public:
    static constexpr char Separator = 0x1F; // a control character no cell shows

    qint32 count() const { return qint32(m_starts.size()) - 1; }
    bool isEmptyRow(qint32 r) const { return r >= 0 && r < count() && start(r + 1) == start(r); }
    QString row(qint32 r) const;
    // Cell c of row r; empty past the row's cells.
    QString cell(qint32 r, qint32 c) const;

    // The row text's cells are joined by Separator.
    void insert(qint32 r, const QString &text);
    void replace(qint32 r, const QString &text);
    void erase(qint32 r);
    // Empty rows added up to n rows.
    void growTo(qint32 n);
    void clear();
    // Gives back the room kept for rows to come, once a grid is filled.
    void settle();

private:
    qsizetype start(qint32 r) const { return m_starts[std::size_t(r)]; }
    void splice(qint32 r, qsizetype oldLength, const QByteArray &bytes);

    QByteArray m_bytes;
    std::vector<qsizetype> m_starts{0};
};

} // namespace vantor
