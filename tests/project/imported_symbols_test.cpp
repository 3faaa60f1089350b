// What happens to the symbols and layers received from another project:
// pruning the unticked ones with what showed them, the two ID modes, the
// duplicates of files the open project already uses, and the layers on top.
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "project/ImportedSymbols.h"
#include "project/LayerEdits.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

SymbolPtr symbol(qint32 type, qint32 id, const QString &path = QString())
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(type);
    s->setID(id);
    s->setFilePathName(path);
    return s;
}

// The layer gets one span, starting at frame 1, and shares the symbol by pointer, so a test can
// later check which symbol the layer was switched to.
std::shared_ptr<clsLayer> layerShowing(const std::shared_ptr<TimelineSymbol> &s)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(s);
    layer->Add(1);
    return layer;
}

// A received library: positions become Index, as the reader sets them.
std::shared_ptr<SymbolCollection> library(std::initializer_list<SymbolPtr> symbols)
{
    auto c = std::make_shared<SymbolCollection>();
    for (const auto &s : symbols) {
        c->Add(s);
        // Set after Add, so the count is already this symbol's 1-based position: the first one
        // gets 1.
        s->setIndex(c->Count());
    }
    return c;
}

// The count is the length of the list, so for nested folders the list has to name the deeper
// members too. As a call also overwrites the parent of those members, the outer folder must be
// filled before the inner one.
void putInFolder(const SymbolPtr &folder, std::initializer_list<SymbolPtr> members)
{
    folder->PropertyAs<clsPropertySymbolFolder>()->setLayerCount(qint32(members.size()));
    for (const auto &m : members)
        m->setParentFolder(folder);
}

std::vector<bool> ticks(std::initializer_list<bool> rows)
{
    // Slot 0 is a filler, so that entry i belongs to Item(i) of the 1-based collection:
    // ticks({false, true, true}) unticks item 1.
    std::vector<bool> t{false};
    t.insert(t.end(), rows);
    return t;
}

std::vector<qint32> ids(const SymbolCollection &c)
{
    std::vector<qint32> out;
    for (const auto &s : c)
        out.push_back(s->ID());
    return out;
}

} // namespace

TEST(ImportedSymbols, UntickingTheUpImageDropsTheButtonAndTheLayersThatShowedThem)
{
    auto image = symbol(SymbolTypeCode::Bitmap, 1, QStringLiteral("\\a.png"));
    auto other = symbol(SymbolTypeCode::Bitmap, 2, QStringLiteral("\\b.png"));
    auto button = symbol(SymbolTypeCode::Button, 3);
    button->PropertyAs<clsPropertyButton>()->setUpSymbol(image);
    button->PropertyAs<clsPropertyButton>()->setOverSymbol(other);
    auto received = library({image, other, button});
    LayerCollection layers;
    layers.Add(layerShowing(image));
    layers.Add(layerShowing(button));
    layers.Add(layerShowing(other));

    // Only image is unticked. The ticked button goes with it because its up state showed it, and
    // the layers of both go too; other stays, though it served as the button's over state.
    PruneImportedSymbols(*received, &layers, ticks({false, true, true}));

    ASSERT_EQ(received->Count(), 1);
    EXPECT_EQ(received->Item(1), other);
    ASSERT_EQ(layers.Count(), 1);
    EXPECT_EQ(layers.Item(1)->SymbolData(), other);
}

TEST(ImportedSymbols, DroppingGoesOnUntilNothingIsLeftEmpty)
{
    // The button's up state is a frame sequence whose only picture is left out.
    auto picture = symbol(SymbolTypeCode::Bitmap, 1, QStringLiteral("\\a.png"));
    auto koma = symbol(SymbolTypeCode::Koma, 2);
    koma->PropertyAs<clsPropertyKoma>()->Komas()->Add(picture);
    auto button = symbol(SymbolTypeCode::Button, 3);
    button->PropertyAs<clsPropertyButton>()->setUpSymbol(koma);
    auto vector = symbol(SymbolTypeCode::Vector, 4, QStringLiteral("\\v.svg"));
    // The vector can do without its morph target: when picture goes, the reference is cleared and
    // the vector itself stays.
    vector->PropertyAs<clsPropertyVector>()->setMorphSymbol(picture);
    // The button comes before the sequence: one pass over the list would keep it.
    auto received = library({button, picture, koma, vector});

    // The chain runs against the list order: picture (item 2) leaves koma empty, and the loss of
    // koma then takes button (item 1) with it.
    PruneImportedSymbols(*received, nullptr, ticks({true, false, true, true}));

    ASSERT_EQ(received->Count(), 1);
    EXPECT_EQ(received->Item(1), vector);
    EXPECT_FALSE(vector->PropertyAs<clsPropertyVector>()->MorphSymbol());
}

