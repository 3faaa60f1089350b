// The effect template reader over the fixture folder tests/data/effect, the
// parameter declarations of a "param" script, and the lookup of a template
// by effect name.
#include "FakeSymbols.h"
#include "TestFiles.h"
#include "RecordText.h"
#include "foundation/AppFolder.h"
#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"
#include "model/timeline/LoadEffectFile.h"
#include "model/timeline/ParseEffectParams.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/clsEffectData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsTweenPointData.h"
#include "platform/MessageSink.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace vantor;
using vantor::test::FakeSymbol;

namespace {

// The failure tests expect this text first, then an optional error description, then a blank line
// and the template's display path.
const QString kMessageA = QStringLiteral("読込できませんでした。ファイルは本ソフト用ではない可能性があります。");

// Builds the stored-form path that LoadEffectFile takes and FindEffectFile returns, so results can
// be compared as plain strings. The relative part has to be Latin-1.
QString fixture(const char *relative)
{
    return toStoredPath(QStringLiteral(VANTOR_TEST_DATA "/effect/") + QLatin1String(relative));
}

// Reads the cells of a symbol record the reader needs (ID, path, type
// text), keeps what it made, and records the media paths it resolved.
struct TemplateReading : ::testing::Test {
    // Messages land in this list instead of on screen, so a test can count them and compare their
    // text and style.
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> previousSink;
    SymbolServices previousServices;
    // A load leaves the template's own version in ProjectFileVersion. This member starts each test
    // at the current version and restores the earlier one when the fixture is destroyed.
    ProjectFileVersionScope version{kCurrentFileVersionCode};
    // Weak pointers let a test see whether a symbol was released. Owning ones would keep sprite 7
    // alive and break that check in the in-effect test.
    std::vector<std::weak_ptr<FakeSymbol>> made;
    QStringList mediaPaths;

    void SetUp() override
    {
        previousSink = setMessageSink(sink);
        SymbolServices services;
        // Stands in for the real symbol loader. It reads cells 0 to 2 of the row under the cursor
        // and captures the fixture, so it must not stay installed once the fixture is gone.
        services.loadSymbol = [this](clsCSV &csv, const QString &base) -> std::shared_ptr<TimelineSymbol> {
            const qint32 id = vb::CLng(csv.GetValue(0, csv.Y()));
            const QString type = csv.GetValue(2, csv.Y());
            const qint32 code = type == QStringLiteral("ｽﾌﾟﾗｲﾄ") ? 7 : type == QStringLiteral("ﾍﾞｸﾀ") ? 6 : 3;
            // The first two characters of the path cell are dropped before the base folder is put
            // in front: ".\img\a.png" becomes base + "img\a.png". Symbols with an empty path cell
            // add nothing to the list.
            if (!csv.GetValue(1, csv.Y()).isEmpty())
                mediaPaths << base + csv.GetValue(1, csv.Y()).mid(2);
            // Moves to the next row, since the caller goes on reading from wherever this loader
            // leaves the cursor.
            csv.CrLf();
            auto symbol = std::make_shared<FakeSymbol>(code, id);
            made.push_back(symbol);
            return symbol;
        };
        previousServices = setSymbolServices(services);
    }
    // Both globals are put back here because the installed loader holds a pointer to this fixture,
    // which is about to be destroyed.
    void TearDown() override
    {
        setSymbolServices(previousServices);
        setMessageSink(previousSink);
    }

    // Returns null both for an ID that was never loaded and for a symbol that has since been
    // released, so a null result shows a release only if the template contains that ID.
    std::shared_ptr<FakeSymbol> symbolWithID(qint32 id)
    {
        for (const auto &w : made)
            if (auto s = w.lock(); s && s->id == id)
                return s;
        return nullptr;
    }
};

// Position of the element in a span. Layer and span count from 1 and must exist, as nothing is
// checked here.
PointF at(const clsEffectData &effect, qint32 layer, qint32 span)
{
    auto element = effect.colLayer()->Item(layer)->Object(span)->Element();
    return PointF{element->X(), element->Y()};
}

} // namespace

