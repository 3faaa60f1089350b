// Font, static text, edit text and text-settings tags: the bytes the
// format fixes, the layout, and a movie of Japanese texts in the stored
// Windows gothic read back and passed through the independent parser.
#include "IndependentParser.h"
#include "TestFiles.h"
#include "SWFTestUtil.h"
#include "ShapeDecoder.h"
#include "model/library/CharOutline.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertyText.h"
#include "platform/codepage.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagCSMTextSettings.h"
#include "swf/clsSWFTagDefineEditText.h"
#include "swf/clsSWFTagDefineFont.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/clsSWFTagPlaceObject.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

// A square of 100 units listed as three points without the closing edge back to (0, 0); the font
// test checks that the writer adds it.
CharOutline box(qint32 advance)
{
    CharOutline o;
    o.cellIncX = advance;
    OutlinePolygon p;
    p.curves.push_back({1, {{100, 0}, {100, 100}, {0, 100}}});
    o.polygons.push_back(p);
    return o;
}

// A font object with the given characters, each advancing its cell width.
std::shared_ptr<clsFontObject> fontOf(const QString &chars, qint32 advance = 512)
{
    // Glyph indices follow the order of adding, so in "ab" a is 0 and b is 1. The default advance
    // of 512 is half of the 1024-unit em and gives 120 twips at size 240.
    auto f = std::make_shared<clsFontObject>();
    for (QChar c : chars)
        f->AddGlyph(QString(c), box(advance));
    return f;
}

std::shared_ptr<clsSWFTagDefineText> textTag(const QString &text, std::shared_ptr<clsFontObject> font, int size = 240)
{
    auto t = std::make_shared<clsSWFTagDefineText>();
    t->m_fontID = 1;
    t->setID(2);
    t->FontSize = size;
    t->FontObject = std::move(font);
    t->setText(text);
    // A text with a place count of 0 is not written at all, so the helper counts one placement.
    t->IncPlaceCnt();
    return t;
}

// Returns the body without its header, or an empty array when Save wrote nothing. The two zero
// bytes appended are an end tag that closes the stream for readTags.
QByteArray body(clsSWFTag &t)
{
    mdlSWFTag out;
    t.Save(out);
    if (out.size() == 0)
        return {};
    return readTags(out.bytes() + QByteArray("\0\0", 2)).front().body;
}

struct TextRecord {
    int flags = 0, font = 0, x = 0, y = 0, height = 0;
    uint32_t color = 0;
    std::vector<std::pair<int, int>> glyphs; // index, advance
};

// Reads a static text body back into records, checking on the way that the matrix is the identity
// and that nothing follows the end byte. The glyph and advance bit widths stand once at the front
// and hold for all records.
std::vector<TextRecord> decodeText(const QByteArray &b, SWFRect &bounds)
{
    SWFReader r(b);
    r.GetUI(2);
    bounds = r.ReadRect();
    EXPECT_EQ(r.ReadMatrixRecord(), SWFMatrix{});
    const int gb = int(r.GetUI(1)), ab = int(r.GetUI(1));
    std::vector<TextRecord> out;
    for (;;) {
        // Glyph entries are packed in bits and may end inside a byte, while the next record starts
        // on a whole one.
        r.ByteAlign();
        const int flags = int(r.GetUI(1));
        if (flags == 0)
            break;
        TextRecord t;
        t.flags = flags;
        // Flag 8 covers both the font ID and the height, but the height comes last, after colour
        // and offsets, so the bit is tested twice.
        if (flags & 8)
            t.font = int(r.GetUI(2));
        // The four bytes are red, green, blue, alpha, read low byte first: opaque black is
        // 0xFF000000.
        if (flags & 4)
            t.color = r.GetUI(4);
        if (flags & 1)
            t.x = int(int16_t(r.GetUI(2)));
        if (flags & 2)
            t.y = int(int16_t(r.GetUI(2)));
        if (flags & 8)
            t.height = int(r.GetUI(2));
        const int n = int(r.GetUI(1));
        for (int i = 0; i < n; ++i) {
            const int index = int(r.GetBits(gb));
            // The index is unsigned and the advance signed, since negative spacing can make it
            // less than zero.
            t.glyphs.push_back({index, r.GetSBits(ab)});
        }
        out.push_back(t);
    }
    EXPECT_TRUE(r.atEnd());
    return out;
}

} // namespace

