#pragma once
// One point of a motion tween's movement path, in stage pixels. PointType 0
// lies on the path; 1 is the control point of a quadratic piece between the
// on-path points around it. Values are kept as given.
#include "foundation/ValueTypes.h"
#include "model/timeline/ModelRevision.h"

#include <QtGlobal>

namespace vantor {

class clsTweenPointData {
public:
    qint32 PointType() const { return m_type; }
    void setPointType(qint32 v) { ModelRevision::Step(); m_type = v; }
    float X() const { return m_point.x; }
    void setX(float v) { ModelRevision::Step(); m_point.x = v; }
    float Y() const { return m_point.y; }
    void setY(float v) { ModelRevision::Step(); m_point.y = v; }
    PointF PointXY() const { return m_point; }
    void setPointXY(PointF p) { ModelRevision::Step(); m_point = p; }

private:
    qint32 m_type = 0;
    PointF m_point;
};

} // namespace vantor
