// The embedded fonts: keys, glyphs in code order (Japanese included, in
// either mode), re-sorting, glyph outlines as shape records, first frames,
// and the outlines of a text definition.
#include "model/library/CharOutline.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertyText.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {
CharOutline square(qint32 advance)
{
    CharOutline o;
    o.cellIncX = advance;
    OutlinePolygon p;
    p.startX = 0;
    p.startY = 0;
    p.curves.push_back({1, {{100, 0}, {100, 100}, {0, 100}}});
    o.polygons.push_back(p);
    return o;
}

std::shared_ptr<clsPropertyText> textOf(const QString &face, const QString &text, bool bold = false)
{
    auto t = std::make_shared<clsPropertyText>();
    t->setFontName(face);
    t->setInitialText(text);
    t->setFontBold(bold);
    t->setFontSize(12);
    return t;
}
} // namespace

TEST(FontAdmin, KeysIndexesAndDeviceFonts)
{
    EXPECT_EQ(clsFontAdmin::MkFontName("Gothic", true, true), "Gothic_BoIt");
    EXPECT_EQ(clsFontAdmin::MkFontName("Gothic", false, false), "Gothic_");
    EXPECT_EQ(clsFontAdmin::MkFontName("Gothic", false, true), "Gothic_It");
    clsFontAdmin admin;
    admin.SetOutLine(*textOf("_sans", "abc"));
    ASSERT_EQ(admin.FontCount(), 1);
    EXPECT_EQ(admin.FontObject(1)->GlyphCount(), 0);
    admin.CinFontObject("Face_");
    admin.CinFontObject("Face_Bo");
    EXPECT_EQ(admin.GetIndex("FACE_BO"), 3);
    EXPECT_EQ(admin.GetIndex("Other_"), 4);
    EXPECT_EQ(admin.CinFontObject("face_"), admin.FontObject(2));
    EXPECT_EQ(admin.FontName(2), "Face_");
}

TEST(FontAdmin, TextsInTurnInTwoFacesAddEachCharacterOnceToItsOwnFace)
{
    clsFontAdmin admin;
    admin.SetOutLine(*textOf("FaceA", "ab"));
    admin.SetOutLine(*textOf("FaceA", "ba"));
    admin.SetOutLine(*textOf("FaceB", "bc"));
    // Back to the first face: what it holds is known again, the new one added.
    admin.SetOutLine(*textOf("FaceA", "abd"));
    admin.SetOutLine(*textOf("FaceA", "ab", true));
    // A character its object was given beside the texts is not added again.
    admin.FontObject(admin.GetIndex("FaceA_"))->AddGlyph("e", square(1));
    admin.SetOutLine(*textOf("FaceA", "ea"));
    admin.SetOutLine(*textOf("FaceB", "cb\r\nc"));
    ASSERT_EQ(admin.FontCount(), 3);
    EXPECT_EQ(admin.FontObject(admin.GetIndex("FaceA_"))->FontMap(), "abde");
    EXPECT_EQ(admin.FontObject(admin.GetIndex("FaceB_"))->FontMap(), "bc");
    EXPECT_EQ(admin.FontObject(admin.GetIndex("FaceA_Bo"))->FontMap(), "ab");
}

TEST(FontAdmin, GlyphsKeepCodeOrderAndResortWithTheMode)
{
    clsFontObject f;
    for (const char *c : {"c", "a", "b"})
        f.AddGlyph(QString::fromLatin1(c), square(int(*c)));
    EXPECT_EQ(f.FontMap(), "abc");
    EXPECT_EQ(f.GetFontIndex("c"), 3);
    EXPECT_EQ(f.FontData(1)->CellIncX, 'a');
    EXPECT_EQ(f.GetFontIndex("z"), 0);

    clsFontObject k;
    k.AddGlyph(QString::fromUtf8("ア"), square(1));
    k.AddGlyph(QString::fromUtf8("ｱ"), square(2));
    EXPECT_EQ(k.FontMap(), QString::fromUtf8("アｱ"));
    k.setblSJis(true); // 0xB1 before 0x8341
    EXPECT_EQ(k.FontMap(), QString::fromUtf8("ｱア"));
    EXPECT_EQ(k.FontData(1)->CellIncX, 2);
    k.setblSJis(false);
    EXPECT_EQ(k.FontMap(), QString::fromUtf8("アｱ"));
    EXPECT_EQ(k.FontData(1)->CellIncX, 1);
}

TEST(FontAdmin, OutlinesBecomeShapeRecords)
{
    CharOutline o;
    OutlinePolygon p;
    p.startX = -3;
    p.startY = 10;
    p.curves.push_back({2, {{0, 0}, {4, 5}}});         // one curve
    p.curves.push_back({2, {{-3, 7}, {0, 9}, {2, 2}}}); // two, anchor between
    p.curves.push_back({3, {{1, 1}, {2, 2}, {3, 3}}});  // not drawn
    o.polygons.push_back(p);
    clsFontObject f;
    f.AddGlyph("x", o);
    const auto &recs = *f.FontData(1)->tagShapeRecords->colShapeRecords();
    ASSERT_EQ(recs.Count(), 5);
    const auto &head = static_cast<const clsSWFTShapeStyleChange &>(*recs.Item(1));
    EXPECT_EQ(head.FillStyle0(), 1);
    EXPECT_EQ(head.MoveX(), -3);
    const auto &c2 = static_cast<const clsSWFTShapeCurveEdge &>(*recs.Item(3));
    EXPECT_EQ(c2.AnchorX, -1); // (-3 + 0) \ 2 toward zero
    EXPECT_EQ(c2.AnchorY, 8);
    const auto &close = static_cast<const clsSWFTShapeStraightEdge &>(*recs.Item(5));
    EXPECT_EQ(close.DrawX, -3);
    EXPECT_EQ(close.DrawY, 10);

    // Ending on the start: no closing line.
    clsFontObject g;
    g.AddGlyph("y", square(1)); // ends at (0,100), start (0,0): closed by a line
    EXPECT_EQ(g.FontData(1)->tagShapeRecords->colShapeRecords()->Count(), 5);
    CharOutline closed = square(1);
    closed.polygons[0].curves[0].points.push_back({0, 0});
    clsFontObject h;
    h.AddGlyph("z", closed);
    EXPECT_EQ(h.FontData(1)->tagShapeRecords->colShapeRecords()->Count(), 5);
}

