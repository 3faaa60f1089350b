/*
 * Exercises the menu shortcuts from file to key press, in a fresh program folder for each test.
 * Shortcut files are written in CP932, InitShortCutMenus reads them into ShortCutTables and puts
 * the combinations on QAction captions, and the tests then check captions, records, messages and
 * the bytes written back. A file has to be in place before the binding that should see it, and
 * each change of file needs another binding. The last test takes the whole path through the modal
 * edit window and works on the shared ShortCutTables::instance(), while the others use the
 * fixture's own tables.
 */
#include "OptionsFixture.h"

#include "platform/codepage.h"
#include "ui/options/OptionWindowCommands.h"
#include "ui/options/ShortCutCaptureBox.h"
#include "ui/options/ShortCutTables.h"
#include "ui/options/frmShortCutEdit.h"
#include "ui/options/mdlHotKey.h"
#include "ui/options/mdlShortCutMenu.h"
#include "ui/shell/WindowCommands.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <sys/stat.h>

using namespace vantor;

namespace {

// Windows virtual-key codes, the numbers a VKey line holds. A letter's code is its ASCII capital,
// so X is 88 both here and in the files written below.
constexpr int VkX = 88, VkC = 67, VkN = 78, VkUp = 38, VkF5 = 116;

class ShortCutTest : public OptionsFixture {
protected:
    // The base constructor has already made dir the program folder, so this path lies inside it
    // and a default copy can be written at once.
    ShortCutTest() { QDir(dir.path()).mkpath(QStringLiteral("shortcut/default")); }

    // Writes a file of the shortcut format in CP932.
    void putFile(const QString &path, const QString &text) const
    {
        vantor::testing::writeTestFile(path, codepage::toAnsi(text));
    }
    // Raw CP932 bytes: text to be searched for in them has to go through codepage::toAnsi first.
    QByteArray userBytes() const { return vantor::testing::readTestFile(ShortCutUserPath(), "<none>"); }
    // Actions named and captioned as the main window's.
    QAction *action(const QString &name, const QString &caption)
    {
        // The owner as parent does two jobs: it deletes the action at the end of the test and lets
        // lookup() find it by object name.
        auto *a = new QAction(caption, &owner);
        a->setObjectName(name);
        return a;
    }
    std::function<QAction *(const QString &)> lookup()
    {
        // findChild gives null for a name without an action. Each test makes only the few actions
        // it looks at, so binding has to pass over the rest.
        return [this](const QString &name) { return owner.findChild<QAction *>(name); };
    }

    // Stands in for the main window as the parent of the actions.
    QObject owner;
    ShortCutTables tables;
};

TEST_F(ShortCutTest, BindingShowsTheCombinationAfterATabAndReadsTheDefaultCopyOnlyWithoutAUserCopy)
{
    // Lines left out count as 0: the second section has no Alt and still gives Ctrl+Shift+N. The
    // third has Shift but key 0, which is no combination at all.
    putFile(ShortCutDefaultPath(), QStringLiteral("[終了(&X)]\r\nShift=0\r\nCtrl=1\r\nAlt=0\r\nVKey=88\r\n"
                                                  "[新規作成(&N)]\r\nShift=1\r\nCtrl=1\r\nVKey=78\r\n"
                                                  "[上書き保存(&S)]\r\nShift=1\r\nVKey=0\r\n"));
    QAction *quit = action(QStringLiteral("mnuUnloadMain"), QStringLiteral("終了(&X)"));
    QAction *fresh = action(QStringLiteral("mnuNew"), QStringLiteral("新規作成(&N)"));
    QAction *save = action(QStringLiteral("mnuSave"), QStringLiteral("上書き保存(&S)"));
    InitShortCutMenus(tables, lookup());
    EXPECT_EQ(quit->text(), QStringLiteral("終了(&X)\tCtrl+X"));
    // The key is the main window's hot key; the record carries it.
    EXPECT_TRUE(quit->shortcut().isEmpty());
    // The record turns Ctrl=1 and VKey=88 into Qt's Ctrl+X, although the action itself has no
    // shortcut set.
    EXPECT_EQ(ShortCutKeySequence(*tables.find(QStringLiteral("mnuUnloadMain"))), QKeySequence(Qt::CTRL | Qt::Key_X));
    // The menu puts Ctrl before Shift, while the edit window writes "Shift+Ctrl+N". The two texts
    // cannot be compared with each other.
    EXPECT_EQ(fresh->text(), QStringLiteral("新規作成(&N)\tCtrl+Shift+N"));
    EXPECT_EQ(save->text(), QStringLiteral("上書き保存(&S)"));
    EXPECT_TRUE(save->shortcut().isEmpty());
    const ShortCutRecord *record = tables.find(QStringLiteral("mnuUnloadMain"));
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->CommandID, 0);
    // 0 marks a command without a key. FindShortCutCommand returns the same 0 for no match, so a
    // bound command needs an ID other than 0.
    EXPECT_EQ(tables.find(QStringLiteral("mnuSave"))->CommandID, 0);
    // The key lookup of the main window: key-event mask 2 is Ctrl.
    EXPECT_EQ(ShortCutTables::FindShortCutCommand(tables.table(ShortCutTables::File), VkX, 2), record->CommandID);
    // The modifiers must match exactly: X without Ctrl finds nothing, although the key code is the
    // same.
    EXPECT_EQ(ShortCutTables::FindShortCutCommand(tables.table(ShortCutTables::File), VkX, 0), 0);

