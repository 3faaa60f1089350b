// New, Open, Save and Save As as a person runs them from the menu and the
// toolbar: the change question, the caption, the status line, the failure
// text and the recent-files submenu.
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "ui/MenuPath.h"

#include "foundation/AppFolder.h"
#include "platform/Shell.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsTweenPointData.h"
#include "project/ProjectFile.h"
#include "model/timeline/clsUndoRedo.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/library/frmSymbolList.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainToolBar.h"
#include "ui/main/RecentFileList.h"
#include "ui/main/SaveAsProposal.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

using namespace vantor;
using vantor::testing::chooseMenu;
using vantor::testing::RecordingShellWindowTest;

// Seventeen different paths go into a list that holds sixteen. Each new one enters at the front,
// so the first path added falls off the end and the list runs from 17 down to 2.
TEST(RecentFileList, SixteenEntriesMostRecentFirstComparedExactly)
{
    QStringList recent;
    for (int i = 1; i <= 17; ++i)
        RecentFileList::AddRecentFile(recent, QStringLiteral("\\p\\%1.vpj").arg(i));
    ASSERT_EQ(recent.size(), 16);
    EXPECT_EQ(recent.first(), QStringLiteral("\\p\\17.vpj"));
    EXPECT_EQ(recent.last(), QStringLiteral("\\p\\2.vpj"));
    // A reopen moves the entry up and drops nothing.
    RecentFileList::AddRecentFile(recent, QStringLiteral("\\p\\9.vpj"));
    EXPECT_EQ(recent.first(), QStringLiteral("\\p\\9.vpj"));
    // Entry 17 slides to second place when 9 moves to the front. The count of one and the
    // unchanged last entry show that 9 was moved and not added again, which would have pushed 2
    // out.
    EXPECT_EQ(recent.at(1), QStringLiteral("\\p\\17.vpj"));
    EXPECT_EQ(recent.count(QStringLiteral("\\p\\9.vpj")), 1);
    EXPECT_EQ(recent.last(), QStringLiteral("\\p\\2.vpj"));
    // Linux paths differ by case.
    QStringList two{QStringLiteral("\\p\\A.vpj")};
    RecentFileList::AddRecentFile(two, QStringLiteral("\\p\\a.vpj"));
    // Both spellings stay as separate entries, the newer in front. A comparison that ignored case
    // would have merged them.
    EXPECT_EQ(two.mid(0, 2), (QStringList{QStringLiteral("\\p\\a.vpj"), QStringLiteral("\\p\\A.vpj")}));
    EXPECT_EQ(RecentFileList::MenuText(0, QStringLiteral("/p/a.vpj")), QStringLiteral("&0：/p/a.vpj"));
    // The position is written as one hexadecimal digit, so all sixteen entries have a
    // single-character shortcut: 0 for the first, F for index 15.
    EXPECT_EQ(RecentFileList::MenuText(15, QStringLiteral("/p/f.vpj")), QStringLiteral("&F：/p/f.vpj"));
}

// The proposal takes off a project extension and turns it into the dialog's filter index: 1 for
// vpjz in either case, 0 for vpj, no extension or an empty path. Only the end of the file name
// counts, so the dot in the folder v1.2 is left alone and a.b.vpj loses just its last part.
TEST(SaveAsProposal, TheFileNamesOwnExtensionOnly)
{
    struct Case {
        QString path, name;
        int filter;
    } cases[] = {
        {QString(), QString(), 0},
        {QStringLiteral("\\w\\movie.vpj"), QStringLiteral("\\w\\movie"), 0},
        {QStringLiteral("\\w\\movie.VPJZ"), QStringLiteral("\\w\\movie"), 1},
        {QStringLiteral("\\w\\v1.2\\movie"), QStringLiteral("\\w\\v1.2\\movie"), 0},
        {QStringLiteral("\\w\\v1.2\\movie.vpjz"), QStringLiteral("\\w\\v1.2\\movie"), 1},
        {QStringLiteral("\\w\\a.b.vpj"), QStringLiteral("\\w\\a.b"), 0},
    };
    for (const Case &c : cases) {
        const SaveAsProposal p = SaveAsProposal::For(c.path);
        EXPECT_EQ(p.name, c.name) << qPrintable(c.path);
        EXPECT_EQ(p.filterIndex, c.filter) << qPrintable(c.path);
    }
}

