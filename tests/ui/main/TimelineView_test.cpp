// The layer table and the timeline in the started window: the header band
// and the ruler, the background row after New, the line scale and time
// mode, folders, selection codes and the selected-frames label, the cells
// of the rows, and the start-frame and frame-count boxes with their ranges
// and undo steps.
#include "TimelineFixture.h"
#include "WaitFor.h"
#include "ui/MenuPath.h"

#include "../../model/timeline/LayerFixtures.h"
#include "foundation/LayerIconPictures.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsUndoRedo.h"
#include "project/ProjectFile.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/main/KeyFrameEditPanel.h"
#include "ui/main/MainMenus.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

using namespace vantor;
using namespace vantor::testing;

namespace {
// Checks the started window by reading single pixels of the table's and the timeline's pictures
// and comparing them with these colours, which carry no alpha byte, so pictures read directly are
// masked with 0xFFFFFF first. The probe points follow from two measures: rows start at y = 26
// under the header and are 18 high, giving tops 26, 44, 62, and frame f covers x = (f - 1) * cell
// to f * cell - 1, its last column being the border. A change to the row height or the header
// moves nearly all the probes.
constexpr QRgb HeaderGreen = 0x00C000;
constexpr QRgb RulerGreen = 0xC0FFC0;
constexpr QRgb Black = 0x000000;
constexpr QRgb TenthLine = 0x4F4F4F;
constexpr QRgb KeyRed = 0xFF0000;
constexpr QRgb TweenBody = 0xFFCFCF;
constexpr QRgb PlainBody = 0xCFCFCF;
constexpr QRgb SelectedKey = 0x8080FF;
constexpr QRgb FolderGreen = 0x008000;

// Both ends of the rectangle are included, as QRect's right() and bottom() are the last pixel
// inside: QRect(0, 0, 176, 26) reads x 0 to 175 and y 0 to 25. The rectangle is not clipped to the
// picture, so callers keep it inside.
int countIn(const QImage &image, const QRect &r, const std::function<bool(QRgb)> &test)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(at(image, x, y));
    return n;
}

// The count only tells the folder how many of the layers after it belong to it. The caller has to
// put that many layers directly behind it in the list.
std::shared_ptr<clsLayer> folderLayer(qint32 count, bool open)
{
    auto f = test::layerOf(std::make_shared<PseudoSymbol>(16), {{1, 1}});
    f->Folder()->setFolderName(QStringLiteral("フォルダ"));
    f->Folder()->setLayerCount(count);
    f->Folder()->setExpand(open);
    return f;
}

// Key events need a window that has the focus. Processing the pending events here lets the
// activation arrive before the test starts to click and type.
void activate(QWidget &w)
{
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

class TimelineView : public TimelineWindowTest {
protected:
    // A table of the given inner width.
    void tableWidth(frmMain &w, int width)
    {
        // The splitter is placed in window coordinates, so the table's left edge is added to the
        // wanted width.
        w.moveSplitter(2, w.picDataTbl()->x() + width);
    }
};
} // namespace

