// Definitions that hold timelines: sprite and class records and copies, and
// the loop checks of sprites and buttons, which end on damaged projects.
#include "LibraryRecord.h"

#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsUndoRedo.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace {

SymbolPtr sprite(const QString &name)
{
    auto s = newSymbol(SymbolTypeCode::Sprite);
    s->PropertyAs<clsPropertySprite>()->setSpriteName(name);
    return s;
}

SymbolPtr button(const QString &name)
{
    auto s = newSymbol(SymbolTypeCode::Button);
    s->PropertyAs<clsPropertyButton>()->setButtonName(name);
    return s;
}

// Returns the layer that the holder now has, so a test can go on to change it in place. Layers
// keep the order in which they were placed.
std::shared_ptr<clsLayer> place(const SymbolPtr &holder, const std::shared_ptr<TimelineSymbol> &placed)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(placed);
    layer->Add(0);
    holder->PropertyData()->colLayer()->Add(layer);
    return layer;
}

// Objects of a layer count from 1, so this is the first one. It is meant for script layers, whose
// first object carries the action.
std::shared_ptr<clsObjFrameAction> actionOf(const std::shared_ptr<clsLayer> &layer)
{
    return layer->Object(1)->ObjectAs<clsObjFrameAction>();
}

// The loops the tests build hold each other; cleared at the end so that
// nothing outlives the test.
void breakLoops(std::initializer_list<SymbolPtr> symbols)
{
    // PropertyAs gives null for a definition of another type, so a symbol passes through the
    // branch of its own kind. Down and hit-test states are left alone: a new test that closes a
    // loop through them must clear them itself.
    for (const SymbolPtr &s : symbols) {
        if (auto sp = s->PropertyAs<clsPropertySprite>())
            sp->colLayer()->Clear();
        if (auto b = s->PropertyAs<clsPropertyButton>()) {
            b->setUpSymbol(nullptr);
            b->setOverSymbol(nullptr);
        }
    }
}

// The ideographic space, the step by which a loop path is indented.
const QChar kIndent(0x3000);

// One indent for each level: line(2, "B") is two wide spaces followed by └「B」.
QString line(int depth, const QString &text)
{
    return QString(depth, kIndent) + QStringLiteral("└「") + text + QStringLiteral("」");
}

} // namespace

TEST(PropertySprite, RecordWithTheNineSliceOrder)
{
    clsPropertySprite s;
    s.setSpriteName(QStringLiteral("S"));
    s.setWidth(100);
    s.setHeight(50);
    s.setBasePoint(POINT{3, 4});
    s.setbl9Scale(true);
    s.setScale9Rect(RECT{10, 20, 30, 40});
    // The rectangle is stored left, right, top, bottom, while RECT lists left, top, right, bottom.
    // So {10, 20, 30, 40} becomes 10,30,20,40; reading must swap the middle two back.
    const QString row = QStringLiteral("S,100,50,3,4,True,10,30,20,40");
    EXPECT_EQ(savedDefinition(s), row);
    auto back = loadedDefinition<clsPropertySprite>(row);
    EXPECT_EQ(back->Scale9Rect(), (RECT{10, 20, 30, 40}));
    EXPECT_EQ(back->BasePoint(), (POINT{3, 4}));
    EXPECT_EQ(savedDefinition(*back), row);

    // A row that ends after the base point has no nine-slice cells; the flag then stays off and
    // the rectangle empty.
    auto old = loadedDefinition<clsPropertySprite>(QStringLiteral("S,1,2,3,4"));
    EXPECT_FALSE(old->bl9Scale());
    EXPECT_EQ(old->Scale9Rect(), RECT{});
    EXPECT_EQ(old->colLayer()->Count(), 0);
}

