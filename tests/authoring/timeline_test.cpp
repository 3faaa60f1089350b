// The timeline and span compilers: depth order, the layer kinds that take no
// depth, hidden layers and folders, version gates, labels and anchors, and
// the place / move / remove sequence of a layer's spans.
#include "AuthoringFixture.h"

#include "authoring/TimelineCompiler.h"
#include "foundation/StringBuffer.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertySprite.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsTweenPointData.h"
#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/clsObjSound.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/clsSWFTagStartSound.h"
#include "swf/clsSWFTagRemoveObject.h"

#include <QStringList>

using namespace vantor;
using namespace vantor::authoringtest;

namespace {

// The control tags of a frame: "P16383#5" a placement of character 5,
// "M16383" a move, "R16383" a removal (with "x3" for three depths).
QString controlOf(clsSWFAdmin &movie, int frame)
{
    QStringList out;
    // Frames behind the end give an empty text, which equals an expected "", instead of asking the
    // movie for a frame it does not have.
    if (frame > movie.FrameCount())
        return QString();
    // Tags of other kinds are skipped, and the rest keep their order, so "R16383 P16383#5" means
    // the removal is written first.
    for (const auto &tag : movie.Frame(frame).colControlTag) {
        if (auto p = std::dynamic_pointer_cast<clsSWFTagPlaceObject>(tag)) {
            // A placement without a character ID changes what already stands at that depth, hence
            // the M.
            out << (p->PlaceID ? QStringLiteral("P%1#%2").arg(p->depth).arg(p->PlaceID)
                               : QStringLiteral("M%1").arg(p->depth));
        } else if (auto r = std::dynamic_pointer_cast<clsSWFTagRemoveObject>(tag)) {
            out << QStringLiteral("R%1").arg(r->depth) + (r->RemoveCnt > 1 ? QStringLiteral("x%1").arg(r->RemoveCnt) : QString());
        }
    }
    return out.join(QLatin1Char(' '));
}

std::shared_ptr<clsSWFTagPlaceObject> firstPlacement(clsSWFAdmin &movie, int frame)
{
    // Finds moves as well as fresh placements and gives null when the frame has neither. The frame
    // number is not checked here as it is in controlOf, so it must lie within the movie.
    for (const auto &tag : movie.Frame(frame).colControlTag)
        if (auto p = std::dynamic_pointer_cast<clsSWFTagPlaceObject>(tag))
            return p;
    return nullptr;
}

class Timeline : public AuthoringTest {
protected:
    // InitSWF comes first because several tests compile twice into the same movie and must not
    // find tags of the first run. The frame count is set before the layers are compiled into those
    // frames.
    void compile(const LayerCollection &layers, int frames, StringBuffer *anchors = nullptr)
    {
        movie.InitSWF();
        movie.setFrameCount(frames);
        MakeTimeline(movie, layers, &movie, POINT{}, nullptr, anchors);
    }
    clsSWFAdmin movie;
};

TEST_F(Timeline, DepthsInBothOrders)
{
    auto a = layerOf(definedBitmap(5), {{1, 3}});
    auto b = layerOf(definedBitmap(6), {{1, 3}});
    auto c = layerOf(definedBitmap(7), {{1, 3}});
    compile(layersOf({a, b, c}), 3);
    // The first layer gets the highest depth, 16383, and the following ones count down from it.
    EXPECT_EQ(controlOf(movie, 1), "P16383#5 P16382#6 P16381#7");
    SetFlgTopToBottom(false);
    compile(layersOf({a, b, c}), 3);
    // In the other order the last layer is written first, at 257, and depths count up. The first
    // layer still has the highest depth, so the stacking stays the same.
    EXPECT_EQ(controlOf(movie, 1), "P257#7 P258#6 P259#5");
}

TEST_F(Timeline, LabelAndActionLayersTakeNoDepth)
{
    auto a = layerOf(definedBitmap(5), {{1, 3}});
    auto label = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 3}});
    auto action = layerOf(std::make_shared<PseudoSymbol>(10), {{1, 3}});
    auto background = layerOf(std::make_shared<PseudoSymbol>(1), {{1, 3}});
    auto b = layerOf(definedBitmap(6), {{1, 3}});
    compile(layersOf({a, label, action, background, b}), 3);
    // The bitmap behind the three special layers comes right after the first one. One depth per
    // layer would have put it at 16379.
    EXPECT_EQ(controlOf(movie, 1), "P16383#5 P16382#6");
}

