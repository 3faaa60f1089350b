/*
 * Feeds short hand-written byte strings to SWFReader and checks both the decoded values and where
 * the reader stands afterwards. The first tests cover bits, records and strings, then reads past
 * the end; the later ones load whole movies. Those share plainMovie(), which compressed() packs
 * and the tests then alter byte by byte. Loading is tried under the default length check, which
 * refuses a wrong length, and under KeepWhatDecodes, which accepts it.
 */
#include "SWFTestUtil.h"
#include "foundation/VantorError.h"
#include "swf/SWFReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace vantor;
using namespace vantor::swftest;

TEST(SWFReading, BitsAndSignedBits)
{
    // 0xA1 is 1010 0001: three bits give 101 = 5, the other five 00001 = 1. BitPos counts down
    // from 7, so it is 4 after three bits and 7 again at the next byte.
    SWFReader r(hex("A1"));
    EXPECT_EQ(r.GetBits(3), 5u);
    EXPECT_EQ(r.BitPos, 4);
    EXPECT_EQ(r.GetBits(5), 1u);
    EXPECT_EQ(r.BytePos, 1);
    EXPECT_EQ(r.BitPos, 7);

    // The top bit of the n read is the sign: E0 starts with 1110, which is -2 in four bits. The
    // 31-bit cases leave the lowest bit of the last byte unread.
    struct Case {
        const char *bytes;
        int n;
        int32_t value;
    } cases[] = {{"E0", 4, -2}, {"60", 4, 6}, {"FF FF FF FF", 32, -1}, {"80 00 00 00", 32, INT32_MIN},
                 {"FF FF FF FE", 31, -1}, {"7F FF FF FE", 31, 0x3FFFFFFF}};
    for (const auto &c : cases) {
        SWFReader s(hex(c.bytes));
        EXPECT_EQ(s.GetSBits(c.n), c.value) << c.bytes;
    }
    // The argument is the highest bit in the mask, not the number of bits, so 7 fills a byte; 8
    // lies outside it and gives 0.
    EXPECT_EQ(SWFReader::LowBitMask(0), 1u);
    EXPECT_EQ(SWFReader::LowBitMask(7), 255u);
    EXPECT_EQ(SWFReader::LowBitMask(8), 0u);
}

TEST(SWFReading, RecordsAndGradients)
{
    // Five bits give a field width of 1, then four 1-bit fields follow: 9 bits in all. The reader
    // is not moved on to a whole byte afterwards.
    SWFReader r(hex("08 00"));
    EXPECT_EQ(r.ReadRect(), (SWFRect{0, 0, 0, 0}));
    EXPECT_EQ(r.BytePos, 1); // inside the second byte
    EXPECT_EQ(r.BitPos, 6);

    SWFReader m(hex("02 00"));
    EXPECT_EQ(m.ReadMatrixRecord(), SWFMatrix{});

    std::vector<uint32_t> colours, ratios;
    SWFReader g22(hex("10 00 10 20 30 FF 40 50 60"));
    g22.ReadGradientRecords(colours, ratios, 22); // the count byte holds no modes
    ASSERT_EQ(colours.size(), 1u);
    // Red sits in the lowest byte. Type 22 stores no alpha, so FF is filled in; type 32 below
    // takes the 40 from the data.
    EXPECT_EQ(colours[0], 0xFF302010u);
    EXPECT_EQ(ratios[0], 0u);
    SWFReader g32(hex("10 80 10 20 30 40"));
    // The same vectors are passed again, so old entries must be gone for index 0 to hold the new
    // colour.
    g32.ReadGradientRecords(colours, ratios, 32);
    EXPECT_EQ(colours[0], 0x40302010u);
    EXPECT_EQ(ratios[0], 0x80u);
}

