// The reader of script case files: a file in every form the README gives
// reads into its sections as written, and each kind of fault makes its
// section (or the file) fail with where and why, never a section passed over.
#include "ScriptCaseFile.h"

#include <gtest/gtest.h>

using namespace avm1test;

namespace {

// Messages begin with this path, so the errors expected below start with it and a line number.
const QString kPath = QStringLiteral("x.cases");

ScriptCaseFile read(const char *text)
{
    return ScriptCaseFile::parse(QString::fromUtf8(text), kPath);
}

} // namespace

TEST(ScriptCaseFileTest, ReadsTablesRowsAndTextsAsWritten)
{
    const ScriptCaseFile f = read("# the file's words\n"
                                  "text shown:\n"
                                  "  + function show(x) { return x; }\n"
                                  "  + ` var y;`\n"
                                  "\n"
                                  "== Suite.First\n"
                                  "# a comment in a section\n"
                                  "table: traces\n"
                                  "player: beside-mc\n"
                                  "versions: 5-8\n"
                                  "set-up:\n"
                                  "  & shown\n"
                                  "  + var z = \"a: b\";   \n"
                                  "row: show(1)\n"
                                  "  + ` + 1`\n"
                                  "  5-6: 2\n"
                                  "  7: ``\n"
                                  "  8: ` two ends `\n"
                                  "== Suite.Second\n"
                                  "table: scripts\n"
                                  "versions: 6\n"
                                  "row: trace(1); trace(2);\n"
                                  "  6: 1|2\n"
                                  "table: each\r\n"
                                  "versions: 7-7\n"
                                  "row: x\n"
                                  "  7:\n");
    EXPECT_EQ(f.error, QString());
    ASSERT_EQ(f.sections.size(), 2);
    const CaseSection &first = f.sections[0];
    EXPECT_EQ(first.error, QString());
    EXPECT_EQ(first.suite, QStringLiteral("Suite"));
    EXPECT_EQ(first.name, QStringLiteral("First"));
    EXPECT_EQ(first.line, 6);
    ASSERT_EQ(first.tables.size(), 1);
    const CaseTable &t = first.tables[0];
    EXPECT_EQ(t.mode, CaseMode::Traces);
    EXPECT_EQ(t.player, QStringLiteral("beside-mc"));
    EXPECT_EQ(t.first, 5);
    EXPECT_EQ(t.last, 8);
    // The set-up is the text "shown", itself two pieces, followed by the "var z" piece. The blank
    // before "var y" survives through its backquotes, nothing separates "var y;" from "var z", and
    // the blanks after the last semicolon are trimmed. The colon inside the string is kept because
    // a piece line is not split at colons.
    EXPECT_EQ(t.setUp, QStringLiteral("function show(x) { return x; } var y;var z = \"a: b\";"));
    ASSERT_EQ(t.rows.size(), 1);
    EXPECT_EQ(t.rows[0].line, 14);
    // The row's text goes on in the piece line under it, whose backquotes keep the blank before
    // the plus sign.
    EXPECT_EQ(t.rows[0].text, QStringLiteral("show(1) + 1"));
    // "5-6" fills two entries, the empty backquotes at 7 give an empty text, and those at 8 keep
    // the blanks at both ends.
    const QMap<int, QString> traced{{5, QStringLiteral("2")}, {6, QStringLiteral("2")}, {7, QString()},
                                    {8, QStringLiteral(" two ends ")}};
    EXPECT_EQ(t.rows[0].traced, traced);

    const CaseSection &second = f.sections[1];
    EXPECT_EQ(second.error, QString());
    ASSERT_EQ(second.tables.size(), 2);
    EXPECT_EQ(second.tables[0].mode, CaseMode::Scripts);
    // This table has no player line, so the default must show.
    EXPECT_EQ(second.tables[0].player, QStringLiteral("plain"));
    EXPECT_EQ(second.tables[0].rows[0].traced.value(6), QStringLiteral("1|2"));
    // This table's line ends in a carriage return, which would spoil the mode's name if it were
    // not trimmed.
    EXPECT_EQ(second.tables[1].mode, CaseMode::Each);
    EXPECT_EQ(second.tables[1].first, 7);
    // Compares the whole map, because value(7) would be empty for a missing entry as well as for
    // the empty one wanted here.
    EXPECT_EQ(second.tables[1].rows[0].traced, (QMap<int, QString>{{7, QString()}}));
}