TEST_F(Timeline, HiddenLayersAndFoldersTakeNoDepthInBothOrders)
{
    auto a = layerOf(definedBitmap(5), {{1, 3}});
    auto hidden = layerOf(definedBitmap(9), {{1, 3}});
    hidden->setVisible(true, false);
    auto folder = layerOf(std::make_shared<PseudoSymbol>(16), {{1, 3}});
    // The folder claims the one layer that follows it in the list.
    folder->Folder()->setLayerCount(1);
    auto inFolder = layerOf(definedBitmap(8), {{1, 3}});
    auto b = layerOf(definedBitmap(6), {{1, 3}});
    const auto layers = layersOf({a, hidden, folder, inFolder, b});
    // The bitmap inside the folder is not hidden itself. What keeps it out is its link to the
    // folder, which this call makes from the layer count.
    LinkAllLayerFolders(layers);
    folder->setVisible(true, false);
    compile(layers, 3);
    EXPECT_EQ(controlOf(movie, 1), "P16383#5 P16382#6");
    SetFlgTopToBottom(false);
    compile(layers, 3);
    EXPECT_EQ(controlOf(movie, 1), "P257#6 P258#5");
}

TEST_F(Timeline, SpanSequences)
{
    // Neighbouring spans need just a move where the second begins. A gap or a hidden span needs a
    // removal in the frame after the visible part and a fresh placement when the layer returns.
    // After the last span a removal follows in the next frame, so spans ending at 10 give one at
    // 11, while a span ending on the movie's last frame has no next frame to put it in.
    struct Case {
        const char *name;
        std::vector<SpanSpec> spans;
        int frames;
        std::vector<std::pair<int, const char *>> expected; // frame, control tags
    } cases[] = {
        {"adjacent", {{1, 5}, {6, 10}}, 20, {{1, "P16383#5"}, {6, "M16383"}, {11, "R16383"}}},
        {"gap", {{1, 5}, {8, 10}}, 20, {{1, "P16383#5"}, {6, "R16383"}, {8, "P16383#5"}, {11, "R16383"}}},
        {"ends on the last frame", {{1, 5}, {6, 20}}, 20, {{1, "P16383#5"}, {6, "M16383"}, {20, ""}}},
        {"hidden span", {{1, 5}, {6, 10, false, false}, {11, 12}}, 20,
         {{1, "P16383#5"}, {6, "R16383"}, {11, "P16383#5"}, {13, "R16383"}}},
        {"starts late", {{1, 3, false, false}, {4, 6}}, 6, {{1, ""}, {4, "P16383#5"}}},
    };
    for (const auto &c : cases) {
        auto layer = layerOf(definedBitmap(5), c.spans);
        compile(layersOf({layer}), c.frames);
        for (const auto &[frame, tags] : c.expected)
            EXPECT_EQ(controlOf(movie, frame), QString::fromUtf8(tags)) << c.name << " frame " << frame;
    }
}

TEST_F(Timeline, FreshPlacementCarriesClipDepthAndInstanceName)
{
    auto sprite = newSymbol(SymbolTypeCode::Sprite, 3);
    // No definition is compiled here, so the ID the placement should name is set by hand.
    sprite->setDefineID(5);
    // The gap at frames 6 and 7 ends the first instance. Frame 8 must therefore repeat the name
    // and the clip depth, which a mere move could leave out.
    auto mask = layerOf(sprite, {{1, 5}, {8, 10}});
    mask->setClippingDepth(1);
    mask->setInstanceName(QStringLiteral("m1"));
    auto masked = layerOf(definedBitmap(6), {{1, 10}});
    compile(layersOf({mask, masked}), 10);
    for (int frame : {1, 8}) {
        // The mask is the first layer, so the first placement of the frame belongs to it.
        auto p = firstPlacement(movie, frame);
        ASSERT_TRUE(p) << frame;
        EXPECT_EQ(p->PlaceID, 5);
        EXPECT_EQ(p->ClippingDepth, 1);
        EXPECT_EQ(p->Name, "m1");
    }
}

TEST_F(Timeline, BackgroundLayerReplacesTheHeaderColour)
{
    auto background = layerOf(std::make_shared<PseudoSymbol>(1), {{1, 3}});
    background->Object(1)->ObjectAs<clsObjBackGround>()->setBackColor(0x336699);
    // Takes the steps of compile one by one, because the header colour has to be set after InitSWF
    // and before the layers are compiled.
    movie.InitSWF();
    movie.BackGroundColor = 0xFFFFFF;
    movie.setFrameCount(3);
    MakeTimeline(movie, layersOf({background}), &movie, POINT{}, nullptr, nullptr);
    EXPECT_EQ(movie.BackGroundColor, 0x336699);
}

