/*
 * Gathers fill styles, line styles and an outline and writes them as a plain or a morph shape tag.
 * The Add methods fill the style arrays and answer the index the outline's records use. Save
 * writes the ID itself, then takes the body either from KeptBody or from saveBody, so definitions
 * with different IDs can share one body. A morph carries a second set of styles and a second
 * outline and is written anew each time.
 */
#include "swf/clsSWFTagDefineShape.h"

#include "swf/SWFStyleArrays.h"
#include "swf/clsSWFTFillStyleBitmap.h"
#include "swf/clsSWFTLineStyle.h"

namespace vantor {

int clsSWFTagDefineShape::TagNum() const
{
    switch (Ver) {
    case 1:
        return swftag::DefineShape;
    case 2:
        return swftag::DefineShape2;
    case 3:
        return swftag::DefineShape3;
    case 4:
        return swftag::DefineShape4;
    case -1:
        return swftag::DefineMorphShape;
    case -2:
        return swftag::DefineMorphShape2;
    default:
        return -1;
    }
}

int clsSWFTagDefineShape::AddNewFillStyle(SWFFillPtr fill)
{
    colFillStyles->Add(std::move(fill));
    // The count after adding is the index, so the first style is 1; in shape records 0 means no
    // style.
    return colFillStyles->Count();
}

int clsSWFTagDefineShape::AddNewLineStyle(int32_t width, uint32_t color)
{
    auto s = std::make_shared<clsSWFTLineStyle>();
    s->Width = width;
    s->Color = color;
    colLineStyles->Add(s);
    blUsesScalingStrokes = true;
    return colLineStyles->Count();
}

int clsSWFTagDefineShape::AddNewLineStyle2(int32_t width, uint32_t color, int startCap, int join, int endCap,
                                           bool pixelHinting, bool noHScale, bool noVScale, bool noClose,
                                           int miterLimitFactor, std::shared_ptr<clsSWFTFillStyle> fill)
{
    colLineStyles->Add(clsSWFTLineStyle::Make(width, color, startCap, join, endCap, pixelHinting, noHScale,
                                              noVScale, noClose, miterLimitFactor, std::move(fill)));
    // A stroke counts as non-scaling only when both directions are fixed; with one fixed it still
    // scales in the other.
    if (noHScale && noVScale)
        blUsesNonScalingStrokes = true;
    else
        blUsesScalingStrokes = true;
    return colLineStyles->Count();
}

int clsSWFTagDefineShape::AddBitmapFill(int bitmapID, int width, int height)
{
    auto f = std::make_shared<clsSWFTFillStyleBitmap>();
    f->BitmapID = bitmapID;
    f->Width = width;
    f->height = height;
    return AddNewFillStyle(f);
}

namespace {
void writeRect(mdlSWFTag &out, const SWFRect &r)
{
    out.WriteRect(r.Xmin, r.Xmax, r.Ymin, r.Ymax);
}
} // namespace

void clsSWFTagDefineShape::Save(mdlSWFTag &out)
{
    // A shape that was not placed leaves no tag at all.
    if (PlaceCnt == 0)
        return;
    const int lengthPos = out.BeginLongTag(TagNum());
    out.SetBytes(2, m_id);
    if (!saveKeptBody(out))
        saveBody(out);
    out.EndLongTag(lengthPos);
}

// Answers false only before anything is written, since Save then writes the body itself.
bool clsSWFTagDefineShape::saveKeptBody(mdlSWFTag &out)
{
    const bool morph = Ver == -1 || Ver == -2;
    // The source below does not name the end styles and end outline, so a morph cannot be looked
    // up by it.
    if (!KeptBody || morph || !ShapeRecords || !colFillStyles || !colLineStyles)
        return false;
    // These are the parts saveBody reads for a plain shape. If it comes to depend on anything
    // else, that must be added here, or a body written under other settings could be reused.
    const ShapeBodyBytes::Source source{ShapeRecords.get(), colFillStyles.get(), colLineStyles.get(), Ver,
                                        blUsesNonScalingStrokes, blUsesScalingStrokes, out.TargetVersion()};
    if (const QByteArray *kept = KeptBody->find(source)) {
        out.WriteByteArray(*kept);
        return true;
    }
    // The body starts on a whole byte after the ID and is written alone, so
    // its bytes do not depend on where it lies.
    const int from = out.BytePos;
    saveBody(out);
    out.ByteAlign();
    // The body is already in the tag at this point; the test decides only whether a copy is kept
    // for later. QByteArray copies the bytes, so the kept body does not point into the output
    // buffer.
    if (ShapeBodyBytes::Keepable(*colFillStyles, *colLineStyles))
        KeptBody->keep(source, QByteArray(out.data() + from, out.BytePos - from));
    return true;
}

// The order is fixed by the format: bounds, for versions 4 and -2 also edge bounds and flags, then
// the styles and the edges. A morph writes each start item before its end item.
void clsSWFTagDefineShape::saveBody(mdlSWFTag &out)
{
    writeRect(out, ShapeRecords->GetShapeBounds());
    const bool morph = Ver == -1 || Ver == -2;
    auto flags = [&] {
        out.ByteAlign();
        out.SetBits(6, 0);
        out.SetBits(1, blUsesNonScalingStrokes ? 1 : 0);
        out.SetBits(1, blUsesScalingStrokes ? 1 : 0);
    };
    int offsetPos = 0;
    // A plain shape has no end outline: none is made for it.
    const std::shared_ptr<clsSWFTShapeRecords> end =
        !morph ? nullptr : ShapeRecords2 ? ShapeRecords2 : std::make_shared<clsSWFTShapeRecords>();
    if (!morph) {
        if (Ver == 4) {
            writeRect(out, ShapeRecords->GetEdgeBounds());
            flags();
        }
        WriteStyleArray(out, *colFillStyles, Ver);
        WriteStyleArray(out, *colLineStyles, Ver);
    } else {
        writeRect(out, end->GetShapeBounds());
        if (Ver == -2) {
            writeRect(out, ShapeRecords->GetEdgeBounds());
            writeRect(out, end->GetEdgeBounds());
            flags();
        }
        // Room for the offset to the end edges, filled in once the start edges are written.
        out.SetBytes(4, 0);
        offsetPos = out.BytePos - 4;
        WriteMorphStyleArray(out, *colFillStyles, *colFillStyles2, Ver);
        WriteMorphStyleArray(out, *colLineStyles, *colLineStyles2, Ver);
    }
    const int nf = colFillStyles->Count(), nl = colLineStyles->Count();
    // The field must hold the highest index, which equals the count. An empty array still gets one
    // bit.
    const int fillBits = nf != 0 ? mdlSWFTag::GetBitCount(nf, true) : 1;
    const int lineBits = nl != 0 ? mdlSWFTag::GetBitCount(nl, true) : 1;
    if (morph) {
        // Both outlines are saved with the same piece counts, so that start and end edges pair up
        // one to one.
        const std::vector<int64_t> pieces = clsSWFTShapeRecords::MorphPieceCounts(*ShapeRecords, *end);
        ShapeRecords->Save(out, fillBits, lineBits, Ver, pieces);
        out.ByteAlign();
        // Counted from the end of the field: field at 20, end edges at 120, value 120 - 20 - 4 =
        // 96.
        out.PatchBytes(offsetPos, 4, uint32_t(out.BytePos - offsetPos - 4));
        end->Save(out, fillBits, lineBits, SWFEndEdgesMode, pieces);
    } else {
        ShapeRecords->Save(out, fillBits, lineBits, Ver);
    }
}

} // namespace vantor
