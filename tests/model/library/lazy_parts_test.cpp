// The parts of a definition made only when first used (state transforms,
// 9-slice settings, picture lists, layer collections, a symbol's rare texts and folder, a text's rare settings)
// keep the accessors' contracts: what is asked for is there, stays the same
// object, and records and copies read as though it had always been made.
#include "LibraryRecord.h"

#include "model/library/clsButtonMatrix.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/timeline/clsLayer.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace {

// A button's record with both state blocks untransformed.
const QString kPlainButton = QStringLiteral("Go,False,False,0,0,0,0,False,False");

} // namespace

TEST(LazyParts, ButtonTransformsAreThereWhenAskedForAndSetBackByPlainRecordsAndCopies)
{
    auto plain = loadedDefinition<clsPropertyButton>(kPlainButton);
    EXPECT_EQ(savedDefinition(*plain), kPlainButton);
    // Asked for, each transform is an untransformed one of its own, and the
    // same object the next time.
    const auto down = plain->matrixDown();
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(plain->matrixDown(), down);
    EXPECT_NE(plain->matrixOver(), down);
    EXPECT_NE(plain->matrixUP(), nullptr);
    EXPECT_TRUE(down->fltEditColor->CkDefault());
    EXPECT_EQ(savedDefinition(*plain), kPlainButton);
    down->setTranslatePosY(4);
    EXPECT_EQ(savedDefinition(*plain), QStringLiteral("Go,False,False,0,0,0,0,True,0,4,100,100,100,100,0,0,0,0,False"));

    // An untransformed source sets a changed target back, in its own objects.
    auto target = std::make_shared<clsPropertyButton>();
    const auto over = target->matrixOver();
    over->setTranslatePosX(9);
    over->fltEditColor->setMultG(10);
    SymbolDefinitionPtr t = target;
    loadedDefinition<clsPropertyButton>(kPlainButton)->CopyTo(t);
    EXPECT_EQ(target->matrixOver(), over);
    EXPECT_EQ(over->TranslatePosX(), 0);
    EXPECT_TRUE(over->fltEditColor->CkDefault());

    // So does reading a plain record into a button whose transform was changed.
    clsCSV csv = tableOf({kPlainButton});
    target->matrixDown()->setTranslatePosX(2);
    const auto ownDown = target->matrixDown();
    target->Load(csv);
    EXPECT_EQ(target->matrixDown(), ownDown);
    EXPECT_EQ(ownDown->TranslatePosX(), 0);
    EXPECT_EQ(savedDefinition(*target), kPlainButton);

    // The character IDs are the button's own and no copy's.
    plain->setOverID(12);
    EXPECT_EQ(plain->OverID(), 12);
    EXPECT_EQ(plain->UpID(), 0);
    plain->CopyTo(t);
    EXPECT_EQ(target->OverID(), 0);
}

TEST(LazyParts, PictureListsAreMadeWhenAskedForAndCopiesHaveTheirOwn)
{
    clsPropertyKoma k;
    EXPECT_EQ(k.begin(), k.end());
    EXPECT_TRUE(k.colKomas().empty());
    const auto list = k.Komas();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(k.Komas(), list);
    auto picture = newSymbol(3);
    list->Add(picture);
    EXPECT_EQ(k.colKomas().size(), 1u);
    EXPECT_EQ(*k.begin(), picture);

    // Neither list made: the copy's is its own when asked for.
    clsPropertyKoma none;
    auto target = std::make_shared<clsPropertyKoma>();
    target->Komas()->Add(picture);
    SymbolDefinitionPtr t = target;
    none.CopyTo(t);
    ASSERT_NE(target->Komas(), nullptr);
    EXPECT_EQ(target->Komas()->Count(), 0);
    EXPECT_NE(target->Komas(), none.Komas());

    // A list taken away is made again, empty.
    k.setKomas(nullptr);
    ASSERT_NE(k.Komas(), nullptr);
    EXPECT_EQ(k.Komas()->Count(), 0);
}

TEST(LazyParts, LayerCollectionsAreMadeWhenAskedForAndCopiesHaveTheirOwn)
{
    clsPropertySprite sprite;
    EXPECT_EQ(sprite.layersIfMade(), nullptr);
    QString path;
    EXPECT_FALSE(sprite.CkHasLoop(path));
    const auto layers = sprite.colLayer();
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(sprite.colLayer(), layers);
    EXPECT_EQ(sprite.layersIfMade(), layers.get());

    clsPropertySprite bare;
    auto target = std::make_shared<clsPropertySprite>();
    target->colLayer()->Add(std::make_shared<clsLayer>());
    SymbolDefinitionPtr t = target;
    bare.CopyTo(t);
    ASSERT_NE(target->colLayer(), nullptr);
    EXPECT_EQ(target->colLayer()->Count(), 0);
    EXPECT_NE(target->colLayer(), bare.colLayer());
}

