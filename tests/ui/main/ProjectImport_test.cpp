// File > プロジェクトのインポート as a person runs it: the file question, the
// dialog, and what the open project holds afterwards (IDs, library, layers
// on top, one undo step, the modified mark).
#include "MainWindowFixture.h"
#include "ui/XServer.h"
#include "ui/MenuPath.h"
#include "ui/UserActs.h"

#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"
#include "platform/Shell.h"
#include "project/ProjectFile.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/library/frmSymbolList.h"
#include "ui/library/frmVPJImport.h"
#include "ui/main/MainHotKeys.h"
#include "ui/main/MainMenus.h"
#include "WaitFor.h"

#include <QAction>
#include <QGuiApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTest>

using namespace vantor;
using vantor::testing::chooseMenu;
using vantor::testing::clickCheck;
using vantor::testing::RecordingShellWindowTest;
using vantor::testing::typeOver;

namespace {

SymbolPtr addSprite(SymbolCollection &library, qint32 id, const QString &name)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(SymbolTypeCode::Sprite);
    s->setID(id);
    s->PropertyAs<clsPropertySprite>()->setSpriteName(name);
    s->PropertyAs<clsPropertySprite>()->setColLayer(std::make_shared<LayerCollection>());
    library.Add(s);
    s->setIndex(library.Count());
    return s;
}

std::shared_ptr<clsLayer> layerShowing(const std::shared_ptr<TimelineSymbol> &s, const QString &name)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(s);
    layer->setLayerName(name);
    layer->Add(0);
    return layer;
}

std::vector<qint32> ids(const SymbolCollection &c)
{
    std::vector<qint32> out;
    for (const auto &s : c)
        out.push_back(s->ID());
    return out;
}

class ProjectImportTest : public RecordingShellWindowTest {
protected:
    // Another project: three sprites with IDs 1, 2, 3 and a main timeline
    // of two layers over its background.
    QString writeOther(bool withLayers = true)
    {
        ProjectState other;
        SymbolCollection &library = *other.colSymbol();
        auto a = addSprite(library, 1, QStringLiteral("甲"));
        auto b = addSprite(library, 2, QStringLiteral("乙"));
        addSprite(library, 3, QStringLiteral("丙"));
        if (withLayers) {
            other.colMainLayer()->Add(layerShowing(a, QStringLiteral("上")), QString(), 1);
            other.colMainLayer()->Add(layerShowing(b, QStringLiteral("中")), QString(), 2);
        }
        const QString path = dir.filePath(QStringLiteral("other.vpj"));
        EXPECT_TRUE(SaveProjectFile(other, toStoredPath(path)));
        recording->fileAnswers.push_back({path});
        return path;
    }
    // The open project uses IDs 1, 2 and 4, with one layer over the background.
    void fillOpenProject(frmMain &w)
    {
        SymbolCollection &library = *w.project().colSymbol();
        for (qint32 id : {1, 2, 4})
            addSprite(library, id, QStringLiteral("元%1").arg(id));
        w.project().colMainLayer()->Add(layerShowing(library.Item(1), QStringLiteral("元の層")), QString(), 1);
        w.ChangeSelectIndex(1, 0, 1);
        w.AddUndoRedoData(1, QString());
        w.ClearModifiedState();
    }
    // The dialog as the user leaves it: set up by change, then OK clicked.
    void answerDialog(frmMain &w, std::function<void(frmVPJImport &)> change = {})
    {
        w.runImportDialog = [this, change](frmVPJImport &dialog) {
            dialog.show();
            // On a desktop a person answers the dialog once it is up and
            // working: closed before the window manager has given it the
            // focus, the focus it gives back to the main window later is
            // taken for the dialog's and lost.
            if (QGuiApplication::platformName() == QLatin1String("xcb"))
                EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            if (change)
                change(dialog);
            seenRows = dialog.lstSymbol()->count();
            QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
            return !dialog.blCancel();
        };
    }
    int seenRows = 0;
};

} // namespace

