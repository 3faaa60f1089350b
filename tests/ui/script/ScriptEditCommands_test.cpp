/*
 * Checks the script editor's text commands and its undo history on plain data, with no editor
 * widget involved. The command tests pass a text with a caret or selection to free functions and
 * compare what comes back, so no state carries over between calls. The history tests do share
 * state: a small box reports each edit to the history manager, and undo and redo write an earlier
 * or later state back into that box. In both of them Init records the empty starting text before
 * the first edit.
 */
#include "ui/script/ScriptEditCommands.h"
#include "ui/script/clsTextHistoryMng.h"

#include <gtest/gtest.h>

using namespace vantor;
namespace cmd = vantor::ScriptEditCommands;

namespace {

// Lines start at offsets 0, 3, 10, 13 and 21, and the text is 23 characters long with no final
// line end.
const QString Five = QStringLiteral("l1\nl2 two\nl3\nl4 four\nl5");

// Lines count from 1. The text must have that many lines: a failed indexOf gives -1, which the + 1
// turns into 0, the start of the text.
int lineStart(const QString &text, int line)
{
    int at = 0;
    for (int i = 1; i < line; ++i)
        at = int(text.indexOf(QLatin1Char('\n'), at)) + 1;
    return at;
}

} // namespace

TEST(BlockCommands, TakeInTheWholeLinesOfTheSelection)
{
    // An empty selection on line 3: that line alone, selected with its line end.
    BlockEdit e = cmd::run(BlockCommand::AddComment, Five, lineStart(Five, 3) + 1, 0, 0);
    EXPECT_EQ(e.text, QStringLiteral("l1\nl2 two\n//l3\nl4 four\nl5"));
    EXPECT_EQ(e.text.mid(e.selStart, e.selLength), QStringLiteral("//l3\n"));
    // From the middle of line 2 to the middle of line 4.
    e = cmd::run(BlockCommand::AddComment, Five, lineStart(Five, 2) + 3, 9, 0);
    // The selection covers offsets 6 to 15, so both partly covered lines are commented from their
    // first column.
    EXPECT_EQ(e.text, QStringLiteral("l1\n//l2 two\n//l3\n//l4 four\nl5"));
    // Lines 2 and 3 with the line end after line 3: line 4 stays out.
    const int from = lineStart(Five, 2);
    e = cmd::run(BlockCommand::AddIndent, Five, from, lineStart(Five, 4) - from, 4);
    EXPECT_EQ(e.text, QStringLiteral("l1\n    l2 two\n    l3\nl4 four\nl5"));
    // The last line: no line end after it to select.
    e = cmd::run(BlockCommand::AddIndent, Five, int(Five.size()), 0, 0);
    EXPECT_EQ(e.text.mid(e.selStart, e.selLength), QStringLiteral("\tl5"));
}

TEST(BlockCommands, RemoveCommentAndIndentOnlyWhereTheyApply)
{
    const QString text = QStringLiteral("\t  // x\nx // y\n\n//z");
    BlockEdit e = cmd::run(BlockCommand::RemoveComment, text, 0, int(text.size()), 0);
    EXPECT_EQ(e.text, QStringLiteral("\t   x\nx // y\n\nz"));
    // Every non-empty line must carry the unit; empty lines never block it.
    const QString indented = QStringLiteral("    a\n\n    b");
    e = cmd::run(BlockCommand::RemoveIndent, indented, 0, int(indented.size()), 4);
    EXPECT_EQ(e.text, QStringLiteral("a\n\nb"));
    const QString ragged = QStringLiteral("    a\n  b");
    e = cmd::run(BlockCommand::RemoveIndent, ragged, 0, int(ragged.size()), 4);
    // The second line has two of the four spaces, so the whole block stays as it was, the first
    // line included.
    EXPECT_EQ(e.text, ragged);
    // Comment out takes in empty lines too, in column 1.
    e = cmd::run(BlockCommand::AddComment, QStringLiteral("\ta\n\nb"), 0, 5, 0);
    EXPECT_EQ(e.text, QStringLiteral("//\ta\n//\n//b"));
}

TEST(TabStops, CountCp932ColumnsAfterTheLastTab)
{
    struct Case {
        QString line;
        int spaces;
    } cases[] = {
        {QStringLiteral("ab"), 2},
        {QStringLiteral("abcd"), 4},
        {QStringLiteral("全角"), 4}, // two double-byte characters: 4 columns
        {QStringLiteral("a\tb"), 3},
        {QString(), 4},
    };
    // The expected count runs to the next stop: "ab" needs 4 - 2 = 2, while "abcd" already sits on
    // a stop and gets a full 4 rather than 0.
    for (const Case &c : cases)
        EXPECT_EQ(cmd::tabSpaces(c.line, 4), c.spaces) << c.line.toStdString();
    EXPECT_EQ(cmd::lineBeforeCaret(u"x\nab", 4), QStringLiteral("ab"));
    EXPECT_EQ(cmd::lineBeforeCaret(u"x\nab", 2), QString());
}

TEST(Selections, SpanLinesWithALineEndOrFromALineStartToTheEnd)
{
    EXPECT_TRUE(cmd::spansLines(u"a\nb", 0, 3));
    EXPECT_TRUE(cmd::spansLines(u"ab", 0, 2));
    EXPECT_TRUE(cmd::spansLines(u"a\nbc", 2, 2));
    // This selection reaches the end of the text but starts inside a line; the next one starts a
    // line but stops short of the end.
    EXPECT_FALSE(cmd::spansLines(u"a\nbc", 3, 1));
    EXPECT_FALSE(cmd::spansLines(u"abc", 0, 2));
    EXPECT_FALSE(cmd::spansLines(u"abc", 0, 0));
}

