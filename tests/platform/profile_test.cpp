/*
 * Checks reading and writing of INI files through the profile functions, from parsing and cutting
 * values to refused writes and batches. The tests share one fixture whose temporary folder is new
 * for each test, so no test sees another's file. The usual path is to put raw bytes in the folder,
 * call the profile functions on them, then compare either the value read back or the exact bytes
 * left on disk. Tests that make several changes depend on their order, because each change starts
 * from the file the one before it left.
 */
#include "TestFiles.h"
#include "platform/profile.h"
#include "platform/codepage.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vantor;

namespace {

class Profile : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a folder
    // that was not made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char *name = "app.ini") const { return dir.filePath(QString::fromLatin1(name)); }

    // Takes raw bytes rather than text, so a test decides the line ends, the encoding and any
    // malformed content itself.
    void put(const QByteArray &bytes, const char *name = "app.ini") const
    {
        vantor::testing::writeTestFile(path(name), bytes);
    }

    // The "<missing>" fallback tells an absent file from an empty one, which would read as no
    // bytes.
    QByteArray bytes(const char *name = "app.ini") const
    {
        return vantor::testing::readTestFile(path(name), "<missing>");
    }

    // The default "dflt" keeps a missing key apart from a key that is present but empty. The size
    // counts CP932 bytes including one for a terminator, so 260 leaves room for 259.
    QString get(const char *section, const char *key, const char *def = "dflt", int size = 260) const
    {
        return GetPrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(def),
                                       size, path());
    }

    // The two optionals choose the operation: key and value set the key, a key without a value
    // deletes that key, and no key at all deletes the whole section.
    bool write(const char *section, std::optional<QString> key, std::optional<QString> value) const
    {
        return WritePrivateProfileString(QString::fromUtf8(section), key, value, path());
    }

    QTemporaryDir dir;
};

// Line ends are mixed on purpose: CRLF in the first section, a bare LF after "[window]" and a lone
// CR after "left=12". "Dup" stands twice in one section and once in the other, so a lookup that
// took the last one, or ran past its section, would give a different value.
const QByteArray kSample =
    "; a comment\r\n"
    "[Setting]\r\n"
    "CanvasWidth=500\r\n"
    "  Spaced  =   padded value  \r\n"
    "Quoted=\"  inner  \"\r\n"
    "Single='x'\r\n"
    "Lopsided=\"x'\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "\r\n"
    "[window]\n"
    "left=12\r"
    "Dup=other\r\n";

} // namespace

// Blanks around the key name are dropped as well as those around the value, which is how "  Spaced
// =" is found as "spaced". A line without "=" counts as a key with an empty value, so it does not
// give the default.
TEST_F(Profile, ReadsFindSectionsAndKeysWithoutCaseAndTrimValues)
{
    put(kSample);
    struct Case {
        const char *section, *key, *want;
    } cases[] = {
        {"Setting", "CanvasWidth", "500"},
        {"SETTING", "canvaswidth", "500"},
        {"Setting", "spaced", "padded value"},
        {"Setting", "Quoted", "  inner  "},   // one pair of quotes goes, what is inside stays
        {"Setting", "Single", "x"},
        {"Setting", "Lopsided", "\"x'"},       // unmatched quotes stay
        {"Setting", "Empty", ""},              // present and empty is not missing
        {"Setting", "NoEquals", ""},
        {"Setting", "Dup", "first"},           // the first of two wins
        {"Window", "LEFT", "12"},              // LF and lone CR end lines too
        {"Window", "Dup", "other"},
        {"Setting", "Missing", "dflt"},
        {"Nowhere", "CanvasWidth", "dflt"},
        {"a comment", "x", "dflt"},            // a comment is no section
    };
    for (const Case &c : cases)
        EXPECT_EQ(get(c.section, c.key), QString::fromUtf8(c.want)) << c.section << "/" << c.key;
}

