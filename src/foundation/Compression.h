#pragma once
// zlib over byte arrays and files. Results are zlib's codes: 0 success,
// 1 end of stream, negative values errors.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>

namespace vantor {

// No inflated result grows beyond this (damaged lengths, decompression bombs).
constexpr qsizetype kMaxInflatedSize = qsizetype(1) << 30;

// Compresses the whole array at zlib's default level, in place.
int CompressBytes(QByteArray &bytes);

// Appends a standard zlib stream of data[0, size) to out, made by libdeflate,
// which packs a whole buffer several times faster than zlib at a like ratio;
// any inflater reads the result. For the project file and a movie's body,
// whose bytes are only ever inflated; what must stay byte for byte as zlib
// writes it (the bitmaps inside a movie) keeps CompressBytes. 0, or
// Z_MEM_ERROR.
int DeflateWhole(const char *data, qsizetype size, QByteArray &out);

// The room DeflateInto may need for size bytes; 0 for a size it refuses.
std::size_t DeflateBound(qsizetype size);

// DeflateWhole's stream of data[0, size) written into room bytes at out, for
// a writer that keeps its own room: the stream's length, 0 when it fails.
std::size_t DeflateInto(const char *data, qsizetype size, char *out, std::size_t room);

// Uncompresses the whole array, in place, given the uncompressed length
// stored beside the data (unsigned, as files hold it). A length that no zlib
// stream of this size can reach, or beyond kMaxInflatedSize, is a damaged
// file: Z_DATA_ERROR, nothing allocated. Use the array only on 0.
int UncompressBytes(QByteArray &bytes, quint32 originalSize);

// Inflates a file that holds a bare zlib stream into the array: 0 when the
// stream ended properly, 1 on any failure (missing file, damaged or truncated
// data, more than limit bytes).
int InflateFileToBytes(QByteArray &bytes, const QString &path, qsizetype limit = kMaxInflatedSize);

// Reads a gzip file (or a plain one, as it stands) whole into the array and
// returns the number of bytes; 0 when it cannot be opened, holds no data, is
// damaged or exceeds limit (the array is then empty).
int GunzipFileToBytes(QByteArray &bytes, const QString &path, qsizetype limit = kMaxInflatedSize);

} // namespace vantor