TEST(PropertySprite, CopyHasLayersOfItsOwn)
{
    auto s = sprite(QStringLiteral("S"));
    auto def = s->PropertyAs<clsPropertySprite>();
    def->setbl9Scale(true);
    def->setScale9Rect(RECT{1, 2, 3, 4});
    auto folder = place(s, newSymbol(SymbolTypeCode::LayerFolder));
    // The folder takes in the one layer after it, so the bitmap's layer is inside and the text's
    // layer is outside.
    folder->FastObject()->ObjectAs<clsLayerFolder>()->setLayerCount(1);
    auto inner = place(s, newSymbol(SymbolTypeCode::Bitmap));
    inner->setLayerName(QStringLiteral("in"));
    place(s, newSymbol(SymbolTypeCode::Text));
    def->setCUndoRedo(std::make_shared<clsUndoRedo>());

    auto target = std::make_shared<clsPropertySprite>();
    // The target starts with an undo store of its own, so the null expected after the copy shows
    // that the source's is not taken over and the target's is not kept.
    target->setCUndoRedo(std::make_shared<clsUndoRedo>());
    // CopyTo takes the pointer by reference. Filled, as here, the copy goes into the object it
    // points to, which is why the checks can look at target.
    SymbolDefinitionPtr t = target;
    def->CopyTo(t);
    EXPECT_TRUE(target->bl9Scale());
    EXPECT_EQ(target->Scale9Rect(), (RECT{1, 2, 3, 4}));
    EXPECT_FALSE(target->cUndoRedo());
    ASSERT_EQ(target->colLayer()->Count(), 3);
    EXPECT_NE(target->colLayer(), def->colLayer());
    const auto copiedInner = target->colLayer()->Item(2);
    EXPECT_NE(copiedInner, inner);
    // The copied layer must point to the copied folder; a link to the source's folder would tie
    // the two sprites together.
    EXPECT_EQ(copiedInner->ParentFolder(), target->colLayer()->Item(1));
    EXPECT_FALSE(target->colLayer()->Item(3)->ParentFolder());
    copiedInner->setLayerName(QStringLiteral("changed"));
    EXPECT_EQ(inner->LayerName(), QStringLiteral("in"));
}

TEST(PropertySprite, LoopPaths)
{
    // A holds B, which holds A.
    auto a = sprite(QStringLiteral("A")), b = sprite(QStringLiteral("B"));
    place(a, b);
    place(b, a);
    // Starts with text in it so that the test sees it replaced and not added to.
    QString path = QStringLiteral("stale");
    EXPECT_TRUE(a->PropertyAs<clsPropertySprite>()->CkHasLoop(path));
    // The path runs from the sprite asked down to the one that places it again, and that repeated
    // sprite is not listed a second time.
    EXPECT_EQ(path, line(1, QStringLiteral("A")) + QStringLiteral("\r\n") + line(2, QStringLiteral("B")));

    // C holds button X whose up state shows C.
    auto c = sprite(QStringLiteral("C")), x = button(QStringLiteral("X"));
    place(c, x);
    x->PropertyAs<clsPropertyButton>()->setUpSymbol(c);
    EXPECT_TRUE(c->PropertyAs<clsPropertySprite>()->CkHasLoop(path));
    // A button gets no line of its own: it stands after the bar on the line of the sprite that
    // holds it.
    EXPECT_EQ(path, line(1, QStringLiteral("C | X")));

    // Only bitmaps, texts and a link: no loop, the path emptied.
    auto plain = sprite(QStringLiteral("P"));
    place(plain, newSymbol(SymbolTypeCode::Bitmap));
    place(plain, newSymbol(SymbolTypeCode::Text));
    place(plain, newSymbol(SymbolTypeCode::LinkSymbol));
    EXPECT_FALSE(plain->PropertyAs<clsPropertySprite>()->CkHasLoop(path));
    EXPECT_EQ(path, QString());
    // The plain sprite is not listed, as it is part of no ring and goes by itself.
    breakLoops({a, b, c, x});
}