// Fixture for the project commands. File dialogs do not open: each is noted in
// recording->requests, and answer() supplies the path it returns. With no path supplied the dialog
// counts as cancelled. Message boxes are noted in sink->entries and take their replies from
// sink->answers in order, so a test must set both before it runs the command.
class ProjectCommandsTest : public RecordingShellWindowTest {
protected:
    void click(frmMain &w, MainToolBar::Button b)
    {
        // The pointer moves onto the button before the click, as it would for a person; the status
        // text is tied to the pointer being there.
        PictureBox *box = w.toolBar().box(b);
        QTest::mouseMove(box, QPoint(10, 10));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 10));
    }
    // The smallest change that counts as one: a second layer plus an undo step. The layer count
    // goes from 1 to 2, which later checks use to tell whether the edited project is still open.
    void edit(frmMain &w)
    {
        ProjectState::AddBackgroundLayer(*w.colEditLayer());
        w.AddUndoRedoData(1, QString());
    }
    // Reads the submenu as a person sees it: hidden actions are left out, and disabled ones are
    // marked so that the placeholder cannot pass for a real entry.
    QStringList recentMenu(frmMain &w)
    {
        QStringList texts;
        for (QAction *a : w.menus().menu(QStringLiteral("mnuRecentFile"))->actions())
            if (a->isVisible())
                texts << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (grey)"));
        return texts;
    }
};

TEST_F(ProjectCommandsTest, SaveOnANewProjectAsksForANameThenSavesInPlace)
{
    frmMain &w = start();
    // With no file used yet, the submenu shows a single disabled placeholder.
    EXPECT_EQ(recentMenu(w), QStringList{QStringLiteral("なし (grey)")});
    edit(w);
    EXPECT_TRUE(w.IsProjectModified());
    // Cancelling the name leaves it changed.
    click(w, MainToolBar::Save);
    // No path was supplied, so this request ends as a cancel.
    ASSERT_EQ(recording->requests.size(), 1u);
    EXPECT_EQ(recording->requests[0].kind, QStringLiteral("save"));
    EXPECT_EQ(recording->requests[0].options.title, QStringLiteral("名前を付けて保存"));
    ASSERT_EQ(recording->requests[0].options.filters.size(), 2);
    EXPECT_TRUE(recording->requests[0].options.filters[0].startsWith(QStringLiteral("VPJファイル (*.vpj)")));
    EXPECT_TRUE(recording->requests[0].options.filters[1].startsWith(QStringLiteral("VPJZファイル (*.vpjz)")));
    EXPECT_TRUE(w.IsProjectModified());

    // The project still has no path, so Save asks for a name again; this time it gets one.
    answer(file("first.vpj"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "上書き保存(S)"}));
    EXPECT_TRUE(QFile::exists(file("first.vpj")));
    EXPECT_FALSE(w.IsProjectModified());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor [") + file("first.vpj") + QLatin1Char(']'));
    EXPECT_EQ(recentMenu(w), QStringList{QStringLiteral("&0：") + file("first.vpj")});
    EXPECT_TRUE(w.statusText().isEmpty());

    // Save on a project with a file: no dialog, "保存しました" until the pointer leaves.
    edit(w);
    click(w, MainToolBar::Save);
    // The two requests are the cancelled one and the one that gave the name. Saving in place adds
    // none.
    EXPECT_EQ(recording->requests.size(), 2u);
    EXPECT_FALSE(w.IsProjectModified());
    EXPECT_EQ(w.statusText(), QStringLiteral("保存しました"));
    QTest::mouseMove(w.picCanvas(), QPoint(5, 5));
    // The Leave event is sent by hand, so the step does not depend on the platform producing one
    // for a simulated move.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.toolBar().box(MainToolBar::Save), &leave);
    EXPECT_TRUE(w.statusText().isEmpty());
    EXPECT_TRUE(sink->entries.empty());

    // Save As proposes the path without its extension.
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "名前を付けて保存(A)"}));
    ASSERT_EQ(recording->requests.size(), 3u);
    EXPECT_EQ(recording->requests[2].options.file, file("first"));
}

