/*
 * Checks how #include directives are replaced by the text of files, how scripts compile to SWF
 * action bytes, and how compiler errors are read back. Most tests write files into a temporary
 * tree whose program and project folders are installed as global state, then call ExpandIncludes,
 * which edits the script in place. It returns 0 on success, minus the directive's line when its
 * own file cannot be had, and plus that line when the file was found but something failed further
 * in. The chain argument names the file that was missing or refused, or lists the loop.
 */
#include "TestFiles.h"
#include "authoring/ScriptCompile.h"
#include "foundation/AppFolder.h"
#include "platform/codepage.h"
#include "project/ProjectState.h"
#include "swf/SWFScriptServices.h"
#include "swf/mdlSWFTag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

// A program folder and a project folder of their own, with include files.
class IncludeFiles : public ::testing::Test {
protected:
    // The folders are global, so the old values are saved before the new ones go in. The program
    // folder is set as a host path, while the project folder is set in stored form with a closing
    // backslash, the same form that ProjectFolder() returns.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        oldProgram = programFolder();
        oldProject = ProjectFolder();
        QDir(dir.path()).mkpath(QStringLiteral("program/include"));
        QDir(dir.path()).mkpath(QStringLiteral("project/lib"));
        setProgramFolder(dir.filePath(QStringLiteral("program")));
        setProjectFolder(toStoredPath(dir.filePath(QStringLiteral("project"))) + QLatin1Char('\\'));
    }
    void TearDown() override
    {
        setProgramFolder(oldProgram);
        setProjectFolder(oldProject);
    }
    // The path is relative to the temporary root, not to a search folder, so a test can also place
    // files outside both folders.
    void write(const QString &relative, const QByteArray &bytes)
    {
        vantor::testing::writeTestFile(dir.filePath(relative), bytes);
    }
    QString stored(const QString &relative) const { return toStoredPath(dir.filePath(relative)); }

    // QTemporaryDir deletes the whole tree when the fixture is destroyed, which happens after
    // TearDown has put the old folders back.
    QTemporaryDir dir;
    QString oldProgram, oldProject;
};

} // namespace

// Only the directive itself is cut out. The text after the closing quote stays on the line, so "
// y();" follows the inserted "a();" directly.
TEST_F(IncludeFiles, ExpandsInPlaceKeepingTheRestOfTheLine)
{
    write(QStringLiteral("project/a.as"), "a();");
    QString script = QStringLiteral("x();\r\n#include \"a.as\" y();\r\nz();");
    QString chain;
    EXPECT_EQ(ExpandIncludes(script, QString(), chain, false), 0);
    EXPECT_EQ(script, QStringLiteral("x();\r\na(); y();\r\nz();"));
}

// The same name is written to several folders with different contents, so the result tells which
// folder won. program/include comes before program, project comes before program, and the script's
// own folder, when given, comes before project.
TEST_F(IncludeFiles, SearchOrderOfRelativeNames)
{
    write(QStringLiteral("program/include/s.as"), "fromInclude();");
    write(QStringLiteral("program/s.as"), "fromProgram();");
    write(QStringLiteral("program/p.as"), "programOnly();");
    write(QStringLiteral("project/p.as"), "fromProject();");
    write(QStringLiteral("project/lib/l.as"), "fromLib();");
    write(QStringLiteral("project/lib/p.as"), "besideScript();");
    // The later rows keep the target and vary the spelling: backslashes, an upper-case directive,
    // a path with "..", and #file with an encoding tag and single quotes.
    struct Case {
        const char *script;
        const char *folder; // relative to the temporary folder; "" none
        const char *result;
    } cases[] = {
        {"#include 's.as'", "", "fromInclude();"},
        {"#include \"p.as\"", "", "fromProject();"},
        {"#include \"p.as\"", "project/lib", "besideScript();"},
        {"#include \"lib/l.as\"", "", "fromLib();"},
        {"#include \"lib\\l.as\"", "", "fromLib();"},
        {"#INCLUDE \"lib/../lib/l.as\"", "", "fromLib();"},
        {"#file <sjis> 'lib/l.as'", "", "fromLib();"},
    };
    for (const Case &c : cases) {
        QString script = QString::fromUtf8(c.script);
        // An empty folder in the table becomes a null QString, meaning a script with no folder of
        // its own. A given folder needs the closing backslash.
        const QString folder = *c.folder ? stored(QString::fromUtf8(c.folder)) + QLatin1Char('\\') : QString();
        QString chain;
        EXPECT_EQ(ExpandIncludes(script, folder, chain, false), 0) << c.script;
        EXPECT_EQ(script, QString::fromUtf8(c.result)) << c.script;
    }
    // An absolute name in stored form is accepted here because it lies inside the project folder.
    QString absolute = QStringLiteral("#include \"") + stored(QStringLiteral("project/lib/l.as")) + QLatin1Char('"');
    QString chain;
    EXPECT_EQ(ExpandIncludes(absolute, QString(), chain, false), 0);
    EXPECT_EQ(absolute, QStringLiteral("fromLib();"));
}

