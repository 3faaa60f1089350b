#include "SWFTestUtil.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineSprite.h"
#include "swf/clsSWFTagFrameLabel.h"
#include "swf/clsSWFTagImport.h"

#include <QtEndian>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {
// Records the order tags are written in by their code and a name.
class MarkTag : public clsSWFTag {
public:
    MarkTag(int code, QByteArray body, std::vector<QByteArray> *log = nullptr)
        : m_code(code), m_body(std::move(body)), m_log(log)
    {
    }
    int TagNum() const override { return m_code; }
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }
    // The comma expression counts the placement and still answers true, which marks this tag as
    // one that keeps a count.
    bool IncPlaceCnt() override { return ++placed, true; }
    void Save(mdlSWFTag &out) override
    {
        out.WriteTagHeader(m_code, int(m_body.size()), false);
        out.WriteByteArray(m_body);
    }
    int placed = 0;

private:
    int m_code;
    QByteArray m_body;
    std::vector<QByteArray> *m_log;
    int m_id = 0;
};

// Replaces the process-wide sink and hands back the same object, so the caller can read what was
// reported. The caller must finish with setMessageSink(nullptr), or later tests would go on
// writing into this one.
std::shared_ptr<RecordingMessageSink> recordMessages()
{
    auto sink = std::make_shared<RecordingMessageSink>();
    setMessageSink(sink);
    return sink;
}
} // namespace

// Only version 8 starts with a file attributes tag: 44 11 is 0x1144, code 69 with a length of 4,
// followed by four zero bytes. The last 00 00 is the end tag, which all the versions write.
TEST(SWFMovie, EmptyMovieHeaderByVersion)
{
    struct Case {
        int ver;
        const char *tags; // after the header
    } cases[] = {
        {8, "44 11 00 00 00 00 00 00"},
        {7, "00 00"},
        {6, "00 00"},
        {4, "00 00"},
    };
    for (const auto &c : cases) {
        clsSWFAdmin movie;
        movie.Ver = c.ver;
        // The arguments go left, right, top, bottom. 11000 needs 14 bits and a sign bit, so the
        // rectangle is 5 + 4 × 15 = 65 bits, which fill nine bytes; that puts the frame rate at
        // offset 17 and the frame count at 19.
        movie.SetDimension(0, 11000, 0, 8000, 0);
        const QByteArray b = movie.SaveToBytes();
        EXPECT_EQ(b.left(4), QByteArray("FWS") + char(c.ver));
        // The length field counts the whole file, its own eight leading bytes included.
        EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 4), quint32(b.size()));
        EXPECT_EQ(hexOf(b.mid(8, 9)), "78 00 05 5F 00 00 0F A0 00");
        EXPECT_EQ(hexOf(b.mid(17, 4)), "00 0C 00 00"); // 12 fps, 0 frames
        EXPECT_EQ(hexOf(b.mid(21)), std::string(c.tags)) << c.ver;
    }
}

// The rate is stored as 8.8 fixed point, low byte first: 29.97 × 256 = 7672.32 becomes 7672, or
// 0x1DF8, written F8 1D. A rate of 0.5 gives 128, written 80 00.
TEST(SWFMovie, FrameRateAndCountFields)
{
    struct Case {
        float rate;
        int frames;
        const char *bytes;
    } cases[] = {
        {12.0f, 1, "00 0C 01 00"},
        {29.97f, 2, "F8 1D 02 00"},
        {0.5f, 1, "80 00 01 00"},
        // The rate's 8.8 field holds no more than this: kept at its largest;
        // the frames reach the count field's largest (more are refused).
        {300.0f, 65535, "FF FF FF FF"},
    };
    for (const auto &c : cases) {
        clsSWFAdmin movie;
        movie.FrameRate = c.rate;
        movie.setFrameCount(c.frames);
        const QByteArray b = movie.SaveToBytes();
        // With no dimension set the rectangle takes just two bytes, so the rate starts at offset
        // 10 here and not at 17.
        EXPECT_EQ(hexOf(b.mid(10, 4)), std::string(c.bytes)) << c.rate;
    }
}

