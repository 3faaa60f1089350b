#pragma once
// The style arrays of a shape: FILLSTYLEARRAY and LINESTYLEARRAY, and their
// morph forms, which pair each start style with the end style at the same
// position. One count form serves all four: UI8, or 255 and a UI16.
#include "swf/SWFFill.h"
#include "swf/clsSWFTLineStyle.h"

namespace vantor {

void WriteStyleCount(mdlSWFTag &out, int n);

// A colour of a shape style: RGB in DefineShape and DefineShape2, whose
// records the format defines without alpha, RGBA in every other version.
void WriteShapeColor(mdlSWFTag &out, int version, uint32_t rgba);
// The shape version a style record of the given version is written as: RGB
// colours in versions 1 and 2, LINESTYLE2 in version 4, RGBA in every
// other (DefineShape3, and the morph shapes where a record stands alone).
inline int ShapeStyleVersion(int version)
{
    constexpr int kRGBAVersion = 3, kLineStyle2Version = 4;
    return version == 1 || version == 2 || version == kLineStyle2Version ? version : kRGBAVersion;
}

void WriteStyleArray(mdlSWFTag &out, const SWFFillStyles &styles, int version);
void WriteStyleArray(mdlSWFTag &out, const SWFLineStyles &styles, int version);
// The end collection is read by position; one shorter than the start
// raises the collection's index error.
void WriteMorphStyleArray(mdlSWFTag &out, const SWFFillStyles &start, const SWFFillStyles &end, int version);
void WriteMorphStyleArray(mdlSWFTag &out, const SWFLineStyles &start, const SWFLineStyles &end, int version);

} // namespace vantor