TEST_F(ProjectCommandsTest, TheChangeQuestionGuardsNewAndOpen)
{
    frmMain &w = start();
    answer(file("kept.vpj"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "名前を付けて保存(A)"}));
    // Set before the save below, so the width can be followed into the fresh project and into the
    // file on disk.
    w.project().setMainWidth(550);
    edit(w);

    // Cancel: nothing happens.
    sink->answers = {Msg::Cancel};
    click(w, MainToolBar::New);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("プロジェクトは変更されています。\r\n上書き保存しますか？"));
    // Two layers mean the edited project is still open; a fresh one has a single layer.
    EXPECT_EQ(w.colEditLayer()->Count(), 2);

    // Yes saves first, then the fresh project keeps the movie's size.
    sink->answers = {Msg::Yes};
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "新規作成(N)"}));
    EXPECT_EQ(w.colEditLayer()->Count(), 1);
    EXPECT_EQ(w.project().MainWidth(), 550);
    EXPECT_TRUE(w.project().ProjectPath().isEmpty());
    EXPECT_EQ(w.windowTitle(), frmMain::MainCaption());
    EXPECT_FALSE(w.IsProjectModified());
    EXPECT_FALSE(w.undoEnabled());

    // Yes with a cancelled Save As stops Open.
    edit(w);
    // The project made by New has no path, so Yes leads to a name dialog. No path is supplied, the
    // dialog counts as cancelled, and Open must give up.
    sink->answers = {Msg::Yes};
    EXPECT_FALSE(w.OpenProject(toStoredPath(file("kept.vpj"))));
    EXPECT_EQ(w.colEditLayer()->Count(), 2);
    EXPECT_TRUE(w.IsProjectModified());

    // No drops the changes and opens the saved project.
    sink->answers = {Msg::No};
    EXPECT_TRUE(w.OpenProject(toStoredPath(file("kept.vpj"))));
    // The unsaved project also had two layers, so the count alone proves little. These two come
    // from the file, written by the Yes before New; the caption and the cleared change mark
    // confirm the switch.
    EXPECT_EQ(w.colEditLayer()->Count(), 2);
    EXPECT_FALSE(w.IsProjectModified());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor [") + file("kept.vpj") + QLatin1Char(']'));
    // The width of 550 comes back from the file.
    EXPECT_EQ(w.lblEditName()->text(), QStringLiteral("メイン(SWF6,550*320,24)"));
}

