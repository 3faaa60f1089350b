// The library symbol: the type factory, texts and colours, the symbol record
// with its paths and version gate, folders, lookups and display texts.
#include "LibraryRecord.h"

#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/timeline/ModelRevision.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace {

constexpr qint32 kWhite = 0xFFFFFF;

struct TypeCase {
    qint32 type;
    qint32 id;         // after setting the type on a symbol whose ID is 12
    bool definition;
    const char *typeText;
    const char *typeTextEx;
    qint32 backColor;
};

const TypeCase kTypes[] = {
    {1, -1, false, "―", "―", kWhite},
    {2, -2, false, "ﾗﾍﾞﾙ", "ﾗﾍﾞﾙ", 0xFFF0E6},
    {3, 12, true, "画像", "画像", kWhite},
    {4, 12, true, "ﾃｷｽﾄ", "ﾃｷｽﾄ", kWhite},
    {5, 12, true, "ｻｳﾝﾄﾞ", "ｻｳﾝﾄﾞ", kWhite},
    {6, 12, true, "ﾍﾞｸﾀ", "ﾍﾞｸﾀ", kWhite},
    {7, 12, true, "ｽﾌﾟﾗｲﾄ", "ｽﾌﾟﾗｲﾄ", kWhite},
    {8, 12, true, "動画", "動画", kWhite},
    {9, 12, true, "空動画", "空動画", kWhite},
    {10, -3, false, "ｱｸｼｮﾝ", "ｱｸｼｮﾝ", 0xFFEEFF},
    {11, 12, true, "ﾎﾞﾀﾝ", "ﾎﾞﾀﾝ", kWhite},
    {12, 12, true, "ｺﾏ動画", "ｺﾏ動画", kWhite},
    {13, 12, true, "Sﾌｫﾙﾀﾞ", "ﾌｫﾙﾀﾞ", kWhite},
    {14, -1, false, "不明", "不明", kWhite},
    {15, -5, true, "ｸﾗｽ", "ｸﾗｽ", kWhite},
    {16, -4, false, "ﾌｫﾙﾀﾞ", "ﾌｫﾙﾀﾞ", 0xDCFFFF},
    {0, -1, false, "不明", "不明", kWhite},
    {-3, -1, false, "不明", "不明", kWhite},
    {99, -1, false, "不明", "不明", kWhite},
};

} // namespace

TEST(SymbolData, TypeFactoryForcesIdsAndGivesTexts)
{
    for (const TypeCase &c : kTypes) {
        SCOPED_TRACE(c.type);
        clsSymbolData s;
        s.setID(12);
        s.setEType(c.type);
        EXPECT_EQ(s.ID(), c.id);
        EXPECT_EQ(bool(s.PropertyData()), c.definition);
        if (s.PropertyData())
            EXPECT_EQ(s.PropertyData()->eType(), c.type);
        EXPECT_EQ(s.TypeText(), QString::fromUtf8(c.typeText));
        EXPECT_EQ(s.TypeTextEx(), QString::fromUtf8(c.typeTextEx));
        EXPECT_EQ(s.BackColor(), c.backColor);
        if (c.definition)
            EXPECT_EQ(SymbolTypeFromText(s.TypeText()), c.type);
    }
}

TEST(SymbolData, SettingTheTypeAgainMakesAFreshDefinition)
{
    clsSymbolData s;
    s.setEType(3);
    auto first = s.PropertyDataPtr();
    s.setEType(3);
    EXPECT_NE(s.PropertyDataPtr(), first);
    EXPECT_TRUE(s.PropertyAs<clsPropertyBmp>());
}

