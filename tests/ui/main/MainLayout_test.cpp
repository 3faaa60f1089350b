// The tiling arithmetic without widgets.
#include "ui/main/MainLayout.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {
MainGeometry laidOut(int w, int h)
{
    MainGeometry g = MainLayout::Design(w, h);
    g.editFrameBorderTop = 18;
    MainLayout::Splitter4Change(g, g.splitter4.top());
    return g;
}
} // namespace

TEST(MainLayout, TheCanvasPanelKeepsItsLeastSizes)
{
    struct Case {
        int w, h;
    } cases[] = {{1024, 700}, {640, 440}, {400, 300}, {200, 120}, {1, 1}};
    for (const Case &c : cases) {
        MainGeometry g = laidOut(c.w, c.h);
        MainLayout::Form_Resize(g);
        EXPECT_GE(g.canvas.height(), MainLayout::MinCanvasHeight) << c.w << "x" << c.h;
        EXPECT_GE(g.canvas.width(), MainLayout::MinCanvasWidth) << c.w << "x" << c.h;
        for (const QRect &r : {g.picCanvas, g.hscCanvas, g.vscCanvas, g.backCanvas, g.timeLine, g.dataTbl, g.symbol})
            EXPECT_TRUE(r.width() >= 1 && r.height() >= 1) << c.w << "x" << c.h;
    }
}

TEST(MainLayout, TheCanvasPanelEndsThreePixelsAboveTheBottom)
{
    MainGeometry g = laidOut(1024, 700);
    MainLayout::Form_Resize(g);
    EXPECT_EQ(g.canvas.bottom() + 1, 700 - MainLayout::CanvasBottomGap);
    EXPECT_EQ(g.canvas.top(), g.editFrame.top() + 18);
    EXPECT_EQ(g.editFrame.bottom(), g.canvas.bottom());
    EXPECT_EQ(g.editFrame.left(), 1024 - MainLayout::EditFrameWidth + 1);
    EXPECT_EQ(g.editToggle.left(), g.editFrame.left() - MainLayout::EditToggleWidth);
    EXPECT_EQ(g.canvas.right() + 1, g.editToggle.left());
    // The canvas and its scroll bars leave one pixel between them.
    EXPECT_EQ(g.vscCanvas.left(), g.picCanvas.width() + 1);
    EXPECT_EQ(g.hscCanvas.top(), g.picCanvas.height() + 1);
    EXPECT_EQ(g.splitter3Snap[1], 700 - MainLayout::BarThickness);
}

TEST(MainLayout, TooLittleRoomPushesTheKeyFramePanelOut)
{
    MainGeometry g = laidOut(450, 600);
    MainLayout::Form_Resize(g);
    EXPECT_EQ(g.canvas.width(), MainLayout::MinCanvasWidth);
    EXPECT_EQ(g.editToggle.left(), g.canvas.left() + MainLayout::MinCanvasWidth);
    EXPECT_GT(g.editFrame.right(), 450);
}

TEST(MainLayout, FullCanvasCoversTheAreaAndComesBack)
{
    MainGeometry g = laidOut(1024, 700);
    MainLayout::Form_Resize(g);
    const QRect before = g.canvas;
    MainLayout::ToggleFullCanvas(g);
    EXPECT_EQ(g.canvas, QRect(0, 0, 1024, 700));
    MainLayout::ToggleFullCanvas(g);
    EXPECT_EQ(g.canvas, before);
}

TEST(MainLayout, TheScriptEditorSplitFollowsTheRatioWithoutRecursion)
{
    MainGeometry g = laidOut(1024, 900);
    g.scriptEditorVisible = true;
    g.editorRatio = 0.5f;
    MainLayout::Form_Resize(g);
    EXPECT_EQ(g.splitter5.top(), int(std::nearbyint(g.canvas.height() * 0.5)));
    EXPECT_EQ(g.backCanvas.bottom() + 1, g.splitter5.top());
    EXPECT_EQ(g.scriptEditor.top(), g.splitter5.bottom() + 1);
    // A ratio that would leave the editor no room moves the split up.
    g.editorRatio = 0.99f;
    MainLayout::MovefraCanvasSize(g);
    EXPECT_EQ(g.splitter5.top(), g.splitter5Max);
    EXPECT_LT(g.editorRatio, 0.99f);
    // Class editing gives the editor the panel.
    g.classMode = true;
    MainLayout::MovefraCanvasSize(g);
    EXPECT_EQ(g.backCanvas.height(), 1);
    EXPECT_FALSE(g.canvasToolsVisible);
    EXPECT_EQ(g.scriptEditor.top(), MainLayout::ScriptEditorClassTop);
}

TEST(MainLayout, AFloatingLibraryStartsTheTableAtTheLeft)
{
    MainGeometry g = laidOut(1024, 700);
    g.symbolDocked = false;
    MainLayout::MovefraSymbolWidth(g);
    EXPECT_EQ(g.dataTbl.left(), 0);
    EXPECT_EQ(g.editName.left(), 0);
    g.symbolDocked = true;
    MainLayout::Splitter1Change(g, 2);
    EXPECT_EQ(g.symbol.width(), MainLayout::Splitter1Min);
    EXPECT_EQ(g.symbolList.width(), 1);
}

TEST(MainLayout, TheStartingBarLeavesAShortWindowAUsableCanvas)
{
    // (panel height, stored bar, bar at start): a tall window keeps the
    // stored bar; a short one raises it until the canvas panel keeps its
    // starting height, never above the bar's own least position.
    struct Case {
        int h, stored, bar;
    } const cases[] = {
        {702, 374, 374},               // the design size: unchanged
        {520, 374, 520 - 3 - 240 - 18 - 3},
        {300, 374, 0},                 // 0: the bar's least position
        {520, 100, 100},               // a bar stored high stays
    };
    for (const Case &c : cases) {
        MainGeometry g = MainLayout::Design(1024, c.h);
        g.editFrameBorderTop = 18;
        const int bar = MainLayout::StartSplitter4(g, c.stored);
        EXPECT_EQ(bar, c.bar ? c.bar : g.splitter4Min) << c.h << " " << c.stored;
        MainLayout::Splitter4Change(g, bar);
        if (c.h >= 520)
            EXPECT_GE(g.canvas.height(), MainLayout::StartCanvasHeight) << c.h;
    }
}