// A file that fails to open, chosen in the Open dialog: the report, and
// the open project as it was, its library, timeline, history and caption.
TEST_F(ProjectCommandsTest, ADamagedFileLeavesTheOpenProjectAsItWas)
{
    // The good project: two sprites, each on a layer.
    ProjectState good;
    // Two named sprites give the library and the timeline contents that a half-finished load would
    // visibly disturb.
    for (const qint32 id : {1, 2}) {
        auto sprite = std::make_shared<clsSymbolData>();
        sprite->setEType(SymbolTypeCode::Sprite);
        sprite->setID(id);
        sprite->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("素材%1").arg(id));
        good.colSymbol()->Add(sprite);
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(sprite);
        layer->setLayerName(QStringLiteral("層%1").arg(id));
        layer->Add(0);
        good.colMainLayer()->Add(layer, QString(), good.colMainLayer()->Count());
    }
    ASSERT_TRUE(SaveProjectFile(good, toStoredPath(file("good.vpj"))));
    QFile whole(file("good.vpj"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // Only the first 600 bytes are kept, so the file begins like a valid project and then breaks
    // off.
    vantor::testing::writeTestFile(file("cut.vpj"), whole.readAll().left(600));

    frmMain &w = start();
    answer(file("good.vpj"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトを開く(O)"}));
    ASSERT_EQ(w.windowTitle(), QStringLiteral("Vantor [") + file("good.vpj") + QLatin1Char(']'));
    // An unsaved edit, so that the change mark and the undo history have something to lose.
    edit(w);
    // Flattens the library grid, row by row, into one list that can be compared before and after.
    auto grid = [&w] {
        QStringList texts;
        const clsFlexGrid &g = w.symbolList()->FgrdSymbol();
        for (qint32 r = 0; r < g.Rows(); ++r)
            for (qint32 c = 0; c < g.ColCount(); ++c)
                texts << g.TextMatrix(r, c);
        return texts;
    };
    const QStringList library = grid();
    ASSERT_TRUE(library.contains(QStringLiteral("素材2")));
    // The collections are held by pointer. The later comparisons therefore ask for the very same
    // objects, and a rebuilt copy with equal contents would fail.
    const auto symbols = w.project().colSymbol();
    const auto layers = w.colEditLayer();
    // The counts are kept apart from the pointers, since the same collection could have been
    // emptied and refilled.
    const qint32 layerCount = layers->Count();
    const qint32 undoSteps = w.activeUndoRedo()->EntryCount();

    // Cleared so that the entries counted below belong to this open alone.
    sink->entries.clear();
    sink->answers = {Msg::No};
    answer(file("cut.vpj"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトを開く(O)"}));
    // Asked about the change first (answered No), then the report.
    ASSERT_EQ(sink->entries.size(), 2u);
    // The report names the file and where it stopped.
    EXPECT_TRUE(sink->entries[1].text.startsWith(InvalidProjectFileText() + QStringLiteral("\r\n\r\n") + file("cut.vpj")
                                                 + QStringLiteral("\r\n")))
        << qPrintable(sink->entries[1].text);
    EXPECT_EQ(sink->entries[1].title, InvalidProjectFileTitle());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor [") + file("good.vpj") + QLatin1Char(']'));
    EXPECT_EQ(w.project().ProjectPath(), toStoredPath(file("good.vpj")));
    EXPECT_EQ(w.project().colSymbol(), symbols);
    EXPECT_EQ(w.colEditLayer(), layers);
    EXPECT_EQ(w.colEditLayer()->Count(), layerCount);
    EXPECT_EQ(grid(), library);
    EXPECT_EQ(w.activeUndoRedo()->EntryCount(), undoSteps);
    // No allowed the changes to be dropped, but that may happen only once the new file has loaded.
    // As the load failed, the project is still there and still changed.
    EXPECT_TRUE(w.IsProjectModified());
    EXPECT_TRUE(w.lblEditName()->text().startsWith(QStringLiteral("メイン(SWF")));
    screenshot(w, QStringLiteral("damaged-open-keeps-project"));
}

TEST_F(ProjectCommandsTest, OpenAsksForAFileOrReportsAMissingOne)
{
    frmMain &w = start();
    sink->entries.clear();
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトを開く(O)"}));
    // No path is supplied, so the dialog is cancelled, and the missing file reported further down
    // is then the first message.
    ASSERT_EQ(recording->requests.size(), 1u);
    EXPECT_EQ(recording->requests[0].kind, QStringLiteral("open"));
    EXPECT_EQ(recording->requests[0].options.title, QStringLiteral("プロジェクトを開く"));
    ASSERT_EQ(recording->requests[0].options.filters.size(), 1);
    EXPECT_TRUE(recording->requests[0].options.filters[0].startsWith(QStringLiteral("VPJファイル (*.vpj *.vpjz)")));

    // Here the path is passed directly, so no dialog appears and the number of requests stays at
    // one.
    EXPECT_FALSE(w.OpenProject(toStoredPath(file("gone.vpj"))));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("ファイルが見つかりません。\r\n\r\n") + file("gone.vpj"));
    EXPECT_EQ(recording->requests.size(), 1u);
    EXPECT_EQ(w.windowTitle(), frmMain::MainCaption());
    // A link that leads back to itself is told as what it is.
    ASSERT_TRUE(QFile::link(file("loop2.vpj"), file("loop.vpj")));
    // This link closes the ring: loop.vpj leads to loop2.vpj, which leads back. The first could be
    // made before its target existed, as a symbolic link does not need one.
    ASSERT_TRUE(QFile::link(file("loop.vpj"), file("loop2.vpj")));
    sink->entries.clear();
    EXPECT_FALSE(w.OpenProject(toStoredPath(file("loop.vpj"))));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("リンクが循環しています。\r\n\r\n") + file("loop.vpj"));
}

// A save killed in an earlier run left its complete copy hidden beside the
// project: opening the project from the menu takes it away, and leaves a
// copy this run may still be writing.
TEST_F(ProjectCommandsTest, OpeningAProjectRemovesWhatKilledSavesLeftBesideIt)
{
    // Its own folder: the settings' folder is cleared at the start.
    ASSERT_TRUE(QDir().mkpath(file("p")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/project/small.vpj"), file("p/big.vpj")));
    // Both leftovers follow one pattern: a dot, the project's file name, then .vantor- and six
    // characters. With the names alike, age is what sets the two apart for the clean-up.
    const QString left = file("p/.big.vpj.vantor-K1lled");
    const QString fresh = file("p/.big.vpj.vantor-Fresh1");
    vantor::testing::writeTestFile(left, QByteArray(1 << 20, 'x'));
    vantor::testing::writeTestFile(fresh, "x");
    struct timespec times[2];
    // Access and modification time both go back 24 hours, 86400 seconds. The other file keeps the
    // present time and so looks like a save in progress.
    times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - 3600 * 24;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(left).constData(), times, 0), 0);
    frmMain &w = start();
    // Starting the window removes nothing; the removal belongs to opening the project beside which
    // the file lies.
    EXPECT_TRUE(QFile::exists(left));
    answer(file("p/big.vpj"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトを開く(O)"}));
    EXPECT_EQ(w.project().ProjectPath(), toStoredPath(file("p/big.vpj")));
    EXPECT_FALSE(QFile::exists(left));
    // A recent copy must survive, or opening a project could pull the file from under a save that
    // is still running.
    EXPECT_TRUE(QFile::exists(fresh));
}

TEST_F(ProjectCommandsTest, AFailedSaveSaysWhyAndKeepsTheChanges)
{
    frmMain &w = start();
    edit(w);
    // A file stands where the folder would be.
    QFile blocker(file("blocker"));
    // An ordinary file in the place of a folder makes the save fail for any user, even one whom
    // folder permissions would not stop.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    answer(file("blocker/p.vpj"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "上書き保存(S)"}));
    ASSERT_EQ(sink->entries.size(), 1u);
    // The report gives an error number and, on a line of its own indented by a wide space, further
    // text, all within Japanese quotation marks.
    EXPECT_TRUE(sink->entries[0].text.startsWith(QStringLiteral("保存できませんでした。\r\n\r\n「Number： ")))
        << qPrintable(sink->entries[0].text);
    EXPECT_TRUE(sink->entries[0].text.endsWith(QStringLiteral("」")));
    EXPECT_TRUE(sink->entries[0].text.contains(QStringLiteral("\r\n　")));
    EXPECT_EQ(sink->entries[0].style, Msg::Critical);
    EXPECT_TRUE(w.IsProjectModified());
    // The chosen path is taken over only after a successful save, so the project remains unnamed
    // and the next Save asks again.
    EXPECT_TRUE(w.project().ProjectPath().isEmpty());
    EXPECT_EQ(w.windowTitle(), frmMain::MainCaption());
}

// A name holding letters the project file's Japanese encoding lacks: the
// save asks before it writes, and a cancel keeps the file and the changes.
TEST_F(ProjectCommandsTest, ACharacterTheFileCannotHoldIsAskedAboutBeforeTheSaveWrites)
{
    frmMain &w = start();
    answer(file("names.vpj"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "名前を付けて保存(A)"}));
    // The bytes on disk before the change; each cancelled save below must leave exactly these.
    const QByteArray before = vantor::testing::readTestFile(file("names.vpj"));
    ASSERT_FALSE(before.isEmpty());
    auto sprite = std::make_shared<clsSymbolData>();
    sprite->setEType(SymbolTypeCode::Sprite);
    sprite->setID(1);
    // Two letters, neither of which the encoding holds. The question names just the first, while
    // the saved file replaces both.
    sprite->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("한글"));
    w.project().colSymbol()->Add(sprite);
    edit(w);
    const QString question =
        QStringLiteral("「한」(U+D55C) はファイルに保存できないため「?」として保存されます。\r\nこのまま保存しますか？");
    // Lists temporary copies beside the project. The Hidden flag is needed because names that
    // begin with a dot are otherwise left out.
    const auto temporaries = [this] {
        return QDir(dir.path()).entryList({QStringLiteral(".names.vpj*")}, QDir::Files | QDir::Hidden);
    };

    // Cancelled: the file as it was, the project still changed, no report of a failure.
    sink->entries.clear();
    sink->answers = {Msg::Cancel};
    click(w, MainToolBar::Save);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, question);
    EXPECT_EQ(sink->entries[0].style, Msg::OKCancel | Msg::Exclamation);
    EXPECT_EQ(vantor::testing::readTestFile(file("names.vpj")), before);
    // The question comes before any writing, so a cancel leaves no temporary copy either.
    EXPECT_TRUE(temporaries().isEmpty());
    EXPECT_TRUE(w.IsProjectModified());
    EXPECT_NE(w.statusText(), QStringLiteral("保存しました"));

    // New asks about the change; Yes, then Cancel at the question: the project stays.
    sink->entries.clear();
    // Replies are used in order: Yes to saving the changes, then Cancel to the question about the
    // letters. That cancel must stop New as well, or the unsaved project would be lost.
    sink->answers = {Msg::Yes, Msg::Cancel};
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "新規作成(N)"}));
    ASSERT_EQ(sink->entries.size(), 2u);
    EXPECT_EQ(sink->entries[1].text, question);
    // The sprite is still in the library; New would have emptied it.
    EXPECT_EQ(w.project().colSymbol()->Count(), 1);
    EXPECT_TRUE(w.IsProjectModified());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor [") + file("names.vpj") + QLatin1Char(']'));
    EXPECT_EQ(vantor::testing::readTestFile(file("names.vpj")), before);

    // Save As a compressed file, cancelled: no file, the old name kept.
    sink->entries.clear();
    sink->answers = {Msg::Cancel};
    // The name is chosen first and the question follows, so at the cancel a new path is already
    // known. It must reach neither the project nor the recent files.
    answer(file("names.vpjz"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "名前を付けて保存(A)"}));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_FALSE(QFile::exists(file("names.vpjz")));
    EXPECT_EQ(w.project().ProjectPath(), toStoredPath(file("names.vpj")));
    EXPECT_EQ(recentMenu(w), QStringList{QStringLiteral("&0：") + file("names.vpj")});

    // OK: saved, each such letter a "?".
    sink->entries.clear();
    sink->answers = {Msg::OK};
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "上書き保存(S)"}));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_FALSE(w.IsProjectModified());
    EXPECT_EQ(w.statusText(), QStringLiteral("保存しました"));
    // Loaded into a separate state, so the name comes from the file and not from the open project,
    // which was given the original letters.
    ProjectState reopened;
    ASSERT_TRUE(LoadProjectFile(reopened, toStoredPath(file("names.vpj"))));
    // One question mark for each letter.
    EXPECT_EQ(reopened.colSymbol()->Item(1)->Value(), QStringLiteral("??"));
}