TEST(SWFReading, Strings)
{
    {
        SWFReader r(hex("E3 81 82 00"));
        EXPECT_EQ(r.GetString(6, 0, true), QString::fromUtf8("あ"));
        EXPECT_EQ(r.BytePos, 4);
    }
    {
        // The same character in Shift-JIS, which a first argument of 5 selects; 6 above reads
        // UTF-8.
        SWFReader r(hex("82 A0 00"));
        EXPECT_EQ(r.GetString(5, 0, true), QString::fromUtf8("あ"));
        EXPECT_EQ(r.BytePos, 3);
    }
    {
        SWFReader r(hex("00"));
        EXPECT_EQ(r.GetString(8, 0, false), QString());
        EXPECT_EQ(r.BytePos, 1);
    }
    {
        SWFReader r(hex("41 42 00"));
        // A length of 3 takes exactly three bytes and keeps the NUL as a character, where a length
        // of 0 reads up to the NUL and drops it.
        const QString s = r.GetString(6, 3, true);
        EXPECT_EQ(s.size(), 3);
        EXPECT_EQ(s, QString::fromUtf8("AB", 2) + QChar(0));
        EXPECT_EQ(r.BytePos, 3);
    }
    {
        SWFReader r(hex("41 42"));
        r.GetBits(3); // a partly read byte stays where it was
        try {
            r.GetString(6, 0, true);
            ADD_FAILURE();
        } catch (const VantorError &e) {
            EXPECT_EQ(e.number(), -2147221504);
            EXPECT_EQ(e.source(), "GetString");
        }
        EXPECT_EQ(r.BytePos, 0);
        EXPECT_EQ(r.BitPos, 4);
    }
    {
        // A count of 2, then a 16-bit number and a name for each entry; just the names are
        // collected.
        SWFReader r(hex("02 00 01 00 61 00 02 00 62 63 00"));
        QStringList names;
        r.ReadExportNames(6, names);
        EXPECT_EQ(names, (QStringList{"a", "bc"}));
    }
}

TEST(SWFReading, ReadsNeverPassTheEnd)
{
    // Each read needs more than the two bytes FF 3F hold. For the last one they form a tag header
    // whose length bits are all set, which announces a 32-bit length that is not there.
    std::function<void(SWFReader &)> reads[] = {
        [](SWFReader &r) { r.GetUI(4); },
        [](SWFReader &r) { r.GetBits(17); },
        [](SWFReader &r) { r.ReadRect(); },
        [](SWFReader &r) { r.ReadMatrixRecord(); },
        [](SWFReader &r) { r.GetString(6, 5, true); },
        [](SWFReader &r) { r.GetBytes(3); },
        [](SWFReader &r) { int c, l; r.ReadTagHeader(c, l); r.GetBytes(l); },
    };
    for (auto &read : reads) {
        SWFReader r(hex("FF 3F"));
        EXPECT_THROW(read(r), VantorError);
    }
    SWFReader r(hex("01 02"));
    try {
        r.GetUI(5);
        ADD_FAILURE();
    } catch (const VantorError &e) {
        EXPECT_EQ(e.source(), "GetUI");
        EXPECT_EQ(e.number(), -2147221504);
    }
    // The failed read took nothing, not even the two bytes that were there.
    EXPECT_EQ(r.BytePos, 0);
}

namespace {
QByteArray plainMovie()
{
    // FWS 6, length 21, RECT (0, 11000, 0, 8000), 12 fps, 1 frame, ShowFrame, End.
    QByteArray m = hex("46 57 53 06 15 00 00 00 78 00 05 5F 00 00 0F A0 00 00 0C 01 00 40 00 00 00");
    // Puts the real size, 25 bytes, over the 0x15 in the literal; it must stay below 256 to fit
    // this one byte.
    m[4] = char(m.size());
    return m;
}

// Packs the part after the 8-byte header with zlib. The length field keeps the unpacked size, as
// the format asks; corrupt flips bits in the middle of the packed bytes.
QByteArray compressed(const QByteArray &plain, bool corrupt)
{
    uLongf n = compressBound(uLong(plain.size()));
    QByteArray z(qsizetype(n), '\0');
    compress(reinterpret_cast<Bytef *>(z.data()), &n, reinterpret_cast<const Bytef *>(plain.constData() + 8),
             uLong(plain.size() - 8));
    z.resize(qsizetype(n));
    if (corrupt)
        z[z.size() / 2] = char(z[z.size() / 2] ^ 0x5A);
    QByteArray out = plain.left(8) + z;
    out[0] = 'C';
    return out;
}
} // namespace

