// The vector dialog: the miter limit's text and store, the morph list and
// check (also with a missing image), the morph preview movie, a browse that
// fails, the free transformation (unedited and dragged, as our player then
// draws the symbol), and several symbols.
#include "PropertyTestHelpers.h"
#include "TestFiles.h"
#include "VectorFixture.h"

#include "platform/Shell.h"
#include "swf/SWFReader.h"
#include "ui/controls/PictureBox.h"
#include "ui/options/frmPreView.h"
#include "ui/properties/LinkageGroup.h"
#include "ui/properties/SymbolPropertyCommand.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/properties/frmFreeTransformation.h"
#include "ui/properties/frmPropertyVector.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vantor;

namespace {

// Fixture for the vector dialog and the two windows that can open from it. It puts a recording
// shell in place of the platform's, so that a browse gets a prepared answer, and puts the earlier
// one back at the end.
class VectorDialog : public VectorFixture {
protected:
    // shell is declared further down but has its initial value by now, because members are
    // initialized before the constructor's body runs.
    VectorDialog() { m_previousShell = setShell(shell); }
    ~VectorDialog() override { setShell(m_previousShell); }

    // action runs on the vector dialog, editorAction on the free-transformation
    // editor, previewAction on the preview window.
    bool open(qint32 from, qint32 to, const std::function<void(frmPropertyVector &)> &action,
              const std::function<void(frmFreeTransformation &)> &editorAction = {},
              const std::function<void(frmPreView &)> &previewAction = {})
    {
        // One handler serves the nested windows too: a click inside action can open the editor or
        // the preview, and the handler is then entered again before action has returned. The
        // captured references stay valid because the command blocks until the dialog closes.
        answerModal([&](QDialog &d) {
            if (auto *editor = dynamic_cast<frmFreeTransformation *>(&d)) {
                ++editorShows;
                // Mouse input and canvas positions need a window that is really on screen, so the
                // wait comes before the action.
                EXPECT_TRUE(QTest::qWaitForWindowExposed(editor, test::WaitBoundMs)) << "waited for the editor to show";
                if (editorAction)
                    editorAction(*editor);
                // Without this return the cast at the end would throw for the editor, which is not
                // a vector dialog.
                return;
            }
            if (auto *preview = dynamic_cast<frmPreView *>(&d)) {
                ++previewShows;
                if (previewAction)
                    previewAction(*preview);
                return;
            }
            action(dynamic_cast<frmPropertyVector &>(d));
        });
        return RunSymbolPropertyCommand(main, main.mainWidget(), from, to);
    }

    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    // These counters let a test check that a click really opened the window; an action left out
    // would otherwise go unnoticed.
    int editorShows = 0;
    int previewShows = 0;

private:
    std::shared_ptr<Shell> m_previousShell;
};

TEST_F(VectorDialog, TheMiterLimitShowsAsAQuarterOfItsStoredValueAndIsStoredOnlyWithAJoin)
{
    // The stored value is in units of 1/256. 1024 gives 4, and 300 gives 1.1719, shown as "1.17".
    // In the other direction 2.5 gives 640, and 1.17 gives 299.52, which is rounded to 300.
    EXPECT_EQ(frmPropertyVector::MiterText(1024), QStringLiteral("4"));
    EXPECT_EQ(frmPropertyVector::MiterText(300), QStringLiteral("1.17"));
    EXPECT_EQ(frmPropertyVector::MiterValue(QStringLiteral("2.5")), 640);
    EXPECT_EQ(frmPropertyVector::MiterValue(QStringLiteral("1.17")), 300);

    SymbolPtr s = addBox(1);
    EXPECT_TRUE(open(1, 1, [&](frmPropertyVector &dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ベクタ画像のプロパティ"));
        EXPECT_EQ(dlg.lblFileName()->text(), boxFile());
        EXPECT_FALSE(dlg.picFraLineOption()->isVisible());
        clickCheck(dlg.chkLineOption());
        EXPECT_TRUE(dlg.picFraLineOption()->isVisible());
        EXPECT_EQ(dlg.txtMiterLimit()->text(), QStringLiteral("4"));
        // The limit is enabled by a miter join and stays so.
        EXPECT_FALSE(dlg.txtMiterLimit()->isEnabled());
        // Entry 2 is the miter join that opens the limit box; entry 1 afterwards leaves it open,
        // so a limit can be stored together with join 1.
        chooseEntry(dlg.cboJoin(), 2);
        EXPECT_TRUE(dlg.txtMiterLimit()->isEnabled());
        chooseEntry(dlg.cboJoin(), 1);
        EXPECT_TRUE(dlg.txtMiterLimit()->isEnabled());
        retypeBox(dlg.txtMiterLimit(), QStringLiteral("1.234"));
        // Leaving the box cuts the text to two decimals. The stored value follows that text: 1.23
        // * 256 = 314.88 gives 315, whereas the typed 1.234 would have given 316.
        leaveBox(dlg.txtMiterLimit());
        EXPECT_EQ(dlg.txtMiterLimit()->text(), QStringLiteral("1.23"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_TRUE(vectorOf(s)->blLineOption());
    EXPECT_EQ(vectorOf(s)->JoinStyle(), 1);
    EXPECT_EQ(vectorOf(s)->MiterLimit(), 315);

    // Two symbols of different joins: no join chosen, so there is no limit
    // to type (the box is shut) and OK stores none.
    SymbolPtr t = addBox(2);
    // The first symbol now has join 1 and this one join 2, so the list has no common entry and
    // shows none.
    vectorOf(t)->setJoinStyle(2);
    EXPECT_TRUE(open(1, 2, [&](frmPropertyVector &dlg) {
        EXPECT_EQ(dlg.cboJoin()->currentIndex(), -1);
        EXPECT_TRUE(dlg.txtMiterLimit()->text().isEmpty());
        // Satisfied when the box is disabled or hidden, since in both cases nothing can be typed.
        EXPECT_FALSE(dlg.txtMiterLimit()->isEnabled() && dlg.txtMiterLimit()->isVisible());
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(vectorOf(s)->MiterLimit(), 315);
    EXPECT_EQ(vectorOf(t)->MiterLimit(), 1024);
}

TEST_F(VectorDialog, TheMorphCheckGivesItsVerdictAndThePreviewPlaysTheMorph)
{
    // Not a whole number, so that the rounding of the preview's rate to 12 can be seen.
    main.project().setProjectFrameRate(12.4f);
    SymbolPtr s = addBox(1);
    SymbolPtr other = addBox(2);
    SymbolPtr missing = addSymbol(SymbolTypeCode::Vector, 3);
    missing->setFilePathName(QStringLiteral("/nowhere/gone.svg"));
    EXPECT_TRUE(open(1, 1, [&](frmPropertyVector &dlg) {
        EXPECT_FALSE(dlg.picFraMorphID()->isVisible());
        clickCheck(dlg.chkMorph());
        EXPECT_TRUE(dlg.picFraMorphID()->isVisible());
        // The symbol itself is not offered.
        ASSERT_EQ(dlg.cboMorphID()->count(), 2);
        EXPECT_TRUE(dlg.cboMorphID()->itemText(0).startsWith(QStringLiteral("0002 |ﾍﾞｸﾀ  |")));
        // An entry carries the row of its symbol. The edited symbol is left out, so position 1 of
        // the list stands for row 3.
        EXPECT_EQ(dlg.cboMorphID()->itemData(1).toInt(), 3);
        EXPECT_FALSE(dlg.cmdMorphCheck()->isEnabled());

        // A target whose file is missing cannot morph, and nothing breaks.
        chooseEntry(dlg.cboMorphID(), 1);
        ASSERT_TRUE(dlg.cmdMorphCheck()->isEnabled());
        QTest::mouseClick(dlg.cmdMorphCheck(), Qt::LeftButton);
        EXPECT_EQ(dlg.lblMorphCheck()->text(), QStringLiteral("Error：ファイルの読み込みに失敗しました。"));
        EXPECT_FALSE(dlg.cmdMorphPreview()->isEnabled());

        // Choosing another target clears the earlier verdict, as it applied to the previous
        // target.
        chooseEntry(dlg.cboMorphID(), 0);
        EXPECT_TRUE(dlg.lblMorphCheck()->text().isEmpty());
        QTest::mouseClick(dlg.cmdMorphCheck(), Qt::LeftButton);
        EXPECT_EQ(dlg.lblMorphCheck()->text(), QStringLiteral("モーフィング可能"));
        ASSERT_TRUE(dlg.cmdMorphPreview()->isEnabled());
        clickCheck(dlg.chkLineOption());
        saveShot(&dlg, QStringLiteral("frmPropertyVector"));
        // The preview is modal, so it has opened and been answered when the click returns. No
        // previewAction is given; the window is just counted.
        QTest::mouseClick(dlg.cmdMorphPreview(), Qt::LeftButton);
        EXPECT_EQ(previewShows, 1);
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    // The preview: MorphFrames frames at the rounded rate, the image's size.
    SWFReader reader;
    // Reads back the movie the preview wrote. The header holds the rate as 8.8 fixed point, so 12
    // is 12 * 256, and the frame in twips, 20 to the pixel: 40 by 30 pixels are 800 by 600.
    const SWFHeader header = reader.LoadMovieFile(clsPropertyVector::PreviewPath());
    EXPECT_EQ(header.FrameCount, 20);
    EXPECT_EQ(header.FrameRate, 12 * 256);
    EXPECT_EQ(header.FrameRect, (SWFRect{0, 0, 40 * 20, 30 * 20}));
    EXPECT_EQ(vectorOf(s)->MorphSymbol(), other);
    EXPECT_TRUE(sink->entries.empty());

    // The image without shapes checks against a good one without crashing too.
    EXPECT_EQ(vectorOf(missing)->CheckMorph(*vectorOf(s)), clsPropertyVector::MorphImageMissing);
}

TEST_F(VectorDialog, AFileThatCannotBeReadIsRefusedAndTheSymbolKeepsItsOwn)
{
    SymbolPtr s = addBox(1);
    const QString bad = writablePath(QStringLiteral("broken.svg"));
    vantor::testing::writeTestFile(bad, "this is no svg");
    // Queued before the dialog opens; the click on browse takes it as the file the user picked.
    shell->fileAnswers.push_back({bad});
    EXPECT_TRUE(open(1, 1, [&](frmPropertyVector &dlg) {
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        ASSERT_EQ(sink->entries.size(), 1u);
        // With the reason the reader found.
        EXPECT_EQ(sink->entries[0].text,
                  QStringLiteral("ファイルの読み込みに失敗しました。\r\n\r\n") + bad + QStringLiteral("\r\nsvg要素がありません。"));
        EXPECT_EQ(sink->entries[0].title, QStringLiteral("読み込みエラー"));
        EXPECT_EQ(sink->entries[0].style, Msg::Critical);
        EXPECT_EQ(dlg.lblFileName()->text(), boxFile());
        // OK is still accepted after the failed browse and stores the old file name and size.
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(s->FilePathName(), boxFile());
    EXPECT_EQ(vectorOf(s)->Width(), 40);
}

TEST_F(VectorDialog, FreeTransformTickedWithoutEditingLeavesTheImageAsItWas)
{
    SymbolPtr s = addBox(1);
    // Establishes that this corner is red before the dialog is opened, so a later difference comes
    // from the tick alone.
    ASSERT_TRUE(isRed(playerLook(s), 38, 2));
    EXPECT_TRUE(open(1, 1, [&](frmPropertyVector &dlg) {
        clickCheck(dlg.chkFreeTrans());
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_TRUE(vectorOf(s)->blFreeTrans());
    const QImage look = playerLook(s);
    // Four points two pixels inside the corners of the 40 by 30 image, and its middle. A shifted
    // or collapsed corner would turn at least one of them away from red.
    for (QPoint p : {QPoint(2, 2), QPoint(38, 2), QPoint(38, 28), QPoint(2, 28), QPoint(20, 15)})
        EXPECT_TRUE(isRed(look, p.x(), p.y())) << p.x() << "," << p.y();
}

TEST_F(VectorDialog, ACornerDraggedInTheEditorReshapesTheSymbolInThePlayer)
{
    SymbolPtr s = addBox(1);
    EXPECT_TRUE(open(
        1, 1,
        [&](frmPropertyVector &dlg) {
            clickCheck(dlg.chkFreeTrans());
            QTest::mouseClick(dlg.cmdFreeTrans(), Qt::LeftButton);
            EXPECT_EQ(editorShows, 1);
            // Cancel in this dialog would keep the symbol as it is; OK stores.
            QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        },
        [&](frmFreeTransformation &editor) {
            // The top-right corner pulled in to the middle of the top edge.
            const QPoint tr = editor.canvasPoint(1);
            QTest::mousePress(editor.picCanvas(), Qt::LeftButton, {}, tr);
            // The move is built by hand because a drag needs the left button among the held
            // buttons, while the button that caused the event is none. sendEvent delivers it at
            // once, before the release.
            QMouseEvent move(QEvent::MouseMove, QPointF(tr - QPoint(20, 0)), editor.picCanvas()->mapToGlobal(QPointF(tr - QPoint(20, 0))),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(editor.picCanvas(), &move);
            QTest::mouseRelease(editor.picCanvas(), Qt::LeftButton, {}, tr - QPoint(20, 0));
            // The corner started at 800 twips, the width of 40 pixels. A drag of 20 pixels to the
            // left takes off 400.
            EXPECT_EQ(editor.corners()[1], (POINT{400, 0}));
            QTest::mouseClick(editor.cmdOK(), Qt::LeftButton);
        }));
    EXPECT_EQ(vectorOf(s)->CornerPoint(1), (POINT{400, 0}));
    EXPECT_TRUE(vectorOf(s)->blFreeTrans());
    // The right edge now runs from (20, 0) to (40, 30). At height 3 it lies at x = 22, so 36 is
    // outside; at height 27 it lies at x = 38, so 36 is still inside.
    const QImage look = playerLook(s);
    // The top right is cut away; the left and the bottom stay.
    EXPECT_FALSE(isRed(look, 36, 3));
    EXPECT_TRUE(isRed(look, 36, 27));
    EXPECT_TRUE(isRed(look, 4, 4));
}

TEST_F(VectorDialog, SeveralSymbolsShareWhatTheyHaveInCommonAndGreyBoxesWriteNothing)
{
    SymbolPtr a = addBox(1);
    SymbolPtr b = addBox(2);
    vectorOf(a)->setblDivide(true);
    // Each symbol morphs into the other, so the targets differ while both have one. The morph
    // check is therefore ticked and not grey.
    vectorOf(a)->setMorphSymbol(b);
    vectorOf(b)->setMorphSymbol(a);
    b->setFilePathName(QStringLiteral("/elsewhere/box.svg"));
    EXPECT_TRUE(open(1, 2, [&](frmPropertyVector &dlg) {
        EXPECT_TRUE(dlg.windowTitle().endsWith(QStringLiteral("-複数選択")));
        // Every vector symbol is offered, the edited ones too.
        EXPECT_EQ(dlg.cboMorphID()->count(), 2);
        EXPECT_TRUE(dlg.lblFileName()->text().isEmpty());
        EXPECT_FALSE(dlg.cmdFreeTrans()->isEnabled());
        EXPECT_EQ(dlg.chkMorph()->value(), TriCheckBox::Checked);
        EXPECT_FALSE(dlg.txtID()->isEnabled());
        // The files differ: no check.
        chooseEntry(dlg.cboMorphID(), 0);
        EXPECT_FALSE(dlg.cmdMorphCheck()->isEnabled());
        // The check goes from ticked to unticked, a definite value, so OK removes the morph target
        // from both symbols.
        clickCheck(dlg.chkMorph());
        EXPECT_EQ(dlg.chkMorph()->value(), TriCheckBox::Unchecked);
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_FALSE(vectorOf(a)->MorphSymbol());
    EXPECT_FALSE(vectorOf(b)->MorphSymbol());
    // The label was empty because the files differ; that emptiness must not be written over either
    // path.
    EXPECT_EQ(b->FilePathName(), QStringLiteral("/elsewhere/box.svg"));
    EXPECT_EQ(a->ID(), 1);
}

} // namespace

TEST_F(VectorDialog, TheFileLabelAndItsTipShowTheHostPath)
{
    SymbolPtr s = addBox(1);
    // The project keeps the stored form; the dialog shows the host one.
    s->setFilePathName(toStoredPath(boxFile()));
    EXPECT_TRUE(open(1, 1, [&](frmPropertyVector &dlg) {
        EXPECT_EQ(dlg.lblFileName()->text(), boxFile());
        EXPECT_EQ(dlg.lblFileName()->toolTip(), boxFile());
        saveShot(&dlg, QStringLiteral("vector_file_label_host_path"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    // The path shown in the dialog is a converted one. OK must not write it back, so the symbol
    // still has the stored form.
    EXPECT_EQ(s->FilePathName(), toStoredPath(boxFile()));
}
