#pragma once
// The ExportAssets tag: the movie's symbols under the names scripts attach
// them by.
#include "SwfBuilder.h"

#include <initializer_list>

namespace swfb {

struct ExportedSymbol {
    int id;
    const char *name;
};

inline QByteArray exportAssets(std::initializer_list<ExportedSymbol> symbols)
{
    constexpr int ExportAssetsTag = 56;
    Bits b;
    b.u16(int(symbols.size()));
    for (const ExportedSymbol &s : symbols) {
        b.u16(s.id);
        b.str(s.name);
    }
    return tag(ExportAssetsTag, b.out);
}

} // namespace swfb
