#include "foundation/Compression.h"

#include "foundation/AppFolder.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <unistd.h>

namespace vantor {

namespace {
constexpr int kBlock = 1024;
// Deflate never packs more than about 1032 bytes into one.
constexpr quint64 kMaxRatio = 1032;

QString hostOf(const QString &stored)
{
    return stored.isEmpty() || isForeignPath(stored) ? QString() : toHostPath(stored);
}

quint64 bufferFor(quint64 n) { return n + n / 100 + 12; }
} // namespace

int CompressBytes(QByteArray &bytes)
{
    const uLong n = uLong(bytes.size());
    const quint64 room = std::max<quint64>(bufferFor(n), compressBound(n));
    if (room > quint64(kMaxInflatedSize) * 2)
        return Z_MEM_ERROR;
    QByteArray out(qsizetype(room), Qt::Uninitialized);
    uLongf outLen = uLongf(room);
    const int rc = compress(reinterpret_cast<Bytef *>(out.data()), &outLen,
                            reinterpret_cast<const Bytef *>(bytes.constData()), n);
    if (rc == Z_OK) {
        out.resize(qsizetype(outLen));
        bytes = out;
    }
    return rc;
}

namespace {
// One per thread: allocating one costs more than a small buffer's packing.
libdeflate_compressor *threadCompressor()
{
    // zlib's default level 6 has libdeflate's level 6 as its like.
    constexpr int kLevel = 6;
    struct Compressor {
        libdeflate_compressor *c = libdeflate_alloc_compressor(kLevel);
        ~Compressor() { libdeflate_free_compressor(c); }
    };
    thread_local Compressor compressor;
    return compressor.c;
}
} // namespace

std::size_t DeflateBound(qsizetype size)
{
    libdeflate_compressor *c = threadCompressor();
    if (!c || size < 0 || size > kMaxInflatedSize)
        return 0;
    return libdeflate_zlib_compress_bound(c, std::size_t(size));
}

std::size_t DeflateInto(const char *data, qsizetype size, char *out, std::size_t room)
{
    libdeflate_compressor *c = threadCompressor();
    if (!c || size < 0 || size > kMaxInflatedSize)
        return 0;
    return libdeflate_zlib_compress(c, data, std::size_t(size), out, room);
}

int DeflateWhole(const char *data, qsizetype size, QByteArray &out)
{
    const std::size_t bound = DeflateBound(size);
    if (bound == 0)
        return Z_MEM_ERROR;
    const qsizetype start = out.size();
    out.resize(start + qsizetype(bound));
    const std::size_t n = DeflateInto(data, size, out.data() + start, bound);
    if (n == 0) {
        out.resize(start);
        return Z_MEM_ERROR;
    }
    out.resize(start + qsizetype(n));
    return Z_OK;
}

int UncompressBytes(QByteArray &bytes, quint32 originalSize)
{
    const quint64 reachable = quint64(bytes.size()) * kMaxRatio + 64;
    if (originalSize > reachable || originalSize > quint64(kMaxInflatedSize))
        return Z_DATA_ERROR;
    const quint64 room = bufferFor(originalSize);
    QByteArray out(qsizetype(room), Qt::Uninitialized);
    uLongf outLen = uLongf(room);
    const int rc = uncompress(reinterpret_cast<Bytef *>(out.data()), &outLen,
                              reinterpret_cast<const Bytef *>(bytes.constData()), uLong(bytes.size()));
    if (rc == Z_OK) {
        out.resize(qsizetype(outLen));
        bytes = out;
    }
    return rc;
}

int InflateFileToBytes(QByteArray &bytes, const QString &path, qsizetype limit)
{
    bytes.clear();
    const QString host = hostOf(path);
    if (host.isEmpty())
        return 1;
    QFile file;
    if (!openRegularFile(file, host))
        return 1;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return 1;

    unsigned char in[kBlock];
    unsigned char out[kBlock];
    zs.next_out = out;
    zs.avail_out = kBlock;
    int rc = Z_OK;
    for (;;) {
        if (zs.avail_in == 0) {
            const qint64 n = file.read(reinterpret_cast<char *>(in), kBlock);
            zs.next_in = in;
            zs.avail_in = n > 0 ? uInt(n) : 0;
        }
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END || rc != Z_OK)
            break;
        if (zs.avail_out == 0) {
            if (bytes.size() + kBlock > limit) {
                rc = Z_MEM_ERROR;
                break;
            }
            bytes.append(reinterpret_cast<const char *>(out), kBlock);
            zs.next_out = out;
            zs.avail_out = kBlock;
        }
    }
    if (rc == Z_STREAM_END) {
        const qsizetype tail = kBlock - qsizetype(zs.avail_out);
        if (bytes.size() + tail > limit)
            rc = Z_MEM_ERROR;
        else
            bytes.append(reinterpret_cast<const char *>(out), tail);
    }
    const int end = inflateEnd(&zs);
    return rc == Z_STREAM_END && end == Z_OK ? 0 : 1;
}

int GunzipFileToBytes(QByteArray &bytes, const QString &path, qsizetype limit)
{
    bytes.clear();
    const QString host = hostOf(path);
    if (host.isEmpty())
        return 0;
    const int fd = openRegularFile(host);
    if (fd < 0)
        return 0;
    gzFile gz = gzdopen(fd, "rb");
    if (!gz) {
        ::close(fd);
        return 0;
    }
    char block[kBlock];
    int n;
    bool failed = false;
    while ((n = gzread(gz, block, kBlock)) > 0) {
        if (bytes.size() + n > limit) {
            failed = true;
            break;
        }
        bytes.append(block, n);
    }
    gzclose(gz);
    if (n < 0 || failed) {
        bytes.clear(); // a damaged stream gives nothing rather than a part
        return 0;
    }
    return int(bytes.size());
}

} // namespace vantor