TEST(TextTags, EmptyAndUnplacedTexts)
{
    auto t = textTag(QString(), fontOf("a"));
    mdlSWFTag head;
    head.SetBytes(2, 2);
    head.WriteRect(0, 0, 0, 240);
    // An empty text still has the height of one line and a zero width. The advance width comes
    // from the font's glyphs, not from the text: 120 needs 7 bits and a sign.
    head.WriteMatrix(1, 1, 0, {0, 0}, {0, 0}, 0, 0);
    // One glyph bit, advances of 120 in 8 bits, and only the end byte.
    EXPECT_EQ(hexOf(body(*t)), hexOf(head.bytes()) + " 01 08 00");
    EXPECT_EQ(hexOf(head.bytes().right(2)), "02 00");
    auto none = textTag("a", fontOf("a"));
    // Takes back the placement counted by textTag.
    none->PlaceCnt = 0;
    EXPECT_TRUE(body(*none).isEmpty());
}

// An advance is cell width x size / 1024 plus the letter spacing: 512 x 240 / 1024 + 20 = 140.
TEST(TextTags, AdvancesLinesAndAlignment)
{
    auto t = textTag("ab\n\nb", fontOf("ab"));
    t->FontCharSpace = 20;
    t->FontLeading = 10;
    SWFRect bounds;
    const auto recs = decodeText(body(*t), bounds);
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].glyphs, (std::vector<std::pair<int, int>>{{0, 140}, {1, 140}}));
    EXPECT_EQ(recs[0].flags, 0x8F);
    EXPECT_EQ(recs[0].color, 0xFF000000u);
    // The empty line in between has no record of its own but still moves the next one down by a
    // line height and the leading.
    EXPECT_EQ(recs[1].y, 2 * (240 + 10));
    EXPECT_EQ(recs[1].height, 240);
    // Spacing after the last letter of a line does not count, so the width is 140 + 120 = 260.
    // Likewise three lines have two leadings between them.
    EXPECT_EQ(bounds, (SWFRect{0, 0, 260, 3 * 240 + 2 * 10}));

    // Right alignment ends each line at the width; centring halves the
    // difference toward zero; the widest line starts at 0 in all three.
    auto font = fontOf("abc", 512);
    for (int align : {0, 1, 2}) {
        auto a = textTag("abc\nab", font, 250); // advances 125
        a->Alignment = align;
        // Three letters give 3 x 125 - 2 x 120 = 135, two give 250 - 120 = 130. The 5 left over
        // becomes the start of the short line when right-aligned (1) and 2 when centred (2).
        a->FontCharSpace = -120;                // line widths 135 and 130
        const auto r = decodeText(body(*a), bounds);
        EXPECT_EQ(bounds.Xmax, 135);
        EXPECT_EQ(r[0].x, 0);
        EXPECT_EQ(r[1].x, align == 0 ? 0 : align == 1 ? 5 : 2) << align;
    }
    float x = 0, y = 0;
    auto c = textTag("ab\nb", fontOf("ab"));
    // Nothing is saved here, so the layout is run by hand before positions are asked for.
    c->LayoutText(true);
    // Letter 2 is the b of the second line, as the line break does not count: half of its advance
    // of 120, and half a line below 240.
    c->GetLetterCenter(2, x, y);
    EXPECT_FLOAT_EQ(x, 60);
    EXPECT_FLOAT_EQ(y, 360);
    int offset = 0, width = 0;
    c->GetWidth4FitMode(offset, width);
    EXPECT_EQ(offset, 0);
    // The width of the widest line, two letters of 120.
    EXPECT_EQ(width, 240);
    // A character without a glyph is an error, not a crash.
    auto missing = textTag("z", fontOf("a"));
    EXPECT_THROW(body(*missing), VantorError);
}

