#include "ScriptEditorFixture.h"
#include "ui/Screenshots.h"
#include "ui/UserActs.h"
#include "foundation/LoadedForms.h"
#include "foundation/SettingsStore.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/script/ScriptEditorCommands.h"
#include "ui/script/ScriptHighlighter.h"
#include "ui/script/clsTextHistoryMng.h"
#include "ui/shell/ScriptEditorLink.h"
#include "ui/shell/WindowCommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>

using namespace vantor;
using namespace vantor::scripttest;

TEST_F(ScriptEditorTest, AFrameActionIsEditedAndWrittenBackOnOk)
{
    frmScriptEditor &e = open(QStringLiteral("stop();\r\n"));
    EXPECT_EQ(scriptEditorLink(), &e);
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmScriptEditor")));
    EXPECT_EQ(e.windowTitle(), QStringLiteral("スクリプトエディタ（フレームアクション）"));
    EXPECT_TRUE(e.cmdOK()->isEnabled());
    EXPECT_FALSE(e.rtxtScript()->isReadOnly());
    const QImage shot = e.rtxtScript()->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() - 5, shot.height() - 5), QColor(Qt::white)) << "the editor's background";
    caretTo(e.rtxtScript(), 8);
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("play();"));
    EXPECT_EQ(e.ScriptText(), QStringLiteral("stop();\r\n")) << "the stored script waits for the commit";
    QTest::mouseClick(e.cmdOK(), Qt::LeftButton);
    ASSERT_EQ(host.scripts.size(), 1);
    EXPECT_EQ(host.scripts.last(), QStringLiteral("stop();\r\nplay();"));
    EXPECT_EQ(e.ScriptText(), QStringLiteral("stop();\r\nplay();"));
}

TEST_F(ScriptEditorTest, CancelRevertsAndStartsAFreshHistory)
{
    frmScriptEditor &e = open(QStringLiteral("stop();\r\n"));
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("xy"));
    EXPECT_TRUE(e.button(QStringLiteral("picCmdUndo"))->Enabled());
    QTest::mouseClick(e.cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(e.rtxtScript()->text(), QStringLiteral("stop();\n"));
    EXPECT_FALSE(e.button(QStringLiteral("picCmdUndo"))->Enabled());
    EXPECT_FALSE(e.button(QStringLiteral("picCmdRedo"))->Enabled());
    EXPECT_FALSE(e.history()->blUndo());
    EXPECT_TRUE(host.scripts.isEmpty());
}

TEST_F(ScriptEditorTest, NoScriptIsGreyReadOnlyAndWritesNothing)
{
    frmScriptEditor &e = open(QString(), 4);
    EXPECT_EQ(e.windowTitle(), QStringLiteral("スクリプトエディタ（）"));
    EXPECT_EQ(e.rtxtScript()->palette().color(QPalette::Base), QColor(224, 224, 224));
    EXPECT_TRUE(e.rtxtScript()->isReadOnly());
    EXPECT_FALSE(e.cmdOK()->isEnabled());
    EXPECT_FALSE(e.cmdCancel()->isEnabled());
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("abc"));
    QTest::keyClick(e.rtxtScript(), Qt::Key_Tab);
    e.Commit();
    e.close();
    EXPECT_TRUE(host.scripts.isEmpty());
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmScriptEditor")));
}

TEST_F(ScriptEditorTest, ClosingCommitsAndAFailingHostKeepsTheEdit)
{
    frmScriptEditor &e = open(QStringLiteral("a"));
    caretTo(e.rtxtScript(), 1);
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("b"));
    host.fail = true;
    e.Commit();
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_TRUE(messages->entries[0].text.contains(QStringLiteral("保存できません。")));
    EXPECT_EQ(e.ScriptText(), QStringLiteral("a")) << "nothing was stored";
    EXPECT_EQ(e.rtxtScript()->text(), QStringLiteral("ab"));
    host.fail = false;
    e.close();
    EXPECT_EQ(host.scripts, QStringList({QStringLiteral("ab")}));
    EXPECT_EQ(scriptEditorLink(), nullptr);
}

