// The frame action panel docked in the fake main window's key-frame area,
// with the builder it hosts and the script editor's hand-back.
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsScriptData.h"
#include "ui/controls/PictureBox.h"
#include "ui/panels/frmFrameAction.h"
#include "ui/panels/frmScriptSimpleEditor.h"
#include "ui/shell/ScriptEditorLink.h"
#include "ui/properties/TypeText.h"
#include "PanelFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vantor;

namespace {

// A loaded script editor that records what the panels hand it.
class RecordingEditor : public ScriptEditorLink {
public:
    QStringList calls;
    FramePanel *frame = nullptr;
    void SetScriptText(int kind, const QString &text) override
    {
        calls << QStringLiteral("SetScriptText(%1,%2)").arg(kind).arg(text);
    }
    void setFrmFrame(FramePanel *panel) override { frame = panel; }
    void setScriptType(int kind) override { calls << QStringLiteral("ScriptType(%1)").arg(kind); }
    QWidget *window() override { return nullptr; }
    bool docking() const override { return true; }
};

class ActionPanel : public PanelTest {
protected:
    ActionPanel()
    {
        auto labels = std::make_shared<clsLayer>();
        labels->setSymbolData(symbolOfType(2));
        labels->Add(1);
        labels->Object(1)->ObjectAs<clsObjFrameLabel>()->setLabelName(QStringLiteral("x"));
        main.m_editLayers->Add(labels);
        span = useLayer(symbolOfType(10), QStringLiteral("アクション1"));
        action = span->ObjectAs<clsObjFrameAction>();
        showHost();
    }
    ~ActionPanel() override { setScriptEditorLink(nullptr); }

    void dock(bool classMode = false)
    {
        panel.dock(span, nullptr, classMode);
        QCoreApplication::processEvents();
        main.calls.clear();
    }
    std::shared_ptr<clsScriptData> script() const { return action->inScript(); }
    void clickSimple() { QTest::mouseClick(panel.chkSimple(), Qt::LeftButton, {}, QPoint(6, 10)); }
    QWidget *builderArea() const { return panel.builder().picFraSimpleScript(); }

    frmFrameAction panel;
    std::shared_ptr<clsLayerObject> span;
    std::shared_ptr<clsObjFrameAction> action;
};

TEST_F(ActionPanel, SimpleModeShowsTheHostedBuilderAndAJumpIsRecordedUnderOneTag)
{
    script()->setEScriptMode(0);
    dock();
    EXPECT_EQ(panel.FrameCaption(), QStringLiteral("ｱｸｼｮﾝ: アクション1"));
    EXPECT_TRUE(panel.chkSimple()->isChecked());
    EXPECT_TRUE(builderArea()->isVisible());
    EXPECT_EQ(builderArea()->parentWidget(), panel.picFraScript());
    EXPECT_FALSE(panel.cmdEditScript()->isVisible());
    EXPECT_EQ(panel.lblScript()->text(), QStringLiteral("play();"));
    EXPECT_TRUE(records().isEmpty());

    QComboBox *modes = panel.builder().cboFScriptMode();
    ASSERT_TRUE(vantor::testing::pickInComboAt(modes, 2));
    EXPECT_EQ(script()->eScriptMode(), 2);
    QTest::mouseClick(panel.builder().optJumpPrm1(1), Qt::LeftButton, {}, QPoint(6, 8));
    QComboBox *label = panel.builder().Combo1();
    EXPECT_TRUE(label->isVisible());
    // Offscreen no window is active again once the list has closed (a
    // window manager would give the activation back): the keys go to the
    // box clicked.
    QTest::mouseClick(label->lineEdit(), Qt::LeftButton, {}, label->lineEdit()->rect().center());
    QTest::keyClicks(label->lineEdit(), QStringLiteral("x"));
    QTest::keyClick(label->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(panel.lblScript()->text(), QStringLiteral("gotoAndPlay(\"x\");"));
    const QString tag = QStringLiteral("AddUndoRedoData(1,%1FA:ScriptChange0)").arg(panel.DockCount());
    ASSERT_FALSE(records().isEmpty());
    EXPECT_EQ(records(), QStringList(records().size(), tag));
    EXPECT_TRUE(main.calls.contains(QStringLiteral("DispEditTimeLine()")));
    // The labels of the edited timeline are offered.
    EXPECT_EQ(label->count(), 1);
    dockedShot(panel, QStringLiteral("action_simple"));
}

TEST_F(ActionPanel, FreeTextShowsTheEditButtonAndSwitchingModesKeysANewStep)
{
    script()->setEScriptMode(-1);
    script()->setScript(QStringLiteral("trace(1);"));
    dock();
    EXPECT_FALSE(panel.chkSimple()->isChecked());
    EXPECT_FALSE(builderArea()->isVisible());
    EXPECT_TRUE(panel.cmdEditScript()->isVisible());
    EXPECT_EQ(panel.cmdEditScript()->text(), QStringLiteral("スクリプトを編集(&E)"));
    EXPECT_EQ(panel.lblScript()->text(), QStringLiteral("trace(1);"));
    dockedShot(panel, QStringLiteral("action_free"));

    const qint32 count = panel.ScriptModeCount();
    // On: the builder's list, blank for a free text, gives the mode; the
    // user then picks an action.
    clickSimple();
    EXPECT_TRUE(builderArea()->isVisible());
    EXPECT_TRUE(records().isEmpty());
    QComboBox *modes = panel.builder().cboFScriptMode();
    ASSERT_TRUE(vantor::testing::pickInComboAt(modes, 1));
    EXPECT_EQ(script()->eScriptMode(), 1);
    EXPECT_EQ(panel.lblScript()->text(), QStringLiteral("stop();"));
    // Off: the free text is back, under a new key.
    clickSimple();
    EXPECT_EQ(panel.ScriptModeCount(), count + 1);
    EXPECT_EQ(script()->eScriptMode(), -1);
    EXPECT_EQ(panel.lblScript()->text(), QStringLiteral("trace(1);"));
    const QString first = QStringLiteral("AddUndoRedoData(1,%1FA:ScriptChange%2)").arg(panel.DockCount()).arg(count);
    const QString second =
        QStringLiteral("AddUndoRedoData(1,%1FA:ScriptChange%2)").arg(panel.DockCount()).arg(count + 1);
    ASSERT_FALSE(records().isEmpty());
    EXPECT_EQ(records().last(), second);
    EXPECT_EQ(records().mid(0, records().size() - 1), QStringList(records().size() - 1, first));
}

TEST_F(ActionPanel, TheSimpleModeCountWrapsAfter999)
{
    script()->setEScriptMode(0);
    dock();
    for (int i = 0; i < 1000; ++i) {
        vantor::testing::tickTo(panel.chkSimple(), false);
        vantor::testing::tickTo(panel.chkSimple(), true);
    }
    EXPECT_EQ(panel.ScriptModeCount(), 0);
}

TEST_F(ActionPanel, ALongScriptIsPreviewedCutWithAmpersandsDoubled)
{
    script()->setEScriptMode(-1);
    script()->setScript(QStringLiteral("a && b;") + QString(1500, QLatin1Char('x')));
    dock();
    const QString caption = panel.lblScriptCaption();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("a &&&& b;")));
    EXPECT_TRUE(caption.endsWith(QStringLiteral("...")));
    EXPECT_EQ(caption.size(), 1024 + 2 + 3);
    // The label shows each "&" once.
    EXPECT_TRUE(panel.lblScript()->text().startsWith(QStringLiteral("a && b;")));
}

