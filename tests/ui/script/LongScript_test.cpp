// A long script in the editor as its author meets it: text pasted in is
// coloured at once; the caret line's label shows four-digit lines whole;
// the syntax check's jump to an error on the last lines marks that line and
// brings it into the middle of the view.
#include "ScriptEditorFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScrollBar>

using namespace vantor;
using namespace vantor::scripttest;

namespace {

constexpr int Lines = 1100;
const QString ShotFolder = QStringLiteral("/tmp/shots/r62b");

// Lines of plain statements; the one at errorLine (1-based, 0 for none) is
// broken.
QString longScript(int lines, int errorLine)
{
    QStringList out;
    for (int i = 1; i <= lines; ++i)
        out << (i == errorLine ? QStringLiteral("e = = %1;").arg(i) : QStringLiteral("x%1 = %1;").arg(i));
    return out.join(QStringLiteral("\r\n"));
}

void shot(QWidget &w, const QString &name)
{
    QDir().mkpath(ShotFolder);
    w.grab().save(ShotFolder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class LongScript : public ScriptEditorTest {
protected:
    LongScript()
    {
        // Scripts open plain, as the program's default has it.
        SetFlgTextSetColor(false);
    }
};

} // namespace

TEST_F(LongScript, PastedTextIsColouredAsItIsPasted)
{
    frmScriptEditor &e = open(QString());
    e.resize(720, 400);
    ScriptBox *box = e.rtxtScript();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QApplication::clipboard()->setText(QStringLiteral("stop();\r\n// done\r\ntrace(\"a\");"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(box->text(), QStringLiteral("stop();\n// done\ntrace(\"a\");"));
    EXPECT_EQ(shownColor(box, 0), Keyword1Color);
    EXPECT_EQ(shownColor(box, int(box->text().indexOf(QStringLiteral("//")))), CommentColor);
    EXPECT_EQ(shownColor(box, int(box->text().indexOf(QStringLiteral("trace")))), Keyword2Color);
    EXPECT_EQ(shownColor(box, int(box->text().indexOf(QStringLiteral("\"a\"")))), StringColor);
    // Typed on after the paste, the script goes on colouring.
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("stop"));
    EXPECT_EQ(shownColor(box, int(box->text().lastIndexOf(QStringLiteral("stop")))), Keyword1Color);
    EXPECT_TRUE(messages->entries.empty());
    shot(e, QStringLiteral("pasted-coloured"));
}

TEST_F(LongScript, TheCheckMarksTheErrorLineAndBringsItIntoViewAndTheLabelShowsItWhole)
{
    struct Case {
        int errorLine;
        bool middle; // the view can scroll it to its middle
    } const cases[] = {{1000, true}, {Lines, false}};
    frmScriptEditor &e = open(QString());
    e.resize(720, 400);
    ScriptBox *box = e.rtxtScript();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.errorLine);
        e.SetScriptText(0, longScript(Lines, c.errorLine));
        QApplication::processEvents();
        messages->entries.clear();
        click(e, "picCmdCkScript");
        ASSERT_EQ(messages->entries.size(), 1u);
        EXPECT_TRUE(messages->entries[0].text.startsWith(QStringLiteral("文法に誤りがあります。（行番号：%1）").arg(c.errorLine)))
            << messages->entries[0].text.toStdString();
        QApplication::processEvents();
        EXPECT_EQ(box->textCursor().blockNumber(), c.errorLine - 1);
        EXPECT_EQ(box->markedLine(), c.errorLine - 1);

        // The line lies inside the view: in its middle where the script goes
        // on below it, else whole above the bottom edge.
        const QRect caret = box->cursorRect();
        const int view = box->viewport()->height();
        EXPECT_GE(caret.top(), 0);
        EXPECT_LE(caret.bottom(), view - 1);
        if (c.middle)
            EXPECT_LE(std::abs(caret.center().y() - view / 2), caret.height()) << "caret at " << caret.top() << " of " << view;

        // The marked line is drawn across the box in the mark's colour.
        const QImage picture = box->viewport()->grab().toImage();
        const int x = box->viewport()->width() - 4;
        const QColor mark = picture.pixelColor(x, caret.center().y());
        EXPECT_NE(mark, QColor(Qt::white));
        EXPECT_GT(mark.red(), mark.blue());
        EXPECT_EQ(picture.pixelColor(x, caret.center().y() - 2 * caret.height()), QColor(Qt::white));

        // The label shows the four-digit line whole, clear of the find panel.
        QLabel *label = e.lblRow();
        EXPECT_EQ(label->text(), QStringLiteral("Line：%1").arg(c.errorLine));
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(QStringLiteral("Line：99999")));
        QWidget *seek = e.findChild<QWidget *>(QStringLiteral("picFraSeek"));
        ASSERT_TRUE(seek);
        EXPECT_LT(label->geometry().right(), seek->x());
        shot(e, QStringLiteral("error-on-line-%1").arg(c.errorLine));

        // The caret moved off the line: the mark goes.
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(box->markedLine(), -1);
        EXPECT_EQ(label->text(), QStringLiteral("Line：%1").arg(c.errorLine - 1));
    }
}