    // Binding again does not repeat the shortcut text.
    InitShortCutMenus(tables, lookup());
    EXPECT_EQ(quit->text(), QStringLiteral("終了(&X)\tCtrl+X"));

    // A user copy hides the default copy entirely.
    putFile(ShortCutUserPath(), QStringLiteral("[新規作成(&N)]\r\nCtrl=1\r\nVKey=78\r\n"));
    // No merging, even within one section: the user copy leaves out Shift, so the result is Ctrl+N
    // and not the default copy's Ctrl+Shift+N. Quit is not in the user copy and loses its key.
    InitShortCutMenus(tables, lookup());
    EXPECT_EQ(quit->text(), QStringLiteral("終了(&X)"));
    EXPECT_EQ(fresh->text(), QStringLiteral("新規作成(&N)\tCtrl+N"));
}

// A user copy that cannot be read (garbled bytes, a folder or a pipe of its
// name, a link to nothing) would take every key away: the default keys hold
// instead, and the message names the refused file. So for a default copy
// that is broken or missing.
TEST_F(ShortCutTest, ABrokenShortCutFileFallsBackToTheDefaultKeysAndSaysWhichFile)
{
    putFile(ShortCutDefaultPath(), QStringLiteral("[終了(&X)]\r\nShift=0\r\nCtrl=1\r\nAlt=0\r\nVKey=88\r\n"));
    QAction *quit = action(QStringLiteral("mnuUnloadMain"), QStringLiteral("終了(&X)"));
    const QString user = ShortCutUserPath();
    QDir().mkpath(QFileInfo(user).absolutePath());
    // An ASSERT in one of these lambdas leaves only the lambda, not the test. The garbled bytes
    // contain NULs, so their length of 16 is given; without it QByteArray would stop at the first
    // NUL, after 8 bytes.
    const struct {
        const char *name;
        std::function<void()> make;
    } brokenCopies[] = {
        {"garbled bytes", [&] { vantor::testing::writeTestFile(user, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)); }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(user)); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(user).constData(), 0600), 0); }},
        {"a link to nothing", [&] { ASSERT_TRUE(QFile::link(user + QStringLiteral(".gone"), user)); }},
    };
    for (const auto &copy : brokenCopies) {
        SCOPED_TRACE(copy.name);
        // Clears away what the previous round made: remove takes a file, a pipe or the link
        // itself, rmdir takes the folder. The call that doesn't fit simply fails, and its result
        // is not looked at.
        QFile::remove(user);
        QDir().rmdir(user);
        copy.make();
        sink->entries.clear();
        // Nobody writes to the pipe, so a plain blocking open of it would hang the test here
        // instead of failing it.
        InitShortCutMenus(tables, lookup());
        EXPECT_EQ(quit->text(), QStringLiteral("終了(&X)\tCtrl+X"));
        // One binding gives exactly one message, however many commands fall back.
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_TRUE(sink->entries[0].text.contains(user)) << sink->entries[0].text.toStdString();
        EXPECT_TRUE(sink->entries[0].text.contains(QStringLiteral("既定のショートカットキーを使います。")));
    }
    QFile::remove(user);
    // A readable user copy, even one without any key, is taken as it is.
    putFile(user, QString());
    // An empty file is not a broken one: it means no keys, so quit loses Ctrl+X and no message
    // appears.
    sink->entries.clear();
    InitShortCutMenus(tables, lookup());
    EXPECT_EQ(quit->text(), QStringLiteral("終了(&X)"));
    EXPECT_TRUE(sink->entries.empty());
    // A garbled or missing default copy is named, and the keys it ships
    // with hold all the same: the program carries its own copy of them.
    QFile::remove(user);
    QAction *fresh = action(QStringLiteral("mnuNew"), QStringLiteral("新規作成(&N)"));
    for (const bool garbled : {true, false}) {
        SCOPED_TRACE(garbled ? "garbled" : "missing");
        QFile::remove(ShortCutDefaultPath());
        // Removing first means the second round finds no default copy. The garbled bytes start
        // with NULs and again need their length, 3 + 7 = 10.
        if (garbled)
            vantor::testing::writeTestFile(ShortCutDefaultPath(), QByteArray("\0\0\0garbage", 10));
        sink->entries.clear();
        InitShortCutMenus(tables, lookup());
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_TRUE(sink->entries[0].text.contains(ShortCutDefaultPath()));
        EXPECT_EQ(fresh->text(), QStringLiteral("新規作成(&N)\tCtrl+N"));
    }
}

