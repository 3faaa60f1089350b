// The FLV reader: the facts of small files made by ffmpeg, hand-built tags
// for the codec headers and the tolerances of the tag walk, and damaged
// files, which fail with their code and never read out of bounds.
#include "LibraryRecord.h"

#include "foundation/AppFolder.h"
#include "model/library/ProgressDisplay.h"
#include "model/library/clsMovie.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace {

QString fixture(const char *name)
{
    return toStoredPath(QStringLiteral(VANTOR_TEST_DATA "/flv/") + QString::fromLatin1(name));
}

QByteArray fixtureBytes(const char *name)
{
    // QFile needs the host's form of the path, so the stored form is turned back here. If the file
    // does not open, the test is marked failed but goes on with an empty array.
    QFile f(toHostPath(fixture(name)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The bytes of a literal, NULs included.
template <std::size_t N>
QByteArray B(const char (&s)[N])
{
    // N counts the terminating NUL, which is dropped: B("\x00") has N = 2 and gives one zero byte.
    // A plain QByteArray(s) would stop at the first NUL.
    return QByteArray(s, qsizetype(N - 1));
}

// Writes the low n bytes of v, highest first: 18 in 4 bytes gives 00 00 00 12 in hex. Bits above
// the n bytes are lost, so sizes and timestamps of tags must stay below 2^24.
void putBE(QByteArray &out, quint32 v, int n)
{
    for (int i = n - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// An FLV file tag by tag.
struct FlvBuilder {
    // The letters, version 1, the flags for sound and picture, the header length 9, and the zero
    // size that stands before the first tag: 13 bytes in all. The flags stay 5 even when a test
    // adds tags of one kind only.
    QByteArray bytes = B("FLV\x01\x05\x00\x00\x00\x09\x00\x00\x00\x00");
    // previousDelta is added to the correct PreviousTagSize.
    FlvBuilder &tag(int type, quint32 timestamp, const QByteArray &data, int previousDelta = 0)
    {
        bytes.append(char(type));
        putBE(bytes, quint32(data.size()), 3);
        putBE(bytes, timestamp, 3);
        // The upper timestamp byte and the three bytes of the stream ID, all zero; with them the
        // tag header is 11 bytes long.
        bytes.append(QByteArray(4, '\0'));
        bytes.append(data);
        // The right size is the data plus the 11 header bytes: a 6-byte frame with its codec byte
        // makes 7, so 18 is written. The delta puts that figure off without touching the tag
        // itself.
        putBE(bytes, quint32(data.size() + 11 + previousDelta), 4);
        return *this;
    }
    FlvBuilder &video(quint32 timestamp, bool key, int codec, const QByteArray &frame, int previousDelta = 0)
    {
        QByteArray data;
        // The high half of the byte is 1 for a key frame and 2 for an inter frame, the low half is
        // the codec: a Sorenson key frame starts with 0x12.
        data.append(char((key ? 0x10 : 0x20) | codec));
        data.append(frame);
        return tag(9, timestamp, data, previousDelta);
    }
};

// An H.263 picture header with a standard size code (3 bits after 30).
QByteArray h263Frame(int sizeCode)
{
    // 17 bits start code, 5 version, 8 temporal reference: 30 zero bits,
    // then the size code in bits 30..32.
    QByteArray f(6, '\0');
    // Bits 30 and 31 are the two lowest of byte 3, and bit 32 is the highest of byte 4. Size code
    // 3, binary 011, gives f[3] = 1 and f[4] = 0x80.
    f[3] = char((sizeCode >> 1) & 0x03);
    f[4] = char((sizeCode & 1) << 7);
    return f;
}

// The folder goes with this object, so it must outlive the use of the paths it returns. Writing a
// name again replaces the earlier file, which the loops over cases rely on.
class TempFiles {
public:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString host = m_dir.filePath(name);
        QFile f(host);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return toStoredPath(host);
    }

private:
    QTemporaryDir m_dir;
};

// Disp takes part in the checks but not in the list of calls: its values must rise strictly from
// above 0, so a repeated percentage fails the test.
struct RecordingProgress : ProgressDisplay {
    QStringList calls;
    int last = 0;
    void StatusText(const QString &text) override { calls << QStringLiteral("text:") + text; }
    void ShowEx() override { calls << QStringLiteral("show"); }
    void Disp(int value, int total) override
    {
        EXPECT_EQ(total, 100);
        EXPECT_GT(value, last);
        last = value;
    }
    void HideEx() override { calls << QStringLiteral("hide"); }
};

} // namespace

TEST(MovieReader, SorensonFileWithMp3Sound)
{
    RecordedMessages messages;
    RecordingProgress progress;
    clsMovie m;
    ASSERT_TRUE(m.LoadFromFile(fixture("h263_mp3.flv"), &progress));
    EXPECT_EQ(m.LastError(), 0);
    EXPECT_EQ(m.MovieType(), 1);
    EXPECT_EQ(m.CodecID(), 2);
    EXPECT_EQ(m.CodecName(), QStringLiteral("Sorenson H.263"));
    EXPECT_EQ(m.Width(), 176);
    EXPECT_EQ(m.height(), 144);
    // The first frame stands at 50 ms: a blank record 0 comes before it.
    ASSERT_EQ(m.FrameCount(), 11);
    EXPECT_FALSE(m.VideoFrameRec(0).blKeyFrame);
    EXPECT_TRUE(m.VideoFrameRec(0).Data.isEmpty());
    EXPECT_EQ(m.VideoFrameRec(1).TimeStamp, 50);
    EXPECT_EQ(m.VideoFrameRec(10).FrameNum, 10);
    // Eleven records, the blank one among them, over the last timestamp of 950 ms: 11 * 1000 / 950
    // is about 11.58, and lngFrameRate() rounds it to 12.
    EXPECT_FLOAT_EQ(m.FrameRate(), 11000.0f / 950.0f);
    EXPECT_EQ(m.lngFrameRate(), 12);
    EXPECT_EQ(m.GetKeyFrameTbl(), (QList<qint32>{1, 6}));

    auto sound = m.inPropertySound();
    EXPECT_EQ(sound->eFormat(), 2);
    EXPECT_EQ(sound->sampleRate(), 22050);
    EXPECT_TRUE(sound->bl16Bits());
    EXPECT_FALSE(sound->blStereo());
    ASSERT_EQ(m.AudioCount(), 41);
    EXPECT_TRUE(m.blAudioData());
    EXPECT_EQ(m.AudioBlockRec(0).SampleCount, 576);
    EXPECT_EQ(sound->SamplesCount(), 41 * 576);
    // 576 samples at 22050 Hz after the last block at 1045 ms.
    EXPECT_EQ(m.EndTime(), 26 + 1045 - 1);
    // Block 1 begins at 26 ms, so 25 still belongs to block 0. A time past the end gives the last
    // block, 40 of 41.
    EXPECT_EQ(m.GetAudioIndex(26), 1);
    EXPECT_EQ(m.GetAudioIndex(25), 0);
    EXPECT_EQ(m.GetAudioIndex(100000), 40);

    EXPECT_TRUE(m.strScriptData().startsWith(QStringLiteral("onMetaData\r\nduration： 1.05\r\nwidth： 176\r\n")));
    EXPECT_TRUE(m.strScriptData().contains(QStringLiteral("\r\nstereo： 0\r\n")));
    EXPECT_TRUE(m.strScriptData().endsWith(QStringLiteral("filesize： 6408\r\n")));

    EXPECT_TRUE(messages.entries().empty());
    ASSERT_EQ(progress.calls.size(), 3);
    EXPECT_EQ(progress.calls[0], QStringLiteral("text:動画ファイル読込中...[h263_mp3.flv]"));
    EXPECT_EQ(progress.calls[1], QStringLiteral("show"));
    EXPECT_EQ(progress.calls[2], QStringLiteral("hide"));
    EXPECT_EQ(progress.last, 100);
}

TEST(MovieReader, KeyFrameAndTimeLookups)
{
    clsMovie m;
    ASSERT_TRUE(m.LoadFromFile(fixture("h263_mp3.flv")));
    // Key frames stand at 1 and 6. Frame 4 lies in the span of 1, so 6 comes next and nothing
    // before. Where no key frame follows, the next one is given as the frame count, 11. Past the
    // end, CkKeyFrame(25) gives the last frame, 10, and not key frame 6.
    struct Case {
        qint32 f, ck, next, previous;
    } cases[] = {
        {-1, -1, 1, -1}, {0, 0, 1, -1}, {1, 1, 6, -1}, {4, 1, 6, -1},
        {6, 6, 11, 1},   {9, 6, 11, 1}, {10, 6, 11, 1}, {25, 10, 11, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(m.CkKeyFrame(c.f), c.ck);
        EXPECT_EQ(m.GetNextKeyFrame(c.f), c.next);
        EXPECT_EQ(m.GetPreviousKeyFrame(c.f), c.previous);
    }
    // A frame lasts from its own timestamp until the next one: 149 ms is still frame 1 and 150 ms
    // is frame 2. Times before the start give frame 0, times after the end the last frame.
    struct Time {
        qint32 t, frame;
    } times[] = {{-5, 0}, {0, 0}, {49, 0}, {50, 1}, {149, 1}, {150, 2}, {949, 9}, {950, 10}, {5000, 10}};
    for (const Time &t : times)
        EXPECT_EQ(m.GetFrameNum(t.t), t.frame) << t.t;
}

TEST(MovieReader, ScreenVideoAndNellymoserFiles)
{
    clsMovie screen;
    ASSERT_TRUE(screen.LoadFromFile(fixture("screen.flv")));
    EXPECT_EQ(screen.CodecID(), 3);
    EXPECT_EQ(screen.Width(), 64);
    EXPECT_EQ(screen.height(), 48);
    EXPECT_EQ(screen.FrameCount(), 5);
    EXPECT_FLOAT_EQ(screen.FrameRate(), 6.25f);
    // With no sound blocks the end is the last timestamp plus the mean frame time, less one: 800 /
    // 5 = 160, so 959.
    EXPECT_EQ(screen.EndTime(), 800 + 160 - 1);
    EXPECT_EQ(screen.AudioCount(), 0);
    EXPECT_EQ(screen.GetKeyFrameTbl(), (QList<qint32>{1, 2, 3, 4}));

    clsMovie nelly;
    ASSERT_TRUE(nelly.LoadFromFile(fixture("nelly.flv")));
    EXPECT_EQ(nelly.Width(), 48);
    EXPECT_EQ(nelly.height(), 32);
    EXPECT_EQ(nelly.FrameCount(), 6);
    EXPECT_EQ(nelly.inPropertySound()->eFormat(), 6);
    // The Nellymoser format is recognised but no block of it is kept, so the end time comes from
    // the pictures: 806 + 134 - 1 = 939.
    EXPECT_EQ(nelly.AudioCount(), 0);
    EXPECT_FALSE(nelly.blAudioData());
    EXPECT_EQ(nelly.inPropertySound()->SamplesCount(), 0);
    EXPECT_EQ(nelly.EndTime(), 806 + 806 / 6 - 1);
}

TEST(MovieReader, PictureSizeByCodec)
{
    // The VP6 sizes count blocks of 16 pixels, rows first: 0x0F * 16 = 240 high and 0x14 * 16 =
    // 320 wide. The screen video and codec 6 cases hold plain pixel counts, 0x0140 = 320 and
    // 0x00F0 = 240 in the first of them.
    struct Case {
        int codec;
        QByteArray frame;
        qint32 w, h;
    } cases[] = {
        {2, h263Frame(2), 352, 288},
        {2, h263Frame(3), 176, 144},
        {2, h263Frame(4), 128, 96},
        {2, h263Frame(5), 320, 240},
        {2, h263Frame(6), 160, 120},
        // Screen video: 4 bits, 12 bits width, 4 bits, 12 bits height.
        {3, B("\x01\x40\x00\xF0"), 320, 240},
        {6, B("\x00\x10\x00\x08"), 16, 8},
        // VP6: the adjustment byte, two header bytes, rows, columns.
        {4, B("\x00\x00\x00\x0F\x14\x00"), 320, 240},
        // VP6 with alpha: the offset to the alpha data, then its header.
        {5, B("\x00\x00\x00\x00\xAA\xBB\x0F\x14"), 320, 240},
        // No size in the header: the metadata's stays.
        {2, h263Frame(7), 11, 22},
        {7, B("\x00"), 11, 22},
    };
    TempFiles files;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codec);
        // The metadata states 11 by 22, a size no codec header here has, so the result shows which
        // source won. The length 18 is given by hand because the literal holds NULs.
        QByteArray meta("\x02\x00\x0AonMetaData\x08\x00\x00\x00\x02", 18);
        meta += B("\x00\x05width\x00\x40\x26\x00\x00\x00\x00\x00\x00");
        meta += B("\x00\x06height\x00\x40\x36\x00\x00\x00\x00\x00\x00\x00\x00\x09");
        FlvBuilder flv;
        // Both tags stand at 0 ms, so no blank record is put in front and record 0 is the frame
        // itself.
        flv.tag(18, 0, meta).video(0, true, c.codec, c.frame);
        clsMovie m;
        ASSERT_TRUE(m.LoadFromFile(files.write(QStringLiteral("v.flv"), flv.bytes)));
        EXPECT_EQ(m.Width(), c.w);
        EXPECT_EQ(m.height(), c.h);
        // VP6 frames drop the adjustment byte.
        const int skip = (c.codec == 4 || c.codec == 5) ? 1 : 0;
        // For codec 5 only the first byte goes: the three bytes of the alpha offset stay in the
        // stored data.
        EXPECT_EQ(m.VideoFrameRec(0).Data, c.frame.mid(skip));
    }
}

TEST(MovieReader, WalkTolerancesAndTrailingBytes)
{
    TempFiles files;
    const QByteArray frame = h263Frame(3);
    // The first byte says MP3, 22 kHz, 16 bits, mono; the other four are an MPEG frame header.
    const QByteArray mp3("\x2A\xFF\xF3\x10\xC4", 5);
    // The size after a tag is judged by the kind of tag: one too small passes after a picture but
    // not after sound, and after script data any value passes. One spare byte at the end is borne,
    // two are not.
    struct Case {
        const char *name;
        QByteArray bytes;
        bool ok;
    } cases[] = {
        {"video previous size one short", FlvBuilder().video(0, true, 2, frame, -1).video(40, false, 2, frame).bytes,
         true},
        {"audio previous size one short", FlvBuilder().video(0, true, 2, frame).tag(8, 0, mp3, -1).bytes, false},
        {"script previous size anything", FlvBuilder().tag(18, 0, B("\x05"), 77).video(0, true, 2, frame).bytes,
         true},
        {"unknown tag type", FlvBuilder().video(0, true, 2, frame).tag(7, 0, QByteArray("x")).bytes, false},
        {"one trailing byte", FlvBuilder().video(0, true, 2, frame).bytes + QByteArray(1, '\0'), true},
        {"two trailing bytes", FlvBuilder().video(0, true, 2, frame).bytes + QByteArray(2, '\0'), false},
        {"cut inside a tag", FlvBuilder().video(0, true, 2, frame).video(40, true, 2, frame).bytes.chopped(3), false},
    };
    RecordedMessages messages;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clsMovie m;
        EXPECT_EQ(m.LoadFromFile(files.write(QStringLiteral("w.flv"), c.bytes)), c.ok);
        EXPECT_EQ(m.LastError(), c.ok ? 0 : 2);
        if (!c.ok)
            EXPECT_EQ(m.FrameCount(), 0);
    }
    // A walk that stops early shows nothing.
    EXPECT_TRUE(messages.entries().empty());

    clsMovie late;
    ASSERT_TRUE(late.LoadFromFile(
        files.write(QStringLiteral("late.flv"), FlvBuilder().video(40, true, 2, frame).video(80, false, 2, frame).bytes)));
    EXPECT_EQ(late.FrameCount(), 3);
    // The blank record counts here too: 3 * 1000 / 80 = 37.5 frames a second. The end uses whole
    // numbers, 80 + 26 - 1 = 105.
    EXPECT_FLOAT_EQ(late.FrameRate(), 3000.0f / 80.0f);
    EXPECT_EQ(late.EndTime(), 80 + 80 / 3 - 1);
}

TEST(MovieReader, MetadataValuesAsText)
{
    QByteArray meta("\x02\x00\x04info\x03", 8);
    // The literal is split before the key because a hex escape takes all the hex digits that
    // follow: "\x01b" would be read as one escape.
    meta += B("\x00\x01" "b\x01\x00");                                   // Boolean false
    meta += B("\x00\x01" "s\x02\x00\x02hi");                             // string
    // The eight bytes of the date come out as raw hex after a #, and the two bytes of the time
    // zone are left out.
    meta += B("\x00\x01" "d\x0B\x01\x23\x45\x67\x89\xAB\xCD\xEF\x00\x00"); // date
    // The member n of the inner object is listed before the line of o itself, which just says
    // True. The number is pi, written with 15 significant digits.
    meta += B("\x00\x01" "o\x03\x00\x01n\x00\x40\x09\x21\xFB\x54\x44\x2D\x18\x00\x00\x09");
    // A strict array of two elements, the number 1 and a null. They have no names and leave no
    // lines; only a itself is listed.
    meta += B("\x00\x01" "a\x0A\x00\x00\x00\x02\x00\x3F\xF0\x00\x00\x00\x00\x00\x00\x05");
    meta += B("\x00\x01" "e\x0C\x00\x00\x00\x00");                        // empty long string
    meta += B("\x00\x01" "u\x06");                                        // no value: ends the object
    // This member comes after the value that ends the object, so z must not appear in the text,
    // and the video tag behind it must still be read.
    meta += B("\x00\x01" "z\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x09");
    TempFiles files;
    clsMovie m;
    ASSERT_TRUE(m.LoadFromFile(
        files.write(QStringLiteral("m.flv"), FlvBuilder().tag(18, 0, meta).video(0, true, 2, h263Frame(3)).bytes)));
    EXPECT_EQ(m.strScriptData(), QStringLiteral("info\r\nb： 0\r\ns： hi\r\nd： #0123456789ABCDEF\r\n"
                                                "n： 3.14159265358979\r\no： True\r\na： True\r\ne： \r\n"));
}

TEST(MovieReader, FailuresGiveTheirCodes)
{
    TempFiles files;
    const QByteArray good = fixtureBytes("h263_mp3.flv");
    QByteArray version2 = good;
    // Byte 3 follows the three letters and is the version.
    version2[3] = 2;
    // The missing file is a name never written, in a folder that does exist. The renamed copy
    // holds good FLV data, so it is its extension that gets it refused. Only BrokenFile puts up a
    // message here.
    struct Case {
        const char *name;
        QString path;
        qint32 code;
        bool message;
    } cases[] = {
        {"missing", files.write(QStringLiteral("x.flv"), {}).replace(QStringLiteral("x.flv"), QStringLiteral("none.flv")),
         clsMovie::NotMapped, false},
        {"empty", files.write(QStringLiteral("empty.flv"), {}), clsMovie::NotMapped, false},
        {"version 2", files.write(QStringLiteral("v2.flv"), version2), clsMovie::WrongVersion, false},
        {"not flv letters", files.write(QStringLiteral("bad.flv"), QByteArray("XYZ") + good.mid(3)), clsMovie::BrokenFile,
         true},
        {"short header", files.write(QStringLiteral("short.flv"), good.left(7)), clsMovie::BrokenFile, true},
        {"no video", files.write(QStringLiteral("audio.flv"),
                                 FlvBuilder().tag(8, 0, B("\x2A\xFF\xF3\x10\xC4")).bytes),
         clsMovie::BrokenFile, true},
        {"other extension", files.write(QStringLiteral("movie.mp4"), good), clsMovie::NotFlvPath, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the count below covers one load only.
        RecordedMessages messages;
        clsMovie m;
        EXPECT_FALSE(m.LoadFromFile(c.path));
        EXPECT_EQ(m.LastError(), c.code);
        EXPECT_EQ(m.FrameCount(), 0);
        EXPECT_EQ(m.AudioCount(), 0);
        // The type is already 1 when the reading fails; a path refused for its extension leaves it
        // at 0.
        EXPECT_EQ(m.MovieType(), c.code == clsMovie::NotFlvPath ? 0 : 1);
        ASSERT_EQ(messages.entries().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_TRUE(messages.entries()[0].text.startsWith(QStringLiteral("FLV読み込み中にエラーが発生しました。\r\nNumber：")));
            EXPECT_EQ(messages.entries()[0].style, Msg::Exclamation);
        }
    }
}

TEST(MovieReader, DamagedTagsFailWithinTheirData)
{
    const QByteArray frame = h263Frame(3);
    QByteArray deep("\x02\x00\x01m", 4);
    // Each round opens an object whose only member is the next object, 5000 levels in 20,000
    // bytes, so a reader that follows the nesting without a limit goes 5000 calls deep.
    for (int i = 0; i < 5000; ++i)
        deep += B("\x03\x00\x01k");
    // The count claims 4,294,967,295 members, but the data ends at the type byte of the first one.
    // Sizing anything by the count would fail long before the data runs out.
    QByteArray hugeCount("\x02\x00\x01m\x08\xFF\xFF\xFF\xFF\x00\x01w\x00", 13);
    QByteArray longString("\x02\x00\x01m\x02\xFF\xFF" "abc", 10);
    QByteArray hugeArray("\x02\x00\x01m\x0A\x7F\xFF\xFF\xFF\x01\x01", 11);
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *stage;
    } cases[] = {
        {"nested objects", FlvBuilder().tag(18, 0, deep).video(0, true, 2, frame).bytes, "Stage：3"},
        {"array count beyond the data", FlvBuilder().tag(18, 0, hugeCount).video(0, true, 2, frame).bytes, "Stage：3"},
        {"string beyond the data", FlvBuilder().tag(18, 0, longString).video(0, true, 2, frame).bytes, "Stage：3"},
        {"strict array beyond the data", FlvBuilder().tag(18, 0, hugeArray).video(0, true, 2, frame).bytes, "Stage：3"},
        {"empty audio tag", FlvBuilder().video(0, true, 2, frame).tag(8, 0, QByteArray()).bytes, "Stage：3"},
        {"mp3 tag without a frame header", FlvBuilder().video(0, true, 2, frame).tag(8, 0, B("\x2A\xFF")).bytes,
         "Stage：3"},
        {"empty video tag", FlvBuilder().tag(9, 0, QByteArray()).bytes, "Stage：3"},
        {"h263 header cut", FlvBuilder().video(0, true, 2, B("\x00\x00")).bytes, "Stage：3"},
        {"vp6 header cut", FlvBuilder().video(0, true, 4, B("\x00\x00")).bytes, "Stage：3"},
        {"vp6 alpha offset beyond the data", FlvBuilder().video(0, true, 5, B("\x00\xFF\xFF\xFF\x00")).bytes,
         "Stage：3"},
    };
    TempFiles files;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordedMessages messages;
        clsMovie m;
        EXPECT_FALSE(m.LoadFromFile(files.write(QStringLiteral("d.flv"), c.bytes)));
        // The code is the 2 of a walk that stops early, but here a message is shown as well.
        EXPECT_EQ(m.LastError(), 2);
        EXPECT_EQ(m.FrameCount(), 0);
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_TRUE(messages.entries()[0].text.contains(QString::fromUtf8(c.stage)));
    }
}