// A new project holds a single layer, the background, so its row is the first one under the
// header.
TEST_F(TimelineView, AfterNewTheHeaderTheRulerAndTheBackgroundRow)
{
    frmMain &w = begin();
    tableWidth(w, 300);
    ASSERT_EQ(w.picDataTbl()->innerWidth(), 300);
    const QImage table = w.picDataTbl()->image();
    EXPECT_EQ(at(table, 2, 2), HeaderGreen);
    EXPECT_EQ(at(table, 120, 26), Black) << "the band's closing line";
    for (int x : {177, 193, 244, 268})
        for (int y = 0; y <= 25; ++y)
            EXPECT_EQ(at(table, x, y), Black) << x << "," << y;
    EXPECT_EQ(at(table, 290, 3), HeaderGreen) << "no divider after the ID column";
    // The four captions: dark text inside each column's band.
    const auto dark = [](QRgb c) { return c != HeaderGreen && qGreen(c) < 96; };
    // The rectangles stop short of the black dividers at 177, 193, 244 and 268, which would count
    // as dark themselves. The limit of 96 is half the band's green of 192, so faint edge pixels of
    // the letters are left out. The column from 177 to 193 has no caption: the visibility box sits
    // there.
    for (const QRect &r : {QRect(0, 0, 176, 26), QRect(195, 0, 48, 26), QRect(246, 0, 21, 26), QRect(270, 0, 30, 26)})
        EXPECT_GT(countIn(table, r, dark), 5) << r.x();
    EXPECT_EQ(w.chkLayerVisible()->geometry().topLeft(), QPoint(179, 6));

    const QImage ruler = w.picTimeLine()->image();
    EXPECT_EQ(at(ruler, 2, 2), RulerGreen);
    EXPECT_EQ(at(ruler, 2, 26), Black);
    EXPECT_EQ(w.chkTimeMode()->text(), QStringLiteral("時間表示"));
    // right() is the last column inside the box, so the box ends flush with the timeline's inner
    // edge.
    EXPECT_EQ(w.chkTimeMode()->geometry().right(), w.picTimeLine()->innerWidth() - 1);

    // The background row: picture 104 in the visibility column, its colour box.
    const auto &layers = *w.colEditLayer();
    ASSERT_EQ(layers.Count(), 1);
    EXPECT_EQ(layers.Item(1)->Top(), 26);
    // The picture is centred in a cell 17 wide and 18 high whose corner is (177, 27), one pixel
    // below the row's top of 26. One 13 pixels wide would start at 177 + 4 / 2 = 179.
    const QImage &picture = LayerIconPictures()[3];
    ASSERT_FALSE(picture.isNull());
    const int px = 177 + (17 - picture.width()) / 2, py = 27 + (18 - picture.height()) / 2;
    int same = 0;
    // Pixels less than half opaque count as matching without a look at the table, since the row's
    // ground shows there. The sum can therefore reach the full area of the picture.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            same += qAlpha(picture.pixel(x, y)) < 128 || at(table, px + x, py + y) == (picture.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(same, picture.width() * picture.height());
    const auto ground = layers.Item(1)->Object(1)->ObjectAs<clsObjBackGround>();
    ASSERT_TRUE(ground);
    EXPECT_EQ(at(table, 1, 29), 0x646464u) << "the box's border";
    EXPECT_EQ(at(table, 6, 34), toRgb(ground->BackColor()) & 0xFFFFFF);
    // The label reads as the frame and, in brackets, how many frames are selected.
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("1[1]"));
    saveShot(w, QStringLiteral("after-new"));
}

// Frame 10 ends at x = 10 * 5 - 1 = 49 with five pixels a frame and at 99 with ten. At the wider
// scale x = 49 is the border of frame 5, which must not have the colour of a tenth frame.
TEST_F(TimelineView, TheLineScaleAndTimeModeRedrawTheRuler)
{
    frmMain &w = begin();
    const QImage before = w.picTimeLine()->image();
    EXPECT_EQ(at(before, 49, 30), TenthLine) << "frame 10's border at five pixels a frame";
    setLineScale(w, 10);
    const QImage wider = w.picTimeLine()->image();
    EXPECT_EQ(at(wider, 99, 30), TenthLine);
    EXPECT_NE(at(wider, 49, 30), TenthLine);
    EXPECT_EQ(at(wider, 99, 20), Black) << "the ruler's long tick";
    // A page is the number of whole frames that fit; the integer division drops a cell cut off at
    // the right.
    EXPECT_EQ(w.hscTimeLine()->pageStep(), w.picTimeLine()->innerWidth() / 10);

    setLineScale(w, 5);
    // At 12 frames a second and 5 pixels a frame a second is 60 pixels wide, so the second lines
    // fall on x = 59 and 119. The rate is set before the click because the picture is taken
    // straight after it.
    w.project().setProjectFrameRate(12);
    clickTimeMode(w);
    ASSERT_TRUE(w.chkTimeMode()->isChecked());
    const QImage timed = w.picTimeLine()->image();
    for (int y = 0; y <= 25; ++y) {
        EXPECT_EQ(at(timed, 59, y), TimeText) << y;
        EXPECT_EQ(at(timed, 119, y), TimeText) << y;
        EXPECT_EQ(at(timed, 0, y), RulerGreen) << y;
    }
    const auto ink = [](QRgb c) { return c == TimeText; };
    EXPECT_GT(countIn(timed, QRect(1, 0, 30, 26), ink), 5) << "0:00 from x = 1";
    EXPECT_GT(countIn(timed, QRect(60, 0, 30, 26), ink), 5) << "0:01 from x = 60";
    // Columns 30 to 57 lie between the end of the first label and the line at 59. Ink here would
    // mean a label that is too wide or a line in the wrong place.
    EXPECT_EQ(countIn(timed, QRect(30, 0, 28, 26), ink), 0);
    saveShot(*w.picTimeLine(), QStringLiteral("time-ruler"));
}