TEST(FontAdmin, AuthorFrameKeepsTheEarliest)
{
    clsFontObject f;
    for (int frame : {5, 3, 7})
        f.setAuthorFrame(frame);
    EXPECT_EQ(f.AuthorFrame(), 3);
    f.InitAuthorFrame();
    f.setAuthorFrame(7);
    EXPECT_EQ(f.AuthorFrame(), 7);
}

TEST(FontAdmin, ATextInIpaGothicStoredAsMsGothicEmbedsItsCharactersInCodeOrder)
{
    const QString face = QString::fromUtf8("ＭＳ ゴシック");
    const QString text = QString::fromUtf8("ゴシck\r\nあAé字a");
    for (bool sjis : {false, true}) {
        clsFontAdmin admin;
        admin.setblSJis(sjis);
        auto t = textOf(face, text);
        t->setblDynamic(false);
        t->setDefineText("Z"); // only dynamic texts embed these
        admin.SetOutLine(*t);
        ASSERT_EQ(admin.FontCount(), 1);
        const auto &font = *admin.FontObject(1);
        EXPECT_EQ(font.FontName, face + "_");
        // Every distinct character once, no line breaks, in ascending code.
        QString want = QString::fromUtf8("ckあAé字aゴシ");
        std::sort(want.begin(), want.end(),
                  [sjis](QChar a, QChar b) { return clsFontObject::GlyphCode(a, sjis) < clsFontObject::GlyphCode(b, sjis); });
        EXPECT_EQ(font.FontMap(), want) << "sjis " << sjis;
        // The glyphs are real outlines of the Japanese font, in the 1024 cell.
        const auto &kana = *font.FontData(font.GetFontIndex(QString::fromUtf8("あ")));
        EXPECT_EQ(kana.CellIncX, 952);
        EXPECT_GT(kana.tagShapeRecords->colShapeRecords()->Count(), 10);
        EXPECT_GE(kana.tagShapeRecords->XMin, 0);
        EXPECT_LE(kana.tagShapeRecords->YMax, 1024);
        // A character is fetched once.
        admin.SetOutLine(*textOf(face, QString::fromUtf8("あa")));
        EXPECT_EQ(font.GlyphCount(), 9);
        t->setblDynamic(true);
        admin.SetOutLine(*t);
        EXPECT_EQ(font.GlyphCount(), 10);
    }
}

TEST(FontAdmin, UnicodeModeFetchesCharactersOutsideTheAnsiCodePage)
{
    const QString face = QStringLiteral("IPAGothic");
    CharOutline e, q, qs;
    const CharFontDescription font = MakeFontDescription(face, 1024, false, false);
    GetCharOutline(e, QString::fromUtf8("é"), font, true);
    GetCharOutline(q, QStringLiteral("?"), font, true);
    GetCharOutline(qs, QString::fromUtf8("é"), font, false);
    ASSERT_FALSE(e.polygons.empty());
    EXPECT_NE(e.polygonCount() == q.polygonCount() && e.cellIncX == q.cellIncX &&
                  e.polygons[0].startX == q.polygons[0].startX,
              true);
    // In Shift_JIS mode a character the code page lacks is drawn as "?".
    EXPECT_EQ(qs.polygonCount(), q.polygonCount());
    EXPECT_EQ(qs.polygons[0].startX, q.polygons[0].startX);
    // Glyph coordinates: y down from the cell top, the baseline at the ascent.
    CharOutline base;
    GetCharOutline(base, QStringLiteral("_"), font, true);
    ASSERT_FALSE(base.polygons.empty());
    EXPECT_GE(base.polygons[0].startY, base.tmAscent - 10);
    CharOutline none;
    GetCharOutline(none, QStringLiteral("a"), MakeFontDescription(face, 1, false, false));
    EXPECT_TRUE(none.character.isEmpty());
}

TEST(TextDefinition, MakeOutlinesGivesOneOutlinePerDistinctCharacter)
{
    auto t = textOf(QStringLiteral("IPAGothic"), QStringLiteral("abXa\r\nb\rX\nc"));
    t->MakeOutlines();
    ASSERT_EQ(t->CharOutlines().size(), 4u);
    EXPECT_EQ(t->CharOutlines()[2]->character, "X");
    EXPECT_EQ(t->TextIndexes(), (std::vector<qint32>{0, 1, 2, 0, -1, 1, -1, 2, -1, 3}));
    // At the text's size, in 1024ths of it: the same outline as the cell.
    EXPECT_EQ(t->CharOutlines()[0]->font.height, 240);
    t->setInitialText(QString());
    t->MakeOutlines();
    EXPECT_TRUE(t->TextIndexes().empty());
    EXPECT_TRUE(t->CharOutlines().empty());
}
