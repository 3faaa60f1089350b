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

int32_t clsSWFTLineStyle::GetLineWidth(int version) const
{
    const int32_t w = Width;
    const bool square = StartCapStyle == 2 || EndCapStyle == 2;
    const int32_t diagonal = RoundHalfEvenInt32(double(w) * 0.71);
    const int32_t miter = int32_t(uint32_t(w) * uint32_t(MiterLimitFactor)) / 512;
    if (version < 4)
        return w / 2;
    if (JoinStyle != 2)
        return square ? diagonal : w / 2;
    if (!square)
        return MiterLimitFactor > 256 ? miter : w / 2;
    return MiterLimitFactor >= 364 ? miter : diagonal;
}

std::shared_ptr<clsSWFTLineStyle> clsSWFTLineStyle::Copy(bool withOptions) const
{
    auto c = std::make_shared<clsSWFTLineStyle>();
    c->Width = Width;
    c->Color = Color;
    c->blNoClose = blNoClose;
    c->inFillStyle = inFillStyle;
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

void clsSWFTLineStyle::Save(mdlSWFTag &out, int version, const clsSWFTLineStyle *end) const
{
    out.SetBytes(2, Width);
    if (end)
        out.SetBytes(2, end->Width);
    if (version >= 4 || version < -1) {
        out.SetBits(2, StartCapStyle);
        out.SetBits(2, JoinStyle);
        out.SetBits(1, inFillStyle ? 1 : 0);
        out.SetBits(1, blNoHScaleFlag ? 1 : 0);
        out.SetBits(1, blNoVScaleFlag ? 1 : 0);
        out.SetBits(1, blPixelHintingFlag ? 1 : 0);
        out.SetBits(5, 0);
        out.SetBits(1, blNoClose ? 1 : 0);
        out.SetBits(2, EndCapStyle);
        if (JoinStyle == 2)
            out.SetBytes(2, MiterLimitFactor);
        if (!inFillStyle) {
            out.WriteRGBA(Color);
            if (end)
                out.WriteRGBA(end->Color);
        } else {
            inFillStyle->Save(out, version, end ? end->inFillStyle.get() : nullptr);
        }
        return;
    }
    WriteShapeColor(out, version, Color);
    if (end)
        WriteShapeColor(out, version, end->Color);
}

} // namespace vantor
