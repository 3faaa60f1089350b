// The layer's rows as the main window draws and hits them: the hit tests
// and drag arithmetic on the frames, and the pixels of the drawn rows.
#include "FakeSymbols.h"
#include "LayerFixtures.h"
#include "GuiTestEnvironment.h"

#include "foundation/GdiPainter.h"
#include "foundation/LayerIconPictures.h"
#include "model/timeline/LayerRowServices.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantor {
namespace {

// Initialised at namespace scope so that the environment is registered before the tests start
// running. GoogleTest takes ownership of it and deletes it.
const auto *registered =
    ::testing::AddGlobalTestEnvironment(new test::GuiTestEnvironment("test_model_timeline"));

constexpr qint32 VectorType = 3;
constexpr qint32 SoundType = 5;
// With frame 1 at the left edge, frame f covers x = (f - 1) * 8 to f * 8 - 1. The pixel positions
// in the tests below follow from this.
constexpr qint32 Cell = 8;

using test::SpanSpec;
using test::layerOf;

class LayerRows : public ::testing::Test {
protected:
    // White images let a test tell drawn pixels from untouched ones. The icon pictures are loaded
    // first because the rows draw them and the pixel checks compare against them.
    LayerRows() : table(300, 40, QImage::Format_RGB32), timeline(400, 40, QImage::Format_RGB32)
    {
        table.fill(Qt::white);
        timeline.fill(Qt::white);
        LoadLayerIconPictures();
    }
    // Draws the layer's rows at y 0, frames from 1 in cells of 8 pixels.
    void draw(clsLayer &layer, qint32 selA = 0, qint32 selB = 0, qint32 firstFrame = 1)
    {
        layer.DispRow(table, timeline, 0, firstFrame, Cell, selA, selB);
    }
    // Drops the alpha byte, which an RGB32 image reports as 0xFF, so that colours can be compared
    // as plain 0xRRGGBB.
    QRgb at(const QImage &img, int x, int y) const { return img.pixel(x, y) & 0xFFFFFF; }

    QImage table, timeline;
};

TEST_F(LayerRows, RowBandsAndTheRowsNextY)
{
    // The value returned is the y at which the next row starts. The hit test agrees with it: y 17
    // still belongs to this row and y 18 does not.
    auto layer = layerOf(test::symbol(VectorType, 1), {{1, 5}});
    EXPECT_EQ(layer->DispRow(table, timeline, 0, 1, Cell, 0, 0), 18);
    // y → band: four bands of four pixels, 5 for the last two, 0 outside.
    const std::vector<std::pair<int, int>> bands = {{-1, 0}, {0, 1}, {3, 1}, {4, 2}, {12, 4},
                                                    {15, 4}, {16, 5}, {17, 5}, {18, 0}};
    for (const auto &[y, band] : bands)
        EXPECT_EQ(layer->CheckRow(y), band) << y;
    // A hidden row takes no hits: y 5 was in band 2 a moment ago, and the timeline hit test
    // returns 0 as well.
    layer->SetInVisible();
    EXPECT_EQ(layer->CheckRow(5), 0);
    EXPECT_EQ(layer->CheckBoundsTimeLine(20, 5), 0);
}

TEST_F(LayerRows, TheSelectedSpansEdgesAndBodyUnderThePointer)
{
    auto layer = layerOf(test::symbol(VectorType, 1), {{1, 2}, {3, 5}});
    layer->setSelectIndex(2); // its cells cover x = 16 .. 39
    draw(*layer);
    // The results are 1 for the start edge, 2 for the body and 3 for the end edge. The start edge
    // is the three pixels before the span, 13 to 15. The end edge is the span's last pixel and the
    // two after it, 39 to 41, so the body ends at 38.
    for (int x = 11; x <= 43; ++x) {
        const int expected = x <= 12 ? 0 : x <= 15 ? 1 : x <= 38 ? 2 : x <= 41 ? 3 : 0;
        EXPECT_EQ(layer->CheckBoundsTimeLine(x, 5), expected) << x;
    }
    EXPECT_EQ(layer->CheckBoundsTimeLine(20, 30), 0) << "below the row";

    // A label span can be moved, never resized: its end edge moves it.
    auto labels = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 2}, {3, 5}});
    labels->setSelectIndex(2);
    draw(*labels);
    // On the plain layer above, x 40 is the end edge and x 14 the start edge; on a label layer
    // both give the body.
    EXPECT_EQ(labels->CheckBoundsTimeLine(40, 5), 2);
    EXPECT_EQ(labels->CheckBoundsTimeLine(14, 5), 2);
    // The background's span runs to frame 30, yet a pointer inside it hits nothing.
    EXPECT_EQ(layerOf(std::make_shared<PseudoSymbol>(1), {{1, 30}})->CheckBoundsTimeLine(4, 5), 0);

    EXPECT_EQ(layer->CheckFrame(0), 1);
    // Pixel 23 is the last of frame 3: 23 / 8 = 2, plus 1.
    EXPECT_EQ(layer->CheckFrame(23), 3);
    // Pixel 17 lies in frame 3, the key cell of span 2. Pixel 25 lies in frame 4 of the same span
    // and gives 0, so being inside the span is not enough.
    EXPECT_EQ(layer->GetCursorObjIndex(17), 2);
    EXPECT_EQ(layer->GetCursorObjIndex(25), 0);
}

