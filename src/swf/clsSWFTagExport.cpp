#include "swf/clsSWFTagExport.h"

namespace vantor {

int clsSWFTagExport::TagNum() const
{
    return TargetSWFVersion() < 5 ? 40 : 56;
}

void clsSWFTagExport::Save(mdlSWFTag &out)
{
    if (TargetSWFVersion() < 5) {
        for (const Entry &e : entries) {
            const QByteArray name = mdlSWFTag::SWFStringBytes(e.name, false);
            const int length = int(name.size()) + 3;
            out.WriteTagHeader(40, length, length >= 63);
            out.SetBytes(2, e.characterID);
            out.WriteSWFString(e.name, true, false);
        }
        return;
    }
    const int at = out.BeginLongTag(56);
    WriteSymbolEntries(out, entries);
    out.EndLongTag(at);
}

} // namespace vantor
