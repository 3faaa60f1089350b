#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/controls/clsPicture.h"
#include "ui/ensureApplication.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

using namespace vantor;

namespace {
struct Fixture {
    ApplicationFirst app;
    QWidget window;
    PictureBox *box;
    QScrollBar *bar;
    clsFlexGrid grid;
    int selChanges = 0;
    int preDowns = 0;
    bool cancelPress = false;
    Fixture(std::initializer_list<std::pair<const char *, int>> cols = {{"A", 50}, {"B", -1}}, int height = 100)
    {
        window.resize(300, 200);
        box = new PictureBox(&window);
        box->setGeometry(0, 0, 200, height);
        box->setBackColor(vbRGB(255, 255, 255));
        bar = new QScrollBar(Qt::Vertical, box);
        bar->resize(16, height);
        for (auto [t, w] : cols)
            grid.AddColItem(QString::fromLatin1(t), w, 0);
        grid.CellBackColor = vbRGB(255, 255, 255);
        grid.CellForeColor = 0;
        grid.setVScrollBar(bar);
        grid.setPictureBox(box);
        window.show();
        // The window in front, as the person using it has it.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QObject::connect(&grid, &clsFlexGrid::SelChange, [this] { ++selChanges; });
        QObject::connect(&grid, &clsFlexGrid::PreMouseDown, [this](int, int, float, float, bool, bool &cancel) {
            ++preDowns;
            cancel = cancelPress;
        });
    }
    void rows(int n)
    {
        for (int i = 0; i < n; ++i)
            grid.AddItem(QStringLiteral("r%1\tx").arg(i));
    }
    void press(int x, int y, Qt::KeyboardModifiers m = {})
    {
        QTest::mousePress(box, Qt::LeftButton, m, QPoint(x, y));
        QTest::mouseRelease(box, Qt::LeftButton, m, QPoint(x, y));
    }
    const QImage &img() { return box->image(); }
};
} // namespace

TEST(clsFlexGrid, RowsSelectionAndShifts)
{
    Fixture f;
    EXPECT_EQ(f.grid.Rows(), 0);
    EXPECT_EQ(f.grid.row(), 0);
    f.grid.AddItem(QStringLiteral("a\tb"));
    EXPECT_EQ(f.grid.Rows(), 1);
    EXPECT_EQ(f.grid.TextMatrix(0, 1), QStringLiteral("b"));
    EXPECT_EQ(f.selChanges, 1);
    f.rows(4);
    EXPECT_EQ(f.selChanges, 1);
    EXPECT_EQ(f.grid.row(), 0);

    f.grid.setRow(0); // unchanged: nothing
    EXPECT_EQ(f.selChanges, 1);
    f.grid.setRow(99);
    EXPECT_EQ(f.grid.row(), 4);
    f.grid.setRow(-3);
    EXPECT_EQ(f.grid.row(), 0);
    EXPECT_EQ(f.selChanges, 3);

    struct Shift {
        int row, sel, delta, rows, wantRow, wantSel;
    } shifts[] = {{1, 2, -3, 5, 0, 1}, {2, 3, 2, 4, 2, 3}, {0, 0, 1, 5, 1, 1}, {3, 1, -1, 5, 2, 0}};
    for (const Shift &s : shifts) {
        Fixture g;
        g.rows(s.rows);
        g.grid.setRow(s.row);
        g.grid.setRowSel(s.sel);
        const int before = g.selChanges;
        g.grid.SelShift(s.delta);
        EXPECT_EQ(g.grid.row(), s.wantRow) << s.row << "," << s.sel << " by " << s.delta;
        EXPECT_EQ(g.grid.RowSel(), s.wantSel);
        EXPECT_EQ(g.selChanges, before + 1);
    }

    // Twips for the owner: with row 5 and RowSel 2.
    Fixture h;
    h.rows(8);
    h.grid.setRow(5);
    h.grid.setRowSel(2);
    EXPECT_EQ(h.grid.SelTop(), (2 * 16 + 16) * 15);
    EXPECT_EQ(h.grid.SelBottom(), (6 * 16 + 16) * 15);
    EXPECT_EQ(h.grid.SelHeight(), 4 * 16 * 15);

    // Removing a row above the selection moves it up; the only row leaves none.
    h.selChanges = 0;
    h.grid.RemoveItem(0);
    EXPECT_EQ(h.grid.row(), 4);
    EXPECT_EQ(h.grid.RowSel(), 1);
    EXPECT_EQ(h.selChanges, 1);
    Fixture one;
    one.rows(1);
    one.grid.RemoveItem(0);
    EXPECT_EQ(one.grid.Rows(), 0);
}

