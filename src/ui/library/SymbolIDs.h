#pragma once
// Giving the symbols of a library range new IDs: consecutive from a start ID
// (in library order or reversed) or shifted by an offset. Folders and
// classes keep theirs. Symbols outside the range that then clash are moved
// to the smallest free IDs.
#include "model/library/clsSymbolData.h"
#include "model/timeline/TimelineSymbol.h"

#include <QtGlobal>

namespace vantor {

struct SymbolIDSurvey {
    qint32 count = 0;
    qint32 minID = MaxSymbolID;
    qint32 maxID = 1;
};

// The range widened by a folder at its end.
qint32 SymbolIDRangeEnd(const SymbolCollection &symbols, qint32 last);
SymbolIDSurvey SurveySymbolIDs(const SymbolCollection &symbols, qint32 first, qint32 last);
// mode 0: value, value + 1, ... (descending: the uppermost gets the largest);
// mode 1: every ID plus value.
void RenumberSymbolIDs(SymbolCollection &symbols, qint32 first, qint32 last, qint32 mode, qint32 value,
                       bool descending);
// Moves clashing symbols outside first..last to free IDs; how many moved.
int RepairClashingIDs(SymbolCollection &symbols, qint32 first, qint32 last);

} // namespace vantor