TEST_F(ShortCutTest, SectionsAreCaptionAndGroupSuffixAndKeyZeroDeletesOne)
{
    const auto write = [](const QString &section, bool shift, bool ctrl, bool alt, int key) {
        return WriteShortCutKey(section, shift, ctrl, alt, key);
    };
    // The caption itself holds brackets, so the header becomes "[[ID]昇順で並び替え(&U)_S]". A reader
    // that ended the section name at the first closing bracket would not find it.
    ASSERT_TRUE(write(QStringLiteral("[ID]昇順で並び替え(&U)_S"), false, true, true, 85));
    ASSERT_TRUE(write(QStringLiteral("切り取り(&T)_L"), false, true, false, VkX));
    ASSERT_TRUE(write(QStringLiteral("切り取り(&T)_T"), true, true, false, VkX));
    // ReadShortCutKey takes no path, so the file is settled beforehand. The call comes after the
    // writes, when the user copy exists.
    InitShortCutIniPath();
    bool s = false, c = false, a = false;
    qint32 k = 0;
    ReadShortCutKey(QStringLiteral("[ID]昇順で並び替え(&U)_S"), s, c, a, k);
    EXPECT_EQ(std::tuple(s, c, a, k), std::tuple(false, true, true, 85));
    ReadShortCutKey(QStringLiteral("切り取り(&T)_L"), s, c, a, k);
    EXPECT_EQ(std::tuple(s, c, a, k), std::tuple(false, true, false, VkX));
    ReadShortCutKey(QStringLiteral("切り取り(&T)_T"), s, c, a, k);
    EXPECT_EQ(std::tuple(s, c, a, k), std::tuple(true, true, false, VkX));
    // Keys are written in the order Shift, Ctrl, Alt, VKey, in CP932.
    EXPECT_TRUE(userBytes().contains(codepage::toAnsi(QStringLiteral("[切り取り(&T)_L]\r\nShift=0\r\nCtrl=1\r\nAlt=0\r\nVKey=88\r\n"))));

    // Key 0 removes the whole section even with all three modifiers set. The section with the same
    // caption and the suffix _T stays.
    ASSERT_TRUE(write(QStringLiteral("切り取り(&T)_L"), true, true, true, 0));
    EXPECT_FALSE(userBytes().contains(codepage::toAnsi(QStringLiteral("切り取り(&T)_L"))));
    ReadShortCutKey(QStringLiteral("切り取り(&T)_T"), s, c, a, k);
    EXPECT_EQ(k, VkX);

    // The tables name every command's section by its group.
    EXPECT_EQ(ShortCutTables::SectionName(*tables.find(QStringLiteral("mnuCutLayer")), ShortCutTables::Layer),
              QStringLiteral("切り取り(&T)_L"));
    EXPECT_EQ(ShortCutTables::SectionName(*tables.find(QStringLiteral("mnuSortSymbolSelType_1")), ShortCutTables::SymbolList),
              QStringLiteral("[種別]降順で並び替え(&D)_S"));
    // Commands per group in table order, 68 in all. A command added to a group or taken from it
    // changes its number here.
    const std::size_t sizes[] = {8, 3, 5, 5, 2, 21, 8, 12, 4};
    for (int g = 0; g < ShortCutTables::GroupCount; ++g)
        EXPECT_EQ(tables.table(g).size(), sizes[g]) << g;
}

