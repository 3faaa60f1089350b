#pragma once
// A linearGradient or radialGradient of an SVG document: units, spread,
// transform, the link to the gradient whose stops it takes, and its stops.
#include "import/vector/clsSvgMatrixData.h"
#include "foundation/ValueTypes.h"

#include <QHash>
#include <QString>
#include <QTransform>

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
    // The geometry, units, spread and transform attributes as written, and
    // whether the link chain has been followed into the fields above.
    QHash<QString, QString> attributes;
    bool resolved = false;
    // gradientTransform with double precision, in the gradient's own units.
    QTransform exactTransform;
};

} // namespace vantor
