#pragma once
// Layers made in one line for the timeline tests: a symbol and its spans as
// start..end with their flags.
#include "model/timeline/clsLayer.h"

#include <memory>
#include <vector>

namespace vantor::test {

struct SpanSpec {
    qint32 start, end;
    bool fixed = false, tween = false;
};

inline std::shared_ptr<clsLayer> layerOf(const std::shared_ptr<TimelineSymbol> &sym,
                                         const std::vector<SpanSpec> &spans)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(sym);
    for (const auto &s : spans) {
        auto span = layer->Object(layer->Add(s.start));
        span->setEndFrame(s.end);
        span->setBlFixed(s.fixed);
        span->setBlTween(s.tween);
    }
    return layer;
}

} // namespace vantor::test
