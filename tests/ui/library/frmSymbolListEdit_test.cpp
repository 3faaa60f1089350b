// The reorganising commands in the real window: copying a collapsed folder,
// removal with its cascade, the header and selection sorts, "ID編集" with
// its clash message, the file commands through the shell, a folder icon
// press, and files and a folder dropped from the desktop.
#include "TestFiles.h"
#include "ui/UserActs.h"
#include "ui/library/LibraryWindowFixture.h"
#include "ui/NumberBoxTabbing.h"

#include "foundation/SettingKeys.h"
#include "model/library/clsPropertyButton.h"
#include "ui/library/frmSymbolID.h"
#include "ui/library/frmTVSprite.h"
#include "ui/main/MainMenus.h"
#include "WaitFor.h"
#include "ui/activateAsUser.h"

#include <QGuiApplication>
#include <QTreeWidget>

#include <QCheckBox>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>

namespace vantor::testing {
namespace {

class LibraryEdit : public LibraryWindow {};

TEST_F(LibraryEdit, HeaderAndSelectionSorts)
{
    frmSymbolList &list = withLibrary();
    // The ID header's menu, ascending.
    ASSERT_TRUE(chooseFromGrid(list, {"[ID]昇順で並び替え(U)"}, 4, 10));
    ASSERT_EQ(popups.last(), QStringLiteral("mnuSymbolColID"));
    EXPECT_EQ(names(), (QStringList{"B", "A", "F", "D", "C", "E"}));
    EXPECT_EQ(list.FgrdSymbol().TextMatrix(0, 7), QStringLiteral("B"));
    // Descending over the selected rows D..E only: E(3) before C(9)? they
    // lie in two runs, so each run is sorted on its own.
    clickRow(list, 3);
    clickRow(list, 5, Qt::ShiftModifier);
    ASSERT_TRUE(chooseFromList(list, {"選択範囲を並び替え", "[ID]降順で並び替え(D)"}, 3));
    EXPECT_EQ(names(), (QStringList{"B", "A", "F", "C", "D", "E"}));
    // Folders down.
    ASSERT_TRUE(chooseFromGrid(list, {"フォルダを下へ集める(D)"}, 4, 120));
    EXPECT_EQ(names(), (QStringList{"B", "A", "E", "F", "C", "D"}));
    EXPECT_TRUE(window->IsProjectModified());
}

TEST_F(LibraryEdit, RenumberingIDsTellsTheClashOnce)
{
    frmSymbolList &list = withLibrary();
    setRunModalHook([](QDialog &dialog) {
        auto &ids = static_cast<frmSymbolID &>(dialog);
        dialog.show();
        vantor::testing::typeOver(ids.txtStartID(), QStringLiteral("2"));
        QTest::mouseClick(ids.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        return dialog.result();
    });
    // A and B renumbered from 2: A 2, B 3; D holds 1, E held 3 and moves.
    clickRow(list, 0);
    clickRow(list, 1, Qt::ShiftModifier);
    ASSERT_TRUE(chooseFromList(list, {"ID編集(I)"}));
    SymbolCollection &symbols = *window->project().colSymbol();
    EXPECT_EQ(symbols.Item(1)->ID(), 2);
    EXPECT_EQ(symbols.Item(2)->ID(), 3);
    EXPECT_NE(symbols.Item(6)->ID(), 3);
    int told = 0;
    for (const auto &e : sink->entries)
        told += e.text == QStringLiteral("重複しているIDを、\r\n空いているIDへ変更します。");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(list.FgrdSymbol().TextMatrix(0, 1), QStringLiteral("2"));
}

TEST_F(LibraryEdit, CopyingACollapsedFolderAppendsItOpenAndSelected)
{
    frmSymbolList &list = withLibrary(false);
    ASSERT_EQ(list.FgrdSymbol().Rows(), 4);
    clickRow(list, 2);
    ASSERT_TRUE(chooseFromList(list, {"アイテムを複製(C)"}, 2));
    EXPECT_EQ(names().mid(6), (QStringList{"F", "C", "D"}));
    const clsFlexGrid &grid = list.FgrdSymbol();
    ASSERT_EQ(grid.Rows(), 7);
    EXPECT_EQ(grid.TextMatrix(4, 4), QStringLiteral("14")); // shown open
    EXPECT_EQ(const_cast<clsFlexGrid &>(grid).row(), 4);
    EXPECT_EQ(const_cast<clsFlexGrid &>(grid).RowSel(), 6);
    shot(*window, QStringLiteral("docked-copied-folder"));
}

TEST_F(LibraryEdit, RemovalCascadesAndTheEditedSpriteReturnsToTheMainTimeline)
{
    frmSymbolList &list = withLibrary();
    SymbolCollection &symbols = *window->project().colSymbol();
    // A button whose up state is A.
    auto button = std::make_shared<clsSymbolData>();
    button->setEType(SymbolTypeCode::Button);
    button->setID(20);
    button->PropertyAs<clsPropertyButton>()->setUpSymbol(symbols.Item(1));
    symbols.Add(button);
    window->RefreshFgrdSymbol();
    // Edit A's timeline, then remove A with the Delete key.
    clickRow(list, 0);
    QTest::mouseClick(list.cmdEditSprite(), Qt::LeftButton);
    ASSERT_EQ(window->editIndex(), 1);
    clickRow(list, 0);
    ASSERT_TRUE(list.picFgrdSymbol()->hasFocus()) << "the click on the row puts the focus in the list";
    QTest::keyClick(list.picFgrdSymbol(), Qt::Key_Delete);
    EXPECT_EQ(names(), (QStringList{"B", "F", "C", "D", "E"}));
    EXPECT_EQ(window->editIndex(), -1);
    EXPECT_EQ(window->colEditLayer(), window->project().colMainLayer());
}

// A layer showing the symbol, one frame long.
std::shared_ptr<clsLayer> layerShowing(const SymbolPtr &symbol)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    layer->Add(1);
    return layer;
}

TEST_F(LibraryEdit, OneUndoPutsADeletedSymbolBackInItsPlaceWithItsLayers)
{
    frmSymbolList &list = withLibrary();
    SymbolCollection &symbols = *window->project().colSymbol();
    const SymbolPtr a = AsSymbolData(symbols.Item(1)), c = AsSymbolData(symbols.Item(4));
    ASSERT_EQ(c->PropertyAs<clsPropertySprite>()->SpriteName(), QStringLiteral("C"));
    // C stands on the main timeline and in A's timeline.
    window->project().colMainLayer()->Add(layerShowing(c), QString(), 1);
    a->PropertyAs<clsPropertySprite>()->colLayer()->Add(layerShowing(c));
    window->SetLayers(-1, 1, 0);
    window->AddUndoRedoData(0, QString());
    const qint32 mainLayers = window->project().colMainLayer()->Count();
    QAction *undo = window->menus().action(QStringLiteral("mnuUndoRedo0"));
    QAction *redo = window->menus().action(QStringLiteral("mnuUndoRedo1"));

    // C is the fourth row (inside the open folder F); the Delete key removes it.
    clickRow(list, 3);
    ASSERT_TRUE(list.picFgrdSymbol()->hasFocus()) << "the click on the row puts the focus in the list";
    QTest::keyClick(list.picFgrdSymbol(), Qt::Key_Delete);
    ASSERT_EQ(names(), (QStringList{"A", "B", "F", "D", "E"}));
    ASSERT_EQ(window->project().colMainLayer()->Count(), mainLayers - 1);
    ASSERT_EQ(a->PropertyAs<clsPropertySprite>()->colLayer()->Count(), 0);

    // One undo: C back at its row inside F with its ID, on both timelines.
    ASSERT_TRUE(undo->isEnabled());
    ASSERT_TRUE(chooseMenu(*window, MenuUndo));
    EXPECT_EQ(names(), (QStringList{"A", "B", "F", "C", "D", "E"}));
    EXPECT_EQ(symbols.Item(4), c);
    EXPECT_EQ(c->Index(), 4);
    EXPECT_EQ(c->ID(), 9);
    EXPECT_EQ(c->ParentFolder(), folder);
    EXPECT_EQ(folder->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 2);
    EXPECT_EQ(list.FgrdSymbol().TextMatrix(3, 7), QStringLiteral("C"));
    ASSERT_EQ(window->project().colMainLayer()->Count(), mainLayers);
    EXPECT_EQ(window->project().colMainLayer()->Item(1)->SymbolData(), c);
    ASSERT_EQ(a->PropertyAs<clsPropertySprite>()->colLayer()->Count(), 1);
    EXPECT_EQ(a->PropertyAs<clsPropertySprite>()->colLayer()->Item(1)->SymbolData(), c);
    EXPECT_FALSE(undo->isEnabled()); // nothing older than the state before the deletion

    // Redo deletes it again, from the library and both timelines; undo once more brings it back.
    ASSERT_TRUE(redo->isEnabled());
    ASSERT_TRUE(chooseMenu(*window, MenuRedo));
    EXPECT_EQ(names(), (QStringList{"A", "B", "F", "D", "E"}));
    EXPECT_EQ(folder->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 1);
    EXPECT_EQ(window->project().colMainLayer()->Count(), mainLayers - 1);
    EXPECT_EQ(a->PropertyAs<clsPropertySprite>()->colLayer()->Count(), 0);
    ASSERT_TRUE(chooseMenu(*window, MenuUndo));
    EXPECT_EQ(names(), (QStringList{"A", "B", "F", "C", "D", "E"}));
    EXPECT_EQ(window->project().colMainLayer()->Item(1)->SymbolData(), c);
    shot(*window, QStringLiteral("undo-deleted-symbol"));
}

TEST_F(LibraryEdit, UndoingADeletionKeepsASymbolMadeSinceAndNeverLeavesALayerWithoutItsSymbol)
{
    frmSymbolList &list = withLibrary();
    SymbolCollection &symbols = *window->project().colSymbol();
    const SymbolPtr b = AsSymbolData(symbols.Item(2));
    window->project().colMainLayer()->Add(layerShowing(b), QString(), 1);
    window->SetLayers(-1, 1, 0);
    window->AddUndoRedoData(0, QString());
    clickRow(list, 1);
    ASSERT_TRUE(list.picFgrdSymbol()->hasFocus()) << "the click on the row puts the focus in the list";
    QTest::keyClick(list.picFgrdSymbol(), Qt::Key_Delete);
    ASSERT_EQ(names(), (QStringList{"A", "F", "C", "D", "E"}));
    // A symbol made afterwards records no step of its own.
    auto made = std::make_shared<clsSymbolData>();
    made->setEType(SymbolTypeCode::Sprite);
    made->setID(40);
    made->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("G"));
    symbols.Add(made);
    window->RefreshFgrdSymbol();

