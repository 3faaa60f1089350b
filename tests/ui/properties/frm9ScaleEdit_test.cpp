// The 9-slice grid editor: the default grid and the shown values, dragging
// the lines with their clamps, the hit test, panning, the wheel and the
// typed values, and the guides as drawn.
#include "PropertyFixture.h"
#include "ui/UserActs.h"
#include "PropertyTestHelpers.h"
#include "ui/NumberBoxTabbing.h"

#include "ui/controls/PictureBox.h"
#include "ui/properties/frm9ScaleEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

using namespace vantor;

namespace {

class ScaleEditor : public PropertyFixture {
protected:
    // Opened as the openers open it: canvas size, rectangle, sample.
    void open(int w, int h, RECT rect = {}, int baseX = 0, int baseY = 0)
    {
        editor = std::make_unique<frm9ScaleEdit>();
        editor->setCanvasWidth(w);
        editor->setCanvasHeight(h);
        editor->SetRect(rect.left, rect.right, rect.top, rect.bottom, baseX * 20, baseY * 20);
        editor->LoadSwf(QStringLiteral("no-such-sample.swf"));
        editor->show();
        QCoreApplication::processEvents();
    }
    QStringList shown() const
    {
        return {editor->txtXMin()->text(), editor->txtXMax()->text(), editor->txtYMin()->text(),
                editor->txtYMax()->text()};
    }
    void drag(QPoint from, QPoint to)
    {
        QWidget *view = editor->picCanvas();
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }
    void wheel(int delta)
    {
        QWidget *view = editor->picCanvas();
        const QPointF at(20, 20);
        QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &e);
    }

    std::unique_ptr<frm9ScaleEdit> editor;
};

} // namespace

TEST_F(ScaleEditor, AZeroRectangleGivesTheDefaultGridShownFromTheBasePoint)
{
    open(200, 100, RECT{}, 100, 50);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("9スケール編集"));
    EXPECT_EQ(editor->Scale9Rect(), (RECT{1000, 500, 3000, 1500}));
    EXPECT_EQ(shown(), (QStringList{"-50", "50", "-25", "25"}));
    // Only xmax and ymax both 0 mean "never set".
    open(200, 100, RECT{7, 9, 0, 0});
    EXPECT_EQ(editor->Scale9Rect(), (RECT{1000, 500, 3000, 1500}));
    open(200, 100, RECT{0, 0, 0, 300});
    EXPECT_EQ(editor->Scale9Rect(), (RECT{0, 0, 0, 300}));
    open(101, 100);
    EXPECT_EQ(editor->rct9Xmin(), 505);
    EXPECT_EQ(editor->txtXMin()->text(), QStringLiteral("25.25"));
    // The default button sets the grid anew.
    open(200, 100, RECT{20, 40, 60, 80});
    QTest::mouseClick(editor->cmdDefault(), Qt::LeftButton);
    EXPECT_EQ(editor->Scale9Rect(), (RECT{1000, 500, 3000, 1500}));
}