// The six layers put in and the background make seven, but the closed folder hides items 3 to 5.
// Four rows remain: items 1, 2, 6 and 7, with tops 26, 44, 62 and 80.
TEST_F(TimelineView, FoldersSelectionCodesAndTheSelectedFrames)
{
    frmMain &w = begin();
    auto top = test::layerOf(symbolOf(6, 1), {{1, 5}});
    auto folder = folderLayer(3, false);
    auto below = test::layerOf(symbolOf(6, 2), {{1, 5}});
    putLayers(w, {top, folder, test::layerOf(symbolOf(6, 3), {{1, 2}}), test::layerOf(symbolOf(6, 4), {{1, 2}}),
                  test::layerOf(symbolOf(6, 5), {{1, 2}}), below});
    LayerCollection &layers = *w.colEditLayer();
    ASSERT_EQ(layers.Count(), 7);
    // The selection is written straight into the state, running upwards from layer 6 to layer 1,
    // so the current layer has to be set to match and the table redrawn by hand.
    w.state().SelIndex1 = 6;
    w.state().SelIndex2 = 1;
    w.state().EditLayer = layers.Item(6);
    w.DispDataTbl();
    EXPECT_EQ(top->Top(), 26);
    EXPECT_EQ(folder->Top(), 44);
    EXPECT_EQ(below->Top(), 62);
    // Row 0 marks a layer without a row of its own; shown layers count from 1, so the background
    // is in row 4 although it is item 7.
    EXPECT_EQ(layers.Item(3)->row(), 0);
    EXPECT_EQ(layers.Item(7)->row(), 4);
    // These are positions in the layer list, not row numbers: the last one is 7 with only four
    // rows on screen.
    EXPECT_EQ(w.DispTopIndex(), 1);
    EXPECT_EQ(w.DispBottomIndex(), 7);

    // Rows 1 to 5 are in the range (-2), row 6 is current (-1), the background not selected.
    const QImage table = w.picDataTbl()->image();
    // The heights 30, 48, 66 and 84 each lie four pixels below the top of one of the four rows;
    // the last is the background's.
    const QRgb highlight = toRgb(SysColor(13)) & 0xFFFFFF;
    EXPECT_EQ(at(table, 100, 30), highlight);
    EXPECT_EQ(at(table, 100, 48), highlight);
    EXPECT_EQ(at(table, 100, 66), highlight);
    EXPECT_NE(at(table, 100, 84), highlight);
    // Layer 3 is hidden in the closed folder but still counts as selected, because the range goes
    // by list position.
    EXPECT_TRUE(w.IsSelectedRow(3));
    EXPECT_FALSE(w.IsSelectedRow(7));

    // The two ends keep the order in which they were set, while the count is their distance plus
    // one: 7 to 3 gives 5 frames. Moving the first end onto the second leaves a single frame and
    // the short form of the text.
    w.SetSelFrame(0, 7);
    w.SetSelFrame(1, 3);
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("7-3[5]"));
    w.SetSelFrame(0, 3);
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("3[1]"));

    // Opened, the folder's row reads its count and state in green.
    folder->Folder()->setExpand(true);
    // The tops are worked out anew by the redraw. Layer 3 then takes y = 62, where the layer after
    // the folder stood before.
    w.DispDataTbl();
    EXPECT_EQ(layers.Item(3)->Top(), 62);
    const QImage timeline = w.picTimeLine()->image();
    // The first rectangle covers y 45 to 61, the inside of the folder's row, and the second y 27
    // to 43, the row above, where no green text may appear.
    EXPECT_GT(countIn(timeline, QRect(0, 45, 250, 17), [](QRgb c) { return c == FolderGreen; }), 20);
    EXPECT_EQ(countIn(timeline, QRect(0, 27, 250, 17), [](QRgb c) { return c == FolderGreen; }), 0);
    saveShot(w, QStringLiteral("folders"));
}