TEST_F(Timeline, LabelsAndAnchors)
{
    // The fourth span is hidden. Its label "d" is marked as an anchor, yet it must show up neither
    // in the frame nor in the buffer.
    auto labels = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 2}, {3, 4}, {5, 6}, {7, 8, false, false}});
    const char *names[] = {"a", "b", "c", "d"};
    const bool anchors[] = {true, false, true, true};
    for (int i = 0; i < 4; ++i) {
        auto label = labels->Object(i + 1)->ObjectAs<clsObjFrameLabel>();
        label->setLabelName(QString::fromLatin1(names[i]));
        label->setBlAnchor(anchors[i]);
    }
    StringBuffer buffer;
    compile(layersOf({labels}), 8, &buffer);
    // The buffer gathers anchor names, each followed by a tab. "b" is missing because it is no
    // anchor, "d" because its span is hidden.
    EXPECT_EQ(buffer.Text(), "a\tc\t");
    ASSERT_EQ(movie.Frame(1).LabelList.size(), 1u);
    EXPECT_TRUE(movie.Frame(1).LabelList[0].blAnchor);
    EXPECT_FALSE(movie.Frame(3).LabelList[0].blAnchor);
    EXPECT_TRUE(movie.Frame(7).LabelList.empty());
    // With no buffer to collect them, labels are still written but lose their anchor mark, even
    // "a", which has it set.
    compile(layersOf({labels}), 8, nullptr);
    EXPECT_FALSE(movie.Frame(1).LabelList[0].blAnchor);
    EXPECT_EQ(movie.Frame(5).LabelList[0].LabelName, "c");
}

TEST_F(Timeline, VersionGatesShowTheirMessageAndLeaveTheLayerOut)
{
    // Version 4 is below both limits, 6 for video and 5 for linked symbols, so one compile brings
    // up both messages.
    SetTargetSWFVersion(4);
    auto movieSymbol = newSymbol(SymbolTypeCode::Movie, 3);
    auto video = layerOf(movieSymbol, {{1, 3}});
    video->setLayerName(QStringLiteral("v1"));
    auto linkSymbol = newSymbol(SymbolTypeCode::LinkSymbol, 4);
    auto link = layerOf(linkSymbol, {{1, 3}});
    link->setLayerName(QStringLiteral("L"));
    auto after = layerOf(definedBitmap(5), {{1, 3}});
    compile(layersOf({video, link, after}), 3);
    // The two refused layers use up no depth, so the bitmap after them gets the top one.
    EXPECT_EQ(controlOf(movie, 1), "P16383#5");
    ASSERT_EQ(messages->entries.size(), 2u);
    EXPECT_EQ(messages->entries[0].text,
              QStringLiteral("FLVビデオ再生はSWF6以降の機能です。\r\nSWF4では使用できません。\r\n動画（v1）"));
    EXPECT_EQ(messages->entries[1].text,
              QStringLiteral("リンクシンボルはSWF5以降の機能です。\r\nSWF4では使用できません。\r\nリンクシンボル（L）"));
    for (const auto &m : messages->entries)
        EXPECT_EQ(m.style, Msg::Exclamation);
}

TEST_F(Timeline, ClipActionsNeedSwf5)
{
    SetTargetSWFVersion(4);
    auto sprite = newSymbol(SymbolTypeCode::Sprite, 3);
    sprite->setDefineID(9);
    auto layer = layerOf(sprite, {{1, 3}});
    layer->setLayerName(QStringLiteral("mc"));
    layer->inScript()->setEScriptMode(-1);
    layer->inScript()->setScript(QStringLiteral("onClipEvent (load) { stop(); }"));
    compile(layersOf({layer}), 3);
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text,
              QStringLiteral("クリップアクションはSWF4では使用できません。\r\nクリップアクション（mc）"));
    EXPECT_EQ(messages->entries[0].style, Msg::Exclamation);
    auto p = firstPlacement(movie, 1);
    ASSERT_TRUE(p);
    // What is dropped is the script. The sprite itself is still placed, as the check before this
    // shows.
    EXPECT_TRUE(p->MCActions().empty());
}

