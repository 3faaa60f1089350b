#pragma once
// A fill style as the style arrays hold it: the general fill style or the
// bitmap rectangle's fill. Writing takes the shape version and, in a morph
// array, the end style at the same position.
#include "foundation/Collection.h"
#include "swf/mdlSWFTag.h"

#include <memory>

namespace vantor {

class SWFFill {
public:
    virtual ~SWFFill() = default;
    // The FillStyleType byte.
    virtual int FillType() const = 0;
    virtual void Save(mdlSWFTag &out, int version, const SWFFill *end) const = 0;
};

class clsSWFTLineStyle;

using SWFFillPtr = std::shared_ptr<SWFFill>;
using SWFFillStyles = Collection<SWFFillPtr>;
using SWFLineStyles = Collection<std::shared_ptr<clsSWFTLineStyle>>;

} // namespace vantor