// With eight pixels a frame the probes fall in known cells: x = 12 is in frame 2 (8 to 15), 31 is
// the last column of frame 4 and so the end of the first span, 35 is in frame 5 (32 to 39) and 50
// in frame 7 (48 to 55).
TEST_F(TimelineView, CellsOfTheCurrentRow)
{
    frmMain &w = begin();
    setLineScale(w, 8);
    auto layer = test::layerOf(symbolOf(6, 1), {{1, 4, false, true}, {5, 9}});
    putLayers(w, {layer});
    w.ChangeSelectIndex(1, 2, 1);
    // Frame 12 lies behind both spans and in none of the probed cells, so the selected frames
    // cannot change the colours that are read there.
    w.SetSelFrame(0, 12);
    w.SetSelFrame(1, 12);
    w.DispDataTbl();
    const QImage img = w.picTimeLine()->image();
    const int mid = 26 + 9;
    EXPECT_EQ(at(img, 3, mid), KeyRed) << "the first key cell";
    EXPECT_EQ(at(img, 12, mid), TweenBody);
    EXPECT_EQ(at(img, 35, mid), SelectedKey) << "the selected span's key cell";
    EXPECT_EQ(at(img, 31, mid), Black);
    EXPECT_EQ(at(img, 50, mid), PlainBody);
    // Frame 10 is past the last span, which ends at 9, so this is the border of an empty cell.
    EXPECT_EQ(at(img, 79, 26 + 5), TenthLine) << "frame 10's border";
    EXPECT_EQ(at(img, 200, 26 + 18), TenthLine) << "the row separator";
}