TEST_F(ProjectImportTest, FreeIDsLayersOnTopAndOneUndoStep)
{
    frmMain &w = start();
    fillOpenProject(w);
    writeOther();
    answerDialog(w);
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトのインポート(I)"}));

    ASSERT_EQ(recording->requests.size(), 1u);
    EXPECT_EQ(recording->requests[0].kind, QStringLiteral("open"));
    EXPECT_EQ(recording->requests[0].options.title, QStringLiteral("プロジェクトのインポート"));
    EXPECT_EQ(recording->requests[0].options.filters, QStringList{QStringLiteral("VPJファイル (*.vpj *.vpjz)")});
    EXPECT_EQ(seenRows, 4);
    EXPECT_TRUE(sink->entries.empty());

    // Free IDs in import order: 3, 5, 6.
    EXPECT_EQ(ids(*w.project().colSymbol()), (std::vector<qint32>{1, 2, 4, 3, 5, 6}));
    for (qint32 i = 1; i <= w.project().colSymbol()->Count(); ++i)
        EXPECT_EQ(w.project().colSymbol()->Item(i)->Index(), i);
    // The two imported layers on top; the selected layer stays selected.
    const LayerCollection &main = *w.project().colMainLayer();
    ASSERT_EQ(main.Count(), 4);
    EXPECT_EQ(main.Item(1)->LayerName(), QStringLiteral("上"));
    EXPECT_EQ(main.Item(2)->LayerName(), QStringLiteral("中"));
    EXPECT_EQ(main.Item(3)->LayerName(), QStringLiteral("元の層"));
    EXPECT_EQ(main.Item(1)->SymbolData(), w.project().colSymbol()->Item(4));
    EXPECT_EQ(w.state().SelIndex1, 3);
    EXPECT_EQ(w.EditLayer(), main.Item(3));
    EXPECT_TRUE(w.undoEnabled());
    EXPECT_TRUE(w.IsProjectModified());
    // One step: undo takes both layers away again.
    ASSERT_TRUE(vantor::testing::chooseMenu(w, vantor::testing::MenuUndo));
    EXPECT_EQ(w.colEditLayer()->Count(), 2);
}

TEST_F(ProjectImportTest, OneUndoTakesTheImportedSymbolsOutWithTheirLayers)
{
    frmMain &w = start();
    fillOpenProject(w);
    writeOther();
    answerDialog(w);
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトのインポート(I)"}));
    const SymbolCollection &library = *w.project().colSymbol();
    ASSERT_EQ(ids(library), (std::vector<qint32>{1, 2, 4, 3, 5, 6}));
    const auto imported = library.Item(4);

    ASSERT_TRUE(chooseMenu(w, vantor::testing::MenuUndo));
    EXPECT_EQ(ids(library), (std::vector<qint32>{1, 2, 4}));
    EXPECT_EQ(w.symbolList()->FgrdSymbol().Rows(), 3);
    EXPECT_EQ(w.project().colMainLayer()->Count(), 2);

    ASSERT_TRUE(chooseMenu(w, vantor::testing::MenuRedo));
    EXPECT_EQ(ids(library), (std::vector<qint32>{1, 2, 4, 3, 5, 6}));
    EXPECT_EQ(library.Item(4), imported);
    ASSERT_EQ(w.project().colMainLayer()->Count(), 4);
    EXPECT_EQ(w.project().colMainLayer()->Item(1)->SymbolData(), imported);
    EXPECT_EQ(w.symbolList()->FgrdSymbol().Rows(), 6);
}

TEST_F(ProjectImportTest, OffsetModeWarnsOnceWhenShiftedIDsClash)
{
    frmMain &w = start();
    fillOpenProject(w);
    writeOther();
    const auto steps = w.activeUndoRedo()->TotalHistory();
    // IDs 1, 2, 3 plus 1 give 2, 3, 4: 2 and 4 are taken.
    answerDialog(w, [](frmVPJImport &d) {
        QTest::mouseClick(d.optID(1), Qt::LeftButton, {}, QPoint(8, d.optID(1)->height() / 2));
        typeOver(d.txtAddID(), QStringLiteral("1"));
        clickCheck(d.chkNoMain());
    });
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトのインポート(I)"}));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("IDが重複しています。\r\n空いているIDへ変更します。"));
    EXPECT_EQ(ids(*w.project().colSymbol()), (std::vector<qint32>{1, 2, 4, 5, 3, 6}));
    // No layers: the library changed without an undo step, yet counts as changed.
    EXPECT_EQ(w.project().colMainLayer()->Count(), 2);
    EXPECT_EQ(w.activeUndoRedo()->TotalHistory(), steps);
    EXPECT_TRUE(w.IsProjectModified());
}