TEST_F(LayerRows, DraggingASpanKeepsItBetweenItsNeighbours)
{
    struct Case {
        const char *what;
        // Each span is its start and end frame, then whether it is fixed and whether it is
        // tweened.
        std::vector<SpanSpec> spans;
        // The selected index counts from 1, the mode is the number CheckBoundsTimeLine returns,
        // and dx is in pixels.
        qint32 selected, mode, dx, lastFrame;
        // The frames expected after the move. Dragging 20..24 left by 15 cells would start it at
        // 5; a plain neighbour 5..9 stops it at 10, while a fixed one holds only its first frame
        // and lets it reach 6. A fixed last span moved to 30 stretches to the last frame, 100;
        // moved to 110, beyond that frame, it shrinks to the single frame 110. Half a cell, -4
        // pixels, rounds to 0, and -12 pixels, -1.5 cells, rounds to -2, so 20 becomes 18.
        qint32 start, end;
    } cases[] = {
        {"moved left past a plain neighbour", {{5, 9}, {20, 24}}, 2, 2, -15 * Cell, 100, 10, 14},
        {"moved left past a fixed neighbour", {{5, 9, true}, {20, 24}}, 2, 2, -15 * Cell, 100, 6, 10},
        {"moved right past the gap", {{5, 9}, {30, 40}}, 1, 2, 40 * Cell, 100, 25, 29},
        {"a fixed last span moved right runs to the end", {{1, 4}, {20, 24, true}}, 2, 2, 10 * Cell, 100, 30, 100},
        {"a fixed last span moved past the end", {{1, 4}, {20, 24, true}}, 2, 2, 90 * Cell, 100, 110, 110},
        {"a tweened span's end edge stays", {{1, 9, false, true}, {20, 24}}, 1, 3, 5 * Cell, 100, 1, 9},
        {"the end edge stops before the next span", {{1, 9}, {20, 24}}, 1, 3, 30 * Cell, 100, 1, 19},
        {"the end edge never passes the start", {{5, 9}, {20, 24}}, 1, 3, -30 * Cell, 100, 5, 5},
        {"the start edge stops after the previous end", {{1, 9}, {20, 24}}, 2, 1, -30 * Cell, 100, 10, 24},
        {"the start edge never passes the end", {{1, 9}, {20, 24}}, 2, 1, 30 * Cell, 100, 24, 24},
        {"half a cell rounds to even", {{1, 9}, {20, 24}}, 2, 2, -Cell / 2, 100, 20, 24},
        {"a cell and a half rounds to even", {{1, 9}, {20, 24}}, 2, 2, -3 * Cell / 2, 100, 18, 22},
    };
    for (const auto &c : cases) {
        auto layer = layerOf(test::symbol(VectorType, 1), c.spans);
        layer->setSelectIndex(c.selected);
        draw(*layer);
        const auto sel = layer->SelectObject();
        // A pointer on the body, the start edge or the end edge sets the mode.
        const int pointer = c.mode == 1 ? int((sel->StartFrame() - 1) * Cell - 1)
                            : c.mode == 3 ? int(sel->endFrame() * Cell)
                                          : int((sel->StartFrame() - 1) * Cell + 2);
        // MouseEditMove is given no mode, so this hit test has to come before it. The test stops
        // here on a wrong mode, since the frames checked below would then belong to another kind
        // of drag.
        ASSERT_EQ(layer->CheckBoundsTimeLine(pointer, 5), c.mode) << c.what;
        // Notes the pointer and the frames at the start of the drag. The move below is measured
        // from this pointer, which makes the distance exactly c.dx.
        layer->SetMouseEditData(pointer, sel->StartFrame(), sel->endFrame());
        // MouseEditMove writes its result into these two; they start as the span's present frames.
        qint32 start = sel->StartFrame(), end = sel->endFrame();
        layer->MouseEditMove(pointer + c.dx, start, end, c.lastFrame);
        EXPECT_EQ(start, c.start) << c.what;
        EXPECT_EQ(end, c.end) << c.what;
    }
}