TEST(SymbolData, FolderAndLinkTypeTexts)
{
    auto folder = newSymbol(13);
    folder->PropertyAs<clsPropertySymbolFolder>()->setExpand(true);
    EXPECT_EQ(folder->eTypeEx(), 14);
    folder->PropertyAs<clsPropertySymbolFolder>()->setExpand(false);
    EXPECT_EQ(folder->eTypeEx(), 13);
    EXPECT_EQ(folder->TypeText(), QStringLiteral("Sﾌｫﾙﾀﾞ"));

    auto link = newSymbol(17);
    link->PropertyAs<clsPropertyLinkSymbol>()->setESymbolType(3);
    EXPECT_EQ(link->eTypeEx(), 3);
    EXPECT_EQ(link->TypeText(), QStringLiteral("ﾘﾝｸ"));
    EXPECT_EQ(link->TypeTextEx(), QStringLiteral("L:画像"));
}

TEST(SymbolData, RowOfABitmapWithRelativePath)
{
    auto s = newSymbol(3);
    s->setID(12);
    s->setFilePathName(QStringLiteral("C:\\proj\\img\\a.png"));
    const QString row = QStringLiteral("12,.\\img\\a.png,画像,,,,False,0,0,0,False,CR,100,False,70");
    EXPECT_EQ(savedSymbol(*s), row);

    auto back = loadedSymbol({row});
    EXPECT_EQ(back->ID(), 12);
    EXPECT_EQ(back->eType(), 3);
    EXPECT_EQ(back->FilePathName(), QStringLiteral("C:\\proj\\img\\a.png"));
    EXPECT_EQ(savedSymbol(*back), row);
}

