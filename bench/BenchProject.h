#pragma once
// The generated project the authoring and canvas benchmarks share: hundreds
// of vector rectangles on hundreds of layers over thousands of frames, most
// spans tweening to the next.
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsLayerObjElement.h"

namespace vantor::bench {

constexpr int kSymbols = 200;
constexpr int kLayers = 300;
constexpr int kFrames = 3000;
constexpr int kSpan = 30;

// The rectangle of symbol s: its size in pixels and its colour (0xAABBGGRR).
inline int symbolWidth(int s) { return 10 + s % 17; }
inline int symbolHeight(int s) { return 5 + s % 13; }
inline quint32 symbolColour(int s) { return 0xFF000000u | quint32(s * 7919); }

struct Project {
    SymbolCollection library;
    LayerCollection layers;
};

// The project with `layers` layers (kLayers for the shared one).
inline Project makeProject(int layers)
{
    Project made;
    for (int s = 1; s <= kSymbols; ++s) {
        auto symbol = std::make_shared<clsSymbolData>();
        symbol->setEType(6);
        symbol->setID(s);
        clsVector image;
        image.SetRectShape(0, 0, symbolWidth(s) * 20, symbolHeight(s) * 20, qint32(symbolColour(s)));
        symbol->PropertyAs<clsPropertyVector>()->setInVector(image.inVector());
        made.library.Add(symbol);
    }
    for (int l = 0; l < layers; ++l) {
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(made.library.Item(l % kSymbols + 1));
        for (int start = 1; start <= kFrames; start += kSpan) {
            const qint32 i = layer->Add(start);
            auto span = layer->Object(i);
            span->setEndFrame(start + kSpan - 1);
            span->setBlTween((start / kSpan + l) % 3 != 0);
            auto e = span->Element();
            e->setX(float((start * 7 + l * 13) % 500));
            e->setY(float((start * 3 + l * 11) % 400));
            e->setAngle(float((start + l) % 360));
            e->setToumei(50 + (start + l) % 51);
            e->setEdging((start + l) % 511 - 255);
        }
        made.layers.Add(layer);
    }
    return made;
}

inline Project &project()
{
    static Project p = makeProject(kLayers);
    return p;
}

} // namespace vantor::bench
