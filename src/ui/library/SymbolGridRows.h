#pragma once
// The rows of the library grid: one tab-separated text of eight cells per
// shown symbol (INDEX, ID, <FORE>, 種別, <ICON>, <ROOT>, <SHFT>, 名称). Every
// writer of a row goes through SymbolGridRowText, so a row rewritten after a
// property edit reads exactly like one of a full rebuild.
#include "model/library/clsSymbolData.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vantor {

// The eight cells of one symbol's row; root is the folder-tree text.
QString SymbolGridRowText(const clsSymbolData &symbol, const QString &root);

// The name cell: Value and, for an exported symbol, " {書き出し：name}".
QString SymbolGridNameText(const clsSymbolData &symbol);

// Renumbers every symbol's Index by its library position and returns the
// rows of the shown symbols (members of a collapsed folder get none).
QStringList BuildSymbolGridRows(SymbolCollection &symbols);
// The same rows handed to take one by one as they are made, so that a grid
// filled from them never holds them twice.
void EachSymbolGridRow(SymbolCollection &symbols, const std::function<void(QString &&)> &take);

// The same rows made only when asked for: the symbols are renumbered and the
// shown ones, with their folder-tree texts, taken now (count tells how many
// rows), and row r's text is made when asked from the symbol then at the
// library position it was taken from. So a grid of a million symbols is
// filled at once and makes the rows it shows; a change of the library's
// order is followed by a refresh of the grid.
std::function<QString(qint32)> SymbolGridRowSource(const std::shared_ptr<SymbolCollection> &symbols, qint32 &count);

} // namespace vantor