TEST_F(TemplateReading, FullReadOfAnInEffect)
{
    clsEffectData effect;
    ASSERT_TRUE(LoadEffectFile(fixture("in/fade.vpj"), effect, 0, true));
    EXPECT_TRUE(sink->entries.empty());
    EXPECT_EQ(effect.Title(), QStringLiteral("fade"));
    EXPECT_EQ(effect.Author(), QStringLiteral("作者"));
    EXPECT_EQ(effect.Comment(), QStringLiteral("説明文"));
    // The load replaced the fixture's starting version with the one in the template.
    EXPECT_EQ(ProjectFileVersion(), FileVersionCode(0, 8, 1));

    // In the "size" and "x" rows the second name repeats the first, which is the expected result
    // when a declaration gives no display name.
    struct Param {
        const char16_t *name, *name2, *value, *comment, *element;
        qint32 type;
    } expected[] = {
        {u"speed", u"速さ", u"5", u"", u"", 1},
        {u"dir", u"向き", u"left", u"方向", u"left,right", 2},
        {u"size", u"size", u"12", u"大きさ", u"", 0},
        {u"x", u"x", u"0", u"", u"", 0},
    };
    const auto &params = *effect.colPrm();
    ASSERT_EQ(params.Count(), 4);
    for (qint32 i = 1; i <= params.Count(); ++i) {
        const auto &p = params.Item(i);
        // The collection counts from 1, the array from 0.
        const auto &e = expected[i - 1];
        EXPECT_EQ(p->Name(), QString::fromUtf16(e.name));
        EXPECT_EQ(p->Name2(), QString::fromUtf16(e.name2));
        EXPECT_EQ(p->DefValue(), QString::fromUtf16(e.value));
        EXPECT_EQ(p->Value(), QString::fromUtf16(e.value));
        EXPECT_EQ(p->Comment(), QString::fromUtf16(e.comment));
        EXPECT_EQ(p->ParamElement(), QString::fromUtf16(e.element));
        EXPECT_EQ(p->ParamType(), e.type);
        EXPECT_TRUE(params.keyAt(i).isEmpty());
    }

    // The layers of sprite 3 (the lowest ID), placed relative to the last
    // span of the first: (300, 80).
    ASSERT_EQ(effect.colLayer()->Count(), 2);
    // With the anchor at (300, 80), a span stored at (120, 80) becomes (-180, 0), the anchor span
    // itself becomes (0, 0), and one at (200, 50) becomes (-100, -30).
    EXPECT_EQ(at(effect, 1, 1), (PointF{-180, 0}));
    EXPECT_EQ(at(effect, 1, 2), (PointF{0, 0}));
    EXPECT_EQ(at(effect, 2, 1), (PointF{-100, -30}));
    EXPECT_EQ(effect.colLayer()->Item(1)->Object(2)->Element()->TweenPoint(1)->PointXY(), (PointF{5, 7}));
    // Layer 2 ends at 60 but its last span is hidden: 40 counts.
    EXPECT_EQ(effect.endFrame(), 40);

    // Sprite 7 kept only its frame-action layer and was released with the table.
    EXPECT_EQ(symbolWithID(7), nullptr);
    // Sprite 3 is still alive but its layer list is empty: the effect took the layers over instead
    // of copying them.
    ASSERT_TRUE(symbolWithID(3));
    EXPECT_EQ(symbolWithID(3)->definition.layers->Count(), 0);
    // Relative media paths resolve against the template's own folder.
    ASSERT_EQ(mediaPaths.size(), 2);
    EXPECT_EQ(mediaPaths[0], fixture("in/") + QStringLiteral("img\\a.png"));
}

TEST_F(TemplateReading, OutEffectAnchorsOnTheFirstSpanAndSpritesKeepActions)
{
    clsEffectData effect;
    // An owning pointer keeps sprite 7 alive after the load, so the layers it was left with can be
    // inspected.
    std::shared_ptr<FakeSymbol> sprite7;
    SymbolServices keep = symbolServices();
    // The fixture's loader is copied out first. Calling keep.loadSymbol inside the wrapper would
    // make the wrapper call itself.
    auto load = keep.loadSymbol;
    keep.loadSymbol = [&](clsCSV &csv, const QString &base) {
        auto s = load(csv, base);
        if (s->ID() == 7)
            sprite7 = std::static_pointer_cast<FakeSymbol>(s);
        return s;
    };
    // The wrapper refers to locals of this test, so it may run only during the load below.
    // TearDown installs the earlier services again.
    setSymbolServices(keep);
    ASSERT_TRUE(LoadEffectFile(fixture("in/fade.vpj"), effect, 1, true));
    // The anchor is now the first span, (120, 80), so the second one at (300, 80) lands on (180,
    // 0). The in-effect test has the same two spans at (-180, 0) and (0, 0).
    EXPECT_EQ(at(effect, 1, 1), (PointF{0, 0}));
    EXPECT_EQ(at(effect, 1, 2), (PointF{180, 0}));
    EXPECT_EQ(at(effect, 2, 2), (PointF{130, -30}));
    ASSERT_TRUE(sprite7);
    ASSERT_EQ(sprite7->definition.layers->Count(), 1);
    EXPECT_EQ(sprite7->definition.layers->Item(1)->SymbolData()->eType(), 10);
}