TEST_F(Profile, DefaultsAndValuesAreCutToTheBuffer)
{
    // "あいう" is 82 A0 82 A2 82 A4 in CP932.
    put("[S]\r\nlong=abcdefghij\r\nja=\x82\xA0\x82\xA2\x82\xA4\r\n");
    // The limit is in encoded bytes, not characters. With size 4 there is room for 3 bytes, 82 A0
    // 82, and the half character at the end is dropped to leave "あ". A default goes through the
    // same cut: size 6 leaves 5 bytes, so "いろは" comes back as "いろ". Sizes 1 and 0 both give an
    // empty string.
    struct Case {
        const char *key, *def;
        int size;
        const char *want;
    } cases[] = {
        {"long", "", 260, "abcdefghij"},
        {"long", "", 11, "abcdefghij"},
        {"long", "", 10, "abcdefghi"},  // size - 1 bytes
        {"long", "", 1, ""},
        {"long", "", 0, ""},
        {"ja", "", 5, "あい"},
        {"ja", "", 4, "あ"},            // the cut falls inside "い": its lead byte goes
        {"gone", "default  ", 260, "default"}, // the default loses trailing blanks
        {"gone", " lead", 260, " lead"},
        {"gone", "abcdef", 4, "abc"},
        {"gone", "いろは", 6, "いろ"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(get("S", c.key, c.def, c.size), QString::fromUtf8(c.want)) << c.key << " " << c.size;
}

TEST_F(Profile, MissingFileGivesDefaults)
{
    EXPECT_EQ(get("Setting", "SkinPath", "$(VANTORDIR)\\icons"), QStringLiteral("$(VANTORDIR)\\icons"));
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("Setting"), QStringLiteral("FPS"), 24, path()), 24);
    // Reading must not create the file as a side effect.
    EXPECT_EQ(bytes(), QByteArray("<missing>"));
}

TEST_F(Profile, IntegersReadTheLeadingNumber)
{
    // An optional minus and the digits after it are read, and reading stops at the first other
    // character, so "0x10" gives 0 from its leading zero and "+3" gives 0 because a plus is not
    // accepted. Numbers past the int range wrap modulo 2^32: 4294967295 becomes -1. Only the empty
    // value falls back to 77; text without a number gives 0.
    struct Case {
        const char *text;
        int want;
    } cases[] = {
        {"128", 128},       {"-5", -5},        {"12abc", 12},     {"abc", 0},   {"yes", 0},
        {"-", 0},           {" 7 ", 7},        {"\"8\"", 8},      {"&H10", 0},  {"0x10", 0},
        {"4294967295", -1}, {"2147483648", -2147483647 - 1},    {"", 77},     {"+3", 0},
    };
    for (const Case &c : cases) {
        put(QByteArray("[Setting]\r\nk=") + c.text + "\r\n");
        EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("setting"), QStringLiteral("K"), 77, path()), c.want) << c.text;
    }
    // The file of the last case is still there and holds only "k", so this reaches the default
    // through a missing key rather than an empty value.
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("Setting"), QStringLiteral("other"), 77, path()), 77);
}

TEST_F(Profile, WritesCreateTheFileTheFolderAndTheSectionInCp932)
{
    // Neither "user" nor "user/vantor" exists yet, so the write has to make both levels before the
    // file.
    const QString nested = dir.filePath(QStringLiteral("user/vantor/app.ini"));
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("DefaultFont"),
                                          QStringLiteral("ＭＳ ゴシック"), nested));
    QFile f(nested);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared as bytes because reading back through the same code would hide a wrong encoding:
    // "ＭＳ" must be 82 6C 82 72, with CRLF line ends and no blanks around "=".
    EXPECT_EQ(f.readAll(), QByteArray("[Setting]\r\nDefaultFont=\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E\r\n"));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("setting"), QStringLiteral("defaultfont"), {}, 260, nested),
              QStringLiteral("ＭＳ ゴシック"));
}

