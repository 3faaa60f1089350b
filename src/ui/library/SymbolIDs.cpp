/*
 * Works on library entries by 1-based position and passes over library-only types wherever IDs are
 * counted, set or repaired. SymbolIDRangeEnd widens a range over a trailing folder; renumbering
 * takes its count from the survey of the same range. RepairClashingIDs judges the IDs as they
 * stand, so clashes caused by renumbering are found only if it runs afterwards.
 */
#include "ui/library/SymbolIDs.h"

#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsSymbolData.h"
#include "project/ProjectSymbolServices.h"

namespace vantor {

namespace {
bool renumbered(const std::shared_ptr<TimelineSymbol> &s)
{
    return !SymbolTypeCode::IsLibraryOnly(s->eType());
}
} // namespace

qint32 SymbolIDRangeEnd(const SymbolCollection &symbols, qint32 last)
{
    if (last < 1 || last > symbols.Count())
        return last;
    const SymbolPtr end = AsSymbolData(symbols.Item(last));
    // A folder at 5 with LayerCount 3 gives 8, capped at the library's end.
    if (end && end->eType() == SymbolTypeCode::SymbolFolder)
        if (const auto folder = end->PropertyAs<clsPropertySymbolFolder>())
            return std::min(symbols.Count(), last + std::max(0, folder->LayerCount()));
    return last;
}

SymbolIDSurvey SurveySymbolIDs(const SymbolCollection &symbols, qint32 first, qint32 last)
{
    // With nothing to count the starting values stay, so count has to be looked at before minID
    // and maxID.
    SymbolIDSurvey survey;
    for (qint32 i = std::max(1, first); i <= std::min(last, symbols.Count()); ++i) {
        const auto &s = symbols.Item(i);
        if (!renumbered(s))
            continue;
        ++survey.count;
        survey.minID = std::min(survey.minID, s->ID());
        survey.maxID = std::max(survey.maxID, s->ID());
    }
    return survey;
}

void RenumberSymbolIDs(SymbolCollection &symbols, qint32 first, qint32 last, qint32 mode, qint32 value,
                       bool descending)
{
    const qint32 count = SurveySymbolIDs(symbols, first, last).count;
    qint32 k = 0;
    for (qint32 i = std::max(1, first); i <= std::min(last, symbols.Count()); ++i) {
        const SymbolPtr s = AsSymbolData(symbols.Item(i));
        if (!s || !renumbered(s))
            continue;
        // For value 10 and three symbols: 10, 11, 12, or descending 12, 11, 10. k leaves out
        // skipped entries, so they make no gap.
        if (mode == 1)
            s->setID(s->ID() + value);
        else
            s->setID(descending ? value + count - 1 - k : value + k);
        ++k;
    }
}

int RepairClashingIDs(SymbolCollection &symbols, qint32 first, qint32 last)
{
    int moved = 0;
    const auto repair = [&](qint32 i) {
        const SymbolPtr s = AsSymbolData(symbols.Item(i));
        if (!s || !renumbered(s) || CheckID(symbols, s->ID(), i))
            return;
        // Asked for anew at each clash, after the previous move was stored, so that ID already
        // counts as taken.
        s->setID(GetSymbolID(symbols));
        ++moved;
    };
    for (qint32 i = 1; i < first && i <= symbols.Count(); ++i)
        repair(i);
    for (qint32 i = last + 1; i <= symbols.Count(); ++i)
        repair(i);
    return moved;
}

} // namespace vantor