TEST(LazyParts, RareSymbolTextsReadEmptyUntilSetAndClearAgain)
{
    clsSymbolData symbol;
    symbol.setEType(3);
    EXPECT_TRUE(symbol.FilePathName().isEmpty());
    EXPECT_TRUE(symbol.ObjectName().isEmpty());
    symbol.setFilePathName(QStringLiteral("C:\\pics\\a.png"));
    symbol.setLinkClassName(QStringLiteral("Pic"));
    EXPECT_EQ(symbol.FilePathName(), QStringLiteral("C:\\pics\\a.png"));
    EXPECT_EQ(symbol.LinkClassName(), QStringLiteral("Pic"));
    EXPECT_TRUE(symbol.ObjectName().isEmpty());
    EXPECT_EQ(symbol.Copy()->FilePathName(), QStringLiteral("C:\\pics\\a.png"));
    symbol.setFilePathName(QString());
    EXPECT_TRUE(symbol.FilePathName().isEmpty());
    EXPECT_EQ(symbol.LinkClassName(), QStringLiteral("Pic"));
}

TEST(LazyParts, TheFolderOfASymbolIsHeldWeaklyBesideItsOtherRareParts)
{
    auto symbol = NewSymbolData();
    symbol->setEType(3);
    symbol->setParentFolder(nullptr);
    EXPECT_FALSE(symbol->ParentFolder());
    symbol->setObjectName(QStringLiteral("pic"));
    auto folder = NewSymbolData();
    folder->setEType(13);
    symbol->setParentFolder(folder);
    EXPECT_EQ(symbol->ParentFolder(), folder);
    EXPECT_EQ(symbol->FolderDepth(), 1);
    EXPECT_EQ(symbol->ObjectName(), QStringLiteral("pic"));
    // The library owns the folder, the symbol does not.
    folder.reset();
    EXPECT_FALSE(symbol->ParentFolder());
    EXPECT_EQ(symbol->FolderDepth(), 0);
    auto other = NewSymbolData();
    other->setEType(13);
    symbol->setParentFolder(other);
    symbol->setParentFolder(nullptr);
    EXPECT_FALSE(symbol->ParentFolder());
    EXPECT_EQ(symbol->ObjectName(), QStringLiteral("pic"));
}

TEST(LazyParts, TheTypeAndTheDefineSlotKeepWhatIsSet)
{
    clsSymbolData symbol;
    for (qint32 type = 0; type <= 17; ++type) {
        symbol.setEType(type);
        EXPECT_EQ(symbol.eType(), type);
    }
    // An unknown code stays unknown: no definition, the background's ID.
    symbol.setEType(1000);
    EXPECT_GT(symbol.eType(), 17);
    EXPECT_EQ(symbol.PropertyData(), nullptr);
    for (qint32 slot : {0, 1, 2}) {
        symbol.setDefineNum(slot);
        symbol.setDefineID(100 + slot);
        EXPECT_EQ(symbol.DefineNum(), slot);
    }
    // Any other value selects the third slot.
    symbol.setDefineNum(70000);
    EXPECT_EQ(symbol.DefineID(), 102);
    symbol.setDefineNum(0);
    EXPECT_EQ(symbol.DefineID(), 100);
}

TEST(LazyParts, NineSliceSettingsAreTheSpritesOwnInEveryCopy)
{
    clsPropertySprite sprite;
    EXPECT_FALSE(sprite.bl9Scale());
    EXPECT_EQ(sprite.Scale9Rect(), RECT{});
    sprite.setScale9Rect(RECT{10, 20, 30, 40});
    EXPECT_FALSE(sprite.bl9Scale());
    sprite.setbl9Scale(true);
    auto target = std::make_shared<clsPropertySprite>();
    SymbolDefinitionPtr t = target;
    sprite.CopyTo(t);
    sprite.setbl9Scale(false);
    sprite.setScale9Rect(RECT{});
    EXPECT_TRUE(target->bl9Scale());
    EXPECT_EQ(target->Scale9Rect(), (RECT{10, 20, 30, 40}));
    EXPECT_EQ(savedDefinition(*target), QStringLiteral(",0,0,0,0,True,10,30,20,40"));
    EXPECT_EQ(savedDefinition(sprite), QStringLiteral(",0,0,0,0,False,0,0,0,0"));
}