TEST_F(LayerRows, ADragAppliesOnlyWhatChanged)
{
    auto layer = layerOf(test::symbol(VectorType, 1), {{1, 4}, {10, 12}});
    layer->setSelectIndex(2);
    draw(*layer);
    // The span 10..12 covers x = 72 to 95, so 75 is on its body.
    ASSERT_EQ(layer->CheckBoundsTimeLine(75, 5), 2);
    layer->SetMouseEditData(75, 10, 12);
    qint32 start = 10, end = 12;
    // Two pixels are a quarter of a cell and round to no move, so nothing is applied and the
    // answer is false. The drag stays usable: the next call still measures from pointer 75.
    EXPECT_FALSE(layer->MouseEditUp(75 + 2, start, end, 50)) << "less than half a cell";
    EXPECT_TRUE(layer->MouseEditUp(75 + 3 * Cell, start, end, 50));
    // Read from the layer's own span, not from the local values, to show that MouseEditUp really
    // moved it: three cells on, 10..12 becomes 13..15.
    EXPECT_EQ(layer->SelectObject()->StartFrame(), 13);
    EXPECT_EQ(layer->SelectObject()->endFrame(), 15);
}

TEST_F(LayerRows, TimelineCellsBodiesAndSelectionInTheirColours)
{
    // A key at 1 with a plain body to 5, a tweened span 8 .. 11 then a span at 12.
    auto layer = layerOf(test::symbol(VectorType, 1), {{1, 5}, {8, 9, false, true}, {12, 14}});
    layer->setSelectIndex(1);
    // Selecting frames 1 to 5 puts the hatch over x = 0 to 39.
    draw(*layer, 1, 5);
    EXPECT_EQ(at(timeline, 10, 18), 0x4F4F4F) << "row separator";
    // A frame's border is the last pixel of its cell: 20 * 8 - 1 = 159 for frame 20 and 151 for
    // frame 19. Frame 20 gets the darker line.
    EXPECT_EQ(at(timeline, 159, 8), 0x4F4F4F) << "frame 20's border";
    EXPECT_EQ(at(timeline, 151, 8), 0xAFAFAF) << "frame 19's border";
    // Inside a body the borders are ticks, whole only for every tenth frame.
    EXPECT_EQ(at(timeline, 79, 8), 0xAFAFAF) << "frame 10's border in the tween";
    // The same column is read twice: the tick is there at y 2 and has ended by y 8, where the
    // body's colour shows.
    EXPECT_EQ(at(timeline, 71, 2), 0xAFAFAF) << "frame 9's tick";
    EXPECT_EQ(at(timeline, 71, 8), 0xFFCFCF) << "below frame 9's tick";
    EXPECT_EQ(at(timeline, 60, 9), 0xFF0000) << "the key cell of frame 8";
    // Pixel 75 is in frame 10, past the span's own end at 9. The tween's colour runs on to the
    // next key at 12.
    EXPECT_EQ(at(timeline, 75, 9), 0xFFCFCF) << "the tweened body";
    EXPECT_EQ(at(timeline, 100, 9), 0xCFCFCF) << "the plain body of the span at 12";
    EXPECT_EQ(at(timeline, 140, 9), 0xFFFFFF) << "after the last span";
    // The selected key cell, under the hatch of the selected frames.
    EXPECT_EQ(at(timeline, 3, 3), 0x8080FF);
    // Counted rather than compared pixel by pixel, because a hatch covers only part of the area.
    // The columns 10 to 37 stay inside frames 2 to 5, clear of the key cell.
    int hatched = 0;
    for (int x = 10; x < 38; ++x)
        for (int y = 1; y < 18; ++y)
            hatched += at(timeline, x, y) == 0x555555;
    EXPECT_GT(hatched, 100) << "the selection's hatch";

    // Dragging lightens the hatch.
    layer->setBlMouseEdit(true);
    layer->ReDrawTimeLine(timeline, 1, 5, 0, 0);
    // Pixel 22 is in frame 3, within the selection, and no longer has the dark hatch colour.
    EXPECT_EQ(at(timeline, 22, 5) == 0x555555, false);

    // Scrolled to frame 11: frame 11's cell begins at x = 0.
    layer->setBlMouseEdit(false);
    // No frames are selected this time, so no hatch hides the colours. With frame 11 first, x 3 is
    // frame 11 and x 11 is frame 12.
    layer->ReDrawTimeLine(timeline, 0, 0, 11, Cell);
    EXPECT_EQ(at(timeline, 3, 9), 0xFFCFCF) << "the end of the tween";
    EXPECT_EQ(at(timeline, 11, 9), 0xFF0000) << "the key cell of frame 12";
}

