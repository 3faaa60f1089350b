#include "ui/library/SymbolSort.h"

#include "model/library/clsSymbolData.h"

#include <QCollator>
#include <QLocale>
#include <vector>

namespace vantor {

namespace {
using Entry = std::shared_ptr<TimelineSymbol>;

bool isFolder(const Entry &e)
{
    return e->eType() == SymbolTypeCode::SymbolFolder;
}

QString typeKey(const Entry &e)
{
    return e->TypeTextEx() + e->OptionText();
}

void install(SymbolCollection &symbols, const std::vector<Entry> &order)
{
    symbols.Clear();
    for (const Entry &e : order)
        symbols.Add(e);
    for (int i = 1; i <= symbols.Count(); ++i)
        symbols.Item(i)->setIndex(i);
}
} // namespace

void SortSymbols(SymbolCollection &symbols, SymbolSortKey key, bool descending, qint32 first, qint32 last)
{
    const qint32 n = symbols.Count();
    if (last < 0 || last > n)
        last = n;
    first = std::max(1, first);
    if (first >= last)
        return;
    QCollator collator{QLocale(QLocale::Japanese)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // <0, 0, >0 as a's key against b's.
    const auto compare = [&](const Entry &a, const Entry &b) -> int {
        if (key == SymbolSortKey::ID)
            return a->ID() < b->ID() ? -1 : a->ID() > b->ID() ? 1 : 0;
        return collator.compare(typeKey(a), typeKey(b));
    };
    std::vector<Entry> order;
    order.reserve(std::size_t(n));
    for (qint32 i = 1; i < first; ++i)
        order.push_back(symbols.Item(i));
    std::size_t runStart = order.size();
    Entry current;
    bool started = false;
    for (qint32 i = first; i <= last; ++i) {
        const Entry s = symbols.Item(i);
        if (isFolder(s)) {
            order.push_back(s);
            runStart = order.size();
            current = s;
            started = true;
            continue;
        }
        if (!started || s->ParentFolder() != current) {
            runStart = order.size();
            current = s->ParentFolder();
            started = true;
        }
        std::size_t at = order.size();
        for (std::size_t k = runStart; k < order.size(); ++k) {
            const int c = compare(order[k], s);
            if (descending ? c < 0 : c > 0) {
                at = k;
                break;
            }
        }
        order.insert(order.begin() + std::ptrdiff_t(at), s);
    }
    for (qint32 i = last + 1; i <= n; ++i)
        order.push_back(symbols.Item(i));
    install(symbols, order);
}

void GatherSymbolFolders(SymbolCollection &symbols, bool up)
{
    std::vector<Entry> inFolders, loose;
    for (const Entry &e : symbols)
        (isFolder(e) || e->ParentFolder() ? inFolders : loose).push_back(e);
    std::vector<Entry> order = up ? inFolders : loose;
    const std::vector<Entry> &rest = up ? loose : inFolders;
    order.insert(order.end(), rest.begin(), rest.end());
    install(symbols, order);
}

} // namespace vantor