TEST_F(ShortCutTest, TheLayerPropertyCommandFallsBackToItsOldUnsuffixedSection)
{
    // Both actions below have this caption, but only the layer command accepts the section without
    // a suffix. The symbol command stays without a key.
    putFile(ShortCutDefaultPath(), QStringLiteral("[プロパティ(&P)]\r\nCtrl=1\r\nVKey=80\r\n"));
    QAction *layer = action(QStringLiteral("mnuLayerProperty"), QStringLiteral("プロパティ(&P)"));
    QAction *symbol = action(QStringLiteral("mnuSymbolProperty"), QStringLiteral("プロパティ(&P)"));
    InitShortCutMenus(tables, lookup());
    EXPECT_EQ(layer->text(), QStringLiteral("プロパティ(&P)\tCtrl+P"));
    EXPECT_EQ(symbol->text(), QStringLiteral("プロパティ(&P)"));
    // The suffixed section wins once it is there.
    putFile(ShortCutDefaultPath(), QStringLiteral("[プロパティ(&P)]\r\nCtrl=1\r\nVKey=80\r\n[プロパティ(&P)_L]\r\nAlt=1\r\nVKey=80\r\n"));
    // The suffixed section replaces the old one as a whole: its Alt=1 gives Alt+P, and the old
    // Ctrl is not added to it.
    InitShortCutMenus(tables, lookup());
    EXPECT_EQ(layer->text(), QStringLiteral("プロパティ(&P)\tAlt+P"));
}

