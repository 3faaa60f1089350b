// Sprites, classes and buttons: nested sprites share the movie's character
// IDs and hand their init actions up; a button's states fold into as few
// records as show different looks, with its compiled handlers after them.
#include "FakeAuthoring.h"
#include "IndependentParser.h"

#include <QFileInfo>
#include "SWFTestUtil.h"
#include "foundation/AppFolder.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/SymbolPreviewFile.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/TimelineLength.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "player/SwfMovie.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineButton.h"
#include "swf/clsSWFTagDefineSprite.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

// A layer of the holder showing the symbol over the given spans (start,
// count, visible).
std::shared_ptr<clsLayer> addLayer(const std::shared_ptr<LayerCollection> &layers, const SymbolPtr &symbol,
                                   std::initializer_list<std::tuple<int, int, bool>> spans = {{1, 1, true}})
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    for (auto [start, count, visible] : spans) {
        // Add returns the index of the span it made, and the length and visibility are set through
        // that index. A span (5, 6, false) covers frames 5 to 10 and is hidden.
        const int i = layer->Add(start);
        layer->Object(i)->setDispCount(count);
        layer->Object(i)->setBlVisible(visible);
    }
    layers->Add(layer);
    return layer;
}

clsPropertySprite &spriteOf(const SymbolPtr &s) { return *s->PropertyAs<clsPropertySprite>(); }

// Writes the whole movie and reads it back with the player's parser. A parse failure is recorded
// here as a non-fatal failure with its message and a null pointer is returned, so a caller has to
// check the result before using it.
std::shared_ptr<SwfMovie> parsed(clsSWFAdmin &movie)
{
    QString error;
    auto m = SwfMovie::parse(movie.SaveToBytes(), &error);
    EXPECT_TRUE(m) << error.toStdString();
    return m;
}

} // namespace

// The last frame of a span is start + count - 1, so (2, 7) ends at 8. The result is the largest
// such frame over visible spans of visible layers: a hidden span (5, 6) after (1, 4) leaves 4, and
// 0 stands for nothing shown at all.
TEST(SpriteDefinition, FrameCountFollowsTheLastVisibleSpanOfVisibleLayers)
{
    struct Case {
        const char *what;
        std::vector<std::vector<std::tuple<int, int, bool>>> layers;
        std::vector<bool> layerVisible;
        int frames;
    } cases[] = {
        {"no layers", {}, {}, 0},
        {"one span", {{{1, 5, true}}}, {true}, 5},
        {"hidden last span skipped", {{{1, 4, true}, {5, 6, false}}}, {true}, 4},
        {"no visible span", {{{1, 9, false}}}, {true}, 0},
        {"hidden layer adds nothing", {{{1, 3, true}}, {{1, 20, true}}}, {true, false}, 3},
        {"largest layer wins", {{{1, 3, true}}, {{2, 7, true}}}, {true, true}, 8},
    };
    for (const Case &c : cases) {
        auto layers = std::make_shared<LayerCollection>();
        for (std::size_t i = 0; i < c.layers.size(); ++i) {
            auto layer = std::make_shared<clsLayer>();
            layer->setSymbolData(symbolOf(SymbolTypeCode::Vector));
            for (auto [start, count, visible] : c.layers[i]) {
                const int k = layer->Add(start);
                layer->Object(k)->setDispCount(count);
                layer->Object(k)->setBlVisible(visible);
            }
            layer->setVisible(true, c.layerVisible[i]);
            layers->Add(layer);
        }
        EXPECT_EQ(LastShownFrame(*layers), c.frames) << c.what;
    }
}

