// Free IDs, default names, the new-text flow and text sizes.
#include "ProjectFixture.h"

#include "model/library/CharOutline.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsFontObject.h"
#include "project/ProjectSymbolServices.h"

using namespace vantor;
using namespace vantor::test;

namespace {

class SymbolServicesTest : public ProjectTest {};

// Adds a symbol whose ID is the new library count and stores the name in whichever property object
// its type has. PropertyAs gives null for the other kinds, so at most the matching branch runs.
SymbolPtr named(ProjectState &p, qint32 type, const QString &name)
{
    auto s = addSymbol(p, type, p.colSymbol()->Count() + 1);
    if (auto sprite = s->PropertyAs<clsPropertySprite>())
        sprite->setSpriteName(name);
    if (auto folder = s->PropertyAs<clsPropertySymbolFolder>())
        folder->setFolderName(name);
    if (auto cls = s->PropertyAs<clsPropertyClass>()) {
        // A class name may carry its parent after a full-width colon: "Class1：Base" splits at
        // index 6 into "Class1" and "Base". Without a colon the whole text is the class name and
        // the parent is left unset.
        const qsizetype colon = name.indexOf(QStringLiteral("："));
        cls->setClassName(colon < 0 ? name : name.left(colon));
        if (colon >= 0)
            cls->setExtends(name.mid(colon + 1));
    }
    return s;
}

} // namespace

TEST_F(SymbolServicesTest, GetSymbolIDIsTheSmallestFreeID)
{
    struct Case {
        std::vector<qint32> ids;
        // The answer is the first gap counting up from 1, not the highest ID plus one: {5, 9}
        // gives 1. Negative IDs take no place, so {2, -5} gives 1 as well.
        qint32 free;
    } cases[] = {{{1, 2, 4}, 3}, {{1, 2, 3}, 4}, {{5, 9}, 1}, {{}, 1}, {{2, -5}, 1}};
    for (const Case &c : cases) {
        ProjectState p;
        for (qint32 id : c.ids)
            addSymbol(p, SymbolTypeCode::Sprite, id);
        EXPECT_EQ(GetSymbolID(*p.colSymbol()), c.free);
    }
}

TEST_F(SymbolServicesTest, CheckIDIgnoresTheSymbolItself)
{
    ProjectState p;
    addSymbol(p, SymbolTypeCode::Sprite, 4);
    addSymbol(p, SymbolTypeCode::Sprite, 7);
    // The last argument is the 1-based position of the symbol asking. ID 7 belongs to the second
    // symbol, so it is acceptable for position 2 and taken for position 1.
    EXPECT_TRUE(CheckID(*p.colSymbol(), 7, 2));
    EXPECT_FALSE(CheckID(*p.colSymbol(), 7, 1));
    EXPECT_TRUE(CheckID(*p.colSymbol(), 5, 1));
}

TEST_F(SymbolServicesTest, DefaultNameTakesTheSmallestFreeNumberOfTheType)
{
    const QString base = QStringLiteral("スプライト");
    ProjectState p;
    EXPECT_EQ(GetSymbolDefName(*p.colSymbol(), SymbolTypeCode::Sprite, base), QStringLiteral("スプライト1"));
    named(p, SymbolTypeCode::Sprite, QStringLiteral("スプライト1"));
    named(p, SymbolTypeCode::Sprite, QStringLiteral("スプライト3"));
    named(p, SymbolTypeCode::Sprite, QStringLiteral("スプライトA"));
    named(p, SymbolTypeCode::Sprite, base);
    named(p, SymbolTypeCode::SymbolFolder, QStringLiteral("スプライト2"));
    // Only 1 and 3 are in use. "A" is no number, the bare base name has none, and the folder
    // called スプライト2 is of another type, so 2 is still free.
    EXPECT_EQ(GetSymbolDefName(*p.colSymbol(), SymbolTypeCode::Sprite, base), QStringLiteral("スプライト2"));

    ProjectState classes;
    named(classes, SymbolTypeCode::Class, QStringLiteral("Class1：Base"));
    named(classes, SymbolTypeCode::Class, QStringLiteral("Class2"));
    // A class with a parent does not occupy its bare name: "Class1" extending "Base" leaves Class1
    // on offer, although Class2 is taken.
    EXPECT_EQ(GetSymbolDefName(*classes.colSymbol(), SymbolTypeCode::Class, QStringLiteral("Class")),
              QStringLiteral("Class1"));
}

TEST_F(SymbolServicesTest, NewTextSymbolWithADuplicateIDGetsAFreeOne)
{
    ProjectState p;
    addSymbol(p, SymbolTypeCode::Sprite, 1);
    addSymbol(p, SymbolTypeCode::Sprite, 2);
    auto text = std::make_shared<clsSymbolData>();
    text->setEType(SymbolTypeCode::Text);
    text->setFilePathName(QStringLiteral("\\old\\path.txt"));
    text->PropertyAs<clsPropertyText>()->setFontName(QStringLiteral("_sans"));

    qint32 offered = 0;
    // The callback sees the symbol after it has received a free ID, 3 here because 1 and 2 are
    // used. Returning false cancels the addition without any message, yet the file path has
    // already been cleared.
    EXPECT_FALSE(AddNewTextSymbol(p, *text, [&](const SymbolCollection &, clsSymbolData &s) {
        offered = s.ID();
        return false;
    }));
    EXPECT_EQ(offered, 3);
    EXPECT_TRUE(text->FilePathName().isEmpty());
    EXPECT_TRUE(sink->entries.empty());

    // The ID is checked again after the callback accepts, because the callback may change it. The
    // duplicate 2 is reported and replaced by 3, which the cancelled call did not use up.
    EXPECT_TRUE(AddNewTextSymbol(p, *text, [](const SymbolCollection &, clsSymbolData &s) {
        s.setID(2); // typed by the user, taken by another symbol
        return true;
    }));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("IDが重複しています。\r\n空いているIDへ変更します。")});
    EXPECT_EQ(text->ID(), 3);
}

