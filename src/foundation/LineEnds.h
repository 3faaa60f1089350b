#pragma once
// Line ends of stored and pasted texts: LF, CR and CR LF all come in.
#include <QString>

namespace vantor {

// The text with every CR LF and every lone CR made one LF, in one pass.
QString LfLineEnds(const QString &text);

} // namespace vantor