// A record holds at most 255 glyphs from SWF 7 and 127 below, so 300 letters split into 255 + 45
// or 127 + 127 + 46.
TEST(TextTags, LongLinesContinueInFurtherRecords)
{
    for (int target : {6, 7}) {
        TargetVersion tv(target);
        auto t = textTag(QString(300, QLatin1Char('a')), fontOf("a"));
        SWFRect bounds;
        const auto recs = decodeText(body(*t), bounds);
        const std::size_t run = target >= 7 ? 255 : 127;
        ASSERT_EQ(recs.size(), target >= 7 ? 2u : 3u);
        EXPECT_EQ(recs[0].glyphs.size(), run);
        // No font, colour or offset bits are set, so the record inherits all of them from the one
        // before.
        EXPECT_EQ(recs[1].flags, 0x80); // goes on at the pen
        std::size_t total = 0;
        for (const auto &r : recs)
            total += r.glyphs.size();
        EXPECT_EQ(total, 300u);
    }
}

// For both tags the exact bytes are compared, as a wrong flag or field order would shift all that
// follows.
TEST(TextTags, TextSettingsAndEditTextBytes)
{
    clsPropertyText def;
    def.setblFlashType(true);
    def.setThickness(50);
    def.setSharpness(-25);
    clsSWFAdmin movie;
    auto csm = movie.GetNewCSMTextSettings(3, def);
    mdlSWFTag out;
    csm->Save(out);
    // 8C 12 is the short header: 74 x 64 + 12. After the ID and the flag byte come two floats: a
    // thickness of 50 is stored as 100.0 and a sharpness of -25 as -100.0, then a zero byte.
    EXPECT_EQ(hexOf(out.bytes()), "8C 12 03 00 40 00 00 C8 42 00 00 C8 C2 00");

    struct Case {
        const char *what;
        int target;
        std::function<void(clsSWFTagDefineEditText &)> set;
        const char *bytes;
    } cases[] = {
        {"auto size, black, empty", 6, [](clsSWFTagDefineEditText &) {}, "01 00 08 00 00 40 00"},
        {"auto size below SWF 6", 4, [](clsSWFTagDefineEditText &) {}, "01 00 08 00 00 00 00"},
        {"100 x 20 px, red, font, text", 6,
         [](clsSWFTagDefineEditText &e) {
             e.blAutoSize = false;
             e.Width = 2000;
             e.height = 400;
             // Red is the low byte of the colour, and is written first, followed by an opaque
             // alpha. Black is left out, as the first case shows.
             e.setFontColor(0xFF);
             e.m_fontID = 1;
             e.FontSize = 240;
             e.blUseOutLines = true;
             // The line break is written as a single 0A, and the text follows the empty variable
             // name.
             e.setInitialText("a\r\nb");
             e.blReadOnly = true;
         },
         // RECT (0, 2000, 0, 400) | HasText, ReadOnly, HasTextColor, HasFont | UseOutlines
         "01 00 60 00 3E 80 00 0C 80 8D 01 01 00 F0 00 FF 00 00 FF 00 61 0A 62 00"},
        {"leading 10 twips: the layout block", 6,
         [](clsSWFTagDefineEditText &e) {
             // A leading other than 0 turns on the layout block: alignment, two margins, indent
             // and leading, nine bytes with 0A 00 at the end. The name comes after it.
             e.FontLeading = 10;
             e.VariableName = "v";
         },
         "01 00 08 00 00 60 00 00 00 00 00 00 00 0A 00 76 00"},
    };
    for (const Case &c : cases) {
        TargetVersion tv(c.target);
        clsSWFTagDefineEditText e;
        e.setID(1);
        c.set(e);
        EXPECT_EQ(hexOf(body(e)), c.bytes) << c.what;
    }
    // A Japanese variable name: UTF-8 from SWF 6, the ANSI code page below.
    for (int target : {4, 6}) {
        TargetVersion tv(target);
        clsSWFTagDefineEditText e;
        e.VariableName = QString::fromUtf8("変数");
        // With no initial text the name ends the body: two characters of three bytes or two bytes,
        // and the closing zero.
        EXPECT_EQ(hexOf(body(e).right(target >= 6 ? 7 : 5)), target >= 6 ? "E5 A4 89 E6 95 B0 00" : "95 CF 90 94 00");
    }
}

