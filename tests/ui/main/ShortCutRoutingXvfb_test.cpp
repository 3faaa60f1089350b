// The main window's keys (SWFファイル生成 Ctrl+M, プレビュー F12, 元に戻す
// Ctrl+Z, a key-frame key) pressed where a person has the focus: a number
// box of a docked frame panel, the floating script editor, the preview
// window. Under a window manager: activation and key presses are real.
#include "CanvasFixture.h"
#include "MainWindowFixture.h"
#include "ShortCutFiles.h"
#include "ShortCutWindowFixture.h"
#include "ui/NumberBoxTabbing.h"
#include "ui/UserActs.h"
#include "WaitFor.h"

#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsUndoRedo.h"
#include "ui/main/MainHotKeys.h"
#include "ui/main/MainMenus.h"
#include "ui/options/OptionWindowCommands.h"
#include "ui/options/PreviewWindowCommands.h"
#include "ui/options/frmPreView.h"
#include "ui/options/mdlShortCutMenu.h"
#include "ui/script/ScriptEditorCommands.h"
#include "ui/script/frmScriptEditor.h"
#include "ui/shell/WindowCommands.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace vantor;
using namespace vantor::testing;

namespace {

// Virtual-key codes of the keys the user's shortcut file binds.
constexpr int VkK = 'K', VkM = 'M', VkZ = 'Z', VkF12 = 123;
// A point of a layer's row on the timeline inside its span (frames 1 to 10).
constexpr int SpanCellX = 5, RowMiddleY = 9;

class ShortCutRouting : public ShortCutWindowTest {
protected:
    void SetUp() override
    {
        ShortCutWindowTest::SetUp();
        loadFramePanels();
        RegisterScriptEditorCommands();
        RegisterOptionWindowCommands();
        RegisterPreviewWindowCommands();
        writeShortCutFile(ShortCutUserPath(),
                          shortCutSection(QStringLiteral("SWFファイル生成(&M)"), false, true, VkM) +
                              shortCutSection(QStringLiteral("プレビュー(&P)"), false, false, VkF12) +
                              shortCutSection(QStringLiteral("元に戻す(&U)"), false, true, VkZ) +
                              shortCutSection(QStringLiteral("キーフレーム追加(&A)_T"), false, true, VkK));
    }
    void TearDown() override
    {
        if (frmPreView *preview = frmPreView::kept())
            delete preview;
        delete frmScriptEditor::loaded();
        registerWindowCommand(QStringLiteral("mnuScriptEditor"), {});
        for (const char *name : {"mnuPrjProperty", "mnuTraceShow", "mnuPreView"})
            registerWindowCommand(QString::fromLatin1(name), {});
        ShortCutWindowTest::TearDown();
    }
    // The canvas project, its red rectangle's span picked on the timeline.
    frmMain &open()
    {
        ProjectState fixture;
        buildCanvasProject(fixture, dir.path());
        frmMain &w = startWithProjectFile(fixture, QStringLiteral("canvas.vpj"));
        activate(w);
        EXPECT_EVENTUALLY(w.hotKeys().registered());
        QTest::mouseClick(w.picTimeLine(), Qt::LeftButton, {},
                          QPoint(SpanCellX, w.colEditLayer()->Item(1)->Top() + RowMiddleY));
        EXPECT_EQ(w.EditLayer(), w.colEditLayer()->Item(1));
        return w;
    }
    // The placed-object panel's X box, docked below the canvas.
    static QLineEdit *boxX(frmMain &w)
    {
        for (QLineEdit *box : w.findChildren<QLineEdit *>(QStringLiteral("txtX")))
            if (box->isVisible())
                return box;
        return nullptr;
    }
    static float xOf(frmMain &w) { return w.EditLayer()->SelectObject()->Element()->X(); }
    void count(frmMain &w, const char *name)
    {
        const QString n = QString::fromLatin1(name);
        w.menus().setCommand(n, [this, n] { runs << n; });
    }
    QStringList runs;
};

} // namespace

TEST_F(ShortCutRouting, XvfbTheMainKeysRunFromANumberBoxOfADockedPanel)
{
    if (!onXcb())
        GTEST_SKIP() << "needs an X server";
    frmMain &w = open();
    count(w, "mnuAuthoring");
    count(w, "mnuPreView");
    QLineEdit *x = boxX(w);
    ASSERT_TRUE(x);
    ASSERT_TRUE(clickInto(x));
    QTest::keyClick(x, Qt::Key_M, Qt::ControlModifier);
    QTest::keyClick(x, Qt::Key_F12);
    EXPECT_EQ(runs, (QStringList{"mnuAuthoring", "mnuPreView"}));
    EXPECT_EQ(x->text(), QStringLiteral("5"));
}

