/*
 * Writes the symbol list in the form the target version takes; an empty list writes nothing below
 * version 5.
 */
#include "swf/clsSWFTagExport.h"

namespace vantor {

int clsSWFTagExport::TagNum() const
{
    return TargetSWFVersion() < 5 ? swftag::NameCharacter : swftag::ExportAssets;
}

void clsSWFTagExport::Save(mdlSWFTag &out)
{
    if (out.TargetVersion() < 5) {
        for (const Entry &e : entries) {
            const QByteArray name = mdlSWFTag::SWFStringBytes(e.name, false, out.TargetVersion());
            // The 3 covers the two ID bytes and the string's closing 0, so a four-byte name gives
            // 7.
            const int length = int(name.size()) + 3;
            out.WriteTagHeader(swftag::NameCharacter, length, length >= swftag::LongLength);
            out.SetBytes(2, e.characterID);
            out.WriteSWFString(e.name, true, false);
        }
        return;
    }
    const int at = out.BeginLongTag(swftag::ExportAssets);
    WriteSymbolEntries(out, entries);
    out.EndLongTag(at);
}

} // namespace vantor
