// The user's guide as a person reaches it: F1 and the Help menu's item in
// the real main window hand the guide's first page in the program folder to
// the desktop (recorded here); a folder without the guide says where to get
// it; a desktop with no program for web pages says so. The guide the build
// lays out shows only pictures and pages it holds, and every window it
// pictures was drawn by this build.
#include "MainWindowFixture.h"
#include "ShortCutWindowFixture.h"
#include "ShortCutFiles.h"
#include "StandInPrograms.h"
#include "WaitFor.h"
#include "ui/activateAsUser.h"

#include "foundation/AppFolder.h"
#include "platform/Shell.h"
#include "platform/codepage.h"
#include "ui/library/frmSymbolList.h"
#include "ui/main/MainHotKeys.h"
#include "ui/main/MainMenus.h"
#include "ui/options/ShortCutTables.h"
#include "ui/options/mdlShortCutMenu.h"
#include "ui/shell/WidgetShell.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace vantor;
using vantor::testing::ShortCutWindowTest;

namespace {

const QString Shipped = QStringLiteral(VANTOR_PROGRAM_DIR "/help");
const QString NoGuide = QStringLiteral("Helpファイルが見つかりません。\r\nVantor配布URLよりダウンロードして下さい。");

// A drawn window has captions, frames and fields: more than a few colours.
constexpr int MinWindowColours = 3;
constexpr int MinPictureWidth = 60, MinPictureHeight = 18;

int distinctColours(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> seen;
    for (int y = 0; y < rgb.height() && seen.size() <= MinWindowColours; ++y)
        for (int x = 0; x < rgb.width(); ++x)
            seen.insert(rgb.pixel(x, y));
    return int(seen.size());
}

bool realDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class HelpGuideTest : public ShortCutWindowTest {
protected:
    // The guide's first page in the test's program folder (a stand-in page
    // where the build laid out none).
    QString putGuide()
    {
        const QString folder = dir.filePath(QStringLiteral("help"));
        QDir().mkpath(folder);
        const QString page = folder + QStringLiteral("/index.html");
        if (!QFile::copy(Shipped + QStringLiteral("/index.html"), page)) {
            QFile f(page);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<html><body>Vantor</body></html>");
        }
        return page;
    }
    // The program folder's default keys (F1 for the help among them).
    void putShippedKeys()
    {
        const QString shipped = QStringLiteral(VANTOR_PROGRAM_DIR "/shortcut/default/shortCutKey.ini");
        QFile f(shipped);
        QString text;
        if (f.open(QIODevice::ReadOnly))
            text = codepage::fromAnsi(f.readAll());
        else
            text = vantor::testing::shortCutSection(QStringLiteral("ヘルプ(&H)"), false, false, 112);
        vantor::testing::writeShortCutFile(ShortCutDefaultPath(), text);
    }
    // The pages the desktop was asked to show.
    QStringList shown() const
    {
        QStringList out;
        for (const auto &r : recording->requests)
            out << r.kind + QLatin1Char(' ') + r.url.toLocalFile();
        return out;
    }
    // F1, as a person presses it in the active window once its keys are
    // bound, opens the guide's first page with the desktop, quietly.
    void pressF1InTheActiveWindow()
    {
    const QString page = putGuide();
    putShippedKeys();
    frmMain &w = start();
    w.resize(1024, 768);
    ASSERT_TRUE(vantor::test::activateAsUser(&w));
    // The first activation binds the keys of the shortcut file.
    ASSERT_EVENTUALLY_EQ(w.menus().action(QStringLiteral("mnuHelpShow"))->text(), QStringLiteral("ヘルプ(&H)\tF1"));
    ASSERT_EVENTUALLY(w.hotKeys().registered());
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EVENTUALLY_EQ(shown(), QStringList{QStringLiteral("url ") + page});
    EXPECT_TRUE(sink->entries.empty());
    }
    // Opens the Help menu with the mouse and chooses its help item.
    void chooseHelpFromTheMenuBar(frmMain &w)
    {
        QAction *item = w.menus().action(QStringLiteral("mnuHelpShow"));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text().section(QLatin1Char('\t'), 0, 0), QStringLiteral("ヘルプ(&H)"));
        ASSERT_TRUE(vantor::testing::chooseMenu(w, {"ヘルプ(H)", "ヘルプ(H)"}));
    }
};

} // namespace