TEST(SWFMovie, CompressedMovieInflatesToThePlainOne)
{
    auto sink = recordMessages();
    clsSWFAdmin movie;
    movie.Ver = 6;
    movie.setFrameCount(3);
    movie.BackGroundColor = 0x0000FF;
    const QByteArray plain = movie.SaveToBytes();
    movie.blCompress = true;
    const QByteArray cws = movie.SaveToBytes();
    EXPECT_EQ(cws.left(4), QByteArray("CWS\x06"));
    // The length field of a compressed movie still holds the uncompressed length, so these four
    // bytes match the plain file's.
    EXPECT_EQ(cws.mid(4, 4), plain.mid(4, 4));
    SWFReader r;
    const SWFHeader h = r.LoadMovie(cws);
    EXPECT_EQ(h.Signature, "CWS");
    // LoadMovie leaves the inflated movie in the reader's buffer. The first eight bytes are left
    // out of the comparison because the signature differs.
    EXPECT_EQ(r.buffer().mid(8), plain.mid(8));
    EXPECT_TRUE(sink->entries.empty());

    // Version 4 has no compressed form: the save still succeeds, written plain with the FWS
    // signature although blCompress is on, and the user gets one information message.
    movie.Ver = 4;
    const QByteArray v4 = movie.SaveToBytes();
    EXPECT_EQ(v4.left(3), "FWS");
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QString::fromUtf8("SWF4では、SWF圧縮できません"));
    EXPECT_EQ(sink->entries[0].style, Msg::Information);
    setMessageSink(nullptr);
}

// A movie of many compression parts (packed while its frames are written)
// is still one zlib stream that zlib inflates to the plain movie's bytes.
TEST(SWFMovie, LongCompressedMovieInflatesWithZlibToThePlainOne)
{
    // The bodies alone come to 6000 × 60 bytes plus 40 for each digit of each frame number,
    // 1,275,720 bytes in all, which puts the movie past the 1 MiB asked for below.
    constexpr int kFrames = 6000;
    clsSWFAdmin movie;
    movie.Ver = 8;
    movie.setFrameCount(kFrames);
    // Each body depends on its frame number, so a part that was lost, repeated or put in the wrong
    // place would change the inflated bytes and not just their count.
    for (int f = 1; f <= kFrames; ++f) {
        QByteArray body;
        for (int i = 0; i < 60; ++i)
            body += char((f * 31 + i * i) % 251);
        body += QByteArray::number(f).repeated(40);
        movie.AddTag(f, std::make_shared<MarkTag>(5, body), false);
    }
    const QByteArray plain = movie.SaveToBytes();
    ASSERT_GT(plain.size(), 1 << 20); // more than two parts
    movie.blCompress = true;
    const QByteArray cws = movie.SaveToBytes();
    EXPECT_EQ(cws.left(3), QByteArray("CWS"));
    EXPECT_EQ(cws.mid(3, 5), plain.mid(3, 5));
    QByteArray inflated(plain.size(), '\0');
    // n goes in as the room in the buffer and comes out as the number of bytes inflated. The
    // buffer has eight bytes more than needed, so a stream that is slightly too long shows up in
    // n.
    uLongf n = uLongf(inflated.size());
    // The zlib stream starts after the eight uncompressed header bytes. uncompress returns Z_OK
    // only when it reaches the end of a stream, so one left unfinished fails here.
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(inflated.data()), &n,
                         reinterpret_cast<const Bytef *>(cws.constData()) + 8, uLong(cws.size() - 8)),
              Z_OK);
    EXPECT_EQ(qsizetype(n), plain.size() - 8);
    EXPECT_TRUE(inflated.left(qsizetype(n)) == plain.mid(8));
}