TEST_F(Profile, WritesReplaceInPlaceAndKeepEveryOtherLine)
{
    put("[SPI_ERRORLOG]\r\nax.spi = 1 ; odd\r\n\r\n[setting]\r\ncanvaswidth=500\r\n; note\r\n\r\n[Window]\r\nleft=3\r\n");
    // The key is matched without case and only its value changes; the file keeps its own spelling
    // "canvaswidth" and "[setting]".
    ASSERT_TRUE(write("Setting", QStringLiteral("CanvasWidth"), QStringLiteral("640")));
    // A new key goes right after the section's last key, ahead of the trailing note and blank
    // line, so it does not drift towards the next header.
    ASSERT_TRUE(write("Setting", QStringLiteral("FPS"), QStringLiteral("24")));
    // A section the file does not have is added at the end.
    ASSERT_TRUE(write("HTML", QStringLiteral("play"), QStringLiteral("1")));
    EXPECT_EQ(bytes(), QByteArray("[SPI_ERRORLOG]\r\nax.spi = 1 ; odd\r\n\r\n"
                                  "[setting]\r\ncanvaswidth=640\r\nFPS=24\r\n; note\r\n\r\n"
                                  "[Window]\r\nleft=3\r\n"
                                  "[HTML]\r\nplay=1\r\n"));
}

TEST_F(Profile, NoValueDeletesTheKeyAndNoKeyDeletesTheSection)
{
    put("[A]\r\nx=1\r\ny=2\r\nX=3\r\n[B]\r\nx=4\r\n[C]\r\nz=5\r\n");
    // Both "x=1" and "X=3" go. Removing only the first would let the second show through as the
    // key's value. The "x" in section B is untouched.
    ASSERT_TRUE(write("a", QStringLiteral("X"), std::nullopt));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\ny=2\r\n[B]\r\nx=4\r\n[C]\r\nz=5\r\n"));
    ASSERT_TRUE(write("b", std::nullopt, std::nullopt));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\ny=2\r\n[C]\r\nz=5\r\n"));
    EXPECT_EQ(get("B", "x"), QStringLiteral("dflt"));

    // Deleting what is not there changes nothing and creates no file.
    const QString none = dir.filePath(QStringLiteral("none.ini"));
    // Having nothing to delete counts as success, not as a failed write.
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("x"), std::nullopt, none));
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("A"), std::nullopt, std::nullopt, none));
    EXPECT_FALSE(QFile::exists(none));
}

TEST_F(Profile, RefusedWritesLeaveTheFileAsItWas)
{
    put("[S]\r\nk=old\r\n");
    // Each of these would read back as something else if it were stored. The first value would
    // become three lines with a header of its own, and the key "a=b" with value "v" would read as
    // key "a" with value "b=v".
    struct Case {
        const char *what, *section, *key, *value;
    } cases[] = {
        {"line break in a value", "S", "k", "new\r\n[S]\r\nk=evil"},
        {"line break in a key", "S", "a\nb", "v"},
        {"= in a key", "S", "a=b", "v"},
        {"empty key", "S", "  ", "v"},
        {"line break in a section", "S\r\n[T", "k", "v"},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(write(c.section, QString::fromUtf8(c.key), QString::fromUtf8(c.value))) << c.what;
        EXPECT_EQ(bytes(), QByteArray("[S]\r\nk=old\r\n")) << c.what;
    }

    // Root may write a file whatever its permission bits say, so the refusal cannot be provoked
    // there. The skip ends the test at this point, after the cases above have already been
    // checked.
    QFile::setPermissions(path(), QFile::ReadOwner);
    if (QFileInfo(path()).isWritable())
        GTEST_SKIP() << "running as a user who writes read-only files";
    EXPECT_FALSE(write("S", QStringLiteral("k"), QStringLiteral("new")));
    EXPECT_EQ(get("S", "k"), QStringLiteral("old"));
}

