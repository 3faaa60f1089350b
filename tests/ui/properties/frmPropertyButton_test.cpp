// The button dialog and its state-transform editor: the state lists, the OK
// refusals (no up symbol, an unedited 9-slice grid, a circular reference
// with the states restored), the hit area against the automatic one, a
// state transform edited on the up symbol, the 9-slice size check, the
// preview built without touching the library, and the editor's sample.
#include "PropertyTestHelpers.h"
#include "ui/UserActs.h"
#include "VectorFixture.h"

#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertySprite.h"
#include "swf/SWFReader.h"
#include "ui/controls/PictureBox.h"
#include "ui/options/frmPreView.h"
#include "ui/properties/SymbolPropertyCommand.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/properties/frm9ScaleEdit.h"
#include "ui/properties/frmButtonMatrix.h"
#include "ui/properties/frmPropertyButton.h"
#include "ui/NumberBoxTabbing.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace vantor;

namespace {

// Drives the button dialog and the state-transform editor with simulated mouse and keyboard acts
// and compares widgets, messages and model. ButtonDialog goes through the library's property
// command: callbacks run inside the modal dialogs, and the checks after the command read what OK
// wrote or a refusal left alone. StateTransform works on the editor directly, without the dialog
// around it. Messages gather in the shared sink, so the expected number of entries grows within a
// test unless it clears them.
std::shared_ptr<clsPropertyButton> buttonOf(const SymbolPtr &s) { return s->PropertyAs<clsPropertyButton>(); }

class ButtonDialog : public VectorFixture {
protected:
    // Clearing the layers of sprites and the up symbols of buttons cuts a cycle of shared pointers
    // on both sides, so the reference counts can reach zero. Down, over and hit symbols are not
    // reset here; a test that closes a loop through one of those has to cut it itself. The
    // collection counts from 1, hence the inclusive upper bound.
    ~ButtonDialog() override
    {
        // Loops built by a test hold each other.
        for (qint32 i = 1; i <= main.project().colSymbol()->Count(); ++i)
            if (const SymbolPtr s = AsSymbolData(main.project().colSymbol()->Item(i))) {
                if (auto sp = s->PropertyAs<clsPropertySprite>())
                    sp->colLayer()->Clear();
                if (auto b = buttonOf(s))
                    b->setUpSymbol(nullptr);
            }
    }
    SymbolPtr addButton(qint32 id, const QString &name)
    {
        SymbolPtr s = addSymbol(SymbolTypeCode::Button, id);
        buttonOf(s)->setButtonName(name);
        return s;
    }
    // Runs the property command on the symbols from..to, equal for a single one, and hands back
    // its result: true after an accepted OK, false when the dialog was closed without one. action
    // gets the button dialog; a dialog opened from within it goes to nested.
    bool open(qint32 from, qint32 to, const std::function<void(frmPropertyButton &)> &action,
              const std::function<void(QDialog &)> &nested = {})
    {
        // One handler answers the outer dialog and those it opens. A nested dialog is therefore
        // answered while action is still inside the mouse click that opened it, and the next line
        // of action runs once that dialog is gone.
        answerModal([&](QDialog &d) {
            if (auto *dlg = dynamic_cast<frmPropertyButton *>(&d)) {
                action(*dlg);
                return;
            }
            // Noted before nested runs and even without a nested callback, so a test can also
            // prove that no further dialog came up.
            nestedTitles << d.windowTitle();
            if (nested)
                nested(d);
        });
        return RunSymbolPropertyCommand(main, main.mainWidget(), from, to);
    }
    QStringList nestedTitles;
};

TEST_F(ButtonDialog, TheListsOfferShapesAndOKRefusesAMissingUpSymbolAndAnUneditedGrid)
{
    SymbolPtr b = addButton(1, QStringLiteral("go"));
    // The box has to turn up in the lists and the sound must not, which gives the counts of 1 and
    // 2 below.
    addBox(12);
    addSymbol(SymbolTypeCode::Sound, 13);
    EXPECT_FALSE(open(1, 1, [&](frmPropertyButton &dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ボタンのプロパティ"));
        EXPECT_EQ(dlg.txtButtonName()->text(), QStringLiteral("go"));
        // The up list has no empty entry, the down list starts with one. The same symbol is thus
        // entry 0 for the up state and entry 1 for the down state. A failed ASSERT in here leaves
        // only the callback, not the whole test.
        ASSERT_EQ(dlg.cboUpID()->count(), 1);
        EXPECT_EQ(dlg.cboUpID()->itemText(0), QStringLiteral("0012 |ﾍﾞｸﾀ    |") + boxFile());
        ASSERT_EQ(dlg.cboDownID()->count(), 2);
        EXPECT_TRUE(dlg.cboDownID()->itemText(0).isEmpty());
        // Without an up symbol there is nothing to preview, slice or transform, so these four
        // start disabled.
        for (QPushButton *b : {dlg.cmdPreview(), dlg.cmd9ScaleEdit(), dlg.cmdMatrixEditDown(), dlg.cmdMatrixEditOver()})
            EXPECT_FALSE(b->isEnabled());
        // A refused OK keeps the dialog open, which lets this one callback go on to the second
        // refusal.
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].text, QStringLiteral("通常時のシンボルが設定されていません。"));
        EXPECT_EQ(sink->entries[0].title, QStringLiteral("必須項目未設定"));
        EXPECT_TRUE(dlg.isVisible());

        chooseEntry(dlg.cboUpID(), 0);
        EXPECT_TRUE(dlg.cmdPreview()->isEnabled());
        // Ticking the box without ever opening the grid editor is what brings up the second
        // message; the up symbol chosen just before has removed the cause of the first.
        clickCheck(dlg.chk9Scale());
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        ASSERT_EQ(sink->entries.size(), 2u);
        EXPECT_EQ(sink->entries[1].text, QStringLiteral("９スライスの編集がされていません。"));
        EXPECT_EQ(sink->entries[1].title, QStringLiteral("未編集項目"));
        EXPECT_TRUE(dlg.isVisible());
        saveShot(&dlg, QStringLiteral("frmPropertyButton"));
        dlg.close();
    }));
    // The box was chosen in the dialog, but neither OK got through, so the model still has no up
    // symbol.
    EXPECT_FALSE(buttonOf(b)->UpSymbol());
}

