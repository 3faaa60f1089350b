// The canvas movie of one frame: stable depths, what each layer shows at the
// frame, the in-between state inside a tween, and the placements handed back.
#include "AuthoringFixture.h"
#include "TestFiles.h"

#include "authoring/EditFrame.h"
#include "authoring/mdlSWFAuthoring.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyVector.h"
#include "swf/clsSWFTagDefineScalingGrid.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertyText.h"
#include "project/ProjectSymbolServices.h"

#include <QDir>
#include <algorithm>

using namespace vantor;
using namespace vantor::authoringtest;

namespace {

class EditFrame : public AuthoringTest {
protected:
    // The canvas movie of frame; current is the current layer (0: none).
    std::shared_ptr<clsSWFTagPlaceObject> show(const LayerCollection &layers, qint32 frame, qint32 current = 0,
                                               qint32 first = 1, qint32 last = -1,
                                               const SymbolCollection &library = SymbolCollection())
    {
        movie.FrameRate = 12;
        return MakeEditSWF(movie, library, layers, current, frame, storedPath("_edit.swf"), first, last, others,
                           nullptr);
    }
    // "depth#id" of every placement in frame 1 of the canvas movie.
    std::vector<std::string> placed()
    {
        std::vector<std::string> out;
        if (movie.FrameCount() < 1)
            return out;
        for (const auto &tag : movie.Frame(1).colControlTag)
            if (auto p = std::dynamic_pointer_cast<clsSWFTagPlaceObject>(tag))
                out.push_back(std::to_string(p->depth) + "#" + std::to_string(p->PlaceID));
        return out;
    }
    clsSWFAdmin movie;
    std::shared_ptr<PlaceObjectCollection> others;
};

TEST_F(EditFrame, DepthsStayWhenALayerShowsNothing)
{
    auto late = layerOf(definedBitmap(5), {{1, 4, false, false}, {5, 9}});
    auto always = layerOf(definedBitmap(6), {{1, 10}});
    for (bool topToBottom : {true, false}) {
        SetFlgTopToBottom(topToBottom);
        show(layersOf({late, always}), 1);
        EXPECT_EQ(placed(), (std::vector<std::string>{"16382#6"}));
        show(layersOf({late, always}), 5);
        EXPECT_EQ(placed(), (std::vector<std::string>{"16383#5", "16382#6"}));
        show(layersOf({late, always}), 10);
        EXPECT_EQ(placed(), (std::vector<std::string>{"16382#6"}));
    }
}

TEST_F(EditFrame, CurrentLayerAndTheOthers)
{
    auto a = layerOf(definedBitmap(5), {{1, 2}, {3, 10}});
    auto b = layerOf(definedBitmap(6), {{1, 10}});
    auto c = layerOf(definedBitmap(7), {{1, 10}});
    const auto layers = layersOf({a, b, c});
    auto current = show(layers, 4, 2);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->PlaceID, 6);
    ASSERT_EQ(others->Count(), 2);
    EXPECT_EQ(others->Item(1)->LayerIndex, 1);
    EXPECT_EQ(others->Item(1)->ObjIndex, 2);
    EXPECT_EQ(others->Item(2)->LayerIndex, 3);
    EXPECT_EQ(others->Item(2)->ObjIndex, 1);

    // The current layer hidden: no result, the others still there. The
    // collection of the first run is emptied, a new one takes its place.
    const auto firstRun = others;
    b->setVisible(true, false);
    EXPECT_EQ(show(layers, 4, 2), nullptr);
    EXPECT_EQ(firstRun->Count(), 0);
    ASSERT_EQ(others->Count(), 2);
    EXPECT_NE(others, firstRun);
    EXPECT_EQ(placed(), (std::vector<std::string>{"16383#5", "16382#7"}));
}

