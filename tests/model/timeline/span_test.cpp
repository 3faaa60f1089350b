// Frame spans: the object factory, the frame setters and their error, the
// frame test, copies and the span record.
#include "FakeSymbols.h"
#include "RecordText.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjMovie.h"
#include "model/timeline/clsObjSound.h"
#include "model/timeline/clsObjSprite.h"
#include "model/timeline/clsObjVector.h"

#include "foundation/VantorError.h"

#include <gtest/gtest.h>

using namespace vantor;
using vantor::test::recordOf;
using vantor::test::tableOf;

namespace {

std::shared_ptr<clsLayerObject> spanOf(qint32 code, qint32 start = 1, qint32 count = 1)
{
    auto span = std::make_shared<clsLayerObject>();
    span->setSymbolType(code);
    span->setStartFrame(start);
    span->setDispCount(count);
    return span;
}

qint32 objectType(const clsLayerObject &span)
{
    return std::visit(
        [](const auto &p) -> qint32 {
            if constexpr (std::is_same_v<std::decay_t<decltype(p)>, std::monostate>)
                return 0;
            else
                return p->eType();
        },
        span.Object());
}

} // namespace

TEST(Span, FactoryMakesTheClassOfEachCode)
{
    // code -> eType of the object made (0: none)
    const std::pair<qint32, qint32> cases[] = {
        {1, 1}, {2, 2},  {3, 3},   {4, 4},   {5, 5},   {6, 6},  {7, 7},  {8, 8},  {9, 9},
        {10, 10}, {11, 11}, {12, 12}, {13, 0}, {14, 0}, {15, 0}, {16, 16}, {17, 0}, {0, 0}, {-1, 0}, {18, 0},
    };
    for (auto [code, type] : cases) {
        clsLayerObject span;
        span.setSymbolType(code);
        EXPECT_EQ(span.SymbolType(), code);
        EXPECT_EQ(objectType(span), type) << "code " << code;
        EXPECT_EQ(span.Element() != nullptr, (code >= 3 && code <= 12 && code != 5 && code != 10)) << code;
    }
    // A span made with its code holds what setSymbolType makes.
    for (auto [code, type] : cases) {
        const clsLayerObject made(code);
        EXPECT_EQ(made.SymbolType(), code);
        EXPECT_EQ(objectType(made), type) << "code " << code;
        EXPECT_EQ(made.StartFrame(), 1);
        EXPECT_EQ(made.DispCount(), 1);
        EXPECT_TRUE(made.blVisible());
    }
    clsLayerObject span;
    span.setSymbolType(7);
    EXPECT_TRUE(span.ObjectAs<clsObjSprite>());
    EXPECT_FALSE(span.ObjectAs<clsObjVector>());
    EXPECT_FALSE(span.ObjectAs<clsObjSound>());
    span.setSymbolType(2);
    EXPECT_TRUE(span.ObjectAs<clsObjFrameLabel>());
    span.setObject(std::shared_ptr<clsObjSound>());
    EXPECT_FALSE(span.hasObject());
}

TEST(Span, FrameSettersRefuseOutOfRangeValues)
{
    struct Case {
        const char *member;
        std::function<void(clsLayerObject &)> set;
    } cases[] = {
        {"clsLayer[StartFrame]", [](clsLayerObject &s) { s.setStartFrame(0); }},
        {"clsLayer[DispCount]", [](clsLayerObject &s) { s.setDispCount(0); }},
        {"clsLayer[EndFrame]", [](clsLayerObject &s) { s.setEndFrame(s.StartFrame() - 1); }},
    };
    for (const auto &c : cases) {
        auto span = spanOf(3, 4, 3);
        try {
            c.set(*span);
            ADD_FAILURE() << c.member << " accepted";
        } catch (const VantorError &e) {
            EXPECT_EQ(e.number(), -2147221504);
            EXPECT_EQ(e.source(), QLatin1String(c.member));
            EXPECT_EQ(e.description(), QStringLiteral("範囲外の数値が設定されました。"));
        }
        EXPECT_EQ(span->StartFrame(), 4);
        EXPECT_EQ(span->DispCount(), 3);
    }

    auto span = spanOf(3, 1, 3);
    span->setStartFrame(5);
    EXPECT_EQ(span->endFrame(), 7);
    span->setEndFrame(5);
    EXPECT_EQ(span->DispCount(), 1);

    auto frames = spanOf(3, 4, 3);
    EXPECT_TRUE(frames->CheckFrame(4));
    EXPECT_TRUE(frames->CheckFrame(6));
    EXPECT_FALSE(frames->CheckFrame(3));
    EXPECT_FALSE(frames->CheckFrame(7));
}