TEST_F(TimelineView, TheStartAndCountBoxes)
{
    frmMain &w = begin();
    auto layer = test::layerOf(symbolOf(6, 1), {{1, 10}, {21, 30}});
    putLayers(w, {layer});
    w.ChangeSelectIndex(1, 1, 1);
    EXPECT_EQ(w.keyFramePanel().txtSFrame()->text(), QStringLiteral("1"));
    EXPECT_EQ(w.keyFramePanel().txtFrameCnt()->text(), QStringLiteral("10"));
    EXPECT_TRUE(w.keyFramePanel().txtFrameCnt()->isEnabled());
    activate(w);
    // Steps are compared with the number at this point, so entries recorded while the layers were
    // set up do not matter.
    const auto steps = [&] { return w.activeUndoRedo()->EntryCount(); };
    const qint32 first = steps();

    // The start box: 1 to 11 with the next span at 21; 11 moves the span to 11..20.
    QTest::mouseClick(w.keyFramePanel().txtSFrame(), Qt::LeftButton);
    // One number box serves both text boxes and is attached to the one in use. Its limits mean
    // something only after it has moved to the clicked box, hence the wait.
    ASSERT_EVENTUALLY(w.keyFramePanel().numTextBox()->TextObject() == w.keyFramePanel().txtSFrame());
    EXPECT_EQ(w.keyFramePanel().numTextBox()->Min(), 1);
    // The span keeps its ten frames when it moves, so the latest start before the next span at 21
    // is 21 - 10 = 11.
    EXPECT_EQ(w.keyFramePanel().numTextBox()->Max(), 11);
    eraseAndType(w.keyFramePanel().txtSFrame(), QStringLiteral("11"));
    QTest::keyClick(w.keyFramePanel().txtSFrame(), Qt::Key_Return);
    EXPECT_EQ(layer->Object(1)->StartFrame(), 11);
    EXPECT_EQ(layer->Object(1)->endFrame(), 20);
    EXPECT_EQ(steps(), first + 1);
    // The same value again changes nothing.
    QTest::keyClick(w.keyFramePanel().txtSFrame(), Qt::Key_Return);
    EXPECT_EQ(steps(), first + 1);

    // The count box never runs the span into the next one.
    QTest::mouseClick(w.keyFramePanel().txtFrameCnt(), Qt::LeftButton);
    ASSERT_EVENTUALLY(w.keyFramePanel().numTextBox()->TextObject() == w.keyFramePanel().txtFrameCnt());
    // From the new start at 11 there are 21 - 11 = 10 frames up to the next span, so 15 is
    // refused, the count stays at 10 and a message is recorded.
    EXPECT_EQ(w.keyFramePanel().numTextBox()->Max(), 10);
    eraseAndType(w.keyFramePanel().txtFrameCnt(), QStringLiteral("15"));
    QTest::keyClick(w.keyFramePanel().txtFrameCnt(), Qt::Key_Return);
    EXPECT_EQ(layer->Object(1)->DispCount(), 10);
    // Stops the test when there is no message, since back() on an empty list is undefined.
    ASSERT_FALSE(sink->entries.empty());
    EXPECT_EQ(sink->entries.back().text,
              QStringLiteral("設定値は有効範囲を超えています。\r\n[1～10]の数値を入力してください。"));

    // The last span's count: 1 to 32767.
    w.ChangeSelectIndex(1, 2, 1);
    activate(w);
    // Going through the start box enters the count box anew. Without it the wait below could be
    // met by the attachment left over from the first span.
    QTest::mouseClick(w.keyFramePanel().txtSFrame(), Qt::LeftButton);
    QTest::mouseClick(w.keyFramePanel().txtFrameCnt(), Qt::LeftButton);
    ASSERT_EVENTUALLY(w.keyFramePanel().numTextBox()->TextObject() == w.keyFramePanel().txtFrameCnt());
    const qint32 before = steps();
    // One value below the range and one above it. The messages are cleared before each entry so
    // that exactly one can be expected from it.
    for (const char *typed : {"0", "40000"}) {
        sink->entries.clear();
        eraseAndType(w.keyFramePanel().txtFrameCnt(), QString::fromLatin1(typed));
        QTest::keyClick(w.keyFramePanel().txtFrameCnt(), Qt::Key_Return);
        ASSERT_EQ(sink->entries.size(), 1u) << typed;
        EXPECT_EQ(sink->entries[0].text,
                  QStringLiteral("設定値は有効範囲を超えています。\r\n[1～32767]の数値を入力してください。"));
        EXPECT_EQ(sink->entries[0].title, QStringLiteral("数値が異常です"));
        EXPECT_EQ(w.keyFramePanel().txtFrameCnt()->text(), QStringLiteral("10")) << "the last accepted count comes back";
    }
    // Refused entries leave no undo step; the accepted 5 afterwards adds exactly one.
    EXPECT_EQ(steps(), before);
    eraseAndType(w.keyFramePanel().txtFrameCnt(), QStringLiteral("5"));
    QTest::keyClick(w.keyFramePanel().txtFrameCnt(), Qt::Key_Return);
    EXPECT_EQ(layer->Object(2)->DispCount(), 5);
    EXPECT_EQ(steps(), before + 1);
}

// Mainly makes pictures of many kinds of rows together. The bitmap is the fourth layer and all
// three before it are shown, so its top is 26 + 3 * 18 = 80; the layer after the closed folder
// gets row 0.
TEST_F(TimelineView, AMixedProjectsTableAndTimeline)
{
    frmMain &w = begin();
    setLineScale(w, 8);
    auto labels = test::layerOf(std::make_shared<PseudoSymbol>(2), {{1, 9}, {10, 24}});
    labels->Object(1)->ObjectAs<clsObjFrameLabel>()->setLabelName(QStringLiteral("start"));
    labels->Object(2)->ObjectAs<clsObjFrameLabel>()->setLabelName(QStringLiteral("loop"));
    auto actions = test::layerOf(std::make_shared<PseudoSymbol>(10), {{1, 1}, {24, 24}});
    actions->Object(2)->ObjectAs<clsObjFrameAction>()->setComment(QStringLiteral("stop"));
    auto bitmap = test::layerOf(symbolOf(3, 1), {{1, 6, false, true}, {7, 14}, {18, 24, true}});
    bitmap->setLayerName(QStringLiteral("背景画像"));
    auto text = test::layerOf(symbolOf(4, 2), {{3, 20}});
    auto sprite = test::layerOf(symbolOf(7, 3), {{5, 12, false, true}, {13, 24}});
    sprite->setVisible(true, false);
    auto closed = folderLayer(1, false);
    auto hidden = test::layerOf(symbolOf(6, 4), {{1, 3}});
    putLayers(w, {labels, actions, folderLayer(2, true), bitmap, text, sprite, closed, hidden});
    w.ChangeSelectIndex(4, 2, 1);
    // Frames 8 to 11 lie inside the bitmap's selected second span, 7 to 14.
    w.SetSelFrame(0, 8);
    w.SetSelFrame(1, 11);
    w.DispDataTbl();
    EXPECT_EQ(bitmap->Top(), 26 + 3 * 18);
    EXPECT_EQ(hidden->row(), 0);
    saveShot(w, QStringLiteral("mixed-project"));
    // The table and the timeline are separate widgets, so the picture is cut from their common
    // parent over both areas.
    const QRect area = w.picDataTbl()->geometry().united(w.picBackTimeLine()->geometry());
    // Saving a picture does not create missing directories.
    QDir().mkpath(QStringLiteral("/tmp/shots/timeline"));
    w.centralWidget()->grab(area).save(QStringLiteral("/tmp/shots/timeline/mixed-table-timeline.png"));
}

