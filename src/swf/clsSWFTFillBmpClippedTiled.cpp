#include "swf/clsSWFTFillBmpClippedTiled.h"

#include "foundation/VantorError.h"

namespace vantor {

void clsSWFTFillBmpClippedTiled::Save(mdlSWFTag &out, int, const SWFFillBody *end) const
{
    if (!objBitmap)
        raiseError(ErrNo::ObjectNotSet, QStringLiteral("clsSWFTFillBmpClippedTiled"),
                   QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    out.SetBytes(2, objBitmap->ID());
    WriteFillMatrix(out, false);
    if (const auto *e = dynamic_cast<const clsSWFTFillBmpClippedTiled *>(end))
        e->WriteFillMatrix(out, false);
}

} // namespace vantor