// A project received from elsewhere must not compile any file the user can
// read into the movie: names that leave the search folders are not found.
TEST_F(IncludeFiles, NamesLeavingTheSearchFoldersAreRefused)
{
    write(QStringLiteral("outside.as"), "secret();");
    write(QStringLiteral("project/lib/l.as"), "fromLib();");
    write(QStringLiteral("program/include/s.as"), "fromInclude();");
    // The links are asserted because a missing link would also give -2 further down, and the
    // refusal would then prove nothing about links.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside.as")), dir.filePath(QStringLiteral("project/out.as"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("project/lib/l.as")),
                            dir.filePath(QStringLiteral("project/in.as"))));
    // This link leads from the project folder back to the temporary root, so up/outside.as names a
    // file that does exist but lies outside both search folders.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("project/up"))));
    const QString outsideAbsolute = stored(QStringLiteral("outside.as"));
    // Several of these names lead to the outside.as written above, so they are refused for where
    // they point and not because nothing is there.
    const QString refused[] = {
        QStringLiteral("../outside.as"),
        QStringLiteral("lib/../../outside.as"),
        QStringLiteral("../../../../../../../../etc/passwd"),
        QStringLiteral("/etc/passwd"),
        QStringLiteral("\\etc\\passwd"),
        outsideAbsolute,
        QStringLiteral("out.as"),          // a link to a file outside
        QStringLiteral("up/outside.as"),   // through a linked folder
    };
    for (const QString &name : refused) {
        QString script = QStringLiteral("a();\r\n#include \"") + name + QStringLiteral("\"\r\n"), chain;
        const QString before = script;
        EXPECT_EQ(ExpandIncludes(script, QString(), chain, false), -2) << name.toStdString();
        // The chain gives the name as the script wrote it, not resolved, with only the slashes
        // turned round: "../outside.as" is reported as "..\outside.as".
        QString written = name;
        written.replace(QLatin1Char('/'), QLatin1Char('\\'));
        EXPECT_EQ(chain, written) << name.toStdString();
        EXPECT_EQ(script, before);
    }
    // Inside the search folders, ".." and links stay allowed.
    struct Accepted {
        // What counts is where a name ends up. "../program/include/s.as" leaves the project folder
        // but lands in the program folder, which is searched as well.
        QString name;
        const char *result;
    } accepted[] = {
        {QStringLiteral("lib/../lib/l.as"), "fromLib();"},
        {QStringLiteral("in.as"), "fromLib();"},
        {QStringLiteral("../program/include/s.as"), "fromInclude();"},
        {stored(QStringLiteral("project/lib/l.as")), "fromLib();"},
    };
    for (const Accepted &c : accepted) {
        QString script = QStringLiteral("#include \"") + c.name + QLatin1Char('"'), chain;
        EXPECT_EQ(ExpandIncludes(script, QString(), chain, false), 0) << c.name.toStdString();
        EXPECT_EQ(script, QString::fromUtf8(c.result)) << c.name.toStdString();
    }
    // The script's own folder counts only when it is given.
    QString script = QStringLiteral("#include \"outside.as\""), chain;
    // outside.as lies in the temporary root, which is no search folder until the next call passes
    // it as the script's folder.
    EXPECT_EQ(ExpandIncludes(script, QString(), chain, false), -1);
    script = QStringLiteral("#include \"outside.as\"");
    EXPECT_EQ(ExpandIncludes(script, toStoredPath(dir.path()) + QLatin1Char('\\'), chain, false), 0);
    EXPECT_EQ(script, QStringLiteral("secret();"));
}

