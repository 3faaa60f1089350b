// The script editor opened from the main window's menu shows the script of
// the selected frame action at once, the item chosen again while checked
// closes the editor (docked or floating), and the main window gives the
// focus back to the editor's box when the editor asked for it.
#include "TimelineFixture.h"
#include "WaitFor.h"
#include "ui/UserActs.h"
#include "ui/activateAsUser.h"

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
#include <QPushButton>
#include <QTest>

using namespace vantor;
using vantor::testing::TimelineWindowTest;

namespace {

// The movie project with the picture it draws.
const std::initializer_list<const char *> MovieFixture = {"authoring/movie.vpj", "authoring/box.svg"};

const QString Commands[] = {QStringLiteral("mnuScriptEditor"), QStringLiteral("mnuEditScriptKeyword"),
                             QStringLiteral("mnuSnippet")};

class ScriptEditorMenu : public TimelineWindowTest {
protected:
    void SetUp() override
    {
        TimelineWindowTest::SetUp();
        loadFramePanels();
        RegisterScriptEditorCommands();
    }
    void TearDown() override
    {
        delete frmScriptEditor::loaded();
        for (const QString &name : Commands)
            registerWindowCommand(name, {});
        TimelineWindowTest::TearDown();
    }
};

// For the tests that need a real X server (activation): the main window at
// a size that shows the whole menu bar, brought to the front as a person's
// click on it would.
class ScriptEditorMenuInFront : public ScriptEditorMenu {
protected:
    void SetUp() override
    {
        ScriptEditorMenu::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        m_front = &start();
        m_front->resize(1024, 768);
        ASSERT_TRUE(vantor::test::activateAsUser(m_front)) << "the main window did not come to the front";
    }
    frmMain &front() { return *m_front; }

private:
    frmMain *m_front = nullptr;
};

} // namespace

TEST_F(ScriptEditorMenu, TheEditorOpenedFromTheMenuShowsTheSelectedFrameActionsScript)
{
    frmMain &w = start();
    ASSERT_TRUE(w.OpenProject(toStoredPath(vantor::testing::copiedFixture(dir.path(), MovieFixture))));
    qint32 row = 0, firstFrame = 0;
    const auto &layers = *w.project().colMainLayer();
    for (qint32 i = 1; i <= layers.Count() && !row; ++i)
        for (qint32 j = 1; j <= layers.Item(i)->ObjectCount(); ++j)
            if (auto action = layers.Item(i)->Object(j)->ObjectAs<clsObjFrameAction>()) {
                action->inScript()->setScript(QStringLiteral("trace(\"end\");\r\nstop();"));
                row = i;
                firstFrame = layers.Item(i)->Object(j)->StartFrame();
                break;
            }
    ASSERT_GT(row, 0);
    // The frame action picked with a click on its first frame in the timeline.
    QTest::mouseClick(w.picTimeLine(), Qt::LeftButton, {}, frameAt(row, firstFrame));
    ASSERT_EVENTUALLY(w.EditLayer() == layers.Item(row));
    ASSERT_EQ(frmScriptEditor::loaded(), nullptr);
    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"編集(E)", "スクリプトエディタ(E)"}));
    ASSERT_EVENTUALLY(frmScriptEditor::loaded() != nullptr);
    frmScriptEditor *editor = frmScriptEditor::loaded();
    EXPECT_EQ(editor->rtxtScript()->text(), QStringLiteral("trace(\"end\");\nstop();"));
    EXPECT_EQ(editor->ScriptType(), 0);
    EXPECT_TRUE(editor->EditorEnable());
    EXPECT_NE(editor->frmFrame(), nullptr);
}