TEST_F(EditFrame, ShownRangeOfLayers)
{
    auto a = layerOf(definedBitmap(5), {{1, 10}});
    auto b = layerOf(definedBitmap(6), {{1, 10}});
    auto c = layerOf(definedBitmap(7), {{1, 10}});
    const auto layers = layersOf({a, b, c});
    show(layers, 1, 0, 2, -1);
    EXPECT_EQ(placed(), (std::vector<std::string>{"16383#6", "16382#7"}));
    show(layers, 1, 0, 1, 2);
    EXPECT_EQ(placed(), (std::vector<std::string>{"16383#5", "16382#6"}));
}

TEST_F(EditFrame, HiddenSpansAndGapsShowNothing)
{
    auto layer = layerOf(definedBitmap(5), {{1, 3}, {4, 6, false, false}, {9, 10}});
    for (int frame : {5, 7, 8, 11}) {
        show(layersOf({layer}), frame);
        EXPECT_TRUE(placed().empty()) << frame;
        // Still a movie of one (empty) frame.
        const auto frames = framesOf(fileBytes("_edit.swf"));
        ASSERT_EQ(frames.size(), 1u) << frame;
        EXPECT_EQ(codesOf(frames[0]), (std::vector<int>{1})) << frame;
    }
    show(layersOf({layer}), 9);
    EXPECT_EQ(placed().size(), 1u);
}

// The layers keep an index of their spans' frames between canvas frames: a
// span moved, lengthened, added or removed shows in the very next one.
TEST_F(EditFrame, AnEditOfTheFramesShowsInTheNextCanvasFrame)
{
    auto layer = layerOf(definedBitmap(5), {{1, 3}, {9, 10}});
    const auto layers = layersOf({layer});
    show(layers, 5);
    EXPECT_TRUE(placed().empty());
    layer->Object(1)->setEndFrame(6);
    show(layers, 5);
    EXPECT_EQ(placed().size(), 1u) << "lengthened";
    layer->Object(1)->setEndFrame(3);
    show(layers, 5);
    EXPECT_TRUE(placed().empty()) << "shortened";
    layer->Object(layer->Add(4))->setEndFrame(7);
    show(layers, 5);
    EXPECT_EQ(placed().size(), 1u) << "added";
    layer->Remove(2);
    show(layers, 5);
    EXPECT_TRUE(placed().empty()) << "removed";
    layer->Object(2)->setStartFrame(5);
    show(layers, 5);
    EXPECT_EQ(placed().size(), 1u) << "moved";
}

TEST_F(EditFrame, ButtonShowsItsUpState)
{
    auto up = definedBitmap(8);
    auto button = newSymbol(SymbolTypeCode::Button, 3);
    button->PropertyAs<clsPropertyButton>()->setUpSymbol(up);
    show(layersOf({layerOf(button, {{1, 5}})}), 2);
    EXPECT_EQ(placed(), (std::vector<std::string>{"16383#8"}));
}

TEST_F(EditFrame, FrameSequenceImageByFrame)
{
    auto koma = newSymbol(SymbolTypeCode::Koma, 3);
    auto prop = koma->PropertyAs<clsPropertyKoma>();
    for (qint32 id : {5, 6, 7})
        prop->Komas()->Add(definedBitmap(id));
    prop->setDispCount(2);
    auto layer = layerOf(koma, {{1, 9, false, false}, {10, 30}});
    struct Case {
        int frame, id;
    } cases[] = {{10, 5}, {11, 5}, {12, 6}, {14, 7}, {16, 5}};
    for (const auto &c : cases) {
        show(layersOf({layer}), c.frame);
        EXPECT_EQ(placed(), (std::vector<std::string>{"16383#" + std::to_string(c.id)})) << c.frame;
    }
}

TEST_F(EditFrame, InsideATweenOnePlacementOfTheInBetweenState)
{
    auto layer = layerOf(definedBitmap(5), {{1, 10, true}, {11, 20}});
    elementOf(*layer, 2)->setX(50);
    auto current = show(layersOf({layer}), 4, 1);
    ASSERT_EQ(placed(), (std::vector<std::string>{"16383#5"}));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->TranslateX, 300); // 3 of 10 frames toward 1000 twips
    current = show(layersOf({layer}), 11, 1);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->TranslateX, 1000);
}

