#include "ui/library/SymbolGridRows.h"

#include "model/library/clsPropertySymbolFolder.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>
#include <limits>
#include <vector>

namespace vantor {

QString SymbolGridNameText(const clsSymbolData &symbol)
{
    QString name = symbol.Value();
    if (symbol.blExportEx())
        name += QStringLiteral(" {書き出し：") + symbol.ExportName() + QLatin1Char('}');
    return name;
}

namespace {
// A number's digits appended to a row, without a text of their own.
void appendNumber(QString &row, qint64 n)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    row.append(QLatin1StringView(digits, end - digits));
}

// Room for a row's tabs and numbers beside its texts.
constexpr qsizetype kRowNumberRoom = 48;
} // namespace

QString SymbolGridRowText(const clsSymbolData &symbol, const QString &root)
{
    // A library window fills a row for each of up to a million symbols: the
    // row is made at its size, its numbers written into it.
    const QChar tab(QLatin1Char('\t'));
    const QString type = symbol.TypeTextEx();
    const QString option = symbol.OptionText();
    const QString name = SymbolGridNameText(symbol);
    QString row;
    row.reserve(kRowNumberRoom + type.size() + option.size() + root.size() + name.size());
    appendNumber(row, symbol.Index());
    row += tab;
    if (symbol.ID() >= 1)
        appendNumber(row, symbol.ID());
    row += tab;
    appendNumber(row, symbol.TypeColor());
    row += tab;
    row += type;
    row += option;
    row += tab;
    appendNumber(row, symbol.eTypeEx());
    row += tab;
    row += root;
    row += tab;
    appendNumber(row, symbol.FolderDepth());
    row += tab;
    row += name;
    return row;
}

QStringList BuildSymbolGridRows(SymbolCollection &symbols)
{
    QStringList rows;
    EachSymbolGridRow(symbols, [&rows](QString &&row) { rows << std::move(row); });
    return rows;
}

namespace {
// Each shown symbol with its folder-tree text, in library order, every
// entry renumbered by its position on the way; take(position, symbol, root).
// The entries are looked at in place, not through counted copies: a library
// of a million symbols is walked on every refresh of its window.
template <typename Take>
void EachShownSymbol(SymbolCollection &symbols, Take &&take)
{
    // Members still to come of each open folder level; level 0 never ends.
    std::vector<qint64> remaining{std::numeric_limits<qint32>::max()};
    qint32 skip = 0;
    for (int position = 1; position <= symbols.Count(); ++position) {
        const std::shared_ptr<TimelineSymbol> &entry = symbols.Item(position);
        if (!entry)
            continue;
        entry->setIndex(position);
        auto *symbol = dynamic_cast<clsSymbolData *>(entry.get());
        if (!symbol)
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        while (remaining.size() > 1 && remaining.back() <= 0)
            remaining.pop_back();
        --remaining.back();
        const auto *folder = symbol->eType() == SymbolTypeCode::SymbolFolder
                                 ? dynamic_cast<const clsPropertySymbolFolder *>(symbol->PropertyData())
                                 : nullptr;
        const qint32 members = folder ? std::max(0, folder->LayerCount()) : 0;
        QString root;
        for (std::size_t level = 1; level < remaining.size(); ++level) {
            qint64 count = remaining[level];
            if (level + 1 == remaining.size())
                count -= members;
            if (level > 1)
                root += QLatin1Char(',');
            root += QString::number(std::max<qint64>(0, count));
        }
        take(position, *symbol, std::move(root));
        if (folder && members > 0) {
            remaining.back() -= members;
            if (folder->Expand())
                remaining.push_back(members);
            else
                skip = members;
        }
    }
}

// The shown symbols of a grid whose rows are made when read: the library
// and the position of each shown symbol in it, and the folder-tree texts of
// those that have one (by row, in order). While every entry is shown, row r
// is position r + 1 and no position is kept: a library of a million symbols
// gets its grid without a list of a million entries.
struct ShownSymbols {
    std::shared_ptr<const SymbolCollection> library;
    qint32 count = 0;
    std::vector<qint32> positions; // empty while row r is position r + 1
    std::vector<std::pair<qint32, QString>> roots;

    void take(qint32 position)
    {
        if (positions.empty() && position != count + 1) {
            positions.reserve(std::size_t(library->Count()));
            for (qint32 r = 0; r < count; ++r)
                positions.push_back(r + 1);
        }
        if (!positions.empty() || position != count + 1)
            positions.push_back(position);
        ++count;
    }

    QString rowText(qint32 r) const
    {
        if (r < 0 || r >= count)
            return QString();
        const qint32 position = positions.empty() ? r + 1 : positions[std::size_t(r)];
        const auto *symbol =
            position <= library->Count() ? dynamic_cast<const clsSymbolData *>(library->Item(position).get()) : nullptr;
        if (!symbol)
            return QString();
        const auto root = std::lower_bound(roots.begin(), roots.end(), r,
                                           [](const auto &entry, qint32 row) { return entry.first < row; });
        return SymbolGridRowText(*symbol, root != roots.end() && root->first == r ? root->second : QString());
    }
};
} // namespace

void EachSymbolGridRow(SymbolCollection &symbols, const std::function<void(QString &&)> &take)
{
    EachShownSymbol(symbols, [&take](qint32, const clsSymbolData &symbol, QString &&root) {
        take(SymbolGridRowText(symbol, root));
    });
}

std::function<QString(qint32)> SymbolGridRowSource(const std::shared_ptr<SymbolCollection> &symbols, qint32 &count)
{
    auto shown = std::make_shared<ShownSymbols>();
    shown->library = symbols;
    EachShownSymbol(*symbols, [&shown](qint32 position, clsSymbolData &, QString &&root) {
        if (!root.isEmpty())
            shown->roots.emplace_back(shown->count, std::move(root));
        shown->take(position);
    });
    shown->positions.shrink_to_fit();
    count = shown->count;
    return [shown](qint32 r) { return shown->rowText(r); };
}

} // namespace vantor