TEST_F(IncludeFiles, DirectivesInStringsAndCommentsStay)
{
    // No x.as exists, so acting on one of these directives would give a result other than 0. The
    // malformed ones have no name, an empty name, a name broken by a line end, or an encoding tag
    // not closed on its line; they stay as plain text instead of failing.
    const QString script = QStringLiteral("s = \"#include 'x.as'\";\n// #include \"x.as\"\n/* #include \"x.as\" */\n"
                                          "#include\n#include \"\"\n#include \"open\n\"\n#include <utf8\n a > b\n");
    QString copy = script, chain;
    EXPECT_EQ(ExpandIncludes(copy, QString(), chain, false), 0);
    EXPECT_EQ(copy, script);
}

TEST_F(IncludeFiles, EncodingsOfIncludedFiles)
{
    // The tag in the directive selects the decoder for this file; its bytes are not valid UTF-8.
    write(QStringLiteral("project/e.as"), codepage::encode(QStringLiteral("t(\"日本\");"), "EUC-JP").value());
    // The byte order mark identifies UTF-8 without a tag, and it must not show up in the inserted
    // text.
    write(QStringLiteral("project/u.as"), QByteArray("\xEF\xBB\xBF") + QStringLiteral("t(\"日本\");").toUtf8());
    write(QStringLiteral("project/s.as"), codepage::toAnsi(QStringLiteral("t(\"日本\");")));
    // The last spelling shows that blanks inside the tag and the case of its name do not matter.
    for (const char *s : {"#include <euc> \"e.as\"", "#include \"u.as\"", "#include < SJIS > \"s.as\""}) {
        QString script = QString::fromUtf8(s), chain;
        EXPECT_EQ(ExpandIncludes(script, QString(), chain, false), 0) << s;
        EXPECT_EQ(script, QStringLiteral("t(\"日本\");")) << s;
    }
}

TEST_F(IncludeFiles, NestedFilesEndWithCrLf)
{
    // b.as uses bare LF and has no final line end, so the CRLF seen in the result must come from
    // the expansion.
    write(QStringLiteral("project/lib/b.as"), "b1();\nb2();");
    write(QStringLiteral("project/a.as"), "a();\n#include \"b.as\"\n");
    QString script = QStringLiteral("#include \"a.as\"\r\nend();"), chain;
    // b.as is not beside a.as: the inner failure fails the outer directive.
    EXPECT_EQ(ExpandIncludes(script, QString(), chain, false), 1);
    EXPECT_EQ(chain, QStringLiteral("b.as"));

    write(QStringLiteral("project/a.as"), "a();\n#include \"lib/b.as\"\n");
    script = QStringLiteral("#include \"a.as\"\r\nend();");
    chain.clear();
    EXPECT_EQ(ExpandIncludes(script, QString(), chain, false), 0);
    // The empty line comes from two line ends meeting: the one after the directive in a.as and the
    // one after the directive in the script.
    EXPECT_EQ(script, QStringLiteral("a();\r\nb1();\r\nb2();\r\n\r\nend();"));
}

TEST_F(IncludeFiles, MissingFileFailsWithItsName)
{
    QString script = QStringLiteral("a();\r\n\r\n#include \"sub/none.as\"\r\n"), chain;
    EXPECT_EQ(ExpandIncludes(script, QString(), chain, false), -3);
    EXPECT_EQ(chain, QStringLiteral("sub\\none.as"));
    EXPECT_EQ(script, QStringLiteral("a();\r\n\r\n#include \"sub/none.as\"\r\n"));
}