TEST_F(Timeline, GetDepthOffsetCountsTheLayersBefore)
{
    auto a = layerOf(definedBitmap(5), {{1, 3}});
    auto b = layerOf(definedBitmap(6), {{1, 3}});
    auto c = layerOf(definedBitmap(7), {{1, 3}});
    const auto layers = layersOf({a, b, c});
    // These layers take one depth each, so the result equals the third argument, whether the
    // second is 1 or 3.
    EXPECT_EQ(GetDepthOffset(layers, 1, 2), 2);
    EXPECT_EQ(GetDepthOffset(layers, 3, 0), 0);
    EXPECT_EQ(GetDepthOffset(layers, 3, 2), 2);
    EXPECT_EQ(GetDepthOffset(layers, 3, 1), 1);
}

TEST_F(Timeline, FrameSequenceShowsEachImageForItsFrames)
{
    auto imageA = definedBitmap(5), imageB = definedBitmap(6);
    auto koma = newSymbol(SymbolTypeCode::Koma, 3);
    auto prop = koma->PropertyAs<clsPropertyKoma>();
    prop->Komas()->Add(imageA);
    prop->Komas()->Add(imageB);
    // Two frames per image: the first fills frames 1 and 2, the second 3 and 4, and then the
    // sequence starts over, so frame 5 shows the first image again.
    prop->setDispCount(2);
    auto layer = layerOf(koma, {{1, 5}});
    compile(layersOf({layer}), 6);
    // A change of image is a removal and a new placement, and the removal stands first because a
    // depth holds one character at a time. The pair is written even in frame 1, where nothing has
    // been placed yet.
    EXPECT_EQ(controlOf(movie, 1), "R16383 P16383#5");
    EXPECT_EQ(controlOf(movie, 2), "");
    EXPECT_EQ(controlOf(movie, 3), "R16383 P16383#6");
    EXPECT_EQ(controlOf(movie, 4), "");
    EXPECT_EQ(controlOf(movie, 5), "R16383 P16383#5");
    EXPECT_EQ(controlOf(movie, 6), "R16383");
}

TEST_F(Timeline, FrameSequenceWithoutImagesPlacesNothing)
{
    auto koma = newSymbol(SymbolTypeCode::Koma, 3);
    auto layer = layerOf(koma, {{1, 3}, {4, 5}});
    auto after = layerOf(definedBitmap(5), {{1, 5}});
    compile(layersOf({layer, after}), 6);
    // The empty sequence still keeps its depth, so the bitmap lands at 16382 and not at the top.
    EXPECT_EQ(controlOf(movie, 1), "P16382#5");
    EXPECT_EQ(controlOf(movie, 4), "");
}

} // namespace

