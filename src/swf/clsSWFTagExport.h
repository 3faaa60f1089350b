#pragma once
#include "swf/SWFSymbolEntry.h"
#include "swf/clsSWFTag.h"

#include <QString>
#include <vector>

namespace vantor {

// Exported symbols: one NameCharacter (40) per symbol below SWF 5, one
// ExportAssets (56) with all of them from SWF 5.
class clsSWFTagExport : public clsSWFTag {
public:
    using Entry = SWFSymbolEntry;

    int TagNum() const override;
    void AddSymbol(int characterID, const QString &name) { entries.push_back({characterID, name}); }
    void Save(mdlSWFTag &out) override;

    std::vector<Entry> entries;
};

} // namespace vantor