TEST_F(ScriptEditorTest, TabStopsIndentAndShiftTab)
{
    frmScriptEditor &e = open(QStringLiteral("ab\r\n全角\r\n\r\nx\r\ny"));
    ScriptBox *box = e.rtxtScript();
    struct Case {
        int caret;
        int spaces;
    } cases[] = {{2, 2}, {5, 4}, {6, 4}};
    for (const Case &c : cases) {
        const QString before = box->text();
        caretTo(box, c.caret);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->text(), before.left(c.caret) + QString(c.spaces, QLatin1Char(' ')) + before.mid(c.caret)) << c.caret;
        box->setPlainText(before);
    }
    // Shift+TAB without a selection inserts, it does not unindent.
    SetEditorTabToSpace(false);
    e.SetTab2SpaceWidth();
    caretTo(box, 0);
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("\tab")));
    // TAB on a selection over lines indents those lines; Shift+TAB takes it off.
    const QString text = box->text();
    const int x = int(text.indexOf(QLatin1Char('x')));
    caretTo(box, int(text.size()), x);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(box->text().endsWith(QStringLiteral("\n\tx\n\ty")));
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(box->text().endsWith(QStringLiteral("\nx\ny")));
}

TEST_F(ScriptEditorTest, CommentButtonsAndTheHistoryKeys)
{
    frmScriptEditor &e = open(QStringLiteral("a\r\nb\r\nc"));
    ScriptBox *box = e.rtxtScript();
    caretTo(box, 2);
    click(e, "picCmdInsertComment");
    EXPECT_EQ(box->text(), QStringLiteral("a\n//b\nc"));
    EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral("//b") + QChar(QChar::ParagraphSeparator));
    click(e, "picCmdRemoveComment");
    EXPECT_EQ(box->text(), QStringLiteral("a\nb\nc"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("a\n//b\nc"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("a\nb\nc"));
    EXPECT_FALSE(e.history()->blUndo());
    EXPECT_FALSE(e.button(QStringLiteral("picCmdUndo"))->Enabled());
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("a\n//b\nc"));
    EXPECT_TRUE(e.button(QStringLiteral("picCmdRedo"))->Enabled());
    click(e, "picCmdRedo");
    EXPECT_EQ(box->text(), QStringLiteral("a\nb\nc"));
    // The history keys are the editor's, never the main window's.
    EXPECT_EQ(main->count(QStringLiteral("Form_KeyDown")), 0);
}

TEST_F(ScriptEditorTest, PasteTakesThePlainTextAndLeavesTheClipboardAlone)
{
    frmScriptEditor &e = open(QString());
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<b>bold</b>"));
    data->setText(QStringLiteral("plain\r\nline"));
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(e.rtxtScript(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.rtxtScript()->text(), QStringLiteral("plain\nline"));
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasHtml());
    EXPECT_EQ(e.lblRow()->text(), QStringLiteral("Line：2"));
    caretTo(e.rtxtScript(), 0);
    EXPECT_EQ(e.lblRow()->text(), QStringLiteral("Line：1"));
}

