// Live colouring after any sequence of edits gives every line the colours
// a fresh colouring of the whole text gives it.
#include "ui/ensureApplication.h"
#include "ui/script/ScriptBox.h"
#include "ui/script/ScriptHighlighter.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

// A blue of its own for every class, so that a colour names its class.
ScriptColors distinctColours()
{
    constexpr int BlueStep = 16;
    QStringList lines;
    for (int c = 1; c <= ScriptClassCount; ++c)
        lines << QStringLiteral("#0000%1").arg(c * BlueStep, 2, 16, QLatin1Char('0'));
    return ScriptColors::fromText(lines.join(QStringLiteral("\r\n")));
}

// The class of every character as the box shows it, by colour.
std::vector<int> shownClasses(QTextDocument *doc, const ScriptColors &colors)
{
    std::vector<int> out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        std::vector<int> line(std::size_t(b.length()), 0);
        for (const QTextLayout::FormatRange &r : b.layout()->formats()) {
            if (!r.format.hasProperty(QTextFormat::ForegroundBrush))
                continue;
            int cls = 0;
            for (int c = 1; c <= ScriptClassCount; ++c)
                if (colors.color(c) == r.format.foreground().color())
                    cls = c;
            for (int i = r.start; i < r.start + r.length && i < int(line.size()); ++i)
                line[std::size_t(i)] = cls;
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    out.pop_back(); // the end of the document
    return out;
}

std::vector<int> expectedClasses(const QString &text, const KeywordGroups &groups)
{
    std::vector<int> out(std::size_t(text.size()), 0);
    for (const ScriptRun &r : ScriptTokenizer::scan(text, groups).runs)
        for (int i = r.start; i < r.start + r.length; ++i)
            if (text[i] != QLatin1Char('\n'))
                out[std::size_t(i)] = r.scriptClass;
    return out;
}

} // namespace

TEST(LiveColouring, AnyEditsColourAsAFreshColouringDoes)
{
    ensureApplication();
    KeywordGroups groups;
    groups[0].add(QStringLiteral("if"));
    groups[1].add(QStringLiteral("trace"));
    const ScriptColors colors = distinctColours();
    ScriptBox box;
    box.setPlainText(QStringLiteral("if (a) {\n\ttrace(\"x\");\n}\n// end\n12 + 0x1F"));
    ScriptHighlighter h(box.document(), &groups);
    h.setColors(colors);
    h.setLive(true);
    const QString pieces[] = {QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("/*"), QStringLiteral("*/"),
                              QStringLiteral("//"), QStringLiteral("\n"), QStringLiteral("trace"), QStringLiteral("if"),
                              QStringLiteral("42"), QStringLiteral(" "), QStringLiteral("\\"), QStringLiteral("x\ny")};
    QRandomGenerator rng(36);
    for (int step = 0; step < 400; ++step) {
        QTextCursor c(box.document());
        const int n = box.document()->characterCount() - 1;
        const int at = int(rng.bounded(n + 1));
        c.setPosition(at);
        if (rng.bounded(3) == 0 && n > 0) {
            c.setPosition(std::min(n, at + int(rng.bounded(6)) + 1), QTextCursor::KeepAnchor);
            c.removeSelectedText();
        } else {
            c.insertText(pieces[rng.bounded(int(std::size(pieces)))]);
        }
        const QString text = box.text();
        ASSERT_EQ(shownClasses(box.document(), colors), expectedClasses(text, groups))
            << "after step " << step << ": " << text.toStdString();
    }
}

// A block comment colours its lines only once it is closed: opening one
// leaves the rest plain, and the "*/" typed at the very end colours every
// line between them at once; taking it out again gives the lines back.
TEST(LiveColouring, ABlockCommentColoursItsLinesOnceClosed)
{
    ensureApplication();
    KeywordGroups groups;
    groups[0].add(QStringLiteral("if"));
    const ScriptColors colors = distinctColours();
    ScriptBox box;
    box.setPlainText(QStringLiteral("if (a) {}\nif (b) {}\n\"s\"\nif (c) {}"));
    ScriptHighlighter h(box.document(), &groups);
    h.setColors(colors);
    h.setLive(true);
    auto edit = [&](int at, int remove, const QString &insert) {
        QTextCursor c(box.document());
        c.setPosition(at);
        c.setPosition(at + remove, QTextCursor::KeepAnchor);
        c.insertText(insert);
        return shownClasses(box.document(), colors) == expectedClasses(box.text(), groups);
    };
    EXPECT_TRUE(edit(0, 0, QStringLiteral("/*")));
    EXPECT_TRUE(edit(int(box.text().size()), 0, QStringLiteral("*/")));
    EXPECT_EQ(shownClasses(box.document(), colors)[12], int(ScriptClass::Comment));
    EXPECT_TRUE(edit(int(box.text().size()) - 1, 1, QString()));
    EXPECT_TRUE(edit(int(box.text().size()), 0, QStringLiteral("/")));
    EXPECT_TRUE(edit(0, 2, QString()));
}