TEST_F(ProjectCommandsTest, TheRecentSubmenuOpensItsEntries)
{
    frmMain &w = start();
    // Each Save As puts its file at the front, so b.vpj, saved last, comes before a.vpj.
    for (const char *name : {"a.vpj", "b.vpj"}) {
        answer(file(name));
        ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "名前を付けて保存(A)"}));
    }
    EXPECT_EQ(recentMenu(w), (QStringList{QStringLiteral("&0：") + file("b.vpj"), QStringLiteral("&1：") + file("a.vpj")}));
    QMenu *recent = w.menus().menu(QStringLiteral("mnuRecentFile"));
    QList<QAction *> items = recent->actions();
    // Works on a copy of the action list, so the menu itself keeps its hidden entries.
    items.removeIf([](QAction *a) { return !a->isVisible(); });
    EXPECT_EQ(items.at(1)->data().toInt(), 201);
    // The project has no unsaved changes, so the entry opens without a question.
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "最近使用したファイル(M)", "1：" + file("a.vpj")}));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor [") + file("a.vpj") + QLatin1Char(']'));
    // Opening from the submenu counts as a use and moves a.vpj from second place to first.
    EXPECT_EQ(recentMenu(w).first(), QStringLiteral("&0：") + file("a.vpj"));
    recent->popup(QPoint(0, 0));
    QApplication::processEvents();
    screenshot(*recent, QStringLiteral("recent-files"));
    recent->close();
    // A change of mind on the way out: the settings keep the list.
    EXPECT_TRUE(w.close());
    // The settings keep the paths in stored form, under their position as key, with the most
    // recent under 0.
    EXPECT_EQ(ini(QStringLiteral("RecentFile"), QStringLiteral("0")), toStoredPath(file("a.vpj")));
    EXPECT_EQ(ini(QStringLiteral("RecentFile"), QStringLiteral("1")), toStoredPath(file("b.vpj")));
}

