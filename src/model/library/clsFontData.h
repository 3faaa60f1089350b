#pragma once
// One embedded glyph: its outline in the 1024-unit font cell, its advance
// there, and the advance at the size of the text laid out last.
#include "swf/clsSWFTShapeRecords.h"

#include <memory>

namespace vantor {

class clsFontData {
public:
    std::shared_ptr<clsSWFTShapeRecords> tagShapeRecords = std::make_shared<clsSWFTShapeRecords>();
    qint32 CellIncX = 0;
    qint32 Advance = 0; // twips, set by the static text layout
};

} // namespace vantor