TEST_F(IncludeFiles, UnreadableFileFailsWithItsName)
{
    QString script, chain;
    write(QStringLiteral("project/locked.as"), "secret();");
    // All permissions are removed, so the file can be found but not opened. It must then be
    // reported like a missing file, with a negative line and its name.
    QFile::setPermissions(dir.filePath(QStringLiteral("project/locked.as")), QFileDevice::Permissions());
    QFile probe(dir.filePath(QStringLiteral("project/locked.as")));
    // An account such as root ignores the permission bits, and the case cannot be produced there.
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    script = QStringLiteral("#include \"locked.as\"");
    chain.clear();
    EXPECT_EQ(ExpandIncludes(script, QString(), chain, false), -1);
    EXPECT_EQ(chain, QStringLiteral("locked.as"));
}

// The directive vanishes without leaving a blank or a line end, so the code on both sides of it
// joins up.
TEST_F(IncludeFiles, EmptyFileLeavesNothing)
{
    write(QStringLiteral("project/empty.as"), "");
    QString script = QStringLiteral("a();#include 'empty.as'b();"), chain;
    EXPECT_EQ(ExpandIncludes(script, QString(), chain, false), 0);
    EXPECT_EQ(script, QStringLiteral("a();b();"));
}

TEST_F(IncludeFiles, CyclesStopAtTheInnermostDirective)
{
    write(QStringLiteral("project/A.as"), "#include \"B.as\"");
    write(QStringLiteral("project/B.as"), "x();\r\n#include \"A.as\"");
    QString script = QStringLiteral("top();\r\n#include \"A.as\""), chain;
    // The path is script, A.as, B.as and A.as again. The second visit to A.as ends the expansion
    // instead of recursing without end.
    const int line = ExpandIncludes(script, QString(), chain, false);
    EXPECT_EQ(line, 2);
    const QString a = stored(QStringLiteral("project/A.as"));
    // The chain separates its files by commas and ends with the one that closed the loop, as a
    // full stored path.
    EXPECT_TRUE(chain.endsWith(QLatin1Char(',') + a)) << chain.toStdString();

    // A file that includes itself under another spelling is still one file.
    write(QStringLiteral("project/self.as"), "#include \"./lib/../self.as\"");
    // "./lib/../self.as" resolves to self.as itself, so the loop check has to compare resolved
    // paths, not the names as written.
    script = QStringLiteral("#include \"self.as\"");
    chain.clear();
    EXPECT_GT(ExpandIncludes(script, QString(), chain, false), 0);

    // Two files whose names differ only in case are two files.
    write(QStringLiteral("project/c.as"), "#include \"C.as\"");
    // c.as includes C.as. A loop check that ignored case would take the two for one file and fail
    // here.
    write(QStringLiteral("project/C.as"), "big();");
    script = QStringLiteral("#include \"c.as\"");
    chain.clear();
    EXPECT_EQ(ExpandIncludes(script, QString(), chain, false), 0);
    EXPECT_EQ(script, QStringLiteral("big();"));
}

TEST_F(IncludeFiles, DepthIsCapped)
{
    // A chain of distinct files deeper than the cap (each includes the next).
    for (int i = 0; i <= MaxIncludeDepth + 1; ++i)
        write(QStringLiteral("project/d%1.as").arg(i), QStringLiteral("#include \"d%1.as\"").arg(i + 1).toUtf8());
    // The last file of the chain exists, so the failure expected below comes from the depth and
    // not from a missing file.
    write(QStringLiteral("project/d%1.as").arg(MaxIncludeDepth + 2), "end();");
    QString script = QStringLiteral("#include \"d0.as\""), chain;
    EXPECT_EQ(ExpandIncludes(script, QString(), chain, false), 1);
}

TEST_F(IncludeFiles, CheckOnlyCompilesEachFileAndInsertsNothing)
{
    const int old = TargetSWFVersion();
    // The target version is global, so the old value is kept and set again at the end of the test.
    SetTargetSWFVersion(6);
    write(QStringLiteral("project/good.as"), "stop();");
    write(QStringLiteral("project/bad.as"), "stop(;");
    QString script = QStringLiteral("a();\r\n#include \"good.as\"\r\n"), chain;
    EXPECT_EQ(ExpandIncludes(script, QString(), chain, true), 0);
    EXPECT_EQ(script, QStringLiteral("a();\r\n\r\n"));
    script = QStringLiteral("a();\r\n#include \"good.as\"\r\n#include \"bad.as\"");
    EXPECT_EQ(ExpandIncludes(script, QString(), chain, true), 3);
    SetTargetSWFVersion(old);
}