TEST_F(LayerRows, LayerTableRowShowsNameColumnsAndVisibility)
{
    auto sym = test::symbol(VectorType, 7, QStringLiteral("shape"));
    auto layer = layerOf(sym, {{1, 5}});
    layer->setLayerName(QStringLiteral("layer"));
    draw(*layer);
    // The columns are placed from the right edge of the table: with a width of 300 they begin at x
    // 177, and their separators stand at 177, 193, 244 and 268.
    const int c = table.width() - 123;
    EXPECT_EQ(at(table, 10, 18), 0xC0C0C0) << "row separator";
    for (int x : {c, c + 16, c + 67, c + 91})
        EXPECT_EQ(at(table, x, 5), 0xC0C0C0) << x;
    // The visibility column holds the shown eye.
    const QImage &eye = LayerIconPictures()[1];
    // The picture is centred in a column 17 pixels wide and a row 18 pixels high that starts at y
    // 1.
    const int ex = c + (17 - eye.width()) / 2, ey = 1 + (18 - eye.height()) / 2;
    int same = 0;
    for (int y = 0; y < eye.height(); ++y)
        for (int x = 0; x < eye.width(); ++x)
            same += qAlpha(eye.pixel(x, y)) < 128 || at(table, ex + x, ey + y) == (eye.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(same, eye.width() * eye.height());
    // The name is written left of the columns.
    int ink = 0;
    // Glyph shapes depend on the font, so the test asks for enough dark pixels and not for a
    // certain picture.
    for (int x = 16; x < c; ++x)
        for (int y = 1; y < 18; ++y)
            ink += qGray(table.pixel(x, y)) < 128;
    EXPECT_GT(ink, 10);

    // The three points lie in the visibility column, in the wide column after it and in the name,
    // and each has its own result.
    EXPECT_EQ(layer->CheckBoundsDataTbl(c + 3, 5), 2);
    EXPECT_EQ(layer->CheckBoundsDataTbl(c + 40, 5), 7);
    EXPECT_EQ(layer->CheckBoundsDataTbl(40, 5), 1);

    // Selected: the highlight across the row.
    layer->ReDrawData(table, -2);
    // This point is just right of the separator at c + 16, so the highlight reaches past the name
    // and into the columns.
    EXPECT_EQ(at(table, c + 17, 2), toRgb(SysColor(13)) & 0xFFFFFF);
}

TEST_F(LayerRows, TheBackgroundRowShowsItsPictureWhateverItsFlag)
{
    auto layer = layerOf(std::make_shared<PseudoSymbol>(1), {{1, 30}});
    layer->setVisible(true, false);
    draw(*layer);
    // The background has a picture of its own, centred in the column where other layers have the
    // eye.
    const QImage &picture = LayerIconPictures()[3];
    const int c = table.width() - 123;
    const int px = c + (17 - picture.width()) / 2, py = 1 + (18 - picture.height()) / 2;
    int same = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            same += qAlpha(picture.pixel(x, y)) < 128 ||
                    at(table, px + x, py + y) == (picture.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(same, picture.width() * picture.height());
    // The same point gives 2 on a shape layer.
    EXPECT_EQ(layer->CheckBoundsDataTbl(c + 3, 5), 0) << "the background row takes no clicks";
}

TEST_F(LayerRows, AnOpenFolderRowReadsItsCountInGreen)
{
    auto folder = layerOf(std::make_shared<PseudoSymbol>(16), {{1, 1}});
    folder->Folder()->setLayerCount(3);
    folder->Folder()->setExpand(true);
    draw(*folder);
    // Counts the pixels of the text's pure green. The limit is low because the number depends on
    // the font.
    int green = 0;
    for (int x = 0; x < timeline.width(); ++x)
        for (int y = 1; y < 18; ++y)
            green += at(timeline, x, y) == 0x008000;
    EXPECT_GT(green, 20);
    // The separator runs on to the right edge, far beyond the folder's single frame.
    EXPECT_EQ(at(timeline, 395, 18), 0x4F4F4F);
    EXPECT_EQ(folder->CheckBoundsTimeLine(20, 5), 0);
}

// A sound layer whose stream-start span wants its wave, with the work-file
// services of the main window replaced for the test and put back after.
class SoundWaveRows : public LayerRows {
protected:
    // The services are shared by the whole process, so they are copied before the body changes
    // them. Without that, later tests would run with these replacements.
    SoundWaveRows() : saved(layerRowServices())
    {
        sym->definition.wavRead = true;
        sym->definition.format = 3;
        // 96 levels a second at 12 frames a second are 8 levels a frame, and a frame is 8 pixels
        // wide.
        sym->definition.rate = 8 * 12; // one level a pixel at 12 frames a second
        // Event 2 is the one that both streams and plays.
        layer->Object(1)->ObjectAs<clsObjSound>()->setEEvent(2);
        LayerRowServices &services = layerRowServices();
        services.WaveDisplayOn = [] { return true; };
        services.MovieFrameRate = [] { return 12.0; };
        // The path is in the fixture's temporary folder, which is removed together with the
        // fixture.
        services.SoundWorkFilePath = [this](qint32 n) { return folder.filePath(QStringLiteral("w%1").arg(n)); };
        // Left empty: a row has to manage without a maker until a test sets one.
        services.MakeSoundWorkFile = {};
    }
    // Some replacements hold a pointer to this fixture, so they must be gone before its members
    // are destroyed. The destructor's body runs before that happens.
    ~SoundWaveRows() override { layerRowServices() = saved; }

    // A loud wave: every column spans the row.
    void writeWorkFile(qint32 number) const
    {
        QFile work(layerRowServices().SoundWorkFilePath(number));
        // A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_TRUE(work.open(QIODevice::WriteOnly));
        // 400 levels are more than the span needs: 20 frames of 8 pixels take 160. The file is
        // closed when the function returns, so its content is complete before the next drawing.
        QByteArray levels(400, char(128));
        for (int i = 0; i < levels.size(); i += 2)
            levels[i] = char(255);
        work.write(levels);
    }
    int bluePixels() const
    {
        int n = 0;
        for (int x = 0; x < timeline.width(); ++x)
            for (int y = 1; y < 18; ++y)
                n += at(timeline, x, y) == 0x0000FF;
        return n;
    }
    // Dark text pixels right of the key cell.
    int ink() const
    {
        int n = 0;
        for (int x = 9; x < timeline.width(); ++x)
            for (int y = 1; y < 18; ++y)
                n += qGray(timeline.pixel(x, y)) < 100 && at(timeline, x, y) != 0x0000FF &&
                     at(timeline, x, y) != 0x4F4F4F;
        return n;
    }
    void redraw()
    {
        // Cleared first, or pixels of the previous drawing would be counted again.
        timeline.fill(Qt::white);
        draw(*layer);
    }

    LayerRowServices saved;
    QTemporaryDir folder;
    // Members are built in the order they are declared, and the layer is made from this symbol, so
    // the symbol has to come first.
    std::shared_ptr<test::FakeSymbol> sym = test::symbol(SoundType, 4);
    std::shared_ptr<clsLayer> layer = layerOf(sym, {{1, 20}});
};

TEST_F(SoundWaveRows, AMissingWorkFileIsAskedForAndTheTextShowsUntilItExists)
{
    redraw();
    EXPECT_EQ(bluePixels(), 0) << "nobody to make the work file";
    EXPECT_GT(ink(), 10) << "the span's text instead";

    // A maker that makes it later: the text now, the wave at the next drawing.
    std::vector<std::shared_ptr<TimelineSymbol>> asked;
    // Answering false means that there is no file yet. The symbol is kept so the test can check
    // which one was handed over and how often.
    layerRowServices().MakeSoundWorkFile = [&](const std::shared_ptr<TimelineSymbol> &s) {
        asked.push_back(s);
        return false;
    };
    redraw();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], sym) << "the layer's own symbol";
    EXPECT_EQ(bluePixels(), 0);
    EXPECT_GT(ink(), 10);
    // The file alone is not enough: the row finds it through the number set on the next line.
    writeWorkFile(7);
    sym->definition.wavFileNum = 7;
    redraw();
    EXPECT_EQ(asked.size(), 1u) << "a sound with its work file asks no more";
    EXPECT_GT(bluePixels(), 100);
    // The wave replaces the text; the two are not drawn together.
    EXPECT_EQ(ink(), 0);
}

