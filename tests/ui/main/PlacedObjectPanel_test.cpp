// The placed-object panel docked in the real window: a typed position moves
// the object on the canvas at once with one undo step, and a custom easing
// curve drawn in its editor changes the tween's in-between placements in the
// movie our player plays.
#include "CanvasFixture.h"
#include "MainWindowFixture.h"
#include "ui/UserActs.h"

#include "foundation/Paths.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsUndoRedo.h"
#include "player/SwfPlayer.h"
#include "project/ProjectFile.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/KeyFrameEditPanel.h"
#include "ui/panels/FramePanels.h"
#include "ui/panels/frmCustomEdging.h"
#include "ui/panels/frmFrameBitmap.h"
#include "ui/shell/ModalDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vantor;
using namespace vantor::testing;

namespace {

// Fixture for the placed-object panel. It builds the canvas project in the test's folder, opens it
// in the main window and reads results in two ways: from the pixels of the canvas, and from the
// pixels of a preview movie rendered by SwfPlayer. Edits go through real key and mouse events, so
// the panel's own handlers run.
class PlacedObjectWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        loadFramePanels();
    }
    // The change runs on the finished fixture before the window receives it, so the window starts
    // with the altered project and no undo step for it. Null leaves the fixture as built.
    frmMain &open(void (*change)(ProjectState &) = nullptr)
    {
        ProjectState fixture;
        buildCanvasProject(fixture, dir.path());
        if (change)
            change(fixture);
        return startWithProjectFile(fixture, QStringLiteral("canvas.vpj"));
    }
    QRgb stageAt(frmMain &w, double x, double y)
    {
        // Stage units are scaled by the zoom, cut to whole pixels and offset by the stage's
        // origin: at zoom 2, x 10 lies 20 pixels right of the origin. Alpha is forced to opaque so
        // that only red, green and blue decide a comparison.
        const CanvasGeometry g = w.canvasGeometry();
        return w.picCanvas()->image().pixel(g.StageOriginX() + int(x * g.ZoomFactor()),
                                            g.StageOriginY() + int(y * g.ZoomFactor())) |
               0xFF000000u;
    }
    frmFrameBitmap &panel() { return *dynamic_cast<frmFrameBitmap *>(framePanel(FramePanelKind::Bitmap)); }
    // Zero stands for no active history. Tests compare this with an earlier reading, never with a
    // fixed number.
    qint32 steps() { return window->activeUndoRedo() ? window->activeUndoRedo()->TotalHistory() : 0; }
    static void type(QLineEdit *box, const QString &text)
    {
        vantor::testing::typeOver(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The left edge of the red rectangle on row y of the movie's frame.
    static int redLeft(const QString &movie, int frame, int y)
    {
        // -2 means the movie did not load and -1 that the row holds no red, so a failed
        // expectation shows which happened.
        SwfPlayer player;
        player.setMovie(toHostPath(movie));
        if (!player.isLoaded())
            return -2;
        // Callers count frames from 1, the player from 0: frame 6 is asked for as 5.
        player.setFrameNum(frame - 1);
        const QImage image = player.renderImage();
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == RedColor)
                return x;
        return -1;
    }
};

} // namespace

TEST_F(PlacedObjectWindow, ATypedPositionMovesTheObjectOnTheCanvasAtOnceWithOneStep)
{
    frmMain &w = open();
    w.ChangeSelectIndex(1, 1, 1);
    QApplication::processEvents();
    ASSERT_EQ(panel().fraEdit()->parentWidget(), w.picEditFrame());
    EXPECT_FALSE(panel().fraEdit()->isHidden());
    EXPECT_EQ(panel().txtX()->text(), QStringLiteral("5"));
    EXPECT_EQ(stageAt(w, 10, 20), RedColor);
    const qint32 before = steps();
    type(panel().txtX(), QStringLiteral("60"));
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(w.EditLayer()->SelectObject()->Element()->X(), 60.0f);
    EXPECT_EQ(steps(), before + 1);
    // The red rectangle now runs from 60 to 160.
    EXPECT_EQ(stageAt(w, 10, 20), StageColor);
    // 59 and 61 bracket the new left edge, leaving the edge pixel itself out.
    EXPECT_EQ(stageAt(w, 59, 20), StageColor);
    EXPECT_EQ(stageAt(w, 61, 20), RedColor);
    EXPECT_EQ(stageAt(w, 150, 20), RedColor);
    screenshot(w, QStringLiteral("placed-object-panel"));
    // Undo puts it back.
    ASSERT_TRUE(vantor::testing::chooseMenu(w, vantor::testing::MenuUndo));
    QApplication::processEvents();
    EXPECT_EQ(stageAt(w, 10, 20), RedColor);
}