TEST_F(EditFrame, EmptyMovieStandsAsAFilledRectangle)
{
    auto empty = newSymbol(SymbolTypeCode::MovieEmpty, 3);
    empty->PropertyAs<clsPropertyMovieEmp>()->setWidth(320);
    empty->PropertyAs<clsPropertyMovieEmp>()->setHeight(240);
    show(layersOf({layerOf(empty, {{1, 5}})}), 1);
    const auto frames = framesOf(fileBytes("_edit.swf"));
    ASSERT_EQ(frames.size(), 1u);
    const auto codes = codesOf(frames[0]);
    ASSERT_EQ(codes, (std::vector<int>{32, 26, 1}));
    SWFReader r(frames[0][0].body);
    const int id = int(r.GetUI(2));
    EXPECT_EQ(r.ReadRect(), (SWFRect{0, 0, 6400, 4800}));
    EXPECT_EQ(swftest::decodePlace(frames[0][1], 6).id, id);

    const auto rect = MakeRectVector(320, 240);
    EXPECT_EQ(rect->eType(), SymbolTypeCode::Vector);
    EXPECT_EQ(rect->PropertyAs<clsPropertyVector>()->Width(), 6400);
    EXPECT_EQ(rect->PropertyAs<clsPropertyVector>()->height(), 4800);
}

TEST_F(EditFrame, MoviesBelowSwf6ShowAMessageAndNothing)
{
    SetTargetSWFVersion(4);
    auto empty = newSymbol(SymbolTypeCode::MovieEmpty, 3);
    show(layersOf({layerOf(empty, {{1, 5}})}), 1);
    EXPECT_TRUE(placed().empty());
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("SWF4ではFLVビデオは使用できません。"));
    EXPECT_EQ(messages->entries[0].style, 0);
}

TEST_F(EditFrame, LinkSymbolsOnlyWhenTheMovieLiesBeside)
{
    QDir(dir.path()).mkdir(QStringLiteral("lib"));
    vantor::testing::writeTestFile(dir.path() + QStringLiteral("/lib/x.swf"), "FWS");
    struct Case {
        const char *url;
        bool shown;
    } cases[] = {{"/x.swf", false}, {"missing.swf", false}, {"lib/x.swf", true}};
    for (const auto &c : cases) {
        auto link = newSymbol(SymbolTypeCode::LinkSymbol, 3);
        auto prop = link->PropertyAs<clsPropertyLinkSymbol>();
        prop->setESymbolType(SymbolTypeCode::Sprite);
        prop->setURL(QString::fromLatin1(c.url));
        prop->setSymbolName(QStringLiteral("mc"));
        SymbolCollection library;
        library.Add(link);
        show(layersOf({layerOf(link, {{1, 5}})}), 1, 0, 1, -1, library);
        int imports = 0;
        for (const auto &frame : framesOf(fileBytes("_edit.swf")))
            for (const auto &t : frame)
                imports += t.code == 57 ? 1 : 0; // ImportAssets
        EXPECT_EQ(imports, c.shown ? 1 : 0) << c.url;
        EXPECT_EQ(placed().size(), c.shown ? 1u : 0u) << c.url;
    }
}

} // namespace

namespace {

TEST_F(EditFrame, ASpriteIsDefinedForTheCanvasOnce)
{
    auto inner = definedBitmap(5);
    auto sprite = newSymbol(SymbolTypeCode::Sprite, 3);
    sprite->PropertyData()->colLayer()->Add(layerOf(inner, {{1, 4}}));
    SymbolCollection library;
    library.Add(sprite);
    auto a = layerOf(sprite, {{1, 5}});
    auto b = layerOf(sprite, {{1, 5}});
    show(layersOf({a, b}), 2, 0, 1, -1, library);
    const auto frames = framesOf(fileBytes("_edit.swf"));
    ASSERT_EQ(frames.size(), 1u);
    const auto codes = codesOf(frames[0]);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 39), 1); // one DefineSprite
    const auto p = placed();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].substr(p[0].find('#')), p[1].substr(p[1].find('#')));
    EXPECT_EQ(sprite->DefineID(), std::stoi(p[0].substr(p[0].find('#') + 1)));
}

