// Placing library blocks on layers (folders nested, classes passed over, a
// sprite that would contain itself refused) and deleting a symbol from every
// timeline and the layer copy buffer.
#include "ui/library/LibraryFixture.h"

#include "model/library/clsPropertyClass.h"
#include "model/timeline/clsLayerFolder.h"
#include "ui/library/SymbolPlacement.h"

namespace vantor::testing {
namespace {

using SymbolPlacement = LibraryTest;

TEST_F(SymbolPlacement, NestedFoldersKeepTheirMembers)
{
    // A{B{x}, y}, z placed from A's row: the whole folder, y back in A.
    auto A = newFolder(QStringLiteral("A")), B = newFolder(QStringLiteral("B"));
    auto x = newSprite(QStringLiteral("x"), 1), y = newSprite(QStringLiteral("y"), 2), z = newSprite(QStringLiteral("z"), 3);
    put(symbols(), A);
    put(symbols(), B, A);
    put(symbols(), x, B);
    put(symbols(), y, A);
    put(symbols(), z);
    main.selFrame = 4;

    const qint32 grown = AddToLayer(main, 1, 1, 1, false, false);
    LayerCollection &layers = mainLayers();
    ASSERT_EQ(grown, 4);
    ASSERT_EQ(layers.Count(), 5); // the background layer moved down
    EXPECT_EQ(layers.Item(1)->LayerName(), QStringLiteral("A"));
    EXPECT_EQ(layers.Item(2)->LayerName(), QStringLiteral("B"));
    EXPECT_EQ(layers.Item(3)->SymbolData(), x);
    EXPECT_EQ(layers.Item(4)->SymbolData(), y);
    EXPECT_EQ(layers.Item(3)->ParentFolder(), layers.Item(2));
    EXPECT_EQ(layers.Item(4)->ParentFolder(), layers.Item(1));
    EXPECT_EQ(layers.Item(2)->ParentFolder(), layers.Item(1));
    EXPECT_EQ(layers.Item(1)->Folder()->LayerCount(), 3);
    EXPECT_EQ(layers.Item(2)->Folder()->LayerCount(), 1);
    EXPECT_EQ(layers.Item(3)->FastObject()->StartFrame(), 4);
    EXPECT_EQ(main.ChangeSelectCalls, QList<qint32>{4});
}

TEST_F(SymbolPlacement, ClassesInAFolderStillCountAsMembers)
{
    // A{class, x}, y: y lands outside A.
    auto A = newFolder(QStringLiteral("A"));
    auto cls = newOfType(SymbolTypeCode::Class, 0);
    auto x = newSprite(QStringLiteral("x"), 1), y = newSprite(QStringLiteral("y"), 2);
    put(symbols(), A);
    put(symbols(), cls, A);
    put(symbols(), x, A);
    put(symbols(), y);
    EXPECT_EQ(AddToLayer(main, 2, 1, 4, false, false), 3);
    LayerCollection &layers = mainLayers();
    EXPECT_EQ(layers.Item(1)->LayerName(), QString()); // the background
    EXPECT_EQ(layers.Item(2)->LayerName(), QStringLiteral("A"));
    EXPECT_EQ(layers.Item(3)->SymbolData(), x);
    EXPECT_EQ(layers.Item(3)->ParentFolder(), layers.Item(2));
    EXPECT_EQ(layers.Item(4)->SymbolData(), y);
    EXPECT_EQ(layers.Item(4)->ParentFolder(), nullptr);
    EXPECT_EQ(layers.Item(2)->Folder()->LayerCount(), 1);
}

TEST_F(SymbolPlacement, ASpriteOnItsOwnTimelineIsRefusedAndTheNextTakesItsPlace)
{
    auto s = newSprite(QStringLiteral("Self"), 1), t = newSprite(QStringLiteral("Other"), 2);
    put(symbols(), s);
    put(symbols(), t);
    // Editing s's own timeline, which holds one layer.
    main.m_editLayers = s->PropertyData()->colLayer();
    main.m_editLayers->Add(layerOf(newOfType(SymbolTypeCode::Bitmap, 3)));
    main.m_editName = QStringLiteral("Self (ID：1)");

    EXPECT_EQ(AddToLayer(main, 1, 1, 2, false, false), 1);
    LayerCollection &layers = *main.m_editLayers;
    ASSERT_EQ(layers.Count(), 2);
    EXPECT_EQ(layers.Item(1)->SymbolData(), t); // at 1, where the refused one would have gone
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].title, QStringLiteral("循環参照"));
    EXPECT_TRUE(sink->entries[0].text.startsWith(
        QStringLiteral("循環参照になります。\r\nイベントに追加できません。\r\n\r\n「Self (ID：1)」\r\n")));
    EXPECT_EQ(sink->entries[0].style & Msg::Exclamation, Msg::Exclamation);
}

