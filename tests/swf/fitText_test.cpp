// Text on a path: one letter tag per distinct character, one layer per
// letter standing at its centre's point along the outline, spaced evenly or
// aligned, turned along the path, moved by the base position.
#include "FakeAuthoring.h"
#include "HalfAdvanceFont.h"
#include "IndependentParser.h"
#include "SWFTestUtil.h"
#include "foundation/AppFolder.h"
#include "import/vector/clsVectorData.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "player/SwfMovie.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/clsSWFTagPlaceObject.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

const QString kFace = QStringLiteral("Fit");

// A vector symbol whose first shape is the polyline (pixels).
SymbolPtr pathSymbol(const std::vector<POINT> &pts)
{
    // Points are pixels and the records take twips, so each coordinate is multiplied by 20. The
    // first point only moves the pen: one point therefore gives a shape with no edge, and a closed
    // outline must repeat its first point at the end.
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(SymbolTypeCode::Vector);
    auto data = std::make_shared<clsVectorData>();
    auto shape = std::make_shared<clsVectorData2>();
    bool first = true;
    for (const POINT &p : pts) {
        if (first)
            shape->inSWFTShapeRecords->MovePenTo(p.x * 20, p.y * 20);
        else
            shape->inSWFTShapeRecords->DrawLineTo(p.x * 20, p.y * 20);
        first = false;
    }
    data->colShapeData->Add(shape);
    auto v = s->PropertyAs<clsPropertyVector>();
    v->setInVector(data);
    // The symbol's size is fixed and does not follow the points, so a test can tell it apart from
    // the path's length.
    v->setWidth(300);
    v->setHeight(200);
    return s;
}

// Holds what one fitted text needs. The fake's root keeps the address of the movie member, so a
// FitMovie must stay where it was built. A test changes settings on text first, then calls
// build(), and only then letters(), which reads the sprite symbol held by text.
struct FitMovie {
    AuthoringScope scope;
    std::shared_ptr<clsFontAdmin> fonts = std::make_shared<clsFontAdmin>();
    clsSWFAdmin movie;
    clsPropertyText text;

    // Every glyph advances half the text size: 200 twips at 20 px.
    explicit FitMovie(const QString &initial, const SymbolPtr &path)
    {
        // Glyphs are added for the characters of the initial text only, so a test needing other
        // characters builds a new FitMovie.
        vantor::testing::addHalfAdvanceGlyphs(*fonts, kFace, initial);
        text.setFontName(kFace);
        text.setFontSize(20);
        text.setInitialText(initial);
        text.setFitShapeSymbol(path);
        text.setFitShapeScaleX(1);
        text.setFitShapeScaleY(1);
        // With 1 the letter's centre stands on the path itself; 0 and 2 move it half the text size
        // to either side.
        text.setEBasePos(1);
        movie.FontAdmin = fonts;
        movie.SetDimension(0, 8000, 0, 8000, 0);
        movie.InitSWF();
        movie.setFrameCount(1);
        scope.fake->root = &movie;
    }

    std::shared_ptr<clsSWFTagDefineSprite> build() { return movie.GetNewFitText(1, 2, text); }

    // Each letter layer's element: x, y (pixels), angle, and its character ID.
    struct Letter {
        float x, y, angle;
        int id;
    };
    // Gives one entry per layer in layer order, which the tests compare with the order of the
    // letters in the text. Repeated characters give separate entries with the same id.
    std::vector<Letter> letters() const
    {
        std::vector<Letter> out;
        for (const auto &layer : *text.inSprite()->colLayer()) {
            const auto e = layer->Object(1)->Element();
            out.push_back({e->X(), e->Y(), e->Angle(), AsSymbolData(layer->SymbolData())->DefineID()});
        }
        return out;
    }
    int countTags(int code) const
    {
        int n = 0;
        // Frame() is called on a non-const movie, hence the cast; the loop only reads. Each
        // matching tag adds 1, as the comparison converts to an int.
        for (const auto &t : const_cast<clsSWFAdmin &>(movie).Frame(1).colDefineTag)
            n += t->TagNum() == code;
        return n;
    }
};

} // namespace

