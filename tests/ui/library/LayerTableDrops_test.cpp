// Drops on the main window's layer table from outside it, as a person makes
// them: library rows dragged from the docked and from the floating library
// window, and files and a folder dragged from the desktop. Each drop shows
// the table's drop mark while it hovers and places its layers at the drop
// row as one undo step. Screenshots go to /tmp/shots/library.
#include "ui/library/LibraryWindowFixture.h"

#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsUndoRedo.h"
#include "project/LayerEdits.h"
#include "WaitFor.h"

#include <QApplication>
#include <QMimeData>
#include <QUrl>

namespace vantor::testing {
namespace {

// The main timeline's background row.
const QString BG = QStringLiteral("背景");

class LayerTableDrops : public LibraryWindow {
protected:
    // The library A, B, F{C, D} and E (withLibrary, all shown) and the
    // layers a and b above the background, a current.
    frmSymbolList &prepare()
    {
        frmSymbolList &list = withLibrary();
        window->resize(1024, 768);
        // A window manager resizes the window a little later.
        EXPECT_EVENTUALLY(window->size() == QSize(1024, 768));
        LayerCollection &layers = *window->colEditLayer();
        for (const char *name : {"a", "b"}) {
            auto layer = NewFrameLayer(SymbolTypeCode::FrameLabel, 1);
            layer->setLayerName(QString::fromLatin1(name));
            layers.Add(layer, QString(), layers.Count());
        }
        window->ChangeSelectIndex(1, 0, 1);
        // The rows as they stand are the step an undo returns to.
        window->AddUndoRedoData(1, QString());
        return list;
    }
    // The table's rows top down, as it shows their names.
    QStringList layerNames() const
    {
        QStringList out;
        for (const auto &layer : *window->colEditLayer())
            out << layer->LayerNameView();
        return out;
    }
    // A point of layer i's row in the table: dy 2 is its upper quarter, 14 its lower.
    QPoint rowPoint(qint32 index, int dy) const
    {
        return QPoint(40, window->colEditLayer()->Item(index)->Top() + dy);
    }
    // Selects the grid rows first..last and presses on them: the drag starts.
    void beginDrag(frmSymbolList &list, int first, int last)
    {
        clickRow(list, first);
        if (last != first)
            clickRow(list, last, Qt::ShiftModifier);
        const clsFlexGrid &grid = list.FgrdSymbol();
        QTest::mousePress(list.picFgrdSymbol(), Qt::LeftButton, {},
                          QPoint(120, grid.ColHeight + first * grid.CellHeight + grid.CellHeight / 2 + 1));
        ASSERT_TRUE(list.dragging());
    }
    // The grid has the mouse during the drag: a table point in its pixels.
    QPoint inGrid(frmSymbolList &list, const QPoint &tablePoint) const
    {
        return list.picFgrdSymbol()->mapFromGlobal(window->picDataTbl()->mapToGlobal(tablePoint));
    }
    qint32 steps() const { return window->activeUndoRedo() ? window->activeUndoRedo()->TotalHistory() : 0; }
    // The drop was one undo step: one undo brings back the rows before it.
    void undoTheDrop(qint32 stepsBefore)
    {
        EXPECT_EQ(steps(), stepsBefore + 1);
        ASSERT_TRUE(vantor::testing::chooseMenu(*window, vantor::testing::MenuUndo));
    }
};

TEST_F(LayerTableDrops, LibraryRowsFromTheDockedLibraryBecomeLayersAtTheDropRow)
{
    frmSymbolList &list = prepare();
    ASSERT_TRUE(list.Docking());
    ASSERT_EQ(layerNames(), (QStringList{"a", "b", BG}));
    qint32 before = steps();

    // A and B onto the lower quarter of a: after a.
    beginDrag(list, 0, 1);
    QTest::mouseMove(list.picFgrdSymbol(), inGrid(list, rowPoint(1, 14)));
    EXPECT_NE(window->dropIndicator().y, 0) << "the table shows where the rows go";
    shot(*window, QStringLiteral("docked-rows-over-layer-table"));
    // Back over the grid the mark goes; over the table again it comes back.
    QTest::mouseMove(list.picFgrdSymbol(), QPoint(120, list.FgrdSymbol().ColHeight + 40));
    EXPECT_EQ(window->dropIndicator().y, 0);
    QTest::mouseMove(list.picFgrdSymbol(), inGrid(list, rowPoint(1, 14)));
    QTest::mouseRelease(list.picFgrdSymbol(), Qt::LeftButton, {}, inGrid(list, rowPoint(1, 14)));
    EXPECT_FALSE(list.dragging());
    EXPECT_EQ(window->dropIndicator().y, 0);
    EXPECT_EQ(layerNames(), (QStringList{"a", "A", "B", "b", BG}));
    EXPECT_EQ(window->EditLayer()->LayerNameView(), QStringLiteral("B")) << "the last placed layer is current";
    undoTheDrop(before);
    EXPECT_EQ(layerNames(), (QStringList{"a", "b", BG}));

    // The folder row onto the upper quarter of b: a layer folder holding C and D, above b.
    before = steps();
    beginDrag(list, 2, 2);
    QTest::mouseRelease(list.picFgrdSymbol(), Qt::LeftButton, {}, inGrid(list, rowPoint(2, 2)));
    ASSERT_EQ(layerNames(), (QStringList{"a", "F", "C", "D", "b", BG}));
    const auto folderLayer = window->colEditLayer()->Item(2);
    ASSERT_TRUE(folderLayer->isFolderLayer());
    EXPECT_EQ(folderLayer->Folder()->LayerCount(), 2);
    EXPECT_EQ(window->colEditLayer()->Item(4)->ParentFolder(), folderLayer);
    undoTheDrop(before);

    // Released beside the table (over the canvas): nothing is placed.
    before = steps();
    beginDrag(list, 4, 4);
    const QPoint canvas = list.picFgrdSymbol()->mapFromGlobal(window->picCanvas()->mapToGlobal(QPoint(30, 30)));
    QTest::mouseRelease(list.picFgrdSymbol(), Qt::LeftButton, {}, canvas);
    EXPECT_EQ(layerNames(), (QStringList{"a", "b", BG}));
    EXPECT_EQ(steps(), before);

    // Escape over the table cancels: the mark goes, nothing is placed.
    beginDrag(list, 5, 5);
    QTest::mouseMove(list.picFgrdSymbol(), inGrid(list, rowPoint(2, 14)));
    ASSERT_NE(window->dropIndicator().y, 0);
    QTest::keyClick(list.picFgrdSymbol(), Qt::Key_Escape);
    EXPECT_FALSE(list.dragging());
    EXPECT_EQ(window->dropIndicator().y, 0);
    EXPECT_EQ(layerNames(), (QStringList{"a", "b", BG}));
    EXPECT_EQ(steps(), before);

    // A class keeps script layers only: nothing is placed in its timeline,
    // by a drop or by "レイヤーに追加".
    auto klass = std::make_shared<clsSymbolData>();
    klass->setEType(SymbolTypeCode::Class);
    window->project().colSymbol()->Add(klass);
    window->RefreshFgrdSymbol();
    window->SetLayers(window->project().colSymbol()->Count(), 1, 0);
    ASSERT_TRUE(window->blCanvasHidden());
    const qint32 scriptLayers = window->colEditLayer()->Count();
    beginDrag(list, 0, 0);
    QTest::mouseRelease(list.picFgrdSymbol(), Qt::LeftButton, {}, inGrid(list, rowPoint(1, 14)));
    clickRow(list, 0);
    ASSERT_TRUE(chooseFromList(list, {"レイヤーに追加(L)"}));
    EXPECT_EQ(window->colEditLayer()->Count(), scriptLayers);
}

TEST_F(LayerTableDrops, LibraryRowsFromTheFloatingLibraryBecomeLayersAtTheDropRow)
{
    frmSymbolList &list = prepare();
    QTest::mouseClick(list.cmdDocking(), Qt::LeftButton);
    ASSERT_FALSE(list.Docking());
    ASSERT_TRUE(list.isWindow());
    // Beside the main window, so that the table lies under no part of it.
    list.move(window->frameGeometry().right() + 40, window->y());
    list.resize(260, 480);
    ASSERT_EVENTUALLY(list.size() == QSize(260, 480) && !list.frameGeometry().intersects(window->frameGeometry()));

    // E onto the upper quarter of a: above a, at the top.
    const qint32 before = steps();
    beginDrag(list, 5, 5);
    QTest::mouseMove(list.picFgrdSymbol(), inGrid(list, rowPoint(1, 2)));
    EXPECT_NE(window->dropIndicator().y, 0);
    shot(list, QStringLiteral("floating-row-drag"));
    shot(*window, QStringLiteral("floating-rows-over-layer-table"));
    QTest::mouseRelease(list.picFgrdSymbol(), Qt::LeftButton, {}, inGrid(list, rowPoint(1, 2)));
    EXPECT_EQ(layerNames(), (QStringList{"E", "a", "b", BG}));
    EXPECT_TRUE(window->IsProjectModified());

    // Below the last row of the main timeline: above the background.
    const qint32 n = window->colEditLayer()->Count();
    beginDrag(list, 1, 1);
    QTest::mouseRelease(list.picFgrdSymbol(), Qt::LeftButton, {}, inGrid(list, rowPoint(n, 14) + QPoint(0, 40)));
    EXPECT_EQ(layerNames(), (QStringList{"E", "a", "b", "B", BG}));
    undoTheDrop(before + 1);
    undoTheDrop(before);
    EXPECT_EQ(layerNames(), (QStringList{"a", "b", BG}));
}

TEST_F(LayerTableDrops, DesktopFilesAndAFolderBecomeSymbolsAndLayersAtTheDropRow)
{
    prepare();
    const qint32 librarySize = window->project().colSymbol()->Count();
    const QString one = pngFile(QStringLiteral("one.png"), Qt::red);
    const QString two = pngFile(QStringLiteral("two.png"), Qt::green);
    QDir().mkpath(dir.path() + QStringLiteral("/Shapes"));
    pngFile(QStringLiteral("Shapes/inside.png"), Qt::blue);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two),
                  QUrl::fromLocalFile(dir.path() + QStringLiteral("/Shapes"))});
    QWidget *table = window->picDataTbl();
    ASSERT_TRUE(table->acceptDrops());

    const QPoint lowerA = rowPoint(1, 14);
    const qint32 before = steps();
    QDragEnterEvent enter(lowerA, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(table, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    EXPECT_NE(window->dropIndicator().y, 0);
    QDragLeaveEvent leave;
    QApplication::sendEvent(table, &leave);
    EXPECT_EQ(window->dropIndicator().y, 0);
    QDragEnterEvent again(lowerA, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(table, &again);
    QDragMoveEvent move(lowerA, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(table, &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(lowerA), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(table, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(window->dropIndicator().y, 0);

    // The symbols follow the library's last one, the folder named after its directory.
    const QStringList library = names();
    ASSERT_EQ(library.size(), librarySize + 4);
    EXPECT_EQ(library.mid(librarySize), (QStringList{"one.png", "two.png", "Shapes", "inside.png"}));
    EXPECT_GE(window->symbolList()->FgrdSymbol().Rows(), librarySize + 3) << "the grid shows them";
    // The layers go after a, the folder as a layer folder holding its member.
    EXPECT_EQ(layerNames(), (QStringList{"a", "one.png", "two.png", "Shapes", "inside.png", "b", BG}));
    const auto folderLayer = window->colEditLayer()->Item(4);
    ASSERT_TRUE(folderLayer->isFolderLayer());
    EXPECT_EQ(window->colEditLayer()->Item(5)->ParentFolder(), folderLayer);
    shot(*window, QStringLiteral("desktop-files-on-layer-table"));
    // One undo step takes the layers back; the library keeps its new symbols.
    undoTheDrop(before);
    EXPECT_EQ(layerNames(), (QStringList{"a", "b", BG}));
    EXPECT_EQ(names().size(), librarySize + 4);

    // A file of no known kind is told and places nothing.
    const QString odd = dir.path() + QStringLiteral("/notes.xyz");
    QFile f(odd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QMimeData unknown;
    unknown.setUrls({QUrl::fromLocalFile(odd)});
    QDragEnterEvent oddEnter(lowerA, Qt::CopyAction, &unknown, Qt::LeftButton, {});
    QApplication::sendEvent(table, &oddEnter);
    QDropEvent oddDrop(QPointF(lowerA), Qt::CopyAction, &unknown, Qt::LeftButton, {});
    QApplication::sendEvent(table, &oddDrop);
    ASSERT_FALSE(sink->entries.empty());
    EXPECT_EQ(sink->entries.back().text, QStringLiteral("不明な形式のファイルが指定されました。"));
    EXPECT_EQ(layerNames(), (QStringList{"a", "b", BG}));
    EXPECT_EQ(steps(), before) << "nothing placed, nothing recorded";

    // Text without files is no drop for the table.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent textEnter(lowerA, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(table, &textEnter);
    EXPECT_FALSE(textEnter.isAccepted());
}

TEST_F(LayerTableDrops, RowsHoldingTheEditedSpriteArePlacedWithoutIt)
{
    frmSymbolList &list = prepare();
    // B's own timeline edited, with its button.
    clickRow(list, 1);
    ASSERT_TRUE(list.cmdEditSprite()->isVisible());
    QTest::mouseClick(list.cmdEditSprite(), Qt::LeftButton);
    ASSERT_EQ(window->editIndex(), 2);
    LayerCollection &layers = *window->colEditLayer();
    auto own = NewFrameLayer(SymbolTypeCode::FrameLabel, 1);
    own->setLayerName(QStringLiteral("own"));
    layers.Add(own);
    window->ChangeSelectIndex(1, 0, 1);
    window->AddUndoRedoData(1, QString());
    ASSERT_EQ(layerNames(), QStringList{"own"});
    const qint32 before = steps();
    sink->entries.clear();

    // A, B and the folder F{C, D} dragged onto the upper quarter of "own":
    // B would contain itself and is refused with one box; the others stand
    // above "own" in their library order, as one undo step.
    beginDrag(list, 0, 2);
    QTest::mouseMove(list.picFgrdSymbol(), inGrid(list, rowPoint(1, 2)));
    QTest::mouseRelease(list.picFgrdSymbol(), Qt::LeftButton, {}, inGrid(list, rowPoint(1, 2)));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].title, QStringLiteral("循環参照"));
    EXPECT_EQ(layerNames(), (QStringList{"A", "F", "C", "D", "own"}));
    for (const auto &layer : layers)
        EXPECT_NE(layer->LayerNameView(), QStringLiteral("B"));
    shot(*window, QStringLiteral("rows-with-the-edited-sprite-dropped"));
    undoTheDrop(before);
    EXPECT_EQ(layerNames(), QStringList{"own"});
}

} // namespace
} // namespace vantor::testing