    ASSERT_TRUE(chooseMenu(*window, MenuUndo));
    EXPECT_EQ(names(), (QStringList{"A", "B", "F", "C", "D", "E", "G"}));
    // Every layer's symbol is in the library.
    for (const auto &layer : *window->project().colMainLayer()) {
        const auto &s = layer->SymbolData();
        if (!s || s->ID() <= 0)
            continue;
        bool held = false;
        for (const auto &entry : symbols)
            held = held || entry == s;
        EXPECT_TRUE(held) << s->Value().toStdString();
    }
}

TEST_F(LibraryEdit, UndoingADeletionGivesBackWhatPointedAtTheSymbol)
{
    frmSymbolList &list = withLibrary();
    SymbolCollection &symbols = *window->project().colSymbol();
    const SymbolPtr a = AsSymbolData(symbols.Item(1)), c = AsSymbolData(symbols.Item(4));
    // A button shows A when up and C when pressed.
    auto button = std::make_shared<clsSymbolData>();
    button->setEType(SymbolTypeCode::Button);
    button->setID(20);
    button->PropertyAs<clsPropertyButton>()->setUpSymbol(a);
    button->PropertyAs<clsPropertyButton>()->setDownSymbol(c);
    symbols.Add(button);
    window->project().colMainLayer()->Add(layerShowing(c), QString(), 1);
    window->RefreshFgrdSymbol();
    window->SetLayers(-1, 1, 0);
    window->AddUndoRedoData(0, QString());
    clickRow(list, 3);
    ASSERT_TRUE(list.picFgrdSymbol()->hasFocus()) << "the click on the row puts the focus in the list";
    QTest::keyClick(list.picFgrdSymbol(), Qt::Key_Delete);
    ASSERT_EQ(button->PropertyAs<clsPropertyButton>()->DownSymbol(), nullptr);

    ASSERT_TRUE(chooseMenu(*window, MenuUndo));
    EXPECT_EQ(symbols.Item(4), c);
    EXPECT_EQ(button->PropertyAs<clsPropertyButton>()->DownSymbol(), c);
    EXPECT_EQ(button->PropertyAs<clsPropertyButton>()->UpSymbol(), a);
    ASSERT_TRUE(chooseMenu(*window, MenuRedo));
    EXPECT_EQ(button->PropertyAs<clsPropertyButton>()->DownSymbol(), nullptr);
    EXPECT_EQ(button->PropertyAs<clsPropertyButton>()->UpSymbol(), a);
}

TEST_F(LibraryEdit, WithAHistoryPerSpriteEachTimelineUndoesItsOwnPartOnce)
{
    SetUndoRedoType(true);
    frmSymbolList &list = withLibrary();
    ASSERT_EQ(window->project().UndoRedoType(), 1);
    SymbolCollection &symbols = *window->project().colSymbol();
    const SymbolPtr a = AsSymbolData(symbols.Item(1)), c = AsSymbolData(symbols.Item(4));
    window->project().colMainLayer()->Add(layerShowing(c), QString(), 1);
    a->PropertyAs<clsPropertySprite>()->colLayer()->Add(layerShowing(c));
    window->SetLayers(-1, 1, 0);
    window->AddUndoRedoData(0, QString());
    clickRow(list, 3);
    ASSERT_TRUE(list.picFgrdSymbol()->hasFocus()) << "the click on the row puts the focus in the list";
    QTest::keyClick(list.picFgrdSymbol(), Qt::Key_Delete);
    ASSERT_EQ(names(), (QStringList{"A", "B", "F", "D", "E"}));

    // The main timeline's undo: C back in its place, the main layer back.
    ASSERT_TRUE(chooseMenu(*window, MenuUndo));
    EXPECT_EQ(names(), (QStringList{"A", "B", "F", "C", "D", "E"}));
    EXPECT_EQ(window->project().colMainLayer()->Item(1)->SymbolData(), c);
    EXPECT_EQ(a->PropertyAs<clsPropertySprite>()->colLayer()->Count(), 0);
    // A's own history brings back its layer; the library keeps C once.
    window->SetLayers(1, 1, 0);
    QAction *undo = window->menus().action(QStringLiteral("mnuUndoRedo0"));
    ASSERT_TRUE(undo->isEnabled());
    ASSERT_TRUE(chooseMenu(*window, MenuUndo));
    ASSERT_EQ(a->PropertyAs<clsPropertySprite>()->colLayer()->Count(), 1);
    EXPECT_EQ(a->PropertyAs<clsPropertySprite>()->colLayer()->Item(1)->SymbolData(), c);
    EXPECT_EQ(names(), (QStringList{"A", "B", "F", "C", "D", "E"}));
    SetUndoRedoType(false);
}

TEST_F(LibraryEdit, FileCommandsGoThroughTheShellOnlyForDocuments)
{
    frmSymbolList &list = library();
    const QString picture = pngFile(QStringLiteral("pic with blanks.png"), Qt::red);
    recording->fileAnswers.push_back({picture});
    ASSERT_TRUE(chooseFromList(list, {"アイテムを追加(I)", "ファイル追加(F)"}));
    ASSERT_EQ(list.FgrdSymbol().Rows(), 1);
    recording->requests.clear();
    ASSERT_TRUE(chooseFromList(list, {"ファイルを開く(O)"}));
    ASSERT_EQ(recording->requests.size(), 1u);
    EXPECT_EQ(recording->requests[0].kind, QStringLiteral("url"));
    EXPECT_EQ(recording->requests[0].url.toLocalFile(), picture);

    // Editing asks the desktop for its editing action, not for the opening one.
    recording->requests.clear();
    ASSERT_TRUE(chooseFromList(list, {"ファイルを編集(E)"}));
    ASSERT_EQ(recording->requests.size(), 1u);
    EXPECT_EQ(recording->requests[0].kind, QStringLiteral("edit"));
    EXPECT_EQ(recording->requests[0].url.toLocalFile(), picture);

    // The desktop refuses: the chosen program gets the path as one argument.
    recording->requests.clear();
    recording->accept = false;
    const QString program = dir.path() + QStringLiteral("/viewer");
    vantor::testing::writeTestProgram(program, "#!/bin/sh\n");
    recording->fileAnswers.push_back({program});
    sink->entries.clear();
    ASSERT_TRUE(chooseFromList(list, {"ファイルを編集(E)"}));
    recording->accept = true;
    ASSERT_EQ(recording->requests.size(), 3u); // edit, chooser, program
    EXPECT_EQ(recording->requests[0].kind, QStringLiteral("edit"));
    EXPECT_EQ(recording->requests[1].options.title, QStringLiteral("アプリケーション選択"));
    EXPECT_EQ(recording->requests[2].kind, QStringLiteral("program"));
    EXPECT_EQ(recording->requests[2].program, program);
    // The path as this system names it, blanks and all, never the stored form.
    EXPECT_EQ(recording->requests[2].arguments, QStringList{picture});
    ASSERT_FALSE(sink->entries.empty());
    EXPECT_EQ(sink->entries.front().text, QStringLiteral("関連付けられているファイルがありません。"));
    sink->entries.clear();

    // Opening refused the same way: the chosen program gets the same path.
    recording->requests.clear();
    recording->accept = false;
    recording->fileAnswers.push_back({program});
    ASSERT_TRUE(chooseFromList(list, {"ファイルを開く(O)"}));
    recording->accept = true;
    ASSERT_EQ(recording->requests.size(), 3u); // url, chooser, program
    EXPECT_EQ(recording->requests[0].kind, QStringLiteral("url"));
    EXPECT_EQ(recording->requests[2].arguments, QStringList{picture});

    // The folder.
    recording->requests.clear();
    ASSERT_TRUE(chooseFromList(list, {"ディレクトリを開く(D)"}));
    ASSERT_EQ(recording->requests.size(), 1u);
    EXPECT_EQ(recording->requests[0].url.toLocalFile().chopped(recording->requests[0].url.toLocalFile().endsWith(QLatin1Char('/')) ? 1 : 0),
              dir.path());

    // A symbol whose file is an executable is never handed over.
    recording->requests.clear();
    AsSymbolData(window->project().colSymbol()->Item(1))->setFilePathName(toStoredPath(program));
    ASSERT_TRUE(chooseFromList(list, {"ファイルを開く(O)"}));
    EXPECT_TRUE(recording->requests.empty());

    // Reloading a file that is gone.
    QFile::remove(program);
    ASSERT_TRUE(chooseFromList(list, {"リロード(R)"}));
    ASSERT_FALSE(sink->entries.empty());
    EXPECT_EQ(sink->entries.back().title, QStringLiteral("読み込みエラー"));
}

TEST_F(LibraryEdit, FolderIconPressTogglesAndDesktopDropsAddSymbols)
{
    frmSymbolList &list = withLibrary(false);
    ASSERT_EQ(list.FgrdSymbol().Rows(), 4);
    // The folder row's icon sits after its tree lines in the name column.
    const clsFlexGrid &grid = list.FgrdSymbol();
    const int y = grid.ColHeight + 2 * grid.CellHeight + grid.CellHeight / 2 + 1;
    const int x = grid.ColLeft(7) + 8;
    QTest::mouseClick(list.picFgrdSymbol(), Qt::LeftButton, {}, QPoint(x, y));
    EXPECT_EQ(list.FgrdSymbol().Rows(), 6);
    EXPECT_TRUE(folder->PropertyAs<clsPropertySymbolFolder>()->Expand());
    QTest::mouseClick(list.picFgrdSymbol(), Qt::LeftButton, {}, QPoint(x, y));
    EXPECT_EQ(list.FgrdSymbol().Rows(), 4);

    // A directory and a file from the desktop, before the current row.
    const QString folderPath = dir.path() + QStringLiteral("/Drop");
    QDir().mkpath(folderPath);
    pngFile(QStringLiteral("Drop/inside.png"), Qt::blue);
    const QString loose = pngFile(QStringLiteral("loose.png"), Qt::green);
    clickRow(list, 0);
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(folderPath), QUrl::fromLocalFile(loose)});
    QDragEnterEvent enter(QPoint(50, 40), Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(list.picFgrdSymbol(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 40), Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(list.picFgrdSymbol(), &drop);
    delete mime;
    EXPECT_EQ(names().mid(0, 3).join(QLatin1Char(',')), QStringList({QStringLiteral("Drop"), QStringLiteral("inside.png"),
                                              QStringLiteral("loose.png")}).join(QLatin1Char(',')));
    EXPECT_EQ(window->project().colSymbol()->Item(2)->ParentFolder(), window->project().colSymbol()->Item(1));
}

TEST_F(LibraryEdit, DraggedRowsDropAtTheQuartersAndFoldersMoveWhole)
{
    frmSymbolList &list = withLibrary();
    const clsFlexGrid &grid = list.FgrdSymbol();
    const auto at = [&](int row, int quarter) {
        return QPoint(120, grid.ColHeight + row * grid.CellHeight + (quarter * 2 - 1) * grid.CellHeight / 8 + 1);
    };
    // Select A, press it again (inside the selection): the drag starts.
    clickRow(list, 0);
    QTest::mousePress(list.picFgrdSymbol(), Qt::LeftButton, {}, at(0, 2));
    ASSERT_TRUE(list.dragging());
    QTest::mouseMove(list.picFgrdSymbol(), at(5, 4));
    EXPECT_EQ(list.FgrdSymbol().indicatorKind(), 1); // a line below E
    shot(*window, QStringLiteral("docked-row-drag"));
    QTest::mouseRelease(list.picFgrdSymbol(), Qt::LeftButton, {}, at(5, 4));
    EXPECT_FALSE(list.dragging());
    EXPECT_EQ(names(), (QStringList{"B", "F", "C", "D", "E", "A"}));

    // B onto the middle of the folder row: its first member.
    clickRow(list, 0);
    QTest::mousePress(list.picFgrdSymbol(), Qt::LeftButton, {}, at(0, 2));
    QTest::mouseRelease(list.picFgrdSymbol(), Qt::LeftButton, {}, at(1, 2));
    EXPECT_EQ(names(), (QStringList{"F", "B", "C", "D", "E", "A"}));
    EXPECT_EQ(folder->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 3);

    // The whole folder (row 0) below everything: its block travels with it.
    clickRow(list, 0);
    QTest::mousePress(list.picFgrdSymbol(), Qt::LeftButton, {}, at(0, 2));
    QTest::mouseRelease(list.picFgrdSymbol(), Qt::LeftButton, {}, QPoint(120, grid.ColHeight + 6 * grid.CellHeight + 8));
    EXPECT_EQ(names(), (QStringList{"E", "A", "F", "B", "C", "D"}));

    // A drop on the dragged row itself moves nothing.
    clickRow(list, 0);
    QTest::mousePress(list.picFgrdSymbol(), Qt::LeftButton, {}, at(0, 2));
    QTest::mouseRelease(list.picFgrdSymbol(), Qt::LeftButton, {}, at(0, 3));
    EXPECT_EQ(names(), (QStringList{"E", "A", "F", "B", "C", "D"}));
}

TEST_F(LibraryEdit, TheSpriteTreeOpensAtTheNameLabelAndSwitchesTheTimeline)
{
    withLibrary();
    QTest::mouseClick(window->lblEditName(), Qt::RightButton, {}, QPoint(20, 5));
    QPointer<frmTVSprite> tree = window->spriteTree();
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_TRUE(tree->windowFlags().testFlag(Qt::FramelessWindowHint));
    QTreeWidget *view = tree->tvSprite();
    ASSERT_EQ(view->topLevelItemCount(), 6); // メイン and the five sprites
    EXPECT_EQ(view->topLevelItem(0)->text(0), QStringLiteral("メイン"));
    EXPECT_EQ(view->topLevelItem(2)->text(0), QStringLiteral("B (ID：2)"));
    shot(*tree, QStringLiteral("sprite-tree"));
    ASSERT_TRUE(clickTreeItem(view, view->topLevelItem(2)));
    EXPECT_EQ(window->editIndex(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tree.isNull());
}

TEST_F(LibraryEdit, XvfbTheSpriteTreeClosesWhenTheMainWindowIsActivated)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    withLibrary();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(window->lblEditName(), Qt::RightButton, {}, QPoint(20, 5));
    QPointer<frmTVSprite> tree = window->spriteTree();
    ASSERT_TRUE(tree);
    // A tool window counts as active while its owner is: wait until the
    // window system has really given the tree the focus.
    ASSERT_EVENTUALLY(tree && QGuiApplication::focusWindow() == tree->windowHandle());
    ASSERT_TRUE(test::activateAsUser(window.get())) << "waited for the main window to take the focus";
    ASSERT_EVENTUALLY(tree.isNull() || !tree->isVisible());
}

TEST_F(LibraryEdit, XvfbTabAndShiftTabThroughTheIDEditBox)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    frmSymbolList &list = withLibrary();
    setRunModalHook([this](QDialog &dialog) {
        dialog.show();
        vantor::testing::tabThroughNumberBoxes(dialog, {{"txtStartID", "20", "10000"}}, *sink, "frmSymbolID");
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        return dialog.result();
    });
    clickRow(list, 0);
    ASSERT_TRUE(chooseFromList(list, {"ID編集(I)"}));
    setRunModalHook({});
    EXPECT_EQ(window->project().colSymbol()->Item(1)->ID(), 20);
}

} // namespace
} // namespace vantor::testing