TEST(SWFMovie, FrameContentsAreWrittenInTheirOrder)
{
    clsSWFAdmin movie;
    auto def = std::make_shared<MarkTag>(2, "D");
    auto ctl = std::make_shared<MarkTag>(5, "C");
    auto block = std::make_shared<MarkTag>(19, "S");
    // The control tag is filed before the define tag on purpose: the written order has to come
    // from the kind of tag, not from the order of the calls.
    movie.AddTag(1, ctl, false);
    movie.AddTag(1, def, true);
    movie.AddTagSoundBlock(1, block);
    // Four calls leave two labels: a name the frame already has is not added again and an empty
    // name adds nothing. The remaining two keep the order in which they first came.
    movie.SetFrameLabel(1, "b", false);
    movie.SetFrameLabel(1, "a", true);
    movie.SetFrameLabel(1, "b", false);
    movie.SetFrameLabel(1, "", false);
    auto init = std::make_shared<clsSWFTagDoAction>();
    init->bufAction = "\x07";
    // AddInitAction only queues the action; AddColInitAction then files the queue into the frame
    // given. The last argument, 3, is the sprite the action belongs to, and with it the tag is
    // written with code 59.
    movie.AddInitAction(init, 0, 3);
    movie.AddColInitAction(1);
    const QByteArray b = movie.SaveToBytes();
    SWFReader r;
    r.LoadMovie(b);
    const auto tags = readTags(r);
    std::vector<int> codes;
    for (const auto &t : tags)
        codes.push_back(t.code);
    // Labels, define tags, control tags, init actions, stream block, ShowFrame.
    EXPECT_EQ(codes, (std::vector<int>{43, 43, 2, 5, 59, 19, 1, 0}));
    // The explicit length keeps the closing zero byte, which QByteArray would drop from a plain
    // literal. The anchor label has one more byte, 1, after it.
    EXPECT_EQ(tags[0].body, QByteArray("b\0", 2));
    EXPECT_EQ(tags[1].body, QByteArray("a\0\1", 3));
    // A label gets the long header even though its body is only two bytes.
    EXPECT_TRUE(tags[0].longHeader);
}

TEST(SWFMovie, InitActionsAreSortedByOrderNumberKeepingArrival)
{
    clsSWFAdmin movie;
    // The order numbers sort as 1, 1, 2 and then -1, so a negative number goes last and not first.
    // The two actions with 1 keep their arrival order, which gives 1, 3, 0, 2.
    const int orders[] = {2, 1, -1, 1};
    for (int i = 0; i < 4; ++i) {
        auto a = std::make_shared<clsSWFTagDoAction>();
        // The single byte carries the arrival index, so the sorted list can be read back as 0x10 +
        // i.
        a->bufAction = QByteArray(1, char(0x10 + i));
        movie.AddInitAction(a, orders[i], 7);
        movie.AddColInitAction(1); // one at a time, as sprites arrive
    }
    std::vector<int> got;
    for (const auto &a : movie.Frame(1).colActionTag)
        got.push_back(a->bufAction.at(0) - 0x10);
    EXPECT_EQ(got, (std::vector<int>{1, 3, 0, 2}));

    auto dropped = std::make_shared<clsSWFTagDoAction>();
    dropped->bufAction = "\x07";
    movie.AddInitAction(dropped, 0, 1);
    // Frame 0 does not exist: the queue is emptied all the same, and the action in it reaches no
    // frame, so frame 1 still has four.
    movie.AddColInitAction(0);
    EXPECT_TRUE(movie.colInitAction().empty());
    EXPECT_EQ(movie.Frame(1).colActionTag.size(), 4u);
}

