// A message box belongs to the window that raised it: owned by it (and so
// kept above it by the window manager), an always-on-top editor included;
// the modal dialog that is up owns it before any other window.
#include "ui/NumberBoxTabbing.h"
#include "ui/ensureApplication.h"
#include "ui/shell/WidgetMessageSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Shows a message while window is active; reports the box's owner and
// whether its native window is transient for the owner's, then presses OK.
struct Raised {
    QWidget *owner = nullptr;
    bool transient = false;
    bool above = false;
};

Raised raiseMessage(WidgetMessageSink &sink)
{
    Raised seen;
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.owner = box->parentWidget();
        seen.transient = box->windowHandle() && seen.owner && box->windowHandle()->transientParent() == seen.owner->windowHandle();
        seen.above = box->isVisible();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    sink.show(QStringLiteral("範囲外の数値が入力されました。"), Msg::Exclamation, QStringLiteral("入力値不正"));
    return seen;
}

} // namespace

TEST(WidgetMessageSink, XvfbABoxIsOwnedByTheAlwaysOnTopWindowThatRaisedIt)
{
    ensureApplication();
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    QWidget main;
    main.resize(400, 300);
    main.show();
    QWidget editor(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    editor.setWindowTitle(QStringLiteral("スクリプトエディタ"));
    editor.resize(300, 200);
    editor.show();
    vantor::testing::activate(editor);
    WidgetMessageSink sink;
    const Raised seen = raiseMessage(sink);
    EXPECT_EQ(seen.owner, &editor);
    EXPECT_TRUE(seen.transient);
    EXPECT_TRUE(seen.above);

    // A modal dialog that is up owns the message before the active window.
    QDialog dialog(&main);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    vantor::testing::activate(dialog);
    EXPECT_EQ(raiseMessage(sink).owner, &dialog);
    dialog.hide();
}
