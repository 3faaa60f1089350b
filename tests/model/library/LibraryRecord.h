#pragma once
// Rows of symbol and definition records as comma-joined cell texts, so that
// a test states a whole record in one line (cells here hold no commas).
#include "foundation/clsCSV.h"
#include "model/library/SymbolDefinition.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/ProjectFileVersion.h"
#include "platform/MessageSink.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace vantor::test {

inline QString rowText(const clsCSV &csv, int row = 0)
{
    QStringList cells;
    for (int i = 0; i < csv.RowCells(row); ++i)
        cells << csv.GetValue(i, row);
    return cells.join(QLatin1Char(','));
}

// A table whose rows are the given cell lists (each split at the commas).
inline clsCSV tableOf(const QStringList &rows)
{
    clsCSV csv;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(QLatin1Char(','));
        for (int c = 0; c < cells.size(); ++c)
            csv.SetValue(cells[c], c, r);
    }
    return csv;
}

inline QString savedDefinition(const SymbolDefinition &d)
{
    clsCSV csv;
    d.Save(csv);
    return rowText(csv);
}

inline QString savedSymbol(const clsSymbolData &s, const QString &folder = QStringLiteral("C:\\proj\\"))
{
    clsCSV csv;
    s.Save(csv, folder);
    return rowText(csv);
}

template <typename T>
std::shared_ptr<T> loadedDefinition(const QString &cells, qint32 version = kCurrentFileVersionCode)
{
    ProjectFileVersionScope scope(version);
    clsCSV csv = tableOf({cells});
    auto d = std::make_shared<T>();
    d->Load(csv);
    return d;
}

inline SymbolPtr loadedSymbol(const QStringList &rows, qint32 version = kCurrentFileVersionCode,
                              const QString &folder = QStringLiteral("C:\\proj\\"))
{
    ProjectFileVersionScope scope(version);
    clsCSV csv = tableOf(rows);
    auto s = std::make_shared<clsSymbolData>();
    s->Load(csv, folder);
    return s;
}

inline SymbolPtr newSymbol(qint32 type)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(type);
    return s;
}

// Records the message boxes for the life of the scope.
class RecordedMessages {
public:
    RecordedMessages() : m_sink(std::make_shared<RecordingMessageSink>()), m_previous(setMessageSink(m_sink)) {}
    ~RecordedMessages() { setMessageSink(m_previous); }
    const std::vector<RecordingMessageSink::Entry> &entries() const { return m_sink->entries; }

private:
    std::shared_ptr<RecordingMessageSink> m_sink;
    std::shared_ptr<MessageSink> m_previous;
};

} // namespace vantor::test