TEST(SWFMovie, FramesAndFilingRules)
{
    auto sink = recordMessages();
    clsSWFAdmin movie;
    auto t = std::make_shared<MarkTag>(2, "");
    // Frame numbers start at 1. AddTag answers false for frame 0 and for a null tag, while
    // AddTagSoundBlock answers true for frame 0 because its false means a clash; none of the three
    // calls creates a frame.
    EXPECT_FALSE(movie.AddTag(0, t, true));
    EXPECT_FALSE(movie.AddTag(1, nullptr, true));
    EXPECT_TRUE(movie.AddTagSoundBlock(0, t));
    EXPECT_EQ(movie.FrameCount(), 0);
    // Naming a frame past the end makes the movie grow up to it, while setFrameCount also cuts
    // frames off and never goes below one.
    movie.SetFrameLabel(5, "x", false);
    EXPECT_EQ(movie.FrameCount(), 5);
    movie.setFrameCount(3);
    EXPECT_EQ(movie.FrameCount(), 3);
    movie.setFrameCount(0);
    EXPECT_EQ(movie.FrameCount(), 1);
    // The header's 16 bits bound the frames, whichever call asks for them.
    movie.setFrameCount(clsSWFAdmin::MaxFrameCount);
    EXPECT_EQ(movie.FrameCount(), 65535);
    // Both calls throw before they change anything, so the count is still the 65535 set above.
    for (int n : {65536, 1000000000, INT_MAX}) {
        EXPECT_THROW(movie.setFrameCount(n), VantorError) << n;
        EXPECT_THROW(movie.SetFrameLabel(n, "x", false), VantorError) << n;
        EXPECT_EQ(movie.FrameCount(), 65535);
    }
    movie.setFrameCount(1);

    // A second stream block replaces the first; the warning shows once.
    EXPECT_TRUE(movie.AddTagSoundBlock(2, std::make_shared<MarkTag>(19, "1")));
    auto second = std::make_shared<MarkTag>(19, "2");
    // False tells the caller that the frame already had a stream block. The third block gets the
    // same answer but no second message.
    EXPECT_FALSE(movie.AddTagSoundBlock(2, second));
    EXPECT_FALSE(movie.AddTagSoundBlock(2, std::make_shared<MarkTag>(19, "3")));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QString::fromUtf8("サウンドのストリーミング定義が重複しています。\n"
                                                       "ストリーミング再生は重複させることができません。"));
    EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);
    // InitSWF also resets the memory of having warned, so the next clash in the same object is
    // reported again and the sink holds two entries.
    movie.InitSWF();
    movie.AddTagSoundBlock(1, std::make_shared<MarkTag>(19, "1"));
    movie.AddTagSoundBlock(1, std::make_shared<MarkTag>(19, "2"));
    EXPECT_EQ(sink->entries.size(), 2u);
    setMessageSink(nullptr);
}

TEST(SWFMovie, CharacterIdsArePositionsSharedWithNestedTimelines)
{
    clsSWFAdmin movie;
    auto a = std::make_shared<MarkTag>(2, "");
    EXPECT_EQ(movie.AddDefineObj(a), 1);
    auto inner = std::make_shared<clsSWFAdmin>();
    // Both timelines now work on one list of definitions, so the inner one continues the
    // numbering: a has 1, b gets 2.
    inner->setColDefineObj(movie.colDefineObj());
    auto b = std::make_shared<MarkTag>(2, "");
    EXPECT_EQ(inner->AddDefineObj(b), 2);
    auto sprite = std::make_shared<clsSWFTagDefineSprite>();
    // The list is shared but the DefineID counter is not, so the outer movie has to take over the
    // inner one's value before it defines the sprite as 3.
    movie.DefineID = inner->DefineID;
    EXPECT_EQ(movie.AddDefineObj(sprite), 3);
    sprite->inSWF = inner;
    EXPECT_EQ(movie.DefineObj(2), b);
    // Lookups outside 1 to 3 give null instead of failing.
    EXPECT_EQ(movie.DefineObj(0), nullptr);
    EXPECT_EQ(movie.DefineObj(4), nullptr);

    // This call counts one placement for a and one for b. The two calls after it must add nothing,
    // or the counts below would be above 1.
    movie.IncPlaceCount(1, 2);
    movie.IncPlaceCount(3, 5); // positions past the end and tags without a count are passed over
    movie.IncPlaceCount(0, 1);
    EXPECT_EQ(a->placed, 1);
    EXPECT_EQ(b->placed, 1);

    // An import takes its ID from the counter, not from the length of the list: three definitions
    // exist, yet after 7 the symbol gets 8.
    movie.DefineID = 7;
    auto import = movie.GetNewImport("a.swf", "sym");
    EXPECT_EQ(movie.DefineID, 8);
    EXPECT_EQ(import->entries.at(0).characterID, 8);
}

