#pragma once
#include "swf/SWFSymbolEntry.h"
#include "swf/clsSWFTag.h"

#include <QString>
#include <vector>

namespace vantor {

// Imported symbols: ImportAssets (57) for SWF 5 to 7, ImportAssets2 (71)
// from SWF 8, nothing below SWF 5.
class clsSWFTagImport : public clsSWFTag {
public:
    using Entry = SWFSymbolEntry;

    int TagNum() const override;
    // The character ID of the first entry: the import defines it.
    int ID() const override { return entries.empty() ? 0 : entries.front().characterID; }
    void AddSymbol(int characterID, const QString &name) { entries.push_back({characterID, name}); }
    void Save(mdlSWFTag &out) override;

    // Kept as given: the file format stores the URL as a plain string.
    QString URL;
    std::vector<Entry> entries;
};

} // namespace vantor
