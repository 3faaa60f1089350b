// Where the stage lands on the canvas for a zoom and scroll, and the
// scroll ranges and wheel steps that go with it.
#include "ui/main/CanvasGeometry.h"

#include <gtest/gtest.h>

using vantor::CanvasGeometry;

namespace {

struct ViewCase {
    int scaleW, scaleH, stageW, stageH, blank, h, v, zoom;
    int originX, originY, cornerX, cornerY, w, hgt;
};

class CanvasGeometryTable : public ::testing::TestWithParam<ViewCase> {};

TEST_P(CanvasGeometryTable, OriginCornerAndStageSize)
{
    const ViewCase c = GetParam();
    CanvasGeometry g;
    g.scaleWidth = c.scaleW;
    g.scaleHeight = c.scaleH;
    g.canvasWidth = c.stageW;
    g.canvasHeight = c.stageH;
    g.canvasBlank = c.blank;
    g.hScroll = c.h;
    g.vScroll = c.v;
    g.zoomValue = c.zoom;
    EXPECT_EQ(g.StageOriginX(), c.originX);
    EXPECT_EQ(g.StageOriginY(), c.originY);
    EXPECT_EQ(g.BufferCorner(), QPoint(c.cornerX, c.cornerY));
    EXPECT_EQ(g.StageWidth(), c.w);
    EXPECT_EQ(g.StageHeight(), c.hgt);
}

INSTANTIATE_TEST_SUITE_P(
    Views, CanvasGeometryTable,
    ::testing::Values(
        // Centred at 100 %: the border spans (100,100) to (400,300).
        ViewCase{500, 400, 300, 200, 0, 0, 0, 100, 100, 100, 100, 100, 300, 200},
        // An odd scale width centres on x = 250.
        ViewCase{501, 400, 300, 200, 0, 0, 0, 100, 100, 100, 100, 100, 300, 200},
        // The margin moves the buffer's corner out by the zoomed margin.
        ViewCase{500, 400, 300, 200, 32, 0, 0, 100, 100, 100, 68, 68, 300, 200},
        ViewCase{500, 400, 300, 200, 32, 0, 0, 50, 175, 150, 159, 134, 150, 100},
        ViewCase{500, 400, 300, 200, 32, 0, 0, 200, -50, 0, -114, -64, 600, 400},
        // Scrolling moves the view centre right and down in stage pixels.
        ViewCase{500, 400, 300, 200, 0, 10, -20, 200, -70, 40, -70, 40, 600, 400},
        // The origin drops the fraction (0.5 x 151 = 75.5 -> 75); sizes go to the even
        // neighbour (0.5 x 301 = 150.5 -> 150, 0.5 x 303 = 151.5 -> 152).
        ViewCase{500, 400, 301, 303, 0, 0, 0, 50, 175, 125, 175, 125, 150, 152},
        // A tiny stage at 1500 %: the half is taken before the zoom.
        ViewCase{500, 400, 3, 5, 0, 0, 0, 1500, 235, 170, 235, 170, 45, 75}));

TEST(CanvasGeometry, ZoomEntriesAndTheGridsWholeStep)
{
    CanvasGeometry g;
    g.zoomValue = 50;
    EXPECT_FLOAT_EQ(g.ZoomFactor(), 0.5f);
    EXPECT_EQ(g.GridZoom(), 0);
    EXPECT_TRUE(g.Halftone());
    g.zoomValue = 100;
    EXPECT_FALSE(g.Halftone());
    g.zoomValue = 1500;
    EXPECT_EQ(g.GridZoom(), 15);
    EXPECT_EQ(CanvasGeometry::ZoomValues.front(), 50);
    EXPECT_EQ(CanvasGeometry::ZoomValues.back(), 2000);
}

TEST(CanvasGeometry, ScrollRangesFitSixteenBits)
{
    const auto h = CanvasGeometry::HorizontalRange(300);
    EXPECT_EQ(h.min, -918);
    EXPECT_EQ(h.max, 918);
    const auto v = CanvasGeometry::VerticalRange(201);
    EXPECT_EQ(v.min, -1124);
    EXPECT_EQ(v.max, 1124);
    // A stage beyond what 16 bits hold is held to the bar's limits.
    const auto wide = CanvasGeometry::HorizontalRange(70000);
    EXPECT_EQ(wide.min, -32768);
    EXPECT_EQ(wide.max, 32767);
    const auto huge = CanvasGeometry::VerticalRange(2147483647);
    EXPECT_EQ(huge.min, -32768);
    EXPECT_EQ(huge.max, 32767);
}

TEST(CanvasGeometry, TheWheelStepsThroughTheZoomListAndStopsAtItsEnds)
{
    EXPECT_EQ(CanvasGeometry::WheelZoomIndex(1, 1), 0);  // away from the user: smaller
    EXPECT_EQ(CanvasGeometry::WheelZoomIndex(1, -1), 2); // towards: larger
    EXPECT_EQ(CanvasGeometry::WheelZoomIndex(1, -3), 4);
    EXPECT_EQ(CanvasGeometry::WheelZoomIndex(0, 1), -1);
    EXPECT_EQ(CanvasGeometry::WheelZoomIndex(8, -1), -1);
    EXPECT_EQ(CanvasGeometry::WheelZoomIndex(1, 3), -1); // dropped, not clamped
}

} // namespace