TEST(clsFlexGrid, HitTestsAndMinWidth)
{
    Fixture f({{"a", 31}, {"b", 51}, {"c", -1}});
    f.rows(4);
    EXPECT_EQ(f.grid.MinWidth(), 81);
    f.box->setBorder(true);
    EXPECT_EQ(f.grid.MinWidth(), 83);
    struct Case {
        double y;
        int row, where;
    } cases[] = {{16, 0, 1}, {19, 0, 1}, {20, 0, 2}, {27, 0, 3}, {28, 0, 4}, {31, 0, 4},
                 {36, 1, 2}, {40, 1, 3}, {90, 4, 4}, {5, -1, 1}};
    for (const Case &c : cases) {
        EXPECT_EQ(f.grid.GetRow(c.y), c.row) << c.y;
        EXPECT_EQ(f.grid.CheckRow(c.y), c.where) << c.y;
    }
}

TEST(clsFlexGrid, PressesSelectAndAskFirst)
{
    Fixture f;
    f.rows(4);
    f.press(10, 16 + 6 * 16 + 3); // 3 rows below the last
    EXPECT_EQ(f.grid.row(), 3);
    EXPECT_EQ(f.preDowns, 0);
    f.press(10, 5); // the title row: the first visible row
    EXPECT_EQ(f.grid.row(), 0);
    EXPECT_EQ(f.preDowns, 0);

    Fixture g;
    g.rows(8);
    g.grid.setRow(2);
    g.selChanges = 0;
    g.press(10, 16 + 5 * 16 + 4, Qt::ShiftModifier);
    EXPECT_EQ(g.grid.row(), 2);
    EXPECT_EQ(g.grid.RowSel(), 5);
    EXPECT_EQ(g.preDowns, 1);
    EXPECT_EQ(g.selChanges, 1);

    g.cancelPress = true;
    g.press(10, 16 + 1 * 16 + 4);
    EXPECT_EQ(g.grid.row(), 2);
    EXPECT_EQ(g.grid.RowSel(), 5);
}

TEST(clsFlexGrid, KeysMoveTheCurrentRow)
{
    Fixture f;
    f.rows(3);
    f.press(10, 16 + 4); // a click on the first row gives the grid the keys
    ASSERT_TRUE(f.box->hasFocus());
    EXPECT_EQ(f.grid.row(), 0);
    QTest::keyClick(f.box, Qt::Key_Down);
    QTest::keyClick(f.box, Qt::Key_Down);
    QTest::keyClick(f.box, Qt::Key_Down);
    EXPECT_EQ(f.grid.row(), 2);
    QTest::keyClick(f.box, Qt::Key_Up, Qt::ShiftModifier); // with a modifier: no move
    EXPECT_EQ(f.grid.row(), 2);
    QTest::keyClick(f.box, Qt::Key_Up);
    EXPECT_EQ(f.grid.row(), 1);
}

TEST(clsFlexGrid, GridLinesFromTheLayout)
{
    Fixture f;
    f.grid.blRowSelectDisp = false;
    f.rows(2);
    const QImage &img = f.img();
    const QRgb title = qRgb(0, 192, 0), black = qRgb(0, 0, 0), grey = qRgb(192, 192, 192), below = qRgb(128, 128, 128);
    EXPECT_FALSE(f.bar->isVisible()); // 2 rows fit: no bar, full width
    // Title fill (0,0)-(200,15), the line under the titles at y 15, the
    // column line at x -1 + 50 = 49.
    EXPECT_EQ(img.pixel(2, 2), title);
    EXPECT_EQ(img.pixel(199, 14), title);
    EXPECT_EQ(img.pixel(120, 15), black);
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(img.pixel(49, y), black) << y;
    for (int y = 16; y < 47; ++y)
        EXPECT_EQ(img.pixel(49, y), grey) << y;
    EXPECT_EQ(img.pixel(120, 31), grey);  // between rows 0 and 1
    EXPECT_EQ(img.pixel(120, 47), black); // under the last row
    EXPECT_EQ(img.pixel(120, 48), below);
    EXPECT_EQ(img.pixel(199, 99), below);

    // One row more than fits shows the bar and narrows the rows by its width.
    f.rows(5);
    EXPECT_TRUE(f.bar->isVisible());
    EXPECT_EQ(f.img().pixel(120, 15), black);
    EXPECT_EQ(f.img().pixel(183, 15), black);
    EXPECT_NE(f.img().pixel(185, 15), black);
}