TEST_F(ScaleEditor, HitTestFindsTheLinesWithinThreeViewPixels)
{
    open(200, 100); // lines at x 50, 150 and y 25, 75 pixels
    struct Case {
        QPoint at;
        int mode;
    } cases[] = {
        {{50, 25}, frm9ScaleEdit::DragXmin | frm9ScaleEdit::DragYmin},
        {{52, 75}, frm9ScaleEdit::DragXmin | frm9ScaleEdit::DragYmax},
        {{148, 24}, frm9ScaleEdit::DragXmax | frm9ScaleEdit::DragYmin},
        {{150, 77}, frm9ScaleEdit::DragXmax | frm9ScaleEdit::DragYmax},
        {{53, 50}, 0}, // 60 twips away is not near
        {{47, 50}, 0},
        {{48, 50}, frm9ScaleEdit::DragXmin},
        {{100, 27}, frm9ScaleEdit::DragYmin},
        {{100, 50}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(editor->hitTest(c.at), c.mode) << c.at.x() << "," << c.at.y();
    // Lines closer than the tolerance: Xmin is grabbed first.
    open(200, 100, RECT{1000, 500, 1030, 1500});
    EXPECT_EQ(editor->hitTest({51, 50}), frm9ScaleEdit::DragXmin);
}

TEST_F(ScaleEditor, DraggedLinesStopAPixelFromTheirPartnerAndAtTheCanvasEdge)
{
    open(200, 100);
    drag({50, 50}, {180, 50});
    EXPECT_EQ(editor->rct9Xmin(), 3000 - 20);
    drag({150, 50}, {10, 50}); // both lines near: Xmin is taken
    EXPECT_EQ(editor->rct9Xmin(), 180);
    drag({150, 50}, {199, 50});
    EXPECT_EQ(editor->rct9Xmax(), 3980);
    editor->resize(900, 500);
    QCoreApplication::processEvents();
    drag({199, 50}, {400, 50});
    EXPECT_EQ(editor->rct9Xmax(), 4000);
    drag({100, 25}, {100, -30});
    EXPECT_EQ(editor->rct9Ymin(), 0);
    drag({100, 75}, {100, -30});
    EXPECT_EQ(editor->rct9Ymax(), 20);
    EXPECT_EQ(editor->txtYMax()->text(), QStringLiteral("1"));
}

TEST_F(ScaleEditor, PanningAndTheWheel)
{
    open(2000, 1000);
    ASSERT_GT(editor->hscCanvas()->maximum(), 0);
    EXPECT_TRUE(vantor::testing::stepScrollBarTo(editor->hscCanvas(), 100));
    // Far from every line (they lie at 500 and 1500 canvas pixels).
    drag({20, 20}, {25, 20});
    EXPECT_EQ(editor->hscCanvas()->value(), 95);

    open(200, 100);
    EXPECT_EQ(editor->hscCanvas()->maximum(), 0);
    drag({20, 20}, {25, 20});
    EXPECT_EQ(editor->hscCanvas()->value(), 0);
    // Away from the user zooms out: nothing below 100%.
    wheel(120);
    EXPECT_EQ(editor->cboScale()->currentText(), QStringLiteral("100%"));
    wheel(-120);
    EXPECT_EQ(editor->cboScale()->currentText(), QStringLiteral("200%"));
    EXPECT_EQ(editor->zoom(), 2);
    wheel(-360);
    EXPECT_EQ(editor->cboScale()->currentText(), QStringLiteral("500%"));
    wheel(-120);
    EXPECT_EQ(editor->zoom(), 5);
    // At 500% the tolerance is 12 twips, under three view pixels.
    const int x = editor->viewX(editor->rct9Xmin());
    EXPECT_EQ(editor->hitTest({x + 2, 1}) & frm9ScaleEdit::DragXmin, frm9ScaleEdit::DragXmin);
    EXPECT_EQ(editor->hitTest({x + 3, 1}) & frm9ScaleEdit::DragXmin, 0);
}

TEST_F(ScaleEditor, TypedValuesRoundToTwipsAndKeepTheirRange)
{
    open(200, 100);
    retypeBox(editor->txtXMin(), QStringLiteral("10.37"));
    leaveBox(editor->txtXMin());
    EXPECT_EQ(editor->rct9Xmin(), 207);
    EXPECT_EQ(editor->txtXMin()->text(), QStringLiteral("10.35"));
    // XMin must stay below XMax - 1 (149): refused, the text comes back.
    retypeBox(editor->txtXMin(), QStringLiteral("149.5"));
    leaveBox(editor->txtXMin());
    EXPECT_EQ(editor->rct9Xmin(), 207);
    EXPECT_EQ(editor->txtXMin()->text(), QStringLiteral("10.35"));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].title, QStringLiteral("数値が異常です"));
    // A lone "-" or an empty box never ends the program.
    retypeBox(editor->txtYMax(), QStringLiteral("-"));
    leaveBox(editor->txtYMax());
    retypeBox(editor->txtYMin(), QString());
    leaveBox(editor->txtYMin());
    EXPECT_EQ(editor->rct9Ymin(), 500);
}

TEST_F(ScaleEditor, GuidesAreOnePixelLinesAtTheirColumns)
{
    open(200, 100);
    chooseEntry(editor->cboScale(), 1);
    ASSERT_EQ(editor->zoom(), 2);
    const QImage &image = editor->picCanvas()->image();
    const int x = editor->viewX(editor->rct9Xmin());
    const int y = editor->viewY(editor->rct9Ymax());
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 150);
    const QRgb background = image.pixel(x + 5, 5);
    EXPECT_NE(image.pixel(x, 5), background);
    EXPECT_EQ(image.pixel(x - 1, 5), background);
    EXPECT_EQ(image.pixel(x + 1, 5), background);
    EXPECT_NE(image.pixel(5, y), background);
    EXPECT_EQ(image.pixel(5, y + 1), background);
    saveShot(editor.get(), QStringLiteral("frm9ScaleEdit-200"));
    QTest::mouseClick(editor->cmdCancel(), Qt::LeftButton);
    EXPECT_TRUE(editor->blCancel());
}

TEST_F(ScaleEditor, XvfbTabAndShiftTabThroughTheGridBoxes)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    open(200, 100);
    // Each box's range follows the other lines: XMin below XMax - 1, and so on.
    vantor::testing::tabThroughNumberBoxes(*editor, {{"txtXMin", "10", "149.5"}, {"txtYMax", "90", "5"}}, *sink,
                                           "frm9ScaleEdit");
    EXPECT_EQ(editor->rct9Xmin(), 200);
    EXPECT_EQ(editor->txtXMin()->text(), QStringLiteral("10"));
}
