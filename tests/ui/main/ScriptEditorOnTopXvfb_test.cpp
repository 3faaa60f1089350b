// The floating script editor kept in front ("前面") and the modal dialogs of
// the main window, under a window manager: a dialog opened from the menu
// comes up above the editor while the main window stays on the screen, and
// the editor is in front again once the dialog has gone. With "前面" off,
// "スクリプトを編集" brings the editor to the front.
#include "MainWindowFixture.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsScriptData.h"
#include "WaitFor.h"
#include "ui/NumberBoxTabbing.h"
#include "ui/WhenModalOpens.h"
#include "ui/library/frmSymbolList.h"
#include "ui/main/MainMenus.h"
#include "ui/options/OptionWindowCommands.h"
#include "ui/options/PreviewWindowCommands.h"
#include "ui/options/frmTrace.h"
#include "ui/options/frmPrjProperty.h"
#include "ui/panels/frmFrameAction.h"
#include "ui/properties/PropertyDialogs.h"
#include "ui/script/ScriptEditorCommands.h"
#include "ui/script/frmScriptEditor.h"
#include "ui/shell/WindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace vantor;
using vantor::testing::chooseMenu;
using vantor::testing::MainWindowTest;

namespace {

const QString ShotFolder = QStringLiteral("/tmp/shots/r62b");
// The movie project with the picture it draws.
const std::initializer_list<const char *> MovieFixture = {"authoring/movie.vpj", "authoring/box.svg"};
// Upper limit in milliseconds for one xprop run and for the editor's window to be exposed; a wait
// ends as soon as its condition holds.
constexpr int StepMs = 5000;

// Grabs the whole screen instead of the widget, so that the picture shows how the windows overlap;
// anyWindow only tells which screen to take.
void screenShot(QWidget &anyWindow, const QString &name)
{
    // The folder is made first because saving a picture does not create missing folders; mkpath
    // also succeeds when the folder is already there.
    QDir().mkpath(ShotFolder);
    if (QScreen *screen = anyWindow.screen())
        screen->grabWindow(0).save(ShotFolder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The client windows as the window manager stacks them, bottom first.
QList<WId> stacking()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished(StepMs);
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> ids;
    // The ids follow a '#' and are separated by commas, as in "window id # 0x1a00007, 0x1c00003",
    // which gives two ids, the second stacked higher. Without a '#' there is no list to read and
    // the result is empty.
    const qsizetype hash = out.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return ids;
    for (const QString &part : out.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Base 16 accepts the 0x prefix. A part that is no number is skipped, since the failed
        // conversion would otherwise add 0, the value nativeId gives for a widget without a native
        // window.
        const WId id = part.trimmed().toULongLong(&ok, 16);
        if (ok)
            ids << id;
    }
    return ids;
}

// The native window now; a change of window flags makes a new one, which
// the widget's own winId() does not follow.
WId nativeId(QWidget &w) { return w.windowHandle() ? w.windowHandle()->winId() : 0; }

// The window manager's state words of a window (_NET_WM_STATE_ABOVE, ...).
QString netWmState(QWidget &w)
{
    // Returns xprop's text as it is, and the callers look for a state word in it. It asks the
    // window manager's side, which can differ from the widget's own flags for a while.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(nativeId(w)), QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished(StepMs);
    return QString::fromLatin1(xprop.readAllStandardOutput());
}

// True when upper is stacked above lower.
bool above(QWidget &upper, QWidget &lower)
{
    const QList<WId> ids = stacking();
    // A window missing from the list has index -1, so both indexes are tested first: with u = 2
    // and l = -1 the comparison alone would call upper the higher one. With main, editor, dialog
    // stacked in that order, the dialog (2) is above the editor (1).
    const qsizetype u = ids.indexOf(nativeId(upper)), l = ids.indexOf(nativeId(lower));
    return u >= 0 && l >= 0 && u > l;
}

// Registers the commands that the tests reach through the menus and takes them back afterwards,
// because the registrations are not members of the fixture.
class ScriptEditorOnTop : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        loadFramePanels();
        RegisterScriptEditorCommands();
        RegisterOptionWindowCommands();
        RegisterPreviewWindowCommands();
        registerPropertyDialogs();
    }
    void TearDown() override
    {
        // The editor goes before the base fixture is torn down. Deleting a null pointer does
        // nothing, so a test skipped before it opened the editor passes through here as well.
        delete frmScriptEditor::loaded();
        registerWindowCommand(QStringLiteral("mnuScriptEditor"), {});
        for (const char *name : {"mnuPrjProperty", "mnuTraceShow", "mnuPreView"})
            registerWindowCommand(QString::fromLatin1(name), {});
        MainWindowTest::TearDown();
    }

