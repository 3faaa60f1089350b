// The script editor's tools as a user works them: the completion pop-up
// with its keys, snippets chosen from it or typed and expanded by TAB, find
// forwards and backwards with its list and scopes, and the syntax check
// through our compiler.
#include "ScriptEditorFixture.h"
#include "ui/UserActs.h"

#include "model/timeline/ProjectSWFVersion.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/script/clsTextHistoryMng.h"
#include "ui/script/frmInputCandidate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScreen>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>

using namespace vantor;
using namespace vantor::scripttest;

namespace {

// Gives a test a program folder with a third keyword list, two snippets and the tool bar pictures,
// under SWF version 6. The files are written in the constructor, before a test opens the editor
// through openAt. The message list, the fake main window and the fake host come from the base
// fixture.
class ScriptTools : public ScriptEditorTest {
protected:
    ScriptTools()
    {
        // The file begins with an empty line, which must not turn up as a candidate: the list
        // opened with Ctrl+3 is expected to hold gotoAndStop and nothing else.
        write(QStringLiteral("keyword/default/keyword3.txt"), QStringLiteral("\r\ngotoAndStop"));
        QDir(dir.path()).mkpath(QStringLiteral("snippet/default"));
        // The text of loop is quoted because it spans several lines. It ends in a line break
        // inside the quotes, which the expansion test expects to be gone after insertion. stopAll
        // is the plain one-line case.
        write(QStringLiteral("snippet/default/snippet.csv"),
              QStringLiteral("SNP,0,8,1\r\nloop,\"for (i = 0; i < 3; i++) {\r\n\ttrace(i);\r\n}\r\n\"\r\nstopAll,stop();\r\n"));
        // The version is state of the whole program, not of the editor. It is kept here and put
        // back in the destructor, so a test that sets 5 or 6 does not change what later tests in
        // the same run see.
        previousVersion = ProjectSWFVersion();
        SetProjectSWFVersion(6);
        // The shipped tool bar pictures, so that the screenshots show them.
        QDir(dir.path()).mkpath(QStringLiteral("icons"));
        // The result of the copy is not looked at, so a picture that cannot be copied does not
        // fail the fixture.
        for (const char *name : {"commandicons.bmp", "symbolicons.bmp"})
            QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/../../resources/icons/") + QString::fromLatin1(name),
                        dir.filePath(QStringLiteral("icons/")) + QString::fromLatin1(name));
    }
    ~ScriptTools() override { SetProjectSWFVersion(previousVersion); }

    // Clicks into the box first, so that it has the focus, and sets the caret afterwards because
    // the click moves it. The caret counts characters as the box holds them, a line break being
    // one: in "x = 1;\ngoto" the end is 6 + 1 + 4 = 11.
    frmScriptEditor &openAt(const QString &script, int caret, int kind = 0)
    {
        frmScriptEditor &e = open(script, kind);
        clickIntoScript(e);
        caretTo(e.rtxtScript(), caret);
        return e;
    }
    static QString boxText(frmScriptEditor &e) { return e.rtxtScript()->text(); }
    static int caret(frmScriptEditor &e) { return e.rtxtScript()->textCursor().position(); }
    // Returns start and length, not start and end. For "AB" found in "ab x AB x ab" that is {5,
    // 2}; a length of 0 means that nothing is selected.
    std::pair<int, int> selection(frmScriptEditor &e)
    {
        const QTextCursor c = e.rtxtScript()->textCursor();
        return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    }

    // The 6 is just a starting value; the constructor replaces it with the version found.
    qint32 previousVersion = 6;
};

} // namespace