// Compares the complete message, so the line is checked along with the reason. A fault seen while
// reading gives the line it is on; one found when the section ends gives the line of the section,
// table or row at fault.
TEST(ScriptCaseFileTest, AFaultySectionFailsWithWhereAndWhy)
{
    const struct {
        const char *text;
        const char *error; // the section's
    } cases[] = {
        {"== Suite.Test\n", "x.cases:1: the section has no table"},
        {"== NoDot\ntable: traces\n", "x.cases:1: a section is named \"Suite.Test\", not \"NoDot\""},
        {"== S.T\ntable: loops\n", "x.cases:2: a table plays \"traces\", \"each\" or \"scripts\", not \"loops\""},
        {"== S.T\nrow: x\n", "x.cases:2: \"row\" before the section's first table"},
        {"== S.T\ntable: traces\nrow: x\n  5: 1\n", "x.cases:2: the table names no versions"},
        {"== S.T\ntable: traces\nversions: 5-8\n", "x.cases:2: the table has no rows"},
        {"== S.T\ntable: traces\nversions: 8-5\n", "x.cases:3: versions are \"6\" or \"5-8\", not \"8-5\""},
        {"== S.T\ntable: traces\nversions: 5-6\nrow: x\n  5: 1\n", "x.cases:4: the row gives nothing for SWF 6"},
        {"== S.T\ntable: scripts\nversions: 5-6\nrow: x\n", "x.cases:4: the row gives nothing it traces"},
        {"== S.T\ntable: scripts\nversions: 5-6\nrow: x\n  7: 1\n",
         "x.cases:4: the row gives a version outside the table's 5-6"},
        {"== S.T\ntable: traces\nversions: 5-6\nrow: x\n  5-6: 1\n  6: 2\n", "x.cases:6: SWF 6 is given twice"},
        {"== S.T\ntable: traces\nversions: 5\nrow: x\n  5: 1\nplayer: plain\n",
         "x.cases:6: \"player\" comes before the table's rows"},
        {"== S.T\ntable: traces\nversions: 5\n  5: 1\n", "x.cases:4: what is traced belongs to a row"},
        {"== S.T\ntable: traces\nset-up:\n  & missing\n", "x.cases:4: no text is named \"missing\""},
        {"== S.T\ntable: traces\nversions: 5\nrow: x\n  5: 1\n  + more\n",
         "x.cases:6: a piece with no text before it to add to"},
        {"== S.T\ntable: traces\nsetup: x\n", "x.cases:3: no key \"setup\""},
        {"== S.T\ntable: traces\njust words\n", "x.cases:3: a line that is no comment, piece or \"key: value\""},
        {"== S.T\ntext late: x\n", "x.cases:2: texts are named before the first section"},
    };
    for (const auto &c : cases) {
        const ScriptCaseFile f = read(c.text);
        // Stops the test here on a wrong count, since the next line reads the first section. It
        // also shows that a faulty section is kept in the list.
        ASSERT_EQ(f.sections.size(), 1) << c.text;
        EXPECT_EQ(f.sections[0].error, QString::fromUtf8(c.error)) << c.text;
    }
}

TEST(ScriptCaseFileTest, AFaultStaysWithItsSectionAndASecondNameFails)
{
    const ScriptCaseFile f = read("== S.Bad\ntable: nothing\n== S.Good\ntable: scripts\nversions: 6\nrow: x\n  6: 1\n"
                                  "== S.Good\ntable: scripts\nversions: 6\nrow: x\n  6: 1\n");
    ASSERT_EQ(f.sections.size(), 3);
    EXPECT_NE(f.sections[0].error, QString());
    EXPECT_EQ(f.sections[1].error, QString());
    EXPECT_EQ(f.sections[2].error, QStringLiteral("x.cases:8: a second section named S.Good"));
}

TEST(ScriptCaseFileTest, LinesBeforeTheFirstSectionOtherThanTextsAreAFaultOfTheFile)
{
    EXPECT_EQ(read("row: x\n== S.T\n").error, QStringLiteral("x.cases:1: \"row\" before the first section"));
    EXPECT_EQ(read("+ x\n").error, QStringLiteral("x.cases:1: a piece with no text before it to add to"));
    // Comments and texts with their pieces may stand without a section; there is then nothing to
    // check at the end.
    EXPECT_EQ(read("# words\ntext a: x\n  + y\n").error, QString());
}