TEST(CompileActionScript, LineEndsAndEncodings)
{
    QByteArray out;
    ASSERT_TRUE(CompileActionScript(out, QStringLiteral("stop();"), 6, true));
    // 0x07 is the SWF stop action. It is the whole output, with no end byte after it.
    EXPECT_EQ(out, QByteArray("\x07", 1));

    // The error line counts lines whatever ends them.
    QByteArray error;
    EXPECT_FALSE(CompileActionScript(error, QStringLiteral("a();\r\nb();\rc(;"), 6, true));
    QString message, excerpt, warnings;
    EXPECT_EQ(ParseCompileError(error, 1, message, excerpt, warnings), 3);
    EXPECT_EQ(excerpt, QStringLiteral("c(;"));

    // Japanese literals: UTF-8 from SWF 6, CP932 below.
    QByteArray utf8, ansi;
    ASSERT_TRUE(CompileActionScript(utf8, QStringLiteral("t = \"日本\";"), 6, true));
    ASSERT_TRUE(CompileActionScript(ansi, QStringLiteral("t = \"日本\";"), 5, true));
    EXPECT_TRUE(utf8.contains(QStringLiteral("日本").toUtf8()));
    EXPECT_TRUE(ansi.contains(codepage::toAnsi(QStringLiteral("日本"))));

    // A script with nothing but a comment compiles successfully and leaves the buffer's earlier
    // content alone, so success does not mean that there are new bytes.
    QByteArray kept("keep");
    EXPECT_TRUE(CompileActionScript(kept, QStringLiteral("// nothing"), 6, true));
    EXPECT_EQ(kept, QByteArray("keep"));
}

