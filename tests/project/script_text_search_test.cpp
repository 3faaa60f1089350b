// The order in which the project-wide script search looks at scripts, and
// what it finds: free text only, letter case by the comparison mode, the
// library only when asked, the current span again at the end.
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjFrameAction.h"
#include "project/LayerEdits.h"
#include "project/ScriptTextSearch.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

using Where = ScriptSearchHit::Where;

// An action layer with one span per script (frames 1, 2, 3 ...); an empty
// script is a built action (stop), which the search never reads.
std::shared_ptr<clsLayer> actionLayer(const QStringList &scripts)
{
    auto layer = NewFrameLayer(SymbolTypeCode::FrameAction, 1);
    for (int i = 1; i < scripts.size(); ++i)
        layer->Add(i + 1);
    for (int i = 0; i < scripts.size(); ++i) {
        auto action = layer->Object(i + 1)->ObjectAs<clsObjFrameAction>();
        if (scripts[i].isEmpty()) {
            action->setEScriptMode(1);
        } else {
            action->setEScriptMode(-1);
            action->inScript()->setScript(scripts[i]);
        }
    }
    return layer;
}

SymbolPtr spriteSymbol(qint32 type = SymbolTypeCode::Sprite)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(type);
    if (s->PropertyData() && s->PropertyData()->hasColLayer())
        s->PropertyData()->setColLayer(std::make_shared<LayerCollection>());
    return s;
}

// A layer placing a sprite, with its own free-text script.
std::shared_ptr<clsLayer> scriptLayer(const QString &script)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(spriteSymbol());
    layer->Add(1);
    layer->inScript()->setEScriptMode(-1);
    layer->inScript()->setScript(script);
    return layer;
}

std::shared_ptr<LayerCollection> timeline(std::initializer_list<std::shared_ptr<clsLayer>> layers)
{
    auto c = std::make_shared<LayerCollection>();
    for (const auto &l : layers)
        c->Add(l);
    return c;
}

QString describe(const ScriptSearchHit &h)
{
    switch (h.where) {
    case Where::CurrentSpan: return QStringLiteral("span %1").arg(h.spanIndex);
    case Where::EditedLayer: return QStringLiteral("layer %1/%2").arg(h.layerIndex).arg(h.spanIndex);
    case Where::SymbolLayer:
        return QStringLiteral("symbol %1 layer %2/%3").arg(h.symbolIndex).arg(h.layerIndex).arg(h.spanIndex);
    case Where::MainLayer: return QStringLiteral("main %1/%2").arg(h.layerIndex).arg(h.spanIndex);
    case Where::None: break;
    }
    return QStringLiteral("none");
}

class ScriptTextSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main timeline: an action layer of three spans, a scripted
        // sprite layer, the background.
        mainLayers = timeline({actionLayer({"a1", "a2", "a3"}), scriptLayer("own"),
                               NewFrameLayer(SymbolTypeCode::BackGround, 1)});
        mainLayers->Item(1)->setSelectIndex(2);
        // The library: a sprite, a button (its own timeline is not walked), a class.
        symbols = std::make_shared<SymbolCollection>();
        for (qint32 type : {SymbolTypeCode::Sprite, SymbolTypeCode::Button, SymbolTypeCode::Class}) {
            auto s = spriteSymbol(type);
            symbols->Add(s);
            s->setIndex(symbols->Count());
        }
        symbolLayers(1)->Add(actionLayer({"s1", "s2"}));
        symbolLayers(3)->Add(actionLayer({"c1"}));
    }
    std::shared_ptr<LayerCollection> symbolLayers(qint32 index)
    {
        return symbols->Item(index)->PropertyData()->colLayer();
    }
    ScriptSearchStart atMain(qint32 selIndex1 = 1) const
    {
        return {mainLayers, selIndex1, -1, symbols, mainLayers};
    }
    QStringList walk(const ScriptSearchStart &start, bool forward, bool includeSymbols = true)
    {
        QStringList order;
        ScriptTextSearch search(start, QStringLiteral("nowhere"), includeSymbols, 0);
        search.visited = [&](const ScriptSearchHit &h) { order << describe(h); };
        const ScriptSearchHit hit = forward ? search.SeekScriptText() : search.SeekScriptTextRev();
        EXPECT_FALSE(hit.found());
        return order;
    }
    std::shared_ptr<LayerCollection> mainLayers;
    std::shared_ptr<SymbolCollection> symbols;
};

} // namespace