namespace {
// Fonts are numbered from 1, so each access subtracts one. The part of a name after the underscore
// gives the style: Face_BoIt must reach NewDefineFont as Face, bold and italic, and Face_ as Face
// with neither.
class FakeFonts : public SWFFontSource {
public:
    QStringList names{"Face_BoIt", "Face_", "Other_Bo"};
    std::vector<int> frames{0, 0, 0};
    struct Made {
        int id;
        QString name;
        bool bold, italic;
    };
    std::vector<Made> made;
    int FontCount() const override { return int(names.size()); }
    QString FontName(int i) const override { return names.at(i - 1); }
    int AuthorFrame(int i) const override { return frames.at(std::size_t(i - 1)); }
    // Keeps the smallest positive frame, with 0 standing for a font not used yet. Frame 5 followed
    // by frame 3 gives 3, and a later 4 would change nothing.
    void SetAuthorFrame(int i, int f) override
    {
        int &cur = frames.at(std::size_t(i - 1));
        if (f > 0 && (cur == 0 || f < cur))
            cur = f;
    }
    void InitAuthorFrame() override { std::fill(frames.begin(), frames.end(), 0); }
    SWFTagPtr NewDefineFont(int i, const QString &name, bool bold, bool italic, int, int charSpace) override
    {
        made.push_back({i, name, bold, italic});
        EXPECT_EQ(charSpace, 16);
        // The font's number is the tag's only byte, so the test can tell from the saved movie
        // which font was written.
        return std::make_shared<MarkTag>(48, QByteArray(1, char(i)));
    }
};

// A tag that reports a font: filing it with AddTag is what tells the movie the frame in which that
// font is used.
class TextTag : public MarkTag {
public:
    TextTag(int font) : MarkTag(33, "T"), m_font(font) {}
    int FontID() const override { return m_font; }

private:
    int m_font;
};
} // namespace

TEST(SWFMovie, FontsAreDefinedWhereTheyAreFirstUsed)
{
    auto fonts = std::make_shared<FakeFonts>();
    clsSWFAdmin movie;
    movie.FontAdmin = fonts;
    movie.InitSWF();
    // InitSWF sets aside one ID for each font of the source, here 1 to 3, so the first shape
    // becomes 4. FontAdmin therefore has to be set before InitSWF is called.
    EXPECT_EQ(movie.DefineID, 3);
    auto shape = std::make_shared<MarkTag>(2, "");
    EXPECT_EQ(movie.AddDefineObj(shape), 4);
    movie.setFrameCount(5);
    // The frames are filed from last to first, so the first use has to be found as a minimum: font
    // 1 ends at frame 3, font 2 at frame 1, and font 3 stays at 0 and is not written.
    movie.AddTag(5, std::make_shared<TextTag>(1), true);
    movie.AddTag(3, std::make_shared<TextTag>(1), true);
    movie.AddTag(1, std::make_shared<TextTag>(2), true);
    movie.SetFrameLabel(1, "top", false);
    EXPECT_EQ(fonts->frames, (std::vector<int>{3, 1, 0}));

    for (int pass = 0; pass < 2; ++pass) { // a second save writes the same fonts again
        SWFReader r;
        r.LoadMovie(movie.SaveToBytes());
        std::vector<QString> seq;
        for (const auto &t : readTags(r))
            seq.push_back(t.code == 48 ? QStringLiteral("F%1").arg(int(t.body.at(0))) : QString::number(t.code));
        // Each 1 ends a frame. Font 1, first used in frame 3, is written in frame 2, one frame
        // ahead; font 2 is used in frame 1, which has none before it, so it opens that frame,
        // ahead of the label.
        EXPECT_EQ(seq, (std::vector<QString>{"F2", "43", "33", "1", "F1", "1", "33", "1", "1", "33", "1", "0"}));
    }
    // Two saves made each font just once, so the second one wrote the tags it already had.
    ASSERT_EQ(fonts->made.size(), 2u);
    EXPECT_EQ(fonts->made[0].name, "Face");
    EXPECT_TRUE(fonts->made[0].bold && fonts->made[0].italic);
    EXPECT_EQ(fonts->made[1].name, "Face");
    EXPECT_FALSE(fonts->made[1].bold || fonts->made[1].italic);
}

