// The library window's shortcuts as a person meets them: the user's keys in
// its menu captions, its items run by their keys under the object menu's
// rules, the wheel over its grid, and the main window's hot keys live while
// the floating library is the active window. Tests named Xvfb need a real window system (activation
// and key presses) and skip elsewhere.
#include "ui/library/LibraryWindowFixture.h"
#include "ui/UserActs.h"
#include "ui/main/ShortCutFiles.h"

#include "ui/main/MainHotKeys.h"
#include "ui/main/MainMenus.h"
#include "ui/options/ShortCutTables.h"
#include "ui/options/mdlShortCutMenu.h"
#include "WaitFor.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace vantor::testing {
namespace {

class LibraryShortCuts : public LibraryWindow {
protected:
    void SetUp() override
    {
        LibraryWindow::SetUp();
        ShortCutTables::instance() = ShortCutTables();
        writeShortCutFile(ShortCutUserPath(),
                          shortCutSection(QStringLiteral("新規作成(&N)"), true, true, 'N') +
                              shortCutSection(QStringLiteral("フォルダ追加(&F)_S"), true, true, 'F') +
                              shortCutSection(QStringLiteral("アイテムを削除(&D)_S"), true, true, 'D') +
                              shortCutSection(QStringLiteral("[ID]降順で並び替え(&D)_S"), true, true, 'I'));
    }
    void TearDown() override
    {
        window.reset();
        ShortCutTables::instance() = ShortCutTables();
        InitShortCutIniPath();
        LibraryWindow::TearDown();
    }
    qint32 idOf(const char *name) const
    {
        const ShortCutRecord *r = ShortCutTables::instance().find(QString::fromLatin1(name));
        return r ? r->CommandID : 0;
    }
    QString caption(frmSymbolList &list, const char *name) const
    {
        return list.action(QString::fromLatin1(name))->text();
    }
    // New replaced by a counter of its runs.
    void countNew()
    {
        window->menus().setCommand(QStringLiteral("mnuNew"), [this] { ++newRuns; });
    }
    static bool realDisplay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

    int newRuns = 0;
};

TEST_F(LibraryShortCuts, TheItemsShowTheUsersKeysAndRunUnderTheObjectMenusRules)
{
    frmSymbolList &list = library();
    window->InitShortCutMenus();
    EXPECT_EQ(caption(list, "mnuAddSymbolItem_SymbolFolder"), QStringLiteral("フォルダ追加(&F)\tCtrl+Shift+F"));
    EXPECT_EQ(caption(list, "mnuRemoveSymbolItem"), QStringLiteral("アイテムを削除(&D)\tCtrl+Shift+D"));
    EXPECT_EQ(caption(list, "mnuSortSymbolSelID_1"), QStringLiteral("[ID]降順で並び替え(&D)\tCtrl+Shift+I"));
    EXPECT_EQ(caption(list, "mnuSymbolProperty"), QStringLiteral("プロパティ(&P)")) << "no key of its own";
    // The layer table's "削除(&D)" is another section.
    EXPECT_EQ(window->menus().action(QStringLiteral("mnuRemoveLayer"))->text(), QStringLiteral("削除(&D)"));
    const qint32 folderId = idOf("mnuAddSymbolItem_SymbolFolder"), removeId = idOf("mnuRemoveSymbolItem");
    ASSERT_NE(folderId, 0);
    ASSERT_NE(removeId, 0);

    // Removing without a symbol row does nothing, but the key is the library's.
    EXPECT_TRUE(list.RunShortCut(removeId));
    EXPECT_FALSE(list.RunShortCut(idOf("mnuNew")));
    EXPECT_FALSE(list.RunShortCut(0));

    // Through the main window's dispatcher, as a hot key arrives.
    queueInputBoxAnswer(QStringLiteral("Keyed"));
    window->RunShortCutCommand(folderId);
    EXPECT_EQ(takeInputBoxRequests(), QStringList{QStringLiteral("フォルダ名入力|フォルダ名を入力して下さい。|フォルダ1")});
    EXPECT_EQ(names(), QStringList{QStringLiteral("Keyed")});
    clickRow(list, 0);
    window->RunShortCutCommand(removeId);
    EXPECT_TRUE(names().isEmpty());
}

TEST_F(LibraryShortCuts, TheWheelOverTheGridMovesItsBarByOneRowANotchWithinItsRange)
{
    frmSymbolList &list = library();
    SymbolCollection &symbols = *window->project().colSymbol();
    for (int i = 1; i <= 60; ++i) {
        auto s = std::make_shared<clsSymbolData>();
        s->setEType(SymbolTypeCode::Sprite);
        s->setID(i);
        s->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("S%1").arg(i));
        symbols.Add(s);
    }
    window->RefreshFgrdSymbol();
    QScrollBar *bar = list.vscFgrdSymbol();
    ASSERT_GT(bar->maximum(), 5);
    EXPECT_TRUE(vantor::testing::stepScrollBarTo(bar, 3));
    const auto wheel = [&](int angle) {
        QWidget *grid = list.picFgrdSymbol();
        const QPointF at(grid->width() / 2.0, grid->height() / 2.0);
        QWheelEvent e(at, grid->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid, &e);
    };
    wheel(120);
    EXPECT_EQ(bar->value(), 2);
    wheel(-240);
    EXPECT_EQ(bar->value(), 4);
    // A move that would leave the range is dropped, not clamped.
    EXPECT_TRUE(vantor::testing::stepScrollBarTo(bar, bar->maximum()));
    wheel(-120);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(LibraryShortCuts, XvfbHotKeysRunWhileTheFloatingLibraryIsActive)
{
    if (!realDisplay())
        GTEST_SKIP() << "needs an X server";
    frmSymbolList &list = library();
    countNew();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EVENTUALLY(window->hotKeys().registered());

    QTest::mouseClick(list.cmdDocking(), Qt::LeftButton);
    ASSERT_FALSE(list.Docking());
    list.move(window->frameGeometry().right() + 20, window->y());
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    // The main window's keys stay while its library is the active window.
    ASSERT_EVENTUALLY(window->hotKeys().registered());
    EXPECT_EQ(caption(list, "mnuAddSymbolItem_SymbolFolder"), QStringLiteral("フォルダ追加(&F)\tCtrl+Shift+F"));
    QTest::keyClick(&list, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(newRuns, 1) << "New runs from the floating library";
    queueInputBoxAnswer(QStringLiteral("Keyed"));
    QTest::keyClick(list.picFgrdSymbol(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(names(), QStringList{QStringLiteral("Keyed")});
    clickRow(list, 0);
    // The object menu as the user opens it, with its keys.
    QMenu *menu = list.objectMenu();
    list.refreshObjectMenu();
    menu->popup(list.mapToGlobal(QPoint(20, 60)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << "waited for the object menu to show";
    shot(*menu, QStringLiteral("floating-object-menu-keys"));
    menu->hide();
    shot(list, QStringLiteral("floating-with-keys"));
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    ASSERT_EVENTUALLY(window->hotKeys().registered());
    QTest::keyClick(list.picFgrdSymbol(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(names().isEmpty()) << "the library's own remove key";

    // Another window drops them.
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_EVENTUALLY(!window->hotKeys().registered());
    QTest::keyClick(&other, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(newRuns, 1);
    other.hide();

    // Docked again, the keys work from the main window.
    QTest::mouseClick(list.cmdDocking(), Qt::LeftButton);
    ASSERT_TRUE(list.Docking());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EVENTUALLY(window->hotKeys().registered());
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(newRuns, 2);
}

} // namespace
} // namespace vantor::testing
