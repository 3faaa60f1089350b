// The text side of completion: the word at the caret, the entry a word
// selects in the sorted list, and a snippet's text made ready to replace
// its name.
#include "ui/script/CompletionText.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::CompletionText;

TEST(CompletionText, TheWordAtTheCaretRunsBothWaysToTheDelimiters)
{
    struct Case {
        const char16_t *text;
        int caret;
        int start, length;
    } cases[] = {
        {u"gotoAndPlay", 4, 0, 11},        // in the middle: the whole word
        {u"x = goto", 8, 4, 4},            // at its end
        {u"a.b(c)", 3, 2, 1},              // dots and brackets end words
        {u"if (a == b) ", 12, 12, 0},      // nothing at the caret
        {u"\u3000name\tz", 3, 1, 4},       // full-width space and tab
        {u"x'y\"z!w?v", 4, 4, 1},          // quotes and the rest of the 30
        {u"a^b%c&d|e:f*g", 6, 6, 1},
    };
    for (const Case &c : cases) {
        const Word w = wordAt(QString::fromUtf16(c.text), c.caret);
        EXPECT_EQ(w.start, c.start) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(w.length, c.length) << QString::fromUtf16(c.text).toStdString();
    }
    int delimiters = 0;
    for (char16_t u = 1; u < 0x4000; ++u)
        delimiters += isDelimiter(QChar(u)) ? 1 : 0;
    EXPECT_EQ(delimiters, 30);
}

TEST(CompletionText, AWordSelectsTheFirstEntryNotSortingBeforeItElseTheLast)
{
    QStringList list;
    for (const char *w : {"stop", "gotoAndStop", "Play", "gotoAndPlay"})
        insertSorted(list, QString::fromLatin1(w));
    EXPECT_EQ(list, (QStringList{"gotoAndPlay", "gotoAndStop", "Play", "stop"}));
    EXPECT_EQ(entryFor(list, QStringLiteral("goto")), 0);
    EXPECT_EQ(entryFor(list, QStringLiteral("GOTOANDS")), 1);
    EXPECT_EQ(entryFor(list, QStringLiteral("play")), 2);
    EXPECT_EQ(entryFor(list, QStringLiteral("zz")), 3);
    EXPECT_EQ(entryFor(list, QString()), 0);
    EXPECT_EQ(entryFor({}, QStringLiteral("a")), -1);
}

TEST(CompletionText, ASnippetLosesItsTrailingLineEndsAndTakesTheLinesIndent)
{
    EXPECT_EQ(expandSnippet(QStringLiteral("on (release) {\r\n\tplay();\r\n}\r\n\r\n"), QStringLiteral("\t\t")),
              QStringLiteral("on (release) {\n\t\t\tplay();\n\t\t}"));
    // Only line ends go: a lone line feed at the end takes no character with it.
    EXPECT_EQ(expandSnippet(QStringLiteral("stop();\n"), QString()), QStringLiteral("stop();"));
    EXPECT_EQ(expandSnippet(QStringLiteral("a\r"), QString()), QStringLiteral("a"));
    EXPECT_EQ(expandSnippet(QStringLiteral("\n"), QString()), QString());
    EXPECT_EQ(lineIndent(u"x\n\t\t  stop", 9), QStringLiteral("\t\t  "));
    EXPECT_EQ(lineIndent(u"x\n\t a\tstop", 7), QStringLiteral("\t "));
    EXPECT_EQ(lineIndent(u"stop", 0), QString());
}
