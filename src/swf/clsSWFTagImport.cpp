/*
 * Writes the URL and the symbol list under the code the target version calls for. importCode
 * chooses it for both TagNum and Save, and its -1 makes Save write nothing.
 */
#include "swf/clsSWFTagImport.h"

namespace vantor {

namespace {
int importCode(int targetVersion)
{
    if (targetVersion < 5)
        return -1;
    return targetVersion >= 8 ? swftag::ImportAssets2 : swftag::ImportAssets;
}
} // namespace

int clsSWFTagImport::TagNum() const
{
    return importCode(TargetSWFVersion());
}

void clsSWFTagImport::Save(mdlSWFTag &out)
{
    const int code = importCode(out.TargetVersion());
    if (code < 0)
        return;
    const int at = out.BeginLongTag(code);
    out.WriteSWFString(URL, true, true);
    if (code == swftag::ImportAssets2) {
        out.SetBytes(1, 1);
        out.SetBytes(1, 0);
    }
    WriteSymbolEntries(out, entries);
    out.EndLongTag(at);
}

} // namespace vantor