TEST(MovieReader, ReadOnlyFileLoads)
{
    TempFiles files;
    const QString path = files.write(QStringLiteral("ro.flv"), fixtureBytes("screen.flv"));
    // Without the owner's write permission the load works only if the reader asks for no more than
    // reading.
    QFile::setPermissions(toHostPath(path), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    clsMovie m;
    EXPECT_TRUE(m.LoadFromFile(path));
    EXPECT_EQ(m.FrameCount(), 5);
}

TEST(MovieReader, EveryCutAndFlippedHeaderByteFailsCleanly)
{
    RecordedMessages messages;
    TempFiles files;
    const QByteArray good = fixtureBytes("screen.flv");
    const QString path = files.write(QStringLiteral("cut.flv"), good);
    // Damage may still leave a readable file, so either outcome is allowed. What is checked is
    // that they do not mix: a load that succeeds has frames, one that fails has a code and keeps
    // neither frames nor sound.
    auto check = [&path](const QByteArray &bytes) {
        QFile f(toHostPath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closed before the load so that the reader finds all the bytes on disk.
        f.close();
        clsMovie m;
        if (m.LoadFromFile(path)) {
            EXPECT_GT(m.FrameCount(), 0);
        } else {
            EXPECT_EQ(m.FrameCount(), 0);
            EXPECT_EQ(m.AudioCount(), 0);
            EXPECT_NE(m.LastError(), 0);
        }
    };
    // Lengths go up in steps of 11, starting with the empty file.
    for (qsizetype n = 0; n < good.size(); n += 11)
        check(good.left(n));
    // The header and the first tags, each byte set to 0x00 and to 0xFF.
    for (qsizetype i = 0; i < 256 && i < good.size(); ++i) {
        for (char v : {'\x00', '\xFF'}) {
            QByteArray bad = good;
            bad[i] = v;
            check(bad);
        }
    }
}
