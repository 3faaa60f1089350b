/*
 * Holds a stroke's settings, measures how far it reaches from its path, and writes it as a line
 * style or morph line style. Save turns the settings into flat records through Record, then picks
 * the older or the extended form by shape version. A line with its own fill also asks that fill
 * for records, which go inside the line's record when their single or paired form matches the
 * line's.
 */
#include "swf/clsSWFTLineStyle.h"

#include "swf/SWFStyleArrays.h"
#include "swf/clsSWFTFillStyle.h"

namespace vantor {

std::shared_ptr<clsSWFTLineStyle> clsSWFTLineStyle::Make(int32_t width, uint32_t color, int startCap, int join,
                                                         int endCap, bool pixelHinting, bool noHScale,
                                                         bool noVScale, bool noClose, int miterLimitFactor,
                                                         std::shared_ptr<clsSWFTFillStyle> fill)
{
    auto s = std::make_shared<clsSWFTLineStyle>();
    s->Width = width;
    s->Color = color;
    s->StartCapStyle = startCap;
    s->JoinStyle = join;
    s->EndCapStyle = endCap;
    s->blPixelHintingFlag = pixelHinting;
    s->blNoHScaleFlag = noHScale;
    s->blNoVScaleFlag = noVScale;
    s->blNoClose = noClose;
    s->MiterLimitFactor = miterLimitFactor;
    s->inFillStyle = std::move(fill);
    return s;
}

// Returns the reach to one side of the path, not the full width: half the width for plain strokes,
// more where square caps or miter joins stick out.
int32_t clsSWFTLineStyle::GetLineWidth(int version) const
{
    const int32_t w = Width;
    const bool square = StartCapStyle == 2 || EndCapStyle == 2;
    // A square cap's corner lies half the width times the square root of 2 from the path's end,
    // about 0.71 of the width: 100 gives 71.
    const int32_t diagonal = RoundHalfEvenInt32(double(w) * 0.71);
    // Half the width times the 8.8 miter limit, hence 512: width 40 with limit 768 (3.0) gives 60.
    // The unsigned product wraps on overflow instead of being undefined.
    const int32_t miter = int32_t(uint32_t(w) * uint32_t(MiterLimitFactor)) / 512;
    if (version < 4)
        return w / 2;
    if (JoinStyle != 2)
        return square ? diagonal : w / 2;
    // A limit of 1.0 (256) or less would give no more than half the width, so that stays the
    // minimum.
    if (!square)
        return MiterLimitFactor > 256 ? miter : w / 2;
    // 364/512 is about 0.71, the point where the miter reach overtakes the square cap's corner.
    return MiterLimitFactor >= 364 ? miter : diagonal;
}

std::shared_ptr<clsSWFTLineStyle> clsSWFTLineStyle::Copy(bool withOptions) const
{
    auto c = std::make_shared<clsSWFTLineStyle>();
    c->Width = Width;
    c->Color = Color;
    c->blNoClose = blNoClose;
    // The fill is shared, not cloned, so a change made through either line style shows in both.
    c->inFillStyle = inFillStyle;
    // Without options, caps, join, miter limit, hinting and scale flags keep a new object's
    // defaults.
    if (withOptions) {
        c->StartCapStyle = StartCapStyle;
        c->EndCapStyle = EndCapStyle;
        c->JoinStyle = JoinStyle;
        c->MiterLimitFactor = MiterLimitFactor;
        c->blPixelHintingFlag = blPixelHintingFlag;
        c->blNoHScaleFlag = blNoHScaleFlag;
        c->blNoVScaleFlag = blNoVScaleFlag;
    }
    return c;
}

SWFLineStyleRecord clsSWFTLineStyle::Record() const
{
    constexpr int kMiterJoin = 2;
    SWFLineStyleRecord l;
    l.width = uint16_t(Width);
    l.colour = Color;
    l.startCap = StartCapStyle;
    l.join = JoinStyle;
    l.endCap = EndCapStyle;
    l.hasMiterLimit = JoinStyle == kMiterJoin;
    l.miterLimit = uint16_t(MiterLimitFactor);
    l.noHScale = blNoHScaleFlag;
    l.noVScale = blNoVScaleFlag;
    l.pixelHinting = blPixelHintingFlag;
    l.noClose = blNoClose;
    return l;
}

void clsSWFTLineStyle::Save(mdlSWFTag &out, int version, const clsSWFTLineStyle *end) const
{
    constexpr int kMorph = 1, kMorph2 = 2, kLineStyle2Version = 4;
    SWFLineStyleRecord l = Record();
    SWFLineStyleRecord e = end ? end->Record() : SWFLineStyleRecord{};
    // Versions from 4 up, and those below -1, take the extended form, the one here that can carry
    // a fill.
    const bool style2 = version >= kLineStyle2Version || version < -1;
    // Before the extended form a line is written by colour alone, even if it has a fill.
    if (!style2 || !inFillStyle) {
        if (end)
            out.WriteMorphLineStyle(style2 ? kMorph2 : kMorph, l, e);
        else
            out.WriteLineStyle(l, style2 ? kLineStyle2Version : ShapeStyleVersion(version));
        return;
    }
    l.hasFill = true;
    SWFFillRecords w;
    // The end fill is null both for a line that doesn't morph and for a morph end without a fill,
    // so the test below compares the pair flag with end itself.
    const bool filled = inFillStyle->MakeRecords(version, out.TargetVersion(),
                                                 end ? end->inFillStyle.get() : nullptr, w);
    // A gradient line morphing to a solid one yields no pair and falls through, while a solid
    // start pairs with whatever body the end fill has.
    if (filled && w.pair == (end != nullptr)) {
        l.fill = w.start;
        if (!end) {
            out.WriteLineStyle(l, kLineStyle2Version, w.startParts);
            return;
        }
        e.fill = w.end;
        out.WriteMorphLineStyle(kMorph2, l, e, w.startParts, w.endParts);
        return;
    }
    // A fill that is no record of the line's kind (a fill style without a
    // body, or a morph line whose end has no fill to pair with): the line's
    // fields, then the fill as it stands alone.
    out.SetBytes(2, Width);
    if (end)
        out.SetBytes(2, end->Width);
    out.WriteLineStyle2Flags(l);
    if (filled)
        clsSWFTFillStyle::WriteRecords(out, version, w);
}

} // namespace vantor
