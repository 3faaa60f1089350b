#pragma once
// Records as CSV text: what an object's Save writes on a fresh row, and a
// table positioned at the start of a given text for its Load.
#include "foundation/clsCSV.h"

#include <QString>

#include <ostream>

// Failures show texts as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace vantor::test {

// The object's record, its row ended, as CSV text.
template <typename T>
QString recordOf(const T &object)
{
    clsCSV csv;
    object.Save(csv);
    csv.CrLf();
    return csv.Text();
}

// A table holding the text with its cursor on the first cell.
inline clsCSV tableOf(const QString &text)
{
    clsCSV csv;
    csv.setText(text);
    csv.SetPosition(0, 0);
    return csv;
}

} // namespace vantor::test