TEST(Brackets, MatchByNestingOfTheSamePair)
{
    const QString f = QStringLiteral("f(a(b))");
    // The caret stands behind the last bracket, and the pair is still given with the opening
    // position first.
    EXPECT_EQ(cmd::matchBracket(f, 7), std::make_pair(1, 6));
    // "(" after the caret wins over ")" before it.
    EXPECT_EQ(cmd::matchBracket(u"(x)(y)", 3), std::make_pair(3, 5));
    // Other pairs are ignored; no partner, no match.
    EXPECT_EQ(cmd::matchBracket(u"{ [ }", 0), std::make_pair(0, 4));
    // The inner bracket takes the only closing one, which leaves the bracket at 0 without a
    // partner.
    EXPECT_FALSE(cmd::matchBracket(u"(()", 0).has_value());
    EXPECT_FALSE(cmd::matchBracket(u"abc", 1).has_value());
    EXPECT_EQ(cmd::lineOf(u"a\nb\nc", 4), 3);
}

namespace {

// A box that is only its state.
class StateBox : public TextHistoryBox {
public:
    clsTextHistory state;
    clsTextHistory historyState() const override { return state; }
    void applyHistoryState(const QString &text, const clsTextHistory &positions) override
    {
        // The assignment also overwrites Text, so the given text must be set after it.
        state = positions;
        state.Text = text;
    }
    // The state is updated before Change is called, because the manager is handed the box itself
    // and reads the edit from there.
    void type(const QString &text, clsTextHistoryMng &h)
    {
        state.Text = text;
        state.SelStart = int(text.size());
        h.Change(*this);
    }
};

struct Events {
    std::vector<std::pair<char, bool>> seen;
    // The lambdas hold this, so the object must stay in place while the manager can still signal.
    void watch(clsTextHistoryMng &h)
    {
        QObject::connect(&h, &clsTextHistoryMng::OnUndo, [this](bool on) { seen.push_back({'U', on}); });
        QObject::connect(&h, &clsTextHistoryMng::OnRedo, [this](bool on) { seen.push_back({'R', on}); });
    }
};

} // namespace

TEST(TextHistory, UndoKeepsTheCaretOfTheUndoneEditAndRedoRestoresAll)
{
    clsTextHistoryMng h;
    Events ev;
    ev.watch(h);
    StateBox box;
    h.Init(QString());
    EXPECT_FALSE(h.blUndo());
    EXPECT_FALSE(h.blRedo());
    EXPECT_TRUE(ev.seen.empty());
    box.type(QStringLiteral("a"), h);
    box.type(QStringLiteral("ab"), h);
    // Both signals are expected on each edit, undo first, even when the availability has not
    // changed.
    EXPECT_EQ(ev.seen, (std::vector<std::pair<char, bool>>{{'U', true}, {'R', false}, {'U', true}, {'R', false}}));
    ev.seen.clear();
    h.Undo(box);
    EXPECT_EQ(box.state.Text, QStringLiteral("a"));
    // Position 2 lies past the one-character text: the text comes from the earlier state, the
    // caret from the undone one.
    EXPECT_EQ(box.state.SelStart, 2); // where the undone edit left it
    h.Undo(box);
    EXPECT_EQ(box.state.Text, QString());
    EXPECT_EQ(ev.seen.back(), std::make_pair('U', false));
    h.Redo(box);
    EXPECT_EQ(box.state.Text, QStringLiteral("a"));
    EXPECT_EQ(box.state.SelStart, 1);
    // Typing after an undo drops the redo states for good.
    box.type(QStringLiteral("ax"), h);
    EXPECT_FALSE(h.blRedo());
    EXPECT_EQ(ev.seen.back(), std::make_pair('R', false));
    // While recording is off nothing is kept and nothing is told.
    ev.seen.clear();
    h.setBlCangeDisable(true);
    box.type(QStringLiteral("axy"), h);
    EXPECT_TRUE(ev.seen.empty());
    // The three states are the empty text, "a" and "ax"; "ab" was dropped and "axy" never
    // recorded.
    EXPECT_EQ(h.count(), 3);
}

TEST(TextHistory, DepthBoundsTheStepsAndNeverDropsTheShownState)
{
    struct Case {
        int maxHistory;
        int undos;
    } cases[] = {{3, 3}, {0, 0}, {-1, 0}};
    for (const Case &c : cases) {
        clsTextHistoryMng h;
        h.setMaxHistory(c.maxHistory);
        EXPECT_GE(h.MaxHistory(), 0);
        StateBox box;
        h.Init(QString());
        for (int i = 0; i < 10; ++i)
            box.type(QString(i + 1, QLatin1Char('x')), h);
        int undos = 0;
        // The limit of 20 ends the loop even if blUndo stays true; ten edits could never need that
        // many.
        while (h.blUndo() && undos < 20) {
            h.Undo(box);
            ++undos;
        }
        EXPECT_EQ(undos, c.undos) << c.maxHistory;
        EXPECT_GE(h.count(), 1);
    }
    EXPECT_EQ(clsTextHistoryMng::ClampedMaxCount(-1), 0);
    EXPECT_EQ(clsTextHistoryMng::ClampedMaxCount(128), 128);
    EXPECT_EQ(clsTextHistoryMng::ClampedMaxCount(2147483647), clsTextHistoryMng::MaxHistoryLimit);
}