TEST_F(Profile, BrokenFilesReadAsDefaultsAndStayWritable)
{
    // The multiplier is odd, so 256 steps pass through all 256 byte values once (7, 138, 13 and so
    // on) and the 4096 bytes repeat that cycle 16 times. The content is the same on every run.
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 131 + 7) & 0xFF);
    // The file with the byte-order mark has to stay last, because the checks after the loop read
    // what that round left. The one with NUL bytes needs its explicit length, or it would end at
    // the first NUL.
    const QByteArray broken[] = {
        junk,
        QByteArray("[\r\n]\r\n[[[\r\n=\r\n==\r\n[S\r\nk"),
        QByteArray("\0\0\0[S]\0k=1\0", 12),
        QByteArray("\xEF\xBB\xBF[S]\r\nk=bom\r\n"),
    };
    for (const QByteArray &b : broken) {
        put(b);
        EXPECT_EQ(get("Setting", "CanvasWidth", "320"), QStringLiteral("320"));
        EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("Setting"), QStringLiteral("CanvasWidth"), 320, path()), 320);
        // A broken file must still take a new section that can be found again, whatever unfinished
        // line or header comes before it.
        ASSERT_TRUE(write("Setting", QStringLiteral("CanvasWidth"), QStringLiteral("640")));
        EXPECT_EQ(get("Setting", "CanvasWidth"), QStringLiteral("640"));
    }
    // The byte-order mark stays and does not hide the first section.
    EXPECT_EQ(get("S", "k"), QStringLiteral("bom"));
    EXPECT_TRUE(bytes().startsWith("\xEF\xBB\xBF[S]\r\n"));
    // An unclosed "[S" opens section "S".
    put("[S\r\nk=2\r\n");
    EXPECT_EQ(get("S", "k"), QStringLiteral("2"));
}

TEST_F(Profile, AWriteReadsBackWhateverTheFileHeldBefore)
{
    // Files made of the characters that matter to the parser, in random order.
    const char alphabet[] = "[]=;\"' \t\r\nSsKk1\x82\xA0\xEF";
    // The fixed seed makes all 300 files the same on every run, so a failure can be repeated; the
    // hex dump in the messages shows which file caused it.
    quint32 seed = 12345;
    // The low bits of such a generator repeat after short periods, so the callers shift and use
    // the high ones: ">> 24" gives a length from 0 to 255.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 300; ++round) {
        QByteArray file;
        const int length = int(next() >> 24);
        // The "- 1" leaves out the literal's terminating NUL. Bytes 82 and EF are CP932 lead bytes
        // and can take a following "[" or "]" as their second half, so a bracket in the file is
        // not always a bracket in the text.
        for (int i = 0; i < length; ++i)
            file += alphabet[(next() >> 16) % (sizeof alphabet - 1)];
        put(file);
        ASSERT_TRUE(write("S", QStringLiteral("k"), QStringLiteral("v%1").arg(round))) << file.toHex().constData();
        EXPECT_EQ(get("S", "k"), QStringLiteral("v%1").arg(round)) << file.toHex().constData();
        // The stored value starts with "v", so a key that is found gives 0; -7 would mean the
        // lookup missed it.
        EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("s"), QStringLiteral("K"), -7, path()), 0);
        ASSERT_TRUE(write("S", QStringLiteral("k"), std::nullopt));
        // The random file may hold further "k" lines in the section. The deletion must take them
        // all, or an older value would appear here.
        EXPECT_EQ(get("S", "k", "gone"), QStringLiteral("gone")) << file.toHex().constData();
    }
}

TEST_F(Profile, SectionNamesHoldingBracketsRoundTrip)
{
    // The symbol list's sort commands are stored under their captions.
    const QString sort = QStringLiteral("[ID]昇順で並び替え(&U)_S");
    const QString type = QStringLiteral("[種別]降順で並び替え(&D)_S");
    ASSERT_TRUE(WritePrivateProfileString(sort, QStringLiteral("VKey"), QStringLiteral("85"), path()));
    ASSERT_TRUE(WritePrivateProfileString(type, QStringLiteral("VKey"), QStringLiteral("68"), path()));
    // Goes back to the first section after another was added behind it. The existing header has to
    // be recognised, since a second header of the same name would be passed over by lookups.
    ASSERT_TRUE(WritePrivateProfileString(sort, QStringLiteral("Ctrl"), QStringLiteral("1"), path()));
    EXPECT_EQ(GetPrivateProfileInt(sort, QStringLiteral("VKey"), 0, path()), 85);
    EXPECT_EQ(GetPrivateProfileInt(sort, QStringLiteral("Ctrl"), 0, path()), 1);
    EXPECT_EQ(GetPrivateProfileInt(type, QStringLiteral("VKey"), 0, path()), 68);
    // Names that only share a prefix up to a "]" stay apart.
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("[ID"), QStringLiteral("VKey"), 0, path()), 0);

    // Deleting one section must stop at the next header, even though that header holds brackets of
    // its own.
    ASSERT_TRUE(WritePrivateProfileString(sort, std::nullopt, std::nullopt, path()));
    EXPECT_EQ(GetPrivateProfileInt(sort, QStringLiteral("VKey"), 0, path()), 0);
    EXPECT_EQ(GetPrivateProfileInt(type, QStringLiteral("VKey"), 0, path()), 68);
}

