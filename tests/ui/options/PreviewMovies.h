#pragma once
// Movies for the preview window tests, compiled from small projects with our
// movie compiler: a green square that moves across ten frames, with a
// frame script where one is asked for.
#include "SymbolFixtures.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/TimelineSymbol.h"

#include <QString>
#include <memory>

namespace vantor::optionstest {

// Writes the movie to path (stored form); 200 x 100 pixels, white, 12 fps.
// frames spans of one frame each move the square by 10 pixels; script,
// when given, is the first frame's action.
inline void WriteMovingSquare(const QString &path, int frames, const QString &script = QString())
{
    SymbolCollection library;
    auto square = vantor::testing::squareVectorSymbol(1, qint32(0xFF00C000u));
    library.Add(square);
    square->setIndex(1);

    auto shapes = std::make_shared<clsLayer>();
    shapes->setSymbolData(square);
    for (int f = 1; f <= frames; ++f) {
        const qint32 i = shapes->Add(f);
        auto span = shapes->Object(i);
        span->setEndFrame(f);
        span->Element()->setX(float(10 * (f - 1)));
        span->Element()->setY(40);
    }
    LayerCollection layers;
    if (!script.isEmpty()) {
        auto actions = std::make_shared<clsLayer>();
        actions->setSymbolData(std::make_shared<PseudoSymbol>(SymbolTypeCode::FrameAction));
        const qint32 i = actions->Add(1);
        actions->Object(i)->setEndFrame(1);
        auto action = actions->Object(i)->ObjectAs<clsObjFrameAction>();
        action->inScript()->setEScriptMode(-1);
        action->inScript()->setScript(script);
        layers.Add(actions);
    }
    layers.Add(shapes);
    MakeSWF(200 * 20, 100 * 20, 12.0f, library, layers, nullptr, path, nullptr, false, 0xFFFFFF, nullptr, false,
            false);
}

} // namespace vantor::optionstest
