#pragma once
// The span of an SVG element with an id: from its "<" to just after its end
// (0-based positions into the document text).
#include <QtGlobal>

namespace vantor {

struct clsSvgIDInfo {
    qint32 SIndex = 0;
    qint32 EIndex = 0;
};

} // namespace vantor
