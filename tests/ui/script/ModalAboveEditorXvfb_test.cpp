// A floating script editor kept on top must not cover the modal windows that
// open meanwhile: the shell's file dialogs and message boxes go above it and
// take the click on their buttons, and the editor is on top again after.
#include "ScriptEditorFixture.h"
#include "WaitFor.h"
#include "ui/WhenModalOpens.h"
#include "ui/XServer.h"
#include "ui/shell/WidgetMessageSink.h"
#include "ui/shell/WidgetShell.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

using namespace vantor;
using namespace vantor::scripttest;
namespace x11 = vantor::testing::x11;

namespace {

bool needsX()
{
    return QGuiApplication::platformName() != QLatin1String("xcb");
}

bool onTopState(const QWidget *w)
{
    return x11::properties(w, {QStringLiteral("_NET_WM_STATE")}).contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
}

// The modal window is up, drawn, and stacked above the editor, which lies
// under the point of its button.
bool aboveEditor(QWidget *modal, QPushButton *button, const frmScriptEditor &editor)
{
    if (!button || !modal->windowHandle() || !modal->windowHandle()->isExposed())
        return false;
    const QPoint point = button->mapToGlobal(button->rect().center());
    if (!editor.frameGeometry().contains(point))
        return false;
    const qsizetype dialog = x11::stackingIndex(modal), under = x11::stackingIndex(&editor);
    return dialog >= 0 && under >= 0 && dialog > under && !onTopState(&editor);
}

void shoot(const char *name)
{
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral("/tmp/shots/%1.png").arg(QLatin1String(name)));
}

} // namespace

TEST_F(ScriptEditorTest, XvfbTheShellsModalWindowsGoAboveTheEditorOnTopAndTakeTheClick)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    QWidget *owner = main->mainWidget();
    owner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner));
    frmScriptEditor &e = open(QStringLiteral("a"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    // Kept on top by its own box, and large enough to lie over any dialog.
    ASSERT_TRUE(e.chkMostTop()->isVisible());
    if (!e.chkMostTop()->isChecked())
        QTest::mouseClick(e.chkMostTop(), Qt::LeftButton, {}, QPoint(6, e.chkMostTop()->height() / 2));
    ASSERT_TRUE(e.mostTop());
    ASSERT_EVENTUALLY(e.isVisible() && e.windowHandle()->isExposed());
    const QRect area = e.screen()->availableGeometry();
    e.setGeometry(area.adjusted(40, 60, -40, -40));
    ASSERT_EVENTUALLY(onTopState(&e));
    ASSERT_EVENTUALLY(e.frameGeometry().contains(area.center()));

    // The save dialog: its 保存 takes the click, the name typed in comes back.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileDialogOptions options;
    options.title = QStringLiteral("名前を付けて保存");
    options.filters = {QStringLiteral("SWFファイル (*.swf)")};
    options.folder = folder.path();
    options.file = QStringLiteral("movie.swf");
    const auto saveButton = [](QFileDialog *d) {
        auto *box = d->findChild<QDialogButtonBox *>();
        return box ? box->button(QDialogButtonBox::Save) : nullptr;
    };
    bool clicked = false;
    WhenModalOpens<QFileDialog> save(
        QStringLiteral("the save dialog above the editor"),
        [&](QFileDialog *d) { return aboveEditor(d, saveButton(d), e); },
        [&](QFileDialog *d) {
            shoot("save_dialog_above_script_editor");
            QPushButton *button = saveButton(d);
            clicked = x11::click(button->mapToGlobal(button->rect().center()));
        });
    WidgetShell shell;
    const QString chosen = shell.saveFile(owner, options);
    ASSERT_TRUE(clicked) << "XTEST is not available";
    EXPECT_TRUE(save.failure().isEmpty()) << qPrintable(save.failure());
    EXPECT_EQ(chosen, QDir(folder.path()).filePath(QStringLiteral("movie.swf")));
    ASSERT_EVENTUALLY(onTopState(&e));

    // A message box: its OK takes the click.
    clicked = false;
    WhenModalOpens<QMessageBox> box(
        QStringLiteral("the message box above the editor"),
        [&](QMessageBox *m) {
            return aboveEditor(m, qobject_cast<QPushButton *>(m->button(QMessageBox::Ok)), e);
        },
        [&](QMessageBox *m) {
            // The box is small: the editor must lie under it to prove anything.
            shoot("message_box_above_script_editor");
            QAbstractButton *ok = m->button(QMessageBox::Ok);
            clicked = x11::click(ok->mapToGlobal(ok->rect().center()));
        });
    WidgetMessageSink messages;
    const int answer = messages.show(QStringLiteral("保存しました。"), Msg::OKOnly | Msg::Information, QStringLiteral("Vantor"));
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(box.failure().isEmpty()) << qPrintable(box.failure());
    EXPECT_EQ(answer, Msg::OK);
    ASSERT_EVENTUALLY(onTopState(&e));
    EXPECT_TRUE(e.isVisible());
}