// Half of the loop exists beforehand: the sprite shows the button. Choosing the sprite as up
// symbol would close it, button to sprite to layer to button, and OK must notice that.
TEST_F(ButtonDialog, ACircularReferenceIsRefusedAndTheStatesStayAsTheyWere)
{
    SymbolPtr b = addButton(1, QStringLiteral("loop"));
    SymbolPtr box = addBox(2);
    SymbolPtr holder = addSymbol(SymbolTypeCode::Sprite, 3);
    holder->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("S"));
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(b);
    layer->Add(0);
    holder->PropertyData()->colLayer()->Add(layer);
    buttonOf(b)->setUpSymbol(box);
    EXPECT_FALSE(open(1, 1, [&](frmPropertyButton &dlg) {
        // The box is entry 0 and the sprite entry 1, so choosing entry 1 below picks the sprite.
        ASSERT_EQ(dlg.cboUpID()->currentIndex(), 0);
        chooseEntry(dlg.cboUpID(), 1);
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(sink->entries.size(), 1u);
        // Only the start is compared, up to the button's own name as the first link of the loop;
        // the text after it is left open.
        EXPECT_TRUE(sink->entries[0].text.startsWith(
            QStringLiteral("循環参照になります。\r\n設定できません。\r\n\r\n「loop」\r\n")))
            << sink->entries[0].text.toStdString();
        EXPECT_EQ(sink->entries[0].title, QStringLiteral("循環参照"));
        // Checked while the dialog is still open: the old up symbol must be back by the time OK
        // has been refused, not only after closing.
        EXPECT_EQ(buttonOf(b)->UpSymbol(), box);
        dlg.close();
    }));
    EXPECT_EQ(buttonOf(b)->UpSymbol(), box);
}