TEST_F(ShortCutTest, TheCaptureBoxTakesCombinationsButNotLoneMovingKeys)
{
    // An empty shown means that the key must not be captured. Ctrl+Up comes right before plain Up,
    // so the 0 expected there also shows that an earlier capture does not linger.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char *shown;
    } cases[] = {
        {Qt::Key_Up, Qt::ControlModifier, "Ctrl+↑"},
        {Qt::Key_Up, Qt::NoModifier, ""},
        {Qt::Key_Down, Qt::NoModifier, ""},
        {Qt::Key_Left, Qt::NoModifier, ""},
        {Qt::Key_Right, Qt::NoModifier, ""},
        {Qt::Key_Return, Qt::NoModifier, ""},
        {Qt::Key_Escape, Qt::NoModifier, ""},
        {Qt::Key_Tab, Qt::NoModifier, ""},
        {Qt::Key_Home, Qt::NoModifier, ""},
        {Qt::Key_End, Qt::NoModifier, ""},
        {Qt::Key_Insert, Qt::NoModifier, ""},
        {Qt::Key_Delete, Qt::NoModifier, ""},
        {Qt::Key_F5, Qt::NoModifier, "F5"},
        {Qt::Key_N, Qt::ShiftModifier | Qt::ControlModifier, "Shift+Ctrl+N"},
        {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},
    };
    frmShortCutEdit editor(tables);
    editor.show();
    editor.activateWindow();
    // A widget gets the keyboard focus only in an active window, so the click and the keys below
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    ShortCutCaptureBox *box = editor.picNewShortCut();
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    ASSERT_TRUE(box->hasFocus()) << "a click puts the focus in the box";
    for (const Case &c : cases) {
        QTest::keyPress(box, Qt::Key(c.key), c.mods);
        if (*c.shown)
            EXPECT_EQ(box->Text(), QString::fromUtf8(c.shown)) << c.key;
        else
            EXPECT_EQ(box->KeyCode(), 0) << c.key;
        QTest::keyRelease(box, Qt::Key(c.key), c.mods);
        EXPECT_TRUE(editor.isVisible()) << "Esc and Enter stay in the box";
    }
    // A lone Shift shows while it is held, and leaves the box blank.
    // (As a keyboard sends it: the state before the press; Qt adds Shift.)
    QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(box, &shiftDown);
    EXPECT_EQ(box->Text(), QStringLiteral("Shift+"));
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(box, &shiftUp);
    EXPECT_EQ(box->Text(), QString());
    EXPECT_EQ(box->KeyCode(), 0);
    // The focused box is blue-grey.
    EXPECT_TRUE(box->hasFocus());
    // The box is blank after the lone Shift, so the middle pixel shows the background and not part
    // of a letter.
    const QImage shot = box->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(192, 192, 255));
    // The same rule asked without a box, by key code and modifier mask: F5 needs no modifier,
    // while Up counts here with mask 2, Ctrl.
    EXPECT_TRUE(ShortCutCaptureBox::Captures(VkF5, 0));
    EXPECT_FALSE(ShortCutCaptureBox::Captures(16, 2));
    EXPECT_TRUE(ShortCutCaptureBox::Captures(VkUp, 2));
}