    // Call it only while the editor is closed, since choosing the checked item again closes it.
    // The checks are EXPECT because ASSERT returns without a value and cannot be used in a
    // function that returns a reference.
    frmScriptEditor &openEditor(frmMain &w)
    {
        EXPECT_TRUE(chooseMenu(w, {"編集(E)", "スクリプトエディタ(E)"}));
        frmScriptEditor *editor = frmScriptEditor::loaded();
        EXPECT_NE(editor, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor, StepMs));
        return *editor;
    }
};

} // namespace

TEST_F(ScriptEditorOnTop, XvfbAModalDialogComesAboveTheEditorAndTheMainWindowStaysShown)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    frmMain &w = start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The second case below opens the properties of a sprite, so the project is given one before
    // any menu is used.
    auto sprite = std::make_shared<clsSymbolData>();
    sprite->setEType(SymbolTypeCode::Sprite);
    sprite->setID(1);
    w.project().colSymbol()->Add(sprite);
    w.RefreshFgrdSymbol();
    vantor::testing::activate(w);
    frmScriptEditor &editor = openEditor(w);
    // Only a floating editor has a place of its own in the window manager's stacking, which the
    // rest of the test compares.
    ASSERT_FALSE(editor.docking());
    QCheckBox *onTop = editor.findChild<QCheckBox *>(QStringLiteral("chkMostTop"));
    ASSERT_TRUE(onTop);
    ASSERT_TRUE(onTop->isChecked()) << "kept in front by default";
    // The window manager applies state and stacking changes in its own time, so both are polled
    // rather than read once.
    ASSERT_EVENTUALLY(netWmState(editor).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
    ASSERT_EVENTUALLY(above(editor, w));

    struct Case {
        const char *menu, *item, *dialog, *shot;
    } const cases[] = {
        {"ファイル(F)", "プロジェクトのプロパティ(P)", "frmPrjProperty", "project-properties-over-editor"},
        {"シンボル(S)", "プロパティ(P)", "frmPropertySprite", "sprite-properties-over-editor"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        // Each flag starts at the opposite of what is expected below, so the checks fail if the
        // callback never runs.
        bool mainShown = false, mainMinimized = true, editorShown = false, editorMinimized = true, inFront = false;
        QString mainNetState, shownName;
        // Set up before the menu is chosen, because the callback must run while the dialog is
        // open. It waits until the dialog is active, records the state of the windows and presses
        // cancel; the recorded values are checked after the dialog has gone.
        WhenModalOpens<QDialog> dialog(
            QStringLiteral("the dialog to be active"), [](QDialog *d) { return d->isActiveWindow(); },
            [&](QDialog *d) {
                shownName = d->objectName();
                mainShown = w.isVisible();
                mainMinimized = w.isMinimized();
                mainNetState = netWmState(w);
                editorShown = editor.isVisible();
                editorMinimized = editor.isMinimized();
                inFront = above(*d, editor) && above(*d, w);
                screenShot(w, QString::fromLatin1(c.shot));
                QPushButton *cancel = d->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
                QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
            });
        ASSERT_TRUE(chooseMenu(w, {QString::fromUtf8(c.menu), QString::fromUtf8(c.item)}));
        ASSERT_EVENTUALLY(dialog.failure().isEmpty());
        EXPECT_EQ(shownName, QString::fromLatin1(c.dialog));
        EXPECT_TRUE(mainShown);
        EXPECT_FALSE(mainMinimized);
        // The window manager marks a minimized window as hidden, so this confirms isMinimized()
        // from outside the program.
        EXPECT_FALSE(mainNetState.contains(QStringLiteral("_NET_WM_STATE_HIDDEN"))) << qPrintable(mainNetState);
        EXPECT_TRUE(editorShown);
        EXPECT_FALSE(editorMinimized);
        EXPECT_TRUE(inFront) << "the dialog above the editor and the main window";

        // The dialog gone, the editor is in front of the main window again.
        ASSERT_EVENTUALLY(netWmState(editor).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
        ASSERT_EVENTUALLY(above(editor, w));
        EXPECT_TRUE(editor.isVisible());
        EXPECT_FALSE(editor.isMinimized());
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.isMinimized());
    }
    QTest::qWait(300); // only for the picture: the screen repaints where the dialog was
    screenShot(w, QStringLiteral("after-dialogs-editor-in-front"));
}

TEST_F(ScriptEditorOnTop, XvfbEditScriptBringsTheEditorToTheFrontWhenItIsNotKeptThere)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    frmMain &w = start();
    ASSERT_TRUE(w.OpenProject(toStoredPath(vantor::testing::copiedFixture(dir.path(), MovieFixture))));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The span of the movie's frame action, selected.
    qint32 row = 0, spanIndex = 0;
    const auto &layers = *w.project().colMainLayer();
    // Layers and objects count from 1, so row 0 means nothing found yet. The break leaves only the
    // inner loop; the !row condition ends the outer one. An action that is the third object of
    // layer 2 gives row 2 and spanIndex 3.
    for (qint32 i = 1; i <= layers.Count() && !row; ++i)
        for (qint32 j = 1; j <= layers.Item(i)->ObjectCount(); ++j)
            if (layers.Item(i)->Object(j)->ObjectAs<clsObjFrameAction>()) {
                row = i;
                spanIndex = j;
                break;
            }
    ASSERT_GT(row, 0);
    w.ChangeSelectIndex(row, spanIndex, 1);
    vantor::testing::activate(w);
    frmScriptEditor &editor = openEditor(w);
    QCheckBox *onTop = editor.findChild<QCheckBox *>(QStringLiteral("chkMostTop"));
    ASSERT_TRUE(onTop && onTop->isChecked());
    // Clicked near the left edge, on the box itself: a check box wider than its label does not
    // react to a click in the empty part, where its center may lie.
    QTest::mouseClick(onTop, Qt::LeftButton, {}, QPoint(6, onTop->height() / 2));
    ASSERT_FALSE(onTop->isChecked());
    // Changing the window flag hides the editor and makes a new native window, so it must be shown
    // and exposed again before its state is asked for.
    ASSERT_EVENTUALLY(editor.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    ASSERT_EVENTUALLY(!netWmState(editor).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));

    // Another floating window opened over the editor.
    ASSERT_TRUE(chooseMenu(w, {"ウィンドウ(W)", "トレース(T)"}));
    QWidget *trace = frmTrace::loaded();
    ASSERT_TRUE(trace);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(trace));
    // The trace window has to cover the editor first; otherwise finding the editor above it later
    // would prove nothing about the button.
    ASSERT_EVENTUALLY(above(*trace, editor));
    QTest::qWait(300); // only for the picture
    screenShot(w, QStringLiteral("edit-script-before"));

    auto *panel = dynamic_cast<frmFrameAction *>(framePanel(FramePanelKind::Action));
    ASSERT_TRUE(panel);
    QPushButton *edit = w.findChild<QPushButton *>(QStringLiteral("cmdEditScript"));
    ASSERT_TRUE(edit);
    // The button belongs to the selected frame action, so the click waits until it is shown.
    ASSERT_EVENTUALLY(edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    // Raising and activating are separate steps of the window manager, so each is waited for
    // before the remaining states are read once.
    ASSERT_EVENTUALLY(above(editor, *trace));
    ASSERT_EVENTUALLY(editor.isActiveWindow());
    EXPECT_TRUE(above(editor, w));
    EXPECT_FALSE(editor.isMinimized());
    EXPECT_TRUE(w.isVisible());
    QTest::qWait(300); // only for the picture
    screenShot(w, QStringLiteral("edit-script-raises-editor"));
}
