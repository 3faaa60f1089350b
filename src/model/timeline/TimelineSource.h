#pragma once
// A timeline that can be made again whenever it is wanted, such as from the
// text it was read from: an undo history keeps one of these for a state in
// place of a copy of its layers, and makes the layers when the state is
// restored. Every call makes new layers, equal to the timeline as it was.
#include "model/timeline/TimelineSymbol.h"

#include <memory>

namespace vantor {

class TimelineSource {
public:
    virtual ~TimelineSource() = default;
    // New layers of the timeline; raises an error when they cannot be made.
    virtual std::shared_ptr<LayerCollection> MakeLayers() const = 0;
};

} // namespace vantor
