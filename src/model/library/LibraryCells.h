#pragma once
// The record cells a library of very many symbols reads most, read from the
// table's bytes where they are plain: empty text cells (paths, linkage
// names, a text's second text) and the empty cell that ends a record. They
// give what the record cells' general reading gives.
#include "foundation/clsCSV.h"

#include <QString>

namespace vantor::librarycells {

// The cell at the cursor is empty ("" past the end of the row), without stepping.
inline bool atEmpty(const clsCSV &csv)
{
    if (QLatin1StringView plain; csv.PlainText(plain))
        return plain.isEmpty();
    return csv.Value().isEmpty();
}

// The text of the cell at the cursor, one step right after it.
inline QString take(clsCSV &csv)
{
    QLatin1StringView plain;
    // (any other cell through the table, which shares one text among equal short cells)
    QString text = csv.PlainText(plain) && plain.isEmpty() ? QString() : csv.Value();
    csv.Right();
    return text;
}

} // namespace vantor::librarycells
