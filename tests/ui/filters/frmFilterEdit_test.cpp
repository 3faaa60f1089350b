/*
 * These tests drive the filter dialog through simulated mouse and keyboard input and then check
 * three things: the widgets, the shared filter data, and the calls and messages logged by the
 * fakes. The fixture places one bitmap on a layer and hands its element's filter set to each
 * dialog opened, so edits land in the same object the assertions read. Filter objects outlive a
 * dialog, which lets several tests open a second one on the state the first left behind. Modal
 * dialogs are handled by a replaceable hook that must be put back afterwards.
 */
#include "FiltersFixture.h"
#include "ui/UserActs.h"
#include "ui/MenuPath.h"
#include "ui/NumberBoxTabbing.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsFilterData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "swf/mdlSWFTag.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/filters/frmColorEdit.h"
#include "ui/filters/frmFilterEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace vantor;
using namespace vantor::filterstest;

namespace {

// Check boxes and option buttons take a click on their box or caption.
void clickIndicator(QAbstractButton *button)
{
    // The click lands 6 pixels from the left edge at half height, where the indicator is drawn.
    // The middle of a widget stretched wider than its caption could miss the area that reacts.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Values are list row numbers from the top, so Color is 0 and Glow is 5. They differ from the
// filter codes stored in the items, where Glow is 2.
enum Row { Color, Matrix, Convolution, Bevel, DropShadow, Glow, Blur };

// The shared set-up: filters points at the element's own filter set, not at a copy. The helpers
// are static where they need no fixture state, so captureless modal hooks can call them too.
class FilterEditTest : public WindowTest {
protected:
    FilterEditTest()
    {
        // The target version is global state, so it is saved before being changed and restored in
        // the destructor. Without that, a test that lowers it to 6 would affect the tests that run
        // after it.
        oldVersion = TargetSWFVersion();
        SetTargetSWFVersion(8);
        // A bitmap placed on the main timeline of the fake's project.
        auto bitmap = std::make_shared<clsSymbolData>();
        bitmap->setEType(SymbolTypeCode::Bitmap);
        bitmap->setID(1);
        layer = std::make_shared<clsLayer>();
        layer->setSymbolData(bitmap);
        // Add returns the index by which the new span is then looked up. The element holding the
        // filter set hangs from that span, so this order is fixed.
        const qint32 span = layer->Add(1);
        layer->Object(span)->setEndFrame(10);
        filters = layer->Object(span)->Element()->inFilter();
        main->m_editLayer = layer;
    }
    ~FilterEditTest() override { SetTargetSWFVersion(oldVersion); }

    // Opens the dialog on the fixture's filters. Values a test wants shown from the start must be
    // set before this call.
    std::unique_ptr<frmFilterEdit> open()
    {
        auto d = std::make_unique<frmFilterEdit>(main->mainWidget());
        d->setObjFilter(filters);
        d->show();
        // Key events and focus checks need an active window, and show() alone does not guarantee
        // one.
        QApplication::setActiveWindow(d.get());
        // Drops whatever opening the dialog logged, so that later counts cover just the test's own
        // actions.
        main->calls.clear();
        return d;
    }
    // A preset from the menu of its button beside the filter's values.
    static ::testing::AssertionResult choosePreset(PictureBox *button, QMenu *presets, int index)
    {
        // The button is clicked first, since that click is what brings up its menu. The entry is
        // then picked by its text, looked up from the index, which must lie within the menu's
        // actions.
        QTest::mouseClick(button, Qt::LeftButton);
        return vantor::testing::chooseInMenu(presets, {presets->actions().at(index)->text()});
    }
    static void selectRow(frmFilterEdit &d, int row)
    {
        // A failed ASSERT leaves this helper only, not the test that called it. The test carries
        // on with the old row and is still reported as failed.
        ASSERT_TRUE(vantor::testing::clickListRow(d.lstChkFilter(), row));
    }
    // Space on the current entry toggles its check box, as a user does
    // after a click on the entry's name brought the keys to the list.
    static void toggleCurrent(frmFilterEdit &d)
    {
        // Clicking the row that is already current keeps the selection and moves the keyboard
        // focus to the list. Without focus the space key would go to another widget.
        QListWidget *list = d.lstChkFilter();
        ASSERT_TRUE(vantor::testing::clickListRow(list, list->currentRow()));
        ASSERT_TRUE(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Space);
    }
    // The current entry ticked when it is not, as a person looks first.
    static void tickCurrent(frmFilterEdit &d)
    {
        // Toggling blindly would untick an entry that is already on, as with the colour entry when
        // setBlEditColor(true) ran before the dialog opened.
        if (d.lstChkFilter()->currentItem()->checkState() != Qt::Checked)
            toggleCurrent(d);
        EXPECT_EQ(d.lstChkFilter()->currentItem()->checkState(), Qt::Checked);
    }
    // Return commits the text, so range checks and writes to the filter have happened by the time
    // this returns. Tests that want the text as typed, before a commit, call clickAndRetype
    // directly.
    static void type(QLineEdit *box, const QString &text)
    {
        ASSERT_TRUE(vantor::testing::clickAndRetype(box, text));
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Counts redraws of the edited picture since main->calls was last cleared. A test has to clear
    // the log to start again from zero.
    int renders() const { return main->count(QStringLiteral("ShowEditSWFBitmap2")); }

    int oldVersion = 8;
    std::shared_ptr<clsLayer> layer;
    std::shared_ptr<clsFilterData> filters;
};

TEST_F(FilterEditTest, ListsTheSevenFiltersInOrderAndOpensOnTheColourPage)
{
    // One filter is switched on beforehand so that the loop below can tell a tick read from the
    // data from a list that is all clear or all ticked.
    filters->setBlGlow(true);
    auto d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("フィルタ"));
    // Pairs each caption with the code stored in its item. Codes 0 to 6 are the filter IDs of the
    // SWF format, so they do not follow the row order. The colour transform is not a filter record
    // there and carries -1.
    const std::pair<QString, int> expected[] = {
        {"カラー", -1}, {"カラーマトリクス", 6}, {"コンボリューション行列", 5}, {"ベベル", 3},
        {"ドロップシャドウ", 0}, {"グロー", 2}, {"ブラー", 1},
    };
    QListWidget *list = d->lstChkFilter();
    ASSERT_EQ(list->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(list->item(i)->text(), expected[i].first);
        EXPECT_EQ(list->item(i)->data(Qt::UserRole).toInt(), expected[i].second);
        EXPECT_EQ(list->item(i)->checkState(), i == Glow ? Qt::Checked : Qt::Unchecked);
    }
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(d->CurrentFilterCode(), -1);
    EXPECT_TRUE(d->picFraEditColor()->isVisible());
    EXPECT_FALSE(d->picFrame1()->isVisible());
    EXPECT_FALSE(d->lblVerInfo()->isVisible());
    EXPECT_FALSE(d->chkPreview()->isChecked());
    EXPECT_EQ(d->txtMult(0)->text(), QStringLiteral("100"));
    EXPECT_EQ(d->hscMult(3)->value(), 100);
    // Binding left the set as it was.
    EXPECT_FALSE(filters->CkUpDate(*d->objFilter()->Copy()));
    EXPECT_TRUE(main->calls.isEmpty());
}

TEST_F(FilterEditTest, TickingAnEntryRendersOnlyWithThePreviewOn)
{
    // The preview starts unticked, so the first toggle changes the data and leaves the render
    // count at 0.
    auto d = open();
    selectRow(*d, Blur);
    toggleCurrent(*d);
    EXPECT_TRUE(filters->blBlur());
    EXPECT_EQ(renders(), 0);

    clickIndicator(d->chkPreview());
    EXPECT_EQ(renders(), 1); // ticking the preview renders at once
    main->calls.clear();
    toggleCurrent(*d);
    EXPECT_FALSE(filters->blBlur());
    EXPECT_EQ(renders(), 1); // also when switching it off
    main->calls.clear();
    toggleCurrent(*d);
    EXPECT_TRUE(filters->blBlur());
    EXPECT_EQ(renders(), 1);

    // An edit of a filter that is off changes it but renders nothing.
    selectRow(*d, Glow);
    // Cleared after the row change, so a count of 0 below speaks for the edit alone.
    main->calls.clear();
    type(d->txtStrength(), QStringLiteral("3"));
    EXPECT_EQ(filters->fltGlow()->Strength(), 3.0f);
    EXPECT_EQ(renders(), 0);
    // On, it renders once; the same value again writes and renders nothing.
    selectRow(*d, Blur);
    main->calls.clear();
    // Blur was ticked again above and the preview is still on, so going from 4 to 7 renders once.
    // The second 7 equals the stored value and leaves the count at 1.
    type(d->txtBlurX(), QStringLiteral("7"));
    EXPECT_EQ(renders(), 1);
    type(d->txtBlurX(), QStringLiteral("7"));
    EXPECT_EQ(renders(), 1);
}

TEST_F(FilterEditTest, TheSharedPageShowsWhatEachFilterHas)
{
    // The four rows reuse the same widgets, so each visit must also hide what the previous one
    // showed. The second colour appears for the bevel and must be gone for the drop shadow, and
    // the angle must be gone for the glow.
    auto d = open();
    selectRow(*d, Blur);
    EXPECT_TRUE(d->picFrame1()->isVisible());
    EXPECT_EQ(d->fraFilter()->Caption(), QStringLiteral("ブラー"));
    for (QWidget *w : std::initializer_list<QWidget *>{d->lblColor1(), d->txtStrength(), d->txtAngle(), d->txtDistance(),
                                                        d->optInner(), d->chkKnockout(), d->chkCompositeSource(),
                                                        d->lblColor2()})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(d->txtBlurX()->isVisible());
    EXPECT_TRUE(d->txtPasses()->isVisible());
    EXPECT_EQ(d->txtBlurX()->text(), QStringLiteral("4"));

    selectRow(*d, Bevel);
    EXPECT_EQ(d->fraFilter()->Caption(), QStringLiteral("ベベル"));
    EXPECT_TRUE(d->lblColor2()->isVisible());
    EXPECT_TRUE(d->optBoth()->isVisible());
    EXPECT_TRUE(d->txtAngle()->isVisible());
    EXPECT_EQ(d->lblColor1Caption()->text(), QStringLiteral("ﾊｲﾗｲﾄの色："));
    // The colour code label reads red, green, blue from left to right, while the stored number
    // keeps red in its low byte.
    EXPECT_EQ(d->lblColorCode1()->text(), QStringLiteral("#FFFFFF"));
    EXPECT_TRUE(d->optInner()->isChecked()); // a bevel is inner by default

    selectRow(*d, DropShadow);
    EXPECT_EQ(d->lblColor1Caption()->text(), QStringLiteral("影の色："));
    EXPECT_FALSE(d->lblColor2()->isVisible());
    EXPECT_FALSE(d->optBoth()->isVisible());
    EXPECT_TRUE(d->optOuter()->isChecked());
    EXPECT_TRUE(d->chkBlurLink()->isChecked()); // X and Y blur texts are equal

    selectRow(*d, Glow);
    EXPECT_FALSE(d->txtAngle()->isVisible());
    EXPECT_TRUE(d->txtStrength()->isVisible());
    EXPECT_EQ(d->lblColorCode1()->text(), QStringLiteral("#FFFF00"));
}

TEST_F(FilterEditTest, BlurLinkAngleAndOptionsWriteTheFilter)
{
    auto d = open();
    selectRow(*d, DropShadow);
    // The link has to be on first, or typing X alone would not be expected to move Y.
    ASSERT_TRUE(d->chkBlurLink()->isChecked());
    type(d->txtBlurX(), QStringLiteral("10"));
    EXPECT_EQ(filters->fltDropShadow()->BlurX(), 10.0f);
    EXPECT_EQ(filters->fltDropShadow()->BlurY(), 10.0f);
    EXPECT_EQ(d->txtBlurY()->text(), QStringLiteral("10"));
    // Unlinked, Y moves alone; linking again copies X into Y.
    clickIndicator(d->chkBlurLink());
    type(d->txtBlurY(), QStringLiteral("3"));
    EXPECT_EQ(filters->fltDropShadow()->BlurX(), 10.0f);
    EXPECT_EQ(filters->fltDropShadow()->BlurY(), 3.0f);
    clickIndicator(d->chkBlurLink());
    EXPECT_EQ(filters->fltDropShadow()->BlurY(), 10.0f);
    EXPECT_EQ(d->txtBlurY()->text(), QStringLiteral("10"));
    // Mode 2 takes no minus.
    ASSERT_TRUE(vantor::testing::clickAndRetype(d->txtBlurX(), QStringLiteral("-5")));
    EXPECT_EQ(d->txtBlurX()->text(), QStringLiteral("5"));

    type(d->txtAngle(), QStringLiteral("45.123456"));
    // The typed 45.123456 is rounded to four decimals, and the box and the filter both end up with
    // 45.1235.
    EXPECT_EQ(filters->fltDropShadow()->Angle(), 45.1235f);
    EXPECT_EQ(d->txtAngle()->text(), QStringLiteral("45.1235"));

    selectRow(*d, Bevel);
    // Three buttons map onto two flags, inner and on top: both gives false and true, inner gives
    // true and false, outer gives false and false. The bevel starts as inner, so clicking both
    // first makes a real change.
    clickIndicator(d->optBoth());
    EXPECT_FALSE(filters->fltBevel()->blInner());
    EXPECT_TRUE(filters->fltBevel()->blOnTop());
    clickIndicator(d->optInner());
    EXPECT_TRUE(filters->fltBevel()->blInner());
    EXPECT_FALSE(filters->fltBevel()->blOnTop());
    clickIndicator(d->optOuter());
    EXPECT_FALSE(filters->fltBevel()->blInner());
    EXPECT_FALSE(filters->fltBevel()->blOnTop());
    clickIndicator(d->chkKnockout());
    EXPECT_TRUE(filters->fltBevel()->blKnockout());
}

TEST_F(FilterEditTest, BoxesRefuseWhatTheRecordsCannotHold)
{
    auto d = open();
    // One refused entry: the row to select, the box as a pointer to the dialog's getter, the text
    // to type and the range the message must quote. The passes box appears twice because its limit
    // depends on the row, 31 for the glow and 15 for the bevel.
    struct Case {
        int row;
        QLineEdit *(frmFilterEdit::*box)() const;
        QString text;
        QString range;
    };
    const Case cases[] = {
        {Glow, &frmFilterEdit::txtPasses, "32", "[0～31]"},
        {Bevel, &frmFilterEdit::txtPasses, "16", "[0～15]"},
        {Glow, &frmFilterEdit::txtStrength, "256", "[0～255.99]"},
        {Glow, &frmFilterEdit::txtToumei1, "101", "[0～100]"},
    };
    for (const Case &c : cases) {
        selectRow(*d, c.row);
        // Emptied for each case so that exactly one message can be demanded from the one entry
        // typed.
        messages->entries.clear();
        QLineEdit *box = (d.get()->*c.box)();
        // Read after the row change, because the shared box is refilled with the selected filter's
        // value. A refused text must give way to this one.
        const QString before = box->text();
        type(box, c.text);
        ASSERT_EQ(messages->entries.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(messages->entries[0].text,
                  QStringLiteral("設定値は有効範囲を超えています。\r\n%1の数値を入力してください。").arg(c.range));
        EXPECT_EQ(box->text(), before);
    }
    // Both still hold the starting 2, so the refused 32 and 16 never reached the data.
    EXPECT_EQ(filters->fltGlow()->Passes(), 2);
    EXPECT_EQ(filters->fltBevel()->Passes(), 2);
    // The largest the bevel takes is stored.
    selectRow(*d, Bevel);
    type(d->txtPasses(), QStringLiteral("15"));
    EXPECT_EQ(filters->fltBevel()->Passes(), 15);

    selectRow(*d, Color);
    messages->entries.clear();
    type(d->txtAdd(0), QStringLiteral("20000"));
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text,
              QStringLiteral("設定値は有効範囲を超えています。\r\n[-16383～16383]の数値を入力してください。"));
    // The refused 20000 left the offset at 0. The -255 typed next shows that negative offsets
    // inside the range are taken.
    EXPECT_EQ(filters->fltEditColor()->AddR(), 0);
    type(d->txtAdd(0), QStringLiteral("-255"));
    EXPECT_EQ(filters->fltEditColor()->AddR(), -255);
    messages->entries.clear();
    type(d->txtMult(1), QStringLiteral("201"));
    EXPECT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(filters->fltEditColor()->MultG(), 100);
}

TEST_F(FilterEditTest, MultiplierBoxesAndBarsStayInStepAndWriteOnce)
{
    filters->setBlEditColor(true);
    auto d = open();
    tickCurrent(*d); // the colour entry the dialog opens on
    clickIndicator(d->chkPreview());
    // Ticking the preview renders by itself, so the log is cleared before the first counted edit.
    main->calls.clear();
    type(d->txtMult(0), QStringLiteral("50"));
    EXPECT_EQ(d->hscMult(0)->value(), 50);
    EXPECT_EQ(filters->fltEditColor()->MultR(), 50);
    EXPECT_EQ(renders(), 1);
    // The value the bar already has: nothing written, nothing rendered.
    type(d->txtMult(0), QStringLiteral("50"));
    EXPECT_EQ(renders(), 1);
    // Dragging the thumb updates the box and writes once, when released.
    QScrollBar *b = d->hscMult(2);
    ASSERT_EQ(b->value(), 100);
    // The drag holds the thumb down between moves. The resulting value depends on the bar's width,
    // so the checks compare with b->value() and not with fixed numbers.
    vantor::testing::ThumbDrag drag(b);
    ASSERT_TRUE(b->isSliderDown());
    drag.moveBy(5);
    const int halfway = b->value();
    EXPECT_GT(halfway, 100);
    EXPECT_EQ(d->txtMult(2)->text(), QString::number(halfway));
    drag.moveBy(5);
    const int dragged = b->value();
    EXPECT_GT(dragged, halfway);
    EXPECT_EQ(d->txtMult(2)->text(), QString::number(dragged));
    // While the thumb is held, the box follows but the filter still has 100 and the count stays at
    // 1. Writing on every move would render for each step of the drag.
    EXPECT_EQ(filters->fltEditColor()->MultB(), 100);
    EXPECT_EQ(renders(), 1);
    drag.release();
    EXPECT_EQ(filters->fltEditColor()->MultB(), dragged);
    EXPECT_EQ(renders(), 2);
}

// Red, green, blue and alpha each have their own multiplier and offset box:
// a value typed into one lands in that channel and no other.
TEST_F(FilterEditTest, EachColourBoxWritesItsOwnChannel)
{
    filters->setBlEditColor(true);
    auto d = open();
    // All eight numbers differ and the offsets alternate in sign, so two swapped channels, or a
    // multiplier written as an offset, would show up in the comparison.
    const clsFilterEditColor::Block mult = {10, 20, 30, 40}, add = {-1, 2, -3, 4};
    for (int channel = 0; channel < 4; ++channel) {
        type(d->txtMult(channel), QString::number(mult[std::size_t(channel)]));
        type(d->txtAdd(channel), QString::number(add[std::size_t(channel)]));
    }
    EXPECT_EQ(filters->fltEditColor()->MultRGBA(), mult);
    EXPECT_EQ(filters->fltEditColor()->AddRGBA(), add);
}

TEST_F(FilterEditTest, ConvolutionPresetsAndTheAutomaticDivisor)
{
    auto d = open();
    selectRow(*d, Convolution);
    // The default kernel opens with "自動" ticked: its divisor 1 and bias 0 are automatic.
    EXPECT_TRUE(d->chkAutoConvolutionPrm()->isChecked());
    EXPECT_FALSE(d->txtConvolutionDivisor()->isEnabled());

    // The menu size is checked first, because the presets are picked by position: 1 and 2 are
    // blurs here and 6 is the edge preset.
    ASSERT_EQ(d->mnuConvolutionPreset()->actions().size(), 8);
    EXPECT_EQ(d->mnuConvolutionPreset()->actions()[2]->text(), QStringLiteral("ぼかし2"));
    ASSERT_TRUE(choosePreset(d->picCmdConvolutionPreSet(), d->mnuConvolutionPreset(), 2));
    // The automatic divisor is the sum of the cells, 49 for this kernel, which keeps the overall
    // brightness. A positive sum goes with bias 0.
    EXPECT_EQ(filters->fltConvolution()->Divisor(), 49.0f);
    EXPECT_EQ(filters->fltConvolution()->Bias(), 0.0f);
    EXPECT_EQ(d->txtConvolutionDivisor()->text(), QStringLiteral("49"));
    EXPECT_EQ(d->txtConvolution(0)->text(), QStringLiteral("9"));
    EXPECT_TRUE(d->chkAutoConvolutionPrm()->isChecked());
    EXPECT_FALSE(d->txtConvolutionDivisor()->isEnabled());
    EXPECT_FALSE(d->txtConvolutionBias()->isEnabled());

    // Cleared, typed cells leave the divisor alone; "エッジ" ticks it again.
    clickIndicator(d->chkAutoConvolutionPrm());
    EXPECT_TRUE(d->txtConvolutionDivisor()->isEnabled());
    // Cell 12 is the centre of the 5 x 5 grid, counted by rows from 0. With the automatic box
    // cleared, the changed sum must not touch the divisor, which stays 49.
    type(d->txtConvolution(12), QStringLiteral("2"));
    EXPECT_EQ(filters->fltConvolution()->Divisor(), 49.0f);
    ASSERT_TRUE(choosePreset(d->picCmdConvolutionPreSet(), d->mnuConvolutionPreset(), 6));
    EXPECT_TRUE(d->chkAutoConvolutionPrm()->isChecked());
    EXPECT_EQ(filters->fltConvolution()->Divisor(), 1.0f);
    EXPECT_EQ(filters->fltConvolution()->Bias(), 128.0f);

    // Ticked, a cell edit recomputes: a 3 x 3 block of ones gives 9 and 0.
    ASSERT_TRUE(choosePreset(d->picCmdConvolutionPreSet(), d->mnuConvolutionPreset(), 1));
    // The other eight ones and -8 add up to 0. Nothing can be divided by that, so the divisor
    // becomes 1 and the bias 128, a middle grey.
    type(d->txtConvolution(12), QStringLiteral("-8"));
    EXPECT_EQ(filters->fltConvolution()->Divisor(), 1.0f);
    EXPECT_EQ(filters->fltConvolution()->Bias(), 128.0f);
    EXPECT_EQ(d->txtConvolutionBias()->text(), QStringLiteral("128"));
    // Now the sum is 8 - 10 = -2. A negative sum is used as the divisor as it is, and the bias
    // goes to 255.
    type(d->txtConvolution(12), QStringLiteral("-10"));
    EXPECT_EQ(filters->fltConvolution()->Divisor(), -2.0f);
    EXPECT_EQ(filters->fltConvolution()->Bias(), 255.0f);
}

TEST_F(FilterEditTest, ColourMatrixPresets)
{
    auto d = open();
    selectRow(*d, Matrix);
    ASSERT_EQ(d->mnuColorMatrixPreset()->actions().size(), 4);
    ASSERT_TRUE(choosePreset(d->picCmdColorMatrixPreset(), d->mnuColorMatrixPreset(), 2));
    // The matrix is stored in rows of five, four factors and an offset, so cells 0 to 4 make up
    // the red result.
    const float sepiaRed[5] = {0.28106f, 0.55178f, 0.10716f, 0, 0};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(filters->fltColorMatrix()->MatrixTbl(k), sepiaRed[k]) << k;
    EXPECT_EQ(d->txtColorMatrix(0)->text(), QStringLiteral("0.28106"));
    EXPECT_EQ(d->txtColorMatrix(18)->text(), QStringLiteral("1"));
    ASSERT_TRUE(choosePreset(d->picCmdColorMatrixPreset(), d->mnuColorMatrixPreset(), 3));
    // This preset inverts: a red of 200 becomes -200 + 255 = 55. Cells 18 and 19 are alpha's own
    // factor and offset, and 1 and 0 leave alpha unchanged.
    EXPECT_EQ(filters->fltColorMatrix()->MatrixTbl(0), -1.0f);
    EXPECT_EQ(filters->fltColorMatrix()->MatrixTbl(4), 255.0f);
    EXPECT_EQ(filters->fltColorMatrix()->MatrixTbl(18), 1.0f);
    EXPECT_EQ(filters->fltColorMatrix()->MatrixTbl(19), 0.0f);
    type(d->txtColorMatrix(7), QStringLiteral("0.5"));
    EXPECT_EQ(filters->fltColorMatrix()->MatrixTbl(7), 0.5f);
}

TEST_F(FilterEditTest, SwatchesPickThroughTheColourPicker)
{
    auto d = open();
    selectRow(*d, Glow);
    int opened = 0;
    // The hook runs in place of the modal loop and returns the dialog's result. It captures a
    // local by reference, so the previous hook must be back before this test ends.
    auto previous = setRunModalHook([&](QDialog &dlg) {
        ++opened;
        // A cast to a reference throws std::bad_cast if some other dialog was opened, which fails
        // the test at once.
        auto &picker = dynamic_cast<frmColorEdit &>(dlg);
        EXPECT_EQ(picker.EditColor(), 0x00FFFF); // the glow's yellow, red in the low byte
        picker.setEditColor(0x0080FF);
        QTest::mouseClick(picker.cmdOK(), Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(d->lblColor1(), Qt::LeftButton);
    setRunModalHook(previous);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(filters->fltGlow()->GlowColor(), 0x0080FF);
    // 0x0080FF has red FF in the low byte, green 80 and blue 00, which is written as #FF8000.
    EXPECT_EQ(d->lblColorCode1()->text(), QStringLiteral("#FF8000"));
    // The swatch is checked as painted. A QImage pixel has red in the high byte, so the same
    // colour reads 0xFF8000 here, and the mask removes alpha.
    const QImage shot = d->lblColor1()->grab().toImage();
    EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() / 2) & 0xFFFFFF, 0xFF8000u);

    // A cancelled picker changes nothing.
    previous = setRunModalHook([](QDialog &dlg) {
        auto &picker = dynamic_cast<frmColorEdit &>(dlg);
        picker.show();
        QTest::mouseClick(picker.cmdCancel(), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(d->lblColor1(), Qt::LeftButton);
    setRunModalHook(previous);
    EXPECT_EQ(filters->fltGlow()->GlowColor(), 0x0080FF);
}

TEST_F(FilterEditTest, OKWithoutChangesIsACancelAndCancelPutsEverythingBack)
{
    {
        auto d = open();
        QTest::mouseClick(d->cmdOK(), Qt::LeftButton);
        // OK with nothing changed reports a cancel, so a caller can treat both alike and record no
        // undo step.
        EXPECT_TRUE(d->blCancel());
    }
    {
        // A changed parameter of a filter that is off counts.
        auto d = open();
        selectRow(*d, Glow);
        type(d->txtStrength(), QStringLiteral("5"));
        QTest::mouseClick(d->cmdOK(), Qt::LeftButton);
        EXPECT_FALSE(d->blCancel());
        EXPECT_EQ(filters->fltGlow()->Strength(), 5.0f);
    }
    // Taken after the block above, so the state to return to has a glow strength of 5. The two
    // pointers are held so that the checks below can compare object identity as well as values.
    const auto before = filters->Copy();
    const auto glow = filters->fltGlow();
    const auto blur = filters->fltBlur();
    // The first pass leaves through the Cancel button, the second through closing the window. Both
    // must undo the same edits.
    for (bool closeBox : {false, true}) {
        auto d = open();
        clickIndicator(d->chkPreview());
        selectRow(*d, Blur);
        toggleCurrent(*d);
        type(d->txtBlurX(), QStringLiteral("20"));
        selectRow(*d, Glow);
        type(d->txtStrength(), QStringLiteral("9"));
        // Proves that the edits did reach the filters. Without it, the restore check below would
        // also pass if nothing had been written.
        ASSERT_TRUE(filters->CkUpDate(*before));
        if (closeBox)
            d->close();
        else
            QTest::mouseClick(d->cmdCancel(), Qt::LeftButton);
        EXPECT_TRUE(d->blCancel());
        EXPECT_FALSE(filters->CkUpDate(*before)) << closeBox;
        EXPECT_EQ(filters->fltGlow(), glow); // the same parameter objects
        EXPECT_EQ(filters->fltBlur(), blur);
    }
}

TEST_F(FilterEditTest, BelowSWF8TheEntriesShowTheNoteAndClosingWarns)
{
    // Set before the dialog opens. The fixture's destructor puts the version back.
    SetTargetSWFVersion(6);
    const QString warning = QStringLiteral(
        "フィルタはSWF8以降の機能です。\r\nSWF6では使用できません。\r\nSWFファイル生成時に参照されません。");
    {
        auto d = open();
        // The colour transform is selected at first and gets no note even below version 8. The
        // note appears once a real filter row is current.
        EXPECT_FALSE(d->lblVerInfo()->isVisible());
        selectRow(*d, Blur);
        EXPECT_TRUE(d->lblVerInfo()->isVisible());
        EXPECT_EQ(d->lblVerInfo()->text(), QStringLiteral("SWF8以降でのみ有効"));
        toggleCurrent(*d);
        QTest::mouseClick(d->cmdOK(), Qt::LeftButton);
        // OK kept the blur on, and the next block relies on that to open with a filter already
        // active.
        EXPECT_EQ(messageTexts(), QStringList{warning});
        EXPECT_EQ(messages->entries[0].style, Msg::OKOnly | Msg::Exclamation);
    }
    {
        // Already on before it opened: Cancel warns too.
        messages->entries.clear();
        auto d = open();
        QTest::mouseClick(d->cmdCancel(), Qt::LeftButton);
        EXPECT_EQ(messageTexts(), QStringList{warning});
        EXPECT_TRUE(filters->blBlur());
    }
    {
        // The colour transform alone warns of nothing.
        messages->entries.clear();
        // Just the colour transform stays on, to show that the warning depends on real filters and
        // not on any tick in the list.
        filters->setBlBlur(false);
        filters->setBlEditColor(true);
        auto d = open();
        QTest::mouseClick(d->cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(messageTexts().isEmpty());
    }
}

TEST_F(FilterEditTest, ThePanelsCallRecordsUndoOnlyForAChange)
{
    // The hook replaces the modal loop, so it has to show the dialog itself. It also waits for the
    // window to become active, because ticking by space bar needs the keyboard focus.
    auto previous = setRunModalHook([](QDialog &dlg) {
        auto &d = dynamic_cast<frmFilterEdit &>(dlg);
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        selectRow(d, Glow);
        tickCurrent(d);
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(frmFilterEdit::EditFilters(filters));
    EXPECT_TRUE(filters->blGlow());
    // The undo record is taken between switching the edit bounds off and on again, and the redraw
    // comes last. The preview was left off, so the single render is from EditFilters itself.
    EXPECT_EQ(main->calls, (QStringList{"setBlEditBounds(0)", "AddUndoRedoData(1,)", "setBlEditBounds(1)",
                                        "ShowEditSWFBitmap2()"}));
    // The returned hook is ignored here, because previous already holds the one to restore at the
    // end.
    setRunModalHook([](QDialog &dlg) {
        auto &d = dynamic_cast<frmFilterEdit &>(dlg);
        d.show();
        QTest::mouseClick(d.cmdCancel(), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    main->calls.clear();
    EXPECT_FALSE(frmFilterEdit::EditFilters(filters));
    EXPECT_EQ(main->count(QStringLiteral("AddUndoRedoData")), 0);
    // A cancelled dialog still redraws once, although it records no undo step.
    EXPECT_EQ(main->count(QStringLiteral("ShowEditSWFBitmap2")), 1);
    EXPECT_FALSE(main->blShowModal());
    setRunModalHook(previous);
}

TEST_F(FilterEditTest, ScreenshotsOfEachPage)
{
    // Two filters are switched on first so that the pictures show ticked and unticked entries
    // together.
    filters->setBlBevel(true);
    filters->setBlEditColor(true);
    auto d = open();
    saveScreenshot(*d, QStringLiteral("frmFilterEdit_color"));
    selectRow(*d, Matrix);
    saveScreenshot(*d, QStringLiteral("frmFilterEdit_colormatrix"));
    selectRow(*d, Convolution);
    saveScreenshot(*d, QStringLiteral("frmFilterEdit_convolution"));
    selectRow(*d, Bevel);
    saveScreenshot(*d, QStringLiteral("frmFilterEdit_bevel"));
    selectRow(*d, Blur);
    saveScreenshot(*d, QStringLiteral("frmFilterEdit_blur"));
    EXPECT_TRUE(d->picFrame1()->isVisible());
}

} // namespace

TEST_F(FilterEditTest, XvfbTabAndShiftTabThroughTheGlowsBoxes)
{
    // Moving by Tab depends on real window focus, so the test is skipped on platforms other than
    // X11.
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    auto d = open();
    selectRow(*d, Glow);
    // Each row names a box, a value inside the glow's range and one just past it: strength ends at
    // 255.99 and passes at 31. The passes must end up as the accepted 5.
    vantor::testing::tabThroughNumberBoxes(*d, {{"txtStrength", "3", "256"}, {"txtPasses", "5", "32"}}, *messages,
                                           "frmFilterEdit");
    EXPECT_EQ(filters->fltGlow()->Passes(), 5);
}
