#pragma once
// What the three records of a shape outline have in common: their record
// type (0 style change, 16 curve, 17 straight edge) and a writer that works
// against the pen of the SHAPE being written. Records hold absolute twips;
// deltas exist only while writing.
#include "foundation/Collection.h"
#include "swf/mdlSWFTag.h"

#include <memory>

namespace vantor {

// The version value that writes the end outline of a morph shape: its style
// changes carry only moves.
constexpr int SWFEndEdgesMode = -2147483647;

class SWFShapeRecord {
public:
    virtual ~SWFShapeRecord() = default;
    virtual int RecordType() const = 0;
    // Writes the record; the pen (and, for a style change that installs new
    // styles, the index widths) move on for the records after it.
    virtual void Save(mdlSWFTag &out, int &fillBits, int &lineBits, int32_t &penX, int32_t &penY,
                      int version) const = 0;
};

using SWFShapeRecordPtr = std::shared_ptr<SWFShapeRecord>;
using SWFShapeRecordCollection = Collection<SWFShapeRecordPtr>;

} // namespace vantor
