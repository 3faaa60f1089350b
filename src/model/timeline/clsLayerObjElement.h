#pragma once
// A placed element: how a symbol instance stands on a frame span (position,
// base point, scale, brightness, opacity, rotation, skew), how the tween that
// starts there eases, its blend mode, filters and movement points. It is the
// base of the seven placed display object classes, which add their type
// code and a few members of their own.
#include "foundation/Collection.h"
#include "foundation/ValueTypes.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/clsEdgingTable.h"
#include "model/timeline/clsFilterData.h"
#include "model/timeline/clsTweenPointData.h"

#include <QtGlobal>
#include <memory>

namespace vantor {

class clsCSV;

class clsLayerObjElement {
public:
    clsLayerObjElement();
    virtual ~clsLayerObjElement() = default;

    // 0 for the bare element; each display object answers its own code.
    virtual qint32 eType() const { return 0; }

    // Position and base point; sets round to one decimal place.
    float X() const { return m_x; }
    void setX(float v);
    float Y() const { return m_y; }
    void setY(float v);
    float OffsetX() const { return m_offsetX; }
    void setOffsetX(float v);
    float OffsetY() const { return m_offsetY; }
    void setOffsetY(float v);
    bool chkFixedRatio() const { return m_fixedRatio; }
    void setChkFixedRatio(bool v) { ModelRevision::Step(); m_fixedRatio = v; }
    // Held as value x 10000 (a single product, halves to even) after the clamps.
    float ScaleX() const { return heldToSingle(m_scaleX); }
    void setScaleX(float v);
    float ScaleY() const { return heldToSingle(m_scaleY); }
    void setScaleY(float v);
    qint32 Bright() const { return m_bright; }
    void setBright(qint32 v) { ModelRevision::Step(); m_bright = v; }
    qint32 Toumei() const { return m_toumei; }
    void setToumei(qint32 v) { ModelRevision::Step(); m_toumei = v; }
    float Angle() const { return heldToSingle(m_angle); }
    void setAngle(float v);
    float SkewX() const { return heldToSingle(m_skewX); }
    void setSkewX(float v);
    float SkewY() const { return heldToSingle(m_skewY); }
    void setSkewY(float v);
    qint32 Edging() const { return m_edging; }
    void setEdging(qint32 v) { ModelRevision::Step(); m_edging = v; }
    bool blCustomEdging() const { return m_customEdging; }
    void setBlCustomEdging(bool v) { ModelRevision::Step(); m_customEdging = v; }
    // Kind 0 is the position, anything else the other tweened parameters.
    const std::shared_ptr<clsEdgingTable> &EdgingTbl(qint32 kind) const;
    qint32 EdgingAllMode() const { return m_edgingAllMode; }
    void setEdgingAllMode(qint32 v) { ModelRevision::Step(); m_edgingAllMode = v; }
    const std::shared_ptr<clsEdgingTable> &EdgingTblXY() const { return m_tblXY; }
    void setEdgingTblXY(std::shared_ptr<clsEdgingTable> t) { ModelRevision::Step(); m_tblXY = std::move(t); }
    const std::shared_ptr<clsEdgingTable> &EdgingTblPrm() const { return m_tblPrm; }
    void setEdgingTblPrm(std::shared_ptr<clsEdgingTable> t) { ModelRevision::Step(); m_tblPrm = std::move(t); }
    qint32 eBlend() const { return m_blend; }
    void setEBlend(qint32 v) { ModelRevision::Step(); m_blend = v; }
    const std::shared_ptr<clsFilterData> &inFilter() const { return m_filter; }
    void setInFilter(std::shared_ptr<clsFilterData> f) { ModelRevision::Step(); m_filter = std::move(f); }

    using TweenPoints = Collection<std::shared_ptr<clsTweenPointData>>;
    TweenPoints &colTweenPoint() { ModelRevision::Step(); return m_points; }
    const TweenPoints &colTweenPoint() const { return m_points; }
    qint32 tpCount() const { return m_points.Count(); }
    const std::shared_ptr<clsTweenPointData> &TweenPoint(qint32 index) const { return m_points.Item(index); }
    // At the end when before is 0, else in front of the point now at before.
    void Addtp(std::shared_ptr<clsTweenPointData> point, qint32 before = 0);
    void Removetp(qint32 index) { ModelRevision::Step(); m_points.Remove(index); }
    void Cleartp() { ModelRevision::Step(); m_points.Clear(); }

    // Position, scales, angle, skews, brightness, opacity, easing strength and
    // custom flag; the filters and the movement points on request. Blend mode,
    // fixed ratio, easing mode and curves are not compared.
    // A display object then compares its own members.
    bool Compare(const clsLayerObjElement &other, bool withTweenPoints = false, bool withFilters = false) const;
    // A new object of the same class.
    std::shared_ptr<clsLayerObjElement> Copy(bool withTweenPoints = true) const;
    // Into dest (made of this class when empty); a display object's own
    // members go only into an object of its own class.
    void CopyTo(std::shared_ptr<clsLayerObjElement> &dest, bool withTweenPoints = true) const;
    void TPCopyTo(clsLayerObjElement &dest) const;

    // The element record, then the display object's own cells on the same row.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;

    PointF Point() const { return PointF{m_x, m_y}; }
    void setPoint(PointF p);
    PointF Offset() const { return PointF{m_offsetX, m_offsetY}; }
    void setOffset(PointF p);

    // The held integers as the record stores them.
    qint32 heldScaleX() const { return m_scaleX; }
    qint32 heldScaleY() const { return m_scaleY; }
    qint32 heldAngle() const { return m_angle; }
    qint32 heldSkewX() const { return m_skewX; }
    qint32 heldSkewY() const { return m_skewY; }

protected:
    // What a display object class adds to the element.
    virtual std::shared_ptr<clsLayerObjElement> newOfSameClass() const;
    virtual void copyOwnTo(clsLayerObjElement & /*dest*/) const {}
    virtual bool compareOwn(const clsLayerObjElement & /*other*/) const { return true; }
    virtual void saveOwn(clsCSV & /*csv*/) const {}
    virtual void loadOwn(clsCSV & /*csv*/) {}

private:
    void copyElementTo(clsLayerObjElement &dest, bool withTweenPoints) const;
    void saveElement(clsCSV &csv) const;
    void loadElement(clsCSV &csv);

    static float heldToSingle(qint32 held) { return float(held) / 10000.0f; }

    float m_x = 0;
    float m_y = 0;
    float m_offsetX = 0;
    float m_offsetY = 0;
    bool m_fixedRatio = true;
    qint32 m_scaleX = 10000;
    qint32 m_scaleY = 10000;
    qint32 m_bright = 0;
    qint32 m_toumei = 100;
    qint32 m_angle = 0;
    qint32 m_skewX = 0;
    qint32 m_skewY = 0;
    qint32 m_edging = 0;
    bool m_customEdging = false;
    qint32 m_edgingAllMode = 1;
    std::shared_ptr<clsEdgingTable> m_tblXY;
    std::shared_ptr<clsEdgingTable> m_tblPrm;
    qint32 m_blend = 0;
    std::shared_ptr<clsFilterData> m_filter;
    TweenPoints m_points;
};

// X and Y as held, without rounding.
PointF GetObjElementPoint(const clsLayerObjElement &element);

} // namespace vantor
