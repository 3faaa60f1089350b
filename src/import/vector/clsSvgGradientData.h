#pragma once
// A linearGradient or radialGradient of an SVG document: units, spread,
// transform, the link to the gradient whose stops it takes, and its stops.
#include "import/vector/clsSvgMatrixData.h"
#include "foundation/ValueTypes.h"

#include <QString>

namespace vantor {

struct clsSvgGradientData {
    bool blUserSpace = false;
    qint32 SpreadType = 0;
    bool blPercent = false;
    QString GradName; // "Linear" or "Radial"
    float r = 0.5f;
    SvgMatrixList colGradientMatrix;
    std::vector<qint32> ColorTbl;   // RGB, red in the low byte
    std::vector<qint32> OpacityTbl; // 0 to 255
    std::vector<qint32> ColorPosTbl; // ratios
    QString linkName;
    PointF GradPoint1, GradPoint2;
};

} // namespace vantor