TEST_F(ProjectCommandsTest, AFreshProjectFromTheModelShowsTheStartCaption)
{
    frmMain &w = start();
    answer(file("p.vpj"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "名前を付けて保存(A)"}));
    ASSERT_NE(w.windowTitle(), frmMain::MainCaption());
    // Marked as changed first, so the check below can see the mark being cleared.
    w.markProjectModified();
    // The model steps to a fresh project (as New does): the window follows.
    w.project().NewProject();
    EXPECT_EQ(w.windowTitle(), frmMain::MainCaption());
    EXPECT_TRUE(w.project().ProjectPath().isEmpty());
    EXPECT_FALSE(w.IsProjectModified());
    // The window must edit the fresh project's layers; keeping the old collection would send edits
    // to a timeline no longer in the project.
    EXPECT_EQ(w.colEditLayer(), w.project().colMainLayer());
}

namespace {

// Turns a project's state into the bytes of its file, so two states can be compared whole without
// listing their fields. A failed save gives an empty array, which is why the first result is
// checked for being empty. The copy goes to a path of its own, and the checks after each call show
// that the window's change mark is not affected.
QByteArray savedBytes(ProjectState &project, const QString &hostPath)
{
    if (!SaveProjectFile(project, toStoredPath(hostPath)))
        return QByteArray();
    return vantor::testing::readTestFile(hostPath);
}

} // namespace