// Reads keep no stale picture of the file: every way it can change between
// two reads, however soon after the first and however alike in size, is seen.
TEST_F(Profile, ReadsSeeEveryChangeOfTheFile)
{
    struct Step {
        const char *what;
        std::function<void()> change;
        const char *want;
    };
    // The steps run in this order on one file. The first replaces "k=1" with "k=2", the same
    // number of bytes and very soon after the read, so neither size nor a coarse time stamp need
    // differ.
    const std::vector<Step> steps = {
        {"rewritten in place, same size", [this] { put("[S]\r\nk=2\r\n"); }, "2"},
        {"rewritten in place, longer", [this] { put("[S]\r\nk=33\r\n"); }, "33"},
        {"replaced by a renamed file",
         [this] {
             put("[S]\r\nk=4\r\n", "other.ini");
             // QFile::rename does not overwrite an existing file, so the old one has to go first.
             QFile::remove(path());
             ASSERT_TRUE(QFile::rename(path("other.ini"), path()));
         },
         "4"},
        {"written through the profile", [this] { ASSERT_TRUE(write("s", QStringLiteral("K"), QStringLiteral("5"))); }, "5"},
        {"removed", [this] { QFile::remove(path()); }, "dflt"},
        {"made again", [this] { put("[S]\r\nk=6\r\n"); }, "6"},
        {"section renamed", [this] { put("[T]\r\nk=6\r\n"); }, "dflt"},
    };
    // Read once before any step, so that there is an earlier picture of the file which could go
    // stale.
    put("[S]\r\nk=1\r\n");
    ASSERT_EQ(get("S", "k"), QStringLiteral("1"));
    for (const Step &s : steps) {
        s.change();
        EXPECT_EQ(get("S", "k"), QString::fromLatin1(s.want)) << s.what;
        EXPECT_EQ(get("s", "K"), QString::fromLatin1(s.want)) << s.what; // read again, now from what was read
    }
}

TEST_F(Profile, ASettledFileRewrittenIsReadAnew)
{
    // A file last changed long ago is taken by its stamp alone.
    put("[S]\r\nk=1\r\n");
    {
        // Setting the time needs an open file, and ReadWrite opens it without emptying it. An hour
        // back puts the change well clear of the reads that follow.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(get("S", "k"), QStringLiteral("1"));
    // The second read is of a file that has not changed since the first, the case in which the
    // stamp alone can decide.
    ASSERT_EQ(get("S", "k"), QStringLiteral("1"));
    // The size stays the same, so the modification time, now an hour later, is what gives the
    // change away.
    put("[S]\r\nk=2\r\n");
    EXPECT_EQ(get("S", "k"), QStringLiteral("2"));
}

// The lookups match names as the case-blind comparison does, beyond ASCII
// too, and keep the first of two headers or keys of one name.
TEST_F(Profile, LookupsMatchNamesWithoutCaseAndTakeTheFirst)
{
    // Encoded through the code page so the names reach the parser as CP932 bytes. The case-blind
    // match has to work on the decoded characters: "Ａ" and "ａ" are two-byte codes there, not ASCII
    // letters.
    put(codepage::toAnsi(QStringLiteral("[ＡＢＣ]\r\nキー=全角\r\nＸ=1\r\n"
                                        "[Dup]\r\nk=first\r\n[DUP]\r\nk=second\r\nonly=second\r\n"
                                        "[Ωmega]\r\nk=greek\r\n")));
    struct Case {
        QString section, key, want;
    } cases[] = {
        {QStringLiteral("ａｂｃ"), QStringLiteral("キー"), QStringLiteral("全角")},
        {QStringLiteral("ＡＢＣ"), QStringLiteral("ｘ"), QStringLiteral("1")},
        {QStringLiteral("dup"), QStringLiteral("K"), QStringLiteral("first")},
        {QStringLiteral("Dup"), QStringLiteral("only"), QStringLiteral("dflt")}, // a later header is passed over
        {QStringLiteral("ωMEGA"), QStringLiteral("k"), QStringLiteral("greek")},
        {QStringLiteral("abc"), QStringLiteral("キー"), QStringLiteral("dflt")}, // full-width is not ASCII
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, QStringLiteral("dflt"), 260, path()), c.want)
            << c.section.toStdString() << "/" << c.key.toStdString();
}