// A device font has a name and no glyphs. From SWF 6 the name is UTF-8 with the wide-code flag and
// a language code, 1 for Latin and 2 for Japanese; below, the flag itself tells ANSI (10) from
// Shift-JIS (40) and the language stays 0. The last 02 00 is the offset of an empty code table,
// just past the offset itself.
TEST(FontTags, DeviceAndEmbeddedFontBytes)
{
    struct Case {
        const char *name;
        int target;
        const char *bytes;
    } cases[] = {
        {"_sans", 6, "01 00 04 01 05 5F 73 61 6E 73 00 00 02 00"},
        {"_sans", 4, "01 00 10 00 05 5F 73 61 6E 73 00 00 02 00"},
        {"_ゴシック", 6, "01 00 04 02 0D 5F E3 82 B4 E3 82 B7 E3 83 83 E3 82 AF 00 00 02 00"},
        {"_ゴシック", 4, "01 00 40 00 09 5F 83 53 83 56 83 62 83 4E 00 00 02 00"},
    };
    for (const Case &c : cases) {
        TargetVersion tv(c.target);
        clsSWFTagDefineFont f;
        f.setID(1);
        f.FontName = QString::fromUtf8(c.name);
        f.FontObject = std::make_shared<clsFontObject>();
        EXPECT_EQ(hexOf(body(f)), c.bytes) << c.name << " " << c.target;
    }
    clsSWFTagDefineFont empty;
    // Neither a device name nor a font object, so there is nothing to write.
    empty.FontName = "Face";
    EXPECT_TRUE(body(empty).isEmpty());

    for (int target : {4, 6}) {
        TargetVersion tv(target);
        for (const QString chars : {QStringLiteral("abc"), QString::fromUtf8("aあ")}) {
            clsSWFTagDefineFont f;
            f.setID(1);
            f.FontName = "Face";
            f.FontCharSpace = 16;
            f.FontObject = fontOf(chars, 500);
            const QByteArray b = body(f);
            SWFReader r(b);
            EXPECT_EQ(r.GetUI(2), 1u);
            const int flags = int(r.GetUI(1));
            // Codes take two bytes from SWF 6, and below that as soon as one character does not
            // fit a byte. The size test picks out the second string.
            const bool wide = target >= 6 || chars.size() == 2;
            EXPECT_EQ(flags, 0x88 | (wide ? 0x04 : 0));
            EXPECT_EQ(r.GetUI(1), target >= 6 ? 2u : 0u);
            r.GetBytes(int(r.GetUI(1)));
            const int n = int(r.GetUI(2));
            EXPECT_EQ(n, chars.size());
            // The offsets count from the start of their own table. There is one more than there
            // are glyphs, and the last points at the code table.
            const int table = r.BytePos;
            std::vector<uint32_t> offsets;
            for (int i = 0; i <= n; ++i)
                offsets.push_back(r.GetUI(4));
            EXPECT_EQ(offsets[0], uint32_t(4 * n + 4));
            for (int i = 0; i < n; ++i) {
                r.BytePos = table + int(offsets[std::size_t(i)]);
                // Setting BytePos does not touch the bit position, so it is put back to the top
                // bit before bits are read.
                r.BitPos = 7;
                ShapeDecoder d(r, 3);
                const auto recs = d.records();
                // One record that sets the fill, the three edges of the box and the closing edge
                // back to (0, 0).
                ASSERT_EQ(recs.size(), 5u);
                EXPECT_EQ(recs[0].fill0, 1);
                EXPECT_EQ(recs[4].x, 0);
                EXPECT_EQ(recs[4].y, 0);
            }
            r.ByteAlign();
            // Reading the last glyph to its end must land exactly on the code table, with no gap
            // or overlap.
            EXPECT_EQ(r.BytePos, table + int(offsets.back()));
            for (QChar c : chars)
                EXPECT_EQ(wide ? r.GetUI(2) : r.GetUI(1),
                          target >= 6 ? c.unicode() : clsFontObject::GlyphCode(c, true));
            EXPECT_EQ(r.GetUI(2), 0u);    // ascent
            EXPECT_EQ(r.GetUI(2), 1024u); // descent
            EXPECT_EQ(r.GetUI(2), 0u);
            // The font's letter spacing is part of the stored advance: 500 + 16.
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(r.GetUI(2), 516u);
            // Glyph bounds are written as empty rectangles, and the kerning count after them is 0.
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(hexOf(r.GetBytes(2)), "08 00");
            EXPECT_EQ(r.GetUI(2), 0u);
            EXPECT_TRUE(r.atEnd());
        }
    }
}

