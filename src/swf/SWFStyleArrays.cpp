/*
 * Writes a style array as a count followed by its records in collection order, counting from 1.
 * Plain arrays pass Save a null end style, while morph arrays pass the partner from the end
 * collection. The morph count comes from the start collection alone, so surplus end styles are not
 * written.
 */
#include "swf/SWFStyleArrays.h"

namespace vantor {

void WriteStyleCount(mdlSWFTag &out, int n)
{
    // 255 itself needs the long form, as that byte announces the UI16: 254 takes one byte, 255
    // takes three.
    if (n >= 255) {
        out.SetBytes(1, 255);
        out.SetBytes(2, n);
    } else {
        out.SetBytes(1, n);
    }
}

void WriteShapeColor(mdlSWFTag &out, int version, uint32_t rgba)
{
    if (version == 1 || version == 2)
        out.WriteRGB(rgba);
    else
        out.WriteRGBA(rgba);
}

void WriteStyleArray(mdlSWFTag &out, const SWFFillStyles &styles, int version)
{
    WriteStyleCount(out, styles.Count());
    for (int i = 1; i <= styles.Count(); ++i)
        styles.Item(i)->Save(out, version, nullptr);
}

void WriteStyleArray(mdlSWFTag &out, const SWFLineStyles &styles, int version)
{
    WriteStyleCount(out, styles.Count());
    for (int i = 1; i <= styles.Count(); ++i)
        styles.Item(i)->Save(out, version, nullptr);
}

void WriteMorphStyleArray(mdlSWFTag &out, const SWFFillStyles &start, const SWFFillStyles &end, int version)
{
    WriteStyleCount(out, start.Count());
    for (int i = 1; i <= start.Count(); ++i)
        start.Item(i)->Save(out, version, end.Item(i).get());
}

void WriteMorphStyleArray(mdlSWFTag &out, const SWFLineStyles &start, const SWFLineStyles &end, int version)
{
    WriteStyleCount(out, start.Count());
    for (int i = 1; i <= start.Count(); ++i)
        start.Item(i)->Save(out, version, end.Item(i).get());
}

} // namespace vantor