TEST_F(ProjectImportTest, TheMainTimelineAsASpriteIsOneUndoStep)
{
    frmMain &w = start();
    fillOpenProject(w);
    writeOther();
    const auto steps = w.activeUndoRedo()->TotalHistory();
    answerDialog(w, [](frmVPJImport &d) { clickCheck(d.chkSprite()); });
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトのインポート(I)"}));
    const SymbolCollection &library = *w.project().colSymbol();
    ASSERT_EQ(ids(library), (std::vector<qint32>{1, 2, 4, 3, 5, 6, 7}));
    const auto made = AsSymbolData(library.Item(7))->PropertyAs<clsPropertySprite>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->colLayer()->Count(), 2);
    EXPECT_EQ(w.project().colMainLayer()->Count(), 2);
    EXPECT_EQ(w.activeUndoRedo()->TotalHistory(), steps + 1);
    EXPECT_TRUE(w.undoEnabled());

    ASSERT_TRUE(chooseMenu(w, vantor::testing::MenuUndo));
    EXPECT_EQ(ids(library), (std::vector<qint32>{1, 2, 4}));
    EXPECT_EQ(w.symbolList()->FgrdSymbol().Rows(), 3);
    ASSERT_TRUE(chooseMenu(w, vantor::testing::MenuRedo));
    EXPECT_EQ(ids(library), (std::vector<qint32>{1, 2, 4, 3, 5, 6, 7}));
    EXPECT_EQ(w.symbolList()->FgrdSymbol().Rows(), 7);
}

TEST_F(ProjectImportTest, XvfbOneCtrlZTakesTheSpriteOfTheImportedTimelineOut)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    frmMain &w = start();
    fillOpenProject(w);
    writeOther();
    answerDialog(w, [](frmVPJImport &d) { clickCheck(d.chkSprite()); });
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトのインポート(I)"}));
    const SymbolCollection &library = *w.project().colSymbol();
    ASSERT_EQ(library.Count(), 7);

    // A click on the stage, made by the X server as the mouse makes it,
    // brings the window back to work in, and no text box keeps Ctrl+Z for
    // itself; the keys are live once the program itself sees the window
    // active (the server may call it focused a moment before).
    ASSERT_TRUE(vantor::testing::x11::click(w.picCanvas()->mapToGlobal(QPoint(2, 2))));
    ASSERT_EVENTUALLY(QApplication::activeWindow() == &w);
    ASSERT_EVENTUALLY(w.hotKeys().registered());
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ids(library), (std::vector<qint32>{1, 2, 4}));
    EXPECT_EQ(w.symbolList()->FgrdSymbol().Rows(), 3);
    EXPECT_EQ(w.project().colMainLayer()->Count(), 2);
    screenshot(w, QStringLiteral("import-sprite-undone"));
}

TEST_F(ProjectImportTest, CancelAndNoFileLeaveTheProjectAlone)
{
    frmMain &w = start();
    fillOpenProject(w);
    // No file chosen.
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトのインポート(I)"}));
    writeOther();
    w.runImportDialog = [](frmVPJImport &dialog) {
        dialog.show();
        QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
        return !dialog.blCancel();
    };
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトのインポート(I)"}));
    EXPECT_EQ(w.project().colSymbol()->Count(), 3);
    EXPECT_EQ(w.project().colMainLayer()->Count(), 2);
    EXPECT_FALSE(w.IsProjectModified());
    EXPECT_FALSE(w.blShowModal());
}