namespace {

// A click into the editor's find box, in its window made active first as
// the person's click would make it.
::testing::AssertionResult clickIntoSeekBox(frmScriptEditor &editor)
{
    // (The editor's own window() names the editor itself; the window it lies
    // in is QWidget's.)
    if (!vantor::test::activateAsUser(editor.QWidget::window()))
        return ::testing::AssertionFailure() << "the editor's window did not become active";
    QLineEdit *field = editor.cboSeekText()->lineEdit();
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    if (!vantor::test::waitFor([&] { return field->hasFocus(); }))
        return ::testing::AssertionFailure() << "the find box did not take the focus";
    return ::testing::AssertionSuccess();
}

// Another program's window comes to the front, then the person clicks the
// main window again.
::testing::AssertionResult comeBackTo(frmMain &w)
{
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.resize(200, 100);
    other.show();
    if (!vantor::test::activateAsUser(&other))
        return ::testing::AssertionFailure() << "the other window did not become active";
    if (!vantor::test::activateAsUser(&w))
        return ::testing::AssertionFailure() << "the main window did not become active again";
    QApplication::processEvents();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(ScriptEditorMenuInFront, XvfbTheMainWindowsNextActivationGivesTheBoxBackOnceWhenAsked)
{
    frmMain &w = front();
    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"編集(E)", "スクリプトエディタ(E)"}));
    ASSERT_EVENTUALLY(frmScriptEditor::loaded() != nullptr);
    frmScriptEditor *editor = frmScriptEditor::loaded();
    QWidget *box = editor->rtxtScript();
    // Docked in the main window, where the box can lose the focus to the
    // completion list's window for a moment.
    if (!editor->docking())
        QTest::mouseClick(editor->cmdDocking(), Qt::LeftButton);
    ASSERT_TRUE(editor->docking());

    // The box lost the focus for a moment (the editor asks for it back):
    // the main window's next activation gives it back, once.
    ASSERT_TRUE(clickIntoSeekBox(*editor));
    w.setEditorRefocusPending(true);
    ASSERT_TRUE(comeBackTo(w));
    EXPECT_EVENTUALLY(editor->focusWidget() == box);
    ASSERT_TRUE(clickIntoSeekBox(*editor));
    ASSERT_TRUE(comeBackTo(w));
    EXPECT_NE(editor->focusWidget(), box);
}

namespace {

void saveMenuShot(QWidget &w, const QString &name)
{
    const QString folder = QStringLiteral("/tmp/shots/w56b");
    QDir().mkpath(folder);
    w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

TEST_F(ScriptEditorMenuInFront, XvfbTheEditMenuItemIsCheckedWhileTheEditorIsLoaded)
{
    frmMain &w = front();
    QAction *item = w.menus().action(QStringLiteral("mnuScriptEditor"));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());

    // Choose the item with the mouse: the editor opens and the item is checked.
    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"編集(E)", "スクリプトエディタ(E)"}));
    ASSERT_EVENTUALLY(frmScriptEditor::loaded() != nullptr);
    EXPECT_TRUE(item->isChecked());

    // Chosen again while loaded and checked, it closes the editor.
    ASSERT_TRUE(vantor::test::activateAsUser(&w));
    QMenu *edit = w.menus().menu(QStringLiteral("mnuEdit"));
    ASSERT_TRUE(vantor::testing::openFromMenuBar(w.menuBar(), edit));
    saveMenuShot(*edit, QStringLiteral("edit-menu-editor-loaded"));
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(item).center());
    ASSERT_EVENTUALLY(!edit->isVisible());
    ASSERT_EVENTUALLY(frmScriptEditor::loaded() == nullptr);
    EXPECT_FALSE(item->isChecked());

    // Opened again and closed by its own window, the item is unchecked.
    ASSERT_TRUE(vantor::test::activateAsUser(&w));
    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"編集(E)", "スクリプトエディタ(E)"}));
    ASSERT_EVENTUALLY(frmScriptEditor::loaded() != nullptr);
    EXPECT_TRUE(item->isChecked());
    frmScriptEditor::loaded()->close();
    ASSERT_EVENTUALLY(frmScriptEditor::loaded() == nullptr);
    EXPECT_FALSE(item->isChecked());
}

TEST_F(ScriptEditorMenu, ChoosingTheCheckedItemClosesTheDockedEditorAndGivesTheStageItsRoomBack)
{
    putIni("[ScriptEditor]\r\nDocking=1\r\n");
    frmMain &w = start();
    QAction *item = w.menus().action(QStringLiteral("mnuScriptEditor"));
    const QSize canvas = w.picBackCanvas()->size();
    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"編集(E)", "スクリプトエディタ(E)"}));
    ASSERT_EVENTUALLY(frmScriptEditor::loaded() != nullptr);
    ASSERT_TRUE(frmScriptEditor::loaded()->docking());
    ASSERT_TRUE(w.picFraScriptEditor()->isVisible());
    EXPECT_TRUE(item->isChecked());
    EXPECT_LT(w.picBackCanvas()->height(), canvas.height());
    saveMenuShot(w, QStringLiteral("editor-docked"));

    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"編集(E)", "スクリプトエディタ(E)"}));
    ASSERT_EVENTUALLY(frmScriptEditor::loaded() == nullptr);
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(w.picFraScriptEditor()->isVisible());
    EXPECT_EQ(w.picBackCanvas()->size(), canvas);
    saveMenuShot(w, QStringLiteral("editor-closed-from-menu"));
}