TEST(FitText, EqualCharactersShareOneLetterTag)
{
    // The version decides whether text settings are written: 8 gives one per letter tag, while the
    // next test expects none at 7.
    TargetVersion v(8);
    FitMovie f("aba", pathSymbol({{0, 0}, {200, 0}}));
    auto tag = f.build();
    // Font 1, the measuring text 2 (never written), a 3, b 4, the sprite 5.
    EXPECT_EQ(tag->ID(), 5);
    EXPECT_EQ(f.countTags(33), 2);
    EXPECT_EQ(f.countTags(74), 2); // a CSMTextSettings per letter tag
    const auto l = f.letters();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].id, 3);
    EXPECT_EQ(l[1].id, 4);
    EXPECT_EQ(l[2].id, 3);
    ASSERT_TRUE(f.text.inSprite());
    // The width is that of the path symbol, not the 200 pixels the line covers.
    EXPECT_EQ(f.text.inSprite()->Width(), 300);
    const auto e = f.text.inSprite()->colLayer()->Item(1)->Object(1)->Element();
    EXPECT_FLOAT_EQ(e->OffsetX(), 5);  // half the letter's 200 twips, in pixels
    EXPECT_FLOAT_EQ(e->OffsetY(), 10); // half the text size

    // The letter tags are in frame 1 after build(), but the sprite is added and placed here so
    // that the saved movie holds it for the parser to find.
    f.movie.AddTag(1, tag, true);
    auto place = std::make_shared<clsSWFTagPlaceObject>();
    place->PlaceID = tag->ID();
    place->depth = 1;
    f.movie.AddPlaceObj(1, place);
    QString error;
    auto m = SwfMovie::parse(f.movie.SaveToBytes(), &error);
    ASSERT_TRUE(m) << error.toStdString();
    auto *sprite = m->characterAs<SwfSpriteChar>(5, SwfCharacter::Sprite);
    ASSERT_TRUE(sprite);
    ASSERT_EQ(sprite->timeline.frames[0].size(), 3);
    EXPECT_EQ(sprite->timeline.frames[0][2].place.charId, 3);
    EXPECT_FALSE(m->character(2)); // the measuring text

    const QString dump = dumpIndependently(f.movie, "fit.swf");
    if (dump.isNull())
        GTEST_SKIP() << "swfparser is not installed";
    EXPECT_EQ(dump.count(QLatin1String("DefineText2")), 2) << dump.toStdString();
}

TEST(FitText, SpacingAndAlignmentPlaceTheLetterCentres)
{
    TargetVersion v(7);
    // Neighbouring centres stand 10 pixels apart unless spaced evenly, so "abc" spans 20. Right
    // starts at 200 - 20 = 180. Centred on a 10 pixel path it starts at (10 - 20) / 2 = -5: the
    // start may lie before the path, but the third centre, due at 15, is held at the end, 10.
    struct Case {
        const char *what;
        std::vector<POINT> path;
        bool even, opposite;
        int alignment;
        QString text;
        std::vector<float> xs; // pixels
    } cases[] = {
        {"even, open", {{0, 0}, {200, 0}}, true, false, 0, "abc", {0, 100, 200}},
        {"even, one letter", {{0, 0}, {200, 0}}, true, false, 0, "a", {0}},
        {"left", {{0, 0}, {200, 0}}, false, false, 0, "abc", {0, 10, 20}},
        {"right", {{0, 0}, {200, 0}}, false, false, 1, "abc", {180, 190, 200}},
        {"centre, longer than the path", {{0, 0}, {10, 0}}, false, false, 2, "abc", {-5, 5, 10}},
        {"past the end", {{0, 0}, {10, 0}}, false, false, 0, "abcd", {0, 10, 10, 10}},
        {"opposite", {{0, 0}, {200, 0}}, true, true, 0, "abc", {200, 100, 0}},
        {"line feeds dropped", {{0, 0}, {200, 0}}, true, false, 0, "a\r\nb", {0, 200}},
    };
    for (const Case &c : cases) {
        FitMovie f(c.text, pathSymbol(c.path));
        f.text.setblFitEven(c.even);
        f.text.setblFitOpposite(c.opposite);
        f.text.setAlignment(c.alignment);
        f.build();
        const auto l = f.letters();
        // A wrong count ends the whole test here, before the loop can index past either list.
        ASSERT_EQ(l.size(), c.xs.size()) << c.what;
        for (std::size_t i = 0; i < l.size(); ++i) {
            EXPECT_NEAR(l[i].x, c.xs[i], 0.1) << c.what << " letter " << i;
            EXPECT_NEAR(l[i].y, 0, 0.1) << c.what << " letter " << i;
        }
        EXPECT_EQ(f.countTags(74), 0) << c.what; // no text settings below SWF 8
    }
}

