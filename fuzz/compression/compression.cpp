// The zlib wrappers: the first four bytes are the stored uncompressed length
// (little-endian, as project and movie files keep it), the rest the stream;
// the same bytes as a file through the file inflaters; and any input must
// come back unchanged from a compression round trip.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "foundation/Compression.h"

#include <QtEndian>
#include <cstdlib>

using namespace vantor;

VANTOR_FUZZ_TARGET(compression)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    if (size >= 4) {
        QByteArray stream = bytes.mid(4);
        (void)UncompressBytes(stream, qFromLittleEndian<quint32>(data));
    }

    const QString path = fuzz::scratchFile(QStringLiteral("stream.bin"), bytes);
    constexpr qsizetype kLimit = 64 << 20;
    QByteArray inflated;
    (void)InflateFileToBytes(inflated, path, kLimit);
    QByteArray gunzipped;
    (void)GunzipFileToBytes(gunzipped, path, kLimit);

    QByteArray packed = bytes;
    if (CompressBytes(packed) != 0)
        std::abort();
    if (UncompressBytes(packed, quint32(bytes.size())) != 0 || packed != bytes)
        std::abort();
    return 0;
}