// New is chosen between saving and opening, and the single layer is checked, so the rows seen
// afterwards can only come from the file.
TEST_F(TimelineView, AnOpenedProjectShowsItsRows)
{
    frmMain &w = begin();
    auto labels = test::layerOf(std::make_shared<PseudoSymbol>(2), {{1, 9}, {10, 20}});
    labels->Object(2)->ObjectAs<clsObjFrameLabel>()->setLabelName(QStringLiteral("loop"));
    putLayers(w, {labels, folderLayer(1, false), test::layerOf(std::make_shared<PseudoSymbol>(10), {{1, 1}})});
    const QString path = toStoredPath(dir.filePath(QStringLiteral("rows.vpj")));
    ASSERT_TRUE(SaveProjectFile(w.project(), path));
    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"ファイル(F)", "新規作成(N)"}));
    ASSERT_EQ(w.colEditLayer()->Count(), 1);
    ASSERT_TRUE(w.OpenProject(path));

    const LayerCollection &layers = *w.colEditLayer();
    ASSERT_EQ(layers.Count(), 4);
    EXPECT_EQ(layers.Item(1)->Top(), 26);
    EXPECT_EQ(layers.Item(2)->Top(), 44);
    EXPECT_EQ(layers.Item(3)->row(), 0) << "inside the collapsed folder";
    EXPECT_EQ(layers.Item(4)->Top(), 62);
    const QImage table = w.picDataTbl()->image();
    EXPECT_EQ(at(table, 2, 2), HeaderGreen);
    const QImage timeline = w.picTimeLine()->image();
    // This test does not set the line scale, so the cell width is read from the window. At 5
    // pixels the second label, starting at frame 10, is probed at x = 9 * 5 + 1 = 46.
    const int cell = w.lineScale()->Value();
    EXPECT_EQ(at(timeline, (10 - 1) * cell + 1, 26 + 9), KeyRed) << "the second label's key cell";
    EXPECT_EQ(at(timeline, 2, 2), RulerGreen);
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("1[1]"));
}

namespace {
// Rows of pixels of the timeline as it shows on screen, below y.
int inkedRowsBelow(const QImage &shown, int y, QRgb ground)
{
    // The line y itself is included. A line counts once however many pixels differ, as the inner
    // loop stops at the first, and the ground must be passed without its alpha byte.
    int rows = 0;
    for (int row = y; row < shown.height(); ++row) {
        bool inked = false;
        for (int x = 0; x < shown.width() && !inked; ++x)
            inked = (shown.pixel(x, row) & 0xFFFFFF) != ground;
        rows += inked;
    }
    return rows;
}
} // namespace

