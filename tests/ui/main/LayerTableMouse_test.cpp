// The layer table as a person uses it in the started window: clicks and
// drags select rows, the visibility and folder boxes toggle on release, a
// press on the selected rows drags them (Ctrl copies, Escape cancels) to
// the drop position with one undo step, a double click opens the layer's
// properties, the keys, the table's menu, and library symbols dropped on it.
#include "TimelineFixture.h"

#include "../../model/timeline/LayerFixtures.h"
#include "foundation/LayerIconPictures.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsUndoRedo.h"
#include "ui/main/DragSession.h"
#include "ui/main/EditMovieRender.h"
#include "ui/main/MainMenus.h"
#include "ui/panels/frmLayerProperty.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

using namespace vantor;
using namespace vantor::testing;

namespace {
// Gives a plain row its name, the only thing names() reads to tell rows apart. The name must not
// be empty, or names() would list the row as "bg".
std::shared_ptr<clsLayer> labelLayer(const QString &name)
{
    auto layer = test::layerOf(std::make_shared<PseudoSymbol>(2), {{1, 5}});
    layer->setLayerName(name);
    return layer;
}

// A folder row that owns the count rows listed right after it. The children are not linked here,
// so the caller has to pass them in that order: "F" with count 1 followed by "x" makes x its
// child.
std::shared_ptr<clsLayer> folderLayer(const QString &name, qint32 count, bool open)
{
    auto layer = test::layerOf(std::make_shared<PseudoSymbol>(16), {{1, 1}});
    layer->setLayerName(name);
    layer->Folder()->setLayerCount(count);
    layer->Folder()->setExpand(open);
    return layer;
}

class LayerTableMouse : public TimelineWindowTest {
protected:
    // The given layers above the background, the first one current.
    frmMain &begin(const std::vector<std::shared_ptr<clsLayer>> &add)
    {
        // The window size is fixed because the tests work in table pixels and one of them needs
        // more rows than fit. Rows count from 1 and the background comes last, so begin({a, b})
        // gives a = 1, b = 2, background = 3.
        frmMain &w = TimelineWindowTest::begin(QSize(1024, 768));
        putLayers(w, add);
        w.ChangeSelectIndex(1, 0, 1);
        return w;
    }
    QWidget *table() const { return window->picDataTbl(); }
    QPoint eyeAt(qint32 index) const
    {
        // The visibility box is found from the right edge, so x depends on the table's width: at a
        // width of 300 it is 185. The row's Top() is read at each call, so the point stays right
        // after rows have moved.
        return QPoint(table()->width() - 123 + 8, window->colEditLayer()->Item(index)->Top() + 9);
    }
    QString names() const
    {
        // Lists the layers from top to bottom as one string, so a single comparison checks order
        // and count together. Children of a collapsed folder are listed too, and the unnamed
        // background appears as "bg".
        QStringList out;
        for (const auto &layer : *window->colEditLayer())
            out << (layer->LayerName().isEmpty() ? QStringLiteral("bg") : layer->LayerName());
        return out.join(QLatin1Char(' '));
    }
    // Without an undo object the count is 0. Tests compare against a value taken beforehand,
    // because setting up the window may already have recorded steps.
    qint32 steps() const { return window->activeUndoRedo() ? window->activeUndoRedo()->TotalHistory() : 0; }
};
} // namespace

