#include "swf/clsSWFTagPlaceObject.h"

#include "model/timeline/clsFilterData.h"
#include "model/timeline/clsFilterEditColor.h"
#include "swf/SWFScriptServices.h"

#include <cmath>

namespace vantor {

namespace {
constexpr double kPi = 3.14159265358979;
}

int clsSWFTagPlaceObject::Ver() const
{
    return (TargetSWFVersion() >= 8 && (blHasBlend || FilterCount() != 0)) ? 3 : 2;
}

void clsSWFTagPlaceObject::setinFilter(const std::optional<SWFFilterSet> &set)
{
    m_filter.reset();
    if (TargetSWFVersion() >= 8 && set)
        m_filter = set;
}

void clsSWFTagPlaceObject::setinFilter(const clsFilterData *filters)
{
    if (filters)
        setinFilter(SWFFilterSet::FromModel(*filters));
    else
        setinFilter(std::nullopt);
}

uint32_t clsSWFTagPlaceObject::GetAllEventFlags() const
{
    uint32_t f = 0;
    for (const ClipAction &a : m_actions)
        f |= a.flags;
    return f;
}

void clsSWFTagPlaceObject::SetAnction(const QString &script, bool &ok)
{
    ok = true;
    if (script.isEmpty())
        return;
    SWFScriptServices *svc = scriptServices();
    if (!svc) {
        ok = false;
        return;
    }
    std::vector<SWFEventHandler> handlers;
    int pos = 1;
    for (;;) {
        SWFEventHandler h;
        if (!svc->ParseEventHandler(script, pos, h, 2)) {
            ok = false;
            return;
        }
        if (pos == 0)
            break;
        handlers.push_back(h);
        pos += 1;
    }
    std::vector<ClipAction> records;
    for (const SWFEventHandler &h : handlers) {
        QByteArray bytes;
        if (!svc->CompileActionScript(bytes, h.body, TargetSWFVersion(), true)) {
            ok = false;
            m_actions.clear();
            return;
        }
        if (!bytes.isEmpty())
            records.push_back({h.flags, h.keyCode, bytes});
    }
    m_actions = std::move(records);
}

void clsSWFTagPlaceObject::SetMatrix(float scaleX, float scaleY, float rotate, int translateX, int translateY,
                                     int ctrlX, int ctrlY, float skewX, float skewY)
{
    ScaleX = scaleX;
    ScaleY = scaleY;
    Rotate = rotate;
    TranslateX = translateX;
    TranslateY = translateY;
    CtrlX = ctrlX;
    CtrlY = ctrlY;
    SkewX = skewX;
    SkewY = skewY;
    blHasMatrix = true;
}

void clsSWFTagPlaceObject::SetColorAddTerm(int value)
{
    Color.AddRed = Color.AddGreen = Color.AddBlue = value;
    blHasColorTransform = true;
}

void clsSWFTagPlaceObject::SetColorAlpha(int value)
{
    Color.MultAlpha = value;
    blHasColorTransform = true;
}

void clsSWFTagPlaceObject::SetEditColorFilter(const SWFEditColor &f, int brightness, int opacity)
{
    const int b = brightness * 255 / 100;
    Color.MultRed = f.MultR * 256 / 100;
    Color.MultGreen = f.MultG * 256 / 100;
    Color.MultBlue = f.MultB * 256 / 100;
    Color.MultAlpha = int(int64_t(f.MultA) * opacity * 256 / 10000);
    auto add = [b](int v) { return b + v > 255 ? 255 : b + v; };
    Color.AddRed = add(f.AddR);
    Color.AddGreen = add(f.AddG);
    Color.AddBlue = add(f.AddB);
    Color.AddAlpha = f.AddA;
    blHasColorTransform = true;
}

void clsSWFTagPlaceObject::SetEditColorFilter(const clsFilterEditColor &f, int brightness, int opacity)
{
    SetEditColorFilter(SWFEditColor{f.MultR(), f.MultG(), f.MultB(), f.MultA(), f.AddR(), f.AddG(), f.AddB(),
                                    f.AddA()},
                       brightness, opacity);
}

void clsSWFTagPlaceObject::SetColorTransform(int multRed, int multGreen, int multBlue, int addRed, int addGreen,
                                             int addBlue, int multAlpha, int addAlpha)
{
    Color = {multRed, multGreen, multBlue, multAlpha, addRed, addGreen, addBlue, addAlpha};
    blHasColorTransform = true;
}

bool clsSWFTagPlaceObject::CkMatrixDefault() const
{
    return ScaleX == 1.0f && ScaleY == 1.0f && Rotate == 0.0f && SkewX == 0.0f && SkewY == 0.0f &&
           TranslateX == 0 && TranslateY == 0 && CtrlX == 0 && CtrlY == 0;
}

bool clsSWFTagPlaceObject::CkColorDefault() const
{
    return Color == SWFColorTransform();
}

bool clsSWFTagPlaceObject::CkMatrixMorphing(const clsSWFTagPlaceObject &o) const
{
    return ScaleX != o.ScaleX || ScaleY != o.ScaleY || Rotate != o.Rotate || SkewX != o.SkewX ||
           SkewY != o.SkewY || TranslateX != o.TranslateX || TranslateY != o.TranslateY || CtrlX != o.CtrlX ||
           CtrlY != o.CtrlY;
}

bool clsSWFTagPlaceObject::CkColorMorphing(const clsSWFTagPlaceObject &o) const
{
    return !(Color == o.Color);
}

bool clsSWFTagPlaceObject::CkFilterMorphing(const clsSWFTagPlaceObject &o) const
{
    if (!m_filter)
        return false;
    const SWFFilterSet &a = *m_filter;
    const SWFFilterSet b = o.m_filter ? *o.m_filter : SWFFilterSet();
    return (a.blDropShadow && !(a.fltDropShadow == b.fltDropShadow)) || (a.blBlur && !(a.fltBlur == b.fltBlur)) ||
           (a.blGlow && !(a.fltGlow == b.fltGlow)) || (a.blBevel && !(a.fltBevel == b.fltBevel)) ||
           (a.blConvolution && !(a.fltConvolution == b.fltConvolution)) ||
           (a.blColorMatrix && !(a.fltColorMatrix == b.fltColorMatrix));
}

std::shared_ptr<clsSWFTagPlaceObject> clsSWFTagPlaceObject::Copy() const
{
    auto c = std::make_shared<clsSWFTagPlaceObject>();
    c->PlaceID = PlaceID;
    c->depth = depth;
    c->PlaceCnt = PlaceCnt;
    if (blHasMatrix)
        c->SetMatrix(ScaleX, ScaleY, Rotate, TranslateX, TranslateY, CtrlX, CtrlY, SkewX, SkewY);
    if (blHasColorTransform)
        c->SetColorTransform(Color.MultRed, Color.MultGreen, Color.MultBlue, Color.AddRed, Color.AddGreen,
                             Color.AddBlue, Color.MultAlpha, Color.AddAlpha);
    c->ClippingDepth = ClippingDepth;
    c->Name = Name;
    if (blHasRatio)
        c->setRatio(m_ratio);
    if (Ver() == 3) {
        if (blHasBlend)
            c->seteBlend(m_blend);
        if (FilterCount() != 0)
            c->setinFilter(m_filter);
    }
    return c;
}

void clsSWFTagPlaceObject::Save(mdlSWFTag &out)
{
    const int variant = Ver();
    const int code = variant == 3 ? 70 : 26;
    const uint32_t events = GetAllEventFlags();
    const int filters = variant == 3 ? FilterCount() : 0;
    const bool hasCx = blHasColorTransform && ClippingDepth == 0;
    const float skewX = float(std::tan(double(SkewX) * kPi / 180.0));
    const float skewY = float(std::tan(double(SkewY) * kPi / 180.0));
    for (int i = 0; i < PlaceCnt; ++i) {
        const int at = out.BeginLongTag(code);
        out.SetBytes(1, (events ? 0x80 : 0) | (ClippingDepth ? 0x40 : 0) | (Name.isEmpty() ? 0 : 0x20) |
                            (blHasRatio ? 0x10 : 0) | (hasCx ? 0x08 : 0) | (blHasMatrix ? 0x04 : 0) |
                            (PlaceID ? 0x02 : 0x01));
        if (variant == 3)
            out.SetBytes(1, (blHasBlend ? 0x02 : 0) | (filters ? 0x01 : 0));
        out.SetBytes(2, depth + i);
        if (PlaceID)
            out.SetBytes(2, PlaceID + i);
        if (blHasMatrix)
            out.WriteMatrix(ScaleX, ScaleY, Rotate, {TranslateX, TranslateY}, {CtrlX, CtrlY}, skewX, skewY);
        if (hasCx)
            out.WriteCXFormWithAlpha(Color);
        if (blHasRatio)
            out.SetBytes(2, ClampSigned(m_ratio, 0, 65535));
        // UTF-8 from SWF 6, as scripts name the instance.
        if (!Name.isEmpty())
            out.WriteSWFString(Name, true, true);
        if (ClippingDepth)
            out.SetBytes(2, depth + ClippingDepth);
        if (variant == 3) {
            if (filters)
                WriteFilterList(out, *m_filter);
            if (blHasBlend)
                out.SetBytes(1, m_blend);
        }
        if (events) {
            const int width = TargetSWFVersion() >= 6 ? 4 : 2;
            out.SetBytes(2, 0);
            out.SetBytes(width, int32_t(events));
            for (const ClipAction &a : m_actions)
                out.WriteClipActionRecord(a.flags, a.actions, a.keyCode);
            out.SetBytes(width, 0);
        }
        out.EndTagShortIfFits(at, code);
    }
}

} // namespace vantor
