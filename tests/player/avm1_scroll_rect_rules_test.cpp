// MovieClip.scrollRect: what the stage shows (only the rectangle's window,
// in the clip's own space, its content moved so that the rectangle's top
// left lies at the clip's origin) when the clip stands alone, inside a
// scaled or turned parent, under a mask, or cached as a bitmap and scaled,
// and all of it again once the rectangle is taken away; and how _width,
// _height, getBounds, localToGlobal and hitTest follow the window once the
// frame was shown. What scripts read back (a copy, whole pixels, undefined
// when none; nothing before SWF 8) is in cases/avm1_scroll_rect_rules.cases.
#include "Avm1Support.h"

#include <QImage>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int StageTwips = 2000; // 100 x 100 pixels
const QSize StagePixels(100, 100);

// "holder.c" at (10, 10): red over its left half (0 ... 50), blue over its
// right (50 ... 100), 100 pixels high; "box" draws a filled rectangle.
const char *const TwoHalves =
    "function box(mc, col, x, y, w, h) { mc.beginFill(col); mc.moveTo(x, y); mc.lineTo(x + w, y);"
    " mc.lineTo(x + w, y + h); mc.lineTo(x, y + h); mc.endFill(); }"
    "createEmptyMovieClip(\"holder\", 1); holder.createEmptyMovieClip(\"c\", 1);"
    "box(holder.c, 0xFF0000, 0, 0, 50, 100); box(holder.c, 0x0000FF, 50, 0, 50, 100);"
    "holder.c._x = 10; holder.c._y = 10;";

// A stage point and the colour Flash Player shows there.
struct Spot {
    int x, y;
    Qt::GlobalColor colour;
};

struct DrawRow {
    const char *what;
    const char *script; // after TwoHalves
    int version;
    std::vector<Spot> spots;
};

void expectSpots(const QImage &img, const std::vector<Spot> &spots, const char *what)
{
    for (const Spot &s : spots)
        EXPECT_EQ(QColor(img.pixel(s.x, s.y)), QColor(s.colour)) << what << " at (" << s.x << ", " << s.y << ")";
}

// The frames' scripts played in order (the last stops); what they traced.
QStringList playedFrames(const QStringList &frames, int version)
{
    QByteArray tags;
    for (qsizetype i = 0; i < frames.size(); ++i)
        tags += scriptTag(frames[i] + (i + 1 == frames.size() ? QStringLiteral("stop();") : QString()), version)
                + showFrame();
    return playedMovie(tags, int(frames.size()), int(frames.size()), version);
}

} // namespace