TEST(clsFlexGrid, TreeLinesIconsAndRowColours)
{
    Fixture f({{"<FORE>", 0}, {"T", 40}, {"<ICON>", 0}, {"<ROOT>", 0}, {"<SHFT>", 0}, {"N", -1}});
    f.grid.blRowSelectDisp = false;
    clsPicture strip;
    strip.CreateDDB(26, 13, vbRGB(255, 0, 255));
    GdiPainter(*strip.hDC()).fillRect(13, 0, 26, 13, vbRGB(0, 0, 200));
    GdiPainter(*strip.hDC()).fillRect(14, 1, 25, 12, vbRGB(0, 200, 0));
    strip.CreateMask(vbRGB(255, 0, 255));
    clsFlexGrid::setSymbolIcons(&strip);
    f.grid.AddItem(QStringLiteral("255\tt\t1\t1,0\t2\t"));
    const QImage &img = f.img();
    // The type text takes the row colour red; the name column starts at x 39.
    bool red = false;
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 39; ++x)
            red |= img.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(red);
    // "1,0": a full dotted line at 39 + 8, then at 39 + 22 a line over 7
    // pixels and a horizontal one over 7 from y + 7.
    const QRgb tree = qRgb(128, 128, 128);
    std::set<std::pair<int, int>> want, got;
    for (int y = 16; y < 31; ++y)
        if ((47 + y) % 2 == 0)
            want.insert({47, y});
    for (int y = 16; y < 23; ++y)
        if ((61 + y) % 2 == 0)
            want.insert({61, y});
    for (int x = 61; x < 68; ++x)
        if ((x + 23) % 2 == 0)
            want.insert({x, 23});
    for (int y = 16; y < 31; ++y)
        for (int x = 40; x < 70; ++x)
            if (img.pixel(x, y) == tree)
                got.insert({x, y});
    EXPECT_EQ(got, want);
    // Indented by 2 × 14, the icon at 39 + 28 + 2, 16 + 1 from the strip's
    // second cell, border blue.
    EXPECT_EQ(img.pixel(69, 17), qRgb(0, 0, 200));
    EXPECT_EQ(img.pixel(70, 18), qRgb(0, 200, 0));
    EXPECT_EQ(img.pixel(81, 29), qRgb(0, 0, 200));
    EXPECT_EQ(img.pixel(82, 20), qRgb(255, 255, 255));
    qint32 row = -1, col = -1, icon = -1;
    EXPECT_TRUE(f.grid.CheckIcon(73, 20, row, col, icon));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 5);
    EXPECT_EQ(icon, 1);
    EXPECT_FALSE(f.grid.CheckIcon(60, 20, row, col, icon));

    // On a selected row the row colour is ignored.
    f.grid.blRowSelectDisp = true;
    f.grid.Refresh();
    red = false;
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 39; ++x)
            red |= f.img().pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_FALSE(red);
    clsFlexGrid::setSymbolIcons(nullptr);
}

