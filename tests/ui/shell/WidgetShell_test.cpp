#include "ui/ensureApplication.h"
#include "ui/shell/WidgetShell.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace vantor;

namespace {

// Waits for the modal file dialog that the call opens and acts on it.
void whenDialogOpens(std::function<void(QFileDialog *)> act)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start(20);
}

} // namespace

TEST(WidgetShell, SaveDialogTakesANewFileName)
{
    ensureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileDialogOptions o;
    o.title = QStringLiteral("名前を付けて保存");
    o.filters = {QStringLiteral("Vantorプロジェクト (*.vpj)")};
    o.folder = dir.path();
    QString title;
    whenDialogOpens([&](QFileDialog *d) {
        title = d->windowTitle();
        d->selectFile(QStringLiteral("新規.vpj"));
        static_cast<QDialog *>(d)->accept(); // as the dialog's OK button does
    });
    WidgetShell shell;
    EXPECT_EQ(shell.saveFile(nullptr, o), dir.filePath(QStringLiteral("新規.vpj")));
    EXPECT_EQ(title, QStringLiteral("名前を付けて保存"));
}

TEST(WidgetShell, OpenDialogStartsAtTheInitialFileAndFilter)
{
    ensureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"a.swf", "b.swf"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FileDialogOptions o;
    o.title = QStringLiteral("ファイルを開く");
    o.filters = {QStringLiteral("画像 (*.png)"), QStringLiteral("SWF (*.swf)")};
    o.filterIndex = 1;
    o.folder = dir.path();
    o.file = QStringLiteral("b.swf");
    o.multiSelect = true;
    QString filter;
    whenDialogOpens([&](QFileDialog *d) {
        filter = d->selectedNameFilter();
        d->selectFile(QStringLiteral("\"a.swf\" \"b.swf\""));
        static_cast<QDialog *>(d)->accept(); // as the dialog's OK button does
    });
    WidgetShell shell;
    const QStringList chosen = shell.openFiles(nullptr, o);
    EXPECT_EQ(filter, QStringLiteral("SWF (*.swf)")); // the patterns shown once
    EXPECT_EQ(chosen, (QStringList{dir.filePath("a.swf"), dir.filePath("b.swf")}));

    whenDialogOpens([](QFileDialog *d) { d->reject(); });
    EXPECT_TRUE(shell.openFiles(nullptr, o).isEmpty());
}

TEST(WidgetShell, OpensOnlyFileAndWebAddresses)
{
    ensureApplication();
    // The desktop's opener, stood in for: it records what it is handed.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString asked = bin.filePath(QStringLiteral("asked"));
    QFile opener(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + asked.toUtf8() + "'\n");
    opener.close();
    opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + savedPath);

    WidgetShell shell;
    const QUrl allowed[] = {QUrl::fromLocalFile("/tmp/a b.swf"), QUrl("http://example.com/"), QUrl("HTTPS://example.com/x")};
    for (const QUrl &u : allowed)
        EXPECT_TRUE(shell.openUrl(u)) << qPrintable(u.toString());
    for (const char *refused : {"javascript:alert(1)", "ftp://example.com/a", "mailto:a@example.com"})
        EXPECT_FALSE(shell.openUrl(QUrl(QString::fromLatin1(refused)))) << refused;
    qputenv("PATH", savedPath);
    QFile record(asked);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(record.readAll(), QByteArray("/tmp/a b.swf\nhttp://example.com/\nhttps://example.com/x\n"));
}