TEST_F(TimelineView, RowsGoneAfterTheTimeModeWasSwitchedLeaveNothingBehind)
{
    frmMain &w = begin(QSize(1024, 768));
    // The ground colour is taken near the bottom edge while the background is the only row, so no
    // layer reaches that point.
    const QRgb ground = w.picTimeLine()->image().pixel(5, w.picTimeLine()->image().height() - 2) & 0xFFFFFF;
    std::vector<std::shared_ptr<clsLayer>> add;
    for (const char *name : {"a", "b", "c"}) {
        auto layer = test::layerOf(std::make_shared<PseudoSymbol>(2), {{1, 5}});
        layer->setLayerName(QString::fromLatin1(name));
        add.push_back(layer);
    }
    putLayers(w, add);
    w.ChangeSelectIndex(1, 0, 1);
    w.DispDataTbl();
    LayerCollection &layers = *w.colEditLayer();
    ASSERT_EQ(layers.Count(), 4);

    // "時間表示" ticked and unticked with the mouse.
    clickTimeMode(w);
    // Checked between the two clicks, as two clicks without effect would also end with the box
    // unticked.
    ASSERT_TRUE(w.chkTimeMode()->isChecked());
    clickTimeMode(w);
    ASSERT_FALSE(w.chkTimeMode()->isChecked());

    // The first layer removed through the table's menu.
    QTest::mouseClick(w.picDataTbl(), Qt::RightButton, {}, QPoint(40, layers.Item(1)->Top() + 9));
    QMenu *menu = w.menus().menu(QStringLiteral("mnuDataTbl"));
    ASSERT_TRUE(menu->isVisible());
    QAction *remove = w.menus().action(QStringLiteral("mnuRemoveLayer"));
    // The entry is clicked where it is drawn in the open menu, as a user would do it, and the
    // removal is waited for.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
    ASSERT_EVENTUALLY_EQ(layers.Count(), 3);

    // Below the last row the timeline and the table show their ground only.
    const auto &last = layers.Item(layers.Count());
    // The row height comes from the tops of the last two rows: with tops 26, 44 and 62 the last
    // row ends at 62 + 18 = 80. The search starts one line lower because the row's closing line is
    // at 80.
    const int below = last->Top() + (layers.Count() > 1 ? last->Top() - layers.Item(layers.Count() - 1)->Top() : 20);
    // Grabbing the widget gives what it shows on screen, which image() alone would not prove. The
    // fixed format makes the pixels comparable with the ground colour.
    const QImage shown = w.picTimeLine()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(inkedRowsBelow(shown, below + 1, ground), 0) << "the last row ends with its line at " << below;
    saveShot(*w.picTimeLine(), QStringLiteral("timeline-after-time-mode-and-removal"));

    // The same as a timeline drawn afresh by scrolling.
    const QImage before = w.picTimeLine()->image().copy();
    // One step away and back makes the timeline draw its rows again at the same position, so the
    // two pictures must agree in all pixels.
    const int shownFrom = w.hscTimeLine()->value();
    ASSERT_TRUE(stepScrollBarTo(w.hscTimeLine(), shownFrom + 1));
    ASSERT_TRUE(stepScrollBarTo(w.hscTimeLine(), shownFrom));
    EXPECT_TRUE(w.picTimeLine()->image() == before) << "the rows as a fresh drawing shows them";

    // A sprite of one layer opened after the switch (as the library's
    // "edit sprite" button opens it): only its row shows.
    clickTimeMode(w);
    clickTimeMode(w);
    auto sprite = std::make_shared<clsSymbolData>();
    sprite->setEType(SymbolTypeCode::Sprite);
    sprite->setID(7);
    auto inner = test::layerOf(std::make_shared<PseudoSymbol>(2), {{1, 3}});
    sprite->PropertyAs<clsPropertySprite>()->colLayer()->Add(inner);
    auto &library = *w.project().colSymbol();
    library.Add(sprite);
    // Library positions count from 1, so after adding the sprite its index is the count, and
    // SetLayers opens it by that number.
    sprite->setIndex(library.Count());
    w.SetLayers(library.Count(), 1, 0);
    ASSERT_EQ(w.colEditLayer()->Count(), 1);
    // With a single row there is no second top to measure from, so the height found above is used
    // again: 26 + 18 = 44. The sprite has no background layer, only the one added here.
    const int spriteBelow = w.colEditLayer()->Item(1)->Top() + (below - last->Top());
    const QImage spriteShown = w.picTimeLine()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(inkedRowsBelow(spriteShown, spriteBelow + 1, ground), 0);
    saveShot(*w.picTimeLine(), QStringLiteral("timeline-sprite-after-time-mode"));
}
