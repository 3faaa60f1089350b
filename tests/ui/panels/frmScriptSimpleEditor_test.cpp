// The simple action builder as a dialog (shown, previewing itself) and
// hidden (raising its events), driven through its controls.
#include "model/timeline/ProjectSWFVersion.h"
#include "ui/UserActs.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsScriptData.h"
#include "ui/panels/frmScriptSimpleEditor.h"
#include "PanelFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QAbstractItemView>

using namespace vantor;

namespace {

QStringList itemsOf(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Each test gets its own builder and its own record, but the project's SWF version is shared by
// the whole program. It is read into m_version while the members are set up, before a test body
// can change it, and the destructor puts it back. Without that, the test that switches to versions
// 8 and 4 would change the script texts the later tests see.
class SimpleBuilder : public PanelTest {
protected:
    SimpleBuilder() { script->setEScriptMode(0); }
    ~SimpleBuilder() override { SetProjectSWFVersion(m_version); }

    // The mode goes into the record before the record is bound, so the builder finds it there when
    // it fills its controls. Other fields a test needs, such as nPrm1 or strPrm1, have to be set
    // before this call for the same reason.
    void showWith(qint32 mode)
    {
        script->setEScriptMode(mode);
        builder.setInScript(script);
        showActive(&builder);
    }
    void chooseMode(int mode)
    {
        // As a user picks it from the list the click opens.
        ASSERT_TRUE(vantor::testing::pickInComboAt(builder.cboFScriptMode(), mode));
    }
    // The plain text of the label, with a single "&" left single. It follows the record only while
    // the builder is shown.
    QString preview() const { return builder.lblScript()->text(); }

    frmScriptSimpleEditor builder;
    std::shared_ptr<clsScriptData> script = std::make_shared<clsScriptData>();
    qint32 m_version = ProjectSWFVersion();
};

TEST_F(SimpleBuilder, OffersTheSixActionsAndTheTargets)
{
    showWith(0);
    EXPECT_EQ(builder.windowTitle(), QStringLiteral("スクリプト簡易編集"));
    // The place in this list is the mode number the record keeps: 0 is play, 2 the jump and 5 the
    // URL. The other tests pass these numbers to showWith and chooseMode, so a changed order would
    // change what they pick.
    EXPECT_EQ(itemsOf(builder.cboFScriptMode()),
              (QStringList{QStringLiteral("再生"), QStringLiteral("停止"), QStringLiteral("ジャンプ"),
                           QStringLiteral("前のフレームへ移動して停止"), QStringLiteral("次のフレームへ移動して停止"),
                           QStringLiteral("URLを取得")}));
    EXPECT_EQ(itemsOf(builder.cboTargetPath()),
              (QStringList{QStringLiteral("this"), QStringLiteral("_parent"), QStringLiteral("_root")}));
    EXPECT_EQ(itemsOf(builder.cboTarget()), (QStringList{QStringLiteral("_self"), QStringLiteral("_blank"),
                                                         QStringLiteral("_parent"), QStringLiteral("_top")}));
    EXPECT_EQ(preview(), QStringLiteral("play();"));
    // Play takes no parameters, so neither the jump's box nor the URL's may show.
    EXPECT_FALSE(builder.picJump()->isVisible());
    EXPECT_FALSE(builder.picGetURL()->isVisible());
    saveShot(&builder, QStringLiteral("builder_play"));
}

TEST_F(SimpleBuilder, AJumpShowsTheBoxOfItsTargetKind)
{
    struct Case {
        qint32 prm1;
        bool labelShown;
        QString text;
    };
    // Both kinds of target live in strPrm1, and nPrm1 tells which box edits it: 1 is a label in
    // Combo1, 0 a frame number in Text1.
    for (const Case &c : {Case{1, true, QStringLiteral("x")}, Case{0, false, QStringLiteral("12")}}) {
        script->setNPrm1(c.prm1);
        script->setStrPrm1(c.text);
        showWith(2);
        EXPECT_TRUE(builder.picJump()->isVisible());
        EXPECT_EQ(builder.Combo1()->isVisible(), c.labelShown);
        EXPECT_EQ(builder.Text1()->isVisible(), !c.labelShown);
        EXPECT_TRUE(builder.optJumpPrm1(c.prm1)->isChecked());
        if (c.labelShown)
            EXPECT_EQ(builder.Combo1()->currentText(), c.text);
        else
            EXPECT_EQ(builder.Text1()->text(), c.text);
        builder.hide();
    }
    // Bound again while the list already shows the mode.
    script->setNPrm1(1);
    // The loop ended with nPrm1 at 0 and the list on mode 2. The list therefore has no change to
    // report, and the switch from Text1 to Combo1 has to come from the binding itself.
    showWith(2);
    EXPECT_TRUE(builder.Combo1()->isVisible());
    saveShot(&builder, QStringLiteral("builder_jump"));
}

TEST_F(SimpleBuilder, TheJumpTargetIsSharedWithTheURL)
{
    script->setStrPrm1(QStringLiteral("12"));
    showWith(2);
    // With nPrm1 untouched the target counts as a frame number and is written without quotes.
    EXPECT_EQ(preview(), QStringLiteral("gotoAndPlay(12);"));
    chooseMode(5);
    EXPECT_EQ(script->eScriptMode(), 5);
    EXPECT_TRUE(builder.picGetURL()->isVisible());
    // The jump and the URL use the same strPrm1, so the "12" typed for one turns up in the other
    // after the mode changes.
    EXPECT_EQ(builder.txtURL()->text(), QStringLiteral("12"));
    QTest::keyClicks(builder.cboTarget()->lineEdit(), QStringLiteral("_blank"));
    QTest::keyClick(builder.cboTarget()->lineEdit(), Qt::Key_Return);
    // The second argument is written because a target was chosen; with none, getURL gets the
    // address alone.
    EXPECT_EQ(preview(), QStringLiteral("getURL(\"12\",\"_blank\");"));
    saveShot(&builder, QStringLiteral("builder_url"));
}

TEST_F(SimpleBuilder, JumpParametersAreWrittenAsTheyAreChosen)
{
    showWith(2);
    // The click lands near the left edge because a radio button reacts only on its indicator and
    // text, and the middle of a wide one may lie beside them.
    QTest::mouseClick(builder.optJumpPrm2(1), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(script->nPrm2(), 1);
    QTest::mouseClick(builder.optJumpPrm1(1), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(script->nPrm1(), 1);
    // The box is editable, so the keys go to its inner line edit, and Return is what hands the
    // text over.
    QLineEdit *label = builder.Combo1()->lineEdit();
    QTest::keyClicks(label, QStringLiteral("a&b"));
    QTest::keyClick(label, Qt::Key_Return);
    EXPECT_EQ(script->strPrm1(), QStringLiteral("a&b"));
    // The label shows the "&" as it is.
    EXPECT_EQ(preview(), QStringLiteral("gotoAndStop(\"a&b\");"));
    // Qt takes a single "&" in a caption as the mark of a shortcut key, so captionOf doubles it.
    EXPECT_EQ(frmScriptSimpleEditor::captionOf(script->Script()), QStringLiteral("gotoAndStop(\"a&&b\");"));
}

TEST_F(SimpleBuilder, ATypedFrameNumberIsAppliedByOK)
{
    showWith(2);
    QLineEdit *number = builder.Text1();
    clickInto(number);
    QTest::keyClicks(number, QStringLiteral("25"));
    // No Return was pressed after the digits, so the click on OK has to bring them into strPrm1
    // before the dialog is gone.
    QTest::mouseClick(builder.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(script->strPrm1(), QStringLiteral("25"));
    EXPECT_FALSE(builder.blCancel());
    EXPECT_FALSE(builder.isVisible());
}

TEST_F(SimpleBuilder, CancelLeavesTheEditsInTheRecord)
{
    showWith(0);
    chooseMode(1);
    QTest::mouseClick(builder.cmdCancel(), Qt::LeftButton);
    EXPECT_TRUE(builder.blCancel());
    // Choices go straight into the record and Cancel takes nothing back. It only reports itself
    // through blCancel, so a caller that wants the old values needs its own copy.
    EXPECT_EQ(script->eScriptMode(), 1);
}

TEST_F(SimpleBuilder, TheTargetPathGoesInFrontWithTheVersionsSeparator)
{
    showWith(0);
    QComboBox *path = builder.cboTargetPath();
    clickInto(path->lineEdit());
    QTest::keyClicks(path->lineEdit(), QStringLiteral("_root"));
    // Enter does not apply the path; leaving the box does.
    QTest::keyClick(path->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(script->TargetPath().isEmpty());
    QTest::keyClick(path->lineEdit(), Qt::Key_Tab);
    EXPECT_FALSE(path->hasFocus());
    EXPECT_EQ(script->TargetPath(), QStringLiteral("_root"));
    // The script is put together at each call from the version in force, so the same record gives
    // a dot for version 8 and a slash for version 4.
    SetProjectSWFVersion(8);
    EXPECT_EQ(script->Script(), QStringLiteral("_root.play();"));
    SetProjectSWFVersion(4);
    EXPECT_EQ(script->Script(), QStringLiteral("_root/play();"));
}

TEST_F(SimpleBuilder, LabelsComeFromTheFrameLabelLayersSortedWithoutRegardToCase)
{
    LayerCollection layers;
    auto labels = std::make_shared<clsLayer>();
    labels->setSymbolData(symbolOfType(2));
    // Seven names give six rows, as the empty one is left out. The pairs that differ only in case
    // stand in opposite orders, "zeta" before "Zeta" but "Beta" before "beta", so a sort that
    // ranks by case would get one of them wrong.
    const QStringList names{QStringLiteral("zeta"), QStringLiteral("Beta"), QString(), QStringLiteral("alpha"),
                            QStringLiteral("Zeta"), QStringLiteral("beta"), QStringLiteral("Gamma")};
    for (int i = 0; i < names.size(); ++i) {
        labels->Add(1 + 4 * i);
        // Objects are counted from 1, hence i + 1.
        labels->Object(i + 1)->ObjectAs<clsObjFrameLabel>()->setLabelName(names[i]);
    }
    layers.Add(labels);
    auto other = std::make_shared<clsLayer>();
    // A layer whose symbol has another type must add no row to the list.
    other->setSymbolData(symbolOfType(10));
    other->Add(1);
    layers.Add(other);
    builder.SetLabelTbl(layers);
    // Only a label target shows Combo1, which must be visible to be clicked.
    script->setNPrm1(1);
    showWith(2);

    // The list the arrow opens: case-blind order, equal names in timeline order.
    QComboBox *combo = builder.Combo1();
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // initFrom fills in only what all widgets share. The style must be told that the box is
    // editable, since a click beside the arrow would land in the line edit and open no list.
    option.editable = true;
    const QRect arrow =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
    QAbstractItemView *list = combo->view();
    ASSERT_TRUE(test::waitFor([list] { return list->isVisible(); })) << "the arrow opened no list";
    QStringList shown;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        shown << list->model()->index(row, 0).data().toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("beta"),
                                  QStringLiteral("Gamma"), QStringLiteral("zeta"), QStringLiteral("Zeta")}));
    saveShot(list->window(), QStringLiteral("builder_labels"));

    // The person walks down to "Gamma" and takes it.
    for (int row = list->currentIndex().row(); row < 3; ++row)
        QTest::keyClick(list, Qt::Key_Down);
    // "Gamma" is row 3, and at most one of the two loops presses a key. With no current row, which
    // counts as -1, the first goes down four times; from row 5 this one goes up twice.
    for (int row = list->currentIndex().row(); row > 3; --row)
        QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(test::waitFor([list] { return !list->isVisible(); }));
    EXPECT_EQ(script->strPrm1(), QStringLiteral("Gamma"));
    EXPECT_EQ(preview(), QStringLiteral("gotoAndPlay(\"Gamma\");"));
    saveShot(&builder, QStringLiteral("builder_label_chosen"));
}

TEST_F(SimpleBuilder, HiddenItRaisesEventsInsteadOfPreviewing)
{
    // Bound but never shown, which is what makes the builder raise its events.
    builder.setInScript(script);
    QSignalSpy modes(&builder, &frmScriptSimpleEditor::ModeChange);
    // Both signals write into one list, because separate spies could count them but not tell which
    // came first.
    QStringList order;
    QObject::connect(&builder, &frmScriptSimpleEditor::ModeChange, [&](int) { order << QStringLiteral("mode"); });
    QObject::connect(&builder, &frmScriptSimpleEditor::ScriptChange,
                     [&](const QString &) { order << QStringLiteral("script"); });
    const QString before = preview();
    EXPECT_TRUE(vantor::testing::pickInComboAt(builder.cboFScriptMode(), 5));
    EXPECT_EQ(order, (QStringList{QStringLiteral("mode"), QStringLiteral("script")}));
    order.clear();
    vantor::testing::typeOver(builder.txtURL(), QStringLiteral("http://example.com/"));
    QTest::keyClick(builder.txtURL(), Qt::Key_Return);
    EXPECT_EQ(order, QStringList{QStringLiteral("script")});
    // Still the one from picking the mode: editing the URL raises only ScriptChange.
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(preview(), before);
    // The record is kept up to date although the label stands still.
    EXPECT_EQ(script->Script(), QStringLiteral("getURL(\"http://example.com/\");"));
}

} // namespace