namespace {
// A movie of one static and one edit text in the stored Windows gothic,
// and a device-font field.
QByteArray japaneseMovie(int ver, std::shared_ptr<clsFontAdmin> &admin)
{
    TargetVersion tv(ver);
    admin = std::make_shared<clsFontAdmin>();
    // Below SWF 5 the glyph codes are Shift-JIS. The sort in the test below uses the same
    // condition, since the two encodings order characters differently.
    admin->setblSJis(ver < 5);
    const QString face = QString::fromUtf8("ＭＳ ゴシック");
    clsPropertyText st, dyn;
    for (clsPropertyText *t : {&st, &dyn}) {
        t->setFontName(face);
        t->setFontSize(24);
        t->setInitialText(QString::fromUtf8("日本語のテキスト\r\nSWF 8"));
        t->setFontColor(0x3366CC);
    }
    dyn.setblDynamic(true);
    dyn.setInitialText(QString::fromUtf8("入力"));
    // These digits do not occur in the initial text, but the field may show them later, so they
    // must be embedded too.
    dyn.setDefineText(QStringLiteral("0123"));
    dyn.setVariableName(QStringLiteral("score"));
    clsPropertyText device;
    device.setFontName(QStringLiteral("_sans"));
    device.setFontSize(12);
    device.setblDynamic(true);
    device.setInitialText(QStringLiteral("device"));
    // The glyphs of all texts are collected before a tag is made. The first two texts share one
    // face and thus one font, which has to hold the characters of both.
    for (const clsPropertyText *t : {&st, &dyn, &device})
        admin->SetOutLine(*t);
    clsSWFAdmin movie;
    movie.Ver = ver;
    movie.FontAdmin = admin;
    movie.SetDimension(0, 8000, 0, 4000, 0);
    movie.InitSWF();
    movie.setFrameCount(2);
    auto text = movie.GetNewText(2, st);
    movie.AddTag(1, text, true);
    if (ver >= 8)
        movie.AddTag(1, movie.GetNewCSMTextSettings(text->ID(), st), true);
    auto edit = movie.GetNewEditText(dyn);
    movie.AddTag(2, edit, true);
    auto field = movie.GetNewEditText(device);
    movie.AddTag(2, field, true);
    int depth = 1;
    // The static text is placed in frame 1 and the two fields in frame 2, at depths 1 to 3.
    for (int id : {text->ID(), edit->ID(), field->ID()}) {
        auto p = std::make_shared<clsSWFTagPlaceObject>();
        p->PlaceID = id;
        p->depth = depth++;
        movie.AddPlaceObj(id == text->ID() ? 1 : 2, p);
    }
    return movie.SaveToBytes();
}
} // namespace

