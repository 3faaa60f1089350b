/*
 * Checks the wording of script compile errors against literal expected texts, then feeds a really
 * failing compile to the reader that turns the compiler's output into a line and a message. The
 * first test builds its errors by hand, so it doesn't depend on the compiler.
 */
#include "authoring/ScriptErrorText.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

const QString kRule(37, QLatin1Char('-'));

} // namespace

// With an included file, the line number goes beside that file's path and not in the heading, even
// when nameOwnLine is true.
TEST(ScriptErrorText, TheFormsOfACompileError)
{
    const CompilerError told{3, QStringLiteral("syntax error"), QStringLiteral("bad(;")};
    const struct Case {
        const char *what;
        QString place;
        ScriptSourceLine at;
        bool nameOwnLine;
        CompilerError error;
        QString text;
    } cases[] = {
        {"a frame's own line: the short form", FrameActionPlace(12), {QString(), 2}, false, told,
         QStringLiteral("文法に誤りがあります。\r\nフレームアクション（フレーム 12）")},
        {"a frame, the line unknown", FrameActionPlace(1), {}, false, {},
         QStringLiteral("文法に誤りがあります。\r\nフレームアクション（フレーム 1）")},
        {"a class's own line", ClassPlace(QStringLiteral("a.B")), {QString(), 7}, true, told,
         QStringLiteral("文法に誤りがあります。（行番号：7）\r\nクラス（a.B）\r\n\r\n[bad(;]\r\n\r\n") + kRule
             + QStringLiteral("\r\nsyntax error\r\n") + kRule},
        {"a class, the line in generated code", ClassPlace(QStringLiteral("B")), {}, true,
         {0, QStringLiteral("m"), QString()},
         QStringLiteral("文法に誤りがあります。\r\nクラス（B）\r\n\r\n") + kRule + QStringLiteral("\r\nm\r\n") + kRule},
        {"an included file's line, below the frame", FrameActionPlace(3), {QStringLiteral("/p/inc.as"), 4}, false,
         told,
         QStringLiteral("文法に誤りがあります。\r\nフレームアクション（フレーム 3）\r\n\r\n/p/inc.as（行番号：4）\r\n\r\n[bad(;]\r\n\r\n")
             + kRule + QStringLiteral("\r\nsyntax error\r\n") + kRule},
        {"an included file's line, below the class", ClassPlace(QStringLiteral("B")), {QStringLiteral("/i.as"), 1},
         true, {1, QStringLiteral("m"), QString()},
         QStringLiteral("文法に誤りがあります。\r\nクラス（B）\r\n\r\n/i.as（行番号：1）\r\n\r\n") + kRule + QStringLiteral("\r\nm\r\n")
             + kRule},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CompileErrorText(c.place, c.at, c.nameOwnLine, c.error), c.text) << c.what;
    // No compiler error exists here, so neither bracketed source nor a ruled message follows the
    // place.
    EXPECT_EQ(UnreadClassMemberText(ClassPlace(QStringLiteral("B")), 9),
              QStringLiteral("文法に誤りがあります。（行番号：9）\r\nクラス（B）"));
}

TEST(ScriptErrorText, ReadsTheCompilersAnswer)
{
    QByteArray out;
    ASSERT_FALSE(CompileActionScript(out, QStringLiteral("a();\r\n\r\nb(;\r\n"), 6, true));
    const CompilerError error = ReadCompilerError(out);
    EXPECT_EQ(error.line, 3);
    EXPECT_FALSE(error.message.isEmpty());
}