TEST_F(ShortCutRouting, XvfbCtrlZInANumberBoxThatTookItsValueUndoesTheProjectsStep)
{
    if (!onXcb())
        GTEST_SKIP() << "needs an X server";
    frmMain &w = open();
    QLineEdit *x = boxX(w);
    ASSERT_TRUE(x);
    ASSERT_TRUE(clickAndRetype(x, QStringLiteral("30")));
    QTest::keyClick(x, Qt::Key_Return);
    ASSERT_EQ(xOf(w), 30.0f);
    const qint32 steps = w.activeUndoRedo()->TotalHistory();
    QTest::keyClick(x, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(xOf(w), 5.0f);
    EXPECT_EQ(boxX(w)->text(), QStringLiteral("5"));
    EXPECT_TRUE(w.redoEnabled());
    screenshot(w, QStringLiteral("ctrl-z-in-a-number-box"));

    // The box goes on taking values.
    x = boxX(w);
    ASSERT_TRUE(x->hasFocus());
    selectAllByKeys(x);
    typeText(x, QStringLiteral("40"));
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_EQ(xOf(w), 40.0f);
    EXPECT_EQ(w.activeUndoRedo()->TotalHistory(), steps);

    // While something is typed and not yet taken, Ctrl+Z is the box's own.
    selectAllByKeys(x);
    typeText(x, QStringLiteral("7"));
    QTest::keyClick(x, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(xOf(w), 40.0f);
    EXPECT_EQ(x->text(), QStringLiteral("40"));
    EXPECT_EQ(w.activeUndoRedo()->TotalHistory(), steps);
}

TEST_F(ShortCutRouting, XvfbTheMainKeysReachTheMainWindowFromItsToolWindows)
{
    if (!onXcb())
        GTEST_SKIP() << "needs an X server";
    frmMain &w = open();
    // A step to undo: the rectangle moved to x = 30.
    ASSERT_TRUE(clickAndRetype(boxX(w), QStringLiteral("30")));
    QTest::keyClick(boxX(w), Qt::Key_Return);
    ASSERT_EQ(xOf(w), 30.0f);
    // The real preview first: F12 on the stage opens it.
    QTest::mouseClick(w.picCanvas(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(w.picCanvas(), Qt::Key_F12);
    ASSERT_EVENTUALLY(frmPreView::kept() && frmPreView::kept()->isVisible());
    frmPreView &preview = *frmPreView::kept();
    count(w, "mnuAuthoring");
    count(w, "mnuPreView");
    const qint32 spans = w.EditLayer()->ObjectCount();

    activate(preview);
    ASSERT_EVENTUALLY(w.hotKeys().registered());
    QWidget *movie = QApplication::focusWidget();
    ASSERT_TRUE(movie);
    ASSERT_EQ(movie->window(), &preview);
    QTest::keyClick(movie, Qt::Key_F12);
    QTest::keyClick(movie, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(runs, (QStringList{"mnuPreView", "mnuAuthoring"}));
    // A key-frame key is the main window's own: the preview adds no key frame.
    QTest::keyClick(movie, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(w.EditLayer()->ObjectCount(), spans);
    // Ctrl+Z there undoes the project's step.
    QTest::keyClick(movie, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(xOf(w), 5.0f);
    screenshot(preview, QStringLiteral("keys-in-the-preview"));
    preview.close();
    ASSERT_TRUE(chooseMenu(w, MenuRedo));
    ASSERT_EQ(xOf(w), 30.0f);

    // The floating script editor: each key runs its command once.
    runs.clear();
    ASSERT_TRUE(chooseMenu(w, {"編集(E)", "スクリプトエディタ(E)"}));
    frmScriptEditor *editor = frmScriptEditor::loaded();
    ASSERT_TRUE(editor);
    ASSERT_FALSE(editor->docking());
    activate(*editor);
    ASSERT_EVENTUALLY(w.hotKeys().registered());
    auto *script = editor->findChild<QPlainTextEdit *>();
    ASSERT_TRUE(script);
    QTest::mouseClick(script->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EVENTUALLY(script->hasFocus());
    QTest::keyClick(script, Qt::Key_F12);
    QTest::keyClick(script, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(runs, (QStringList{"mnuPreView", "mnuAuthoring"}));
    QTest::keyClick(script, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(w.EditLayer()->ObjectCount(), spans);
    // Ctrl+Z there is the editor's own undo, not the project's.
    QTest::keyClick(script, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(xOf(w), 30.0f);
    EXPECT_TRUE(w.undoEnabled());
    screenshot(*editor, QStringLiteral("keys-in-the-script-editor"));
}
