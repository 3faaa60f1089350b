#pragma once
// What a placement gives the object it places: a PlaceObject tag carries
// these (each behind its flag) and the display list's item keeps them.
#include "player/SwfRecords.h"

#include <QString>
#include <QTransform>
#include <QVector>

namespace vantor {

struct SwfPlacedValues {
    int depth = 0;
    quint16 charId = 0;
    QTransform matrix;
    SwfCxForm cx;
    int ratio = 0;
    QString name;
    int clipDepth = 0;
    QVector<SwfFilter> filters;
    int blendMode = 0;
};

} // namespace vantor