// Builds a sprite holding a sprite and a shape, then checks the ID order, the settings the nested
// movie takes over from its parent, and the timelines after a round trip through the parser. An ID
// is given out once a sprite's content is defined, so the outermost sprite ends up with the
// highest one.
TEST(SpriteDefinition, ASpriteInsideASpriteTakesIDsAboveItsTimelineAndIsReadBack)
{
    AuthoringScope scope;
    TargetVersion v(8);
    auto inner = symbolOf(SymbolTypeCode::Sprite);
    spriteOf(inner).setBasePoint(POINT{7, 9});
    addLayer(spriteOf(inner).colLayer(), symbolOf(SymbolTypeCode::Vector), {{1, 3, true}});
    auto outer = symbolOf(SymbolTypeCode::Sprite);
    addLayer(spriteOf(outer).colLayer(), inner, {{1, 2, true}});
    // This layer starts in frame 2 while the inner sprite covers frames 1 and 2, which makes the
    // outer sprite two frames long and gives its second frame a placement of its own.
    addLayer(spriteOf(outer).colLayer(), symbolOf(SymbolTypeCode::Vector), {{2, 1, true}});

    clsSWFAdmin movie;
    movie.Ver = 8;
    movie.FrameRate = 15;
    movie.SetDimension(0, 2000, 0, 2000, 0);
    movie.setFrameCount(1);
    scope.fake->root = &movie;
    auto tag = movie.GetNewSprite(spriteOf(outer), &movie);
    movie.AddTag(1, tag, true);
    auto place = std::make_shared<clsSWFTagPlaceObject>();
    place->PlaceID = tag->ID();
    place->depth = 1;
    movie.AddPlaceObj(1, place);

    // shape 1, inner sprite 2, the outer's own shape 3, the outer sprite 4.
    EXPECT_EQ(tag->ID(), 4);
    EXPECT_EQ(movie.DefineID, 4);
    EXPECT_EQ(movie.colDefineObj()->Count(), 4);
    // Frame count comes from the sprite's layers (both end at frame 2), while the frame rate and
    // version come from the movie that defines it.
    EXPECT_EQ(tag->inSWF->FrameCount(), 2);
    EXPECT_EQ(tag->inSWF->FrameRate, 15.0f);
    EXPECT_EQ(tag->inSWF->Ver, 8);
    // The outer timeline is begun before the inner one although its ID comes last. The two numbers
    // are the sprite's base point: the outer keeps the default 0,0 and the inner has the 7,9 set
    // above.
    EXPECT_EQ(scope.fake->calls, QStringList({"timeline 0,0", "timeline 7,9"}));

    auto m = parsed(movie);
    ASSERT_TRUE(m);
    auto *outerChar = m->characterAs<SwfSpriteChar>(4, SwfCharacter::Sprite);
    auto *innerChar = m->characterAs<SwfSpriteChar>(2, SwfCharacter::Sprite);
    ASSERT_TRUE(outerChar && innerChar);
    EXPECT_EQ(innerChar->timeline.frameCount, 3);
    ASSERT_EQ(innerChar->timeline.frames[0].size(), 1);
    EXPECT_EQ(innerChar->timeline.frames[0][0].place.charId, 1);
    EXPECT_EQ(outerChar->timeline.frameCount, 2);
    ASSERT_EQ(outerChar->timeline.frames[0].size(), 1);
    EXPECT_EQ(outerChar->timeline.frames[0][0].place.charId, 2);
    // One entry, although the inner sprite's span also covers frame 2: it was placed in frame 1
    // and stays on display, so just the newly appearing shape is listed.
    ASSERT_EQ(outerChar->timeline.frames[1].size(), 1);
    EXPECT_EQ(outerChar->timeline.frames[1][0].place.charId, 3);

    // A null dump means the external parser is absent. The skip stands at the end so that the
    // checks above have run on such a machine too.
    const QString dump = dumpIndependently(movie, "nested.swf");
    if (dump.isNull())
        GTEST_SKIP() << "swfparser is not installed";
    EXPECT_EQ(dump.count(QLatin1String("DefineSprite")), 2) << dump.toStdString();
}

