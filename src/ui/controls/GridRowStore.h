#pragma once
// The rows of a list grid, each a text of cells joined by a separator, kept
// end to end as UTF-8 in one buffer with each row's start beside it: a row
// costs its bytes and a four-byte offset, however many rows there are (a
// library of a million symbols is a million rows). Both are kept in pages
// of their own, which a grid filled row after row grows without copying.
// A cell of text beyond plain ASCII that comes again and again (a type
// name: "ｺﾏ動画" is twelve bytes) is kept once and written as two bytes.
#include "ui/controls/GridRowStoreBuffer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

namespace vantor {

class GridRowStore {
public:
    static constexpr char Separator = 0x1F; // a control character no cell shows

    GridRowStore();

    qint32 count() const { return qint32(m_starts.size() / sizeof(quint32)) - 1; }
    bool isEmptyRow(qint32 r) const { return r >= 0 && r < count() && start(r + 1) == start(r); }
    QString row(qint32 r) const;
    // Cell c of row r; empty past the row's cells.
    QString cell(qint32 r, qint32 c) const;

    // The row text's cells are joined by Separator. The rows' text is kept
    // below 4 GiB (a grid shows what a project of at most 64 MiB holds): a
    // row that would pass it is kept empty.
    void insert(qint32 r, const QString &text);
    void replace(qint32 r, const QString &text);
    void erase(qint32 r);
    // Empty rows added up to n rows.
    void growTo(qint32 n);
    void clear();
    // Gives back the room kept for rows to come, once a grid is filled.
    void settle();

private:
    quint32 start(qint32 r) const { return starts()[r]; }
    const quint32 *starts() const { return reinterpret_cast<const quint32 *>(m_starts.data()); }
    quint32 *starts() { return reinterpret_cast<quint32 *>(m_starts.data()); }
    void insertStarts(qint32 at, qint32 n, quint32 value);
    void splice(qint32 r, quint32 oldLength, const QByteArray &bytes);
    // The row's bytes as kept: its cells that are shared texts as their codes.
    QByteArray encode(const QString &text);
    void appendCell(QByteArray &out, QByteArrayView cell);
    // Bytes begin..end as the text they stand for.
    QString decode(const char *begin, const char *end) const;

    GridRowStoreBuffer m_bytes;
    GridRowStoreBuffer m_starts; // count() + 1 offsets into m_bytes
    // The shared texts, by their codes; those seen once lately, that a
    // second sighting makes shared.
    std::vector<QByteArray> m_shared;
    QHash<QByteArray, quint8> m_sharedCodes;
    QSet<QByteArray> m_seenOnce;
};

} // namespace vantor