TEST_F(EditFrame, ANineSliceSpriteKeepsItsGridOnTheCanvasAsInTheMovie)
{
    // The canvas movie defines the same 9-slice grid the whole movie does,
    // so a stretched sprite draws alike in both; before SWF 8 neither has one.
    for (const int version : {8, 7}) {
        SCOPED_TRACE(version);
        SetTargetSWFVersion(version);
        auto inner = definedBitmap(5);
        auto sprite = newSymbol(SymbolTypeCode::Sprite, 3);
        auto def = sprite->PropertyAs<clsPropertySprite>();
        def->colLayer()->Add(layerOf(inner, {{1, 4}}));
        def->setbl9Scale(true);
        def->setScale9Rect(RECT{100, 60, 300, 200});
        def->setBaseX(2);
        def->setBaseY(1);
        SymbolCollection library;
        library.Add(sprite);
        show(layersOf({layerOf(sprite, {{1, 5}})}), 1, 0, 1, -1, library);
        const auto canvasCodes = codesOf(framesOf(fileBytes("_edit.swf"))[0]);
        const bool canvasGrid = std::count(canvasCodes.begin(), canvasCodes.end(), 78) == 1;
        EXPECT_EQ(canvasGrid, version >= 8);
        if (version < 8)
            continue;
        std::shared_ptr<clsSWFTagDefineScalingGrid> grid;
        for (const auto &tag : movie.Frame(1).colDefineTag)
            if (auto g = std::dynamic_pointer_cast<clsSWFTagDefineScalingGrid>(tag))
                grid = g;
        ASSERT_TRUE(grid);
        // As the whole movie's definition has it: from the sprite's base point.
        EXPECT_EQ(grid->XMin, 60);
        EXPECT_EQ(grid->XMax, 260);
        EXPECT_EQ(grid->YMin, 40);
        EXPECT_EQ(grid->YMax, 180);
        EXPECT_EQ(grid->ID(), sprite->DefineID());
    }
}

TEST_F(EditFrame, ATextInAFontOfOutlinesIsDefinedOnTheCanvasAsInTheMovie)
{
    // The canvas movie and the whole movie carry the same font, text and
    // text-settings tags, so the text draws alike in both, static or dynamic.
    SetTargetSWFVersion(8);
    const auto textTags = [](const QByteArray &bytes) {
        std::vector<std::pair<int, QByteArray>> out;
        const auto frames = framesOf(bytes);
        if (frames.empty())
            return out;
        for (const auto &t : frames.front())
            if (t.code == 48 || t.code == 11 || t.code == 33 || t.code == 37 || t.code == 74)
                out.emplace_back(t.code, t.body);
        return out;
    };
    for (const bool dynamic : {false, true}) {
        SCOPED_TRACE(dynamic);
        auto text = newSymbol(SymbolTypeCode::Text, 3);
        auto def = text->PropertyAs<clsPropertyText>();
        def->setFontName(QStringLiteral("ＭＳ ゴシック"));
        def->setFontSize(20);
        def->setInitialText(QStringLiteral("AiW"));
        def->setblDynamic(dynamic);
        auto fonts = std::make_shared<clsFontAdmin>();
        fonts->SetOutLine(*def);
        SetTextSize(*fonts, *def);
        SymbolCollection library;
        library.Add(text);
        auto layers = layersOf({layerOf(text, {{1, 3}})});
        MakeSWF(4000, 3000, 12.0f, library, layers, fonts, storedPath("whole.swf"), nullptr, false, 0xFFFFFF, nullptr,
                false, false);
        movie.FontAdmin = fonts;
        movie.Ver = 8;
        show(layers, 1, 0, 1, -1, library);
        const auto whole = textTags(fileBytes("whole.swf"));
        const auto canvas = textTags(fileBytes("_edit.swf"));
        ASSERT_EQ(whole.size(), 3u);
        EXPECT_EQ(whole.front().first, 48);
        EXPECT_EQ(whole[1].first, dynamic ? 37 : 33);
        EXPECT_EQ(canvas, whole);
    }
}

} // namespace
