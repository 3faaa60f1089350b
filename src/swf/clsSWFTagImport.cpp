#include "swf/clsSWFTagImport.h"

namespace vantor {

int clsSWFTagImport::TagNum() const
{
    if (TargetSWFVersion() < 5)
        return -1;
    return TargetSWFVersion() >= 8 ? 71 : 57;
}

void clsSWFTagImport::Save(mdlSWFTag &out)
{
    const int code = TagNum();
    if (code < 0)
        return;
    const int at = out.BeginLongTag(code);
    out.WriteSWFString(URL, true, true);
    if (code == 71) {
        out.SetBytes(1, 1);
        out.SetBytes(1, 0);
    }
    WriteSymbolEntries(out, entries);
    out.EndLongTag(at);
}

} // namespace vantor
