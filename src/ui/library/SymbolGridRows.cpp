#include "ui/library/SymbolGridRows.h"

#include "model/library/clsPropertySymbolFolder.h"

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

QString SymbolGridRowText(const clsSymbolData &symbol, const QString &root)
{
    const QChar tab(QLatin1Char('\t'));
    QString row = QString::number(symbol.Index());
    row += tab + (symbol.ID() >= 1 ? QString::number(symbol.ID()) : QString());
    row += tab + QString::number(symbol.TypeColor());
    row += tab + symbol.TypeTextEx() + symbol.OptionText();
    row += tab + QString::number(symbol.eTypeEx());
    row += tab + root;
    row += tab + QString::number(symbol.FolderDepth());
    row += tab + SymbolGridNameText(symbol);
    return row;
}

QStringList BuildSymbolGridRows(SymbolCollection &symbols)
{
    QStringList rows;
    EachSymbolGridRow(symbols, [&rows](QString &&row) { rows << std::move(row); });
    return rows;
}

void EachSymbolGridRow(SymbolCollection &symbols, const std::function<void(QString &&)> &take)
{
    // Members still to come of each open folder level; level 0 never ends.
    std::vector<qint64> remaining{std::numeric_limits<qint32>::max()};
    qint32 skip = 0;
    for (int position = 1; position <= symbols.Count(); ++position) {
        const SymbolPtr symbol = AsSymbolData(symbols.Item(position));
        if (!symbol)
            continue;
        symbol->setIndex(position);
        if (skip > 0) {
            --skip;
            continue;
        }
        while (remaining.size() > 1 && remaining.back() <= 0)
            remaining.pop_back();
        --remaining.back();
        const auto folder = symbol->eType() == SymbolTypeCode::SymbolFolder
                                ? symbol->PropertyAs<clsPropertySymbolFolder>()
                                : nullptr;
        const qint32 members = folder ? std::max(0, folder->LayerCount()) : 0;
        QStringList root;
        for (std::size_t level = 1; level < remaining.size(); ++level) {
            qint64 count = remaining[level];
            if (level + 1 == remaining.size())
                count -= members;
            root << QString::number(std::max<qint64>(0, count));
        }
        take(SymbolGridRowText(*symbol, root.join(QLatin1Char(','))));
        if (folder && members > 0) {
            remaining.back() -= members;
            if (folder->Expand())
                remaining.push_back(members);
            else
                skip = members;
        }
    }
}

} // namespace vantor