TEST(ImportedSymbols, DroppedMembersLowerTheirFoldersCounts)
{
    auto outer = symbol(SymbolTypeCode::SymbolFolder, 0);
    auto inner = symbol(SymbolTypeCode::SymbolFolder, 0);
    auto a = symbol(SymbolTypeCode::Bitmap, 1, QStringLiteral("\\a.png"));
    auto b = symbol(SymbolTypeCode::Bitmap, 2, QStringLiteral("\\b.png"));
    putInFolder(outer, {inner, a, b});
    putInFolder(inner, {a});
    b->setParentFolder(outer);
    inner->setParentFolder(outer);
    a->setParentFolder(inner);
    auto received = library({outer, inner, a, b});

    // Dropping a lowers both folders around it: inner from 1 to 0, outer from 3 to 2. An emptied
    // folder is kept, unlike an emptied frame sequence, so three symbols remain.
    PruneImportedSymbols(*received, nullptr, ticks({true, true, false, true}));

    EXPECT_EQ(received->Count(), 3);
    EXPECT_EQ(inner->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 0);
    EXPECT_EQ(outer->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 2);
}

TEST(ImportedSymbols, FreeIDsFillTheGapsInImportOrderFoldersAndClassesKeepTheirs)
{
    // IDs 1, 2 and 4 are taken, which leaves 3, 5 and 6 as the smallest free ones.
    auto project = library({symbol(SymbolTypeCode::Bitmap, 1), symbol(SymbolTypeCode::Bitmap, 2),
                            symbol(SymbolTypeCode::Bitmap, 4)});
    auto folder = symbol(SymbolTypeCode::SymbolFolder, 0);
    auto cls = symbol(SymbolTypeCode::Class, -5);
    auto received = library({symbol(SymbolTypeCode::Bitmap, 4), folder, symbol(SymbolTypeCode::Sound, 1), cls,
                             symbol(SymbolTypeCode::Sprite, 9)});
    int warnings = 0;
    // With 0 as the third argument the real IDs are dealt out anew in list order: 4 becomes 3, 1
    // becomes 5 and 9 becomes 6, although 9 was free. This is no clash to report, so the callback
    // is not run.
    AppendImportedSymbols(*project, *received, 0, [&] { ++warnings; });
    EXPECT_EQ(ids(*project), (std::vector<qint32>{1, 2, 4, 3, 0, 5, -5, 6}));
    EXPECT_EQ(warnings, 0);
}

TEST(ImportedSymbols, AnOffsetShiftsOnlyRealIDsAndAClashWarnsOnce)
{
    auto cls = symbol(SymbolTypeCode::Class, -5);
    auto folder = symbol(SymbolTypeCode::SymbolFolder, 0);
    auto received = library({symbol(SymbolTypeCode::Bitmap, 3), cls, folder, symbol(SymbolTypeCode::Bitmap, 5),
                             symbol(SymbolTypeCode::Bitmap, 7)});
    // The range comes from the IDs that move (3 to 7), not from -5 or 0.
    qint32 low = 0, high = 0;
    ASSERT_TRUE(ImportOffsetRange(*received, low, high));
    // An offset of -2 takes the smallest moving ID, 3, down to 1, and 9992 takes the largest, 7,
    // up to 9999, so shifted IDs stay within 1 to 9999.
    EXPECT_EQ(low, -2);
    EXPECT_EQ(high, 9992);

    // The shift changes the received symbols in place and knows nothing of the project; clashes
    // are left to the append below.
    OffsetImportedIDs(*received, 10);
    EXPECT_EQ(ids(*received), (std::vector<qint32>{13, -5, 0, 15, 17}));

    auto project = library({symbol(SymbolTypeCode::Bitmap, 13), symbol(SymbolTypeCode::Bitmap, 15),
                            symbol(SymbolTypeCode::Bitmap, 1)});
    int warnings = 0;
    // With 1 as the third argument IDs are kept unless taken: 13 and 15 clash and become 2 and 3,
    // as 1 is in use, while 17 stays. Two clashes still give one warning.
    AppendImportedSymbols(*project, *received, 1, [&] { ++warnings; });
    EXPECT_EQ(warnings, 1);
    // Only the colliding ones move, to the smallest free IDs.
    EXPECT_EQ(ids(*project), (std::vector<qint32>{13, 15, 1, 2, -5, 0, 3, 17}));
}