// Init actions gathered while a sprite's timeline is compiled are handed to the movie that defines
// the sprite. An action recorded with sprite ID -1 gets the new sprite's ID, which is not known
// until the timeline is done; one with an explicit ID, here 7, keeps it.
TEST(SpriteDefinition, InitActionsOfTheSpriteMoveUpWithItsID)
{
    AuthoringScope scope;
    TargetVersion v(8);
    scope.fake->onTimeline = [](clsSWFAdmin &w) {
        bool ok = false;
        std::shared_ptr<clsSWFTagDoAction> a, b;
        w.GetNewDoAction("stop", ok, a);
        w.GetNewDoAction("play", ok, b);
        w.AddInitAction(a, 1, -1);
        w.AddInitAction(b, 2, 7);
    };
    auto sprite = symbolOf(SymbolTypeCode::Sprite);
    addLayer(spriteOf(sprite).colLayer(), symbolOf(SymbolTypeCode::Vector));
    clsSWFAdmin movie;
    scope.fake->root = &movie;
    auto tag = movie.GetNewSprite(spriteOf(sprite), &movie);
    ASSERT_EQ(movie.colInitAction().size(), 2u);
    EXPECT_EQ(movie.colInitAction()[0]->SpriteID, tag->ID());
    EXPECT_EQ(movie.colInitAction()[1]->SpriteID, 7);
    // They are moved, not copied: a copy left in the nested movie would be a second set of the
    // same actions.
    EXPECT_TRUE(tag->inSWF->colInitAction().empty());

    // The canvas form leaves them with the nested movie.
    clsSWFAdmin canvas;
    scope.fake->root = &canvas;
    // GetNewSpriteEdit goes through the fake's edit call instead of its timeline call, and both
    // actions stay in the nested movie, with nothing passed up to the canvas.
    auto edit = canvas.GetNewSpriteEdit(spriteOf(sprite), &canvas);
    EXPECT_TRUE(canvas.colInitAction().empty());
    EXPECT_EQ(edit->inSWF->colInitAction().size(), 2u);
    EXPECT_EQ(edit->inSWF->FrameCount(), 1);
    EXPECT_EQ(scope.fake->calls.last(), "edit 0 1 1 -1");
}

// A class has no layers, yet its nested movie gets one frame, and its init action moves up with
// the new ID just as a sprite's does.
TEST(SpriteDefinition, AClassIsAOneFrameSpriteCarryingItsCode)
{
    AuthoringScope scope;
    scope.fake->onTimeline = [](clsSWFAdmin &w) {
        bool ok = false;
        std::shared_ptr<clsSWFTagDoAction> a;
        w.GetNewDoAction("stop", ok, a);
        w.AddInitAction(a, 1, -1);
        // Checked inside the callback, since inClass has to be set before the class code is
        // compiled and not just by the time GetNewClass returns.
        EXPECT_TRUE(w.inClass);
    };
    auto cls = std::make_shared<clsPropertyClass>();
    clsSWFAdmin movie;
    auto tag = movie.GetNewClass(cls);
    EXPECT_EQ(scope.fake->calls, QStringList({"class"}));
    EXPECT_EQ(tag->ID(), 1);
    EXPECT_EQ(tag->inSWF->FrameCount(), 1);
    EXPECT_EQ(tag->inSWF->inClass, cls);
    ASSERT_EQ(movie.colInitAction().size(), 1u);
    EXPECT_EQ(movie.colInitAction()[0]->SpriteID, tag->ID());
}

TEST(SpriteDefinition, WithoutAMovieCompilerDefiningASpriteIsAnError)
{
    // The services are shared by all tests in the process, so the previous ones are kept and put
    // back at the end.
    auto old = setAuthoringServices(nullptr);
    clsSWFAdmin movie;
    clsPropertySprite sprite;
    EXPECT_THROW(movie.GetNewSprite(sprite, &movie), VantorError);
    // The failed definition must leave no entry behind in the collection of defined characters.
    EXPECT_EQ(movie.colDefineObj()->Count(), 0);
    setAuthoringServices(old);
}