TEST_F(HelpGuideTest, TheHelpMenuItemOpensTheGuideWithTheDesktop)
{
    const QString page = putGuide();
    frmMain &w = start();
    w.resize(1024, 768);
    chooseHelpFromTheMenuBar(w);
    ASSERT_EVENTUALLY_EQ(shown(), QStringList{QStringLiteral("url ") + page});
    EXPECT_TRUE(sink->entries.empty());
    screenshot(w, QStringLiteral("help-menu-chosen"));
}

TEST_F(HelpGuideTest, AFolderWithoutTheGuideSaysWhereToGetIt)
{
    // The old compiled help file alone is no guide.
    QFile chm(dir.filePath(QStringLiteral("Vantor.chm")));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.close();
    frmMain &w = start();
    w.resize(1024, 768);
    chooseHelpFromTheMenuBar(w);
    ASSERT_EVENTUALLY_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, NoGuide);
    EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);
    EXPECT_TRUE(recording->requests.empty());
}

TEST_F(HelpGuideTest, ADesktopWithoutAViewerSaysSoAndNamesThePage)
{
    const QString page = putGuide();
    recording->accept = false;
    frmMain &w = start();
    w.resize(1024, 768);
    chooseHelpFromTheMenuBar(w);
    ASSERT_EVENTUALLY_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text,
              QStringLiteral("このファイルを表示できるプログラムがありません。\r\n\r\n") + page);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("url ") + page});
}

// F1 with the desktop's own shell, its opener (xdg-open) a stand-in that
// answers as the real one does: a browser that fails to start is told as a
// failure, with what it said and its exit status; that no program can show
// the page is said only when the desktop names none.
TEST_F(HelpGuideTest, F1WhenTheBrowserFailsSaysItFailedAndWhy)
{
    vantor::testing::StandInPrograms programs;
    ASSERT_TRUE(programs.isValid());
    const std::shared_ptr<Shell> recorder = setShell(std::make_shared<WidgetShell>());
    const QString page = putGuide();
    putShippedKeys();
    frmMain &w = start();
    w.resize(1024, 768);
    ASSERT_TRUE(vantor::test::activateAsUser(&w));
    ASSERT_EVENTUALLY(w.hotKeys().registered());
    const QString opener = QStringLiteral("xdg-open");
    const QString failed = QStringLiteral("このファイルを表示するプログラムが起動できませんでした。\r\n\r\n") + page;
    struct Case {
        const char *opener;
        QString told;
    } const cases[] = {
        {"echo 'gio: file:///help/index.html: Failed to execute child process \"firefox\"' >&2; exit 4",
         failed + QStringLiteral("\r\n\r\ngio: file:///help/index.html: Failed to execute child process "
                                 "\"firefox\"\r\n終了コード：4")},
        {"exit 1", failed + QStringLiteral("\r\n\r\n終了コード：1")},
        {"echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3",
         QStringLiteral("このファイルを表示できるプログラムがありません。\r\n\r\n") + page},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opener);
        sink->entries.clear();
        programs.write(opener, c.opener);
        ASSERT_TRUE(vantor::test::activateAsUser(&w));
        QTest::keyClick(&w, Qt::Key_F1);
        ASSERT_EVENTUALLY_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].text, c.told);
        EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);
        EXPECT_EQ(programs.asked(opener), QStringList{page});
    }
    window.reset();
    setShell(recorder);
}

