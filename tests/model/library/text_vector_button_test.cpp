// The records and copies of the text, vector and button definitions, with
// their version and emptiness gates.
#include "LibraryRecord.h"

#include "model/library/clsButtonMatrix.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace {

// Cells 1 to 16 of a static text in the face F, 12 pixels.
const QString kTextHead = QStringLiteral("ab,,F,100,20,12,0,0,False,False,1,2,3,0,True,False");
// The six fit-to-shape cells at their defaults, in order: scale X, scale Y, fit angle, fit even,
// fit opposite and base position.
const QString kFitCells = QStringLiteral("1,1,True,False,False,1");

} // namespace

// The expected row is 16 head cells, three anti-aliasing cells and six fit cells, 25 in all. A
// static text leaves the eight dynamic cells out instead of writing them empty, so what follows
// the head sits eight columns earlier than in a dynamic text.
TEST(PropertyText, StaticRecordHasNoDynamicCells)
{
    clsPropertyText t;
    t.setInitialText(QStringLiteral("ab"));
    t.setFontName(QStringLiteral("F"));
    t.setWidth(100);
    t.setHeight(20);
    t.setFontSize(12);
    // Red is the low byte, so 0x030201 is saved as the cells 1, 2, 3; loading joins them again as
    // 1 + 2 * 256 + 3 * 65536.
    t.setFontColor(0x030201);
    const QString row = kTextHead + QStringLiteral(",False,0,0,") + kFitCells;
    EXPECT_EQ(savedDefinition(t), row);
    auto back = loadedDefinition<clsPropertyText>(row);
    EXPECT_EQ(savedDefinition(*back), row);
    EXPECT_EQ(back->FontColor(), 0x030201);
}

TEST(PropertyText, DynamicRecordRoundTrips)
{
    clsPropertyText t;
    // The line break has to stay inside one cell. If it ended the row, the cell count below would
    // be short and the text would come back cut.
    t.setInitialText(QStringLiteral("x\r\ny"));
    t.setDefineText(QStringLiteral("0123"));
    t.setFontName(QStringLiteral("_sans"));
    t.setFontLeading(1.5f);
    t.setFontCharSpace(0.25f);
    t.setFontItalic(true);
    t.setAlignment(2);
    t.setblAutoSize(false);
    t.setblDynamic(true);
    t.setblInput(true);
    t.setblHtml(true);
    t.setVariableName(QStringLiteral("score"));
    t.setblFlashType(true);
    t.setThickness(50);
    t.setSharpness(-25);
    t.setFitShapeScaleX(0.5f);
    t.setblFitAngle(false);
    t.setEBasePos(2);
    clsCSV csv;
    t.Save(csv);
    EXPECT_EQ(csv.RowCells(0), 16 + 8 + 3 + 6);
    EXPECT_EQ(csv.GetValue(23, 0), QStringLiteral("score"));
    // Load reads from the current position, so the table goes back to its start before the cells
    // just written are read.
    csv.SetPosition(0, 0);
    clsPropertyText back;
    back.Load(csv);
    clsCSV again;
    back.Save(again);
    // Equal rows alone would not show a value that was already wrong in the first Save, so single
    // fields are checked as well.
    EXPECT_EQ(rowText(again), rowText(csv));
    EXPECT_EQ(back.InitialText(), QStringLiteral("x\r\ny"));
    EXPECT_TRUE(back.blInput());
    EXPECT_FALSE(back.blSelect());
    EXPECT_EQ(back.Sharpness(), -25);
    // The setter had already rounded 0.25 to 0.3, so the record holds one decimal and loading
    // cannot bring 0.25 back.
    EXPECT_FLOAT_EQ(back.FontCharSpace(), 0.3f);
}