TEST(ParseCompileError, ReadsMessageLineExcerptAndWarnings)
{
    QString m, e, w;
    const QByteArray text("Error:syntax error\nLine 3: near 'foo'\nWarning:none");
    EXPECT_EQ(ParseCompileError(text, 1, m, e, w), 3);
    EXPECT_EQ(ParseCompileError(text, 10, m, e, w), 12);
    EXPECT_EQ(m, QStringLiteral("syntax error"));
    EXPECT_EQ(e, QStringLiteral("foo"));
    EXPECT_EQ(w, QStringLiteral("none"));

    // Messages and warnings may run over several lines, which are joined by CRLF. The excerpt is
    // what stands between the single quotes, with inner double quotes kept, and the "note" after
    // it goes into none of the outputs.
    EXPECT_EQ(ParseCompileError(QByteArray("Error:first\nsecond\nLine 7: 'trace(\"a\")'\nnote\nWarning:w1\nw2"), 1, m,
                                e, w),
              7);
    EXPECT_EQ(m, QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(e, QStringLiteral("trace(\"a\")"));
    EXPECT_EQ(w, QStringLiteral("w1\r\nw2"));

    // Without a "Line" entry the result is 0. m, e and w still hold the previous call's text here,
    // so the empty checks also show that the outputs are reset.
    EXPECT_EQ(ParseCompileError(QByteArray("Error:only a message"), 1, m, e, w), 0);
    EXPECT_EQ(m, QStringLiteral("only a message"));
    EXPECT_TRUE(e.isEmpty());
    EXPECT_TRUE(w.isEmpty());

    // The compiler's text may arrive in the ANSI code page and has to be decoded. A "Warning:"
    // with nothing after it gives an empty string.
    EXPECT_EQ(ParseCompileError(codepage::toAnsi(QStringLiteral("Error:文法\nLine 2: 'x'\nWarning:")), 1, m, e, w), 2);
    EXPECT_EQ(m, QStringLiteral("文法"));
    EXPECT_TRUE(w.isEmpty());
}

TEST(AuthoringScriptServices, InstalledForTheWriter)
{
    // The slot is emptied first, so a non-null pointer afterwards can only come from the install
    // call. The previous services are put back at the end.
    auto previous = setScriptServices(nullptr);
    InstallAuthoringScriptServices();
    SWFScriptServices *svc = scriptServices();
    ASSERT_NE(svc, nullptr);
    int pos = 1;
    SWFEventHandler h;
    ASSERT_TRUE(svc->ParseEventHandler(QStringLiteral("on(press){stop();}"), pos, h, 1));
    // The body comes without its braces, ready to be handed to the compiler below.
    EXPECT_EQ(h.flags, 0x0004u);
    EXPECT_EQ(h.body, QStringLiteral("stop();"));
    QByteArray bytes;
    EXPECT_TRUE(svc->CompileActionScript(bytes, h.body, 6, true));
    EXPECT_EQ(bytes, QByteArray("\x07", 1));
    setScriptServices(previous);
}

TEST_F(IncludeFiles, TheOpenProjectsFolderIsSearched)
{
    write(QStringLiteral("project/lib/only.as"), "inLib();");
    ProjectState project;
    project.setProjectPath(stored(QStringLiteral("project/lib/movie.vpj")));
    EXPECT_EQ(ProjectFolder(), stored(QStringLiteral("project/lib")) + QLatin1Char('\\'));
    QString script = QStringLiteral("#include \"only.as\""), chain;
    EXPECT_EQ(ExpandIncludes(script, QString(), chain, false), 0);
    EXPECT_EQ(script, QStringLiteral("inLib();"));
    // A new project has no path yet, so the folder of the last one must not stay in the search.
    project.NewProject();
    EXPECT_TRUE(ProjectFolder().isEmpty());
}

// The expanded text tells line by line where it came from: the script's own
// lines, each included file's lines (nested ones too), a directive spread
// over two lines dropped with its line.
TEST(ScriptCompileSources, EveryExpandedLineKnowsItsFileAndLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The fixture is not used here, so the temporary folder is installed as the program folder to
    // make the bare names findable. The last line of the test clears it.
    setProgramFolder(dir.path());
    const auto put = [&](const char *name, const QByteArray &text) {
        vantor::testing::writeTestFile(dir.filePath(QString::fromLatin1(name)), text);
    };
    put("b.as", "b1();\r\nb2();");
    put("a.as", "a1();\r\n#include \"b.as\"\r\na3();\r\n");
    // Sources name included files by their canonical path, so the expected values are resolved the
    // same way; the temporary folder may itself be reached through a link.
    const QString a = QFileInfo(dir.filePath(QStringLiteral("a.as"))).canonicalFilePath();
    const QString b = QFileInfo(dir.filePath(QStringLiteral("b.as"))).canonicalFilePath();
    QString script = QStringLiteral("top1();\r\n#include \"a.as\"\r\ntop3();\r\n#include\r\n\"b.as\"\r\ntop6();"), chain;
    ScriptSourceLines sources;
    ASSERT_EQ(ExpandIncludes(script, QString(), chain, false, sources), 0);
    const QStringList lines = script.split(QStringLiteral("\r\n"));
    ASSERT_EQ(sources.size(), lines.size()) << script.toStdString();
    const struct {
        const char *text;
        QString file;
        int line;
    } expected[] = {
        {"top1();", QString(), 1}, {"a1();", a, 1}, {"b1();", b, 1}, {"b2();", b, 2}, {"a3();", a, 3},
        {"", a, 4}, {"top3();", QString(), 3}, {"b1();", b, 1}, {"b2();", b, 2}, {"top6();", QString(), 6},
    };
    ASSERT_EQ(lines.size(), qsizetype(std::size(expected))) << script.toStdString();
    for (qsizetype k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(lines[k], QString::fromLatin1(expected[k].text));
        EXPECT_EQ(SourceOfLine(sources, int(k + 1)).file, expected[k].file);
        EXPECT_EQ(SourceOfLine(sources, int(k + 1)).line, expected[k].line);
    }
    // Past the end: the script's own line of that number.
    EXPECT_EQ(SourceOfLine(sources, 99).file, QString());
    EXPECT_EQ(SourceOfLine(sources, 99).line, 99);
    setProgramFolder(QString());
}
