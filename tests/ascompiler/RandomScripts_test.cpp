// Scripts made of random tokens: each compiles, or fails with the three-line
// error text; none may crash or hang.
#include "ascompiler/ActionCompiler.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <random>

TEST(RandomScripts, GiveRecordsOrAWellFormedError)
{
    const char *const vocabulary[] = {
        "x", "o", "f", "_x", "this", "super", "_root", "1", "2.5", "0x1F", "\"s\"", "'t'", "true",
        "null", "undefined", "(", ")", "{", "}", "[", "]", ";", ",", ".", "=", "+=", "++", "--", "+",
        "-", "*", "/", "%", "==", "===", "<", ">=", "&&", "||", "!", "~", "?", ":", "<<", ">>>",
        "var", "function", "return", "if", "else", "while", "do", "for", "in", "switch", "case",
        "default", "break", "continue", "with", "new", "delete", "typeof", "instanceof", "try",
        "catch", "finally", "throw", "tellTarget", "ifFrameLoaded", "gotoAndPlay", "getURL",
        "trace", "stop", "startDrag", "eval", "add", "\n", "//c\n", "/*c*/",
    };
    const QRegularExpression errorForm(QStringLiteral("^Error:[^\\n]*(\\n[^\\n]*)*\\nLine \\d+: '[^']*'\\nWarning:"));
    std::mt19937 random(20261216);
    std::uniform_int_distribution<size_t> pick(0, std::size(vocabulary) - 1);
    std::uniform_int_distribution<int> length(1, 40);
    int compiled = 0;
    for (int i = 0; i < 3000; ++i) {
        QString script;
        const int n = length(random);
        for (int k = 0; k < n; ++k)
            script += QString::fromUtf8(vocabulary[pick(random)]) + ' ';
        for (int version : {4, 6, 7}) {
            const vantor::ActionCodeResult r = vantor::compileActionScript(script, version);
            if (r.ok) {
                ++compiled;
                continue;
            }
            ASSERT_TRUE(errorForm.match(r.errorText).hasMatch())
                << script.toStdString() << "\n" << r.errorText.toStdString();
        }
    }
    EXPECT_GT(compiled, 0);
}

// Well-formed statements in random combinations must always compile.
TEST(RandomScripts, ValidStatementsAlwaysCompile)
{
    const char *const statements[] = {
        "x = 1;", "x += o.p * 2;", "o.p = x add \"s\";", "if (x > 1) { stop(); } else play();",
        "while (x < 3) x++;", "for (var i = 0; i < 2; i++) { if (i == 1) continue; trace(i); }",
        "do { x--; } while (x > 0);", "switch (x) { case 1: trace(1); break; default: trace(2); }",
        "gotoAndStop(3);", "getURL(\"a.html\", \"_blank\");", "trace(x ? \"y\" : \"n\");",
        "tellTarget(\"mc\") { nextFrame(); }", "x = random(10) + getTimer();",
        "setProperty(\"mc\", _alpha, 50);", "x = getProperty(\"mc\", _y);",
    };
    const char *const objectStatements[] = {
        "var a = [1, 2, o];", "o.p = f(x, \"s\");", "o = {k: 1, m: function (v) { return v * 2; }};",
        "for (var k in o) { if (k == \"m\") break; }", "o = new Object(); o.n = o[\"k\"]++;",
        "function g(a, b) { var c = a + b; return c; }", "with (o) { k = 2; }", "delete o.k;",
        "x = typeof o;",
    };
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        QString plain;
        QString objects;
        for (int k = 0; k < 6; ++k) {
            plain += QString::fromUtf8(statements[random() % std::size(statements)]) + '\n';
            objects += QString::fromUtf8(objectStatements[random() % std::size(objectStatements)]) + '\n';
        }
        for (int version : {4, 6, 7, 8}) {
            const vantor::ActionCodeResult r = vantor::compileActionScript(plain, version);
            ASSERT_TRUE(r.ok) << version << "\n" << plain.toStdString() << r.errorText.toStdString();
        }
        const QString mixed = plain + objects;
        for (int version : {6, 7, 8}) {
            const vantor::ActionCodeResult r = vantor::compileActionScript(mixed, version);
            ASSERT_TRUE(r.ok) << version << "\n" << mixed.toStdString() << r.errorText.toStdString();
        }
    }
}
