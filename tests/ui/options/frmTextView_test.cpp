#include "OptionsFixture.h"
#include "SymbolFixtures.h"
#include "ui/UserActs.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/options/OptionWindowCommands.h"
#include "ui/options/frmTextView.h"
#include "ui/shell/WindowCommands.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace vantor;

namespace {

struct SpanSpec {
    qint32 start, end;
    bool tween = false;
    float x = 0, y = 0;
};

class TextViewTest : public OptionsFixture {
protected:
    std::shared_ptr<clsSymbolData> symbolOf(qint32 type, qint32 id)
    {
        return vantor::testing::addLibrarySymbol(*main.project().colSymbol(), type, id);
    }
    static std::shared_ptr<clsLayer> layerOf(const std::shared_ptr<TimelineSymbol> &symbol, const std::vector<SpanSpec> &spans)
    {
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(symbol);
        for (const SpanSpec &s : spans) {
            auto span = layer->Object(layer->Add(s.start));
            span->setEndFrame(s.end);
            span->setBlTween(s.tween);
            if (auto element = span->Element()) {
                element->setX(s.x);
                element->setY(s.y);
            }
        }
        return layer;
    }
    static QString typeOf(const clsSymbolData &s) { return s.TypeTextEx() + s.OptionText(); }

    // Label, action, two pictures, a hidden layer, a hidden folder holding
    // one more, and the background.
    std::shared_ptr<LayerCollection> fixture()
    {
        a = symbolOf(SymbolTypeCode::Bitmap, 1);
        b = symbolOf(SymbolTypeCode::Vector, 2);
        c = symbolOf(SymbolTypeCode::Bitmap, 3);
        auto layers = std::make_shared<LayerCollection>();
        auto label = layerOf(std::make_shared<PseudoSymbol>(SymbolTypeCode::FrameLabel), {{1, 10}});
        label->Object(1)->ObjectAs<clsObjFrameLabel>()->setLabelName(QStringLiteral("start"));
        layers->Add(label);
        auto action = layerOf(std::make_shared<PseudoSymbol>(SymbolTypeCode::FrameAction), {{1, 1}});
        action->Object(1)->ObjectAs<clsObjFrameAction>()->setComment(QStringLiteral("stop"));
        layers->Add(action);
        layers->Add(layerOf(a, {{1, 9, true}, {10, 20}}));
        auto masked = layerOf(b, {{1, 20, false, 100, 50}});
        masked->setClippingDepth(2);
        layers->Add(masked);
        auto hidden = layerOf(c, {{3, 4}});
        hidden->setVisible(true, false);
        layers->Add(hidden);
        auto folder = layerOf(std::make_shared<PseudoSymbol>(SymbolTypeCode::LayerFolder), {{1, 20}});
        folder->Folder()->setLayerCount(1);
        folder->setVisible(true, false);
        layers->Add(folder);
        layers->Add(layerOf(c, {{5, 6}}));
        layers->Add(layerOf(std::make_shared<PseudoSymbol>(SymbolTypeCode::BackGround), {{1, 20}}));
        return layers;
    }

    std::shared_ptr<clsSymbolData> a, b, c;
};

TEST_F(TextViewTest, ListsEachSpanAtItsStartFrameWithDepthsMasksAndPlacements)
{
    frmTextView view;
    view.setColLayer(fixture());
    view.setColSymbol(*main.project().colSymbol());
    const QString still = QStringLiteral("[ (      0,     0 )          x1      0ﾟ ]");
    const QStringList expected{
        QStringLiteral("1\t10\tﾗﾍﾞﾙ\t\t\t\t■ [start]"),
        QStringLiteral("\t1\tｱｸｼｮﾝ\t\t\t\t※「stop」"),
        QStringLiteral("\t9\t%1\t2\t\t1\t◇ %2 ⇒").arg(typeOf(*a), still),
        QStringLiteral("\t20\t%1\t1\t2\t2\t◇ [ (    100,    50 )          x1      0ﾟ ]").arg(typeOf(*b)),
        QStringLiteral("10\t11\t%1\t2\t\t1\t⇒ %2").arg(typeOf(*a), still),
    };
    EXPECT_EQ(view.Lines(), expected);
    EXPECT_EQ(view.grid()->Rows(), 5);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("一覧表示"));
    QStringList titles;
    for (int i = 0; i < view.grid()->ColCount(); ++i)
        titles << view.grid()->ColTitle(i);
    EXPECT_EQ(titles.join(QLatin1Char('|')), QStringLiteral("ﾌﾚｰﾑ|ｶｳﾝﾄ|種別|深度|ﾏｽｸ|ID|"));

