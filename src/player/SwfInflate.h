#pragma once
// zlib decompression with a cap on the output, so that a small hostile
// stream cannot make us allocate without bound.
#include <QByteArray>
#include <optional>

namespace vantor {

// Inflates a zlib stream. Stops at limit bytes of output (the result then
// holds limit bytes). Returns nullopt when the stream is damaged before
// anything usable came out; truncated streams give what decoded.
std::optional<QByteArray> swfInflate(const char *data, qsizetype size, qsizetype limit);

} // namespace vantor
