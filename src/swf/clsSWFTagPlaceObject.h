#pragma once
// One placement of a character: PlaceObject2 (26), or PlaceObject3 (70) when
// the target version is 8 or later and the placement has a blend mode or
// filters. PlaceCnt > 1 stands for a run of consecutive characters and depths.
#include "swf/SWFFilters.h"
#include "swf/SWFPathSegment.h"
#include "swf/SWFScriptServices.h"
#include "swf/SWFTagArena.h"
#include "swf/SWFTweenValues.h"
#include "swf/clsSWFTag.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace vantor {

class clsFilterData;
class clsFilterEditColor;

// The colour adjustment of a placed object (multipliers in percent, 100 =
// unchanged), as SetEditColorFilter combines it with brightness and opacity.
struct SWFEditColor {
    int MultR = 100, MultG = 100, MultB = 100, MultA = 100;
    int AddR = 0, AddG = 0, AddB = 0, AddA = 0;
};

// The tween values are a base of their own, kept out of sight but for the
// fields named here: a tween run takes them in one assignment.
class clsSWFTagPlaceObject : public clsSWFTag, protected SWFTweenValues {
public:
    using SWFTweenValues::depth, SWFTweenValues::PlaceCnt, SWFTweenValues::ClippingDepth;
    using SWFTweenValues::ScaleX, SWFTweenValues::ScaleY, SWFTweenValues::Rotate, SWFTweenValues::SkewX,
        SWFTweenValues::SkewY;
    using SWFTweenValues::TranslateX, SWFTweenValues::TranslateY, SWFTweenValues::CtrlX, SWFTweenValues::CtrlY;
    using SWFTweenValues::Color, SWFTweenValues::blHasMatrix, SWFTweenValues::blHasColorTransform,
        SWFTweenValues::blFilterMorphing, SWFTweenValues::LastTweenRatio, SWFTweenValues::FilterCount;

    using ClipAction = SWFCompiledHandler;

    // 3 when the target version is 8 or more and there is a blend mode or a
    // filter, else 2.
    int Ver(int targetVersion) const;
    int TagNum() const override { return Ver(TargetSWFVersion()) == 3 ? swftag::PlaceObject3 : swftag::PlaceObject2; }

    int LayerIndex = 0, ObjIndex = 0; // where the placement came from; never written
    int PlaceID = 0;                  // 0: modify the character at the depth
    QString Name;
    bool blHasRatio = false;
    bool blHasBlend = false;

    int Ratio() const { return m_ratio; }
    void setRatio(int r)
    {
        m_ratio = r;
        blHasRatio = true;
    }
    int eBlend() const { return m_blend; }
    void seteBlend(int b)
    {
        m_blend = b;
        blHasBlend = true;
    }
    bool blMatrixMorphing() const { return matrixMorphing; }
    void setblMatrixMorphing(bool b) { matrixMorphing = blHasMatrix = b; }
    bool blColorMorphing() const { return colorMorphing; }
    void setblColorMorphing(bool b) { colorMorphing = blHasColorTransform = b; }

    // The filter set is kept (as a snapshot) only for target version 8 and up;
    // none: no filters.
    const SWFFilterSet *inFilter() const { return filters.get(); }
    // Taken by value: a set made for the call moves in whole.
    void setinFilter(std::optional<SWFFilterSet> set);
    // The placed object's filter set as it stands now (none: no filters).
    void setinFilter(const clsFilterData *filters);
    // A set made once for many placements, held as it is (none: no filters).
    void setinFilter(std::shared_ptr<const SWFFilterSet> set);

    // Clip event handlers.
    const std::vector<ClipAction> &MCActions() const { return m_actions; }
    QByteArray MCAction(int index) const { return m_actions.at(std::size_t(index)).actions; }
    void setMCAction(uint32_t flags, const QByteArray &actions) { m_actions.push_back({flags, 0, actions}); }
    void addMCAction(uint32_t flags, uint8_t keyCode, const QByteArray &actions)
    {
        m_actions.push_back({flags, keyCode, actions});
    }
    uint32_t GetAllEventFlags() const;
    // Compiles a clip script into handlers; ok false (and none kept) when a
    // handler does not parse or compile.
    void SetAnction(const QString &script, bool &ok);

