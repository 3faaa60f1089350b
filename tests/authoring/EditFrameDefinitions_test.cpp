// The canvas movie made over the characters kept from the frame before is
// the movie a whole compile of the frame writes, byte for byte: stepping
// frame by frame and jumping, through tweens, key frames and gaps, over
// edits of the model and their undoing, at the versions before and after
// filters.
#include "AuthoringFixture.h"
#include "GeneratedTimeline.h"

#include "authoring/EditFrameDefinitions.h"
#include "authoring/mdlSWFAuthoring.h"
#include "import/vector/clsVector.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "project/ProjectSymbolServices.h"
#include "model/timeline/clsFilterData.h"
#include "swf/clsSWFTagPlaceObject.h"

#include <algorithm>
#include <functional>
#include <string>
#include <variant>

using namespace vantor;
using namespace vantor::authoringtest;

namespace {

int rectWidth(int s) { return 10 + s * 3; }
int rectHeight(int s) { return 8 + s * 2; }

constexpr int Layers = 14, Frames = 120, Span = 10;

// One project of the test: the generated timeline, with a layer that shows
// nothing in a gap and one that is hidden for a span, and below them a
// sprite that tweens, a button, a frame sequence of the library's shapes
// and a text that comes in at frame 20.
struct Project {
    vantor::testing::GeneratedTimeline made =
        vantor::testing::generateTimeline({5, Layers, Frames, Span, true, rectWidth, rectHeight});
    std::shared_ptr<clsFontAdmin> fonts = std::make_shared<clsFontAdmin>();
    Project()
    {
        const auto shape = [this](int i) { return made.library.Item(i); };
        auto sprite = newSymbol(SymbolTypeCode::Sprite, 50);
        sprite->PropertyData()->colLayer()->Add(layerOf(shape(3), {{1, 4}}));
        made.library.Add(sprite);
        made.layers.Add(layerOf(sprite, {{1, 40, true}, {41, Frames}}));
        auto button = newSymbol(SymbolTypeCode::Button, 51);
        button->PropertyAs<clsPropertyButton>()->setUpSymbol(shape(4));
        made.library.Add(button);
        made.layers.Add(layerOf(button, {{1, 60}, {61, Frames}}));
        auto koma = newSymbol(SymbolTypeCode::Koma, 52);
        const auto pictures = koma->PropertyAs<clsPropertyKoma>();
        for (int i : {1, 2, 5})
            pictures->Komas()->Add(shape(i));
        pictures->setDispCount(3);
        made.library.Add(koma);
        made.layers.Add(layerOf(koma, {{1, Frames}}));
        auto text = newSymbol(SymbolTypeCode::Text, 53);
        const auto words = text->PropertyAs<clsPropertyText>();
        words->setFontName(QStringLiteral("ＭＳ ゴシック"));
        words->setFontSize(20);
        words->setInitialText(QStringLiteral("AiW"));
        fonts->SetOutLine(*words);
        SetTextSize(*fonts, *words);
        made.library.Add(text);
        made.layers.Add(layerOf(text, {{20, 70}}));

        // A gap: frames 31 to 50 of layer 4 show nothing.
        const auto &gapped = made.layers.Item(4);
        gapped->Remove(4);
        gapped->Remove(4);
        gapped->Object(3)->setEndFrame(30);
        // A hidden span on layer 9.
        made.layers.Item(9)->Object(7)->setBlVisible(false);
    }
};

// What one step does to the project: show a frame, or change the model.
using Edit = std::function<void(Project &)>;
using Step = std::variant<int, std::pair<std::string, Edit>>;

std::vector<Step> script()
{
    std::vector<Step> steps;
    const auto edit = [&](std::string what, Edit e) { steps.emplace_back(std::pair{std::move(what), std::move(e)}); };
    for (int f = 1; f <= 65; ++f)
        steps.emplace_back(f);
    for (int f : {64, 63, 40, 41, 42, 9, 10, 11, 12, 119, 120, 1})
        steps.emplace_back(f);
    edit("a placement moved", [](Project &p) { elementOf(*p.made.layers.Item(3), 2)->setX(77); });
    for (int f : {12, 13, 14, 15})
        steps.emplace_back(f);
    edit("the move undone", [](Project &p) { elementOf(*p.made.layers.Item(3), 2)->setX(float((11 * 7 + 2 * 13) % 500)); });
    for (int f : {15, 16, 17})
        steps.emplace_back(f);
    edit("a layer a mask", [](Project &p) { p.made.layers.Item(6)->setClippingDepth(1); });
    for (int f : {17, 18, 19, 20, 21})
        steps.emplace_back(f);
    edit("no mask", [](Project &p) { p.made.layers.Item(6)->setClippingDepth(0); });
    for (int f : {21, 22, 23})
        steps.emplace_back(f);
    edit("a key frame inserted", [](Project &p) { p.made.layers.Item(2)->Add(25); });
    for (int f : {23, 24, 25, 26, 27, 28})
        steps.emplace_back(f);
    edit("the key frame removed", [](Project &p) {
        auto &layer = *p.made.layers.Item(2);
        for (qint32 i = 1; i <= layer.ObjectCount(); ++i)
            if (layer.Object(i)->StartFrame() == 25) {
                layer.Remove(i);
                break;
            }
    });
    for (int f : {28, 29, 30})
        steps.emplace_back(f);
    edit("a tween turned off", [](Project &p) { p.made.layers.Item(7)->Object(4)->setBlTween(false); });
    for (int f : {31, 32, 33, 34, 35, 36})
        steps.emplace_back(f);
    edit("the tween back on", [](Project &p) { p.made.layers.Item(7)->Object(4)->setBlTween(true); });
    for (int f : {36, 37, 38})
        steps.emplace_back(f);
    edit("a shape redrawn", [](Project &p) {
        clsVector image;
        image.SetRectShape(0, 0, 300, 200, qint32(0xFF00FF00u));
        std::dynamic_pointer_cast<clsSymbolData>(p.made.library.Item(2))
            ->PropertyAs<clsPropertyVector>()
            ->setInVector(image.inVector());
    });
    for (int f : {38, 39, 40, 41})
        steps.emplace_back(f);
    edit("a blur on a placement", [](Project &p) {
        auto filters = std::make_shared<clsFilterData>();
        filters->setBlBlur(true);
        elementOf(*p.made.layers.Item(5), 5)->setInFilter(filters);
    });
    for (int f : {41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52})
        steps.emplace_back(f);
    edit("the layer of the gap on another symbol", [](Project &p) {
        p.made.layers.Item(4)->setSymbolData(p.made.library.Item(1));
    });
    for (int f = 52; f >= 25; --f)
        steps.emplace_back(f);
    return steps;
}

// The bytes of every frame the script shows, by the canvas's way (one movie
// and its kept characters for all the frames) or by a whole compile of each
// into a movie of its own.
std::vector<QByteArray> run(const QString &path, bool keep, quint64 *placementCompiles = nullptr)
{
    Project project;
    const auto newMovie = [&project] {
        auto movie = std::make_unique<clsSWFAdmin>();
        movie->SetDimension(0, 550 * 20, 0, 400 * 20, 0);
        movie->FrameRate = 24;
        movie->Ver = TargetSWFVersion();
        movie->FontAdmin = project.fonts;
        return movie;
    };
    auto movie = newMovie();
    EditFrameDefinitions kept;
    std::shared_ptr<PlaceObjectCollection> others;
    std::vector<QByteArray> shown;
    for (const Step &step : script()) {
        if (const auto *edit = std::get_if<std::pair<std::string, Edit>>(&step)) {
            edit->second(project);
            continue;
        }
        if (!keep)
            movie = newMovie();
        bool succeeded = false;
        QByteArray written;
        MakeEditSWF(*movie, project.made.library, project.made.layers, 1, std::get<int>(step), path, 1, -1, others,
                    nullptr, &succeeded, nullptr, &written, nullptr, keep ? &kept : nullptr);
        EXPECT_TRUE(succeeded);
        shown.push_back(written);
    }
    if (placementCompiles)
        *placementCompiles = kept.PlacementCompiles();
    return shown;
}

class EditFrameDefinitionsTest : public AuthoringTest, public ::testing::WithParamInterface<int> {};

TEST_P(EditFrameDefinitionsTest, EveryStepWritesTheMovieAWholeCompileWrites)
{
    SetTargetSWFVersion(GetParam());
    quint64 placementCompiles = 0;
    const auto stepped = run(storedPath("stepped.swf"), true, &placementCompiles);
    const auto whole = run(storedPath("whole.swf"), false);
    ASSERT_EQ(stepped.size(), whole.size());
    const auto steps = script();
    std::size_t shown = 0;
    std::string last = "the start";
    for (const Step &step : steps) {
        if (const auto *edit = std::get_if<std::pair<std::string, Edit>>(&step)) {
            last = edit->first;
            continue;
        }
        SCOPED_TRACE("frame " + std::to_string(std::get<int>(step)) + " after " + last);
        ASSERT_FALSE(whole[shown].isEmpty());
        EXPECT_EQ(stepped[shown], whole[shown]);
        // The sprite is defined on every frame, the text on its own.
        const auto frames = framesOf(whole[shown]);
        ASSERT_EQ(frames.size(), 1u);
        const auto codes = codesOf(frames.front());
        const int frame = std::get<int>(step);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 39), 1); // DefineSprite
        const auto texts = std::count_if(codes.begin(), codes.end(), [](int c) { return c == 11 || c == 33; });
        EXPECT_EQ(texts, frame >= 20 && frame <= 70 ? 1 : 0); // DefineText, DefineText2
        ++shown;
    }
    // The steps between edits that name the same characters made their
    // placements alone.
    EXPECT_GT(placementCompiles, 0u);
    EXPECT_LT(placementCompiles, quint64(stepped.size()));
}

