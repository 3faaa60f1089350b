// The script editor opened from the main window's menu shows the script of
// the selected frame action at once, and the main window gives the focus
// back to the editor's box when the editor asked for it.
#include "MainWindowFixture.h"
#include "WaitFor.h"

#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsScriptData.h"
#include "ui/main/MainMenus.h"
#include "ui/panels/FramePanels.h"
#include "ui/script/ScriptBox.h"
#include "ui/script/ScriptEditorCommands.h"
#include "ui/shell/WindowCommands.h"
#include "ui/script/frmScriptEditor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace vantor;
using vantor::testing::MainWindowTest;

namespace {

const QString Fixture = QStringLiteral(VANTOR_TEST_DATA "/authoring/movie.vpj");

const QString Commands[] = {QStringLiteral("mnuScriptEditor"), QStringLiteral("mnuEditScriptKeyword"),
                             QStringLiteral("mnuSnippet")};

class ScriptEditorMenu : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        loadFramePanels();
        RegisterScriptEditorCommands();
    }
    void TearDown() override
    {
        delete frmScriptEditor::loaded();
        for (const QString &name : Commands)
            registerWindowCommand(name, {});
        MainWindowTest::TearDown();
    }
};

} // namespace

TEST_F(ScriptEditorMenu, TheEditorOpenedFromTheMenuShowsTheSelectedFrameActionsScript)
{
    frmMain &w = start();
    ASSERT_TRUE(w.OpenProject(toStoredPath(Fixture)));
    qint32 row = 0, spanIndex = 0;
    const auto &layers = *w.project().colMainLayer();
    for (qint32 i = 1; i <= layers.Count() && !row; ++i)
        for (qint32 j = 1; j <= layers.Item(i)->ObjectCount(); ++j)
            if (auto action = layers.Item(i)->Object(j)->ObjectAs<clsObjFrameAction>()) {
                action->inScript()->setScript(QStringLiteral("trace(\"end\");\r\nstop();"));
                row = i;
                spanIndex = j;
                break;
            }
    ASSERT_GT(row, 0);
    w.ChangeSelectIndex(row, spanIndex, 1);
    QApplication::processEvents();
    ASSERT_EQ(frmScriptEditor::loaded(), nullptr);
    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"編集(E)", "スクリプトエディタ(E)"}));
    ASSERT_EVENTUALLY(frmScriptEditor::loaded() != nullptr);
    frmScriptEditor *editor = frmScriptEditor::loaded();
    EXPECT_EQ(editor->rtxtScript()->text(), QStringLiteral("trace(\"end\");\nstop();"));
    EXPECT_EQ(editor->ScriptType(), 0);
    EXPECT_TRUE(editor->EditorEnable());
    EXPECT_NE(editor->frmFrame(), nullptr);

    // The box lost the focus for a moment: the main window's next
    // activation gives it back, once.
    editor->cboSeekText()->setFocus();
    w.setEditorRefocusPending(true);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activate);
    EXPECT_EQ(editor->focusWidget(), static_cast<QWidget *>(editor->rtxtScript()));
    editor->cboSeekText()->setFocus();
    QEvent again(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &again);
    EXPECT_NE(editor->focusWidget(), static_cast<QWidget *>(editor->rtxtScript()));
}

namespace {

// Opens the main window's menu of that name with the mouse and returns it.
QMenu *openMenuBarMenu(frmMain &w, const QString &name)
{
    QMenuBar *bar = w.menuBar();
    QMenu *menu = w.menus().menu(name);
    if (!bar || !menu)
        return nullptr;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000))
        return nullptr;
    return menu;
}

void saveMenuShot(QWidget &w, const QString &name)
{
    const QString folder = QStringLiteral("/tmp/shots/w56b");
    QDir().mkpath(folder);
    w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

TEST_F(ScriptEditorMenu, XvfbTheEditMenuItemIsCheckedWhileTheEditorIsLoaded)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    frmMain &w = start();
    w.resize(1024, 768);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QAction *item = w.menus().action(QStringLiteral("mnuScriptEditor"));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());

    // Choose the item with the mouse: the editor opens and the item is checked.
    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"編集(E)", "スクリプトエディタ(E)"}));
    ASSERT_EVENTUALLY(frmScriptEditor::loaded() != nullptr);
    EXPECT_TRUE(item->isChecked());

    // Chosen again while loaded, it stays checked and the editor stays.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QMenu *edit = openMenuBarMenu(w, QStringLiteral("mnuEdit"));
    ASSERT_NE(edit, nullptr);
    saveMenuShot(*edit, QStringLiteral("edit-menu-editor-loaded"));
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(item).center());
    ASSERT_EVENTUALLY(!edit->isVisible());
    EXPECT_NE(frmScriptEditor::loaded(), nullptr);
    EXPECT_TRUE(item->isChecked());

    // Closed, the item is unchecked.
    frmScriptEditor::loaded()->close();
    ASSERT_EVENTUALLY(frmScriptEditor::loaded() == nullptr);
    EXPECT_FALSE(item->isChecked());
}