TEST(SWFReading, LoadsPlainAndCompressedMovies)
{
    const QByteArray plain = plainMovie();
    for (const QByteArray &file : {plain, compressed(plain, false)}) {
        SWFReader r;
        const SWFHeader h = r.LoadMovie(file);
        EXPECT_EQ(h.Version, 6);
        EXPECT_EQ(h.FileLength, uint32_t(plain.size()));
        EXPECT_EQ(h.FrameRect, (SWFRect{0, 0, 11000, 8000}));
        // The rate is 8.8 fixed point: bytes 00 0C are 0x0C00, 12 whole frames.
        EXPECT_EQ(h.FrameRate, 12 * 256);
        EXPECT_EQ(h.FrameCount, 1);
        const auto tags = readTags(r);
        ASSERT_EQ(tags.size(), 2u);
        EXPECT_EQ(tags[0].code, 1);
        EXPECT_EQ(tags[1].code, 0);
    }
}

// The vector importer takes what decodes of a compressed movie whose length
// field is off, or whose stream is cut after the tags it needs.
TEST(SWFReading, KeepingWhatDecodesAcceptsAWrongLengthField)
{
    const QByteArray plain = plainMovie();
    QByteArray tooLong = compressed(plain, false), tooShort = tooLong;
    // Changing the highest length byte claims over a billion bytes, while the 12 below is less
    // than the real 25.
    tooLong[7] = char(0x3F);
    tooShort[4] = char(12);
    for (const QByteArray &file : {tooLong, tooShort}) {
        SWFReader r;
        const SWFHeader h = r.LoadMovie(file, SWFReader::LengthCheck::KeepWhatDecodes);
        // The length reported is that of the decoded data, not the field's.
        EXPECT_EQ(h.FileLength, uint32_t(plain.size()));
        EXPECT_EQ(r.buffer().mid(8), plain.mid(8)) << hexOf(file);
        EXPECT_EQ(h.FrameRect, (SWFRect{0, 0, 11000, 8000}));
        EXPECT_EQ(readTags(r).size(), 2u);
    }
    // A stream cut short keeps its decoded start: a long movie of varied
    // tags, cut in the middle of its compressed body.
    QByteArray longMovie = plain.left(plain.size() - 2);
    // Each tag is five bytes: 43 02 reads as 0x0243, code 9 with length 3. The changing bodies
    // keep the packed stream long enough to be cut.
    for (int i = 0; i < 4000; ++i)
        longMovie += QByteArray::fromHex("4302") + char(i & 0xFF) + char((i * 7) & 0xFF) + char(i >> 4);
    // The size is given because a literal starting with NUL would otherwise make an empty array.
    longMovie += QByteArray("\0\0", 2);
    const QByteArray packed = compressed(longMovie, false);
    SWFReader r;
    r.LoadMovie(packed.left(packed.size() / 2), SWFReader::LengthCheck::KeepWhatDecodes);
    // The length field still says 25, copied from the short movie, so this also shows that
    // decoding goes on past it.
    EXPECT_GT(r.size(), plain.size());
    EXPECT_LT(r.size(), longMovie.size());
    EXPECT_EQ(r.buffer().mid(8), longMovie.mid(8, r.size() - 8));
    // Not a movie, or nothing that decodes into a header, stays refused.
    for (const QByteArray &file : {QByteArray("CWS"), hex("43 57 53 06 FF FF FF 3F 00 00 00")}) {
        SWFReader bad;
        EXPECT_THROW(bad.LoadMovie(file, SWFReader::LengthCheck::KeepWhatDecodes), VantorError) << hexOf(file);
    }
}

TEST(SWFReading, DamagedMoviesFailWithAnErrorAndLeaveNothingLoaded)
{
    const QByteArray plain = plainMovie();
    QByteArray lyingLength = compressed(plain, false);
    lyingLength[4] = char(plain.size() + 1);
    QByteArray huge = compressed(plain, false);
    huge[7] = char(0x7F);
    // In order: a damaged stream, a length one too large, a huge length, a cut inside the frame
    // rectangle, a wrong first letter and a header of three bytes.
    const QByteArray cases[] = {
        compressed(plain, true), lyingLength, huge, plain.left(10), hex("47 57 53 06 00 00 00 00"),
        QByteArray("FWS"),
    };
    for (const QByteArray &file : cases) {
        SWFReader r;
        EXPECT_THROW(r.LoadMovie(file), VantorError) << hexOf(file);
        EXPECT_EQ(r.size(), 0);
    }
}