// The three rows end at different places, and the fields past each end must keep the values of a
// new text. In the first row the anti-aliasing cells are present and are still read before 0.6.3,
// giving True and 10; only the fit cells are left at their defaults.
TEST(PropertyText, OlderAndShorterRecordsKeepTheDefaults)
{
    struct Case {
        QString row;
        qint32 version;
        bool flashType;
        qint32 thickness;
    } cases[] = {
        // Before 0.6.3 the record ends before the fit-to-shape cells.
        {kTextHead + QStringLiteral(",True,10,20"), 0x602FF, true, 10},
        // An empty cell after the dynamic block: no anti-aliasing cells.
        {kTextHead, 0x602FF, false, 0},
        {kTextHead + QStringLiteral(",,"), 0x50000, false, 0},
    };
    for (const Case &c : cases) {
        // The same checks run for each row, so the trace puts the row's text into a failure
        // message.
        SCOPED_TRACE(c.row.toStdString());
        auto t = loadedDefinition<clsPropertyText>(c.row, c.version);
        EXPECT_EQ(t->blFlashType(), c.flashType);
        EXPECT_EQ(t->Thickness(), c.thickness);
        EXPECT_EQ(t->FitShapeScaleX(), 1.0f);
        EXPECT_EQ(t->FitShapeScaleY(), 1.0f);
        EXPECT_TRUE(t->blFitAngle());
        EXPECT_FALSE(t->blFitEven());
        EXPECT_FALSE(t->blFitOpposite());
        EXPECT_EQ(t->eBasePos(), 1);
        EXPECT_FALSE(t->blDynamic());
        EXPECT_TRUE(t->VariableName().isEmpty());
    }
    // From 0.6.3 on the fit cells are read.
    auto current = loadedDefinition<clsPropertyText>(kTextHead + QStringLiteral(",False,0,0,2,3,False,True,True,0"),
                                                     FileVersionCode(0, 6, 3));
    // Every fit cell in this row differs from its default, so a cell that was skipped or read one
    // column off would show.
    EXPECT_EQ(current->FitShapeScaleX(), 2.0f);
    EXPECT_EQ(current->FitShapeScaleY(), 3.0f);
    EXPECT_FALSE(current->blFitAngle());
    EXPECT_TRUE(current->blFitOpposite());
    EXPECT_EQ(current->eBasePos(), 0);
}

TEST(PropertyText, FieldRules)
{
    clsPropertyText t;
    struct Space {
        float in, out;
    } spaces[] = {{2.04f, 2.0f}, {2.05f, 2.1f}, {-1.26f, -1.3f}, {0.0f, 0.0f}};
    for (const Space &s : spaces) {
        t.setFontCharSpace(s.in);
        EXPECT_FLOAT_EQ(t.FontCharSpace(), s.out);
    }
    // The top byte is dropped on setting, so 0xFF123456 is held as 0x123456; the low byte 0x56 is
    // then red and 0x12 is blue.
    t.setFontColor(qint32(0xFF123456));
    EXPECT_EQ(t.FontColor(), 0x123456);
    EXPECT_EQ(t.FontColorRed(), 0x56);
    EXPECT_EQ(t.FontColorGreen(), 0x34);
    EXPECT_EQ(t.FontColorBlue(), 0x12);
    // With no fit shape attached, index and ID read as 0. Once one is attached they come from that
    // symbol, here 4 and 9.
    EXPECT_EQ(t.FitShapeIndex(), 0);
    EXPECT_EQ(t.FitShapeID(), 0);
    auto shape = newSymbol(6);
    shape->setIndex(4);
    shape->setID(9);
    t.setFitShapeSymbol(shape);
    EXPECT_EQ(t.FitShapeIndex(), 4);
    EXPECT_EQ(t.FitShapeID(), 9);
    EXPECT_TRUE(t.blAutoSize());
}

