// Streams made in parts on worker threads are one standard zlib stream:
// zlib's own uncompress gives back every byte, whatever the part size, the
// number of workers or the pieces the bytes came in.
#include "foundation/ParallelDeflate.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace vantor;

namespace {

// Repeating records with a counter: matches reach back across part ends.
QByteArray records(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += "PlaceObject2 depth=" + QByteArray::number(i % 300) + " ratio=" + QByteArray::number(i % 7919) + ";";
    return b;
}

QByteArray noise(int n)
{
    QRandomGenerator g(46);
    QByteArray b(n, Qt::Uninitialized);
    for (char &c : b)
        c = char(g.bounded(256));
    return b;
}

QByteArray inflated(const QByteArray &stream, qsizetype size)
{
    QByteArray out(size + 1, '\0');
    uLongf n = uLongf(out.size());
    const int rc = uncompress(reinterpret_cast<Bytef *>(out.data()), &n,
                              reinterpret_cast<const Bytef *>(stream.constData()), uLong(stream.size()));
    EXPECT_EQ(rc, Z_OK);
    out.truncate(qsizetype(n));
    return out;
}

} // namespace

TEST(ParallelDeflate, PartsJoinIntoOneStreamZlibInflates)
{
    struct Case {
        const char *what;
        QByteArray plain;
        qsizetype partSize;
        int workers;
        qsizetype piece; // the caller's writes
    };
    const Case cases[] = {
        {"nothing", QByteArray(), 32768, 2, 1},
        {"one byte", QByteArray("x"), 32768, 2, 1},
        {"many parts, small pieces", records(40000), 32768, 3, 17},
        {"many parts, one worker", records(40000), 40000, 1, 100000},
        {"noise over part ends", noise(300000), 65536, 4, 4096},
        {"exactly two parts", QByteArray(2 * 32768, 'a'), 32768, 2, 32768},
    };
    for (const Case &c : cases) {
        ParallelDeflate packer(c.partSize, c.workers);
        for (qsizetype at = 0; at < c.plain.size(); at += c.piece)
            packer.append(c.plain.constData() + at, std::min(c.piece, c.plain.size() - at));
        QByteArray stream("CWS");
        ASSERT_EQ(packer.finish(stream), Z_OK) << c.what;
        ASSERT_TRUE(stream.startsWith("CWS")) << c.what;
        const QByteArray body = stream.mid(3);
        EXPECT_EQ(inflated(body, c.plain.size()), c.plain) << c.what;
    }
}

// A whole movie packed on every processor at once, in the default parts.
TEST(ParallelDeflate, AWholeBufferPacksIntoOneStream)
{
    for (const QByteArray &plain : {QByteArray(), records(5), records(90000) + noise(1 << 20)}) {
        QByteArray stream("FWS");
        ASSERT_EQ(ParallelDeflate::Whole(plain.constData(), plain.size(), stream), Z_OK);
        EXPECT_EQ(inflated(stream.mid(3), plain.size()), plain) << plain.size();
    }
}

TEST(ParallelDeflate, PartsCompressAsWellAsOneStream)
{
    // Each part sees the 32 KiB before it, so splitting costs little.
    const QByteArray plain = records(60000);
    ParallelDeflate packer(65536, 3);
    packer.append(plain.constData(), plain.size());
    QByteArray stream;
    ASSERT_EQ(packer.finish(stream), Z_OK);
    QByteArray whole(int(compressBound(uLong(plain.size()))), '\0');
    uLongf n = uLongf(whole.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef *>(whole.data()), &n, reinterpret_cast<const Bytef *>(plain.constData()),
                        uLong(plain.size()), Z_DEFAULT_COMPRESSION),
              Z_OK);
    EXPECT_LT(double(stream.size()), double(n) * 1.02);
}
