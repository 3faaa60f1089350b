/*
 * Builds small MFi, SMAF and RIFF files byte by byte and checks what the readers take from them.
 * The builders write real sizes for the chunks, and individual cases then append chunks whose size
 * claims more than is present. The readers have to keep to the bytes that exist and answer with
 * empty fields, False, -1 or 0 where nothing usable is found.
 */
#include "media/sound/mdlSound.h"

#include "SoundTestFiles.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace {

// An id of exactly four bytes, a 16-bit big-endian size, then the data without padding.
QByteArray mfiChunk(const char *id, const QByteArray &data)
{
    return QByteArray(id, 4) + be16(quint16(data.size())) + data;
}

// The 32-bit length after "melo" stays 0, so the reader must not depend on it. The 16-bit size
// covers the three zero bytes as well as the chunks, hence the + 3.
QByteArray mfiFile(const QByteArray &chunks)
{
    return "melo" + be32(0) + be16(quint16(chunks.size() + 3)) + QByteArray(3, '\0') + chunks;
}

// Like an MFi chunk, but with a two-byte name.
QByteArray smafTag(const char *name, const QByteArray &text)
{
    return QByteArray(name, 2) + be16(quint16(text.size())) + text;
}

// Wraps the tags in a data block inside OPDA, between a CNTI chunk to step over and a track chunk.
// The code byte completes the four-byte id that starts with "Dch".
QByteArray smafFile(quint8 code, const QByteArray &tags)
{
    const QByteArray block = "Dch" + QByteArray(1, char(code)) + be32(quint32(tags.size())) + tags;
    const QByteArray cnti = "CNTI" + be32(5) + QByteArray(5, 'c');
    const QByteArray opda = "OPDA" + be32(quint32(block.size())) + block;
    const QByteArray track = "MTR\x01" + be32(4) + "xxxx" + smafTag("VN", "late");
    // The VN tag sits behind the track chunk, where it must not be found; a filled Vendor would
    // mean the walk went too far.
    return "MMMD" + be32(0) + cnti + opda + track;
}

} // namespace

TEST(ReadMFiInfo, ReadsTheInformationChunks)
{
    QTemporaryDir dir;
    const QByteArray title = codepage::toAnsi(QStringLiteral("曲名"));
    MFiInfo info = ReadMFiInfo(writeFile(dir, "a.mld",
        mfiFile(mfiChunk("titl", title + "ab") + mfiChunk("vers", "0300") + mfiChunk("sorc", "\x02"))));
    EXPECT_EQ(info.Title, QStringLiteral("曲名ab"));
    EXPECT_EQ(info.Version, QStringLiteral("3.0"));
    EXPECT_EQ(info.Source, 2);
    EXPECT_TRUE(info.Date.isEmpty() && info.Rights.isEmpty() && info.Protection.isEmpty());

    // The digits are hundredths, rounded to one decimal: 0355 is 3.55 and gives 3.6, while 7 is
    // 0.07 and gives 0.1. Text that is no number gives an empty version.
    struct Version {
        const char *digits, *text;
    } versions[] = {{"0510", "5.1"}, {"0355", "3.6"}, {"7", "0.1"}, {"x1", ""}};
    for (const Version &v : versions)
        EXPECT_EQ(ReadMFiInfo(writeFile(dir, "v.mld", mfiFile(mfiChunk("vers", v.digits)))).Version,
                  QString::fromLatin1(v.text)) << v.digits;

    // Dates, rights and protection; a chunk that claims more than the file holds.
    info = ReadMFiInfo(writeFile(dir, "b.mld", mfiFile(mfiChunk("date", "20240101") + mfiChunk("copy", "(c)")
                                                           + mfiChunk("prot", "no") + "titl" + be16(60000) + "cut")));
    EXPECT_EQ(info.Date, QStringLiteral("20240101"));
    EXPECT_EQ(info.Rights, QStringLiteral("(c)"));
    EXPECT_EQ(info.Protection, QStringLiteral("no"));
    // The chunk claims 60000 bytes but three are left, and those three become the title.
    EXPECT_EQ(info.Title, QStringLiteral("cut"));

    // A wrong signature and a missing file both give empty information.
    EXPECT_TRUE(ReadMFiInfo(writeFile(dir, "c.mld", "MThd0000000000")).Title.isEmpty());
    EXPECT_TRUE(ReadMFiInfo(dir.filePath("missing.mld")).Title.isEmpty());
}

TEST(ReadSMAFInfo, ReadsTheTagsOfDataBlocksWithCodeZero)
{
    QTemporaryDir dir;
    // XX is an unknown tag in the middle, so the tags after it are found only if its size is used
    // to step over it. CR is present but empty.
    const QByteArray tags = smafTag("ST", "Song") + smafTag("AN", "Artist") + smafTag("XX", "skip")
        + smafTag("CR", "") + smafTag("WW", "w") + smafTag("SW", "s") + smafTag("AW", "a") + smafTag("ST", "Last");
    SmafInfo info = ReadSMAFInfo(writeFile(dir, "a.mmf", smafFile(0, tags)));
    EXPECT_EQ(info.SongTitle, QStringLiteral("Last")); // the last occurrence wins
    EXPECT_EQ(info.Artist, QStringLiteral("Artist"));
    EXPECT_EQ(info.Lyricist, QStringLiteral("w"));
    EXPECT_EQ(info.Composer, QStringLiteral("s"));
    EXPECT_EQ(info.Arranger, QStringLiteral("a"));
    EXPECT_TRUE(info.Rights.isEmpty());
    EXPECT_TRUE(info.Vendor.isEmpty()); // the walk stopped at the track chunk

    // The same tags under code 1 are ignored.
    info = ReadSMAFInfo(writeFile(dir, "b.mmf", smafFile(1, tags)));
    EXPECT_TRUE(info.SongTitle.isEmpty() && info.Artist.isEmpty());

    // Sizes past the end of the file end the walks without reading past it.
    QByteArray cut = smafFile(0, smafTag("ST", "Song") + "AN" + be16(0xFFFF) + "Ar");
    // Cutting at the track makes "Ar" the last bytes of the file, although its tag claims 65535.
    info = ReadSMAFInfo(writeFile(dir, "c.mmf", cut.left(cut.indexOf("MTR"))));
    EXPECT_EQ(info.SongTitle, QStringLiteral("Song"));
    EXPECT_EQ(info.Artist, QStringLiteral("Ar"));
    info = ReadSMAFInfo(writeFile(dir, "d.mmf", "MMMD" + be32(0) + "OPDA" + be32(0xFFFFFFF0) + "Dch"));
    EXPECT_TRUE(info.SongTitle.isEmpty());
}

