/*
 * Holds its own copy of a slice of sound bytes and writes it as one tag body.
 */
#include "swf/clsSWFTagSoundStreamBlock.h"

#include <algorithm>

namespace vantor {

void clsSWFTagSoundStreamBlock::CopyBufSound(const QByteArray &data, qsizetype offset, qsizetype count)
{
    offset = std::clamp<qsizetype>(offset, 0, data.size());
    // Measured from the clamped offset: offset 8, count 10 in 12 bytes copies 4.
    count = std::clamp<qsizetype>(count, 0, data.size() - offset);
    bufSound = QByteArray(data.constData() + offset, count);
}

void clsSWFTagSoundStreamBlock::Save(mdlSWFTag &out)
{
    const int at = out.BeginLongTag(TagNum());
    if (eFormat == 2) {
        out.SetBytes(2, SampleCount);
        out.SetBytes(2, OffsetNum);
    }
    if (SampleCount != 0)
        out.WriteByteArray(bufSound);
    out.EndLongTag(at);
}

} // namespace vantor