// CopyTo carries over the look of the text, the dynamic flag and the fit settings. The defined
// text, the variable name, the flash type and the thickness stay as the target had them.
TEST(PropertyText, CopyKeepsTheTargetsOwnSettings)
{
    clsPropertyText source;
    source.setInitialText(QStringLiteral("new"));
    source.setFontSize(40);
    source.setblDynamic(true);
    source.setDefineText(QStringLiteral("src"));
    source.setVariableName(QStringLiteral("srcVar"));
    source.setblFlashType(true);
    source.setEBasePos(0);
    auto shape = newSymbol(6);
    source.setFitShapeSymbol(shape);
    auto target = std::make_shared<clsPropertyText>();
    target->setDefineText(QStringLiteral("own"));
    target->setVariableName(QStringLiteral("ownVar"));
    target->setThickness(7);
    // CopyTo takes a reference to a base pointer. The checks go on through target, so they hold
    // only if the existing object is filled in place and not replaced by a new one.
    SymbolDefinitionPtr t = target;
    source.CopyTo(t);
    EXPECT_EQ(target->InitialText(), QStringLiteral("new"));
    EXPECT_EQ(target->FontSize(), 40);
    EXPECT_TRUE(target->blDynamic());
    EXPECT_EQ(target->FitShapeSymbol(), shape);
    EXPECT_EQ(target->eBasePos(), 0);
    EXPECT_EQ(target->DefineText(), QStringLiteral("own"));
    EXPECT_EQ(target->VariableName(), QStringLiteral("ownVar"));
    EXPECT_FALSE(target->blFlashType());
    EXPECT_EQ(target->Thickness(), 7);
}

// The record has 16 cells: divide, free transform, four corner points as x,y pairs, three line
// flags, cap, join and miter limit. The second cell and the eleventh are gates: when one is empty,
// the cells behind it are not read.
TEST(PropertyVector, RecordWithItsEmptinessGates)
{
    clsPropertyVector v;
    EXPECT_EQ(savedDefinition(v), QStringLiteral("False,False,0,0,0,0,0,0,0,0,False,False,False,0,0,1024"));
    v.setblDivide(true);
    v.setblFreeTrans(true);
    // Gives each coordinate its own value, so a swapped pair or corner shows in the row: corner 3
    // is 31,-32.
    for (int i = 0; i < 4; ++i)
        v.setCornerPoint(i, POINT{i * 10 + 1, -(i * 10 + 2)});
    v.setblLineOption(true);
    v.setblNoLineScale(true);
    v.setCapStyle(2);
    v.setJoinStyle(1);
    v.setMiterLimit(512);
    const QString row = QStringLiteral("True,True,1,-2,11,-12,21,-22,31,-32,True,True,False,2,1,512");
    EXPECT_EQ(savedDefinition(v), row);
    auto back = loadedDefinition<clsPropertyVector>(row);
    EXPECT_EQ(savedDefinition(*back), row);
    EXPECT_EQ(back->CornerPoint(3), (POINT{31, -32}));

    // The free transform cell is empty, so the 5 behind it is not taken as the first corner's x,
    // and the miter limit keeps its default of 1024.
    auto shortRow = loadedDefinition<clsPropertyVector>(QStringLiteral("False,,5"));
    EXPECT_FALSE(shortRow->blFreeTrans());
    EXPECT_EQ(shortRow->CornerPoint(0), (POINT{0, 0}));
    EXPECT_EQ(shortRow->MiterLimit(), 1024);
    // Here the line option cell, the eleventh, is empty. The True in the twelfth is therefore not
    // read and line scaling stays as it was.
    auto noLine = loadedDefinition<clsPropertyVector>(QStringLiteral("False,True,1,2,3,4,5,6,7,8,,True"));
    EXPECT_TRUE(noLine->blFreeTrans());
    EXPECT_FALSE(noLine->blNoLineScale());
    // Corners run from 0 to 3; index 4 throws instead of reading past the array.
    EXPECT_THROW(v.CornerPoint(4), VantorError);
}