TEST_F(LayerTableMouse, ClicksShiftClicksAndDragsSelectRows)
{
    frmMain &w = begin({labelLayer("a"), labelLayer("b"), labelLayer("c")});
    const auto &layers = *w.colEditLayer();

    // A plain click puts both ends of the selection on the row and makes its layer current.
    // SelIndex1 is the fixed end, SelIndex2 the one that moves.
    QTest::mouseClick(table(), Qt::LeftButton, {}, rowAt(2));
    EXPECT_EQ(w.EditLayer(), layers.Item(2));
    EXPECT_EQ(w.state().SelIndex2, 2);

    QTest::mouseClick(table(), Qt::LeftButton, Qt::ShiftModifier, rowAt(4));
    EXPECT_EQ(w.EditLayer(), layers.Item(2)) << "Shift only extends the rows";
    EXPECT_EQ(w.state().SelIndex2, 4);

    // A press outside the selection selects its row; the layer follows on release.
    QTest::mousePress(table(), Qt::LeftButton, {}, rowAt(1));
    // Row 1 lies outside the selection 2 to 4, so this press starts a new selection and not a row
    // drag.
    EXPECT_EQ(w.state().SelIndex1, 1);
    EXPECT_EQ(w.EditLayer(), layers.Item(2));
    QTest::mouseMove(table(), rowAt(3));
    EXPECT_EQ(w.state().SelIndex2, 1) << "the first move after a press is skipped";
    // The same position is sent a second time because the first move was swallowed; only this one
    // extends the selection to row 3.
    QTest::mouseMove(table(), rowAt(3));
    EXPECT_EQ(w.state().SelIndex2, 3);
    QTest::mouseRelease(table(), Qt::LeftButton, {}, rowAt(3));
    // The current layer is the one where the drag began, row 1, and not row 3 where the button
    // came up.
    EXPECT_EQ(w.EditLayer(), layers.Item(1));
    EXPECT_EQ(w.state().SelIndex2, 3);
    saveShot(*w.centralWidget(), QStringLiteral("rows-selected"));

    // The header band stands for the first shown row, below the rows for the last.
    QTest::mouseClick(table(), Qt::LeftButton, {}, QPoint(40, table()->height() - 3));
    EXPECT_EQ(w.EditLayer(), layers.Item(4));
    QTest::mouseClick(table(), Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 10));
    EXPECT_EQ(w.EditLayer(), layers.Item(4));
    // The range now runs upward, from SelIndex1 = 4 to SelIndex2 = 1. Code that reads the two ends
    // can't assume that the first is the smaller.
    EXPECT_EQ(w.state().SelIndex2, 1);
    QTest::mouseClick(table(), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(w.EditLayer(), layers.Item(1));
    EXPECT_EQ(w.state().SelIndex2, 1);
}

TEST_F(LayerTableMouse, TheVisibilityAndFolderBoxesToggleOnReleaseWithOneStep)
{
    // The folder's count of 1 makes x, row 3, its child, which the collapse further down relies
    // on.
    frmMain &w = begin({labelLayer("a"), folderLayer("F", 1, true), labelLayer("x")});
    const auto &layers = *w.colEditLayer();
    const qint32 before = steps();

    QTest::mousePress(table(), Qt::LeftButton, {}, eyeAt(1));
    EXPECT_TRUE(layers.Item(1)->Visible(true)) << "it waits for the release";
    QTest::mouseRelease(table(), Qt::LeftButton, {}, eyeAt(1));
    EXPECT_FALSE(layers.Item(1)->Visible(true));
    EXPECT_EQ(steps(), before + 1);
    // Released on another row: nothing toggles.
    QTest::mousePress(table(), Qt::LeftButton, {}, eyeAt(1));
    QTest::mouseRelease(table(), Qt::LeftButton, {}, eyeAt(3));
    EXPECT_FALSE(layers.Item(1)->Visible(true));
    EXPECT_EQ(steps(), before + 1);

    // The folder's box at the left of its row.
    const QPoint box(7, layers.Item(2)->Top() + 9);
    QTest::mouseClick(table(), Qt::LeftButton, {}, box);
    EXPECT_FALSE(layers.Item(2)->Folder()->Expand());
    // A row number of 0 marks a layer that is not shown, here the child of the folder just
    // collapsed. It keeps its place in the collection, so Item(3) still finds it.
    EXPECT_EQ(layers.Item(3)->row(), 0);
    EXPECT_EQ(steps(), before + 2);
    EXPECT_EQ(w.EditLayer(), layers.Item(1)) << "the boxes change no selection";
}

