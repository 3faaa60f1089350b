#include "foundation/AppFolder.h"
#include "foundation/Compression.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace vantor;

namespace {
QByteArray noise(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(1234);
    for (int i = 0; i < n; ++i)
        b[i] = char(gen.bounded(256));
    return b;
}

QByteArray text(int n)
{
    QByteArray b;
    while (b.size() < n)
        b += "VPJ,0,8,1\r\nLayer,\"レイヤー\",1,24\r\n";
    return b.left(n);
}

QByteArray zlibStream(const QByteArray &plain)
{
    QByteArray z = plain;
    EXPECT_EQ(CompressBytes(z), Z_OK);
    return z;
}

QByteArray gzipStream(const QByteArray &plain)
{
    QByteArray out(int(compressBound(uLong(plain.size()))) + 64, Qt::Uninitialized);
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    zs.avail_in = uInt(plain.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

struct Files {
    QTemporaryDir dir;
    QString put(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return toStoredPath(f.fileName());
    }
};
} // namespace

TEST(Compression, RoundTripsThroughCompressAndUncompress)
{
    const QByteArray cases[] = {QByteArray(), QByteArray("a"), text(100000), noise(5000), QByteArray(70000, '\0')};
    for (const QByteArray &plain : cases) {
        QByteArray bytes = plain;
        ASSERT_EQ(CompressBytes(bytes), Z_OK) << plain.size();
        if (plain.size() > 1000 && plain != noise(5000))
            EXPECT_LT(bytes.size(), plain.size() / 4);
        EXPECT_EQ(UncompressBytes(bytes, quint32(plain.size())), Z_OK) << plain.size();
        EXPECT_EQ(bytes, plain);
    }
}

TEST(Compression, DamagedDataAndLengthsGiveErrors)
{
    const QByteArray plain = text(3000);
    const QByteArray packed = zlibStream(plain);
    QByteArray corrupt = packed;
    corrupt[5] = char(corrupt[5] ^ 0x55);
    corrupt[6] = char(corrupt[6] ^ 0xAA);
    struct Case {
        const char *what;
        QByteArray bytes;
        quint32 length;
    } cases[] = {
        {"corrupt stream", corrupt, 3000},
        {"truncated stream", packed.left(packed.size() / 2), 3000},
        {"not zlib at all", QByteArray("plain text, not a stream"), 100},
        {"length too small", packed, 100},
        // lengths from a damaged file: refused before anything is allocated
        {"length 2^31", packed, 0x80000000u},
        {"length 0xFFFFFFFF", packed, 0xFFFFFFFFu},
        {"length beyond any ratio", packed, quint32(packed.size()) * 2000},
    };
    for (const auto &c : cases) {
        QByteArray bytes = c.bytes;
        EXPECT_LT(UncompressBytes(bytes, c.length), 0) << c.what;
    }
}

TEST(Compression, InflatesAZlibFileInBlocks)
{
    Files f;
    const QByteArray plain = text(3000); // two full blocks and one of 952
    const QByteArray packed = zlibStream(plain);
    QByteArray out("stale");
    EXPECT_EQ(InflateFileToBytes(out, f.put("a.svgz", packed)), 0);
    EXPECT_EQ(out, plain);
    EXPECT_EQ(InflateFileToBytes(out, f.put("b.z", zlibStream(text(2048)))), 0);
    EXPECT_EQ(out, text(2048)); // exactly two blocks, no empty tail
    EXPECT_EQ(InflateFileToBytes(out, f.put("big.z", zlibStream(noise(100000)))), 0);
    EXPECT_EQ(out, noise(100000));

    struct Case {
        const char *what;
        QString path;
    } failures[] = {
        {"truncated", f.put("t.z", packed.left(packed.size() - 6))},
        {"garbage", f.put("g.z", QByteArray("<svg>not compressed</svg>"))},
        {"gzip, not zlib", f.put("g.gz", gzipStream(plain))},
        {"empty", f.put("e.z", QByteArray())},
        {"missing", toStoredPath(f.dir.filePath("none.z"))},
        {"drive path", QStringLiteral("C:\\a.svgz")},
    };
    for (const auto &c : failures)
        EXPECT_EQ(InflateFileToBytes(out, c.path), 1) << c.what;

    // a stream that inflates beyond the limit stops there
    const QString bomb = f.put("bomb.z", zlibStream(QByteArray(1 << 20, '\0')));
    EXPECT_EQ(InflateFileToBytes(out, bomb, 64 * 1024), 1);
    EXPECT_LE(out.size(), 64 * 1024);
    EXPECT_EQ(InflateFileToBytes(out, bomb, 1 << 20), 0);
}

TEST(Compression, GunzipsAFileWhole)
{
    Files f;
    QByteArray out("stale");
    EXPECT_EQ(GunzipFileToBytes(out, f.put("one.gz", gzipStream("x"))), 1);
    EXPECT_EQ(out, QByteArray("x"));
    EXPECT_EQ(GunzipFileToBytes(out, f.put("empty.gz", gzipStream(QByteArray()))), 0);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(GunzipFileToBytes(out, f.put("big.gz", gzipStream(text(5000)))), 5000);
    EXPECT_EQ(out, text(5000));
    // a plain file reads as it stands
    EXPECT_EQ(GunzipFileToBytes(out, f.put("plain.svg", "<svg/>")), 6);
    EXPECT_EQ(out, QByteArray("<svg/>"));

    const QByteArray packed = gzipStream(text(5000));
    QByteArray corrupt = packed;
    corrupt[20] = char(corrupt[20] ^ 0xFF);
    struct Case {
        const char *what;
        QString path;
    } failures[] = {
        {"truncated", f.put("t.gz", packed.left(packed.size() / 2))},
        {"corrupt", f.put("c.gz", corrupt)},
        {"missing", toStoredPath(f.dir.filePath("none.gz"))},
        {"drive path", QStringLiteral("C:\\a.svgz")},
    };
    for (const auto &c : failures) {
        out = "stale";
        EXPECT_EQ(GunzipFileToBytes(out, c.path), 0) << c.what;
        EXPECT_TRUE(out.isEmpty()) << c.what;
    }
    EXPECT_EQ(GunzipFileToBytes(out, f.put("bomb.gz", gzipStream(QByteArray(1 << 20, '\0'))), 4096), 0);
    EXPECT_TRUE(out.isEmpty());
}

// Whole buffers packed by libdeflate are standard zlib streams: zlib's own
// uncompress gives back every byte, appended after what the array held.
TEST(Compression, WholeBuffersDeflateToStreamsZlibInflates)
{
    const QByteArray cases[] = {QByteArray(), QByteArray("a"), text(100000), noise(5000), QByteArray(70000, '\0')};
    for (const QByteArray &plain : cases) {
        QByteArray out("HEAD");
        ASSERT_EQ(DeflateWhole(plain.constData(), plain.size(), out), Z_OK) << plain.size();
        EXPECT_TRUE(out.startsWith("HEAD"));
        if (plain.size() > 1000 && plain != noise(5000))
            EXPECT_LT(out.size(), plain.size() / 4);
        QByteArray inflated(plain.size() + 1, '\0');
        uLongf n = uLongf(inflated.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(inflated.data()), &n,
                             reinterpret_cast<const Bytef *>(out.constData()) + 4, uLong(out.size() - 4)),
                  Z_OK)
            << plain.size();
        EXPECT_EQ(inflated.left(qsizetype(n)), plain);
    }
}