TEST_F(SoundWaveRows, AWorkFileMadeAtOnceIsDrawnInTheSameRow)
{
    // The number is set during the call, so the row has to read it after the maker returns and not
    // use a value taken before.
    layerRowServices().MakeSoundWorkFile = [this](const std::shared_ptr<TimelineSymbol> &) {
        writeWorkFile(3);
        sym->definition.wavFileNum = 3;
        return true;
    };
    redraw();
    EXPECT_EQ(sym->definition.wavFileNum, 3);
    EXPECT_GT(bluePixels(), 100);
    EXPECT_EQ(ink(), 0);
}

TEST_F(SoundWaveRows, NoWaveWhereTheFileIsGoneTheSoundWantsNoneOrWavesAreOff)
{
    int asked = 0;
    layerRowServices().MakeSoundWorkFile = [&](const std::shared_ptr<TimelineSymbol> &) {
        ++asked;
        return true; // claims a file it never made
    };
    redraw();
    // The maker's true is not enough for a wave: the sound still has no number to find a file by.
    EXPECT_EQ(bluePixels(), 0) << "still no work file number";
    sym->definition.wavFileNum = 9000; // numbered, but no file
    redraw();
    EXPECT_EQ(bluePixels(), 0);
    // A number without a file falls back to the text as well.
    EXPECT_GT(ink(), 10);

    // The file now exists, so a missing file can no longer be what keeps the wave away. With the
    // number back at 0, only wavRead stops the row from asking for a file.
    writeWorkFile(9000);
    sym->definition.wavRead = false;
    sym->definition.wavFileNum = 0;
    asked = 0;
    redraw();
    EXPECT_EQ(asked, 0) << "a sound without a wave asks for no file";
    EXPECT_EQ(bluePixels(), 0);
    // Everything a wave needs is in place again, file included, which leaves the display switch as
    // the only reason for its absence.
    sym->definition.wavRead = true;
    sym->definition.wavFileNum = 9000;
    layerRowServices().WaveDisplayOn = [] { return false; };
    redraw();
    EXPECT_EQ(bluePixels(), 0);
    EXPECT_GT(ink(), 10);
}