TEST_F(LayerTableMouse, ARowDragMovesTheRowsToTheDropWithOneStep)
{
    frmMain &w = begin({labelLayer("a"), labelLayer("b"), labelLayer("c")});
    const qint32 before = steps();

    // begin() left row 1 selected, and a press on a selected row starts a row drag. On an
    // unselected row the same press would select.
    QTest::mousePress(table(), Qt::LeftButton, {}, rowAt(1));
    ASSERT_TRUE(w.rowDrag());
    EXPECT_TRUE(w.lblDragItem()->isVisible());
    const auto &c = w.colEditLayer()->Item(3);
    // The pixel is read before the mark is drawn, so that the two values can be compared. The mask
    // drops the alpha byte and leaves the colour.
    const QRgb under = w.picDataTbl()->image().pixel(5, c->Bottom() - 1) & 0xFFFFFF;
    QTest::mouseMove(table(), rowAt(3, 12));
    EXPECT_EQ(w.dropIndicator().y, c->Bottom() - 1) << "a line under row c";
    // Drawn by exclusive-or in grey, so drawing it again erases it.
    EXPECT_EQ(w.picDataTbl()->image().pixel(5, c->Bottom() - 1) & 0xFFFFFF, under ^ 0xAAAAAAu);
    saveShot(*w.centralWidget(), QStringLiteral("row-drag"));
    QTest::mouseRelease(table(), Qt::LeftButton, {}, rowAt(3, 12));
    EXPECT_FALSE(w.rowDrag());
    EXPECT_FALSE(w.lblDragItem()->isVisible());
    // A y of 0 means that no drop mark is shown.
    EXPECT_EQ(w.dropIndicator().y, 0);
    EXPECT_EQ(names(), QStringLiteral("b c a bg"));
    // The selection follows the moved row: a left row 1, b and c moved up, and a is now row 3.
    EXPECT_EQ(w.state().SelIndex1, 3);
    EXPECT_EQ(w.EditLayer()->LayerName(), QStringLiteral("a"));
    EXPECT_EQ(steps(), before + 1);

    // Dropped where it was: nothing changes, nothing is recorded.
    QTest::mousePress(table(), Qt::LeftButton, {}, rowAt(3));
    // The target is the upper part of the dragged row itself, which is the place it already has.
    QTest::mouseMove(table(), rowAt(3, 2));
    QTest::mouseRelease(table(), Qt::LeftButton, {}, rowAt(3, 2));
    EXPECT_EQ(names(), QStringLiteral("b c a bg"));
    EXPECT_EQ(steps(), before + 1);

    // Ctrl copies: a second "a" above "b".
    QTest::mousePress(table(), Qt::LeftButton, Qt::ControlModifier, rowAt(3));
    ASSERT_TRUE(w.rowDrag());
    EXPECT_TRUE(w.rowDrag()->copy());
    QTest::mouseMove(table(), rowAt(1, 2), 0);
    QTest::mouseRelease(table(), Qt::LeftButton, Qt::ControlModifier, rowAt(1, 2));
    EXPECT_EQ(names(), QStringLiteral("a b c a bg"));
    EXPECT_EQ(w.state().SelIndex1, 1);
    EXPECT_EQ(steps(), before + 2);

    // Below the background nothing goes: the row lands above it.
    QTest::mousePress(table(), Qt::LeftButton, {}, rowAt(1));
    QTest::mouseMove(table(), QPoint(40, table()->height() - 3));
    QTest::mouseRelease(table(), Qt::LeftButton, {}, QPoint(40, table()->height() - 3));
    // From "a b c a bg" the first a is taken out and put back just before bg, so the two a rows
    // end up side by side.
    EXPECT_EQ(names(), QStringLiteral("b c a a bg"));
    EXPECT_EQ(steps(), before + 3);
}

TEST_F(LayerTableMouse, EscapeCancelsARowDrag)
{
    frmMain &w = begin({labelLayer("a"), labelLayer("b")});
    const qint32 before = steps();
    // This copy keeps the picture as it was before the drag, because QImage shares its data only
    // until one side is written to.
    const QImage unmarked = w.picDataTbl()->image();
    QTest::mousePress(table(), Qt::LeftButton, {}, rowAt(1));
    QTest::mouseMove(table(), rowAt(2, 12));
    EXPECT_NE(w.dropIndicator().y, 0);
    EXPECT_NE(w.picDataTbl()->image(), unmarked);
    QTest::keyClick(table(), Qt::Key_Escape);
    EXPECT_FALSE(w.rowDrag());
    EXPECT_EQ(w.dropIndicator().y, 0);
    EXPECT_EQ(w.picDataTbl()->image(), unmarked) << "the mark is erased exactly";
    // The button is still down after Escape, so its release must not be taken as a drop.
    QTest::mouseRelease(table(), Qt::LeftButton, {}, rowAt(2, 12));
    EXPECT_EQ(names(), QStringLiteral("a b bg"));
    EXPECT_EQ(steps(), before);
}