TEST(SymbolData, StoredPathsSurviveAReopen)
{
    struct Case {
        const char *folder;
        const char *path;
        const char *stored;
    } cases[] = {
        {"C:\\proj\\", "D:\\media\\b.png", "D:\\media\\b.png"},
        // A network path has no relative form and is absolute on reading.
        {"C:\\proj\\", "\\\\server\\share\\c.png", "\\\\server\\share\\c.png"},
        {"\\home\\me\\proj\\", "\\home\\me\\proj\\img\\a.png", ".\\img\\a.png"},
        {"\\home\\me\\proj\\", "\\srv\\media\\b.png", "..\\..\\..\\srv\\media\\b.png"},
        {"C:\\proj\\", "C:\\other\\c.png", "..\\other\\c.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        auto s = newSymbol(5);
        s->setID(1);
        s->setFilePathName(QString::fromUtf8(c.path));
        clsCSV csv;
        s->Save(csv, QString::fromUtf8(c.folder));
        EXPECT_EQ(csv.GetValue(1, 0), QString::fromUtf8(c.stored));
        csv.SetPosition(0, 0);
        clsSymbolData back;
        back.Load(csv, QString::fromUtf8(c.folder));
        EXPECT_EQ(back.FilePathName(), QString::fromUtf8(c.path));
    }
}

TEST(SymbolData, UnknownTypeTextReadsNoDefinition)
{
    clsCSV csv = tableOf({QStringLiteral("7,,謎,n,,Export,False,0"), QStringLiteral("8,,ﾌｫﾙﾀﾞ")});
    clsSymbolData s;
    s.Load(csv, QStringLiteral("C:\\"));
    EXPECT_EQ(s.eType(), 0);
    EXPECT_EQ(s.ID(), -1);
    EXPECT_FALSE(s.PropertyData());
    EXPECT_EQ(csv.Y(), 1);
    EXPECT_EQ(csv.X(), 0);
}

// A record read is one change of the model, however many fields it sets:
// its fields are read in place, not each through a setter that steps.
TEST(SymbolData, ReadingARecordStepsTheRevisionOnceAndKeepsItsFields)
{
    clsCSV csv = tableOf({QStringLiteral("7,,謎,n,,Export,False,0")});
    clsSymbolData s;
    const quint64 before = ModelRevision::Current();
    s.Load(csv, QStringLiteral("C:\\"));
    EXPECT_EQ(ModelRevision::Current(), before + 1);
    EXPECT_EQ(s.ObjectName(), QStringLiteral("n"));
    EXPECT_TRUE(s.blExport());
    EXPECT_FALSE(s.blExportTop());
    EXPECT_TRUE(s.FilePathName().isEmpty());
}

TEST(SymbolData, BadIdCellRaisesTheConversionError)
{
    clsCSV csv = tableOf({QStringLiteral("x,,画像")});
    clsSymbolData s;
    EXPECT_THROW(s.Load(csv, QStringLiteral("C:\\")), VantorError);
}

TEST(SymbolData, LinkageCellsFollowTheFileVersion)
{
    const QString bmp = QStringLiteral("False,0,0,0,False,BL,5,False,70");
    // Before 0.7.4.3 cell 5 is the export cell.
    auto old = loadedSymbol({QStringLiteral("5,,画像,obj,ExportTop,") + bmp}, 0x70402);
    EXPECT_EQ(old->ObjectName(), QStringLiteral("obj"));
    EXPECT_TRUE(old->blExport());
    EXPECT_TRUE(old->blExportTop());
    EXPECT_TRUE(old->LinkClassName().isEmpty());
    EXPECT_EQ(old->PropertyAs<clsPropertyBmp>()->ShadingType(), 2);
    EXPECT_EQ(old->PropertyAs<clsPropertyBmp>()->ShadingNum(), 5);

    auto current = loadedSymbol({QStringLiteral("5,,画像,obj,Cls,Export,") + bmp}, 0x70403);
    EXPECT_EQ(current->LinkClassName(), QStringLiteral("Cls"));
    EXPECT_TRUE(current->blExport());
    EXPECT_FALSE(current->blExportTop());
    EXPECT_EQ(current->PropertyAs<clsPropertyBmp>()->ShadingNum(), 5);

    struct ExportCase {
        const char *cell;
        bool exported, top;
    } cases[] = {{"Export", true, false}, {"ExportTop", true, true}, {"", false, true}, {"export", false, true}};
    for (const ExportCase &c : cases) {
        SCOPED_TRACE(c.cell);
        auto s = loadedSymbol({QStringLiteral("5,,画像,,,") + QString::fromUtf8(c.cell) + QLatin1Char(',') + bmp});
        EXPECT_EQ(s->blExport(), c.exported);
        EXPECT_EQ(s->blExportTop(), c.top);
        EXPECT_EQ(savedSymbol(*s), QStringLiteral("5,,画像,,,") + (c.exported ? QString::fromUtf8(c.cell) : QString())
                                       + QLatin1Char(',') + bmp);
    }
}

TEST(SymbolData, ButtonWritesButDoesNotReadItsLinkage)
{
    auto b = newSymbol(11);
    b->setID(4);
    b->setObjectName(QStringLiteral("btn"));
    b->setblExport(true);
    b->setblExportTop(false);
    b->PropertyAs<clsPropertyButton>()->setButtonName(QStringLiteral("B"));
    const QString row = savedSymbol(*b);
    EXPECT_EQ(row, QStringLiteral("4,,ﾎﾞﾀﾝ,btn,,Export,B,False,False,0,0,0,0,False,False"));
    for (qint32 version : {0x70402, 0x70403}) {
        SCOPED_TRACE(version);
        QString stored = row;
        if (version < 0x70403)
            stored.replace(QStringLiteral("btn,,Export"), QStringLiteral("btn,Export"));
        auto back = loadedSymbol({stored}, version);
        EXPECT_TRUE(back->ObjectName().isEmpty());
        EXPECT_FALSE(back->blExport());
        EXPECT_TRUE(back->blExportTop());
        EXPECT_EQ(back->PropertyAs<clsPropertyButton>()->ButtonName(), QStringLiteral("B"));
    }
}

TEST(SymbolData, FolderMembershipFollowsTheCounts)
{
    SymbolCollection lib;
    auto folder = [](qint32 count) {
        auto f = newSymbol(13);
        f->PropertyAs<clsPropertySymbolFolder>()->setLayerCount(count);
        return f;
    };
    auto a = folder(3), x = newSymbol(3), b = folder(1), y = newSymbol(3), z = newSymbol(3);
    for (auto &s : {a, x, b, y, z})
        lib.Add(s);
    EXPECT_EQ(LinkSymbolFolderChildren(lib, 2, a), 4);
    EXPECT_EQ(x->ParentFolder(), a);
    EXPECT_EQ(b->ParentFolder(), a);
    EXPECT_EQ(y->ParentFolder(), b);
    EXPECT_FALSE(z->ParentFolder());
    EXPECT_EQ(y->FolderDepth(), 2);
    EXPECT_EQ(a->FolderDepth(), 0);

    b->AddInFolder(2);
    EXPECT_EQ(b->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 3);
    EXPECT_EQ(a->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 5);
    EXPECT_THROW(x->AddInFolder(1), VantorError);

    auto empty = folder(0);
    EXPECT_EQ(LinkSymbolFolderChildren(lib, 3, empty), 2);
    // A count beyond the library (a damaged file) stops at its end.
    auto big = folder(50);
    EXPECT_EQ(LinkSymbolFolderChildren(lib, 4, big), 5);
}

TEST(SymbolData, LookupByIdAndPseudoSymbols)
{
    InstallLibrarySymbolServices();
    SymbolCollection lib;
    auto s1 = newSymbol(3), s2 = newSymbol(5);
    s1->setID(7);
    s2->setID(7);
    lib.Add(s1);
    lib.Add(s2);
    EXPECT_EQ(GetSymbolByID(lib, 7), s1);
    EXPECT_FALSE(GetSymbolByID(lib, 8));
    struct Case {
        qint32 id, type, pseudoId;
    } cases[] = {{0, 1, -1}, {-1, 1, -1}, {-2, 2, -2}, {-3, 10, -3}, {-4, 16, -4}, {-5, 1, -1}, {-7, 1, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        SymbolPtr p = AsSymbolData(GetSymbolByID(lib, c.id));
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->PropertyData());
        EXPECT_EQ(p->eType(), c.type);
        EXPECT_EQ(p->ID(), c.pseudoId);
        EXPECT_EQ(lib.Count(), 2);
    }
    EXPECT_EQ(AsSymbolData(GetSymbolByID(lib, 0))->TypeText(), QStringLiteral("―"));
    EXPECT_EQ(AsSymbolData(NewSymbol(3))->eType(), 3);
}

TEST(SymbolData, DisplayNames)
{
    auto bmp = newSymbol(3);
    bmp->setFilePathName(QStringLiteral("C:\\img\\pic.png"));
    EXPECT_EQ(bmp->Value(), QStringLiteral("pic.png"));
    bmp->setFilePathName(QStringLiteral("C:\\img\\noext"));
    EXPECT_EQ(bmp->Value(), QString());

    auto text = newSymbol(4);
    auto t = text->PropertyAs<clsPropertyText>();
    t->setInitialText(QStringLiteral("ab\r\nc\rd\ne"));
    EXPECT_EQ(text->Value(), QStringLiteral("[ab↓c←d↓e]"));
    t->setVariableName(QStringLiteral("v"));
    EXPECT_EQ(text->Value(), QStringLiteral("[ab↓c←d↓e]"));
    t->setblDynamic(true);
    EXPECT_EQ(text->Value(), QStringLiteral("v[ab↓c←d↓e]"));

    struct Case {
        qint32 type;
        const char *value;
    } fixed[] = {{1, "背景"}, {2, "フレームラベル"}, {10, "フレームアクション"}, {16, "フォルダ"}, {0, ""}};
    for (const Case &c : fixed)
        EXPECT_EQ(newSymbol(c.type)->Value(), QString::fromUtf8(c.value));

    auto folder = newSymbol(13);
    folder->PropertyAs<clsPropertySymbolFolder>()->setFolderName(QStringLiteral("F"));
    EXPECT_EQ(folder->Value(), QStringLiteral("F"));
    EXPECT_EQ(folder->ExportName(), QStringLiteral("F"));
    folder->setObjectName(QStringLiteral("id"));
    EXPECT_EQ(folder->ExportName(), QStringLiteral("id"));
}

TEST(SymbolData, LongTextNamesAreCutAtThePanelWidth)
{
    // Each character 95 twips wide: "[" and 50 characters make exactly 4845.
    SymbolTextMeasure previous = setSymbolTextMeasure([](const QString &s) { return 95.0 * s.size(); });
    auto text = newSymbol(4);
    auto t = text->PropertyAs<clsPropertyText>();
    const QString fifty(50, QLatin1Char('x'));
    t->setInitialText(fifty + QStringLiteral("tail"));
    EXPECT_EQ(text->Value(), QStringLiteral("[") + fifty + QStringLiteral("]"));
    t->setblDynamic(true);
    t->setVariableName(QStringLiteral("v"));
    // 52 characters: cut to the 48 that fit 4845 - width("...").
    EXPECT_EQ(text->Value(), QStringLiteral("v[") + QString(46, QLatin1Char('x')) + QStringLiteral("...]"));
    setSymbolTextMeasure(previous);
}

TEST(SymbolData, OptionSigns)
{
    auto dynamicText = newSymbol(4);
    dynamicText->PropertyAs<clsPropertyText>()->setblDynamic(true);
    dynamicText->PropertyAs<clsPropertyText>()->setblFlashType(true);
    EXPECT_EQ(dynamicText->OptionText(), QStringLiteral("*$"));

    auto shape = newSymbol(6);
    shape->setIndex(3);
    auto onShape = newSymbol(4);
    onShape->PropertyAs<clsPropertyText>()->setFitShapeSymbol(shape);
    EXPECT_EQ(onShape->OptionText(), QStringLiteral("~"));
    // A static text laid along a shape is never exported; a dynamic one is.
    onShape->setblExport(true);
    EXPECT_FALSE(onShape->blExportEx());
    onShape->PropertyAs<clsPropertyText>()->setblDynamic(true);
    EXPECT_TRUE(onShape->blExportEx());
    onShape->PropertyAs<clsPropertyText>()->setblDynamic(false);
    EXPECT_EQ(newSymbol(4)->OptionText(), QString());

    auto morph = newSymbol(6);
    auto v = morph->PropertyAs<clsPropertyVector>();
    v->setblLineOption(true);
    EXPECT_EQ(morph->OptionText(), QStringLiteral("$"));
    v->setMorphSymbol(shape);
    EXPECT_EQ(morph->OptionText(), QStringLiteral("*$"));
    v->setblDivide(true);
    v->setblLineOption(false);
    EXPECT_EQ(morph->OptionText(), QStringLiteral("#"));

    auto link = newSymbol(17);
    link->PropertyAs<clsPropertyLinkSymbol>()->setESymbolType(4);
    std::dynamic_pointer_cast<clsPropertyText>(link->PropertyAs<clsPropertyLinkSymbol>()->objPropertyData())
        ->setblDynamic(true);
    EXPECT_EQ(link->OptionText(), QStringLiteral("*"));
}

TEST(SymbolData, DefinitionOfAnotherClassIsRefused)
{
    RecordedMessages messages;
    auto s = newSymbol(3);
    auto old = s->PropertyDataPtr();
    s->setPropertyData(std::make_shared<clsPropertySound>());
    EXPECT_EQ(s->PropertyDataPtr(), old);
    s->setPropertyData(nullptr);
    EXPECT_EQ(s->PropertyDataPtr(), old);
    ASSERT_EQ(messages.entries().size(), 2u);
    EXPECT_EQ(messages.entries()[0].text, QStringLiteral("シンボルのタイプが違います。"));
    EXPECT_EQ(messages.entries()[0].style, Msg::Critical);
    auto other = std::make_shared<clsPropertyBmp>();
    s->setPropertyData(other);
    EXPECT_EQ(s->PropertyDataPtr(), other);

    clsSymbolData bare;
    bare.setPropertyData(nullptr);
    bare.setPropertyData(std::make_shared<clsPropertyBmp>());
    EXPECT_FALSE(bare.PropertyData());
    EXPECT_EQ(messages.entries().size(), 3u);
}

TEST(SymbolData, CopyIsDeepAndDropsIdentity)
{
    auto s = newSymbol(3);
    s->setID(9);
    s->setIndex(4);
    s->setObjectName(QStringLiteral("n"));
    s->setblExport(true);
    s->setFilePathName(QStringLiteral("C:\\a.png"));
    s->PropertyAs<clsPropertyBmp>()->setJpegQuality(33);
    SymbolPtr c = s->Copy();
    EXPECT_EQ(c->eType(), 3);
    EXPECT_EQ(c->ID(), -1);
    EXPECT_EQ(c->Index(), 0);
    EXPECT_TRUE(c->ObjectName().isEmpty());
    EXPECT_FALSE(c->blExport());
    EXPECT_EQ(c->FilePathName(), QStringLiteral("C:\\a.png"));
    EXPECT_NE(c->PropertyData(), s->PropertyData());
    EXPECT_EQ(c->PropertyAs<clsPropertyBmp>()->JpegQuality(), 33);
    c->PropertyAs<clsPropertyBmp>()->setJpegQuality(1);
    EXPECT_EQ(s->PropertyAs<clsPropertyBmp>()->JpegQuality(), 33);
    EXPECT_THROW(newSymbol(1)->Copy(), VantorError);
}

TEST(SymbolData, DefineIdSlots)
{
    auto s = newSymbol(11);
    for (qint32 slot : {0, 1, 2, 7})
        s->setDefineNum(slot), s->setDefineID(100 + slot);
    s->setDefineNum(0);
    EXPECT_EQ(s->DefineID(), 100);
    s->setDefineNum(1);
    EXPECT_EQ(s->DefineID(), 101);
    s->setDefineNum(2);
    EXPECT_EQ(s->DefineID(), 107);
    s->PropertyAs<clsPropertyButton>()->setAutoHitTestSymbol(newSymbol(6));
    s->InitDefineID();
    EXPECT_EQ(s->DefineNum(), 0);
    EXPECT_EQ(s->DefineID(), 0);
    EXPECT_FALSE(s->PropertyAs<clsPropertyButton>()->AutoHitTestSymbol());
}

// The members only some symbols have read their defaults until set, and
// read back what was set, also when set back to the default again; a type
// without a definition keeps its own code, one with a definition follows it.
TEST(SymbolData, RareMembersAndTypesReadBackAsSet)
{
    for (qint32 type : {0, 1, 2, 10, 16, 99, 4, 7, 12, 13, 15, 17}) {
        auto s = newSymbol(type);
        EXPECT_EQ(s->eType(), type);
        EXPECT_FALSE(s->blExport());
        EXPECT_TRUE(s->blExportTop());
        EXPECT_EQ(s->DefineNum(), 0);
        EXPECT_EQ(s->DefineID(), 0);
        s->setblExport(true);
        s->setblExportTop(false);
        s->setDefineNum(2);
        s->setDefineID(42);
        EXPECT_EQ(s->eType(), type);
        EXPECT_TRUE(s->blExport());
        EXPECT_FALSE(s->blExportTop());
        EXPECT_EQ(s->DefineID(), 42);
        s->setblExport(false);
        s->setblExportTop(true);
        s->setDefineNum(0);
        EXPECT_FALSE(s->blExport());
        EXPECT_TRUE(s->blExportTop());
        EXPECT_EQ(s->DefineID(), 0);
        s->setEType(1);
        EXPECT_EQ(s->eType(), 1);
        s->setEType(type);
        EXPECT_EQ(s->eType(), type);
    }
}