TEST(clsFlexGrid, DropIndicatorIsDrawnOnceAndErasedOnLeave)
{
    Fixture f;
    f.rows(3);
    QObject::connect(&f.grid, &clsFlexGrid::PreDragOver,
                     [](QObject *, float, float, int, bool &use) { use = true; });
    const QImage before = f.img().copy();
    // Lower quarter of row 0: a line of width 3 at 16 + 16 - 3 = 29.
    f.grid.DragOver(nullptr, 50, 16 + 13, 2);
    EXPECT_EQ(f.grid.indicatorKind(), 1);
    EXPECT_EQ(f.grid.indicatorY(), 29);
    for (int y = 27; y <= 31; ++y) {
        const QRgb want = (y >= 28 && y <= 30) ? (before.pixel(100, y) ^ 0xAAAAAA) | 0xFF000000 : before.pixel(100, y);
        EXPECT_EQ(f.img().pixel(100, y), want) << y;
    }
    const QImage drawn = f.img().copy();
    f.grid.DragOver(nullptr, 50, 16 + 14, 2); // same quarter: nothing new
    EXPECT_EQ(f.img(), drawn);
    f.grid.DragOver(nullptr, 50, 16 + 8, 2); // the middle: a box over the row
    EXPECT_EQ(f.grid.indicatorKind(), 2);
    f.grid.DragOver(nullptr, 50, 16 + 8, 1); // leave
    EXPECT_EQ(f.grid.indicatorKind(), 0);
    EXPECT_EQ(f.img(), before);
}

TEST(clsFlexGrid, HoveringTheTitlesInvertsOne)
{
    Fixture f;
    f.rows(1);
    f.grid.blColSelect = true;
    QMouseEvent over(QEvent::MouseMove, QPointF(100, 5), f.box->mapToGlobal(QPointF(100, 5)), Qt::NoButton,
                     Qt::NoButton, {});
    QApplication::sendEvent(f.box, &over);
    EXPECT_TRUE(f.grid.blColForcus);
    EXPECT_EQ(f.grid.ColForcusIndex, 1);
    EXPECT_EQ(f.img().pixel(60, 2), qRgb(0, 0, 0)); // the title fill inverted
    EXPECT_EQ(f.img().pixel(3, 2), qRgb(0, 192, 0));
    QMouseEvent off(QEvent::MouseMove, QPointF(100, 40), f.box->mapToGlobal(QPointF(100, 40)), Qt::NoButton,
                    Qt::NoButton, {});
    QApplication::sendEvent(f.box, &off);
    EXPECT_FALSE(f.grid.blColForcus);
    EXPECT_EQ(f.img().pixel(60, 2), qRgb(0, 192, 0));
}

// The cells a user reads after each way of writing them: whole rows added,
// inserted and replaced, single cells set past the row's end, a cell whose
// text holds a tab.
TEST(clsFlexGrid, CellsReadBackAsTheyWereWritten)
{
    Fixture f;
    f.grid.AddItem(QStringLiteral("1\tone\tfirst"));
    f.grid.AddItem(QStringLiteral("3\tthree"));
    f.grid.AddItem(QStringLiteral("2\ttwo"), 1);    // inserted between
    f.grid.AddItem(QStringLiteral("9\tnine"), 7);   // past the end: rows between are empty
    f.grid.setTextMatrix(2, 4, QStringLiteral("far"));
    f.grid.setTextMatrix(0, 1, QStringLiteral("a\tb"));
    f.grid.setClip(1, QStringLiteral("20"));         // the cells after the clip stay
    struct Cell {
        int row, column;
        const char *text;
    } cells[] = {{0, 0, "1"},  {0, 1, "a\tb"}, {0, 2, "first"}, {1, 0, "20"}, {1, 1, "two"}, {2, 0, "3"},
                 {2, 3, ""},   {2, 4, "far"},  {2, 5, ""},      {5, 0, ""},   {7, 1, "nine"}, {8, 0, ""},
                 {0, 99, ""}};
    for (const Cell &c : cells)
        EXPECT_EQ(f.grid.TextMatrix(c.row, c.column), QString::fromUtf8(c.text)) << c.row << "," << c.column;
    EXPECT_EQ(f.grid.Rows(), 8);

    // A row of empty cells is still a row; clearing leaves none.
    Fixture g;
    g.grid.AddItem(QStringLiteral("\t"));
    EXPECT_EQ(g.grid.Rows(), 1);
    g.grid.Clear();
    EXPECT_EQ(g.grid.Rows(), 0);
    EXPECT_EQ(g.grid.TextMatrix(0, 0), QString());
}