TEST(PropertySprite, ALoopElsewhereInADamagedProjectEndsTheWalk)
{
    // R holds B; B and C hold each other, but nothing leads back to R.
    auto r = sprite(QStringLiteral("R")), b = sprite(QStringLiteral("B")), c = sprite(QStringLiteral("C"));
    place(r, b);
    place(b, c);
    place(c, b);
    QString path;
    // True although R itself is in no loop: the walk must also stop at a sprite already on its
    // way, here B met again below C, or it would never end.
    EXPECT_TRUE(r->PropertyAs<clsPropertySprite>()->CkHasLoop(path));
    EXPECT_EQ(path, line(1, QStringLiteral("R")) + QStringLiteral("\r\n") + line(2, QStringLiteral("B"))
                        + QStringLiteral("\r\n") + line(3, QStringLiteral("C")));

    // A sprite placing itself through a button's state, seen from outside.
    auto s = sprite(QStringLiteral("S")), self = button(QStringLiteral("Y"));
    place(s, self);
    self->PropertyAs<clsPropertyButton>()->setOverSymbol(s);
    auto outer = sprite(QStringLiteral("O"));
    place(outer, s);
    EXPECT_TRUE(outer->PropertyAs<clsPropertySprite>()->CkHasLoop(path));
    // Opening the rings is enough; r and outer are held by nothing within them.
    breakLoops({b, c, s, self});
}

TEST(PropertySprite, SharedSpritesAreWalkedOnce)
{
    // Forty levels, each placing the next level twice: 2^40 ways without a
    // memory of the sprites already cleared.
    auto top = sprite(QStringLiteral("L0"));
    auto level = top;
    for (int i = 1; i <= 40; ++i) {
        // The 40 rounds make 41 sprites with 80 placements, all leading downwards, so the right
        // answer is no loop and nothing needs to be cleared afterwards.
        auto next = sprite(QStringLiteral("L%1").arg(i));
        place(level, next);
        place(level, next);
        level = next;
    }
    QString path;
    EXPECT_FALSE(top->PropertyAs<clsPropertySprite>()->CkHasLoop(path));
}

TEST(PropertyButton, LoopChecksThroughTheStates)
{
    // S holds button B whose over state shows S.
    auto s = sprite(QStringLiteral("S")), b = button(QStringLiteral("B"));
    place(s, b);
    auto def = b->PropertyAs<clsPropertyButton>();
    def->setOverSymbol(s);
    QString path = QStringLiteral("stale");
    EXPECT_TRUE(def->CkHasLoop(path));
    // The walk starts at the button, yet the line names the sprite first, as that is what holds
    // the button.
    EXPECT_EQ(path, line(1, QStringLiteral("S | B")));

    // States of bitmaps and texts, none at all, or the button itself.
    auto plain = button(QStringLiteral("P"));
    auto pd = plain->PropertyAs<clsPropertyButton>();
    EXPECT_FALSE(pd->CkHasLoop(path));
    EXPECT_EQ(path, QString());
    pd->setDownSymbol(newSymbol(SymbolTypeCode::Bitmap));
    pd->setHitTestSymbol(newSymbol(SymbolTypeCode::Text));
    // A button that is its own over state counts as no loop. It still owns itself, which is why
    // plain is handed to breakLoops too.
    pd->setOverSymbol(plain);
    EXPECT_FALSE(pd->CkHasLoop(path));
    // A sprite in the hit area that holds no loop.
    pd->setHitTestSymbol(sprite(QStringLiteral("H")));
    EXPECT_FALSE(pd->CkHasLoop(path));
    breakLoops({s, b, plain});
}