// Writes stored together in a batch leave the file as the same writes one by
// one would (new and changed keys, deletions of keys and sections, names in
// any case, a section written anew after its deletion), read back as
// written while the batch lasts, and reach the file once, at its end.
TEST_F(Profile, ABatchOfWritesLeavesWhatSingleWritesLeave)
{
    // The order matters. "WINDOW" is deleted before "window" gets a new "left", so its old "Dup"
    // must not come back, and "Fresh" is created by one write and extended by a later one. "Gone"
    // deletes from a section that does not exist.
    const struct {
        const char *section;
        std::optional<QString> key, value;
    } writes[] = {
        {"Setting", QStringLiteral("CanvasWidth"), QStringLiteral("640")},
        {"setting", QStringLiteral("NEWKEY"), QStringLiteral("新しい")},
        {"Setting", QStringLiteral("Dup"), std::nullopt},
        {"Fresh", QStringLiteral("a"), QStringLiteral("1")},
        {"WINDOW", std::nullopt, std::nullopt},
        {"Gone", QStringLiteral("x"), std::nullopt},
        {"Fresh", QStringLiteral("b"), QStringLiteral("  2  ")},
        {"window", QStringLiteral("left"), QStringLiteral("99")},
    };
    put(kSample);
    for (const auto &w : writes)
        ASSERT_TRUE(write(w.section, w.key, w.value));
    const QByteArray oneByOne = bytes();

    // Back to the same starting bytes, so the two results differ only in how the writes were made.
    put(kSample);
    {
        // The block sets how long the batch lasts: the stored writes reach the file when this
        // object is destroyed at the closing brace, so the bytes must not be fetched before then.
        const ProfileWriteBatch batch;
        for (const auto &w : writes)
            ASSERT_TRUE(write(w.section, w.key, w.value));
        EXPECT_EQ(bytes(), kSample); // nothing written yet
        EXPECT_EQ(get("SETTING", "canvaswidth"), QStringLiteral("640"));
        EXPECT_EQ(get("Setting", "Dup"), QStringLiteral("dflt"));
        // Stored as "  2  " but read as "2", so values still waiting in the batch are trimmed just
        // as those from a file are.
        EXPECT_EQ(get("Fresh", "b"), QStringLiteral("2"));
        EXPECT_EQ(get("window", "Dup"), QStringLiteral("dflt")); // its section went
        EXPECT_EQ(get("window", "left"), QStringLiteral("99"));
        EXPECT_EQ(get("Setting", "Single"), QStringLiteral("x")); // untouched keys as the file has them
    }
    const QByteArray batched = bytes();
    // The same keys and values, section by section; a section written anew
    // after its deletion may stand elsewhere.
    for (const char *section : {"Setting", "Fresh", "window"})
        for (const char *key : {"CanvasWidth", "NEWKEY", "Dup", "a", "b", "left", "Spaced", "Quoted", "Empty"}) {
            // Lookups work on the file on disk, so the two results take turns there: the batched
            // value is read first, the one-by-one bytes are put in for the comparison, and the
            // batched bytes go back for the next key.
            const QString batchedValue = get(section, key, "<none>");
            put(oneByOne);
            EXPECT_EQ(get(section, key, "<none>"), batchedValue) << section << " " << key;
            put(batched);
        }
    // The comparison by key cannot see comments or order, so this checks the bytes: the leading
    // comment is kept and the changed key stays in its place.
    EXPECT_TRUE(batched.startsWith("; a comment\r\n[Setting]\r\nCanvasWidth=640\r\n")) << batched.toStdString();
}