TEST_F(ScriptTextSearchTest, ForwardFromASpanOfTheMainTimeline)
{
    EXPECT_EQ(walk(atMain(), true),
              (QStringList{"span 3", "layer 2/0", "symbol 1 layer 1/1", "symbol 1 layer 1/2", "symbol 3 layer 1/1",
                           "span 1", "span 2"}));
    // Without the library the search never leaves the edited timeline.
    EXPECT_EQ(walk(atMain(), true, false), (QStringList{"span 3", "layer 2/0", "span 1", "span 2"}));
}

TEST_F(ScriptTextSearchTest, BackwardFromTheSecondLayerOfTheMainTimeline)
{
    EXPECT_EQ(walk(atMain(2), false),
              (QStringList{"layer 1/3", "layer 1/2", "layer 1/1", "symbol 3 layer 1/1", "symbol 1 layer 1/2",
                           "symbol 1 layer 1/1", "layer 2/0"}));
}

TEST_F(ScriptTextSearchTest, WhileTheFirstSymbolIsEditedItsOwnTimelineComesRoundAsASymbol)
{
    // Editing symbol 1: a bound of 0 counts as 1, so the last library step
    // of the forward walk and the first of the backward walk look at it.
    const auto edited = symbolLayers(1);
    edited->Item(1)->setSelectIndex(1);
    const ScriptSearchStart start{edited, 1, 1, symbols, mainLayers};
    EXPECT_EQ(walk(start, true),
              (QStringList{"span 2", "symbol 3 layer 1/1", "main 1/1", "main 1/2", "main 1/3", "main 2/0",
                           "symbol 1 layer 1/1", "symbol 1 layer 1/2", "span 1"}));
    EXPECT_EQ(walk(start, false),
              (QStringList{"symbol 1 layer 1/2", "symbol 1 layer 1/1", "main 2/0", "main 1/3", "main 1/2",
                           "main 1/1", "symbol 3 layer 1/1", "span 2", "span 1"}));
}

TEST_F(ScriptTextSearchTest, FindsFreeTextByTheComparisonModeAndTheSelectedSpanLast)
{
    mainLayers->Item(1)->Object(2)->ObjectAs<clsObjFrameAction>()->inScript()->setScript("gotoAndPlay(5);");
    // Exact: capitals do not match small letters.
    EXPECT_FALSE(ScriptTextSearch(atMain(), QStringLiteral("GOTOANDPLAY"), false, 0).SeekScriptText().found());
    // Ignoring case, the selected span itself is found at the end of the walk.
    const ScriptSearchHit hit = ScriptTextSearch(atMain(), QStringLiteral("GOTOANDPLAY"), false, 1).SeekScriptText();
    EXPECT_EQ(describe(hit), QStringLiteral("span 2"));
    // A hit in the library names the symbol.
    EXPECT_EQ(describe(ScriptTextSearch(atMain(), QStringLiteral("c1"), true, 0).SeekScriptText()),
              QStringLiteral("symbol 3 layer 1/1"));
}

TEST_F(ScriptTextSearchTest, BuiltActionsAreNeverRead)
{
    auto layers = timeline({actionLayer({"", "x"}), NewFrameLayer(SymbolTypeCode::BackGround, 1)});
    layers->Item(1)->setSelectIndex(2);
    const ScriptSearchStart start{layers, 1, -1, symbols, layers};
    QStringList order;
    ScriptTextSearch search(start, QStringLiteral("stop"), false, 1);
    search.visited = [&](const ScriptSearchHit &h) { order << describe(h); };
    EXPECT_FALSE(search.SeekScriptText().found());
    EXPECT_EQ(order, QStringList{"span 2"});
}