TEST_F(ActionPanel, TheEditorsHandBackSwitchesToFreeTextOnlyWhenSomethingChanged)
{
    script()->setEScriptMode(1);
    dock();
    panel.setScript(QStringLiteral("stop();"));
    // The text of the simple action still turns it into free text.
    EXPECT_EQ(script()->eScriptMode(), -1);
    EXPECT_EQ(records(), QStringList{QStringLiteral("AddUndoRedoData(1,)")});
    panel.setScript(QStringLiteral("stop();"));
    EXPECT_EQ(records().size(), 1);
    panel.setScript(QStringLiteral("gotoAndStop(3);"));
    EXPECT_EQ(script()->Script(), QStringLiteral("gotoAndStop(3);"));
    EXPECT_EQ(panel.lblScript()->text(), QStringLiteral("gotoAndStop(3);"));
    EXPECT_EQ(records().size(), 2);
}

TEST_F(ActionPanel, AHandBackWithoutASelectedFrameActionIsIgnored)
{
    script()->setEScriptMode(-1);
    dock();
    main.m_editLayer = nullptr;
    panel.setScript(QStringLiteral("play();"));
    auto label = useLayer(symbolOfType(2), QStringLiteral("ラベル"));
    panel.setScript(QStringLiteral("play();"));
    EXPECT_TRUE(script()->Script().isEmpty());
    EXPECT_TRUE(records().isEmpty());
    EXPECT_TRUE(sink->entries.empty());
}

TEST_F(ActionPanel, AClassSpanIsFreeTextWithoutTheSimpleBox)
{
    RecordingEditor editor;
    setScriptEditorLink(&editor);
    script()->setEScriptMode(0);
    dock(true);
    EXPECT_FALSE(panel.chkSimple()->isVisible());
    EXPECT_EQ(script()->eScriptMode(), -1);
    EXPECT_EQ(panel.EditScriptKind(), 3);
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(editor.frame, &panel);
    EXPECT_TRUE(editor.calls.contains(QStringLiteral("SetScriptText(3,)")));
    editor.calls.clear();
    QTest::mouseClick(panel.cmdEditScript(), Qt::LeftButton);
    EXPECT_EQ(editor.calls, QStringList{QStringLiteral("SetScriptText(3,)")});
}

TEST_F(ActionPanel, ACommentIsCommittedAtEnter)
{
    dock();
    QLineEdit *box = panel.txtFrameActionComment();
    clickInto(box);
    typeText(box, QStringLiteral("メモ"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(action->Comment(), QStringLiteral("メモ"));
    EXPECT_EQ(main.calls, (QStringList{QStringLiteral("DispEditTimeLine()"), QStringLiteral("AddUndoRedoData(1,)")}));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(records().size(), 1);
}

TEST_F(ActionPanel, TheScriptGroupFollowsTheAreasHeight)
{
    dock();
    panel.Resize(100);
    EXPECT_EQ(panel.fraEdit()->height(), 4560 / 15);
    panel.Resize(9000);
    EXPECT_EQ(panel.fraEdit()->height(), 600);
    EXPECT_EQ(panel.picFraScript()->y() + panel.picFraScript()->height(), 600 - 7);
    EXPECT_EQ(panel.cmdEditScript()->y() + panel.cmdEditScript()->height(), panel.picFraScript()->height() - 13);
}

} // namespace