TEST_F(ShortCutTest, AssigningChecksEveryCategoryAndOKWritesTheUserCopy)
{
    putFile(ShortCutDefaultPath(), QStringLiteral("[切り取り(&T)_L]\r\nCtrl=1\r\nVKey=88\r\n[新規作成(&N)]\r\nCtrl=1\r\nVKey=78\r\n"));
    // The window command edits the shared tables, so these are the ones to fill. The empty lookup
    // binds no actions and only loads the records.
    InitShortCutMenus(ShortCutTables::instance(), {});
    RegisterOptionWindowCommands();
    // Counts the runs of the answer below: both make the same edits, but the first ends with
    // Cancel and the second with OK.
    int stage = 0;
    answerModal([&](QDialog &dialog) {
        // The cast is unchecked, so the edit window has to be the only modal dialog shown while
        // this answer is set. The conflict messages go to the sink and open no dialog.
        auto &e = static_cast<frmShortCutEdit &>(dialog);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("ショートカット編集"));
        // The main window's hot keys are off while the editor is open and on again after it
        // closes, as checked after the command returns.
        EXPECT_FALSE(main.m_hotKeyEnable);
        QStringList categories;
        for (int i = 0; i < e.cboCategory()->count(); ++i)
            categories << e.cboCategory()->itemText(i);
        EXPECT_EQ(categories.join(QLatin1Char(',')),
                  QStringLiteral("ファイル(F),編集(E),ツール(T),ウィンドウ(W),ヘルプ(H),シンボルリスト,レイヤーリスト,タイムライン,キャンバス"));
        // The list drops the mnemonic mark: "新規作成(&N)" appears as "新規作成(N)".
        EXPECT_EQ(e.lstCommand()->item(0)->text(), QStringLiteral("新規作成(N)"));
        EXPECT_EQ(e.lblNowShortCut()->text(), QStringLiteral("Ctrl+N"));
        // Nothing captured: nothing to assign.
        EXPECT_FALSE(e.cmdSet()->isEnabled());
        e.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&e));
        EXPECT_TRUE(vantor::testing::clickListRow(e.lstCommand(), 7)); // 終了(X)
        EXPECT_EQ(e.lstCommand()->currentItem()->text(), QStringLiteral("終了(X)"));
        EXPECT_EQ(e.lblNowShortCut()->text(), QStringLiteral("なし"));
        QTest::mouseClick(e.picNewShortCut(), Qt::LeftButton, {}, e.picNewShortCut()->rect().center());
        QTest::keyClick(e.picNewShortCut(), Qt::Key_X, Qt::ControlModifier);
        ASSERT_TRUE(e.cmdSet()->isEnabled());
        QTest::mouseClick(e.cmdSet(), Qt::LeftButton);
        // Ctrl+X belongs to a command of the layer list, while the selected one is in the file
        // group: the search covers other groups too. The refused combination is not assigned, so
        // the label stays at none.
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].text, QStringLiteral("このショートカットは既に使用されています。\r\n\r\n「切り取り(T)」"));
        EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);
        EXPECT_EQ(e.lblNowShortCut()->text(), QStringLiteral("なし"));
        saveOptionShot(&e, QStringLiteral("frmShortCutEdit"));

        // The button took the focus: a click on the box brings the keys back.
        QTest::mouseClick(e.picNewShortCut(), Qt::LeftButton, {}, e.picNewShortCut()->rect().center());
        QTest::keyClick(e.picNewShortCut(), Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::mouseClick(e.cmdSet(), Qt::LeftButton);
        EXPECT_EQ(e.lblNowShortCut()->text(), QStringLiteral("Shift+Ctrl+X"));
        // The command's own combination is a conflict too.
        QTest::mouseClick(e.cmdSet(), Qt::LeftButton);
        ASSERT_EQ(sink->entries.size(), 2u);
        EXPECT_TRUE(sink->entries[1].text.endsWith(QStringLiteral("「終了(X)」")));
        // 新規作成 loses its key.
        EXPECT_TRUE(vantor::testing::clickListRow(e.lstCommand(), 0));
        QTest::mouseClick(e.cmdReset(), Qt::LeftButton);
        EXPECT_EQ(e.lblNowShortCut()->text(), QStringLiteral("なし"));
        if (stage++ == 0)
            QTest::mouseClick(e.cmdCancel(), Qt::LeftButton);
        else
            QTest::mouseClick(e.cmdOK(), Qt::LeftButton);
    });
    // Cancel writes nothing; the next binding brings the file's keys back.
    ASSERT_TRUE(runWindowCommand(QStringLiteral("mnuEditShortCut")));
    EXPECT_TRUE(main.m_hotKeyEnable);
    EXPECT_FALSE(QFileInfo::exists(ShortCutUserPath()));
    // The menus are invalidated even after Cancel.
    EXPECT_EQ(main.count(QStringLiteral("InvalidateShortCutMenus")), 1);
    // The second run checks the same starting state, Ctrl+N for the first command and none for
    // quit, so the cancelled edits must be gone from the shared tables by then.
    InitShortCutMenus(ShortCutTables::instance(), {});

    // The answer counts messages from the start of its run, 1 and then 2, so those of the first
    // run have to go.
    sink->entries.clear();
    runWindowCommand(QStringLiteral("mnuEditShortCut"));
    // Loads the tables from the file just written, so the key 0 checked below comes from the user
    // copy and not from the edit still in memory.
    InitShortCutMenus(ShortCutTables::instance(), {});
    const QByteArray user = userBytes();
    EXPECT_TRUE(user.contains(codepage::toAnsi(QStringLiteral("[終了(&X)]\r\nShift=1\r\nCtrl=1\r\nAlt=0\r\nVKey=88\r\n"))));
    // Nobody edited this key, yet it has to be written: the user copy hides the default copy
    // entirely, and a key left out would be lost.
    EXPECT_TRUE(user.contains(codepage::toAnsi(QStringLiteral("[切り取り(&T)_L]"))));
    // A command whose key was taken away leaves no section behind, and reading it back gives VKey
    // 0.
    EXPECT_FALSE(user.contains(codepage::toAnsi(QStringLiteral("新規作成"))));
    EXPECT_EQ(ShortCutTables::instance().find(QStringLiteral("mnuNew"))->VKey, 0);
    // Takes the commands registered above away again, so that they do not outlast this test.
    clearWindowCommands();
}

} // namespace