// Keys go to the script box throughout, also while the list is open: the box passes on what steers
// the list and takes the letters as text, and the list's selection follows the word in front of
// the caret.
TEST_F(ScriptTools, CtrlSpaceOpensTheListUnderTheCaretAndTypingGoesOnIntoTheScript)
{
    frmScriptEditor &e = openAt(QStringLiteral("x = 1;\ngoto"), 11);
    ScriptBox *box = e.rtxtScript();
    QTest::keyClick(box, Qt::Key_Space, Qt::ControlModifier);
    frmInputCandidate *popup = e.inputCandidate();
    ASSERT_TRUE(popup->isVisible());
    // -1 stands for the list of Ctrl+Space, which mixes the words of several keyword lists in
    // alphabetical order. The snippets loop and stopAll are not among them; they have their own
    // list under Ctrl+0.
    EXPECT_EQ(e.CandidateKind(), -1);
    EXPECT_EQ(popup->entries(), (QStringList{"gotoAndPlay", "gotoAndStop", "stop", "trace"}));
    EXPECT_EQ(popup->selectedEntry(), QStringLiteral("gotoAndPlay"));
    EXPECT_EQ(boxText(e), QStringLiteral("x = 1;\ngoto")); // no space typed
    // Right under the caret's line, and the list never holds the focus.
    const QRect at = box->cursorRect();
    const QPoint below = box->viewport()->mapToGlobal(at.bottomLeft());
    EXPECT_NEAR(popup->geometry().top(), below.y(), 2);
    EXPECT_EQ(popup->geometry().left(), below.x());
    EXPECT_FALSE(popup->lstInputCandidate()->hasFocus());
    {
        // The pop-up as the user sees it, over the editor.
        QImage look = e.grab().toImage();
        QPainter p(&look);
        // The pop-up is a window of its own and does not appear in a grab of the editor, so its
        // picture is painted in at its screen position converted to the editor's coordinates.
        p.drawPixmap(e.mapFromGlobal(popup->geometry().topLeft()), popup->grab());
        p.end();
        QDir().mkpath(QStringLiteral("/tmp/shots/props"));
        look.save(QStringLiteral("/tmp/shots/props/completion-popup.png"));
    }

    // With "gotoAndS" in front of the caret gotoAndPlay no longer fits and the selection moves on.
    // Taking the S back makes both words fit again, and the first of them is selected.
    QTest::keyClicks(box, QStringLiteral("AndS"));
    EXPECT_EQ(boxText(e), QStringLiteral("x = 1;\ngotoAndS"));
    EXPECT_EQ(popup->selectedEntry(), QStringLiteral("gotoAndStop"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(boxText(e), QStringLiteral("x = 1;\ngotoAnd"));
    EXPECT_EQ(popup->selectedEntry(), QStringLiteral("gotoAndPlay"));
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(popup->selectedEntry(), QStringLiteral("gotoAndStop"));
    // Goes back to gotoAndPlay, so that the bracket below accepts that entry. A character that
    // cannot belong to a word first completes it and is then typed itself, which gives
    // "gotoAndPlay(" and closes the list.
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, '(');
    EXPECT_EQ(boxText(e), QStringLiteral("x = 1;\ngotoAndPlay("));
    EXPECT_FALSE(popup->isVisible());
}

// Covers the ways out of the list: Escape and a click in the text leave the script as it was,
// Return puts the chosen word in. Leaving the box straight after the list closed must not hand the
// script to the host.
TEST_F(ScriptTools, EscapeClosesTheListAndNothingIsInsertedOrCommitted)
{
    frmScriptEditor &e = openAt(QStringLiteral("gotoAndP"), 4);
    // Ctrl with a digit opens the list of that number, here the one written by the fixture as
    // keyword3.txt.
    QTest::keyClick(e.rtxtScript(), Qt::Key_3, Qt::ControlModifier);
    ASSERT_TRUE(e.inputCandidate()->isVisible());
    EXPECT_EQ(e.CandidateKind(), 3);
    EXPECT_EQ(e.inputCandidate()->entries(), QStringList{"gotoAndStop"});
    QTest::keyClick(e.rtxtScript(), Qt::Key_Escape);
    EXPECT_FALSE(e.inputCandidate()->isVisible());
    EXPECT_EQ(boxText(e), QStringLiteral("gotoAndP"));
    // Leaving the box right after the list closed is the list's doing.
    clickIntoSeekBox(e);
    ASSERT_FALSE(e.rtxtScript()->hasFocus());
    // Lets queued events run first. Without this a commit still waiting in the queue would be
    // missed, and the empty list of scripts would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.scripts.isEmpty());

    // A chosen word replaces the whole word, also what follows the caret.
    clickIntoScript(e);
    // The caret stands between "goto" and "AndP". Replacing just the four letters before it would
    // leave "gotoAndPlayAndP"; the expected text shows that all eight go.
    caretTo(e.rtxtScript(), 4);
    QTest::keyClick(e.rtxtScript(), Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(e.rtxtScript(), Qt::Key_Return);
    EXPECT_EQ(boxText(e), QStringLiteral("gotoAndPlay"));
    // A click in the text closes the list and inserts nothing.
    QTest::keyClick(e.rtxtScript(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(e.inputCandidate()->isVisible());
    QTest::mouseClick(e.rtxtScript()->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(e.inputCandidate()->isVisible());
    EXPECT_EQ(boxText(e), QStringLiteral("gotoAndPlay"));
}

// Takes both ways to a snippet, the list under Ctrl+0 and TAB after a typed name. In either case
// the name itself disappears and the snippet's text stands in its place.
TEST_F(ScriptTools, ASnippetChosenOrTypedReplacesItsNameIndentedLikeItsLine)
{
    frmScriptEditor &e = openAt(QStringLiteral("\t\tlo"), 4);
    QTest::keyClick(e.rtxtScript(), Qt::Key_0, Qt::ControlModifier);
    ASSERT_TRUE(e.inputCandidate()->isVisible());
    EXPECT_EQ(e.inputCandidate()->entries(), (QStringList{"loop", "stopAll"}));
    EXPECT_EQ(e.inputCandidate()->selectedEntry(), QStringLiteral("loop"));
    QTest::keyClick(e.rtxtScript(), Qt::Key_Return);
    // The lines after the first get the two tabs of the line the name stood on, in front of their
    // own: "\ttrace(i);" ends up with three. The line break that closes the stored text is left
    // out.
    EXPECT_EQ(boxText(e), QStringLiteral("\t\tfor (i = 0; i < 3; i++) {\n\t\t\ttrace(i);\n\t\t}"));
    // Position 2 lies right behind the two tabs, so the caret goes to the start of the inserted
    // text and not to its end.
    EXPECT_EQ(caret(e), 2);
    EXPECT_EQ(selection(e).second, 0);

    // Typed by hand, TAB expands it; after arrow keys TAB is a tab again.
    e.SetScriptText(0, QString());
    clickIntoScript(e);
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("stopAll"));
    QTest::keyClick(e.rtxtScript(), Qt::Key_Tab);
    EXPECT_EQ(boxText(e), QStringLiteral("stop();"));
    e.SetScriptText(0, QString());
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("stopAll"));
    // Left and Right bring the caret back to the same place, so the text and the position are
    // those of the case above. What differs is that the name was no longer typed immediately
    // before TAB, and that alone stops the expansion.
    QTest::keyClick(e.rtxtScript(), Qt::Key_Left);
    QTest::keyClick(e.rtxtScript(), Qt::Key_Right);
    QTest::keyClick(e.rtxtScript(), Qt::Key_Tab);
    // "stopAll" takes 7 columns and the next stop is at 8, hence a single space.
    EXPECT_EQ(boxText(e), QStringLiteral("stopAll ")); // spaces to the next stop of 4
    // Without tabs turned into spaces that TAB is a tab character.
    SetEditorTabToSpace(false);
    // The editor is already open, so it has to be told to take up the changed setting.
    e.SetTab2SpaceWidth();
    e.SetScriptText(0, QString());
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("stopAll"));
    QTest::keyClick(e.rtxtScript(), Qt::Key_Left);
    QTest::keyClick(e.rtxtScript(), Qt::Key_Right);
    QTest::keyClick(e.rtxtScript(), Qt::Key_Tab);
    EXPECT_EQ(boxText(e), QStringLiteral("stopAll\t"));
    EXPECT_TRUE(messages->entries.empty());
}

// The text has three hits for "ab" when letter case is ignored, at 0, 5 and 10. Both directions
// are run past an end of the text to show the wrap, and then the list of earlier search texts is
// read back.
TEST_F(ScriptTools, FindGoesThroughTheHitsWrapsRoundAndKeepsItsList)
{
    frmScriptEditor &e = openAt(QStringLiteral("ab x AB x ab"), 0);
    typeInSeekBox(e, QStringLiteral("ab"));
    std::vector<int> starts;
    // Four clicks for three hits. The first one finds the hit at 0 although the caret stands there
    // already, so the search starts at the caret itself; the fourth wraps to the start.
    for (int i = 0; i < 4; ++i) {
        click(e, "picCmdSeekTextNext");
        starts.push_back(selection(e).first);
        EXPECT_EQ(selection(e).second, 2);
    }
    EXPECT_EQ(starts, (std::vector<int>{0, 5, 10, 0}));
    // Nothing lies before position 0, so the first step backwards wraps to the last hit.
    caretTo(e.rtxtScript(), 0);
    click(e, "picCmdSeekTextPrevious");
    EXPECT_EQ(selection(e).first, 10);
    click(e, "picCmdSeekTextPrevious");
    EXPECT_EQ(selection(e).first, 5);

    // Letter case counts only when asked for.
    vantor::testing::tickTo(e.chkChrUpLow(), true);
    typeInSeekBox(e, QStringLiteral("AB"));
    // Position 6 is inside "AB". Going forward from there, the only text left to match is the
    // lower-case "ab" at 10; getting 5 therefore takes both the case check and the wrap.
    caretTo(e.rtxtScript(), 6);
    click(e, "picCmdSeekTextNext");
    EXPECT_EQ(selection(e).first, 5);
    typeInSeekBox(e, QStringLiteral("zz"));
    // A search without a hit must leave the earlier selection alone, here {5, 2}.
    const auto before = selection(e);
    click(e, "picCmdSeekTextNext");
    // One message in total also means that the wraps above passed without one.
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("検索文字列が見つかりません。"));
    EXPECT_EQ(messages->entries[0].style, Msg::Exclamation);
    EXPECT_EQ(selection(e), before);
    QStringList list;
    for (int i = 0; i < e.cboSeekText()->count(); ++i)
        list << e.cboSeekText()->itemText(i);
    // "AB" is "ab" to the list; a new text goes in second.
    EXPECT_EQ(list, (QStringList{"ab", "zz"}));
    typeInSeekBox(e, QStringLiteral("x"));
    click(e, "picCmdSeekTextNext");
    list.clear();
    for (int i = 0; i < e.cboSeekText()->count(); ++i)
        list << e.cboSeekText()->itemText(i);
    // The newest text goes in ahead of "zz" while "ab" keeps the first place.
    EXPECT_EQ(list, (QStringList{"ab", "x", "zz"}));

    // An empty text leaves both buttons off.
    typeInSeekBox(e, QString());
    EXPECT_FALSE(e.button(QStringLiteral("picCmdSeekTextNext"))->Enabled());
}

// Ticking one scope clears the other, but unticking one does not bring the other back, so both may
// be off. With the wider scope on, a search that runs out of hits in the box goes on to the main
// window.
TEST_F(ScriptTools, TheScopesExcludeEachOtherAndAskTheMainWindowForTheRest)
{
    frmScriptEditor &e = openAt(QStringLiteral("stop();"), 7);
    vantor::testing::tickTo(e.chkSeekWhole(), true);
    vantor::testing::tickTo(e.chkSeekSprite(), true);
    EXPECT_FALSE(e.chkSeekWhole()->isChecked());
    vantor::testing::tickTo(e.chkSeekSprite(), false);
    EXPECT_FALSE(e.chkSeekWhole()->isChecked());
    vantor::testing::tickTo(e.chkSeekWhole(), true);
    EXPECT_FALSE(e.chkSeekSprite()->isChecked());
    typeInSeekBox(e, QStringLiteral("stop"));
    // The caret is at 7, behind the "stop" of this script, so there is no hit ahead of it and
    // Return passes the search to the main window.
    QTest::keyClick(e.cboSeekText()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(main->calls.contains(QStringLiteral("SeekScriptText(stop,1,1)"))) << main->calls.join(QLatin1Char(' ')).toStdString();
    // The fake finds nothing elsewhere, and the scope does not wrap.
    ASSERT_EQ(messages->entries.size(), 1u) << messages->entries.back().text.toStdString() << main->calls.join(QLatin1Char(' ')).toStdString();
}

// Runs the check on an empty script, on a frame script with a fault and on clip handlers with and
// without one. A fault must give one message with the line number, and the caret must go to that
// line; message lines count from 1, the box's blocks from 0.
TEST_F(ScriptTools, TheSyntaxCheckReportsTheCompilersLineAndPutsTheCaretThere)
{
    frmScriptEditor &e = openAt(QString(), 0);
    click(e, "picCmdCkScript");
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("構文エラーはありません。"));
    EXPECT_EQ(messages->entries[0].style, Msg::Information);
    EXPECT_EQ(messages->entries[0].title, QStringLiteral("スクリプトエディタ"));

    messages->entries.clear();
    e.SetScriptText(0, QStringLiteral("a = 1;\r\nb = 2;\r\nc = 3;\r\nd = 4;\r\ne = = 5;\r\nf = 6;"));
    click(e, "picCmdCkScript");
    ASSERT_EQ(messages->entries.size(), 1u);
    const QString text = messages->entries[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("文法に誤りがあります。（行番号：5）\r\n\r\n["))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n") + QString(37, QLatin1Char('-')) + QStringLiteral("\r\n")));
    // The excerpt in brackets, then the compiler's message between two
    // rules of 37 hyphens, then its warnings.
    const QRegularExpression layout(QStringLiteral("^文法に誤りがあります。（行番号：5）\r\n\r\n\\[(.*)\\]\r\n\r\n-{37}\r\n(.+)\r\n-{37}\r\n(.*)$"),
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch parts = layout.match(text);
    ASSERT_TRUE(parts.hasMatch()) << text.toStdString();
    EXPECT_TRUE(parts.captured(1).contains(QStringLiteral("e = = 5"))) << parts.captured(1).toStdString();
    EXPECT_FALSE(parts.captured(2).trimmed().isEmpty());
    EXPECT_EQ(messages->entries[0].style, Msg::Critical);
    EXPECT_EQ(messages->entries[0].title, QStringLiteral("スクリプトエラー"));
    EXPECT_EQ(e.rtxtScript()->textCursor().blockNumber(), 4);
    EXPECT_EQ(e.rtxtScript()->textCursor().positionInBlock(), 0);
    {
        // The message as the program's message box shows it.
        QMessageBox box(QMessageBox::Critical, messages->entries[0].title, text, QMessageBox::Ok);
        // Shown without a modal loop, so the test goes on by itself; the events are processed so
        // that the box is laid out before it is grabbed.
        box.show();
        QCoreApplication::processEvents();
        QDir().mkpath(QStringLiteral("/tmp/shots/props"));
        box.grab().save(QStringLiteral("/tmp/shots/props/syntax-error-box.png"));
    }

    // A clip's handlers: the compiler's line counted from the handler's line.
    messages->entries.clear();
    e.SetScriptText(2, QStringLiteral("onClipEvent (load) {\r\n\tx = 1;\r\n}\r\nonClipEvent (enterFrame) {\r\n\ty = 2;\r\n\tz = = 3;\r\n}"));
    click(e, "picCmdCkScript");
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_TRUE(messages->entries[0].text.startsWith(QStringLiteral("文法に誤りがあります。（行番号：6）")))
        << messages->entries[0].text.toStdString();
    EXPECT_EQ(e.rtxtScript()->textCursor().blockNumber(), 5);
    {
        // The box as the user gets it back, caret on the faulty line.
        QDir().mkpath(QStringLiteral("/tmp/shots/props"));
        e.grab().save(QStringLiteral("/tmp/shots/props/syntax-error-editor.png"));
    }

    messages->entries.clear();
    e.SetScriptText(2, QStringLiteral("onClipEvent (load) {\r\n\tx = 1;\r\n}"));
    click(e, "picCmdCkScript");
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("構文エラーはありません。"));
}

TEST_F(ScriptTools, AnOnHandlerInAClipNeedsSWF6)
{
    const QString script = QStringLiteral("onClipEvent (load) {\r\n\tx = 1;\r\n}\r\non (press) {\r\n\ty = 2;\r\n}");
    SetProjectSWFVersion(5);
    frmScriptEditor &e = openAt(script, 0, 2);
    click(e, "picCmdCkScript");
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("SWF5では、クリップアクションにOnイベントは使用できません。（行番号：4）"));
    EXPECT_EQ(messages->entries[0].style, Msg::Critical);
    EXPECT_EQ(messages->entries[0].title, QStringLiteral("スクリプトエラー"));
    EXPECT_EQ(e.rtxtScript()->textCursor().blockNumber(), 3);
    EXPECT_EQ(e.rtxtScript()->textCursor().positionInBlock(), 0);

    SetProjectSWFVersion(6);
    // The editor stays open and its text is not set again, so the second check must read the
    // version anew rather than keep the one it was opened under.
    messages->entries.clear();
    click(e, "picCmdCkScript");
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("構文エラーはありません。"));
}