TEST_F(LayerTableMouse, RowsDropIntoAndPastFolders)
{
    // The rows are a 1, F 2, x 3, C 4, y 5, b 6 and the background 7. F is open and holds x, C is
    // collapsed and hides y.
    frmMain &w = begin({labelLayer("a"), folderLayer("F", 1, true), labelLayer("x"), folderLayer("C", 1, false),
                        labelLayer("y"), labelLayer("b")});
    // Into the middle of the open folder: right after its row.
    QTest::mousePress(table(), Qt::LeftButton, {}, rowAt(1));
    QTest::mouseMove(table(), rowAt(2, 9));
    // A box round the folder row means "into this folder", while a line means "between rows".
    EXPECT_TRUE(w.dropIndicator().box);
    QTest::mouseRelease(table(), Qt::LeftButton, {}, rowAt(2, 9));
    // Taking a out of row 1 moves F up to row 1, so a lands in row 2, ahead of x.
    EXPECT_EQ(names(), QStringLiteral("F a x C y b bg"));
    EXPECT_EQ(w.colEditLayer()->Item(2)->ParentFolder(), w.colEditLayer()->Item(1));
    EXPECT_EQ(w.state().SelIndex1, 2) << "one row below the folder";

    // The lower quarter of the collapsed folder: after its layers, outside it.
    w.ChangeSelectIndex(2, 0, 1);
    QTest::mousePress(table(), Qt::LeftButton, {}, rowAt(2));
    QTest::mouseMove(table(), rowAt(4, 15));
    QTest::mouseRelease(table(), Qt::LeftButton, {}, rowAt(4, 15));
    // The hidden y stays with C, so a goes behind y and becomes row 5.
    EXPECT_EQ(names(), QStringLiteral("F x C y a b bg"));
    EXPECT_FALSE(w.colEditLayer()->Item(5)->ParentFolder());
    // F had grown to two layers when a was dropped in and is back to one. C still has one, which
    // shows that a did not join it.
    EXPECT_EQ(w.colEditLayer()->Item(1)->Folder()->LayerCount(), 1);
    EXPECT_EQ(w.colEditLayer()->Item(3)->Folder()->LayerCount(), 1);
}