TEST_F(TemplateReading, ListingReadAndCompressedTemplate)
{
    // With the last argument false, parameters and author are filled in but no layers are built.
    clsEffectData listed;
    ASSERT_TRUE(LoadEffectFile(fixture("in/fade.vpj"), listed, 0, false));
    EXPECT_EQ(listed.colPrm()->Count(), 4);
    EXPECT_EQ(listed.colLayer()->Count(), 0);
    EXPECT_EQ(listed.Author(), QStringLiteral("作者"));

    // "vpjz" in lower case, an html row, version 5.5.0, every effect layer hidden.
    clsEffectData loop;
    ASSERT_TRUE(LoadEffectFile(fixture("loop/spin.vpjz"), loop, 2, true));
    EXPECT_EQ(ProjectFileVersion(), 0x05050000);
    EXPECT_EQ(loop.Title(), QStringLiteral("spin"));
    // Hidden spans do not count towards the end frame, so with every layer hidden it stays at 1.
    EXPECT_EQ(loop.endFrame(), 1);
    EXPECT_EQ(at(loop, 1, 1), (PointF{0, 0}));
    EXPECT_EQ(loop.colPrm()->Count(), 0);
}

TEST_F(TemplateReading, FailuresShowTheirMessages)
{
    // A template without a sprite is refused in the listing read as well as in the full read,
    // which gives the two entries counted below.
    for (bool full : {false, true}) {
        clsEffectData effect;
        EXPECT_FALSE(LoadEffectFile(fixture("in/nosprite.vpj"), effect, 0, full));
    }
    ASSERT_EQ(sink->entries.size(), 2u);
    // Every refusal names the template it refused: the lists read many.
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("不正なエフェクトファイルです。\r\nスプライトが最低１つは必要です。\r\n\r\n")
                                         + toDisplayPath(fixture("in/nosprite.vpj")));
    EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);

    for (const char *file : {"out/broken.vpj", "out/short.vpj", "out/missing.vpj"}) {
        // Cleared for each file so that the count of one below belongs to this load alone.
        sink->entries.clear();
        clsEffectData effect;
        EXPECT_FALSE(LoadEffectFile(fixture(file), effect, 1, true)) << file;
        ASSERT_EQ(sink->entries.size(), 1u) << file;
        EXPECT_EQ(sink->entries[0].text, kMessageA + QStringLiteral("\r\n\r\n") + toDisplayPath(fixture(file)));
        EXPECT_EQ(sink->entries[0].title, QStringLiteral("ファイルが不正です"));
        EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);
    }

    // A cell that does not convert: message A with the error's description;
    // a full read without effect layers: message A alone.
    QTemporaryDir dir;
    // In count.vpj the third row is "x" where the other two have 1. In nospan.vpj the text stops
    // right after its last record, which also has to end in an error with a description.
    const struct {
        const char *name, *text;
        bool withDescription;
    } broken[] = {
        {"count.vpj", "VPJ,0,8,1\r\nm\r\nx\r\n", true},
        {"nolayers.vpj", "VPJ,0,8,1\r\nm\r\n1\r\n3,,ｽﾌﾟﾗｲﾄ\r\n0\r\n0\r\n", false},
        {"nospan.vpj", "VPJ,0,8,1\r\nm\r\n1\r\n3,,ｽﾌﾟﾗｲﾄ\r\n0\r\n1\r\n-2,author,,0,,,-1,0,0,,,,True,0\r\n", true},
    };
    for (const auto &b : broken) {
        const QString path = dir.filePath(QLatin1String(b.name));
        // Written in the ANSI code page, because the rows contain Japanese type names that the
        // reader has to recognise after decoding.
        vantor::testing::writeTestFile(path, codepage::toAnsi(QString::fromUtf8(b.text)));
        sink->entries.clear();
        clsEffectData effect;
        EXPECT_FALSE(LoadEffectFile(toStoredPath(path), effect, 0, true)) << b.name;
        ASSERT_EQ(sink->entries.size(), 1u) << b.name;
        const QString named = QStringLiteral("\r\n\r\n") + toDisplayPath(toStoredPath(path));
        EXPECT_TRUE(sink->entries[0].text.startsWith(kMessageA));
        EXPECT_TRUE(sink->entries[0].text.endsWith(named)) << sink->entries[0].text.toStdString();
        // The description's wording is not fixed, so only its presence is tested. Start and end
        // are already matched, so any extra length must be the description between them, and no
        // extra length means message A and the path alone.
        EXPECT_EQ(sink->entries[0].text.size() > kMessageA.size() + named.size(), b.withDescription) << b.name;
    }
}