TEST(Span, NewBitmapSpanRecord)
{
    clsLayerObject span;
    span.setSymbolType(3);
    const QStringList rows = recordOf(span).split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringLiteral("1,1,False,False,True,0,0,0,0,True,10000,10000,0,100,0,0,0,0,XY,False,0,0"));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("0,False,100,100,100,100,0,0,0,0,False,")));
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral(",0,0,0,0,1,0,0")));
    EXPECT_EQ(rows[1].split(QLatin1Char(',')).size(), 117);
    EXPECT_EQ(rows[2], QString());
}

TEST(Span, RecordRoundTripsEveryKind)
{
    for (qint32 code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16}) {
        auto span = spanOf(code, 12, 30);
        span->setBlFixed(true);
        span->setBlVisible(false);
        if (auto label = span->ObjectAs<clsObjFrameLabel>())
            label->setLabelName(QStringLiteral("L,1"));
        if (auto element = span->Element())
            element->setX(12.5f);
        if (auto folder = span->ObjectAs<clsLayerFolder>())
            folder->setComment(QStringLiteral("c"));
        const QString text = recordOf(*span);

        clsCSV csv = tableOf(text);
        clsLayerObject back;
        back.setSymbolType(code);
        back.Load(csv);
        EXPECT_EQ(recordOf(back), text) << "code " << code;
        EXPECT_EQ(csv.Y(), text.count(QStringLiteral("\r\n"))) << code;
        EXPECT_EQ(objectType(back), objectType(*span));
    }
    // A code without class writes the five span cells only.
    EXPECT_EQ(recordOf(*spanOf(15, 2, 3)), QStringLiteral("2,3,False,False,True\r\n"));
}