namespace {

// A bitmap layer tweening from span 1 (frames 1-4) to span 2 (frames 5-8).
class Tweens : public Timeline {
protected:
    // After the frame numbers a span takes its tween switch and its visibility. The first span
    // keeps its default position, so the movement starts at (0, 0), and the end point is given in
    // pixels.
    std::shared_ptr<clsLayer> tweenLayer(float endX, float endY, bool hiddenEnd = false)
    {
        auto layer = layerOf(definedBitmap(5), {{1, 4, true}, {5, 8, false, !hiddenEnd}});
        elementOf(*layer, 2)->setX(endX);
        elementOf(*layer, 2)->setY(endY);
        return layer;
    }
    std::pair<int, int> translationAt(int frame)
    {
        auto p = firstPlacement(movie, frame);
        EXPECT_TRUE(p) << frame;
        // A missing placement has already failed the test at this point. Returning zeros lets it
        // run on without touching a null pointer.
        return p ? std::pair<int, int>{p->TranslateX, p->TranslateY} : std::pair<int, int>{};
    }
};

TEST_F(Tweens, InBetweensMoveTowardTheNextSpan)
{
    auto layer = tweenLayer(40, 0);
    compile(layersOf({layer}), 10);
    EXPECT_EQ(controlOf(movie, 1), "P16383#5");
    for (int f = 2; f <= 5; ++f)
        EXPECT_EQ(controlOf(movie, f), "M16383") << f;
    EXPECT_EQ(controlOf(movie, 9), "R16383");
    // 40 pixels are 800 twips, covered in the four steps from frame 1 to frame 5, so 200 each.
    // Frame 5 already belongs to the second span and has its exact position.
    const int expected[] = {0, 200, 400, 600, 800};
    for (int f = 1; f <= 5; ++f)
        EXPECT_EQ(translationAt(f).first, expected[f - 1]) << f;
}

TEST_F(Tweens, EasingBendsTheProgress)
{
    auto layer = tweenLayer(40, 0);
    // Frame 3 is two steps of four, where an even movement would be at 400 twips. This setting
    // pushes it to about 655.
    elementOf(*layer, 1)->setEdging(255);
    compile(layersOf({layer}), 8);
    // Halfway: (0.5 + sin(pi / 2) / pi) of the way.
    EXPECT_NEAR(translationAt(3).first, 800 * (0.5 + 1 / 3.14159265358979), 1.5);
    // The opposite sign mirrors the curve: about 145 twips, as far below 400 as the other was
    // above.
    elementOf(*layer, 1)->setEdging(-255);
    compile(layersOf({layer}), 8);
    EXPECT_NEAR(translationAt(3).first, 800 * (0.5 - 1 / 3.14159265358979), 1.5);
}

TEST_F(Tweens, MovementPathIsFollowed)
{
    auto layer = tweenLayer(40, 40);
    auto corner = std::make_shared<clsTweenPointData>();
    corner->setX(0);
    corner->setY(40);
    // The point belongs to the element that starts the tween. The path runs down 40 pixels and
    // then right 40, so each of the four steps covers 20 of 80 pixels and frame 3 stands exactly
    // on the corner.
    elementOf(*layer, 1)->Addtp(corner);
    compile(layersOf({layer}), 8);
    EXPECT_EQ(translationAt(2), (std::pair<int, int>{0, 400}));
    EXPECT_EQ(translationAt(3), (std::pair<int, int>{0, 800}));
    EXPECT_EQ(translationAt(4), (std::pair<int, int>{400, 800}));
}

TEST_F(Tweens, TweenIntoAHiddenSpanThenRemoved)
{
    auto layer = tweenLayer(40, 0, true);
    compile(layersOf({layer}), 10);
    // A hidden span still serves as the target of the movement: frame 4 is three quarters of the
    // way, 600 of 800 twips.
    EXPECT_EQ(translationAt(4).first, 600);
    EXPECT_EQ(controlOf(movie, 5), "R16383");
    // The removal in frame 5 is the last tag for this depth. The end of the hidden span at frame 8
    // must not bring a second one.
    for (int f = 6; f <= 10; ++f)
        EXPECT_EQ(controlOf(movie, f), "") << f;
}

TEST_F(Tweens, ATweenOnTheLastSpanIsPlacedPlain)
{
    // The second span has its tween switch on but no span after it to move toward, so one move in
    // frame 5 is all it gets.
    auto layer = layerOf(definedBitmap(5), {{1, 4}, {5, 8, true}});
    compile(layersOf({layer}), 8);
    EXPECT_EQ(controlOf(movie, 5), "M16383");
    for (int f = 6; f <= 8; ++f)
        EXPECT_EQ(controlOf(movie, f), "") << f;
}

} // namespace


namespace {

TEST_F(Timeline, ALinkedSoundIsASoundLayerAndTakesNoDepth)
{
    auto link = newSymbol(SymbolTypeCode::LinkSymbol, 3);
    auto prop = link->PropertyAs<clsPropertyLinkSymbol>();
    // Set before layerOf, since the object in the span must be a sound, as the assertion below
    // confirms.
    prop->setESymbolType(SymbolTypeCode::Sound);
    prop->setURL(QStringLiteral("lib.swf"));
    prop->setSymbolName(QStringLiteral("bang"));
    auto sound = layerOf(link, {{2, 5}});
    ASSERT_TRUE(sound->Object(1)->ObjectAs<clsObjSound>());
    auto a = layerOf(definedBitmap(5), {{1, 5}});
    auto b = layerOf(definedBitmap(6), {{1, 5}});
    compile(layersOf({a, sound, b}), 5);
    // The sound lies between the two bitmaps, yet they take neighbouring depths.
    EXPECT_EQ(controlOf(movie, 1), "P16383#5 P16382#6");
    std::shared_ptr<clsSWFTagStartSound> start;
    for (const auto &t : movie.Frame(2).colControlTag)
        if (auto s = std::dynamic_pointer_cast<clsSWFTagStartSound>(t))
            start = s;
    ASSERT_TRUE(start);
    EXPECT_EQ(start->SoundID, link->DefineID());
    // The test does not set an ID, so one other than zero shows that compiling gave the linked
    // sound its own.
    EXPECT_NE(link->DefineID(), 0);
    EXPECT_EQ(start->InPoint, 0);
    EXPECT_EQ(start->OutPoint, -1);
}

} // namespace