TEST(EffectParams, DeclarationForms)
{
    // "B : NUM :" gives the second name B and type 1. The two line comments after __b join to
    // "onetwo" with nothing between them. _c has one underscore and __ has no name after it, so
    // neither is listed. For __d the word x is no known type and gives 0, everything after the
    // second colon is kept as "i : j", and the unclosed comment does no harm.
    clsEffectData effect;
    ParseEffectParams(QStringLiteral("var __a = 1 ; /* A */ /* B : NUM : */\r\n"
                                     "var __b = \"x y\"; // one\r\n// two\r\n"
                                     "var _c = 2; var __ = 3; var __d = 4; /* D : x : i : j */ /* open"),
                      effect);
    const auto &p = *effect.colPrm();
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p.Item(1)->Name(), QStringLiteral("a"));
    EXPECT_EQ(p.Item(1)->DefValue(), QStringLiteral("1"));
    EXPECT_EQ(p.Item(1)->Name2(), QStringLiteral("B"));
    EXPECT_EQ(p.Item(1)->ParamType(), 1);
    EXPECT_EQ(p.Item(2)->Value(), QStringLiteral("\"x y\""));
    EXPECT_EQ(p.Item(2)->Comment(), QStringLiteral("onetwo"));
    EXPECT_EQ(p.Item(3)->Name(), QStringLiteral("d"));
    EXPECT_EQ(p.Item(3)->ParamType(), 0);
    EXPECT_EQ(p.Item(3)->ParamElement(), QStringLiteral("i : j"));

    // A declaration without a value ends the list; parameters are appended.
    ParseEffectParams(QStringLiteral("var __e = 5;\r\nvar __f;\r\nvar __g = 6;"), effect);
    // The reference p still shows the effect's list: three earlier parameters plus e. Reading
    // stopped at __f, so __g was not added.
    ASSERT_EQ(p.Count(), 4);
    EXPECT_EQ(p.Item(4)->Name(), QStringLiteral("e"));
}

TEST(EffectFiles, NamesStayInsideTheEffectFolders)
{
    const QString previous = programFolder();
    // The effect folders are looked up below the program folder, so it points at the test data for
    // now. The checks are EXPECT rather than ASSERT so that a failure still reaches the line that
    // restores it.
    setProgramFolder(QStringLiteral(VANTOR_TEST_DATA));
    EXPECT_EQ(FindEffectFile(0, QStringLiteral("fade")), fixture("in/fade.vpj"));
    // The lookup ignores case, and the result carries the name and extension of the file found,
    // here spin.vpjz for "SPIN".
    EXPECT_EQ(FindEffectFile(2, QStringLiteral("SPIN")), fixture("loop/spin.vpjz"));
    // The template exists only under "in", so kind 1 finds nothing; kind 3 has no folder at all.
    // Both give an empty path.
    EXPECT_EQ(FindEffectFile(1, QStringLiteral("fade")), QString());
    EXPECT_EQ(FindEffectFile(3, QStringLiteral("fade")), QString());
    // Parent steps, rooted paths, a drive prefix, dots, an empty name, wildcards and a subfolder
    // all give an empty path, although "../in/fade" would lead to an existing template if it were
    // simply appended to the folder.
    for (const char *name : {"..\\in\\fade", "../in/fade", "\\etc\\passwd", "/etc/passwd", "C:fade", "..", ".",
                             "", "fa*", "fad?", "in\\fade"})
        EXPECT_EQ(FindEffectFile(0, QString::fromUtf8(name)), QString()) << name;
    setProgramFolder(previous);
}