TEST(SwfAvm1ScrollRectRules, TheStageShowsOnlyTheWindowWithTheContentMovedUnderEveryParentAndMask)
{
    // The window (40, 0, 20, 30) of holder.c shows its content from x = 40:
    // red up to 50, then blue; nothing of the clip shows outside it.
    const char *const Window = "holder.c.scrollRect = new flash.geom.Rectangle(40, 0, 20, 30);";
    const DrawRow rows[] = {
        {"alone", Window, 8,
         {{15, 20, Qt::red}, {25, 20, Qt::blue}, {35, 20, Qt::white}, {15, 45, Qt::white}, {5, 20, Qt::white}}},
        {"a later SWF", Window, 10, {{15, 20, Qt::red}, {25, 20, Qt::blue}, {35, 20, Qt::white}}},
        {"any object with the four members",
         "holder.c.scrollRect = {x: 40, y: 0, width: 20, height: 30};", 8,
         {{15, 20, Qt::red}, {25, 20, Qt::blue}, {35, 20, Qt::white}}},
        // Twice the size: the window covers (20, 20) ... (60, 80) of the stage.
        {"a scaled parent", "holder._xscale = 200; holder._yscale = 200;", 8,
         {{30, 50, Qt::red}, {50, 50, Qt::blue}, {70, 50, Qt::white}, {30, 90, Qt::white}}},
        // A quarter turn with the holder at x = 100: (x, y) shows at (100 - y, x).
        {"a turned parent", "holder._rotation = 90; holder._x = 100;", 8,
         {{75, 15, Qt::red}, {75, 25, Qt::blue}, {75, 35, Qt::white}, {55, 15, Qt::white}}},
        // A mask over x < 25: what shows is in the window and the mask both.
        {"a mask", "createEmptyMovieClip(\"m\", 2); box(m, 0x00FF00, 0, 0, 25, 100); holder.c.setMask(m);", 8,
         {{15, 20, Qt::red}, {22, 20, Qt::blue}, {27, 20, Qt::white}, {35, 20, Qt::white}, {50, 50, Qt::white}}},
        // The clip as the mask of another: that one shows through the window only.
        {"a mask itself", "createEmptyMovieClip(\"pic\", 3); box(pic, 0x00FF00, 0, 0, 100, 100); pic.setMask(holder.c);",
         8, {{15, 20, Qt::green}, {25, 20, Qt::green}, {35, 20, Qt::white}, {15, 45, Qt::white}}},
        // The root's own: the whole picture moves 20 to the left, only (0, 0) ... (50, 50) shows.
        {"the root", "_root.scrollRect = new flash.geom.Rectangle(20, 0, 50, 50);", 8,
         {{5, 20, Qt::red}, {45, 20, Qt::blue}, {55, 20, Qt::white}, {20, 55, Qt::white}}},
        // BitmapData.draw takes the clip as it shows: its window at the
        // bitmap's origin (the clip's own place aside), its content moved.
        {"BitmapData.draw", "var bd = new flash.display.BitmapData(100, 100, false, 0xFFFFFF); bd.draw(holder.c);"
                            "holder._visible = false; createEmptyMovieClip(\"shot\", 10); shot.attachBitmap(bd, 1);",
         8, {{5, 20, Qt::red}, {15, 20, Qt::blue}, {25, 20, Qt::white}, {5, 35, Qt::white}}},
        // What converts to no whole number counts 0; a window of no area shows
        // nothing, one of far-off corners draws without fault.
        {"a member that is no number", "holder.c.scrollRect = new flash.geom.Rectangle(NaN, 0, 20, 30);", 8,
         {{15, 20, Qt::red}, {25, 20, Qt::red}, {35, 20, Qt::white}}},
        {"a negative width", "holder.c.scrollRect = new flash.geom.Rectangle(40, 0, -20, 30);", 8,
         {{15, 20, Qt::white}, {25, 20, Qt::white}, {50, 50, Qt::white}}},
        {"far-off corners", "holder.c.scrollRect = new flash.geom.Rectangle(-1e9, -1e9, 2e9, 2e9);", 8,
         {{15, 20, Qt::white}, {50, 50, Qt::white}}},
        {"a huge window", "holder.c.scrollRect = new flash.geom.Rectangle(0, 0, 2e9, 2e9);", 8,
         {{15, 20, Qt::red}, {65, 20, Qt::blue}, {5, 20, Qt::white}}},
        // A child moved inside the clip moves within the window.
        {"a child inside", "holder.c.createEmptyMovieClip(\"k\", 5); box(holder.c.k, 0x00FF00, 0, 0, 10, 10);"
                           "holder.c.k._x = 45;", 8,
         {{17, 15, Qt::green}, {12, 15, Qt::red}, {25, 15, Qt::blue}}},
    };
    for (const DrawRow &row : rows) {
        const QString script = QString::fromUtf8(TwoHalves)
                               + (QByteArray(row.script).contains("scrollRect") ? QString() : QString::fromUtf8(Window))
                               + QString::fromUtf8(row.script) + QStringLiteral("stop();");
        const QImage img = renderedScript(script, row.version, StagePixels, background(Qt::white));
        expectSpots(img, row.spots, row.what);
    }
}

TEST(SwfAvm1ScrollRectRules, TakenAwayOrBeforeSwf8TheWholeClipShowsWhereItIs)
{
    // Unmoved, holder.c shows red from x = 10 to 60, blue to 110, 100 high.
    const std::vector<Spot> whole = {
        {15, 20, Qt::red}, {25, 20, Qt::red}, {65, 20, Qt::blue}, {15, 80, Qt::red}, {5, 20, Qt::white}};
    const struct {
        const char *what;
        const char *script;
        int version;
    } rows[] = {
        {"set to undefined", "holder.c.scrollRect = new flash.geom.Rectangle(40, 0, 20, 30);"
                             "holder.c.scrollRect = undefined;", 8},
        {"set to null", "holder.c.scrollRect = new flash.geom.Rectangle(40, 0, 20, 30);"
                        "holder.c.scrollRect = null;", 8},
        {"set to a number", "holder.c.scrollRect = new flash.geom.Rectangle(40, 0, 20, 30);"
                            "holder.c.scrollRect = 3;", 8},
        {"never set", "", 8},
        {"SWF 7", "holder.c.scrollRect = {x: 40, y: 0, width: 20, height: 30};", 7},
        {"SWF 6", "holder.c.scrollRect = {x: 40, y: 0, width: 20, height: 30};", 6},
    };
    for (const auto &row : rows) {
        const QString script =
            QString::fromUtf8(TwoHalves) + QString::fromUtf8(row.script) + QStringLiteral("stop();");
        const QImage img = renderedScript(script, row.version, StagePixels, background(Qt::white));
        expectSpots(img, whole, row.what);
    }
}