TEST_F(SymbolServicesTest, DynamicTextIsMeasuredFromItsLines)
{
    clsFontAdmin fonts;
    // Each call builds a new text, so no size carries over between the plain and the input
    // measurement.
    auto measure = [&fonts](bool input) {
        clsPropertyText t;
        t.setFontName(QStringLiteral("NoGlyphs"));
        t.setFontSize(12);
        t.setFontLeading(2);
        t.setblDynamic(true);
        t.setblInput(input);
        t.setInitialText(QStringLiteral("ab\r\ncd"));
        SetTextSize(fonts, t);
        return std::pair{t.Width(), t.height()};
    };
    const auto [w, h] = measure(false);
    // "\r\n" must count as one line break. If it made three lines, the height would be 3 x 280 /
    // 20 + 4 = 46.
    EXPECT_EQ(h, 32); // (2 x (40 + 240)) / 20 + 4
    // An input field is 4 wider than a plain dynamic one, while its height stays the same.
    EXPECT_EQ(measure(true).first, w + 4);
    EXPECT_EQ(measure(true).second, 32);
}

TEST_F(SymbolServicesTest, DynamicTextWidthIsItsWidestLineOfAdvancesAtTheSize)
{
    clsFontAdmin fonts;
    auto font = fonts.CinFontObject(clsFontAdmin::MkFontName(QStringLiteral("Fake"), false, false));
    CharOutline a, b;
    a.cellIncX = 496;  // (496 + 16) x 240 / 1024 = 120 twips at size 12
    b.cellIncX = 1008; // 240 twips
    font->AddGlyph(QStringLiteral("a"), a);
    font->AddGlyph(QStringLiteral("b"), b);
    clsPropertyText t;
    t.setFontName(QStringLiteral("Fake"));
    t.setFontSize(12);
    t.setblDynamic(true);
    t.setInitialText(QStringLiteral("ab\nb"));
    SetTextSize(fonts, t);
    // "ab" is 120 + 240 = 360 twips and "b" is 240, so the first line decides: 360 / 20 + 4 = 22.
    // A lone "\n" must also end a line, since all three advances in a row would give 34.
    EXPECT_EQ(t.Width(), 360 / 20 + 4);
    EXPECT_EQ(font->FontData(font->GetFontIndex(QStringLiteral("a")))->Advance, 120);
    // A password field measures "*", which this font has no glyph for.
    t.setblPassword(true);
    SetTextSize(fonts, t);
    // A character without a glyph adds no width, which leaves only the fixed 4.
    EXPECT_EQ(t.Width(), 4);
}

TEST_F(SymbolServicesTest, AutoSizeKeepsDeviceFontsAndFollowsTheFitShape)
{
    clsFontAdmin fonts;
    clsPropertyText device;
    device.setFontName(QStringLiteral("_sans"));
    device.setWidth(77);
    device.setHeight(11);
    device.setInitialText(QStringLiteral("長い長い文章"));
    SetTextSize(fonts, device);
    // A device font keeps the size it was given, however long the text is.
    EXPECT_EQ(device.Width(), 77);
    EXPECT_EQ(device.height(), 11);

    auto shape = std::make_shared<clsSymbolData>();
    shape->setEType(SymbolTypeCode::Vector);
    shape->PropertyAs<clsPropertyVector>()->setWidth(101);
    shape->PropertyAs<clsPropertyVector>()->setHeight(30);
    clsPropertyText fit;
    fit.setFontName(QStringLiteral("Any"));
    fit.setFitShapeSymbol(shape);
    fit.setFitShapeScaleX(0.5f); // 50.5 rounds to even
    fit.setFitShapeScaleY(1.5f);
    SetTextSize(fonts, fit);
    // The size comes from the shape times the scale, with no extra 4 added: 101 x 0.5 = 50.5
    // becomes 50, and 30 x 1.5 = 45.
    EXPECT_EQ(fit.Width(), 50);
    EXPECT_EQ(fit.height(), 45);

    clsPropertyText fixed;
    fixed.setFontName(QStringLiteral("Any"));
    // With auto size off the fit shape is ignored, so the width of 5 stays.
    fixed.setblAutoSize(false);
    fixed.setFitShapeSymbol(shape);
    fixed.setWidth(5);
    SetTextSize(fonts, fixed);
    EXPECT_EQ(fixed.Width(), 5);
}

TEST_F(SymbolServicesTest, RefreshFontAdminFollowsTheSWFVersion)
{
    ProjectState p;
    auto text = addSymbol(p, SymbolTypeCode::Text, 1);
    text->PropertyAs<clsPropertyText>()->setFontName(QStringLiteral("_sans"));
    text->PropertyAs<clsPropertyText>()->setInitialText(QStringLiteral("abc"));
    // The two versions lie on either side of 5, where the Shift-JIS mode switches. Each refresh
    // installs a new font admin filled from the project's texts, so the count stays at 1 instead
    // of growing with the second pass.
    for (qint32 version : {4, 8}) {
        p.setSWFVersion(version);
        const auto before = p.inFontAdmin();
        RefreshFontAdmin(p);
        EXPECT_NE(p.inFontAdmin(), before);
        EXPECT_EQ(p.inFontAdmin()->blSJis(), version < 5);
        EXPECT_EQ(p.inFontAdmin()->FontCount(), 1);
    }
}