TEST(ImportedSymbols, NoShiftedSymbolMeansNoOffsetRange)
{
    auto received = library({symbol(SymbolTypeCode::Class, -5), symbol(SymbolTypeCode::SymbolFolder, 0)});
    qint32 low = 0, high = 0;
    // Callers must look at the result before using low and high: false covers both a library of
    // just classes and folders and an empty one.
    EXPECT_FALSE(ImportOffsetRange(*received, low, high));
    EXPECT_FALSE(ImportOffsetRange(SymbolCollection(), low, high));
}

TEST(ImportedSymbols, ADuplicateFileOfTheSameTypeIsReplacedByTheExistingSymbol)
{
    auto existing = symbol(SymbolTypeCode::Bitmap, 1, QStringLiteral("\\img\\a.png"));
    auto existingSound = symbol(SymbolTypeCode::Sound, 2, QStringLiteral("\\snd\\a.mp3"));
    auto project = library({existing, existingSound});

    auto folder = symbol(SymbolTypeCode::SymbolFolder, 0);
    auto copy = symbol(SymbolTypeCode::Bitmap, 1, QStringLiteral("\\img\\a.png"));
    // Same text, other case: another file on Linux.
    auto otherCase = symbol(SymbolTypeCode::Bitmap, 2, QStringLiteral("\\img\\A.png"));
    // Same path but another type: not a duplicate.
    auto otherType = symbol(SymbolTypeCode::Vector, 3, QStringLiteral("\\snd\\a.mp3"));
    putInFolder(folder, {copy, otherCase});
    auto sprite = symbol(SymbolTypeCode::Sprite, 4);
    auto spriteLayers = std::make_shared<LayerCollection>();
    // copy is shown in four kinds of places: a sprite's own layer, two button states, a frame
    // sequence and the main timeline. All must end up on existing, or they would keep pointing at
    // a symbol that has left the library.
    spriteLayers->Add(layerShowing(copy));
    sprite->PropertyAs<clsPropertySprite>()->setColLayer(spriteLayers);
    auto button = symbol(SymbolTypeCode::Button, 5);
    button->PropertyAs<clsPropertyButton>()->setUpSymbol(copy);
    button->PropertyAs<clsPropertyButton>()->setHitTestSymbol(copy);
    auto koma = symbol(SymbolTypeCode::Koma, 6);
    koma->PropertyAs<clsPropertyKoma>()->Komas()->Add(otherCase);
    koma->PropertyAs<clsPropertyKoma>()->Komas()->Add(copy);
    auto received = library({folder, copy, otherCase, otherType, sprite, button, koma});
    LayerCollection mainLayers;
    mainLayers.Add(layerShowing(copy));

    EXPECT_EQ(DropDuplicateImports(*project, *received, &mainLayers), 1);

    EXPECT_EQ(received->Count(), 6);
    EXPECT_EQ(folder->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 1);
    EXPECT_EQ(mainLayers.Item(1)->SymbolData(), existing);
    EXPECT_EQ(spriteLayers->Item(1)->SymbolData(), existing);
    EXPECT_EQ(button->PropertyAs<clsPropertyButton>()->UpSymbol(), existing);
    EXPECT_EQ(button->PropertyAs<clsPropertyButton>()->HitTestSymbol(), existing);
    // Only the matching entry is exchanged and the sequence keeps its order: otherCase stays
    // first, existing takes copy's place as second.
    EXPECT_EQ(koma->PropertyAs<clsPropertyKoma>()->Komas()->Item(1), otherCase);
    EXPECT_EQ(koma->PropertyAs<clsPropertyKoma>()->Komas()->Item(2), existing);
}

TEST(ImportedSymbols, ImportedLayersGoOnTopInTheirOrder)
{
    LayerCollection timeline;
    auto old1 = layerShowing(symbol(SymbolTypeCode::Bitmap, 1));
    auto background = NewFrameLayer(SymbolTypeCode::BackGround, 1);
    timeline.Add(old1);
    timeline.Add(background);
    LayerCollection imported;
    auto a = layerShowing(symbol(SymbolTypeCode::Bitmap, 2));
    auto b = layerShowing(symbol(SymbolTypeCode::Bitmap, 3));
    imported.Add(a);
    imported.Add(b);
    // The layers themselves are inserted, not copies, as the pointer comparisons below show. The
    // result is their number, 2; a and b take rows 1 and 2, which pushes old1 to 3 and background
    // to 4, still last.
    EXPECT_EQ(InsertImportedLayers(timeline, imported), 2);
    ASSERT_EQ(timeline.Count(), 4);
    EXPECT_EQ(timeline.Item(1), a);
    EXPECT_EQ(timeline.Item(2), b);
    EXPECT_EQ(timeline.Item(3), old1);
    EXPECT_EQ(timeline.Item(4), background);
}
