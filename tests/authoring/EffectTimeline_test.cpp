// The timelines of effect sprites: start orders, the fitting of template
// spans to a letter's frames, in and out effects with their hold layers and
// stop layer, and loop effects with their letter loop sprites.
#include "EffectFixture.h"

#include "authoring/EffectTimeline.h"
#include "model/timeline/clsObjFrameAction.h"
#include "swf/clsSWFAdmin.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

using namespace vantor;
using namespace vantor::effecttest;

namespace {

// Unknown types, here 7 and -1, give zero for each letter, so the letters start together. One
// letter and no letters are covered as well.
TEST(EffectStartOrder, EveryTypeForFiveAndFourLetters)
{
    struct Case {
        qint32 n, type;
        // Entry i is the turn in which letter i starts, not the letter that starts i-th. For five
        // letters type 2 gives 4, 2, 0, 1, 3: letter 2 in the middle goes first, then letters 3,
        // 1, 4 and 0. Type 3 runs from the ends inwards, with the last letter first.
        std::vector<qint32> order;
    } cases[] = {
        {5, 0, {0, 1, 2, 3, 4}}, {5, 1, {4, 3, 2, 1, 0}}, {5, 2, {4, 2, 0, 1, 3}}, {5, 3, {1, 3, 4, 2, 0}},
        {5, 7, {0, 0, 0, 0, 0}}, {5, -1, {0, 0, 0, 0, 0}}, {4, 0, {0, 1, 2, 3}},    {4, 1, {3, 2, 1, 0}},
        {4, 2, {3, 1, 0, 2}},    {4, 3, {1, 3, 2, 0}},    {1, 2, {0}},             {1, 3, {0}},
        {0, 0, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuildStartOrder(c.n, c.type), c.order) << "n " << c.n << " type " << c.type;
}

TEST(EffectStartOrder, RandomIsAPermutationOfTheInjectedShuffle)
{
    // Fixed draws in place of a random generator make the shuffle repeatable. The index wraps
    // around, so the source never runs dry, however many draws the shuffle takes.
    std::vector<double> draws{0.9, 0.3, 0.1, 0.5, 0.7, 0.3, 0.0, 0.2, 0.6, 0.8, 0.4, 0.1};
    std::size_t next = 0;
    const RandomSource random = [&]() { return draws[next++ % draws.size()]; };
    const std::vector<qint32> order = BuildStartOrder(6, 4, random);
    // Sorting a copy shows that each turn from 0 to 5 occurs exactly once, whatever the shuffle
    // did. The exact order is compared separately.
    std::vector<qint32> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<qint32>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(order, (std::vector<qint32>{2, 4, 1, 0, 3, 5}));
    // The lambda captures the index by reference, so setting it back replays the draws from the
    // first one.
    next = 0;
    EXPECT_EQ(BuildStartOrder(6, 4, random), order); // the same draws give the same order
}

// The frames a span covers, both ends included. Two views are equal when both frames match, so
// whole lists of spans can be compared in one expectation.
struct SpanView {
    qint32 start, end;
    bool operator==(const SpanView &) const = default;
};
// Lets a failed expectation print spans as "1-4" instead of raw bytes. It has to stay in the
// namespace of SpanView for GoogleTest to find it.
std::ostream &operator<<(std::ostream &os, const SpanView &s) { return os << s.start << "-" << s.end; }

std::vector<SpanView> spansOf(const clsLayer &layer)
{
    std::vector<SpanView> v;
    for (const auto &s : layer.Spans())
        v.push_back({s->StartFrame(), s->endFrame()});
    return v;
}

TEST(EffectFitSpans, CompressesStretchesAndDropsSpans)
{
    auto placeholder = std::make_shared<clsSymbolData>();
    placeholder->setEType(SymbolTypeCode::Sprite);
    struct Case {
        std::vector<KeySpec> keys;
        // T is the length of the template in frames, D the frames it has to fit into, and delay
        // the frames that pass before the first one.
        qint32 T, D, delay;
        std::vector<SpanView> expected;
    } cases[] = {
        // template frames 1, 3, 5 into 4 frames: 1, 1 (dropped), 2
        {{{1, 2}, {3, 2}, {5, 6}}, 10, 4, 0, {{1, 1}, {2, 4}}},
        // the same after a delay of 6
        {{{1, 2}, {3, 2}, {5, 6}}, 10, 4, 6, {{7, 7}, {8, 10}}},
        // doubled: starts double their offset, lengths double
        {{{1, 5}, {6, 5}}, 10, 20, 0, {{1, 10}, {11, 20}}},
        // a tweened and a fixed span keep their length; the tween ends before the next span
        {{{1, 4, true}, {5, 6, false, 0, 0, true}}, 10, 20, 0, {{1, 8}, {9, 14}}},
        {{{1, 4, true}, {5, 6}}, 10, 5, 0, {{1, 2}, {3, 5}}},
    };
    for (const Case &c : cases) {
        // The fitting changes the layer in place, so each case builds a new one. In the last case
        // the second key has offset 4, and 4 * 5 / 10 = 2 puts it on frame 3, so the tween before
        // it has to end on frame 2.
        auto layer = templateLayer(placeholder, c.keys);
        FitSpansToLength(*layer, c.T, c.D, c.delay);
        EXPECT_EQ(spansOf(*layer), c.expected) << "T " << c.T << " D " << c.D << " delay " << c.delay;
    }
}

// Builders over a text of 20 px letters, each 10 px wide, its letter
// sprites standing in the run's effect symbols from position 1 on.
class EffectBuilders : public ::testing::Test {
protected:
    void SetUp() override
    {
        placeholder = std::make_shared<clsSymbolData>();
        placeholder->setEType(SymbolTypeCode::Sprite);
        // The run state points CurrentSWFAdmin at this movie, so code that goes through it finds
        // the fonts to which textBuild adds its glyphs.
        movie.FontAdmin = fonts;
    }

    // Prepares a build over the text and the template. The run's effect symbols must be empty
    // beforehand, because the letters are expected from position 1 on; tests that build more than
    // once clear them first. The returned reference holds only until the next call, which replaces
    // the build.
    EffectSpriteBuild &textBuild(const QString &text, std::shared_ptr<clsEffectData> t)
    {
        addGlyphs(*fonts, text);
        textSym = textSymbol(text, 120, 40);
        templ = std::move(t);
        // Lists each distinct character once, in order of first appearance and without line
        // breaks. Its order matches that of the symbols added beside it: for "日本\r\n日" there are
        // two entries and two symbols, and the third letter uses the first symbol again.
        QString map;
        for (QChar c : text)
            if (c != QLatin1Char('\r') && c != QLatin1Char('\n') && !map.contains(c)) {
                map.append(c);
                auto letter = std::make_shared<clsSymbolData>();
                letter->setEType(SymbolTypeCode::Sprite);
                letter->setObjectName(QString(c));
                EffectWorkSymbols->Add(letter);
            }
        // The 0 before the map is the number of effect symbols that stand ahead of this build's
        // own. The whole object test passes 1 there and has its symbol at position 2.
        build = std::make_unique<EffectSpriteBuild>(EffectSpriteBuild{
            effect, *templ, textSym->PropertyAs<clsPropertyText>(), *sprite, 120, 40, 0, map, random});
        return *build;
    }

    // The layers the builders write. Positions count from 1, so the last layer is at Count().
    LayerCollection &layers() { return *sprite->colLayer(); }
    QString letterOf(qint32 layer) { return AsSymbolData(layers().Item(layer)->SymbolData())->ObjectName(); }
    QString scriptOf(qint32 layer) { return layers().Item(layer)->inScript()->Script(); }

    // The last layer stops the sprite on frame.
    void expectStopLayer(qint32 frame)
    {
        const auto &stop = layers().Item(layers().Count());
        // A failed ASSERT returns from this helper only, and the calling test goes on. It guards
        // the lines below, which read the first span and its action.
        ASSERT_EQ(stop->SymbolData()->eType(), SymbolTypeCode::FrameAction);
        ASSERT_EQ(stop->ObjectCount(), 1);
        EXPECT_EQ(stop->FastObject()->StartFrame(), frame);
        const auto action = stop->FastObject()->ObjectAs<clsObjFrameAction>();
        EXPECT_EQ(action->inScript()->eScriptMode(), -1);
        EXPECT_EQ(action->inScript()->Script(), QStringLiteral("stop();"));
    }

    clsSWFAdmin movie;
    std::shared_ptr<clsFontAdmin> fonts = std::make_shared<clsFontAdmin>();
    // Declared after the movie so that it is destroyed before it: the global pointer to the movie
    // is cleared while the movie still exists.
    EffectRun run{movie};
    SymbolPtr placeholder, textSym;
    clsEffectElement effect;
    std::shared_ptr<clsEffectData> templ;
    // Receives the built layers. It outlives a single build, so a test with several cases has to
    // clear its layers between them.
    std::shared_ptr<clsPropertySprite> sprite = std::make_shared<clsPropertySprite>();
    RandomSource random = [] { return 0.0; };
    std::unique_ptr<EffectSpriteBuild> build;
};

TEST_F(EffectBuilders, InEffectTimingPerIntervalAndAllStop)
{
    struct Case {
        qint32 interval;
        // When set, each letter runs on to the last frame instead of having the same length as the
        // others, so none needs a hold layer.
        bool allStop;
        std::vector<SpanView> letters; // first start and last end per letter
        // The number of hold layers expected. A letter that ends before frame 20 needs one to stay
        // visible; the last letter ends there and needs none.
        qint32 holds;
    } cases[] = {
        {3, false, {{1, 8}, {4, 11}, {7, 14}, {10, 17}, {13, 20}}, 4}, // I 3, R 12, D 8
        {10, false, {{1, 4}, {5, 8}, {9, 12}, {13, 16}, {17, 20}}, 4}, // I 19 \ 4 = 4, D 4
        {10, true, {{1, 20}, {5, 20}, {9, 20}, {13, 20}, {17, 20}}, 0}, // D 20 - 4j
    };
    for (const Case &c : cases) {
        // Layers and symbols would otherwise pile up from case to case and shift the positions
        // checked below.
        sprite->colLayer()->Clear();
        EffectWorkSymbols->Clear();
        effect.setEffectType(0);
        effect.setEffectInterval(c.interval);
        effect.setBlAllStop(c.allStop);
        auto &b = textBuild(QStringLiteral("ABCDE"),
                            templateOf({templateLayer(placeholder, {{1, 9, true}, {10, 1}})}, 10));
        MakeInOutEffectLayers(b, 20);
        // The hold layers, one layer for each of the five letters, and the stop layer.
        ASSERT_EQ(layers().Count(), c.holds + 5 + 1);
        for (qint32 j = 0; j < 5; ++j) {
            const auto &layer = layers().Item(c.holds + j + 1);
            EXPECT_EQ(letterOf(c.holds + j + 1), QString(QChar('A' + j)));
            // A letter's layer has several spans after the fitting, so its extent runs from the
            // start of the first to the end of the last. At interval 3 letter 1 covers frames 4 to
            // 11.
            EXPECT_EQ((SpanView{layer->FastObject()->StartFrame(), layer->EndObject()->endFrame()}), c.letters[j])
                << "interval " << c.interval << " letter " << j;
        }
        // the hold layers, in front, show letters 0 to 3 from their end to frame 20
        for (qint32 h = 0; h < c.holds; ++h) {
            EXPECT_EQ(letterOf(h + 1), QString(QChar('A' + h)));
            EXPECT_EQ(spansOf(*layers().Item(h + 1)),
                      (std::vector<SpanView>{{c.letters[h].end + 1, 20}}));
        }
        expectStopLayer(20);
    }
}

// Positions and script words for each letter. A letter's centre is added to the template's own
// offsets, and the words in the script are replaced by that letter's values.
TEST_F(EffectBuilders, LettersStandAtTheirCentresAndScriptsKnowThem)
{
    effect.setEffectType(0);
    effect.setEffectInterval(2);
    const QString script = QStringLiteral("onClipEvent (load) { n = __lettercount; t = __lettertotal; "
                                          "f = __frametotal; w = __mcwidth; }");
    // Three letters in two lines: the CR LF pair makes one line break and is not counted as a
    // letter. With interval 2 over 9 frames each letter gets 9 - 2 * 2 = 5 frames, the template's
    // own length, so the keys keep their spacing.
    auto &b = textBuild(QStringLiteral("日本\r\n日"),
                        templateOf({templateLayer(placeholder, {{1, 4, true, 0, -30}, {5, 1, false, 0, 0}}, script)},
                                   5));
    MakeInOutEffectLayers(b, 9);
    // three letters, I 2, D 5; the hold layers of letters 0 and 1 stand in front
    ASSERT_EQ(layers().Count(), 2 + 3 + 1);
    struct Letter {
        const char16_t *symbol;
        // The centre of the letter: 10 px wide letters stand at x 5 and 15, and 20 px lines at y
        // 10 and 30.
        float x, y;
        const char16_t *script;
    } expected[] = {
        {u"日", 5, 10, u"onClipEvent (load) { n = 0; t = 3; f = 5; w = 120; }"},
        {u"本", 15, 10, u"onClipEvent (load) { n = 1; t = 3; f = 5; w = 120; }"},
        {u"日", 5, 30, u"onClipEvent (load) { n = 2; t = 3; f = 5; w = 120; }"}, // the second line
    };
    for (qint32 j = 0; j < 3; ++j) {
        const auto &layer = layers().Item(3 + j);
        EXPECT_EQ(letterOf(3 + j), QString::fromUtf16(expected[j].symbol));
        const auto first = layer->FastObject()->Element();
        const auto last = layer->EndObject()->Element();
        EXPECT_FLOAT_EQ(first->X(), expected[j].x);
        // The first key lies 30 above the resting place and the last key on it, so the letter
        // drops into place.
        EXPECT_FLOAT_EQ(first->Y(), expected[j].y - 30);
        EXPECT_FLOAT_EQ(last->X(), expected[j].x);
        EXPECT_FLOAT_EQ(last->Y(), expected[j].y);
        EXPECT_EQ(scriptOf(3 + j), QString::fromUtf16(expected[j].script));
    }
    // the template itself is left as it was
    EXPECT_EQ(templ->colLayer()->Item(1)->inScript()->Script(), script);
    // Together with the script above, this shows that the builder works on copies. A changed
    // template would carry one letter's values into the next.
    EXPECT_FLOAT_EQ(templ->colLayer()->Item(1)->FastObject()->Element()->Y(), -30);
    // a hold layer shows its letter where its last span stands
    const auto hold = layers().Item(1)->FastObject();
    // Letter 0 ends on frame 5, so its hold layer runs from frame 6 to the last frame, 9.
    EXPECT_EQ(hold->StartFrame(), 6);
    EXPECT_EQ(hold->endFrame(), 9);
    EXPECT_FLOAT_EQ(hold->Element()->X(), 5);
    EXPECT_FLOAT_EQ(hold->Element()->Y(), 10);
    expectStopLayer(9);
}

// An out effect holds a letter before its start, where an in effect holds it after its end. A
// template layer that does not show the letter on its first frame gets no hold, or the letter
// would be seen too early.
TEST_F(EffectBuilders, OutEffectHoldsOnlyWhereTheTemplateShowsTheLetterFromItsStart)
{
    effect.setEffectType(1);
    effect.setEffectInterval(4);
    // the first layer shows the letter from frame 1, the second only from frame 3
    auto &b = textBuild(QStringLiteral("AB"),
                        templateOf({templateLayer(placeholder, {{1, 4, true, 2, 0}, {5, 1, false, 2, -20}}),
                                    templateLayer(placeholder, {{3, 3}})},
                                   5));
    // Two letters at interval 4 over 10 frames leave 10 - 4 = 6 frames for each.
    MakeInOutEffectLayers(b, 10);
    // copies A1 A2 B1 B2 fitted to D 6 after delays 0 and 4 (the tween keeps its
    // length); letter B starts at frame 5, so its first layer gets a hold
    // layer (frames 1 to 4), inserted before it
    ASSERT_EQ(layers().Count(), 4 + 1 + 1);
    const char *letters = "AAB BB";
    for (qint32 i = 1; i <= 5; ++i)
        if (letters[i - 1] != ' ')
            EXPECT_EQ(letterOf(i), QString(QChar(letters[i - 1]))) << i;
    EXPECT_EQ(spansOf(*layers().Item(1)), (std::vector<SpanView>{{1, 4}, {5, 6}}));
    EXPECT_EQ(spansOf(*layers().Item(2)), (std::vector<SpanView>{{3, 6}}));
    EXPECT_EQ(letterOf(3), QStringLiteral("B"));
    EXPECT_EQ(spansOf(*layers().Item(3)), (std::vector<SpanView>{{1, 4}}));
    const auto held = layers().Item(3)->FastObject()->Element();
    // The hold takes the position of the first key: the centre of B at x 15 plus the key's offset
    // of 2.
    EXPECT_FLOAT_EQ(held->X(), 15 + 2);
    EXPECT_FLOAT_EQ(held->Y(), 10);
    EXPECT_EQ(spansOf(*layers().Item(4)), (std::vector<SpanView>{{5, 8}, {9, 10}}));
    EXPECT_EQ(spansOf(*layers().Item(5)), (std::vector<SpanView>{{7, 10}}));
    expectStopLayer(10);
}

// Without a text the build has a single object, placed by the base point of its sprite instead of
// a letter's centre.
TEST_F(EffectBuilders, WholeObjectStandsAtItsBasePoint)
{
    effect.setEffectType(0);
    effect.setEffectInterval(5);
    templ = templateOf({templateLayer(placeholder, {{1, 2, true, -4, 0}, {3, 1}})}, 3);
    auto whole = std::make_shared<clsSymbolData>();
    whole->setEType(SymbolTypeCode::Sprite);
    whole->PropertyAs<clsPropertySprite>()->setBasePoint(POINT{30, 12});
    // An unrelated symbol takes position 1, so the test fails if the build ignores its offset of 1
    // into the effect symbols.
    EffectWorkSymbols->Add(std::make_shared<clsSymbolData>());
    EffectWorkSymbols->Add(whole);
    EffectSpriteBuild b{effect, *templ, nullptr, *sprite, 60, 24, 1, QString(), random};
    // Three template frames go into one. The second key, 2 * 1 / 3 = 0 frames in, falls on frame
    // 1, which is taken, and is dropped. The first key stays, so x is 30 - 4 = 26.
    MakeInOutEffectLayers(b, 1);
    ASSERT_EQ(layers().Count(), 2);
    const auto &copy = layers().Item(1);
    EXPECT_EQ(copy->SymbolData(), whole);
    EXPECT_EQ(spansOf(*copy), (std::vector<SpanView>{{1, 1}}));
    EXPECT_FLOAT_EQ(copy->FastObject()->Element()->X(), 26);
    EXPECT_FLOAT_EQ(copy->FastObject()->Element()->Y(), 12);
    expectStopLayer(1);
}

// Each letter of a loop effect plays in a sprite of its own. The outer timeline only brings these
// sprites in one after another and stops at the last start; stop() halts just the timeline it runs
// on, so the loops inside keep playing.
TEST_F(EffectBuilders, LoopEntriesHoldsAndFittedCycles)
{
    struct Case {
        qint32 interval;
        std::vector<qint32> starts;
        // The last frame of the outer sprite, which is the start of the last letter: 1 + 3 * 5 =
        // 16, or 1 when the interval is 0.
        qint32 L;
        std::vector<qint32> entryAt, holdAt; // layer positions of the entries and of the holds of letters 1 to 3
    } cases[] = {
        {5, {1, 6, 11, 16}, 16, {1, 5, 6, 7}, {2, 3, 4}},
        {0, {1, 1, 1, 1}, 1, {1, 2, 3, 4}, {}},
    };
    for (const Case &c : cases) {
        sprite->colLayer()->Clear();
        EffectWorkSymbols->Clear();
        effect.setEffectType(2);
        effect.setEffectInterval(c.interval);
        // The length of one loop cycle, not of the outer timeline, which follows from the interval
        // and the number of letters.
        effect.setEffectFrames(20);
        auto &b = textBuild(QStringLiteral("ABCD"),
                            templateOf({templateLayer(placeholder, {{1, 5, false, 0.5f, -6.5f}, {6, 5, true}},
                                                      QStringLiteral("x = __frametotal + __lettercount;"))},
                                       10));
        MakeLetterEffectSprite(b);
        ASSERT_EQ(layers().Count(), qint32(c.holdAt.size()) + 4 + 1);
        for (qint32 j = 0; j < 4; ++j) {
            const auto &entry = layers().Item(c.entryAt[j]);
            // An entry stays from its letter's start to the last frame, so no loop sprite is taken
            // away before the timeline stops.
            EXPECT_EQ(spansOf(*entry), (std::vector<SpanView>{{c.starts[j], c.L}}));
            const auto loop = AsSymbolData(entry->SymbolData())->PropertyAs<clsPropertySprite>();
            ASSERT_EQ(loop->colLayer()->Count(), 1);
            EXPECT_EQ(loop->Width(), 120);
            EXPECT_EQ(loop->height(), 40);
            const auto &cycle = loop->colLayer()->Item(1);
            EXPECT_EQ(AsSymbolData(cycle->SymbolData())->ObjectName(), QString(QChar('A' + j)));
            // 10 template frames into 20: starts double their offset, the plain span doubles, the tween keeps 5
            EXPECT_EQ(spansOf(*cycle), (std::vector<SpanView>{{1, 10}, {11, 15}}));
            EXPECT_EQ(cycle->inScript()->Script(), QStringLiteral("x = 20 + %1;").arg(j));
        }
        // Letter 0 starts on frame 1 and has nothing to wait for, so the holds begin with letter
        // 1. At interval 0 there are none.
        for (std::size_t h = 0; h < c.holdAt.size(); ++h) {
            // letter h + 1 stands still until its loop starts, at its first place rounded
            const auto &hold = layers().Item(c.holdAt[h]);
            EXPECT_EQ(AsSymbolData(hold->SymbolData())->ObjectName(), QString(QChar('B' + int(h))));
            EXPECT_EQ(spansOf(*hold), (std::vector<SpanView>{{1, c.starts[h + 1] - 1}}));
            // (10 (h + 1) + 5.5, 3.5): halves to even
            const double x = 10.0 * double(h + 1) + 5.5;
            // The template's offset of 0.5 puts letter 1 at 15.5, which rounds to 16. Vertically
            // 10 - 6.5 = 3.5 gives 4.
            EXPECT_FLOAT_EQ(hold->FastObject()->Element()->X(), float(std::nearbyint(x)));
            EXPECT_FLOAT_EQ(hold->FastObject()->Element()->Y(), 4);
        }
        expectStopLayer(c.L);
    }
}

TEST_F(EffectBuilders, BadTimingValuesAreClamped)
{
    // a negative interval starts every letter at once; no cycle shorter than a frame
    effect.setEffectType(2);
    effect.setEffectInterval(-3);
    effect.setEffectFrames(0);
    auto &b = textBuild(QStringLiteral("AB"), templateOf({templateLayer(placeholder, {{1, 5}, {6, 5}})}, 10));
    MakeLetterEffectSprite(b);
    // Two entries and the stop layer; with both letters starting on frame 1 there is nothing to
    // hold.
    ASSERT_EQ(layers().Count(), 3);
    EXPECT_EQ(spansOf(*layers().Item(1)), (std::vector<SpanView>{{1, 1}}));
    const auto loop = AsSymbolData(layers().Item(1)->SymbolData())->PropertyAs<clsPropertySprite>();
    // A cycle of 0 frames is raised to 1. The second key then falls on frame 1 as well and is
    // dropped, which leaves one span.
    EXPECT_EQ(spansOf(*loop->colLayer()->Item(1)), (std::vector<SpanView>{{1, 1}}));
    expectStopLayer(1);

    sprite->colLayer()->Clear();
    EffectWorkSymbols->Clear();
    effect.setEffectType(0);
    // The interval is still -3 from above, so both letters start on frame 1 and use all 4 frames.
    // The second key, 5 * 4 / 10 = 2 frames in, comes on frame 3.
    auto &in = textBuild(QStringLiteral("AB"), templateOf({templateLayer(placeholder, {{1, 5}, {6, 5}})}, 10));
    MakeInOutEffectLayers(in, 4);
    ASSERT_EQ(layers().Count(), 3);
    EXPECT_EQ(spansOf(*layers().Item(1)), (std::vector<SpanView>{{1, 2}, {3, 4}}));
    EXPECT_EQ(spansOf(*layers().Item(2)), (std::vector<SpanView>{{1, 2}, {3, 4}}));
}

} // namespace
