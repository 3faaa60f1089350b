/*
 * Holds, compares, copies and stores the state of a placed element. Setters bring values into
 * their held form, while loadElement puts the cells straight into the members. Copy runs through
 * CopyTo, which makes an object of the same class when dest is empty, copies the shared part and
 * then calls a virtual hook for the derived class; Load, Save and Compare end with such a hook
 * too. saveElement and loadElement must keep the same cell order, and loadElement also takes older
 * layouts.
 */
#include "model/timeline/clsLayerObjElement.h"

#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/RecordCells.h"
#include "model/timeline/TimelineSlabAllocator.h"

#include <cmath>

namespace vantor {

using namespace record;

namespace {

// Whole numbers well inside a single's exact integers come back from the
// formatting as they went in; a project's positions mostly are such.
constexpr float kExactWhole = 1e7f;

// Zero and positive whole values below kExactWhole skip the formatting: 120.0 returns at once,
// while 12.34, -5.0 and negative zero go through it.
float roundOneDecimal(float v)
{
    if (std::fabs(v) < kExactWhole && v == std::trunc(v) && !std::signbit(v))
        return v;
    return vb::RoundByFormat(v, QStringLiteral("#0.0"));
}

// value x 10000 as a single product, halves to even, after the clamps.
qint32 holdClamped(float v, float low, qint32 heldLow, float high, qint32 heldHigh)
{
    // The held limits equal what the product below would give. The upper scale limit is held as
    // 163839904, not 163839900, because singles of that size lie 16 apart.
    if (v < low)
        return heldLow;
    if (v > high)
        return heldHigh;
    // Rounded to a single first; a product taken in double could fall on the other side of a half.
    const float product = v * 10000.0f;
    return vb::CLng(double(product));
}

// The setters pass each of these limits together with its held integer, so the two have to be
// changed as a pair.
constexpr float kScaleLow = -16384.0f;
constexpr float kScaleHigh = 16383.99f;
constexpr float kAngleLow = -32768.0f;
constexpr float kAngleHigh = 32767.99f;
constexpr float kSkewLow = -89.0f;
constexpr float kSkewHigh = 89.0f;

} // namespace

namespace {

// The two curves of a new element, made in one allocation (each pointer
// shares its ownership): there is an element for every placed span.
struct CurvePair {
    clsEdgingTable xy;
    clsEdgingTable prm;
};

} // namespace

// Filter and both curves exist from the start because saving, loading and copying use them without
// a null check.
clsLayerObjElement::clsLayerObjElement() : m_filter(makeSlabShared<clsFilterData>())
{
    // Either pointer keeps the whole pair alive, so the memory of a curve replaced through
    // setEdgingTblXY is released only when the other curve is let go as well.
    const auto curves = makeSlabShared<CurvePair>();
    m_tblXY = std::shared_ptr<clsEdgingTable>(curves, &curves->xy);
    m_tblPrm = std::shared_ptr<clsEdgingTable>(curves, &curves->prm);
}

void clsLayerObjElement::setX(float v) { ModelRevision::Step(); m_x = roundOneDecimal(v); }
void clsLayerObjElement::setY(float v) { ModelRevision::Step(); m_y = roundOneDecimal(v); }
void clsLayerObjElement::setOffsetX(float v) { ModelRevision::Step(); m_offsetX = roundOneDecimal(v); }
void clsLayerObjElement::setOffsetY(float v) { ModelRevision::Step(); m_offsetY = roundOneDecimal(v); }

void clsLayerObjElement::setPoint(PointF p)
{
    ModelRevision::Step();
    // Going through the single setters gives a point the same rounding as separate X and Y values.
    setX(p.x);
    setY(p.y);
}

void clsLayerObjElement::setOffset(PointF p)
{
    ModelRevision::Step();
    setOffsetX(p.x);
    setOffsetY(p.y);
}

void clsLayerObjElement::setScaleX(float v) { ModelRevision::Step(); m_scaleX = holdClamped(v, kScaleLow, -163840000, kScaleHigh, 163839904); }
void clsLayerObjElement::setScaleY(float v) { ModelRevision::Step(); m_scaleY = holdClamped(v, kScaleLow, -163840000, kScaleHigh, 163839904); }
void clsLayerObjElement::setAngle(float v) { ModelRevision::Step(); m_angle = holdClamped(v, kAngleLow, -327680000, kAngleHigh, 327679904); }
void clsLayerObjElement::setSkewX(float v) { ModelRevision::Step(); m_skewX = holdClamped(v, kSkewLow, -890000, kSkewHigh, 890000); }
void clsLayerObjElement::setSkewY(float v) { ModelRevision::Step(); m_skewY = holdClamped(v, kSkewLow, -890000, kSkewHigh, 890000); }

const std::shared_ptr<clsEdgingTable> &clsLayerObjElement::EdgingTbl(qint32 kind) const
{
    // In modes 1 and 2 one curve serves both kinds. Only in the other modes does kind decide: in
    // mode 0, kind 0 gives the XY curve and kind 3 the other one.
    if (m_edgingAllMode == 1)
        return m_tblXY;
    if (m_edgingAllMode == 2)
        return m_tblPrm;
    return kind != 0 ? m_tblPrm : m_tblXY;
}

void clsLayerObjElement::Addtp(std::shared_ptr<clsTweenPointData> point, qint32 before)
{
    ModelRevision::Step();
    m_points.Add(std::move(point), QString(), before);
}

bool clsLayerObjElement::Compare(const clsLayerObjElement &o, bool withTweenPoints, bool withFilters) const
{
    if (X() != o.X() || Y() != o.Y() || OffsetX() != o.OffsetX() || OffsetY() != o.OffsetY()
        || ScaleX() != o.ScaleX() || ScaleY() != o.ScaleY() || Angle() != o.Angle() || SkewX() != o.SkewX()
        || SkewY() != o.SkewY())
        return false;
    if (m_bright != o.m_bright || m_toumei != o.m_toumei || m_edging != o.m_edging
        || m_customEdging != o.m_customEdging)
        return false;
    // CkUpDate answering true counts as a difference.
    if (withFilters && m_filter->CkUpDate(*o.m_filter))
        return false;
    if (withTweenPoints) {
        if (tpCount() != o.tpCount())
            return false;
        // Item counts from 1, and since the counts are equal by now, the index is in range for
        // both elements.
        for (qint32 i = 1; i <= tpCount(); ++i) {
            const clsTweenPointData &a = *m_points.Item(i);
            const clsTweenPointData &b = *o.m_points.Item(i);
            if (a.PointType() != b.PointType() || a.X() != b.X() || a.Y() != b.Y())
                return false;
        }
    }
    return compareOwn(o);
}

// Copy on a base pointer gets its class from here; a derived class that kept this version would be
// copied as a bare element.
std::shared_ptr<clsLayerObjElement> clsLayerObjElement::newOfSameClass() const
{
    return std::make_shared<clsLayerObjElement>();
}

std::shared_ptr<clsLayerObjElement> clsLayerObjElement::Copy(bool withTweenPoints) const
{
    const ModelRevision::Hold madeAnew;
    std::shared_ptr<clsLayerObjElement> r;
    CopyTo(r, withTweenPoints);
    return r;
}

void clsLayerObjElement::CopyTo(std::shared_ptr<clsLayerObjElement> &dest, bool withTweenPoints) const
{
    ModelRevision::Step();
    // An object already in dest is filled in place and keeps its class, so whoever shares it sees
    // the change.
    if (!dest)
        dest = newOfSameClass();
    copyElementTo(*dest, withTweenPoints);
    copyOwnTo(*dest);
}

void clsLayerObjElement::copyElementTo(clsLayerObjElement &dest, bool withTweenPoints) const
{
    // setX rounds again, so a position loaded as 12.34 is 12.3 in the copy.
    dest.setX(m_x);
    dest.setY(m_y);
    dest.setOffsetX(m_offsetX);
    dest.setOffsetY(m_offsetY);
    // Scale, angle and skews go out through the getter and are clamped and converted again: a held
    // 15000 travels as 1.5 and is held as 15000.
    dest.setScaleX(ScaleX());
    dest.setScaleY(ScaleY());
    dest.setChkFixedRatio(m_fixedRatio);
    dest.setAngle(Angle());
    dest.setSkewX(SkewX());
    dest.setSkewY(SkewY());
    dest.setBright(m_bright);
    dest.setToumei(m_toumei);
    dest.setEdging(m_edging);
    dest.setBlCustomEdging(m_customEdging);
    dest.setEdgingAllMode(m_edgingAllMode);
    // Assigned in place: the copy's curves keep their room.
    *dest.m_tblXY = *m_tblXY;
    *dest.m_tblPrm = *m_tblPrm;
    dest.setEBlend(m_blend);
    // Without this step a dest that already existed keeps its own movement points.
    if (withTweenPoints)
        TPCopyTo(dest);
    m_filter->CopyTo(dest.m_filter);
}

void clsLayerObjElement::TPCopyTo(clsLayerObjElement &dest) const
{
    ModelRevision::Step();
    // Emptied before the source is walked, so dest must be a different element.
    dest.Cleartp();
    for (const auto &p : m_points) {
        // Each point is made anew, so moving a point in one element leaves the other alone.
        auto q = std::make_shared<clsTweenPointData>();
        q->setPointType(p->PointType());
        q->setPointXY(p->PointXY());
        dest.Addtp(std::move(q), 0);
    }
}

void clsLayerObjElement::Save(clsCSV &csv) const
{
    saveElement(csv);
    saveOwn(csv);
}

void clsLayerObjElement::Load(clsCSV &csv)
{
    ModelRevision::Step();
    loadElement(csv);
    loadOwn(csv);
}

void clsLayerObjElement::saveElement(clsCSV &csv) const
{
    {
        // The writer's scope closes before the curves write to csv directly.
        CsvCellWriter cells(csv);
        cells.single(m_x);
        cells.single(m_y);
        cells.single(m_offsetX);
        cells.single(m_offsetY);
        cells.boolean(m_fixedRatio);
        cells.integer(m_scaleX);
        cells.integer(m_scaleY);
        cells.integer(m_bright);
        cells.integer(m_toumei);
        cells.integer(m_angle);
        cells.integer(m_skewX);
        cells.integer(m_skewY);
        cells.integer(m_edging);
        switch (m_edgingAllMode) {
        case 0: cells.word(QLatin1StringView("NON")); break;
        case 1: cells.word(QLatin1StringView("XY")); break;
        case 2: cells.word(QLatin1StringView("PRM")); break;
        default: // no word: the cell stays empty
            // stepRight moves csv itself, so the cells given to the writer so far have to go out
            // first.
            cells.flush();
            stepRight(csv);
            break;
        }
        cells.boolean(m_customEdging);
    }
    // Both curves are written whatever the mode, and loadElement expects both after each of the
    // three words.
    m_tblXY->Save(csv);
    m_tblPrm->Save(csv);
    endRow(csv);

    putInt(csv, m_blend);
    m_filter->Save(csv);
    putInt(csv, m_points.Count());
    // Without points the record stops after the count, still on this row, and loadElement returns
    // at the same place. Otherwise all points share one further row with three cells each.
    if (m_points.Count() == 0)
        return;
    endRow(csv);
    for (const auto &p : m_points) {
        // Type 0 is written as On and any other type as Off, which loads as 1.
        put(csv, p->PointType() == 0 ? QStringLiteral("On") : QStringLiteral("Off"));
        putSingle(csv, p->X());
        putSingle(csv, p->Y());
    }
}

void clsLayerObjElement::loadElement(clsCSV &csv)
{
    ModelRevision::Step();
    {
        CsvCellReader cells(csv);
        m_x = cells.single();
        m_y = cells.single();
        m_offsetX = cells.single();
        m_offsetY = cells.single();
        m_fixedRatio = cells.boolean();
        m_scaleX = cells.integer();
        m_scaleY = cells.integer();
        m_bright = cells.integer();
        m_toumei = cells.integer();
        m_angle = cells.integer();
        // Records of earlier versions have no skew cells; reading them anyway would shift every
        // later cell by two. The skews then keep their value, 0 in a new element.
        if (ProjectFileVersion() >= FileVersionGate::V0_6_2) {
            m_skewX = cells.integer();
            m_skewY = cells.integer();
        }
        m_edging = cells.integer();
    }

    // A number here is the blend mode of the old layout, without easing
    // mode, curves or row end.
    // (the words a save writes, and a plain integer, are known by their
    // bytes without making their text)
    bool hasEasing = true;
    bool oneCurve = false;
    if (csv.TakeCellsOfBytes("XY", 1)) {
        m_edgingAllMode = 1;
    } else if (csv.TakeCellsOfBytes("NON", 1)) {
        m_edgingAllMode = 0;
    } else if (csv.TakeCellsOfBytes("PRM", 1)) {
        m_edgingAllMode = 2;
    } else if (qint32 number; !csv.PlainInteger(number) && !vb::IsNumeric(peek(csv))) {
        // Any word other than NON and PRM, ALL among them, ends up as mode 1.
        const QString word = take(csv);
        if (word == QLatin1String("NON"))
            m_edgingAllMode = 0;
        else if (word == QLatin1String("PRM"))
            m_edgingAllMode = 2;
        else
            m_edgingAllMode = 1;
        oneCurve = word == QLatin1String("ALL"); // those records carry one curve only
    } else {
        // The cell has not been taken yet, so takeInt below reads it: a 3 here becomes blend mode
        // 3, while easing mode, custom flag and curves stay as they were.
        hasEasing = false;
    }
    if (hasEasing) {
        m_customEdging = takeBool(csv);
        m_tblXY->Load(csv);
        // With a single curve m_tblPrm keeps what it held; mode 1 makes EdgingTbl answer m_tblXY
        // for both kinds.
        if (!oneCurve)
            m_tblPrm->Load(csv);
        endRow(csv);
    }

    m_blend = takeInt(csv);
    m_filter->Load(csv);

    // Cleared before the count is looked at, so loading a record with 0 points over a used element
    // leaves none behind.
    m_points.Clear();
    const qint32 n = takeInt(csv);
    if (n == 0)
        return;
    // The count comes from the file and is checked against the next row, at three cells a point,
    // before any point is made.
    checkCountOnNextRow(csv, n, 3, QStringLiteral("clsLayerObjElement"));
    endRow(csv);
    for (qint32 i = 0; i < n; ++i) {
        auto p = std::make_shared<clsTweenPointData>();
        p->setPointType(take(csv) == QLatin1String("On") ? 0 : 1);
        p->setX(takeSingle(csv));
        p->setY(takeSingle(csv));
        m_points.Add(std::move(p));
    }
}

PointF GetObjElementPoint(const clsLayerObjElement &element)
{
    return element.Point();
}

} // namespace vantor