// Rows made when read give the same cells and the same picture as the same
// rows added one by one, only the rows read are made, and the edits after
// (a cell set, a row added at the end, one inserted or removed) read back
// alike on both grids.
TEST(clsFlexGrid, RowsMadeWhenReadReadAsRowsAdded)
{
    const auto rowText = [](qint32 r) { return QStringLiteral("%1\tname %1\tｺﾏ動画").arg(r); };
    constexpr qint32 Count = 20000;
    Fixture added({{"A", 50}, {"B", 60}, {"C", -1}}), made({{"A", 50}, {"B", 60}, {"C", -1}});
    added.grid.setBlUpdate(false); // drawn once filled, as the library window fills it
    for (qint32 r = 0; r < Count; ++r)
        added.grid.AddItem(rowText(r));
    added.grid.setBlUpdate(true);
    std::set<qint32> asked;
    made.grid.setRowSource(Count, [&](qint32 r) {
        asked.insert(r);
        return rowText(r);
    });
    EXPECT_EQ(made.grid.Rows(), Count);
    EXPECT_EQ(made.img(), added.img());
    // Only the rows in view were made, for the picture.
    ASSERT_FALSE(asked.empty());
    EXPECT_LT(*asked.rbegin(), 20);

    const auto sameCells = [&](const char *step) {
        ASSERT_EQ(made.grid.Rows(), added.grid.Rows()) << step;
        for (qint32 r : {0, 1, 2, 5000, Count - 1, made.grid.Rows() - 1})
            for (qint32 c = 0; c < 4; ++c)
                EXPECT_EQ(made.grid.TextMatrix(r, c), added.grid.TextMatrix(r, c)) << step << " " << r << "," << c;
    };
    sameCells("made");
    for (Fixture *f : {&added, &made}) {
        f->grid.setTextMatrix(1, 1, QStringLiteral("a\tb"));
        f->grid.setClip(5000, QStringLiteral("x"));
        f->grid.AddItem(QStringLiteral("last\tone"));
    }
    sameCells("set and added");
    EXPECT_EQ(made.grid.Rows(), Count + 1);
    EXPECT_LT(asked.size(), 100u);
    for (Fixture *f : {&added, &made}) {
        f->grid.AddItem(QStringLiteral("between"), 2);
        f->grid.RemoveItem(0);
    }
    sameCells("inserted and removed");
    added.grid.Refresh();
    made.grid.Refresh();
    EXPECT_EQ(made.img(), added.img());
}

// A cell's text sits by its column's alignment: from the left edge, against
// the right edge, or centred; an empty cell leaves its ground as it is.
TEST(clsFlexGrid, CellTextsSitByTheirColumnsAlignment)
{
    struct Case {
        qint32 alignment;
        const char *name;
    };
    const QString text = QStringLiteral("WW");
    constexpr int CellLeft = 50, CellWidth = 100, Slack = 3; // column B spans x 50 to 149
    for (const Case c : {Case{0, "left"}, Case{1, "right"}, Case{2, "centred"}}) {
        Fixture f({{"A", 50}, {"B", CellWidth}, {"C", -1}});
        f.grid.blRowSelectDisp = false;
        f.grid.setColAlignment(1, c.alignment);
        f.grid.AddItem(QStringLiteral("\t") + text + QStringLiteral("\t"));
        const QImage &img = f.img();
        // The row's ink: its black pixels between the column lines.
        int first = -1, last = -1;
        for (int x = CellLeft + 1; x < CellLeft + CellWidth - 1; ++x)
            for (int y = 17; y < 31; ++y)
                if (img.pixel(x, y) == qRgb(0, 0, 0)) {
                    first = first < 0 ? x : first;
                    last = x;
                }
        ASSERT_GE(first, 0) << c.name;
        const int width = QFontMetrics(f.box->font()).horizontalAdvance(text);
        if (c.alignment == 0)
            EXPECT_NEAR(first, CellLeft + 1, Slack) << c.name;
        else if (c.alignment == 1)
            EXPECT_NEAR(last, CellLeft + CellWidth - 2, Slack) << c.name;
        else
            EXPECT_NEAR((first + last) / 2, CellLeft + CellWidth / 2, Slack) << c.name;
        EXPECT_LE(last - first + 1, width) << c.name;
        // Column C's cell is empty: its ground is the cells' colour throughout.
        for (int x = CellLeft + CellWidth + 1; x < 180; ++x)
            EXPECT_EQ(img.pixel(x, 24), qRgb(255, 255, 255)) << c.name << " " << x;
    }
}