TEST(PropertyClass, NamesLayersAndRecord)
{
    clsPropertyClass c;
    // A new class has one script layer from the start, so the layers added below are the second
    // and third.
    ASSERT_EQ(c.colLayer()->Count(), 1);
    EXPECT_EQ(actionOf(c.colLayer()->Item(1))->inScript()->Script(), QString());
    EXPECT_EQ(c.colLayer()->Item(1)->SymbolData()->ID(), -3);
    // The short name is what follows the last dot: the whole name if there is none, and nothing if
    // the name ends in a dot.
    struct Name {
        const char *full, *ex;
    } names[] = {{"pkg.sub.Widget", "Widget"}, {"Widget", "Widget"}, {"pkg.", ""}, {"", ""}};
    for (const Name &n : names) {
        c.setClassName(QString::fromUtf8(n.full));
        EXPECT_EQ(c.classNameEx(), QString::fromUtf8(n.ex));
        c.setExtends(QString::fromUtf8(n.full));
        EXPECT_EQ(c.ExtendsEx(), QString::fromUtf8(n.ex));
    }

    c.setClassName(QStringLiteral("pkg.A"));
    c.setExtends(QStringLiteral("Base"));
    actionOf(c.colLayer()->Item(1))->setComment(QStringLiteral("c1"));
    actionOf(c.colLayer()->Item(1))->inScript()->setScript(QStringLiteral("var a = \"x, y\";\r\nfunction f() {}"));
    c.colLayer()->Add(clsPropertyClass::NewScriptLayer());
    actionOf(c.colLayer()->Item(2))->setComment(QStringLiteral("c2"));
    actionOf(c.colLayer()->Item(2))->inScript()->setScript(QStringLiteral("s2"));
    c.colLayer()->Add(clsPropertyClass::NewScriptLayer());

    clsCSV csv;
    c.Save(csv);
    EXPECT_EQ(rowText(csv, 0), QStringLiteral("pkg.A,Base,3"));
    // GetValue takes the column first: row 0 is the head with name, base and layer count, and then
    // comes one row a layer with comment and script. Layer 2 is therefore in row 2.
    EXPECT_EQ(csv.GetValue(0, 2), QStringLiteral("c2"));
    EXPECT_EQ(csv.GetValue(1, 2), QStringLiteral("s2"));
    // Through the file text, so that commas, quotes and line breaks survive.
    clsCSV reread;
    reread.setText(csv.Text());
    clsPropertyClass back;
    back.Load(reread);
    // Load stops on the last row of the record, not after it: the head in row 0 and three layers
    // in rows 1 to 3.
    EXPECT_EQ(reread.Y(), 3);
    ASSERT_EQ(back.colLayer()->Count(), 3);
    EXPECT_EQ(back.className(), QStringLiteral("pkg.A"));
    EXPECT_EQ(actionOf(back.colLayer()->Item(1))->inScript()->Script(),
              QStringLiteral("var a = \"x, y\";\r\nfunction f() {}"));
    EXPECT_EQ(actionOf(back.colLayer()->Item(2))->Comment(), QStringLiteral("c2"));
    EXPECT_EQ(actionOf(back.colLayer()->Item(3))->inScript()->Script(), QString());

    // A count of 0 does not empty the class: it keeps the one layer it was made with.
    auto zero = loadedDefinition<clsPropertyClass>(QStringLiteral("A,,0"));
    EXPECT_EQ(zero->colLayer()->Count(), 1);
    EXPECT_THROW(loadedDefinition<clsPropertyClass>(QStringLiteral("A,,x")), VantorError);
    // A count beyond the rows of the file is refused before anything is made.
    EXPECT_THROW(loadedDefinition<clsPropertyClass>(QStringLiteral("A,,100000000")), VantorError);
    EXPECT_THROW(loadedDefinition<clsPropertyClass>(QStringLiteral("A,,-1")), VantorError);
}

TEST(PropertyClass, CopyRenamesAndKeepsTheTargetsLayers)
{
    clsPropertyClass c;
    c.setClassName(QStringLiteral("A.B"));
    c.setExtends(QStringLiteral("C"));
    actionOf(c.colLayer()->Item(1))->inScript()->setScript(QStringLiteral("code"));
    // Empty this time, so CopyTo has to make the definition itself.
    SymbolDefinitionPtr t;
    c.CopyTo(t);
    auto copy = std::dynamic_pointer_cast<clsPropertyClass>(t);
    ASSERT_TRUE(copy);
    // The name gets _copy while the base class stays as it is. The scripts do not come along: the
    // copy has just its own first layer, with an empty script.
    EXPECT_EQ(copy->className(), QStringLiteral("A.B_copy"));
    EXPECT_EQ(copy->Extends(), QStringLiteral("C"));
    ASSERT_EQ(copy->colLayer()->Count(), 1);
    EXPECT_EQ(actionOf(copy->colLayer()->Item(1))->inScript()->Script(), QString());
}