// Starts with only an up symbol and the automatic hit area on, then fills the hit, down and over
// states in one session. The checks at the end tell apart what an accepted, a cancelled and an
// untouched editor leave in the model.
TEST_F(ButtonDialog, AHitSymbolTurnsTheAutomaticHitAreaOffAndTheDownLookIsEditedOnTheUpSymbol)
{
    SymbolPtr b = addButton(1, QStringLiteral("go"));
    SymbolPtr box = addBox(2);
    buttonOf(b)->setUpSymbol(box);
    buttonOf(b)->setblAutoHitTest(true);
    EXPECT_TRUE(open(
        1, 1,
        [&](frmPropertyButton &dlg) {
            EXPECT_EQ(dlg.chkAutoHitTest()->value(), TriCheckBox::Checked);
            // Entry 0 is the empty one, so entry 1 is the box. With a hit symbol chosen the
            // automatic area no longer applies: the check box is locked here and the flag is
            // stored as false after OK.
            chooseEntry(dlg.cboAreaID(), 1);
            EXPECT_FALSE(dlg.chkAutoHitTest()->isEnabled());
            // The down look without a down symbol: the up symbol, after OK.
            QTest::mouseClick(dlg.cmdMatrixEditDown(), Qt::LeftButton);
            // The accepted editor moved the empty down list to the up symbol.
            EXPECT_EQ(dlg.cboDownID()->currentIndex(), 1);
            // This is the dialog's working copy; the button's own matrix gets the 7 only with the
            // dialog's OK, as checked at the end.
            EXPECT_EQ(dlg.workingDown().TranslatePosX(), 7);
            // The over look, cancelled: the over list keeps its empty entry.
            QTest::mouseClick(dlg.lblOver(), Qt::LeftButton);
            // A click on the label alone sets the over list to the up symbol. The empty entry is
            // then picked again, so that the cancelled editor starts from a state without a
            // symbol.
            EXPECT_EQ(dlg.cboOverID()->currentIndex(), 1);
            EXPECT_TRUE(vantor::testing::pickInComboAt(dlg.cboOverID(), 0));
            QTest::mouseClick(dlg.cmdMatrixEditOver(), Qt::LeftButton);
            EXPECT_EQ(dlg.cboOverID()->currentIndex(), 0);
            QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        },
        [&](QDialog &d) {
            // The cast to a reference throws if any other dialog comes up, so a wrong nested
            // dialog cannot pass unnoticed.
            auto &editor = dynamic_cast<frmButtonMatrix &>(d);
            // Down and over use the same editor class; only the end of the title tells which state
            // is being edited. Down is accepted with an offset of 7, over is cancelled.
            if (editor.windowTitle().endsWith(QStringLiteral("[押下時]"))) {
                retypeBox(editor.txtOffsetX(), QStringLiteral("7"));
                leaveBox(editor.txtOffsetX());
                QTest::mouseClick(editor.cmdOK(), Qt::LeftButton);
            } else {
                QTest::mouseClick(editor.cmdCancel(), Qt::LeftButton);
            }
        }));
    EXPECT_EQ(nestedTitles, (QStringList{QStringLiteral("go [押下時]"), QStringLiteral("go [マウスカーソル通過]")}));
    EXPECT_FALSE(buttonOf(b)->blAutoHitTest());
    EXPECT_EQ(buttonOf(b)->HitTestSymbol(), box);
    EXPECT_EQ(buttonOf(b)->DownSymbol(), box);
    EXPECT_FALSE(buttonOf(b)->OverSymbol());
    EXPECT_EQ(buttonOf(b)->matrixDown()->TranslatePosX(), 7);
    EXPECT_EQ(buttonOf(b)->matrixOver()->TranslatePosX(), 0);
}