TEST_F(LayerRows, LabelTextsRunFromTheKeyToTheNextKey)
{
    auto layer = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 4}, {10, 12}});
    // 24 wide letters need more room than the 72 pixels before the key cell of frame 10, so the
    // text has to be clipped.
    layer->Object(1)->ObjectAs<clsObjFrameLabel>()->setLabelName(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW"));
    draw(*layer);
    auto inkIn = [&](int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            for (int y = 1; y < 18; ++y)
                n += qGray(timeline.pixel(x, y)) < 100 && at(timeline, x, y) != 0x4F4F4F && at(timeline, x, y) != 0xFF0000;
        return n;
    };
    EXPECT_GT(inkIn(9, 60), 20) << "the text after the key cell";
    // Pixels 70 and 71 are the last two of frame 9, directly before the key cell that starts at
    // 72.
    EXPECT_EQ(inkIn(70, 72), 0) << "clipped before the next key cell";
}

TEST_F(LayerRows, ACellLaysOutNoMoreOfATextThanItsWidthCanShow)
{
    // A 60 MB label: the text a cell lays out is bound by the cell, not the label.
    const QString huge(60 * 1024 * 1024, QLatin1Char('W'));
    const struct {
        qint32 pixels;
        // One character a pixel and one more, so 400 pixels allow 401. A width of zero or less
        // allows none.
        qsizetype most;
    } cells[] = {{0, 0}, {-5, 0}, {1, 2}, {400, 401}, {4000, 4001}};
    for (const auto &c : cells) {
        EXPECT_EQ(clsLayer::CellText(huge, c.pixels).size(), c.most) << c.pixels;
        EXPECT_EQ(clsLayer::CellTextLength(c.pixels), c.most) << c.pixels;
    }
    // A text shorter than the limit comes back whole.
    EXPECT_EQ(clsLayer::CellText(QStringLiteral("ab"), 400), QStringLiteral("ab"));
    // A pair of surrogates is never cut in two.
    const QString pairs = QString::fromUcs4(U"\U0001F600\U0001F600\U0001F600");
    // Each of these characters takes two UTF-16 units. Two pixels allow three units, which would
    // split the second pair, so only the first pair is returned.
    EXPECT_EQ(clsLayer::CellText(pairs, 2), pairs.left(2));
}