// The divide flag is held apart from what blDivide answers: without a morph target the getter says
// False while the record still saves True. Taking the target away and setting it again brings the
// answer back without setting the flag anew.
TEST(PropertyVector, DivideNeedsAMorphTargetAndCopiesShare)
{
    clsPropertyVector v;
    v.setblDivide(true);
    EXPECT_FALSE(v.blDivide());
    EXPECT_EQ(v.MorphIndex(), 0);
    EXPECT_EQ(savedDefinition(v).left(4), QStringLiteral("True"));
    auto target = newSymbol(6);
    target->setIndex(2);
    target->setID(5);
    v.setMorphSymbol(target);
    EXPECT_TRUE(v.blDivide());
    EXPECT_EQ(v.MorphIndex(), 2);
    EXPECT_EQ(v.MorphID(), 5);
    v.setMorphSymbol(nullptr);
    EXPECT_FALSE(v.blDivide());
    v.setMorphSymbol(target);

    v.setblLineOption(true);
    v.setMiterLimit(300);
    // The pointer starts out null, so CopyTo has to make the definition itself. The copy refers to
    // the same morph symbol and does not clone it.
    SymbolDefinitionPtr copy;
    v.CopyTo(copy);
    auto c = std::dynamic_pointer_cast<clsPropertyVector>(copy);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->MorphSymbol(), target);
    EXPECT_TRUE(c->blDivide());
    EXPECT_EQ(c->MiterLimit(), 300);
    EXPECT_EQ(savedDefinition(*c), savedDefinition(v));
}

// Down comes before over in the record. A state left at its defaults is one False cell; a changed
// state is True followed by x, y, four multipliers and four addends, eleven cells in all.
TEST(PropertyButton, StateBlocksAndTheirGates)
{
    clsPropertyButton b;
    b.setButtonName(QStringLiteral("Go"));
    b.setblAutoHitTest(true);
    b.matrixOver()->setTranslatePosX(3);
    const QString row = QStringLiteral("Go,True,False,0,0,0,0,False,True,3,0,100,100,100,100,0,0,0,0");
    EXPECT_EQ(savedDefinition(b), row);
    auto back = loadedDefinition<clsPropertyButton>(row);
    EXPECT_EQ(savedDefinition(*back), row);
    EXPECT_EQ(back->matrixOver()->TranslatePosX(), 3);

    b.setbl9Scale(true);
    b.setScale9Rect(RECT{10, 20, 30, 40});
    b.matrixDown()->fltEditColor->setMultR(50);
    b.matrixDown()->fltEditColor->setAddA(-10);
    // The rectangle is written as left, right, top, bottom, so RECT{10, 20, 30, 40} becomes
    // 10,30,20,40.
    const QString full = QStringLiteral("Go,True,True,10,30,20,40,True,0,0,50,100,100,100,0,0,0,-10,True,3,0,100,100,100,100,0,0,0,0");
    EXPECT_EQ(savedDefinition(b), full);
    auto fullBack = loadedDefinition<clsPropertyButton>(full);
    EXPECT_EQ(fullBack->Scale9Rect(), (RECT{10, 20, 30, 40}));
    EXPECT_EQ(fullBack->matrixDown()->fltEditColor->MultR(), 50);
    EXPECT_EQ(savedDefinition(*fullBack), full);

    // Before 0.5.12 the state blocks do not exist.
    auto old = loadedDefinition<clsPropertyButton>(full, 0x50B00);
    // The row still holds the state cells, but with this version they are not read, so both states
    // stay at their defaults while the scaling cells before them are taken.
    EXPECT_TRUE(old->bl9Scale());
    EXPECT_EQ(old->Scale9Rect(), (RECT{10, 20, 30, 40}));
    EXPECT_TRUE(old->matrixDown()->fltEditColor->CkDefault());
    EXPECT_EQ(old->matrixOver()->TranslatePosX(), 0);

    // An empty scaling cell closes the gate for the rectangle too: the 5 behind it is ignored and
    // the rectangle stays all zero.
    auto bare = loadedDefinition<clsPropertyButton>(QStringLiteral("Go,False,,5"));
    EXPECT_FALSE(bare->bl9Scale());
    EXPECT_EQ(bare->Scale9Rect(), RECT{});
    EXPECT_TRUE(bare->matrixOver()->fltEditColor->CkDefault());
}