TEST_F(HelpGuideTest, TheShippedGuideShowsOnlyPagesAndPicturesItHolds)
{
    if (!QFileInfo::exists(Shipped + QStringLiteral("/index.html")))
        GTEST_SKIP() << "the build has not laid out the guide";
    const QRegularExpression reference(QStringLiteral("(?:src|href)=\"([^\"#:]+)(?:#[^\"]*)?\""));
    QStringList pictures;
    QDirIterator pages(Shipped, {QStringLiteral("*.html")}, QDir::Files);
    int pageCount = 0;
    while (pages.hasNext()) {
        const QString page = pages.next();
        ++pageCount;
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("<html lang=\"ja\">"))) << qPrintable(page);
        for (const auto &m : reference.globalMatch(text)) {
            const QString target = m.captured(1);
            EXPECT_TRUE(QFileInfo::exists(Shipped + QLatin1Char('/') + target))
                << qPrintable(QFileInfo(page).fileName()) << " refers to the missing " << qPrintable(target);
            if (target.startsWith(QLatin1String("images/")))
                pictures << target;
        }
    }
    EXPECT_GT(pageCount, 1);
    // Every picture the build drew is shown on some page, and is a real
    // window's picture, not an empty grab.
    QDirIterator drawn(Shipped + QStringLiteral("/images"), {QStringLiteral("*.png")}, QDir::Files);
    int drawnCount = 0;
    while (drawn.hasNext()) {
        const QString file = drawn.next();
        ++drawnCount;
        const QString name = QStringLiteral("images/") + QFileInfo(file).fileName();
        EXPECT_TRUE(pictures.contains(name)) << qPrintable(name) << " is drawn but no page shows it";
        const QImage image(file);
        ASSERT_FALSE(image.isNull()) << qPrintable(name);
        // The smallest is a menu of one item.
        EXPECT_GE(image.width(), MinPictureWidth) << qPrintable(name);
        EXPECT_GE(image.height(), MinPictureHeight) << qPrintable(name);
        EXPECT_GT(distinctColours(image), MinWindowColours) << qPrintable(name) << " is blank";
    }
    EXPECT_GT(drawnCount, 0) << "the build drew no pictures";
}

// The guide's text as a reader sees it: every page, entities undone.
QString guideText()
{
    QString all;
    QDirIterator pages(Shipped, {QStringLiteral("*.html")}, QDir::Files);
    while (pages.hasNext()) {
        QFile f(pages.next());
        if (f.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(f.readAll());
    }
    return all.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

TEST_F(HelpGuideTest, EveryCommandOfTheMainAndLibraryMenusIsInTheGuide)
{
    if (!QFileInfo::exists(Shipped + QStringLiteral("/index.html")))
        GTEST_SKIP() << "the build has not laid out the guide";
    const QString guide = guideText();
    frmMain &w = start();
    QList<QAction *> items;
    for (const QString &name : w.menus().itemNames())
        items << w.menus().action(name);
    ASSERT_NE(w.symbolList(), nullptr);
    for (QAction *a : w.symbolList()->findChildren<QAction *>())
        if (a->objectName().startsWith(QLatin1String("mnu")))
            items << a;
    int checked = 0;
    for (QAction *a : items) {
        // The caption as the menu shows it, without the key that follows.
        const QString caption = a->text().section(QLatin1Char('\t'), 0, 0);
        if (caption.isEmpty())
            continue;
        ++checked;
        EXPECT_TRUE(guide.contains(caption)) << qPrintable(a->objectName()) << " \"" << qPrintable(caption)
                                             << "\" is not in the guide";
    }
    EXPECT_GT(checked, 50);
}

TEST_F(HelpGuideTest, F1InTheActiveWindowOpensTheGuideWithTheDesktop)
{
    pressF1InTheActiveWindow();
}

// ---- with a real window system ----

TEST_F(HelpGuideTest, XvfbF1OpensTheGuideWithTheDesktop)
{
    if (!realDisplay())
        GTEST_SKIP() << "needs an X server";
    pressF1InTheActiveWindow();
}