// Symbol 2 has no drawing and no size, symbol 3 is a box, so they are entries 0 and 1 of the up
// list. The first must stop the grid editor from opening, the second lets both the grid editor and
// the preview open.
TEST_F(ButtonDialog, TheGridNeedsAnUpSymbolWithASizeAndThePreviewLeavesTheLibraryAlone)
{
    main.project().setMainWidth(200);
    main.project().setMainHeight(100);
    SymbolPtr b = addButton(1, QStringLiteral("go"));
    SymbolPtr empty = addSymbol(SymbolTypeCode::Vector, 2);
    SymbolPtr box = addBox(3);
    // Taken after the last symbol is added, so any later difference would come from the dialog or
    // its preview.
    const qint32 before = main.project().colSymbol()->Count();
    EXPECT_TRUE(open(
        1, 1,
        [&](frmPropertyButton &dlg) {
            chooseEntry(dlg.cboUpID(), 0);
            QTest::mouseClick(dlg.cmd9ScaleEdit(), Qt::LeftButton);
            ASSERT_EQ(sink->entries.size(), 1u);
            EXPECT_EQ(sink->entries[0].text, QStringLiteral("サイズが不正です。\r\n設定できません。"));
            EXPECT_TRUE(nestedTitles.isEmpty());

            chooseEntry(dlg.cboUpID(), 1);
            QTest::mouseClick(dlg.cmd9ScaleEdit(), Qt::LeftButton);
            QTest::mouseClick(dlg.cmdPreview(), Qt::LeftButton);
            QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        },
        [&](QDialog &d) {
            if (auto *grid = dynamic_cast<frm9ScaleEdit *>(&d)) {
                QTest::mouseClick(grid->cmdOK(), Qt::LeftButton);
                return;
            }
            auto *preview = dynamic_cast<frmPreView *>(&d);
            ASSERT_TRUE(preview);
            // Counted while the preview is open and again after the command, so a symbol added for
            // the preview and removed later would show too.
            EXPECT_EQ(main.project().colSymbol()->Count(), before);
            saveShot(preview, QStringLiteral("frmPropertyButton_preview"));
        }));
    // The grid editor and the preview; the refused attempt on the empty symbol opened nothing.
    EXPECT_EQ(nestedTitles.size(), 2);
    EXPECT_EQ(main.project().colSymbol()->Count(), before);
    // The grid editor's default grid came back with OK.
    EXPECT_EQ(buttonOf(b)->Scale9Rect().right, 3 * 40 * 20 / 4);
    // The preview movie is the main movie's size, the button in its middle.
    SWFReader reader;
    // Read after the dialogs are gone, so the preview's file has to outlast its window. Sizes in
    // it are in twips, 20 to a pixel: 200 by 100 pixels become 4000 by 2000.
    const SWFHeader header = reader.LoadMovieFile(frmPropertyButton::PreviewPath());
    EXPECT_EQ(header.FrameRect, (SWFRect{0, 0, 200 * 20, 100 * 20}));
    SamplePlayer player;
    // A white ground makes sure that red in the picture comes from the button alone.
    player.setBackgroundColor(0xFFFFFF);
    ASSERT_TRUE(player.load(frmPropertyButton::PreviewPath()));
    const QImage look = player.player().renderImage(QSize(200, 100));
    // The box is 40 pixels wide and centred on x = 100, so it covers 80 to 120. Points 81 and 100
    // fall inside, 78 and 122 just outside.
    EXPECT_TRUE(isRed(look, 100, 50));
    EXPECT_TRUE(isRed(look, 81, 36));
    EXPECT_FALSE(isRed(look, 78, 50));
    EXPECT_FALSE(isRed(look, 122, 50));
    (void)empty;
}

