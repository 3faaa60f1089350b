/*
 * Turns a bitmap fill into its record or, with a bitmap fill as the end, into a morph pair.
 */
#include "swf/clsSWFTFillBmpClippedTiled.h"

#include "foundation/VantorError.h"

namespace vantor {

void clsSWFTFillBmpClippedTiled::MakeRecords(int, int, const SWFFillBody *end, SWFFillRecords &w) const
{
    if (!objBitmap)
        raiseError(ErrNo::ObjectNotSet, QStringLiteral("clsSWFTFillBmpClippedTiled"),
                   QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    w.start.bitmapId = uint16_t(objBitmap->ID());
    w.start.matrix = FillMatrixRecord(false, w.startParts);
    if (const auto *e = dynamic_cast<const clsSWFTFillBmpClippedTiled *>(end)) {
        w.pair = true;
        // The copy gives the end this fill's type and bitmap ID, so the two differ only in matrix.
        w.end = w.start;
        w.end.matrix = e->FillMatrixRecord(false, w.endParts);
    }
}

} // namespace vantor