TEST_F(ScriptTools, TheSyntaxCheckWritesKeywordsAsTheListsDoInOneUndoStep)
{
    SetFlgReplaceKeyword(true);
    SetFlgCheckScale(false);
    frmScriptEditor &e = openAt(QString(), 0);
    ScriptBox *box = e.rtxtScript();
    // Typed with keys and not set with SetScriptText, because the undo below has to come back to
    // exactly these letters. The assertion after it shows that typing alone does not respell a
    // word.
    const QString typed = QStringLiteral("GOTOANDPLAY(1); TRACE(\"STOP\"); /* Stop */ Stop(); // STOP");
    QTest::keyClicks(box, typed);
    ASSERT_EQ(boxText(e), typed);
    // Puts the caret inside the first word, one of those about to be rewritten. The new spelling
    // has as many letters as the old, so position 3 still means the same place.
    caretTo(box, 3);
    click(e, "picCmdCkScript");
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("構文エラーはありません。"));
    // Strings and comments keep what was typed.
    const QString respelt = QStringLiteral("gotoAndPlay(1); trace(\"STOP\"); /* Stop */ stop(); // STOP");
    EXPECT_EQ(boxText(e), respelt);
    EXPECT_EQ(caret(e), 3) << "the caret stays where it was";
    // The first word must also be coloured as a keyword after the rewriting.
    EXPECT_EQ(shownColor(box, 0), Keyword1Color);
    {
        QDir().mkpath(QStringLiteral("/tmp/shots/props"));
        e.grab().save(QStringLiteral("/tmp/shots/props/syntax-check-respelt.png"));
    }
    // One undo gives the typed letters back, redo the respelling again.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(boxText(e), typed);
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(boxText(e), respelt);
    // The host gets the respelt script with the commit, as any edit.
    QTest::mouseClick(e.cmdOK(), Qt::LeftButton);
    ASSERT_FALSE(host.scripts.isEmpty());
    EXPECT_EQ(host.scripts.last(), respelt);
    // Checking again changes nothing and adds no step.
    const int steps = e.history()->count();
    click(e, "picCmdCkScript");
    EXPECT_EQ(boxText(e), respelt);
    EXPECT_EQ(e.history()->count(), steps);
}