TEST_F(ProjectCommandsTest, UndoingTheFirstEditAfterOpeningGivesBackTheOpenedProject)
{
    // The movie's tweened rectangle: a placed span with its filters and curves.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/authoring/movie.vpj"), file("movie.vpj")));
    // The picture is copied beside the project that uses it, as the project file alone does not
    // contain it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/authoring/box.svg"), file("box.svg")));
    frmMain &w = start();
    answer(file("movie.vpj"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトを開く(O)"}));
    ASSERT_EQ(w.windowTitle(), QStringLiteral("Vantor [") + file("movie.vpj") + QLatin1Char(']'));
    const QByteArray opened = savedBytes(w.project(), file("opened.vpj"));
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_FALSE(w.IsProjectModified());

    // The first edit changes every part of a placed element that a copy holds.
    std::shared_ptr<clsLayerObjElement> element;
    // Finds the first placed element in any layer. Objects are counted from 1, and once an element
    // is found the inner loop stops and does nothing for the remaining layers.
    for (const auto &layer : *w.colEditLayer())
        for (qint32 i = 1; i <= layer->ObjectCount() && !element; ++i)
            element = layer->Object(i)->Element();
    ASSERT_TRUE(element);
    // The numbers used here, such as 12.5, 7.25 and 0.75, are exact in binary floating point, so
    // rounding cannot cause a difference between two saves.
    element->setX(element->X() + 12.5f);
    element->setScaleX(2.5f);
    // Flipped rather than set, so it is a change whatever the file held.
    element->inFilter()->setBlBlur(!element->inFilter()->blBlur());
    element->inFilter()->fltBlur()->setBlurX(7.25f);
    element->inFilter()->fltGlow()->setStrength(3.5f);
    element->EdgingTblXY()->setEdgingPointTbl({PointF{0.25f, 0.75f}, PointF{1, 1}});
    auto point = std::make_shared<clsTweenPointData>();
    point->setPointXY(PointF{40, 50});
    element->Addtp(point);
    // The step is recorded after the changes are made, so the history holds the edited state for
    // the redo below.
    w.AddUndoRedoData(1, QString());
    const QByteArray edited = savedBytes(w.project(), file("edited.vpj"));
    // Proves that the edit reaches the file. Without this, equal bytes after the undo would show
    // nothing.
    ASSERT_NE(edited, opened);
    ASSERT_TRUE(w.IsProjectModified());

    click(w, MainToolBar::Undo);
    // Byte for byte the same, so a nested part such as a filter, a curve or a tween point that was
    // shared with the history instead of copied would show up here.
    EXPECT_EQ(savedBytes(w.project(), file("undone.vpj")), opened);
    EXPECT_FALSE(w.IsProjectModified());
    // The only step has been undone, so the opened state is the start of the history and nothing
    // is left to undo.
    EXPECT_FALSE(w.toolBar().button(MainToolBar::Undo)->Enabled());
    EXPECT_TRUE(w.lblEditName()->text().startsWith(QStringLiteral("メイン(SWF")));
    screenshot(w, QStringLiteral("undo-first-edit-after-open"));
    // The restored layers are copies: the history still holds the edit.
    click(w, MainToolBar::Redo);
    EXPECT_EQ(savedBytes(w.project(), file("redone.vpj")), edited);
    EXPECT_TRUE(sink->entries.empty());
}