TEST(SymbolData, SpriteAndClassSymbols)
{
    auto cls = newSymbol(SymbolTypeCode::Class);
    EXPECT_EQ(cls->ID(), -5);
    EXPECT_EQ(cls->TypeText(), QStringLiteral("ｸﾗｽ"));
    auto def = cls->PropertyAs<clsPropertyClass>();
    def->setClassName(QStringLiteral("pkg.A"));
    EXPECT_EQ(cls->Value(), QStringLiteral("pkg.A"));
    def->setExtends(QStringLiteral("Base"));
    // The base class is added after a full-width colon, and only when there is one.
    EXPECT_EQ(cls->Value(), QStringLiteral("pkg.A：Base"));
    EXPECT_EQ(cls->ExportName(), QStringLiteral("__Packages.pkg.A"));
    // The forced ID stays when the type changes again.
    cls->setEType(SymbolTypeCode::Bitmap);
    EXPECT_EQ(cls->ID(), -5);

    auto s = sprite(QStringLiteral("Spr"));
    EXPECT_EQ(s->Value(), QStringLiteral("Spr"));
    EXPECT_EQ(s->TypeText(), QStringLiteral("ｽﾌﾟﾗｲﾄ"));
    EXPECT_EQ(s->TypeColor(), 0);
    s->setblExport(true);
    s->setLinkClassName(QStringLiteral("pkg.A"));
    // The colour goes from 0 to 255 once the sprite is exported with a class linked to it.
    EXPECT_EQ(s->TypeColor(), 255);

    auto link = newSymbol(SymbolTypeCode::LinkSymbol);
    link->PropertyAs<clsPropertyLinkSymbol>()->setESymbolType(SymbolTypeCode::Sprite);
    EXPECT_EQ(link->TypeTextEx(), QStringLiteral("L:ｽﾌﾟﾗｲﾄ"));
}

TEST(SymbolData, EveryTypeRoundTripsItsRows)
{
    // One record of every definition type, with settings off their defaults,
    // saved, read back and saved again to the same text.
    clsCSV csv;
    const QString folder = QStringLiteral("C:\\proj\\");
    std::vector<SymbolPtr> symbols;
    // The place in this list is the index used below: 1 is type 4, the text; 4 is type 7, the
    // sprite; 10 is type 15, the class; and 11 is type 17, the link.
    for (qint32 type : {3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15, 17}) {
        auto s = newSymbol(type);
        // Class symbols have the fixed ID -5, so the test gives them that one and not 115.
        s->setID(type == 15 ? -5 : 100 + type);
        // A button's linkage cells are written but never read back.
        if (type != SymbolTypeCode::Button)
            s->setObjectName(QStringLiteral("name%1").arg(type));
        if (type == 3 || type == 5 || type == 6 || type == 8)
            s->setFilePathName(folder + QStringLiteral("media\\f%1.dat").arg(type));
        symbols.push_back(s);
    }
    symbols[1]->PropertyAs<clsPropertyText>()->setblDynamic(true);
    // A comma, quotes and a line break in one cell, so the record survives only if the cell is
    // quoted on writing and put together again on reading.
    symbols[1]->PropertyAs<clsPropertyText>()->setInitialText(QStringLiteral("a,\"b\"\r\nc"));
    symbols[4]->PropertyAs<clsPropertySprite>()->setbl9Scale(true);
    // With a second layer the class record covers more rows, so a wrong count of rows in Load
    // would throw off the link symbol after it.
    symbols[10]->PropertyAs<clsPropertyClass>()->colLayer()->Add(clsPropertyClass::NewScriptLayer());
    symbols[11]->PropertyAs<clsPropertyLinkSymbol>()->setESymbolType(SymbolTypeCode::Class);
    for (const auto &s : symbols)
        s->Save(csv, folder);
    const QString text = csv.Text();

    clsCSV reread;
    reread.setText(text);
    clsCSV again;
    while (reread.Y() < reread.Rows() && !reread.Value().isEmpty()) {
        clsSymbolData s;
        s.Load(reread, folder);
        s.Save(again, folder);
    }
    const QStringList want = text.split(QStringLiteral("\r\n"));
    const QStringList got = again.Text().split(QStringLiteral("\r\n"));
    // Fatal, because the loop reads both lists by the same index.
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i].toStdString(), want[i].toStdString()) << "row " << i;
}