TEST(SWFMovie, SaveWritesTheFileAndReportsAFailedWrite)
{
    QTemporaryDir dir;
    clsSWFAdmin movie;
    movie.setFrameCount(1);
    const QString path = dir.filePath("a.swf");
    movie.Save(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), movie.SaveToBytes());
    f.close();

    // Into a folder that does not exist: an error, and no file.
    EXPECT_THROW(movie.Save(dir.filePath("missing/b.swf")), VantorError);
    // Over a file in a read-only folder: the error, and the old file intact.
    QDir(dir.path()).mkdir("ro");
    const QString kept = dir.filePath("ro/c.swf");
    {
        QFile old(kept);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QFile::setPermissions(dir.filePath("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Some users, such as root, can write in spite of the folder's rights. The check is skipped
    // for them, since the save would then succeed.
    if (!QFileInfo(dir.filePath("ro")).isWritable()) {
        EXPECT_THROW(movie.Save(kept), VantorError);
        QFile old(kept);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old");
    }
    // The write right is given back so that QTemporaryDir can delete the folder with its contents.
    QFile::setPermissions(dir.filePath("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
}

// The work file: its bytes written beside it and renamed over it, the old
// file's rights kept, nothing left beside it; a failed write raises and
// leaves the old file and no temporary.
TEST(SWFMovie, TheWorkFileIsWrittenBesideAndRenamedOverTheOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("w.swf");
    // Hidden files are listed too, so a leftover temporary with a leading dot would be seen.
    // Folders are not listed.
    const auto besides = [&] {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    clsSWFAdmin::WriteWorkFile(path, "first");
    // Group reading is switched on so that rights carried over from the old file can be told from
    // those of a newly made one.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    clsSWFAdmin::WriteWorkFile(path, QByteArray(100000, 'x'));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(100000, 'x'));
    }
    // The mask leaves out the bits 0x0700, Qt's rights of the current user, which depend on who
    // runs the test.
    EXPECT_EQ(QFile::permissions(path) & QFileDevice::Permissions(0x7077), // owner, group, others
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(besides(), QStringList{QStringLiteral("w.swf")});
    // Empty content is written like any other: the old 100000 bytes are replaced by a file of
    // length 0.
    clsSWFAdmin::WriteWorkFile(path, QByteArray());
    EXPECT_EQ(QFileInfo(path).size(), 0);

    EXPECT_THROW(clsSWFAdmin::WriteWorkFile(dir.filePath("missing/w.swf"), "x"), VantorError);
    // A folder of the file's name stays, with nothing beside it.
    QDir(dir.path()).mkdir("taken.swf");
    EXPECT_THROW(clsSWFAdmin::WriteWorkFile(dir.filePath("taken.swf"), "x"), VantorError);
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.swf")).isDir());
    EXPECT_EQ(besides(), QStringList{QStringLiteral("w.swf")});
}

// In each segment the first three numbers give x as a·t² + 2b·t + c, and the last three are the y
// values of a quadratic Bézier curve. The ratio is y × 65535, rounded: y 0.25 gives 16383.75, so
// 16384.
TEST(SWFMovie, EasedRatioAlongACustomCurve)
{
    // A straight piece from (0, 0) to (0.5, 0.5), a bent one to (1, 1), then the closing entry.
    const SWFEaseSegment curve[] = {{0, 0.25f, 0, 0, 0.25f, 0.5f}, {0, 0.25f, 0.5f, 0.5f, 1, 1}, {0, 0, 1, 0, 0, 0}};
    struct Case {
        float x;
        int32_t ratio;
        int segmentAfter;
    } cases[] = {
        {0.25f, 16384, 1}, // linear: t = (x - c) / (2b) = 0.5
        {0.5f, 32768, 1},
        {0.75f, 57343, 2}, // t 0.5 on the bent piece: y = 0.125 + 0.5 + 0.25
        {1.0f, 65535, 2},  // the final x: the last real piece at its end
        {1.5f, 0, 3},      // beyond it
    };
    for (const auto &c : cases) {
        // The segment goes in as the place to start searching and comes out one past the piece
        // that was used. Beyond the end of the curve it comes out as 3, the number of entries,
        // with a ratio of 0.
        int segment = 0;
        EXPECT_EQ(clsSWFAdmin::EasedRatio(c.x, curve, segment), c.ratio) << c.x;
        EXPECT_EQ(segment, c.segmentAfter) << c.x;
    }
    // The search resumes where it stopped.
    int segment = 0;
    // This leaves segment at 2, one past the bent piece, yet 0.8 lies on that same piece. The
    // resumed call must still find it and match a search from the start: t is 0.6 and y is 0.08 +
    // 0.48 + 0.36 = 0.92.
    clsSWFAdmin::EasedRatio(0.75f, curve, segment);
    int fresh = 0;
    const int32_t fromStart = clsSWFAdmin::EasedRatio(0.8f, curve, fresh);
    EXPECT_EQ(clsSWFAdmin::EasedRatio(0.8f, curve, segment), fromStart);
    EXPECT_EQ(segment, fresh);
}