TEST_F(LayerTableMouse, ADoubleClickOpensTheLayerProperties)
{
    frmMain &w = begin({labelLayer("a")});
    int opened = 0;
    // The hook takes the place of the dialog, so nothing waits for input and each opening is
    // counted. It captures opened by reference, which must therefore outlive the clicks below.
    w.runLayerPropertyDialog = [&](frmLayerProperty &) {
        ++opened;
        return false;
    };
    // Sends the order Qt delivers for a real double click: press, release, double-click event,
    // release. The table thus handles an ordinary click first, which selects the row or toggles
    // the box.
    const auto doubleClick = [&](const QPoint &p) {
        QTest::mouseClick(table(), Qt::LeftButton, {}, p);
        QMouseEvent twice(QEvent::MouseButtonDblClick, p, table()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(table(), &twice);
        QTest::mouseRelease(table(), Qt::LeftButton, {}, p);
    };
    doubleClick(rowAt(1));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(names(), QStringLiteral("a bg"));
    doubleClick(rowAt(2));
    EXPECT_EQ(opened, 1) << "the background has no properties";
    doubleClick(eyeAt(1));
    EXPECT_EQ(opened, 1) << "the visibility box only toggles";
}

TEST_F(LayerTableMouse, KeysOnTheTable)
{
    // The rows are a 1, C 2, y 3, b 4 and the background 5. y is hidden in the collapsed C, so
    // Down goes from 2 to 4 and Up from 4 to 2.
    frmMain &w = begin({labelLayer("a"), folderLayer("C", 1, false), labelLayer("y"), labelLayer("b")});
    QTest::keyClick(table(), Qt::Key_Down);
    EXPECT_EQ(w.EditLayer()->LayerName(), QStringLiteral("C"));
    QTest::keyClick(table(), Qt::Key_Down);
    EXPECT_EQ(w.EditLayer()->LayerName(), QStringLiteral("b")) << "past the collapsed folder's layer";
    QTest::keyClick(table(), Qt::Key_Up);
    EXPECT_EQ(w.EditLayer()->LayerName(), QStringLiteral("C"));

    // The state is set directly to stretch the selection from row 2 to row 4; Escape then brings
    // it back to the one row.
    w.state().SelIndex2 = 4;
    QTest::keyClick(table(), Qt::Key_Escape);
    EXPECT_EQ(w.state().SelIndex2, w.state().SelIndex1);

    const qint32 before = steps();
    w.ChangeSelectIndex(1, 0, 1);
    QTest::keyClick(table(), Qt::Key_Delete);
    EXPECT_EQ(names(), QStringLiteral("C y b bg"));
    EXPECT_EQ(steps(), before + 1);
    // The background is never removed.
    w.ChangeSelectIndex(4, 0, 1);
    QTest::keyClick(table(), Qt::Key_Delete);
    EXPECT_EQ(names(), QStringLiteral("C y b bg"));
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(LayerTableMouse, TheTableMenuEnablesItsItemsAsTabled)
{
    frmMain &w = begin({labelLayer("a")});
    QTest::mouseClick(table(), Qt::RightButton, {}, rowAt(1));
    QMenu *menu = w.menus().menu(QStringLiteral("mnuDataTbl"));
    EXPECT_TRUE(menu->isVisible());
    QStringList enabled;
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && a->isEnabled())
            enabled << a->objectName();
    // The whole list is compared, in menu order, so an item added to the menu or enabled under
    // other conditions needs a change here.
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("mnuAddFrameLabel"), QStringLiteral("mnuAddFrameAction"),
                                    QStringLiteral("mnuAddLayerFolder"), QStringLiteral("mnuCutLayer"),
                                    QStringLiteral("mnuCopyLayer"), QStringLiteral("mnuRemoveLayer"),
                                    QStringLiteral("mnuLayerProperty")}));
    saveShot(*menu, QStringLiteral("menu-table"));
    // The menu has to be closed before going on, because an open popup would take the next mouse
    // click instead of the table.
    ASSERT_TRUE(escapeMenu(menu));
    EXPECT_EQ(w.EditLayer()->LayerName(), QStringLiteral("a")) << "the right button selects nothing";

    // On the background (picked with a click) only what needs no layer of its own.
    QTest::mouseClick(table(), Qt::LeftButton, {}, rowAt(2));
    ASSERT_EQ(w.EditLayer(), w.colEditLayer()->Item(2));
    QTest::mouseClick(table(), Qt::RightButton, {}, rowAt(2));
    ASSERT_EVENTUALLY(menu->isVisible());
    EXPECT_FALSE(w.menus().action(QStringLiteral("mnuRemoveLayer"))->isEnabled());
    EXPECT_FALSE(w.menus().action(QStringLiteral("mnuCopyLayer"))->isEnabled());
    EXPECT_TRUE(w.menus().action(QStringLiteral("mnuAddFrameLabel"))->isEnabled());
    EXPECT_TRUE(escapeMenu(menu));
}