TEST(Span, LoadReadsOldLayoutsAndOddFrames)
{
    clsCSV csv = tableOf(QStringLiteral("0,0,False,True,False,start,True\r\n"));
    clsLayerObject span;
    span.setSymbolType(2);
    span.Load(csv);
    EXPECT_EQ(span.StartFrame(), 0);
    EXPECT_EQ(span.DispCount(), 1);
    EXPECT_TRUE(span.blTween());
    EXPECT_FALSE(span.blVisible());
    EXPECT_EQ(span.ObjectAs<clsObjFrameLabel>()->LabelName(), QStringLiteral("start"));

    // A label span's row: the flag read as the label's own reading reads
    // it (an empty or missing cell keeps the flag), the row ended, the next
    // row's cells untouched; a flag that does not convert is a broken file.
    const struct {
        const char *text;
        bool anchor;
    } labelRows[] = {
        {"1,3,False,False,True,a,True\r\nnext\r\n", true},
        {"1,3,False,False,True,a,False\r\nnext\r\n", false},
        {"1,3,False,False,True,a,\r\nnext\r\n", false},
        {"1,3,False,False,True,a\r\nnext\r\n", false},
        {"1,3,False,False,True,a,-1\r\nnext\r\n", true},
        {"1,3,False,False,True,a,0\r\nnext\r\n", false},
        {"1,3,False,False,True,\"a\",\"True\"\r\nnext\r\n", true},
    };
    for (const auto &row : labelRows) {
        clsCSV rows = tableOf(QString::fromLatin1(row.text));
        clsLayerObject label(2);
        label.Load(rows);
        EXPECT_EQ(label.ObjectAs<clsObjFrameLabel>()->LabelName(), QStringLiteral("a")) << row.text;
        EXPECT_EQ(label.ObjectAs<clsObjFrameLabel>()->blAnchor(), row.anchor) << row.text;
        EXPECT_EQ(label.DispCount(), 3) << row.text;
        EXPECT_EQ(rows.Y(), 1) << row.text;
        EXPECT_EQ(rows.X(), 0) << row.text;
        EXPECT_EQ(rows.Value(), QStringLiteral("next")) << row.text;
    }
    clsCSV badFlag = tableOf(QStringLiteral("1,3,False,False,True,a,maybe\r\n"));
    clsLayerObject badLabel(2);
    EXPECT_THROW(badLabel.Load(badFlag), VantorError);
    EXPECT_EQ(badFlag.X(), 6); // told at the flag's cell

    {
        // Before 0.5.10 there is no visibility cell.
        ProjectFileVersionScope old(FileVersionCode(0, 5, 9));
        clsCSV oldCsv = tableOf(QStringLiteral("3,2,True,False,name,True\r\n"));
        clsLayerObject oldSpan;
        oldSpan.setSymbolType(2);
        oldSpan.Load(oldCsv);
        EXPECT_TRUE(oldSpan.blVisible());
        EXPECT_TRUE(oldSpan.blFixed());
        EXPECT_EQ(oldSpan.ObjectAs<clsObjFrameLabel>()->LabelName(), QStringLiteral("name"));
    }

    // An end beyond the last frame number is a broken file, not an overflow.
    clsCSV huge = tableOf(QStringLiteral("2147483600,100,False,False,True\r\n"));
    clsLayerObject far;
    EXPECT_THROW(far.Load(huge), VantorError);
    clsCSV bad = tableOf(QStringLiteral("1,x,False,False,True\r\n"));
    EXPECT_THROW(far.Load(bad), VantorError);
}

TEST(Span, CopiesAreDeepAndKeepTargetCopiesWhatKindsShare)
{
    auto movie = spanOf(9, 3, 4);
    movie->setBlTween(true);
    auto copy = movie->Copy();
    EXPECT_EQ(copy->SymbolType(), 9);
    EXPECT_EQ(objectType(*copy), 9);
    EXPECT_TRUE(copy->blTween());
    EXPECT_EQ(copy->endFrame(), 6);
    EXPECT_NE(copy->Element(), movie->Element());

    auto action = spanOf(10);
    action->ObjectAs<clsObjFrameAction>()->setComment(QStringLiteral("x"));
    auto actionCopy = action->Copy();
    actionCopy->ObjectAs<clsObjFrameAction>()->setComment(QStringLiteral("y"));
    EXPECT_EQ(action->ObjectAs<clsObjFrameAction>()->Comment(), QStringLiteral("x"));

    // Display objects keep their class and take the element's settings.
    auto bitmap = spanOf(3, 5, 2);
    bitmap->Element()->setX(40);
    auto sprite = spanOf(7);
    auto spriteObject = sprite->Element();
    bitmap->CopyTo(sprite, true);
    EXPECT_EQ(sprite->Element(), spriteObject);
    EXPECT_EQ(sprite->Element()->eType(), 7);
    EXPECT_FLOAT_EQ(sprite->Element()->X(), 40);
    EXPECT_EQ(sprite->StartFrame(), 5);
    EXPECT_EQ(sprite->DispCount(), 2);

    // Kinds that share nothing: frames copied, object untouched.
    auto sound = spanOf(5);
    bitmap->CopyTo(sound, true);
    EXPECT_TRUE(sound->ObjectAs<clsObjSound>());
    EXPECT_EQ(sound->StartFrame(), 5);

    // Without keep target the copy replaces dest's object, code unchanged.
    auto other = spanOf(5);
    bitmap->CopyTo(other, false);
    EXPECT_EQ(other->SymbolType(), 5);
    EXPECT_EQ(objectType(*other), 3);
}
