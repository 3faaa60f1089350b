#pragma once
// The members that the drop shadow, glow and bevel filters share: the blur,
// the strength, the inner, knockout and composite-source flags and the
// passes; the shadow and the bevel add the angle and the distance. The
// helpers compare, blend, copy, neutralise and store these members; each
// filter class adds its colours (and the bevel its on-top flag).
#include "foundation/CsvCellReader.h"
#include "foundation/CsvCellWriter.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/FilterValues.h"

#include <QtGlobal>

namespace vantor {

class FilterShape {
public:
    float BlurX() const { return m_blurX; }
    void setBlurX(float v);
    float BlurY() const { return m_blurY; }
    void setBlurY(float v);
    float Strength() const { return m_strength; }
    void setStrength(float v);
    bool blInner() const { return m_inner; }
    void setBlInner(bool v) { ModelRevision::Step(); m_inner = v; }
    bool blKnockout() const { return m_knockout; }
    void setBlKnockout(bool v) { ModelRevision::Step(); m_knockout = v; }
    bool blCompositeSource() const { return m_compositeSource; }
    void setBlCompositeSource(bool v) { ModelRevision::Step(); m_compositeSource = v; }
    int Passes() const { return m_passes; }
    void setPasses(int v) { ModelRevision::Step(); m_passes = v; }
    bool operator==(const FilterShape &) const = default;

protected:
    FilterShape(float blur, bool inner) : m_blurX(blur), m_blurY(blur), m_inner(inner) {}

    // Blur, strength and passes.
    bool shapeNumbersDiffer(const FilterShape &o) const;
    bool shapeFlagsDiffer(const FilterShape &o) const;
    // this x w1 + other x w2 through the clamps; the flags from this.
    void blendShapeInto(FilterShape &r, double w1, const FilterShape &o, double w2) const;
    void copyShapeTo(FilterShape &dest) const;
    // The invisible form: blur, passes and flags from src when given, strength 0.
    void neutraliseShape(const FilterShape *src);

    // (written where the filters' records stand: a project holds millions)
    void saveBlurs(CsvCellWriter &cells) const
    {
        cells.single(m_blurX);
        cells.single(m_blurY);
    }
    void loadBlurs(CsvCellReader &cells)
    {
        m_blurX = filtervalues::blurRange(cells.single());
        m_blurY = filtervalues::blurRange(cells.single());
    }
    void saveStrength(CsvCellWriter &cells) const { cells.single(m_strength); }
    void loadStrength(CsvCellReader &cells) { ModelRevision::Step(); m_strength = filtervalues::strengthRange(cells.single()); }
    void saveFlags(CsvCellWriter &cells) const
    {
        cells.boolean(m_inner);
        cells.boolean(m_knockout);
        cells.boolean(m_compositeSource);
    }
    void loadFlags(CsvCellReader &cells)
    {
        m_inner = cells.boolean();
        m_knockout = cells.boolean();
        m_compositeSource = cells.boolean();
    }
    void savePasses(CsvCellWriter &cells) const { cells.integer(m_passes); }
    void loadPasses(CsvCellReader &cells) { ModelRevision::Step(); m_passes = cells.integer(); }

private:
    float m_blurX;
    float m_blurY;
    float m_strength = 1;
    bool m_inner;
    bool m_knockout = false;
    bool m_compositeSource = true;
    int m_passes = 2;
};

// The shape with a light or shadow angle and a distance.
class AngledFilterShape : public FilterShape {
public:
    float Angle() const { return m_angle; }
    void setAngle(float v);
    float Distance() const { return m_distance; }
    void setDistance(float v);
    bool operator==(const AngledFilterShape &) const = default;

protected:
    AngledFilterShape(float blur, bool inner) : FilterShape(blur, inner) {}

    bool shapeNumbersDiffer(const AngledFilterShape &o) const;
    void blendShapeInto(AngledFilterShape &r, double w1, const AngledFilterShape &o, double w2) const;
    void copyShapeTo(AngledFilterShape &dest) const;
    // Also the angle from src; the distance 0, so that the effect lies under the object.
    void neutraliseShape(const AngledFilterShape *src);
    void saveAngle(CsvCellWriter &cells) const
    {
        cells.single(m_angle);
        cells.single(m_distance);
    }
    void loadAngle(CsvCellReader &cells)
    {
        m_angle = filtervalues::blurRange(cells.single());
        m_distance = filtervalues::blurRange(cells.single());
    }

private:
    float m_angle = 45;
    float m_distance = 5;
};

} // namespace vantor