TEST_F(ScriptTools, WithoutTheOptionOrWithCaseSignificantTheCheckLeavesTheLettersAlone)
{
    struct Case {
        bool replace;
        // These are the three remaining settings; replacing on with case not significant is the
        // one that respells, and the test above covers it.
        bool checkScale;
    } cases[] = {{false, false}, {true, true}, {false, true}};
    frmScriptEditor &e = openAt(QString(), 0);
    for (const Case &c : cases) {
        SetFlgReplaceKeyword(c.replace);
        SetFlgCheckScale(c.checkScale);
        e.SetScriptText(0, QStringLiteral("GOTOANDPLAY(1);\r\nStop();"));
        messages->entries.clear();
        click(e, "picCmdCkScript");
        ASSERT_EQ(messages->entries.size(), 1u);
        EXPECT_EQ(messages->entries[0].text, QStringLiteral("構文エラーはありません。"));
        EXPECT_EQ(boxText(e), QStringLiteral("GOTOANDPLAY(1);\nStop();")) << c.replace << c.checkScale;
        // Setting the script leaves nothing to undo, so a step found here could come only from the
        // check.
        EXPECT_FALSE(e.history()->blUndo()) << c.replace << c.checkScale;
    }
}

// The script includes self.as, and that file includes itself by its full path, so the cycle lies
// in the file and not in the script. A missing file is tried afterwards, since it fails in the
// same place with another message.
TEST_F(ScriptTools, AnIncludeOfItselfIsACycleShownWithItsChain)
{
    const QString self = dir.filePath(QStringLiteral("self.as"));
    write(QStringLiteral("self.as"), QStringLiteral("#include \"%1\"\r\n").arg(self));
    frmScriptEditor &e = openAt(QStringLiteral("x = 1;\r\n#include \"%1\"").arg(self), 0);
    click(e, "picCmdCkScript");
    ASSERT_EQ(messages->entries.size(), 1u);
    const QString text = messages->entries[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("循環参照です。（行番号："))) << text.toStdString();
    // The chain is written below the message, with an arrow at the start of a line.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n →"))) << text.toStdString();
    EXPECT_EQ(messages->entries[0].title, QStringLiteral("スクリプトエラー"));

    messages->entries.clear();
    e.SetScriptText(0, QStringLiteral("x = 1;\r\n#include \"%1\"").arg(dir.filePath(QStringLiteral("none.as"))));
    click(e, "picCmdCkScript");
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_TRUE(messages->entries[0].text.startsWith(QStringLiteral("ファイルが見つかりません。\r\n（行番号：2）")))
        << messages->entries[0].text.toStdString();
    // The include stands on the second line, which is block 1, and the caret goes there although
    // the fault concerns another file.
    EXPECT_EQ(e.rtxtScript()->textCursor().blockNumber(), 1);
}