TEST_F(LayerTableMouse, LibrarySymbolsDroppedOnTheTableBecomeLayersThere)
{
    frmMain &w = begin({labelLayer("a"), labelLayer("b")});
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(SymbolTypeCode::Vector);
    symbol->setID(7);
    // The symbol must be in the project's library first, since the drop is given only IDs and has
    // to find the symbol by its 7.
    w.project().colSymbol()->Add(symbol);
    // Both ends of the frame selection are put on frame 3, where the dropped layer is expected to
    // start.
    w.SetSelFrame(0, 3);
    w.SetSelFrame(1, 3);
    const qint32 before = steps();

    // The upper quarter of row b: above it.
    EXPECT_EQ(w.DropSymbolsOnLayerTable({7}, w.colEditLayer()->Item(2)->Top() + 2), 1);
    ASSERT_EQ(w.colEditLayer()->Count(), 4);
    const auto placed = w.colEditLayer()->Item(2);
    EXPECT_EQ(placed->SymbolData(), symbol);
    EXPECT_EQ(placed->FastObject()->StartFrame(), 3) << "at the anchor frame";
    EXPECT_EQ(w.EditLayer(), placed);
    EXPECT_EQ(steps(), before + 1);

    // A symbol that is not there adds nothing and records nothing.
    EXPECT_EQ(w.DropSymbolsOnLayerTable({99}, w.colEditLayer()->Item(1)->Top() + 2), 0);
    EXPECT_EQ(w.colEditLayer()->Count(), 4);
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(LayerTableMouse, AVisibilityToggleBelowTheCurrentLayerRendersOnlyWithTheBackLayersShown)
{
    // This layer runs past frame 15, the marker used below, which the shorter layers from
    // labelLayer would not reach.
    auto longer = test::layerOf(std::make_shared<PseudoSymbol>(2), {{1, 20}});
    longer->setLayerName(QStringLiteral("a"));
    frmMain &w = begin({longer, labelLayer("b")});
    // A render puts the canvas back on the edited frame; 15 marks "not rendered since".
    vantor::testing::tickTo(w.chkVisibleBackLayer(), false);
    w.ShowEditSWFBitmap(15);
    ASSERT_EQ(w.editMovie().DisplayedFrame(), 15);
    // Row 2 lies below the current layer, row 1, so it is a back layer, and those are switched off
    // at this point.
    QTest::mouseClick(table(), Qt::LeftButton, {}, eyeAt(2));
    EXPECT_FALSE(w.colEditLayer()->Item(2)->Visible(true));
    EXPECT_EQ(w.editMovie().DisplayedFrame(), 15) << "a hidden back layer needs no render";

    vantor::testing::tickTo(w.chkVisibleBackLayer(), true);
    w.ShowEditSWFBitmap(15);
    QTest::mouseClick(table(), Qt::LeftButton, {}, eyeAt(2));
    // The frame is back from 15 to 1, which proves that a render took place. This second click
    // also makes b visible again.
    EXPECT_EQ(w.editMovie().DisplayedFrame(), 1);

    vantor::testing::tickTo(w.chkVisibleBackLayer(), false);
    w.ShowEditSWFBitmap(15);
    // Back layers are off again, so the render can only come from row 1 being the current layer.
    QTest::mouseClick(table(), Qt::LeftButton, {}, eyeAt(1));
    EXPECT_EQ(w.editMovie().DisplayedFrame(), 1) << "the current layer always renders";
}

TEST_F(LayerTableMouse, DraggingPastTheEndsScrollsTheTableARowAtATime)
{
    std::vector<std::shared_ptr<clsLayer>> many;
    for (int i = 1; i <= 40; ++i)
        many.push_back(labelLayer(QStringLiteral("L%1").arg(i)));
    frmMain &w = begin(many);
    QScrollBar *bar = w.vscDataTbl();
    // There are 41 rows, the 40 added ones and the background. If they all fitted, nothing could
    // scroll and the checks below would mean nothing.
    ASSERT_LT(w.DispBottomIndex(), 41) << "the table is shorter than its rows";
    const int value = bar->value();
    // Row 2 is not selected, so the press begins a selection drag. The move to row 3 then uses up
    // the one that is skipped.
    QTest::mousePress(table(), Qt::LeftButton, {}, rowAt(2));
    QTest::mouseMove(table(), rowAt(3));
    const QPoint below(40, table()->height() - 2);
    QTest::mouseMove(table(), below);
    // Each move below the rows scrolls by one, even at an unchanged position, so two of them raise
    // the bar by 2.
    QTest::mouseMove(table(), below);
    EXPECT_EQ(bar->value(), value + 2);
    EXPECT_EQ(w.state().SelIndex2, w.DispBottomIndex());
    // The header band at y = 5 lies above the rows, so this move scrolls one row back, from 2 to 1
    // past the start value.
    QTest::mouseMove(table(), QPoint(40, 5));
    EXPECT_EQ(bar->value(), value + 1);
    QTest::mouseRelease(table(), Qt::LeftButton, {}, QPoint(40, 5));
    // The fixed end is kept as a layer index and not as a screen position, so it is still 2 after
    // scrolling.
    EXPECT_EQ(w.state().SelIndex1, 2);
}
