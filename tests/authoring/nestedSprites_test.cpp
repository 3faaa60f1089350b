// Sprites compiled through the writer's nested movies: the sprite's own
// timeline, and a sprite that holds itself.
#include "AuthoringFixture.h"

#include "authoring/mdlSWFAuthoring.h"
#include "swf/clsSWFAdmin.h"
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyVector.h"

using namespace vantor;
using namespace vantor::authoringtest;

namespace {

class NestedSprites : public AuthoringTest {};

TEST_F(NestedSprites, ASpriteIsCompiledIntoItsOwnTimeline)
{
    auto rectangle = newSymbol(SymbolTypeCode::Vector, 1);
    clsVector image;
    image.SetRectShape(0, 0, 200, 200, qint32(0xFF00FF00u));
    rectangle->PropertyAs<clsPropertyVector>()->setInVector(image.inVector());
    auto sprite = newSymbol(SymbolTypeCode::Sprite, 2);
    sprite->PropertyData()->colLayer()->Add(layerOf(rectangle, {{1, 3}}));
    SymbolCollection library;
    library.Add(rectangle);
    library.Add(sprite);
    MakeSWF(2000, 2000, 12, library, layersOf({layerOf(sprite, {{1, 5}})}), nullptr, storedPath("n.swf"), nullptr,
            false, 0xFFFFFF, nullptr, false, false);
    const auto frames = framesOf(fileBytes("n.swf"));
    ASSERT_EQ(frames.size(), 5u);
    // The shape, then the sprite (whose own frames place the shape), then its placement.
    ASSERT_EQ(codesOf(frames[0]), (std::vector<int>{9, 32, 39, 26, 1}));
    SWFReader r(frames[0][2].body);
    EXPECT_EQ(r.GetUI(2), 2u);
    EXPECT_EQ(r.GetUI(2), 3u); // the sprite's frame count
    const auto inner = swftest::readTags(r);
    ASSERT_FALSE(inner.empty());
    EXPECT_EQ(inner[0].code, 26);
    EXPECT_EQ(swftest::decodePlace(inner[0], 6).id, 1);
    EXPECT_EQ(swftest::decodePlace(frames[0][3], 6).id, 2);
}

TEST_F(NestedSprites, ASpriteThatHoldsItselfIsRefusedNotRecursed)
{
    auto sprite = newSymbol(SymbolTypeCode::Sprite, 2);
    sprite->PropertyData()->colLayer()->Add(layerOf(sprite, {{1, 3}}));
    SymbolCollection library;
    library.Add(sprite);
    MakeSWF(2000, 2000, 12, library, layersOf({layerOf(sprite, {{1, 5}})}), nullptr, storedPath("loop.swf"),
            nullptr, false, 0xFFFFFF, nullptr, false, false);
    EXPECT_FALSE(fileBytes("loop.swf").isEmpty());
    ASSERT_FALSE(messages->entries.empty());
    EXPECT_EQ(messages->entries[0].title, QStringLiteral("循環参照"));
    EXPECT_TRUE(messages->entries[0].text.startsWith(QStringLiteral("循環参照になります。\r\n定義できません。\r\n\r\n「")))
        << messages->entries[0].text.toStdString();
    sprite->PropertyData()->colLayer()->Clear(); // the loop would outlive the test
}

// Two sprites that hold each other, however the library came to hold them:
// the movie and the canvas movie both end, each with the loop warning.
TEST_F(NestedSprites, SpritesThatHoldEachOtherEndEveryWalk)
{
    auto a = newSymbol(SymbolTypeCode::Sprite, 1);
    auto b = newSymbol(SymbolTypeCode::Sprite, 2);
    a->PropertyData()->colLayer()->Add(layerOf(b, {{1, 3}}));
    b->PropertyData()->colLayer()->Add(layerOf(a, {{1, 3}}));
    SymbolCollection library;
    library.Add(a);
    library.Add(b);
    const auto main = layersOf({layerOf(a, {{1, 5}})});
    MakeSWF(2000, 2000, 12, library, main, nullptr, storedPath("both.swf"), nullptr, false, 0xFFFFFF, nullptr, false,
            false);
    EXPECT_FALSE(fileBytes("both.swf").isEmpty());
    ASSERT_FALSE(messages->entries.empty());
    EXPECT_EQ(messages->entries[0].title, QStringLiteral("循環参照"));
    messages->entries.clear();
    clsSWFAdmin movie;
    movie.SetDimension(0, 2000, 0, 2000, 0);
    std::shared_ptr<PlaceObjectCollection> others;
    bool written = false;
    MakeEditSWF(movie, library, main, 0, 1, storedPath("edit.swf"), 1, -1, others, nullptr, &written);
    EXPECT_TRUE(written);
    for (const auto &e : messages->entries)
        EXPECT_EQ(e.title, QStringLiteral("循環参照")) << e.text.toStdString();
    a->PropertyData()->colLayer()->Clear(); // the loop would outlive the test
    b->PropertyData()->colLayer()->Clear();
}

} // namespace