TEST_F(SymbolPlacement, PositionsBeforeTheFirstAndBeyondTheLast)
{
    auto a = newSprite(QStringLiteral("a"), 1);
    put(symbols(), a);
    EXPECT_EQ(AddToLayer(main, 0, 1, 1, false, false), 1);
    EXPECT_EQ(mainLayers().Item(1)->SymbolData(), a);
    EXPECT_EQ(AddToLayer(main, 99, 1, 1, false, false), 1);
    EXPECT_EQ(mainLayers().Item(3)->SymbolData(), a);
    EXPECT_EQ(main.sel1, 3);
}

TEST_F(SymbolPlacement, DeletingASymbolClearsEveryTimelineAndTheCopyBuffer)
{
    auto x = newSprite(QStringLiteral("x"), 1), other = newSprite(QStringLiteral("holder"), 2);
    auto cls = newOfType(SymbolTypeCode::Class, 0);
    put(symbols(), other);
    put(symbols(), cls);
    put(symbols(), x);
    mainLayers().Add(layerOf(x));
    other->PropertyData()->colLayer()->Add(layerOf(x));
    other->PropertyData()->colLayer()->Add(layerOf(newOfType(SymbolTypeCode::Bitmap, 9)));
    cls->PropertyData()->colLayer()->Add(layerOf(x));
    // The copy buffer: a folder holding x.
    auto folderLayer = std::make_shared<clsLayer>();
    {
        auto sym = std::make_shared<clsSymbolData>();
        sym->setEType(SymbolTypeCode::LayerFolder);
        folderLayer->setSymbolData(sym);
        folderLayer->Add(1);
    }
    main.copyBuffer->Add(folderLayer);
    auto copied = layerOf(x);
    main.copyBuffer->Add(copied);
    copied->setParentFolder(folderLayer);
    folderLayer->AddInFolder(1);
    main.sel1 = main.sel2 = 2;

    DeleteSymbolData(main, 3);
    EXPECT_EQ(symbols().Count(), 2);
    EXPECT_EQ(mainLayers().Count(), 1);
    EXPECT_EQ(other->PropertyData()->colLayer()->Count(), 1);
    EXPECT_EQ(cls->PropertyData()->colLayer()->Count(), 1); // its own script layer stays
    ASSERT_EQ(main.copyBuffer->Count(), 1);
    EXPECT_EQ(folderLayer->Folder()->LayerCount(), 0);
    EXPECT_EQ(main.sel1, 1); // the selected row on the removed layer passes to the last one
    EXPECT_EQ(main.count(QStringLiteral("AddUndoRedoData")), 1);
    EXPECT_TRUE(main.undo2.contains(QStringLiteral("holder:1")));
}

TEST_F(SymbolPlacement, ABlockHoldingTheEditedSpritePlacesTheOthersInOrderWithoutIt)
{
    // Rows a, Self, b, c dragged onto Self's own timeline: Self is refused
    // with one box, the others land together in their library order.
    auto a = newSprite(QStringLiteral("a"), 1), s = newSprite(QStringLiteral("Self"), 2);
    auto b = newSprite(QStringLiteral("b"), 3), c = newSprite(QStringLiteral("c"), 4);
    for (const auto &each : {a, s, b, c})
        put(symbols(), each);
    main.m_editLayers = s->PropertyData()->colLayer();
    main.m_editLayers->Add(layerOf(newOfType(SymbolTypeCode::Bitmap, 5)));
    main.m_editName = QStringLiteral("Self (ID：2)");

    EXPECT_EQ(AddToLayer(main, 1, 1, 4, false, false), 3);
    LayerCollection &layers = *main.m_editLayers;
    ASSERT_EQ(layers.Count(), 4);
    EXPECT_EQ(layers.Item(1)->SymbolData(), a);
    EXPECT_EQ(layers.Item(2)->SymbolData(), b);
    EXPECT_EQ(layers.Item(3)->SymbolData(), c);
    for (qint32 i = 1; i <= layers.Count(); ++i)
        EXPECT_NE(layers.Item(i)->SymbolData(), s);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].title, QStringLiteral("循環参照"));
    // The last placed layer is the current one.
    EXPECT_EQ(main.ChangeSelectCalls.isEmpty() ? 0 : main.ChangeSelectCalls.back(), 3);
}

} // namespace
} // namespace vantor::testing