TEST(SwfAvm1ScrollRectRules, ATimelineClipCachedOrMaskedAndScaledShowsItsWindowScaled)
{
    // A sprite placed from the timeline at (10, 10) and twice the size: red
    // over its left half, blue over its right. Its window (40, 0, 20, 30)
    // covers (10, 10) ... (50, 70) of the stage, red up to x = 30.
    const struct {
        const char *what;
        int version;
        bool cached, masked; // masked: by a timeline mask over x < 35
        std::vector<Spot> spots;
    } rows[] = {
        {"cached, SWF 8", 8, true, false,
         {{20, 40, Qt::red}, {40, 40, Qt::blue}, {60, 40, Qt::white}, {20, 80, Qt::white}, {5, 40, Qt::white}}},
        {"cached, SWF 10", 10, true, false, {{20, 40, Qt::red}, {40, 40, Qt::blue}, {60, 40, Qt::white}}},
        {"masked", 8, false, true, {{20, 40, Qt::red}, {32, 40, Qt::blue}, {40, 40, Qt::white}, {20, 80, Qt::white}}},
        {"cached and masked", 8, true, true, {{20, 40, Qt::red}, {32, 40, Qt::blue}, {40, 40, Qt::white}}},
    };
    for (const auto &row : rows) {
        const Place3 mask{.depth = 1, .charId = 4, .clipDepth = 2};
        const Place3 placed{
            .depth = 2, .charId = 3, .tx = 200, .ty = 200, .sx = 2, .sy = 2, .name = "c", .cacheAsBitmap = row.cached};
        const QByteArray tagsBefore =
            background(Qt::white) + rectShape(1, Qt::red, 0, 0, 1000, 2000) + rectShape(2, Qt::blue, 1000, 0, 1000, 2000)
            + rectShape(4, Qt::green, 0, 0, 700, 2000) + sprite(3, 1, place(1, 1) + place(2, 2) + showFrame())
            + (row.masked ? mask.bytes() : QByteArray()) + placed.bytes();
        const QImage img = renderedScript(QStringLiteral("c.scrollRect = new flash.geom.Rectangle(40, 0, 20, 30); stop();"),
                                          row.version, StagePixels, tagsBefore);
        expectSpots(img, row.spots, row.what);
    }
}

TEST(SwfAvm1ScrollRectRules, BoundsPointsAndHitsFollowTheWindowOnceTheFrameIsShown)
{
    // A 100 x 50 clip at (10, 0); its window (5, -2, 30, 20) is set in the
    // first frame, taken away in the second: in the frame that sets it the
    // clip still measures as before.
    const QString first = QStringLiteral(
        "createEmptyMovieClip(\"c\", 1); c.beginFill(0); c.moveTo(0, 0); c.lineTo(100, 0); c.lineTo(100, 50);"
        "c.lineTo(0, 50); c.endFill(); c._x = 10;"
        "c.scrollRect = new flash.geom.Rectangle(5, -2, 30, 20); trace(c._width + \" \" + c._height);");
    const QString second = QStringLiteral(
        "trace(c._width + \" \" + c._height);"
        "var b = c.getBounds(c); trace(b.xMin + \" \" + b.xMax + \" \" + b.yMin + \" \" + b.yMax);"
        "b = c.getBounds(_root); trace(b.xMin + \" \" + b.xMax + \" \" + b.yMin + \" \" + b.yMax);"
        "var pt = {x: 5, y: -2}; c.localToGlobal(pt); trace(pt.x + \" \" + pt.y);"
        "pt = {x: 10, y: 10}; c.globalToLocal(pt); trace(pt.x + \" \" + pt.y);"
        "trace(c.hitTest(12, 5, true) + \" \" + c.hitTest(45, 5, true) + \" \" + c.hitTest(45, 5));"
        "c._width = 60; trace(c._xscale + \" \" + c._width);"
        "c.scrollRect = undefined; trace(c._width);");
    const QString third = QStringLiteral("trace(c._width + \" \" + c._height);");
    const QStringList expected = {
        "100 50",            // set, not yet shown
        "30 20",             // the window's size
        "0 30 0 20",         // in its own space: the window
        "5 35 2 22",         // in the root's: through the content's move
        "10 0",              // the window's top left is the clip's origin
        "5 8",
        "true false false",  // beyond the window nothing is hit, drawn or not
        "200 60",
        "60",                // taken away, not yet shown
        "200 50",            // the whole clip again, at the scale set
    };
    EXPECT_EQ(playedFrames({first, second, third}, 8), expected);
}

TEST(SwfAvm1ScrollRectRules, ThePointerPressesOnlyWhatShowsInTheWindow)
{
    // The clip's drawing covers (10, 0) ... (110, 50) of the stage; its window
    // (5, -2, 30, 20) shows the part at (10, 0) ... (40, 20).
    const QString first = QStringLiteral(
        "createEmptyMovieClip(\"c\", 1); c.beginFill(0); c.moveTo(0, 0); c.lineTo(100, 0); c.lineTo(100, 50);"
        "c.lineTo(0, 50); c.endFill(); c._x = 10; c.onPress = function () { trace(\"pressed\"); };"
        "c.scrollRect = new flash.geom.Rectangle(5, -2, 30, 20);");
    const QByteArray tags = scriptTag(first, 8) + showFrame() + scriptTag(QStringLiteral("stop();"), 8) + showFrame();
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(movie(tags, StageTwips, StageTwips, 2, 8)));
    p.advance();
    for (const QPointF at : {QPointF(45, 5), QPointF(20, 30), QPointF(12, 5)}) {
        p.pointerMove(at);
        p.pointerPress(at);
        p.pointerRelease(at);
    }
    EXPECT_EQ(r.out, QStringList({"pressed"}));
}