TEST_F(PlacedObjectWindow, ACustomCurveChangesTheTweensInBetweensInTheMovie)
{
    // The tween runs from x 0 on frame 1 to x 100 on the key frame at 11, so the left edge in
    // pixels equals the percentage travelled.
    frmMain &w = open([](ProjectState &p) {
        auto layer = p.colMainLayer()->Item(1);
        layer->Object(1)->Element()->setX(0);
        layer->Object(1)->setEndFrame(10);
        layer->Object(1)->setBlTween(true);
        const qint32 i = layer->Add(11);
        layer->Object(i)->setEndFrame(11);
        layer->Object(i)->Element()->setX(100);
        layer->Object(i)->Element()->setY(7);
    });
    w.ChangeSelectIndex(1, 1, 1);
    QApplication::processEvents();
    ASSERT_TRUE(w.keyFramePanel().chkTween()->isChecked());
    ASSERT_FALSE(panel().picFraEdging()->isHidden());
    // Linear: half way at frame 6.
    const QString linear = w.MkPreviewSWF();
    ASSERT_FALSE(linear.isEmpty());
    // Five of ten steps are done at frame 6, giving 50; one pixel is allowed for rounding.
    EXPECT_NEAR(redLeft(linear, 6, 20), 50, 1);

    QCheckBox *custom = panel().chkCustomEdging();
    // The click lands near the left end, on the check mark, since the widget's middle may lie
    // beyond its label.
    QTest::mouseClick(custom, Qt::LeftButton, {}, QPoint(7, custom->height() / 2));
    ASSERT_TRUE(w.EditLayer()->SelectObject()->Element()->blCustomEdging());
    qint32 frames = 0;
    // The hook stands in for the dialog's modal loop, so the editor can be worked from here. It
    // captures a local, so the previous hook must be put back before the test ends.
    const RunModalHook previous = setRunModalHook([&](QDialog &dialog) {
        auto &editor = dynamic_cast<frmCustomEdging &>(dialog);
        editor.show();
        QApplication::processEvents();
        // Stays 0 if the hook never runs or the title lacks the span, and the check after the
        // click then fails.
        frames = editor.windowTitle().contains(QStringLiteral("[1 - 11]")) ? 11 : 0;
        // One control point at (0.5, 1.0): three quarters of the way at half time.
        const QPoint at(editor.graphLeft() + editor.graphWidth() / 2, editor.graphTop());
        // With ends (0,0) and (1,1), a quadratic curve at its middle gives x = 0.5*0.5 + 0.25 =
        // 0.5 and y = 0.5*1 + 0.25 = 0.75, hence the 75 expected at frame 6.
        QTest::mouseDClick(editor.Picture1(), Qt::LeftButton, {}, at);
        QTest::mouseClick(editor.cmdOK(), Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    // Read after the check box was clicked, so only the step made by the editor's OK is counted.
    const qint32 before = steps();
    QTest::mouseClick(panel().cmdCustomEdging(), Qt::LeftButton);
    setRunModalHook(previous);
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(steps(), before + 1);
    ASSERT_EQ(w.EditLayer()->SelectObject()->Element()->EdgingTblXY()->EdgingPointTbl().size(), 2u);

    const QString eased = w.MkPreviewSWF();
    ASSERT_FALSE(eased.isEmpty());
    EXPECT_NEAR(redLeft(eased, 6, 20), 75, 1);
    // The ends stay where the key frames put them.
    EXPECT_EQ(redLeft(eased, 1, 20), 0);
    EXPECT_NEAR(redLeft(eased, 11, 20), 100, 1);
    screenshot(w, QStringLiteral("placed-object-custom-easing"));
}