TEST(PropertyButton, SizeComesFromTheFirstUpStateThatIsNoButton)
{
    auto text = newSymbol(4);
    text->PropertyAs<clsPropertyText>()->setWidth(120);
    text->PropertyAs<clsPropertyText>()->setHeight(40);
    auto a = newSymbol(11), b = newSymbol(11), c = newSymbol(11);
    auto *pa = a->PropertyAs<clsPropertyButton>().get();
    auto *pb = b->PropertyAs<clsPropertyButton>().get();
    auto *pc = c->PropertyAs<clsPropertyButton>().get();

    // A chain of buttons ends at the text.
    pa->setUpSymbol(b);
    pb->setUpSymbol(c);
    pc->setUpSymbol(text);
    EXPECT_EQ(pa->Width(), 120);
    EXPECT_EQ(pa->height(), 40);

    // A damaged file can close the chain on itself: no button of the loop
    // has a size, and asking ends.
    pc->setUpSymbol(a);
    // Asking a for its width goes a, b, c and back to a. The walk has to notice the repeat and
    // answer 0; plain recursion would never end.
    EXPECT_EQ(pa->Width(), 0);
    EXPECT_EQ(pb->height(), 0);
    // The shortest loop, a button that is its own up state.
    pa->setUpSymbol(a);
    EXPECT_EQ(pa->Width(), 0);
}

TEST(PropertyButton, SizeIndexesAndCopy)
{
    clsPropertyButton b;
    EXPECT_EQ(b.Width(), 0);
    auto up = newSymbol(4);
    up->setIndex(7);
    up->PropertyAs<clsPropertyText>()->setWidth(120);
    up->PropertyAs<clsPropertyText>()->setHeight(40);
    b.setUpSymbol(up);
    EXPECT_EQ(b.Width(), 120);
    EXPECT_EQ(b.height(), 40);
    EXPECT_EQ(b.UpIndex(), 7);
    EXPECT_EQ(b.OverIndex(), 0);

    b.setButtonName(QStringLiteral("B"));
    b.setOverSymbol(up);
    b.matrixDown()->setTranslatePos(POINT{-5, 7});
    b.matrixDown()->fltEditColor->setMultR(50);
    b.setbl9Scale(true);
    auto target = std::make_shared<clsPropertyButton>();
    target->setScale9Rect(RECT{1, 2, 3, 4});
    // Keeps the target's own down matrix in hand, to show that CopyTo writes into that object and
    // does not swap in the source's matrix.
    auto ownDown = target->matrixDown();
    SymbolDefinitionPtr t = target;
    b.CopyTo(t);
    EXPECT_EQ(target->ButtonName(), QStringLiteral("B"));
    EXPECT_EQ(target->UpSymbol(), up);
    EXPECT_EQ(target->OverSymbol(), up);
    // The scaling flag and rectangle belong to the target: the source's True does not come over.
    EXPECT_FALSE(target->bl9Scale());
    EXPECT_EQ(target->Scale9Rect(), (RECT{1, 2, 3, 4}));
    EXPECT_EQ(target->matrixDown(), ownDown);
    EXPECT_EQ(ownDown->TranslatePos(), (POINT{-5, 7}));
    EXPECT_EQ(ownDown->fltEditColor->MultR(), 50);
    // Changing the source afterwards must leave the target at 50, which fails if the two share one
    // colour filter.
    b.matrixDown()->fltEditColor->setMultR(10);
    EXPECT_EQ(ownDown->fltEditColor->MultR(), 50);
}

TEST(ButtonMatrix, CopyIsIndependent)
{
    clsButtonMatrix m;
    m.setTranslatePos(POINT{-5, 7});
    m.fltEditColor->setMultR(50);
    auto copy = m.Copy();
    EXPECT_EQ(copy->TranslatePos(), (POINT{-5, 7}));
    EXPECT_EQ(copy->fltEditColor->MultR(), 50);
    // The colour filter is held by pointer, so a copy that took over only the pointer would pass
    // the value checks above and fail here.
    EXPECT_NE(copy->fltEditColor, m.fltEditColor);
    copy->fltEditColor->setMultR(80);
    copy->setTranslatePosX(0);
    EXPECT_EQ(m.fltEditColor->MultR(), 50);
    EXPECT_EQ(m.TranslatePosX(), -5);
}