// The file readers walk from chunk to chunk. LIST has 3 bytes and one pad byte; without stepping
// over the pad, the "data" id would be missed by one byte.
TEST(RiffHeaders, WalkChunksToFmtAndData)
{
    QTemporaryDir dir;
    const QByteArray data = samples16({1, -1, 300, -300});
    // An odd-sized chunk before "data": the walk steps over its pad byte.
    const QString odd = writeFile(dir, "odd.wav",
        riffFile("WAVE", {fmtChunk(1, 2, 44100, 16), riffChunk("LIST", "abc"), riffChunk("data", data)}));
    QByteArray got;
    EXPECT_TRUE(IsRiffWaveFile(odd, got));
    EXPECT_EQ(got, data);
    EXPECT_EQ(GetWaveFormatTag(odd), 1);

    const QString rmp = writeFile(dir, "a.rmp", riffFile("RMP3", {riffChunk("data", "\xFF\xFB\x90\x00")}));
    EXPECT_TRUE(IsRiffWaveFile(rmp, got));
    EXPECT_EQ(got, QByteArray("\xFF\xFB\x90\x00"));
    // An RMP3 file yields its data, but it has no format tag to report.
    EXPECT_EQ(GetWaveFormatTag(rmp), -1);

    struct Tag {
        QByteArray file;
        qint32 tag;
    } tags[] = {
        {riffFile("WAVE", {fmtChunk(2, 1, 22050, 4), riffChunk("data", "xx")}), 2},
        {riffFile("WAVE", {riffChunk("data", "xxxxxxxxxxxx")}), -1},
        {QByteArray("not a riff file at all"), -1},
    };
    for (const Tag &t : tags)
        EXPECT_EQ(GetWaveFormatTag(writeFile(dir, "t.wav", t.file)), t.tag);

    // No data chunk, not RIFF, missing: False and the array untouched.
    got = "keep";
    EXPECT_FALSE(IsRiffWaveFile(writeFile(dir, "n.wav", riffFile("WAVE", {fmtChunk(1, 1, 8000, 8)})), got));
    EXPECT_FALSE(IsRiffWaveFile(writeFile(dir, "m.wav", riffFile("AVI ", {riffChunk("data", "xx")})), got));
    EXPECT_FALSE(IsRiffWaveFile(dir.filePath("missing.wav"), got));
    EXPECT_EQ(got, "keep");

    // A data size of 4 GiB - 1 keeps to the bytes present.
    const QByteArray forged = riffFile("WAVE", {fmtChunk(1, 1, 8000, 8)}) + "data" + le32(0xFFFFFFFF) + "abcdefghij";
    EXPECT_TRUE(IsRiffWaveFile(writeFile(dir, "f.wav", forged), got));
    EXPECT_EQ(got, "abcdefghij");
    qint32 size = -1;
    // The data starts 8 bytes after its id: four for the id and four for the size.
    EXPECT_EQ(FindWaveDataChunk(forged, size), forged.indexOf("data") + 8);
    EXPECT_EQ(size, 10);
}

// Position 0 means not found, and size then keeps its value. In the last case a chunk at 12 has
// its data at 20; adding 0xFFFFFFF8 in 32 bits would wrap back to 12, the same chunk, and the walk
// would never end.
TEST(RiffHeaders, FindWaveDataChunkInMemory)
{
    const QByteArray canonical = pcmWave(2, 44100, 16, samples16({1, 2, 3, 4}));
    qint32 size = -1;
    // The RIFF header takes 12 bytes, the fmt chunk 8 + 16 and the data chunk's own header 8,
    // together 44.
    EXPECT_EQ(FindWaveDataChunk(canonical, size), 44);
    EXPECT_EQ(size, 8);
    size = -1;
    // Unlike IsRiffWaveFile, this search does not accept the RMP3 form.
    EXPECT_EQ(FindWaveDataChunk(riffFile("RMP3", {riffChunk("data", "xx")}), size), 0);
    EXPECT_EQ(FindWaveDataChunk(QByteArray("RIFF"), size), 0);
    EXPECT_EQ(FindWaveDataChunk(riffFile("WAVE", {fmtChunk(1, 1, 8000, 8)}), size), 0);
    EXPECT_EQ(size, -1);
    // A chunk size that would wrap a 32-bit position ends the walk.
    EXPECT_EQ(FindWaveDataChunk(riffFile("WAVE", {}) + "junk" + le32(0xFFFFFFF8) + QByteArray(20, 'x')
                                    + "data" + le32(2) + "ab", size), 0);
}
