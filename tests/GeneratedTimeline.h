#pragma once
// Timelines made to a recipe for tests and benchmarks alike: one vector
// rectangle a symbol, layers cycling through the symbols, spans of a fixed
// length over the frames, placed and turned by formulas of the frame and the
// layer, two spans of three tweening to the next.
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsLayerObjElement.h"

#include <memory>

namespace vantor::testing {

struct TimelineRecipe {
    int symbols = 1;
    int layers = 1;
    int frames = 1;
    int span = 1;
    bool edging = false;           // whether each span carries an edging value too
    int (*width)(int symbol) = nullptr;  // the rectangle of a symbol, in pixels
    int (*height)(int symbol) = nullptr;
};

struct GeneratedTimeline {
    SymbolCollection library;
    LayerCollection layers;
};

// The colour of symbol s's rectangle (0xAABBGGRR).
inline quint32 generatedColour(int s) { return 0xFF000000u | quint32(s * 7919); }

inline SymbolPtr generatedSymbol(const TimelineRecipe &r, int s)
{
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(SymbolTypeCode::Vector);
    symbol->setID(s);
    clsVector image;
    image.SetRectShape(0, 0, r.width(s) * 20, r.height(s) * 20, qint32(generatedColour(s)));
    symbol->PropertyAs<clsPropertyVector>()->setInVector(image.inVector());
    return symbol;
}

inline void addGeneratedSpans(const TimelineRecipe &r, clsLayer &layer, int l)
{
    for (int start = 1; start <= r.frames; start += r.span) {
        const qint32 i = layer.Add(start);
        auto span = layer.Object(i);
        span->setEndFrame(start + r.span - 1);
        span->setBlTween((start / r.span + l) % 3 != 0);
        auto e = span->Element();
        e->setX(float((start * 7 + l * 13) % 500));
        e->setY(float((start * 3 + l * 11) % 400));
        e->setAngle(float((start + l) % 360));
        e->setToumei(50 + (start + l) % 51);
        if (r.edging)
            e->setEdging((start + l) % 511 - 255);
    }
}

inline GeneratedTimeline generateTimeline(const TimelineRecipe &r)
{
    GeneratedTimeline made;
    for (int s = 1; s <= r.symbols; ++s)
        made.library.Add(generatedSymbol(r, s));
    for (int l = 0; l < r.layers; ++l) {
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(made.library.Item(l % r.symbols + 1));
        addGeneratedSpans(r, *layer, l);
        made.layers.Add(layer);
    }
    return made;
}

} // namespace vantor::testing