TEST_F(LayerRows, AHugeLabelDrawsAsItsStartDoes)
{
    auto draws = [&](const QString &name, bool anchor) {
        // The next key at frame 30 starts at x 232, which leaves the label a wide but limited
        // cell.
        auto layer = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 4}, {30, 32}});
        auto *label = layer->Object(1)->ObjectAs<clsObjFrameLabel>().get();
        label->setLabelName(name);
        label->setBlAnchor(anchor);
        timeline.fill(Qt::white);
        draw(*layer);
        // Returned as a separate image, because the next call draws over the same timeline.
        return timeline.copy();
    };
    // The 500 letters of the shorter name are already more than 232 pixels can use, at most 233,
    // so both names must give the same pixels.
    const QString huge = QString(60 * 1024 * 1024, QLatin1Char('W'));
    // With the anchor, the mark is put before the name, so that longer text has to be cut in the
    // same way.
    for (const bool anchor : {false, true})
        EXPECT_TRUE(draws(huge, anchor) == draws(huge.left(500), anchor)) << anchor;
}

TEST_F(LayerRows, Screenshot)
{
    QImage shot(700, 18 * 5, QImage::Format_RGB32);
    shot.fill(Qt::white);
    QImage t(300, 18 * 5, QImage::Format_RGB32), l(400, 18 * 5, QImage::Format_RGB32);
    t.fill(Qt::white);
    l.fill(Qt::white);
    auto labels = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 4}, {10, 12}});
    labels->Object(1)->ObjectAs<clsObjFrameLabel>()->setLabelName(QStringLiteral("start"));
    auto shapes = layerOf(test::symbol(VectorType, 1, QStringLiteral("shape")), {{1, 5}, {8, 9, false, true}, {12, 14}});
    shapes->setLayerName(QStringLiteral("シェイプ"));
    auto folder = layerOf(std::make_shared<PseudoSymbol>(16), {{1, 1}});
    folder->Folder()->setLayerCount(1);
    folder->Folder()->setExpand(true);
    auto background = layerOf(std::make_shared<PseudoSymbol>(1), {{1, 30}});
    // Each row returns the y of the next, so the four rows start at 0, 18, 36 and 54.
    int y = 0;
    y = labels->DispRow(t, l, y, 1, Cell, 0, 0);
    y = shapes->DispRow(t, l, y, 1, Cell, 8, 11);
    y = folder->DispRow(t, l, y, 1, Cell, 0, 0);
    y = background->DispRow(t, l, y, 1, Cell, 0, 0);
    // Each painter is a temporary that ends with its statement. That matters because an image can
    // have only one active painter at a time.
    QPainter(&shot).drawImage(0, 0, t);
    QPainter(&shot).drawImage(300, 0, l);
    // Saving does not create folders, so the path has to exist first.
    QDir().mkpath(QStringLiteral(VANTOR_BINARY_DIR "/screenshots"));
    // Only the saving is checked; the picture itself is there to be looked at.
    EXPECT_TRUE(shot.save(QStringLiteral(VANTOR_BINARY_DIR "/screenshots/layer_rows.png")));
}

} // namespace
} // namespace vantor