TEST(FitText, OnAClosedPathTheLastCentreStandsOneGapBeforeTheEnd)
{
    FitMovie f("abc", pathSymbol({{0, 0}, {200, 0}, {200, 200}, {0, 0}}));
    f.text.setblFitEven(true);
    f.build();
    const double total = 400 + 200 * std::sqrt(2.0);
    // The gap from the last letter round to the first counts too, so three letters share three
    // gaps: (682.84 - 20) / 3 = 220.95.
    const double gap = (total - 20) / 3; // pixels: centres span 20
    const auto l = f.letters();
    ASSERT_EQ(l.size(), 3u);
    // The third centre: 20 + 2 gaps along, on the diagonal back to the start.
    const double along = 20 + 2 * gap - 400;
    // The diagonal runs from (200, 200) to the origin, so x and y fall equally. The centre is
    // 461.90 along, 61.90 into the diagonal, giving 200 - 43.77 = 156.23 for both.
    EXPECT_NEAR(l[2].x, 200 - along / std::sqrt(2.0), 0.2);
    EXPECT_NEAR(l[2].y, 200 - along / std::sqrt(2.0), 0.2);
    EXPECT_NEAR(total - (20 + 2 * gap), gap, 1e-6);
}

TEST(FitText, LettersTurnAlongThePathAndMoveByTheBasePosition)
{
    // The single letter stands at the path's start, the origin, so its position is the base shift
    // itself. The shift turns with the letter: (0, 10) turned by 90 degrees becomes (-10, 0).
    struct Case {
        const char *what;
        POINT to;
        bool turn;
        int basePos;
        float angle, dx, dy;
    } cases[] = {
        {"heading right, turned", {200, 0}, true, 1, 0, 0, 0},
        {"heading down, turned", {0, 200}, true, 1, 90, 0, 0},
        {"heading left, turned", {-200, 0}, true, 1, 180, 0, 0},
        {"heading up, turned", {0, -200}, true, 1, -90, 0, 0},
        {"not turned, top on the path", {200, 0}, false, 0, 0, 0, 10},
        {"not turned, bottom on the path", {200, 0}, false, 2, 0, 0, -10},
        {"turned down, top on the path", {0, 200}, true, 0, 90, -10, 0},
    };
    for (const Case &c : cases) {
        FitMovie f("a", pathSymbol({{0, 0}, c.to}));
        f.text.setblFitAngle(c.turn);
        f.text.setEBasePos(c.basePos);
        f.build();
        const auto l = f.letters();
        ASSERT_EQ(l.size(), 1u);
        EXPECT_NEAR(l[0].angle, c.angle, 1e-3) << c.what;
        EXPECT_NEAR(l[0].x, c.dx, 1e-3) << c.what;
        EXPECT_NEAR(l[0].y, c.dy, 1e-3) << c.what;
    }
}

TEST(FitText, ATextOfManyDistinctCharactersPlacesEveryLetter)
{
    // All 600 characters differ, so each needs its own tag. IDs 1 and 2 go to the font and the
    // measuring text, the letters take 3 to 602, and the sprite follows with 603.
    QString many;
    for (int i = 0; i < 600; ++i)
        many += QChar(0x4E00 + i);
    FitMovie f(many, pathSymbol({{0, 0}, {200, 0}}));
    f.text.setblFitEven(true);
    auto tag = f.build();
    EXPECT_EQ(f.countTags(33), 600);
    const auto l = f.letters();
    ASSERT_EQ(l.size(), 600u);
    EXPECT_EQ(l.front().id, 3);
    EXPECT_EQ(l.back().id, 602);
    EXPECT_EQ(tag->ID(), 603);
}

TEST(FitText, APathWithoutEdgesIsAnError)
{
    // A single point moves the pen without drawing, so there is no length to place letters along.
    // A missing path symbol must raise the same error type.
    FitMovie f("a", pathSymbol({{5, 5}}));
    EXPECT_THROW(f.build(), VantorError);
    FitMovie none("a", nullptr);
    EXPECT_THROW(none.build(), VantorError);
}
