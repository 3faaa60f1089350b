#pragma once
// A (character ID, name) pair of the export and import tags, and the list
// of them as both tags write it.
#include "swf/mdlSWFTag.h"

#include <QString>
#include <vector>

namespace vantor {

struct SWFSymbolEntry {
    int characterID;
    QString name;
};

// UI16 count, then per entry UI16 ID and the zero-terminated name (UTF-8
// from SWF 6).
inline void WriteSymbolEntries(mdlSWFTag &out, const std::vector<SWFSymbolEntry> &entries)
{
    out.SetBytes(2, int(entries.size()));
    for (const SWFSymbolEntry &e : entries) {
        out.SetBytes(2, e.characterID);
        out.WriteSWFString(e.name, true, true);
    }
}

} // namespace vantor