TEST(LazyParts, TextRareSettingsAreClearedByRecordsWithoutThemAndFollowCopies)
{
    clsPropertyText plain;
    plain.setInitialText(QStringLiteral("Hi"));
    const QString plainRow = savedDefinition(plain);
    clsPropertyText rich;
    rich.setInitialText(QStringLiteral("Hi"));
    rich.setDefineText(QStringLiteral("0123"));
    rich.setblDynamic(true);
    rich.setVariableName(QStringLiteral("score"));
    rich.setFontMap(QStringLiteral("map"));
    const auto shape = newSymbol(6);
    rich.setFitShapeSymbol(shape);
    const QString richRow = savedDefinition(rich);

    // A text without them reads a record with them, and back again.
    auto t = loadedDefinition<clsPropertyText>(plainRow);
    EXPECT_TRUE(t->DefineText().isEmpty());
    EXPECT_TRUE(t->VariableName().isEmpty());
    EXPECT_EQ(t->FitShapeSymbol(), nullptr);
    {
        clsCSV csv = tableOf({richRow});
        t->Load(csv);
    }
    EXPECT_EQ(t->DefineText(), QStringLiteral("0123"));
    EXPECT_EQ(t->VariableName(), QStringLiteral("score"));
    EXPECT_EQ(savedDefinition(*t), richRow);
    {
        clsCSV csv = tableOf({plainRow});
        t->Load(csv);
    }
    EXPECT_TRUE(t->DefineText().isEmpty());
    EXPECT_FALSE(t->blDynamic());
    EXPECT_EQ(savedDefinition(*t), plainRow);

    // A copy carries the shape either way and keeps the target's own texts.
    auto target = std::make_shared<clsPropertyText>();
    target->setDefineText(QStringLiteral("own"));
    SymbolDefinitionPtr asDefinition = target;
    rich.CopyTo(asDefinition);
    EXPECT_EQ(target->FitShapeSymbol(), shape);
    EXPECT_EQ(target->FitShapeIndex(), shape->Index());
    EXPECT_EQ(target->DefineText(), QStringLiteral("own"));
    EXPECT_TRUE(target->FontMap().isEmpty());
    plain.CopyTo(asDefinition);
    EXPECT_EQ(target->FitShapeSymbol(), nullptr);
    EXPECT_EQ(target->FitShapeIndex(), 0);
    EXPECT_EQ(target->DefineText(), QStringLiteral("own"));
    EXPECT_EQ(rich.FontMap(), QStringLiteral("map"));

    // A text copied whole has rare settings of its own.
    clsPropertyText copy;
    copy = rich;
    EXPECT_EQ(copy.DefineText(), QStringLiteral("0123"));
    EXPECT_EQ(copy.FitShapeSymbol(), shape);
    copy.setDefineText(QStringLiteral("changed"));
    EXPECT_EQ(rich.DefineText(), QStringLiteral("0123"));
    const clsPropertyText another(copy);
    EXPECT_EQ(another.DefineText(), QStringLiteral("changed"));
}

TEST(LazyParts, ButtonStateSymbolsFollowCopiesEitherWayAndTheHitAreaStaysTheButtonsOwn)
{
    clsPropertyButton empty;
    EXPECT_EQ(empty.UpSymbol(), nullptr);
    EXPECT_EQ(empty.HitTestIndex(), 0);
    EXPECT_EQ(empty.AutoHitTestSymbol(), nullptr);

    clsPropertyButton states;
    const auto up = newSymbol(7), down = newSymbol(6);
    up->setIndex(4);
    down->setIndex(9);
    states.setUpSymbol(up);
    states.setDownSymbol(down);
    EXPECT_EQ(states.UpSymbol(), up);
    EXPECT_EQ(states.UpIndex(), 4);
    EXPECT_EQ(states.DownIndex(), 9);
    EXPECT_EQ(states.OverSymbol(), nullptr);

    auto target = std::make_shared<clsPropertyButton>();
    const auto hitArea = newSymbol(6);
    target->setAutoHitTestSymbol(hitArea);
    target->setOverSymbol(newSymbol(3));
    SymbolDefinitionPtr t = target;
    states.CopyTo(t);
    EXPECT_EQ(target->UpSymbol(), up);
    EXPECT_EQ(target->DownSymbol(), down);
    EXPECT_EQ(target->OverSymbol(), nullptr);
    EXPECT_EQ(target->AutoHitTestSymbol(), hitArea);
    empty.CopyTo(t);
    EXPECT_EQ(target->UpSymbol(), nullptr);
    EXPECT_EQ(target->DownIndex(), 0);
    EXPECT_EQ(target->AutoHitTestSymbol(), hitArea);
    // Set back to none, the state reads as never set.
    states.setUpSymbol(nullptr);
    EXPECT_EQ(states.UpIndex(), 0);
    EXPECT_EQ(states.DownSymbol(), down);
}