    QStringList entries;
    for (int i = 0; i < view.cboID()->count(); ++i)
        entries << view.cboID()->itemText(i);
    EXPECT_EQ(entries.join(QLatin1Char(',')), QStringLiteral("全て表示,1,2,3"));
    EXPECT_EQ(view.lblID()->text(), QStringLiteral("IDで絞込み："));

    view.show();
    saveOptionShot(&view, QStringLiteral("frmTextView"));
    // The chooser sits at the top right, its label left of it.
    EXPECT_EQ(view.lblID()->geometry().right() + 1, view.cboID()->x());
    EXPECT_LE(view.cboID()->geometry().right(), view.width());

    EXPECT_TRUE(vantor::testing::pickInComboAt(view.cboID(), 1));
    EXPECT_EQ(view.Lines(), (QStringList{QStringLiteral("1\t9\t%1\t2\t\t1\t◇ %2 ⇒").arg(typeOf(*a), still),
                                         QStringLiteral("10\t11\t%1\t2\t\t1\t⇒ %2").arg(typeOf(*a), still)}));
    EXPECT_TRUE(vantor::testing::pickInComboAt(view.cboID(), 3));
    EXPECT_TRUE(view.Lines().isEmpty());
    EXPECT_TRUE(vantor::testing::pickInComboAt(view.cboID(), 0));
    EXPECT_EQ(view.Lines().size(), 5);
}

TEST_F(TextViewTest, PlacementTextsKeepEveryCharacterOfWideValues)
{
    clsLayerObjElement element;
    element.setX(100);
    element.setY(50);
    EXPECT_EQ(frmTextView::PlacementText(element, false, false),
              QStringLiteral("◇ [ (    100,    50 )          x1      0ﾟ ]"));
    element.setX(-1234.5f);
    element.setY(-7);
    element.setScaleX(1.5f);
    element.setScaleY(2);
    element.setAngle(-45);
    EXPECT_EQ(frmTextView::PlacementText(element, true, true),
              QStringLiteral("⇒ [ ( -1234.5,    -7 )      x1.5:2    -45ﾟ ] ⇒"));
}

TEST_F(TextViewTest, AFarSpanTakesNoRoomForTheFramesBefore)
{
    auto s = symbolOf(SymbolTypeCode::Bitmap, 5);
    auto layers = std::make_shared<LayerCollection>();
    layers->Add(layerOf(s, {{1, 999999}, {1000000, 1000001}}));
    frmTextView view;
    view.setColLayer(layers);
    view.setColSymbol(*main.project().colSymbol());
    EXPECT_EQ(view.FrameCount(), 2);
    ASSERT_EQ(view.Lines().size(), 2);
    EXPECT_TRUE(view.Lines()[1].startsWith(QStringLiteral("1000000\t2\t")));
    // A lone display layer without background is the bottom one: depth 0, shown empty.
    EXPECT_EQ(view.Lines()[0].section(QLatin1Char('\t'), 3, 3), QString());
}

TEST_F(TextViewTest, AnEmptyLibraryOffersOnlyTheWholeListAndTheCommandShowsTheEditedTimeline)
{
    frmTextView view;
    view.setColLayer(std::make_shared<LayerCollection>());
    view.setColSymbol(SymbolCollection());
    EXPECT_EQ(view.cboID()->count(), 1);
    EXPECT_EQ(view.cboID()->currentText(), QStringLiteral("全て表示"));
    EXPECT_TRUE(view.Lines().isEmpty());

    main.m_editLayers = fixture();
    RegisterOptionWindowCommands();
    QStringList seen;
    QSize size;
    answerModal([&seen, &size](QDialog &dialog) {
        seen = static_cast<frmTextView &>(dialog).Lines();
        size = dialog.size();
        EXPECT_TRUE(mainWindow()->blShowModal());
    });
    ASSERT_TRUE(runWindowCommand(QStringLiteral("mnuTextViewShow")));
    EXPECT_EQ(seen.size(), 5);
    // It opens at its own size, not at its least one (a single row).
    EXPECT_EQ(size, QSize(720, 400));
    EXPECT_FALSE(main.blShowModal());
    clearWindowCommands();
}

} // namespace