    // Inline: every in-between of a movie sets them.
    void SetMatrix(float scaleX, float scaleY, float rotate, int translateX, int translateY, int ctrlX,
                   int ctrlY, float skewX, float skewY)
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
    void InitColorTransform() { Color = SWFColorTransform(); }
    void SetColorAddTerm(int value);
    void SetColorAlpha(int value);
    void SetEditColorFilter(const SWFEditColor &filter, int brightness, int opacity);
    void SetEditColorFilter(const clsFilterEditColor &filter, int brightness, int opacity);
    void SetColorTransform(int multRed, int multGreen, int multBlue, int addRed, int addGreen, int addBlue,
                           int multAlpha, int addAlpha)
    {
        Color = {multRed, multGreen, multBlue, multAlpha, addRed, addGreen, addBlue, addAlpha};
        blHasColorTransform = true;
    }

    bool CkMatrixDefault() const;
    bool CkColorDefault() const;
    bool CkMatrixMorphing(const clsSWFTagPlaceObject &other) const;
    bool CkColorMorphing(const clsSWFTagPlaceObject &other) const;
    bool CkFilterMorphing(const clsSWFTagPlaceObject &other) const;

    std::shared_ptr<clsSWFTagPlaceObject> Copy() const;
    // The values that making an in-between reads, of either end of a tween
    // (the placement, its matrix, colour and filters, which of them morph,
    // and the path search's last ratio).
    const SWFTweenValues &TweenValues() const { return *this; }
    // An in-between of a tween from this placement toward end: a move at
    // this depth, at the path's point for position ratio p (0 to 65535) when
    // end's matrix morphs, every other property blended by parameter ratio
    // q. segment and the two curve states carry the path search from one
    // call to the next (all 0 for a new tween). Made in arena when given.
    std::shared_ptr<clsSWFTagPlaceObject> GetTweenPlaceObject(const clsSWFTagPlaceObject &end, int32_t p, int32_t q,
                                                              const SWFPath &path, int &segment,
                                                              double &lengthState, double &paramState,
                                                              const std::shared_ptr<SWFTagArena> &arena = nullptr);
    // As GetTweenPlaceObject, into n, a fresh placement the caller holds.
    void TweenPlaceObjectInto(clsSWFTagPlaceObject &n, const clsSWFTagPlaceObject &end, int32_t p, int32_t q,
                              const SWFPath &path, int &segment, double &lengthState, double &paramState);
    // The same from the values of the two ends alone (start's last ratio
    // moves on as this start placement's would).
    static void TweenValuesInto(clsSWFTagPlaceObject &n, SWFTweenValues &start, const SWFTweenValues &end,
                                int32_t p, int32_t q, const SWFPath &path, int &segment, double &lengthState,
                                double &paramState);
    void Save(mdlSWFTag &out) override;
    // As Save, with the turn of a placement whose turn comes again (the
    // in-betweens of tweens alike).
    void SaveTurned(mdlSWFTag &out, SWFTurn &turn);
    // As SaveTurned (turn may be null), for a placement known to have no
    // name, clip events, blend mode or filters: a tween's in-between, whose
    // run knows that once for all its steps. skews keeps the tangents of
    // the last skews written, as a step mostly skews as the one before.
    struct SkewTangents {
        uint32_t x = 0, y = 0; // the bits of the skews (degrees)
        float tanX = 0, tanY = 0;
    };
    void SavePlainStep(mdlSWFTag &out, SkewTangents &skews, SWFTurn *turn) const;
    // The tangents of skews (degrees) as written, worked out only for a skew
    // other than the one kept.
    static const SkewTangents &TangentsOf(SkewTangents &kept, float skewX, float skewY);

private:
    // Save of a PlaceObject2 without name or clip events, with the skews as
    // written and whether the colour transform is.
    void savePlain(mdlSWFTag &out, float skewX, float skewY, bool hasCx, SWFTurn *turn) const;
    void save(mdlSWFTag &out, SWFTurn *turn);

    int m_ratio = 0;
    int m_blend = 0;
    std::vector<ClipAction> m_actions;
};

} // namespace vantor