TEST_F(ScriptEditorTest, FloatingKeysReachTheMainWindowExceptTheEditorsOwn)
{
    frmScriptEditor &e = open(QStringLiteral("x"));
    QTest::keyClick(e.rtxtScript(), Qt::Key_F5);
    QTest::keyClick(e.rtxtScript(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(e.rtxtScript(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(main->calls.filter(QStringLiteral("Form_KeyDown")),
              QStringList({QStringLiteral("Form_KeyDown(116,0)"), QStringLiteral("Form_KeyDown(83,2)"),
                           QStringLiteral("Form_KeyDown(69,2)")}));
    EXPECT_EQ(e.rtxtScript()->text(), QStringLiteral("x")) << "Ctrl+E never reaches the box";
    // Ctrl+F takes the selection into the find box.
    caretTo(e.rtxtScript(), 1, 0);
    QTest::keyClick(e.rtxtScript(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(e.cboSeekText()->currentText(), QStringLiteral("x"));
}

TEST_F(ScriptEditorTest, ColouringFollowsTheListsAndNeverRespells)
{
    frmScriptEditor &e = open(QStringLiteral("gotoandplay(1); // c\r\ntrace(\"C:\\\\\");x"));
    ScriptBox *box = e.rtxtScript();
    EXPECT_TRUE(e.highlighter()->isLive());
    EXPECT_EQ(box->text(), QStringLiteral("gotoandplay(1); // c\ntrace(\"C:\\\\\");x"));
    EXPECT_EQ(shownColor(box, 0), Keyword1Color);
    EXPECT_EQ(shownColor(box, 12), NumberColor);
    EXPECT_EQ(shownColor(box, 17), CommentColor);
    EXPECT_EQ(shownColor(box, 21), Keyword2Color);
    const int x = int(box->text().size()) - 1;
    EXPECT_EQ(shownColor(box, x - 3), StringColor);
    EXPECT_EQ(shownColor(box, x), box->foreColor()) << "the string ends at its quote";
    // Live: a block comment opened on line 1 and closed on line 3 colours
    // line 2 as well; taking its opening out gives line 2 its colours back.
    caretTo(box, int(box->text().size()));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("*/"));
    EXPECT_EQ(shownColor(box, 24), Keyword2Color);
    caretTo(box, 0);
    QTest::keyClicks(box, QStringLiteral("/*"));
    EXPECT_EQ(shownColor(box, 25), CommentColor);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(shownColor(box, 24), Keyword2Color);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("/gotoandplay")));
}

TEST_F(ScriptEditorTest, WithColouringOffAScriptStaysPlainUntilRecoloured)
{
    SetFlgTextSetColor(false);
    frmScriptEditor &e = open(QStringLiteral("stop();"));
    EXPECT_FALSE(e.highlighter()->isLive());
    EXPECT_EQ(shownColor(e.rtxtScript(), 0), e.rtxtScript()->foreColor());
    e.ChangeColor();
    EXPECT_EQ(shownColor(e.rtxtScript(), 0), Keyword1Color);
}

TEST_F(ScriptEditorTest, SignsAtTabsAndLineEndsInTheirColours)
{
    SetFlgEditorDispCtrlChar(true);
    SetEditorIndentColor(0x0000FF); // red (blue first in the setting)
    SetEditorCrLfColor(0xFF0000);   // blue
    frmScriptEditor &e = open(QStringLiteral("\tx\r\ny"));
    e.resize(500, 300);
    ScriptBox *box = e.rtxtScript();
    // The caret at the end of the script, clear of the signs.
    clickIntoScript(e);
    caretTo(box, int(box->text().size()));
    QApplication::processEvents();
    const QImage shot = box->viewport()->grab().toImage();
    const QRect tab = box->cursorRect(QTextCursor(box->document()));
    QTextCursor end(box->document());
    end.setPosition(2);
    const QRect lineEnd = box->cursorRect(end);
    // Signs are drawn smoothed: look for a pixel well into the sign's colour.
    const auto holds = [&](const QRect &area, QRgb rgb) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!shot.rect().contains(x, y))
                    continue;
                const QColor c = shot.pixelColor(x, y), want(rgb);
                if (std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) + std::abs(c.blue() - want.blue()) < 160
                    && c != QColor(Qt::white))
                    return true;
            }
        return false;
    };
    const int w = box->fontMetrics().averageCharWidth();
    EXPECT_TRUE(holds(QRect(tab.left(), tab.top(), w + 2, tab.height()), 0xFF0000)) << "^ in the indent colour";
    EXPECT_TRUE(holds(QRect(lineEnd.left(), lineEnd.top(), w + 2, lineEnd.height()), 0x0000FF)) << "↓ in the line-end colour";
}

TEST_F(ScriptEditorTest, TheBracketAtTheCaretAndItsPartnerAreBold)
{
    frmScriptEditor &e = open(QStringLiteral("f(a(b))"));
    caretTo(e.rtxtScript(), 7);
    ASSERT_TRUE(e.rtxtScript()->bracketPair().has_value());
    EXPECT_EQ(*e.rtxtScript()->bracketPair(), std::make_pair(1, 6));
    const auto marks = e.rtxtScript()->extraSelections();
    ASSERT_EQ(marks.size(), 2);
    for (const auto &m : marks)
        EXPECT_EQ(m.format.fontWeight(), QFont::Bold);
    EXPECT_EQ(marks[0].cursor.selectionStart(), 1);
    EXPECT_EQ(marks[1].cursor.selectionStart(), 6);
    caretTo(e.rtxtScript(), 0);
    EXPECT_TRUE(e.rtxtScript()->extraSelections().isEmpty());
}