// Without layers PreView writes an empty movie itself and does not call the authoring services;
// with a layer it hands the work to them.
TEST(SpriteDefinition, PreviewWritesTheSpriteMovieOrAnEmptyOne)
{
    AuthoringScope scope;
    clsPropertySprite sprite;
    sprite.setWidth(120);
    sprite.setHeight(40);
    SymbolCollection symbols;
    sprite.PreView(symbols, nullptr);
    EXPECT_TRUE(scope.fake->calls.isEmpty());
    QFile f(clsPropertySprite::PreviewPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    QString error;
    auto m = SwfMovie::parse(f.readAll(), &error);
    f.close();
    ASSERT_TRUE(m) << error.toStdString();
    EXPECT_EQ(m->frameRate, 24);
    // The frame rectangle is in twips, 20 to the pixel: 120 x 40 pixels give 2400 x 800.
    EXPECT_EQ(m->frameRect, QRectF(0, 0, 2400, 800));

    addLayer(sprite.colLayer(), symbolOf(SymbolTypeCode::Vector));
    sprite.PreView(symbols, nullptr);
    // One call in total, which also shows that the first PreView made none.
    ASSERT_EQ(scope.fake->calls.size(), 1);
    EXPECT_TRUE(scope.fake->calls[0].startsWith("editswf 0 1 1 -1 ")) << scope.fake->calls[0].toStdString();
    EXPECT_TRUE(scope.fake->calls[0].endsWith(QFileInfo(SymbolPreviewPath()).fileName()));
}

namespace {

// The cases below fill this by position: symbols for up, down, over and hit, then the offsets of
// down and over in pixels, then the red multiplier of over in percent. A symbol of 0 means the
// state has none of its own.
struct ButtonSetup {
    int up = 0, down = 0, over = 0, hit = 0;
    POINT downOffset{0, 0}, overOffset{0, 0};
    int overMultR = 100;
};

// The states are a bit mask: 1 up, 2 over, 4 down, 8 hit. A record for 11 therefore serves up,
// over and hit.
struct Rec {
    int states, charId;
    bool operator==(const Rec &) const = default;
};

// Goes through the library's button property as the application does, so folding and conversion to
// twips are exercised too. The 3 passed to GetNewButton is the depth that comes back in the
// records.
std::shared_ptr<clsSWFTagDefineButton> makeButton(clsSWFAdmin &movie, const ButtonSetup &b)
{
    clsPropertyButton def;
    def.setUpID(b.up);
    def.setDownID(b.down);
    def.setOverID(b.over);
    def.setHitTestID(b.hit);
    def.matrixDown()->setTranslatePos(b.downOffset);
    def.matrixOver()->setTranslatePos(b.overOffset);
    def.matrixOver()->fltEditColor->setMultR(b.overMultR);
    return movie.GetNewButton(def, 3);
}

// A null movie gives a null button, so one ASSERT in the caller covers both a failed parse and a
// missing character.
const SwfButtonChar *buttonIn(const std::shared_ptr<SwfMovie> &m, int id)
{
    return m ? m->characterAs<SwfButtonChar>(quint16(id), SwfCharacter::Button) : nullptr;
}

std::vector<Rec> recordsOf(const SwfButtonChar &b)
{
    std::vector<Rec> out;
    for (const auto &r : b.records)
        out.push_back({r.states, r.charId});
    return out;
}

} // namespace

// A state without a symbol takes the up symbol, and states with the same symbol, offset and colour
// share a record. With {5, 5, 0, 0} and down moved by 3, down stands alone as 4 and the rest fold
// to 1 + 2 + 8 = 11. Without an up symbol there is nothing to fall back on, so a lone down symbol
// gives just {4, 7}. Records come in descending order of their lowest state bit, which puts the
// one with the up state last.
TEST(ButtonDefinition, StatesFoldIntoRecordsOfOneLook)
{
    struct Case {
        const char *what;
        ButtonSetup setup;
        std::vector<Rec> records;
    } cases[] = {
        {"four states of one look", {5, 5, 5, 5}, {{15, 5}}},
        {"only an up symbol", {5}, {{15, 5}}},
        {"a separate hit symbol", {5, 0, 0, 6}, {{8, 6}, {7, 5}}},
        {"down moved", {5, 5, 0, 0, {3, 0}}, {{4, 5}, {11, 5}}},
        {"four symbols", {5, 7, 6, 8}, {{8, 8}, {4, 7}, {2, 6}, {1, 5}}},
        {"over coloured", {5, 0, 5, 0, {0, 0}, {0, 0}, 50}, {{2, 5}, {13, 5}}},
        {"down and over alike", {5, 7, 7, 0, {2, 2}, {2, 2}}, {{6, 7}, {9, 5}}},
        {"no up symbol", {0, 7, 0, 0}, {{4, 7}}},
    };
    for (const Case &c : cases) {
        clsSWFAdmin movie;
        movie.setFrameCount(1);
        auto tag = makeButton(movie, c.setup);
        EXPECT_EQ(tag->Ver, 2);
        EXPECT_EQ(tag->TagNum(), 34);
        movie.AddTag(1, tag, true);
        auto m = parsed(movie);
        const SwfButtonChar *b = buttonIn(m, tag->ID());
        ASSERT_TRUE(b) << c.what;
        EXPECT_EQ(recordsOf(*b), c.records) << c.what;
        for (const auto &r : b->records)
            EXPECT_EQ(r.depth, 3) << c.what;
    }
}

// The over state differs from up in offset and colour, so it gets the first of two records. Its
// offset of (4, -2) pixels is written as (80, -40) twips.
TEST(ButtonDefinition, RecordsCarryTheStateOffsetAndColour)
{
    clsSWFAdmin movie;
    movie.setFrameCount(1);
    auto tag = makeButton(movie, {5, 0, 5, 0, {0, 0}, {4, -2}, 50});
    movie.AddTag(1, tag, true);
    auto m = parsed(movie);
    const SwfButtonChar *b = buttonIn(m, tag->ID());
    ASSERT_TRUE(b);
    ASSERT_EQ(b->records.size(), 2);
    EXPECT_EQ(b->records[0].matrix.dx(), 80);
    EXPECT_EQ(b->records[0].matrix.dy(), -40);
    // Multipliers are fixed point with 256 as one: 50 percent becomes 128.
    EXPECT_DOUBLE_EQ(b->records[0].cx.mult[0], 128 / 256.0);
    EXPECT_TRUE(b->records[1].cx.isIdentity());

    // The identity colour is the one byte 00 after the identity matrix.
    mdlSWFTag out;
    const SWFColorTransform identity;
    out.WriteButtonRecord(15, 5, 3, 0, 0, &identity);
    // State bits 0F, character 5, depth 3, then the matrix 02 00: no scale, no rotation, a width
    // of 1 bit and two zero translations, padded to 16 bits. With the colour byte that makes 8
    // bytes, the record size the handler test below counts on.
    EXPECT_EQ(hexOf(out.bytes()), "0F 05 00 03 00 02 00 00");
}

// A handler is its size, its 16-bit condition, the actions and an end byte: 06 00, 08 00, 07, 00.
// A key code sits in the upper seven bits of the second condition byte, so key 13 gives 1A. The
// list closes with a record of size 0, condition 0 and an end byte. A handler that compiles to
// nothing is left out, while a failure in one handler drops them all.
TEST(ButtonDefinition, HandlersFollowTheRecordsWithAClosingRecord)
{
    AuthoringScope scope;
    struct Case {
        const char *what;
        QString script;
        bool ok;
        const char *tail; // the bytes after the CharacterEndFlag
    } cases[] = {
        {"no script", "", true, ""},
        {"two handlers", "on(8){stop}on(1,13){play}", true, "06 00 08 00 07 00 06 00 01 1A 06 00 00 00 00 00 00"},
        {"a handler compiling to nothing", "on(8){empty}on(4){stop}", true, "06 00 04 00 07 00 00 00 00 00 00"},
        {"compile failure", "on(8){stop}on(4){bad}", false, ""},
        {"parse failure", "on(8){stop", false, ""},
    };
    for (const Case &c : cases) {
        clsSWFAdmin movie;
        auto tag = makeButton(movie, {5});
        // Starts as the opposite of what is expected, so a SetAnction that leaves it untouched is
        // noticed.
        bool ok = !c.ok;
        tag->SetAnction(c.script, ok);
        EXPECT_EQ(ok, c.ok) << c.what;
        mdlSWFTag out;
        tag->Save(out);
        const QByteArray bytes = out.bytes();
        // long header (6), ID, flags, ActionOffset, one record of 8 bytes, end flag.
        ASSERT_GE(bytes.size(), 6 + 2 + 1 + 2 + 8 + 1) << c.what;
        // The offset field follows the 6-byte header, the ID and the flag byte, hence bytes 9 and
        // 10.
        const int offset = uint8_t(bytes[9]) | uint8_t(bytes[10]) << 8;
        const QByteArray tail = bytes.mid(6 + 2 + 1 + 2 + 8 + 1);
        EXPECT_EQ(hexOf(tail), c.tail) << c.what;
        // The offset counts from its own first byte: its 2 bytes, the 8-byte record and the end
        // flag give 11. Without handlers it is 0.
        EXPECT_EQ(offset, tail.isEmpty() ? 0 : 2 + 8 + 1) << c.what;
        EXPECT_EQ(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8, 34 * 64 + 63) << c.what;
        EXPECT_EQ(uint32_t(uint8_t(bytes[2]) | uint8_t(bytes[3]) << 8), uint32_t(bytes.size() - 6)) << c.what;
    }
}

TEST(ButtonDefinition, AButtonWithFourStatesAndActionsIsReadBackIndependently)
{
    AuthoringScope scope;
    TargetVersion v(6);
    clsSWFAdmin movie;
    movie.Ver = 6;
    movie.SetDimension(0, 4000, 0, 3000, 0);
    movie.setFrameCount(1);
    // Four shapes take IDs 1 to 4, one for each state, which leaves 5 for the button.
    for (int i = 0; i < 4; ++i) {
        auto shape = movie.GetNewShape(3, nullptr);
        shape->ShapeRecords->MovePenTo(0, 0);
        shape->ShapeRecords->DrawLineTo(400 + 100 * i, 200);
        movie.AddTag(1, shape, true);
    }
    auto tag = makeButton(movie, {1, 2, 3, 4, {1, 1}, {0, 0}, 80});
    bool ok = false;
    tag->SetAnction("on(8){stop}on(1){play}", ok);
    ASSERT_TRUE(ok);
    movie.AddTag(1, tag, true);
    auto place = std::make_shared<clsSWFTagPlaceObject>();
    place->PlaceID = tag->ID();
    place->depth = 1;
    movie.AddPlaceObj(1, place);

    auto m = parsed(movie);
    const SwfButtonChar *b = buttonIn(m, 5);
    ASSERT_TRUE(b);
    EXPECT_EQ(recordsOf(*b), (std::vector<Rec>{{8, 4}, {4, 2}, {2, 3}, {1, 1}}));
    EXPECT_EQ(b->records[1].matrix.dx(), 20);
    // 80 percent of 256 is 204.8, and the fraction is cut off.
    EXPECT_DOUBLE_EQ(b->records[2].cx.mult[0], 204 / 256.0);
    EXPECT_EQ(hexOf(b->actions), "06 00 08 00 07 00 06 00 01 00 06 00 00 00 00 00 00");

    const QString dump = dumpIndependently(movie, "button.swf");
    if (dump.isNull())
        GTEST_SKIP() << "swfparser is not installed";
    EXPECT_TRUE(dump.contains(QLatin1String("DefineButton2"))) << dump.toStdString();
}

// The older tag has no place for colour or conditions. The over record still stands apart from the
// others through its offset, and of the two handlers only the first one's actions are kept,
// without size or condition.
TEST(ButtonDefinition, VersionOneWritesRecordsWithoutColourAndOneActionList)
{
    AuthoringScope scope;
    clsSWFAdmin movie;
    auto tag = makeButton(movie, {5, 0, 5, 0, {0, 0}, {1, 0}, 50});
    // GetNewButton makes a version 2 button, so the version is lowered before the script is set
    // and the tag saved.
    tag->Ver = 1;
    bool ok = false;
    tag->SetAnction("on(8){stop}on(1){play}", ok);
    ASSERT_TRUE(ok);
    mdlSWFTag out;
    tag->Save(out);
    // The two zero bytes are an end tag, which readTags returns as the second entry.
    const std::vector<Tag> tags = readTags(out.bytes() + QByteArray("\0\0", 2));
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].code, 7);
    // ID, the over record (offset 20 twips), the up record, end flag, the
    // first handler's actions and their end.
    EXPECT_EQ(hexOf(tags[0].body), "01 00 02 05 00 03 00 0C A0 00 0D 05 00 03 00 02 00 00 07 00");
}