// Values that differ between the buttons show as an empty name and as no list entry. A field left
// that way must not overwrite either button; a field that was typed into goes to both.
TEST_F(ButtonDialog, SeveralButtonsTakeATypedNameAndKeepTheirOwnStates)
{
    SymbolPtr a = addButton(1, QStringLiteral("a"));
    SymbolPtr b = addButton(2, QStringLiteral("b"));
    SymbolPtr box = addBox(3);
    SymbolPtr box2 = addBox(4);
    buttonOf(a)->setUpSymbol(box);
    buttonOf(b)->setUpSymbol(box2);
    // First round: OK without an edit succeeds, yet names and up symbols stay different.
    EXPECT_TRUE(open(1, 2, [&](frmPropertyButton &dlg) {
        EXPECT_TRUE(dlg.txtButtonName()->text().isEmpty());
        EXPECT_EQ(dlg.cboUpID()->currentIndex(), -1);
        EXPECT_FALSE(dlg.txtID()->isEnabled());
        EXPECT_FALSE(dlg.cmdPreview()->isEnabled());
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(buttonOf(a)->ButtonName(), QStringLiteral("a"));
    EXPECT_EQ(buttonOf(b)->UpSymbol(), box2);
    EXPECT_TRUE(open(1, 2, [&](frmPropertyButton &dlg) {
        // The box must really take the click before the keys are sent, or the typed name would be
        // lost.
        ASSERT_TRUE(vantor::testing::clickInto(dlg.txtButtonName()));
        typeText(dlg.txtButtonName(), QStringLiteral("both"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(buttonOf(a)->ButtonName(), QStringLiteral("both"));
    EXPECT_EQ(buttonOf(b)->ButtonName(), QStringLiteral("both"));
    EXPECT_EQ(buttonOf(a)->UpSymbol(), box);
}

// Gives each test an editor holding an offset of (3, 4) and a red multiplier of 50, with the
// matrix set before the symbol and the window shown last. This setup builds exactly one sample,
// the base for the counts in the first test.
class StateTransform : public VectorFixture {
protected:
    StateTransform()
    {
        box = addBox(1);
        clsButtonMatrix given;
        given.setTranslatePos(POINT{3, 4});
        given.fltEditColor->setMultR(50);
        editor.setMatrixData(given);
        editor.setSymbolData(box);
        editor.show();
    }
    SymbolPtr box;
    frmButtonMatrix editor;
};

// Follows one value at a time from box or bar to the matrix and the sample. sampleCount goes from
// 1 to 2 with the released bar and to 3 with the new offset; refused, repeated or merely dragged
// values leave it alone.
TEST_F(StateTransform, TheEditorWorksOnItsCopyAndRebuildsTheSampleOnlyForNewValues)
{
    EXPECT_EQ(editor.txtMult(0)->text(), QStringLiteral("50"));
    EXPECT_EQ(editor.hscMult(0)->value(), 50);
    EXPECT_EQ(editor.txtOffsetY()->text(), QStringLiteral("4"));
    // Smaller than the view: the sample takes the view's size.
    EXPECT_EQ(editor.sampleSize(), QSize(200, 150));
    EXPECT_EQ(editor.sampleCount(), 1);

    // 250 is refused by the box; bar and model keep their values.
    retypeBox(editor.txtMult(0), QStringLiteral("250"));
    leaveBox(editor.txtMult(0));
    EXPECT_EQ(editor.hscMult(0)->value(), 50);
    EXPECT_EQ(editor.matrixData()->fltEditColor->MultR(), 50);
    // The refusal reported something; its wording is not checked. Clearing the sink keeps it apart
    // from later messages.
    ASSERT_FALSE(sink->entries.empty());
    sink->entries.clear();
    EXPECT_EQ(editor.txtMult(0)->text(), QStringLiteral("50"));

    // Dragging the thumb changes the text only; the release applies it.
    ASSERT_EQ(editor.hscMult(1)->value(), 100);
    // Constructing the drag already presses the thumb, as the next check shows, and release() ends
    // it.
    vantor::testing::ThumbDrag drag(editor.hscMult(1));
    ASSERT_TRUE(editor.hscMult(1)->isSliderDown());
    drag.moveBy(-20);
    // Where a move of -20 lands depends on the bar's geometry, so the value is read back rather
    // than assumed.
    const int dragged = editor.hscMult(1)->value();
    EXPECT_LT(dragged, 100);
    EXPECT_EQ(editor.txtMult(1)->text(), QString::number(dragged));
    EXPECT_EQ(editor.matrixData()->fltEditColor->MultG(), 100);
    EXPECT_EQ(editor.sampleCount(), 1);
    drag.release();
    EXPECT_EQ(editor.matrixData()->fltEditColor->MultG(), dragged);
    EXPECT_EQ(editor.sampleCount(), 2);

    // The same offset again builds no sample; a new one does, and the sample shows it.
    retypeBox(editor.txtOffsetX(), QStringLiteral("3"));
    leaveBox(editor.txtOffsetX());
    EXPECT_EQ(editor.sampleCount(), 2);
    retypeBox(editor.txtOffsetX(), QStringLiteral("20"));
    leaveBox(editor.txtOffsetX());
    EXPECT_EQ(editor.sampleCount(), 3);
    EXPECT_EQ(editor.matrixData()->TranslatePosX(), 20);
    saveShot(&editor, QStringLiteral("frmButtonMatrix"));
    // With an offset of 20 the 40 pixel box covers x 20 to 60: point (10, 10) stays white and (40,
    // 20) lies in the box. Its full red of 255 at 50 percent is about 127, so the bounds of 100
    // and 160 leave room for rounding.
    const QImage &view = editor.picPreView()->image();
    EXPECT_EQ(view.pixelColor(10, 10), QColor(Qt::white));
    const QColor shown = view.pixelColor(40, 20);
    EXPECT_GT(shown.red(), 100);
    EXPECT_LT(shown.red(), 160);

    // An offset beyond the range is refused by its box.
    retypeBox(editor.txtOffsetY(), QStringLiteral("20000"));
    leaveBox(editor.txtOffsetY());
    EXPECT_EQ(editor.matrixData()->TranslatePosY(), 4);
    editor.close();
    // Closing the window without OK counts as cancelling, even after edits.
    EXPECT_TRUE(editor.blCancel());
}

TEST_F(StateTransform, XvfbTabAndShiftTabThroughTheNumberBoxes)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    // Each row holds a box's name, a value that must end up in the matrix and one that must not
    // stay there. After the walk green is -40 and not 201, for example. In the colour arrays 1 is
    // green and 2 is blue.
    vantor::testing::tabThroughNumberBoxes(editor,
                                           {{"txtMultG", "-40", "201"},
                                            {"txtAddB", "300", "-16384"},
                                            {"txtOffsetX", "12", "10001"},
                                            {"txtOffsetY", "-7", "-10001"}},
                                           *sink, "frmButtonMatrix");
    EXPECT_EQ(editor.hscMult(1)->value(), -40);
    EXPECT_EQ(editor.matrixData()->fltEditColor->MultG(), -40);
    EXPECT_EQ(editor.matrixData()->fltEditColor->AddRGBA()[2], 300);
    EXPECT_EQ(editor.matrixData()->TranslatePosX(), 12);
    EXPECT_EQ(editor.matrixData()->TranslatePosY(), -7);
}

// The sample takes the larger of view and symbol for each side separately: a width of 300 beats
// 200, while the view's 150 stays as height. Neither editor is shown here; setting the matrix and
// then the symbol is enough to get the sample.
TEST_F(StateTransform, ALargeSymbolGetsASampleOfItsOwnSizeAndASpriteSitsAtItsBasePoint)
{
    SymbolPtr big = addBox(2);
    vectorOf(big)->setWidth(300);
    frmButtonMatrix other;
    other.setMatrixData(clsButtonMatrix());
    other.setSymbolData(big);
    EXPECT_EQ(other.sampleSize(), QSize(300, 150));

    SymbolPtr sprite = addSymbol(SymbolTypeCode::Sprite, 3);
    auto sp = sprite->PropertyAs<clsPropertySprite>();
    sp->setWidth(100);
    sp->setHeight(100);
    // A base point away from the corner is needed: at (0, 0) the picture would look the same
    // whether or not the editor took it into account.
    sp->setBaseX(50);
    sp->setBaseY(50);
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(box);
    layer->Add(0);
    sp->colLayer()->Add(layer);
    frmButtonMatrix spriteEditor;
    clsButtonMatrix shifted;
    shifted.setTranslatePos(POINT{10, 0});
    spriteEditor.setMatrixData(shifted);
    spriteEditor.setSymbolData(sprite);
    const QImage &view = spriteEditor.picPreView()->image();
    // The sprite's base point goes where the state is placed, so its
    // drawing starts at the sample's corner, moved by the offset alone.
    EXPECT_TRUE(isRed(view, 12, 5));
    EXPECT_FALSE(isRed(view, 5, 5));
    EXPECT_FALSE(isRed(view, 55, 55));
    sp->colLayer()->Clear();
}

} // namespace