TEST(FontTags, AJapaneseTextEmbedsItsGlyphsInCodeOrderAndPassesTheIndependentParser)
{
    QTemporaryDir dir;
    for (int ver : {4, 6, 8}) {
        SCOPED_TRACE(ver);
        std::shared_ptr<clsFontAdmin> admin;
        const QByteArray bytes = japaneseMovie(ver, admin);
        ASSERT_EQ(admin->FontCount(), 2);
        SWFReader r;
        r.LoadMovie(bytes);
        const auto tags = readTags(r);
        std::vector<int> codes;
        for (const Tag &t : tags)
            codes.push_back(t.code);
        // Font 1 before the first frame's text, font 2 after its ShowFrame.
        std::vector<int> want;
        if (ver >= 8)
            want.push_back(69);
        // A font is written just ahead of the first text that uses it. Versions from 8 add the
        // file attributes (69) in front and the text settings (74) after the text, which shifts
        // the indices used below by one and then two.
        want.insert(want.end(), {48, 33});
        if (ver >= 8)
            want.push_back(74);
        want.insert(want.end(), {26, 1, 48, 37, 37, 26, 26, 1, 0});
        ASSERT_EQ(codes, want);
        const Tag &font = tags[ver >= 8 ? 1 : 0];
        SWFReader f(font.body);
        EXPECT_EQ(f.GetUI(2), 1u);
        f.GetUI(1);
        f.GetUI(1);
        EXPECT_EQ(f.GetString(ver, int(f.GetUI(1)), true), QString::fromUtf8("ＭＳ ゴシック"));
        const int n = int(f.GetUI(2));
        // The static text without its line break, the field's initial text and the digits set
        // through setDefineText.
        const QString chars = QString::fromUtf8("日本語のテキストSWF 8入力0123");
        QString distinct;
        for (QChar c : chars)
            if (!distinct.contains(c))
                distinct += c;
        ASSERT_EQ(n, distinct.size());
        EXPECT_EQ(admin->FontObject(1)->FontMap().size(), n);
        const int table = f.BytePos;
        // Entry n of the offset table, the one after the last glyph, leads to the code table.
        // BitPos is reset as the jump moves whole bytes only.
        f.BytePos = table + int(SWFReader(font.body.mid(table + 4 * n, 4)).GetUI(4));
        f.BitPos = 7;
        std::vector<uint32_t> codesWritten;
        for (int i = 0; i < n; ++i)
            codesWritten.push_back(f.GetUI(2));
        // The player looks characters up by code, and the format asks for ascending order.
        EXPECT_TRUE(std::is_sorted(codesWritten.begin(), codesWritten.end()));
        QString back;
        // Below SWF 6 a code is in the ANSI code page: one above 255 is a double-byte character
        // with its lead byte in the high half, so the bytes are put back in that order before
        // decoding.
        for (uint32_t c : codesWritten)
            back += ver >= 6 ? QString(QChar(char16_t(c)))
                             : codepage::fromAnsi(c > 255 ? QByteArray().append(char(c >> 8)).append(char(c))
                                                    : QByteArray(1, char(c)));
        QString sorted = distinct;
        std::sort(sorted.begin(), sorted.end(), [ver](QChar a, QChar b) {
            return clsFontObject::GlyphCode(a, ver < 5) < clsFontObject::GlyphCode(b, ver < 5);
        });
        EXPECT_EQ(back, sorted);
        // The device font's field names it and embeds nothing.
        const Tag &device = tags[std::size_t(ver >= 8 ? 6 : 4)];
        EXPECT_EQ(SWFReader(device.body).GetUI(2), 2u);

        // The external parser is used from SWF 6 on. Moving on to the next version instead of
        // skipping keeps the checks above running for all three.
        if (swfparserPath().isEmpty() || ver < 6)
            continue;
        const QString path = dir.filePath(QStringLiteral("text%1.swf").arg(ver));
        vantor::testing::writeTestFile(path, bytes);
        const QString out = parseIndependently(path);
        EXPECT_TRUE(out.contains(QLatin1String("DefineFont2")));
        EXPECT_TRUE(out.contains(QLatin1String("DefineText2")));
        EXPECT_TRUE(out.contains(QLatin1String("DefineEditText")));
    }
}
