// The authoring entries: the movie header MakeSWF writes, the run state
// around a run, and MakeEditSWF's trap and placement collection.
#include "AuthoringFixture.h"
#include "TestFiles.h"

#include "authoring/mdlSWFAuthoring.h"
#include "model/timeline/TimelineLength.h"
#include "model/timeline/clsObjBackGround.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "foundation/VantorError.h"

#include <QDir>

#include <climits>

using namespace vantor;
using namespace vantor::authoringtest;

namespace {

class Entries : public AuthoringTest {};

TEST_F(Entries, FrameCountEndsWithTheLastShownSpanOfEachShownLayer)
{
    auto a = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 10}, {11, 30, false, false}});
    auto b = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 20}});
    auto hidden = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 50}});
    hidden->setVisible(true, false);
    EXPECT_EQ(LastShownFrame(layersOf({a, b, hidden})), 20);
    EXPECT_EQ(LastShownFrame(layersOf({hidden})), 0);
    EXPECT_EQ(LastShownFrame(LayerCollection()), 0);
}

// A movie holds at most 65535 frames: a longer timeline is refused before a
// frame is made, and a span whose end runs past the integers still counts
// as too long rather than wrapping round.
TEST_F(Entries, ATimelineLongerThanAMovieHoldsIsRefused)
{
    for (const qint32 length : {65536, 1000000000}) {
        auto labels = layerOf(std::make_shared<PseudoSymbol>(2), {{1, length}});
        try {
            MakeSWF(11000, 8000, 12.0f, SymbolCollection(), layersOf({labels}), nullptr, storedPath("big.swf"),
                    nullptr, false, 0, nullptr, false, false);
            ADD_FAILURE() << length;
        } catch (const VantorError &e) {
            EXPECT_EQ(e.number(), ErrNo::Overflow);
            EXPECT_TRUE(e.description().contains(QStringLiteral("65535"))) << e.description().toStdString();
        }
        EXPECT_TRUE(fileBytes("big.swf").isEmpty());
    }
    auto far = layerOf(std::make_shared<PseudoSymbol>(2), {{2000000000, 2000000000}});
    far->Object(1)->setDispCount(2000000000);
    EXPECT_EQ(LastShownFrame(layersOf({far})), INT_MAX);
}

TEST_F(Entries, HeaderSizeRateVersionCountAndColour)
{
    struct Case {
        qint32 backColor;
        const char *colourBytes; // the SetBackgroundColor body
    } cases[] = {{0x0000FF, "00 00 FF"}, {0xFFFFFF, "FF FF FF"}, {0x336699, "33 66 99"}};
    for (const auto &c : cases) {
        auto labels = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 5}});
        MakeSWF(11000, 8000, 12.0f, SymbolCollection(), layersOf({labels}), nullptr, storedPath("m.swf"), nullptr,
                false, c.backColor, nullptr, false, false);
        SWFReader r;
        const SWFHeader h = r.LoadMovie(fileBytes("m.swf"));
        EXPECT_EQ(h.Signature, QByteArray("FWS"));
        EXPECT_EQ(h.Version, 6);
        EXPECT_EQ(h.FrameRect, (SWFRect{0, 0, 11000, 8000}));
        EXPECT_EQ(h.FrameRate, 12 * 256);
        EXPECT_EQ(h.FrameCount, 5);
        const auto frames = framesOf(fileBytes("m.swf"));
        ASSERT_FALSE(frames.empty());
        ASSERT_EQ(frames[0][0].code, 9);
        EXPECT_EQ(frames[0][0].body, swftest::hex(c.colourBytes)) << c.backColor;
    }
}

TEST_F(Entries, AllLayersHiddenStillWritesAMovie)
{
    auto labels = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 5}});
    labels->setVisible(true, false);
    MakeSWF(2000, 2000, 24.0f, SymbolCollection(), layersOf({labels}), nullptr, storedPath("h.swf"), nullptr,
            true, 0xFFFFFF, nullptr, false, false);
    SWFReader r;
    const SWFHeader h = r.LoadMovie(fileBytes("h.swf"));
    EXPECT_EQ(h.Signature, QByteArray("CWS"));
    EXPECT_GE(h.FrameCount, 1);
}

TEST_F(Entries, RunStateIsIdleAfterARunThatFailed)
{
    // The output folder does not exist: saving fails and the error reaches
    // the caller, but no state of the run stays behind.
    blEffectCompiling = true;
    blShowScriptError = true;
    EXPECT_THROW(MakeSWF(2000, 2000, 12.0f, SymbolCollection(), LayerCollection(), nullptr,
                         storedPath("no\\such\\folder\\x.swf"), nullptr, false, 0, nullptr, false, false),
                 VantorError);
    EXPECT_EQ(CurrentSWFAdmin, nullptr);
    EXPECT_FALSE(EffectWorkSymbols);
    EXPECT_FALSE(EffectInCache);
    EXPECT_FALSE(EffectOutCache);
    EXPECT_FALSE(EffectLoopCache);
    EXPECT_FALSE(blEffectCompiling);
    EXPECT_FALSE(blShowScriptError);
}

TEST_F(Entries, MakeEditSWFShowsAFailureAndSetsTheOutputFolder)
{
    clsSWFAdmin movie;
    auto others = std::make_shared<PlaceObjectCollection>();
    others->Add(std::make_shared<clsSWFTagPlaceObject>());
    const auto result = MakeEditSWF(movie, SymbolCollection(), LayerCollection(), 0, 1,
                                    storedPath("missing\\_edit.swf"), 1, -1, others, nullptr);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(OutputFolder, storedPath("missing\\"));
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].style, Msg::Exclamation);
    EXPECT_TRUE(messages->entries[0].text.startsWith(QStringLiteral("Err Number：57\r\n")))
        << messages->entries[0].text.toStdString();
}

} // namespace

namespace {

class WorkFileMovies : public AuthoringTest {};

// A preview movie is written as a work file: the same bytes as the saved
// movie, replacing the one before, and nothing else left in the folder.
TEST_F(WorkFileMovies, HoldTheSavedMoviesBytesAndLeaveNothingBeside)
{
    auto labels = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 5}});
    const LayerCollection layers = layersOf({labels});
    MakeSWF(2000, 2000, 12.0f, SymbolCollection(), layers, nullptr, storedPath("saved.swf"), nullptr, false, 0,
            nullptr, true, false);
    vantor::testing::writeTestFile(dir.filePath(QStringLiteral("work.swf")), "an older preview");
    MakeSWF(2000, 2000, 12.0f, SymbolCollection(), layers, nullptr, storedPath("work.swf"), nullptr, false, 0,
            nullptr, true, false, true);
    EXPECT_EQ(fileBytes("work.swf"), fileBytes("saved.swf"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*work*")}, QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("work.swf")});
}

} // namespace
