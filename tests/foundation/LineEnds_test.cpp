/*
 * Runs LfLineEnds over mixed CR, LF and CRLF text and compares the whole result.
 */
#include "foundation/LineEnds.h"

#include <gtest/gtest.h>

using namespace vantor;

TEST(LfLineEnds, EveryLineEndBecomesOneLf)
{
    struct Case {
        const char *in, *out;
    };
    // A CRLF pair counts as one end, a lone CR or LF as one each: "\r\r\n\n" is CR, CRLF, LF, so
    // three.
    const Case cases[] = {
        {"", ""},
        {"a", "a"},
        {"a\r\nb", "a\nb"},
        {"a\rb", "a\nb"},
        {"a\nb", "a\nb"},
        {"\r\n\r\n", "\n\n"},
        {"\r\r\n\n", "\n\n\n"},
        {"\n\r", "\n\n"},
        {"a\r", "a\n"},
        {"x\r\ny\rz\n", "x\ny\nz\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LfLineEnds(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    // Text beside the line ends is kept whole, surrogate pairs included.
    EXPECT_EQ(LfLineEnds(QStringLiteral("日本\r\n😀\r")), QStringLiteral("日本\n😀\n"));
}
