#pragma once
// One placement of a character: PlaceObject2 (26), or PlaceObject3 (70) when
// the target version is 8 or later and the placement has a blend mode or
// filters. PlaceCnt > 1 stands for a run of consecutive characters and depths.
#include "swf/SWFFilters.h"
#include "swf/SWFPathSegment.h"
#include "swf/SWFScriptServices.h"
#include "swf/SWFTagArena.h"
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

class clsSWFTagPlaceObject : public clsSWFTag {
public:
    using ClipAction = SWFCompiledHandler;

    // 3 when the target version is 8 or more and there is a blend mode or a
    // filter, else 2.
    int Ver(int targetVersion) const;
    int TagNum() const override { return Ver(TargetSWFVersion()) == 3 ? swftag::PlaceObject3 : swftag::PlaceObject2; }

    int LayerIndex = 0, ObjIndex = 0; // where the placement came from; never written
    int PlaceID = 0;                  // 0: modify the character at the depth
    int depth = 0;
    int PlaceCnt = 1;
    int ClippingDepth = 0;            // depths masked above depth; 0: no mask
    QString Name;
    bool blHasMatrix = false;
    bool blHasColorTransform = false;
    bool blHasRatio = false;
    bool blHasBlend = false;
    bool blFilterMorphing = true;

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
    bool blMatrixMorphing() const { return m_matrixMorphing; }
    void setblMatrixMorphing(bool b) { m_matrixMorphing = blHasMatrix = b; }
    bool blColorMorphing() const { return m_colorMorphing; }
    void setblColorMorphing(bool b) { m_colorMorphing = blHasColorTransform = b; }

    // The filter set is kept (as a snapshot) only for target version 8 and up;
    // none: no filters.
    const SWFFilterSet *inFilter() const { return m_filter.get(); }
    // Taken by value: a set made for the call moves in whole.
    void setinFilter(std::optional<SWFFilterSet> set);
    // The placed object's filter set as it stands now (none: no filters).
    void setinFilter(const clsFilterData *filters);
    // A set made once for many placements, held as it is (none: no filters).
    void setinFilter(std::shared_ptr<const SWFFilterSet> set);
    int FilterCount() const { return m_filter ? m_filter->EnabledCount() : 0; }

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

    float ScaleX = 0, ScaleY = 0, Rotate = 0, SkewX = 0, SkewY = 0; // skews and rotation in degrees
    int TranslateX = 0, TranslateY = 0, CtrlX = 0, CtrlY = 0;       // twips
    SWFColorTransform Color;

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
    // Takes o's values that making an in-between reads, of either end of a
    // tween (the placement, its matrix, colour and filters, which of them
    // morph, and the path search's last ratio).
    void TakeTweenValues(const clsSWFTagPlaceObject &o);

    // The position ratio of the last in-between made from this start
    // placement (0 before any); it tells which way the path search runs.
    int32_t LastTweenRatio = 0;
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

private:
    // Save of a PlaceObject2 without name or clip events, with the skews as
    // written and whether the colour transform is.
    void savePlain(mdlSWFTag &out, float skewX, float skewY, bool hasCx, SWFTurn *turn) const;
    void save(mdlSWFTag &out, SWFTurn *turn);

    int m_ratio = 0;
    int m_blend = 0;
    bool m_matrixMorphing = true;
    bool m_colorMorphing = false;
    // Shared by the copies and in-betweens that keep it unchanged: a movie
    // holds a placement for every frame of every tween, and most have none.
    std::shared_ptr<const SWFFilterSet> m_filter;
    std::vector<ClipAction> m_actions;
};

} // namespace vantor