TEST_F(ScriptTools, NearTheScreensEdgesTheListOpensAboveTheLineAndEndsAtTheRightEdge)
{
    frmScriptEditor &e = openAt(QStringLiteral("goto"), 4);
    const QRect screen = e.screen()->availableGeometry();
    // Leaves 60 pixels to the right of the window's corner and 90 below it, too little for the
    // list in its usual place under the caret.
    e.move(screen.right() - 60, screen.bottom() - 90);
    QCoreApplication::processEvents();
    QTest::keyClick(e.rtxtScript(), Qt::Key_Space, Qt::ControlModifier);
    frmInputCandidate *popup = e.inputCandidate();
    ASSERT_TRUE(popup->isVisible());
    const QRect caret = e.rtxtScript()->cursorRect();
    const QPoint lineTop = e.rtxtScript()->viewport()->mapToGlobal(caret.topLeft());
    EXPECT_LE(popup->geometry().bottom(), lineTop.y());
    // QRect::right() is the last column inside the rectangle, so equal values mean that the list
    // ends exactly at the edge of the usable screen.
    EXPECT_EQ(popup->geometry().right(), screen.right());
}

TEST_F(ScriptTools, TextDroppedOnTheFindBoxBecomesTheSearchText)
{
    frmScriptEditor &e = openAt(QStringLiteral("x"), 0);
    QLineEdit *box = e.cboSeekText()->lineEdit();
    QMimeData text;
    text.setText(QStringLiteral("gotoAndPlay"));
    // The events are built and sent by hand, as no real drag is running. The source offers both
    // copy and move; the box must settle on copy, so that the dragged text is not taken away from
    // where it came from.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &drop);
    EXPECT_EQ(e.cboSeekText()->currentText(), QStringLiteral("gotoAndPlay"));
    QMimeData image;
    // A picture without text has nothing to search for, so the box must turn it down on entering.
    image.setImageData(QImage(2, 2, QImage::Format_RGB32));
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &image, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(ScriptTools, AnInitclipBlockIsCheckedApartAndLinesCountAsTheBoxShowsThem)
{
    struct Case {
        const char *script;
        int line;
    } cases[] = {
        {"a = 1;\r\n#initclip\r\nb = 2;\r\n#endinitclip\r\nc = = 3;", 5},
        {"a = 1;\r\n#initclip\r\nb = = 2;\r\n#endinitclip\r\nc = 3;", 3},
        {"a = = 1;\r\n#initclip\r\nb = 2;\r\n#endinitclip", 1},
    };
    frmScriptEditor &e = openAt(QString(), 0);
    for (const Case &c : cases) {
        messages->entries.clear();
        e.SetScriptText(0, QString::fromLatin1(c.script));
        click(e, "picCmdCkScript");
        ASSERT_EQ(messages->entries.size(), 1u) << c.script;
        EXPECT_TRUE(messages->entries[0].text.startsWith(QStringLiteral("文法に誤りがあります。（行番号：%1）").arg(c.line)))
            << c.script << " -> " << messages->entries[0].text.toStdString();
        EXPECT_EQ(e.rtxtScript()->textCursor().blockNumber(), c.line - 1) << c.script;
    }
}