INSTANTIATE_TEST_SUITE_P(Versions, EditFrameDefinitionsTest, ::testing::Values(6, 8));

// A kept set of characters serves only the movie it was made in and the
// model as it stood: another movie, or any change, compiles the frame whole.
class KeptCharacters : public AuthoringTest {};

TEST_F(KeptCharacters, ServeOnlyTheirMovieAndTheModelAsItStood)
{
    Project project;
    clsSWFAdmin movie, other;
    movie.FontAdmin = other.FontAdmin = project.fonts;
    EditFrameDefinitions kept;
    std::shared_ptr<PlaceObjectCollection> others;
    const auto show = [&](clsSWFAdmin &into, int frame) {
        bool succeeded = false;
        MakeEditSWF(into, project.made.library, project.made.layers, 1, frame, storedPath("_edit.swf"), 1, -1, others,
                    nullptr, &succeeded, nullptr, nullptr, nullptr, &kept);
        EXPECT_TRUE(succeeded);
        return kept.PlacementCompiles();
    };
    // Frames 13 to 15 show the same picture of the frame sequence.
    const quint64 start = show(movie, 13);
    EXPECT_EQ(show(movie, 14), start + 1);
    EXPECT_EQ(show(other, 15), start + 1) << "another movie";
    EXPECT_EQ(show(other, 13), start + 2);
    elementOf(*project.made.layers.Item(1), 2)->setY(3);
    EXPECT_EQ(show(other, 14), start + 2) << "the model changed";
    EXPECT_EQ(show(other, 15), start + 3);
    kept.Forget();
    EXPECT_EQ(show(other, 13), start + 3) << "forgotten";
}

} // namespace