TEST_F(ScriptEditorTest, DocksIntoTheMainWindowAndFloatsAgain)
{
    frmScriptEditor &e = open(QStringLiteral("stop();"));
    e.showMaximized();
    EXPECT_EQ(e.cmdDocking()->text(), QStringLiteral("<<"));
    // The button's tip says what a click does.
    EXPECT_EQ(e.cmdDocking()->toolTip(), QStringLiteral("メインウィンドウに収める"));
    QTest::mouseClick(e.cmdDocking(), Qt::LeftButton);
    EXPECT_TRUE(e.docking());
    EXPECT_EQ(e.parentWidget(), main->picFraScriptEditor());
    EXPECT_FALSE(e.isWindow());
    EXPECT_EQ(e.pos(), QPoint(1, 16));
    EXPECT_EQ(e.cmdDocking()->text(), QStringLiteral(">>"));
    EXPECT_EQ(e.cmdDocking()->toolTip(), QStringLiteral("別のウィンドウにする"));
    EXPECT_TRUE(e.chkMostTop()->isHidden());
    EXPECT_EQ(main->m_scriptCaption, QStringLiteral("スクリプトエディタ（フレームアクション）"));
    EXPECT_EQ(main->count(QStringLiteral("MovefraCanvasSize")), 1);
    {
        const QImage shot = e.rtxtScript()->viewport()->grab().toImage();
        EXPECT_EQ(e.rtxtScript()->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(e.rtxtScript()->viewport()->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(shot.pixelColor(shot.width() - 5, shot.height() - 5), QColor(Qt::white)) << "docked, the same background";
    }
    // Docked keys stay in the editor.
    QTest::keyClick(e.rtxtScript(), Qt::Key_F5);
    EXPECT_EQ(main->count(QStringLiteral("Form_KeyDown")), 0);
    QTest::mouseClick(e.cmdDocking(), Qt::LeftButton);
    EXPECT_FALSE(e.docking());
    EXPECT_TRUE(e.isWindow());
    EXPECT_TRUE(e.isMaximized()) << "maximised again after docking and floating";
    EXPECT_FALSE(e.chkMostTop()->isHidden());
    EXPECT_TRUE(main->picFraScriptEditor()->isHidden());
    EXPECT_EQ(e.windowTitle(), QStringLiteral("スクリプトエディタ（フレームアクション）"));
}

TEST_F(ScriptEditorTest, SettingsAreWrittenAtCloseAndReadAtLoad)
{
    frmScriptEditor &e = open(QStringLiteral("x"));
    vantor::testing::tickTo(e.chkMostTop(), true);
    EXPECT_TRUE(e.windowFlags() & Qt::WindowStaysOnTopHint);
    QTest::mouseClick(e.cmdDocking(), Qt::LeftButton);
    e.close();
    const QString ini = appIni();
    EXPECT_TRUE(ini.contains(QStringLiteral("[ScriptEditor]")));
    EXPECT_TRUE(GetScriptEditorMostTop());
    EXPECT_TRUE(GetScriptEditorDocking());
    EXPECT_TRUE(ini.contains(QStringLiteral("left=")) || ini.contains(QStringLiteral("Left="))) << ini.toStdString();
    // The next editor docks at once.
    frmScriptEditor *again = frmScriptEditor::instance();
    EXPECT_TRUE(again->docking());
    EXPECT_EQ(again->parentWidget(), main->picFraScriptEditor());
}

TEST_F(ScriptEditorTest, TheMenuCommandOpensTheEditor)
{
    RegisterScriptEditorCommands();
    ASSERT_TRUE(runWindowCommand(QStringLiteral("mnuScriptEditor")));
    frmScriptEditor *e = frmScriptEditor::loaded();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->ScriptType(), 4);
    clearWindowCommands();
}

TEST_F(ScriptEditorTest, ContextMenuFollowsTheHistoryAndTheSelection)
{
    frmScriptEditor &e = open(QStringLiteral("a\r\nb"));
    QApplication::clipboard()->setText(QStringLiteral("t"));
    QMenu *menu = e.contextMenu();
    ScriptBox *box = e.rtxtScript();
    // The menu a right click in the box pops up, as the window system
    // delivers the click; read, then closed with Escape.
    const auto popUp = [&] {
        QTest::mouseClick(box->window()->windowHandle(), Qt::RightButton, {},
                          box->mapTo(box->window(), box->rect().center()));
        return vantor::test::waitFor([menu] { return menu->isVisible(); });
    };
    const auto action = [&](const char *name) { return menu->findChild<QAction *>(QString::fromLatin1(name)); };
    ASSERT_TRUE(popUp());
    EXPECT_FALSE(action("mnuUndo")->isEnabled());
    EXPECT_TRUE(action("mnuPaste")->isEnabled());
    EXPECT_EQ(action("mnuInsertTab")->text(), QStringLiteral("TABインデント(&I)"));
    ASSERT_TRUE(vantor::testing::escapeMenu(menu));
    caretTo(box, 3, 0);
    QTest::keyClicks(box, QStringLiteral("z"));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(box->textCursor().selectedText(), box->text()) << "Ctrl+A selects the whole script";
    ASSERT_TRUE(popUp());
    EXPECT_TRUE(action("mnuUndo")->isEnabled());
    EXPECT_EQ(action("mnuInsertTab")->text(), QStringLiteral("TABインデント(&I)\tTab"));
    EXPECT_EQ(action("mnuRemoveTab")->text(), QStringLiteral("TABインデントの解除(&R)\tShift+Tab"));
    EXPECT_TRUE(vantor::testing::escapeMenu(menu));
}

TEST_F(ScriptEditorTest, ANarrowWindowWidensToHoldTheFindPanel)
{
    frmScriptEditor &e = open(QStringLiteral("x"));
    e.resize(200, 300);
    // At its narrowest the find buttons stand right of the range boxes.
    const QWidget *next = e.picFraSeek()->findChild<QWidget *>(QStringLiteral("picCmdSeekTextNext"));
    const QWidget *previous = e.picFraSeek()->findChild<QWidget *>(QStringLiteral("picCmdSeekTextPrevious"));
    ASSERT_TRUE(next && previous);
    EXPECT_LE(e.picFraSeek()->geometry().right(), e.width() - 1);
    for (const QWidget *b : {next, previous}) {
        EXPECT_FALSE(b->geometry().intersects(e.chkSeekSprite()->geometry()));
        EXPECT_FALSE(b->geometry().intersects(e.cboSeekText()->geometry()));
        EXPECT_LE(e.picFraSeek()->mapTo(&e, b->geometry().topRight()).x(), e.width() - 1);
    }
    EXPECT_FALSE(next->geometry().intersects(previous->geometry()));
    EXPECT_GE(e.cboSeekText()->width(), 40);
    e.resize(800, 300);
    EXPECT_EQ(e.picFraSeek()->width(), 800 - e.picFraSeek()->x() - 2);
    EXPECT_EQ(e.rtxtScript()->width(), 800);
    EXPECT_EQ(e.rtxtScript()->geometry().bottom(), 299);
}

TEST_F(ScriptEditorTest, UndoLeavesTheCaretWhereTheUndoneEditLeftIt)
{
    frmScriptEditor &e = open(QStringLiteral("abc"));
    caretTo(e.rtxtScript(), 3);
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("de"));
    QTest::keyClick(e.rtxtScript(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.rtxtScript()->text(), QStringLiteral("abcd"));
    EXPECT_EQ(e.rtxtScript()->textCursor().position(), 4) << "clamped to the shorter text";
    QTest::keyClick(e.rtxtScript(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(e.rtxtScript()->text(), QStringLiteral("abcde"));
    EXPECT_EQ(e.rtxtScript()->textCursor().position(), 5);
}

TEST_F(ScriptEditorTest, NothingIsDrawnOverTheBoxWhileComposing)
{
    SetFlgEditorDispCtrlChar(true);
    SetEditorIndentColor(0x0000FF);
    frmScriptEditor &e = open(QStringLiteral("\t\t\t\tx"));
    e.resize(500, 300);
    ScriptBox *box = e.rtxtScript();
    const auto redPixels = [&] {
        const QImage shot = box->viewport()->grab().toImage();
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) {
                const QColor c = shot.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 120 && c.blue() < 120;
            }
        return n;
    };
    EXPECT_GT(redPixels(), 0);
    QInputMethodEvent composing(QStringLiteral("か"), {});
    QApplication::sendEvent(box, &composing);
    EXPECT_TRUE(box->composing());
    EXPECT_EQ(redPixels(), 0);
    QInputMethodEvent done(QString(), {});
    done.setCommitString(QStringLiteral("か"));
    QApplication::sendEvent(box, &done);
    EXPECT_FALSE(box->composing());
    EXPECT_GT(redPixels(), 0);
}

TEST_F(ScriptEditorTest, TheBoldBracketsGoWhileAWordIsComposedAndComeBackAfter)
{
    frmScriptEditor &e = open(QStringLiteral("f(a(b))"));
    e.resize(500, 300);
    ScriptBox *box = e.rtxtScript();
    // Where the first "(" is drawn, from its left edge to the next letter's.
    const auto edgeAt = [box](int position) {
        QTextCursor c(box->document());
        c.setPosition(position);
        return box->cursorRect(c);
    };
    caretTo(box, 0);
    const QRect cell(edgeAt(1).left() + 1, edgeAt(1).top(), edgeAt(2).left() - edgeAt(1).left(), edgeAt(1).height());
    const auto bracketPixels = [&] { return box->viewport()->grab().toImage().copy(cell); };
    const QImage plain = bracketPixels();

    caretTo(box, 7);
    ASSERT_TRUE(box->bracketPair().has_value());
    EXPECT_NE(bracketPixels(), plain) << "the bracket at the caret's partner is drawn bold";
    vantor::testing::saveScreenshot(e, "script", QStringLiteral("frmScriptEditor-brackets"));

    // A person starts typing a Japanese word: the input method composes it.
    QInputMethodEvent composing(QStringLiteral("か"), {});
    QApplication::sendEvent(box, &composing);
    EXPECT_TRUE(box->composing());
    EXPECT_FALSE(box->bracketPair().has_value());
    EXPECT_EQ(bracketPixels(), plain) << "nothing bold over the box while composing";
    vantor::testing::saveScreenshot(e, "script", QStringLiteral("frmScriptEditor-composing"));

    // The composition given up: the caret is back after the ")" and its pair is bold again.
    QInputMethodEvent cancelled(QString(), {});
    QApplication::sendEvent(box, &cancelled);
    EXPECT_FALSE(box->composing());
    ASSERT_TRUE(box->bracketPair().has_value());
    EXPECT_EQ(*box->bracketPair(), std::make_pair(1, 6));
    EXPECT_NE(bracketPixels(), plain);
}

TEST_F(ScriptEditorTest, NewWordsAndColoursReachAnOpenEditor)
{
    frmScriptEditor &e = open(QStringLiteral("myWord stop"));
    EXPECT_EQ(shownColor(e.rtxtScript(), 0), e.rtxtScript()->foreColor());
    // What the keyword editor writes at OK: the user's copies.
    write(QStringLiteral("keyword/keyword1.txt"), QStringLiteral("mine\r\nmyword"));
    write(QStringLiteral("keyword/color.txt"),
          QStringLiteral("#008000\r\n#FF0000\r\n#800080\r\n#00FF00\r\n#008080\r\n#000000\r\n#000000\r\n#000000"));
    e.ReflashKeyword();
    e.ReflashRTF(QString(), 10);
    EXPECT_EQ(shownColor(e.rtxtScript(), 0), QColor(0, 255, 0));
    EXPECT_EQ(shownColor(e.rtxtScript(), 7), e.rtxtScript()->foreColor()) << "stop is no longer a keyword";
    EXPECT_EQ(e.rtxtScript()->text(), QStringLiteral("myWord stop"));
    // A new font keeps the text and the history.
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("x"));
    e.ReflashRTF(QStringLiteral("Monospace"), 14);
    EXPECT_EQ(e.rtxtScript()->font().pointSize(), 14);
    EXPECT_TRUE(e.history()->blUndo());
    EXPECT_EQ(e.rtxtScript()->text(), QStringLiteral("xmyWord stop"));
}
