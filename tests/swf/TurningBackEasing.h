#pragma once
// A curve easing whose path position runs past the end and back: the case
// where an in-between's place along the path goes backwards.
#include "model/timeline/clsLayerObjElement.h"

#include <memory>

namespace vantor::swftest {

inline clsLayerObjElement turningBackEasing()
{
    clsLayerObjElement e;
    e.setEdgingAllMode(1);
    auto table = std::make_shared<clsEdgingTable>();
    table->setEdgingPointTbl({{0.2f, 1.4f}, {0.6f, -0.2f}, {1, 1}});
    e.setEdgingTblXY(table);
    return e;
}

} // namespace vantor::swftest
