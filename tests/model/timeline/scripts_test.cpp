// Stored scripts: generated texts and descriptions of the simple actions,
// the display form, the mode rule, comparison and the record.
#include "RecordText.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/ProjectSWFVersion.h"
#include "model/timeline/clsScriptData.h"

#include "foundation/VantorError.h"

#include <gtest/gtest.h>

using namespace vantor;
using vantor::test::recordOf;
using vantor::test::tableOf;

namespace {

struct SwfVersionScope {
    explicit SwfVersionScope(qint32 v) : previous(ProjectSWFVersion()) { SetProjectSWFVersion(v); }
    ~SwfVersionScope() { SetProjectSWFVersion(previous); }
    qint32 previous;
};

clsScriptData simple(qint32 mode, qint32 n1 = 0, qint32 n2 = 0, const QString &s1 = {}, const QString &s2 = {},
                     const QString &target = {})
{
    clsScriptData s;
    s.setEScriptMode(mode);
    s.setNPrm1(n1);
    s.setNPrm2(n2);
    s.setStrPrm1(s1);
    s.setStrPrm2(s2);
    s.setTargetPath(target);
    return s;
}

} // namespace

TEST(ScriptData, SimpleActionTextsAndDescriptions)
{
    SwfVersionScope swf(6);
    struct Case {
        clsScriptData script;
        const char16_t *text;
        const char16_t *comment;
    } cases[] = {
        {clsScriptData(), u"play();", u"再生"},
        {simple(-1), u"", u""},
        {simple(1), u"stop();", u"停止"},
        {simple(2, 1, 0, QStringLiteral("scene2")), uR"(gotoAndPlay("scene2");)", uR"(ジャンプして再生("scene2"))"},
        {simple(2, 0, 1, QStringLiteral("12")), u"gotoAndStop(12);", u"ジャンプして停止(12)"},
        {simple(3), u"prevFrame();", u"前のフレームへ移動して停止"},
        {simple(4), u"nextFrame();", u"次のフレームへ移動して停止"},
        {simple(5, 0, 0, QStringLiteral("page.html"), QStringLiteral("_blank")),
         uR"(getURL("page.html","_blank");)", uR"(URLを取得("page.html","_blank"))"},
        {simple(5, 0, 0, QStringLiteral("page.html")), uR"(getURL("page.html");)", uR"(URLを取得("page.html"))"},
        {simple(6), u"", u""},
        {simple(1, 0, 0, {}, {}, QStringLiteral("_root.mc1")), u"_root.mc1.stop();", u"停止"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(c.script.Script(), QString::fromUtf16(c.text));
        EXPECT_EQ(c.script.Comment(), QString::fromUtf16(c.comment));
    }
}

TEST(ScriptData, TargetPathSeparatorFollowsSwfVersion)
{
    clsScriptData stop = simple(1, 0, 0, {}, {}, QStringLiteral("_root.mc1"));
    {
        SwfVersionScope swf(4);
        EXPECT_EQ(stop.Script(), QStringLiteral("_root.mc1/stop();"));
    }
    SwfVersionScope swf(8);
    EXPECT_EQ(stop.Script(), QStringLiteral("_root.mc1.stop();"));

    clsScriptData free = simple(-1, 0, 0, {}, {}, QStringLiteral("mc1"));
    free.setScript(QStringLiteral("trace(1);"));
    EXPECT_EQ(free.Script(), QStringLiteral("trace(1);"));
}

// Texts from a project file are escaped in the generated literals; a frame
// number that is no number is taken as a label.
TEST(ScriptData, GeneratedLiteralsAreEscaped)
{
    SwfVersionScope swf(6);
    EXPECT_EQ(simple(2, 1, 0, QStringLiteral(R"(a"); evil(); (")")).Script(),
              QStringLiteral(R"(gotoAndPlay("a\"); evil(); (\"");)"));
    EXPECT_EQ(simple(5, 0, 0, QStringLiteral(R"(c:\x")"), QStringLiteral(R"(w")")).Script(),
              QStringLiteral(R"(getURL("c:\\x\"","w\"");)"));
    EXPECT_EQ(simple(2, 0, 0, QStringLiteral("1); evil(")).Script(), QStringLiteral(R"(gotoAndPlay("1); evil(");)"));
    // The description shows the text as typed.
    EXPECT_EQ(simple(2, 1, 0, QStringLiteral(R"(a"b)")).Comment(), QStringLiteral(R"(ジャンプして再生("a"b"))"));
}

TEST(ScriptData, PrevScriptCutsBeforeReplacing)
{
    clsScriptData s = simple(-1);
    s.setScript(QStringLiteral("a&b\tcdef"));
    EXPECT_EQ(s.PrevScript(5), QStringLiteral("a&&b    c..."));
    EXPECT_EQ(s.PrevScript(20), QStringLiteral("a&&b    cdef"));
    EXPECT_EQ(s.PrevScript(8), QStringLiteral("a&&b    cdef"));
}

TEST(ScriptData, JumpModeKeepsOnlyFlagNumbers)
{
    clsScriptData s;
    s.setNPrm1(5);
    s.setNPrm2(1);
    s.setEScriptMode(2);
    EXPECT_EQ(s.nPrm1(), 0);
    EXPECT_EQ(s.nPrm2(), 1);
    s.setNPrm1(7);
    s.setEScriptMode(2); // unchanged mode: nothing happens
    EXPECT_EQ(s.nPrm1(), 7);
}

TEST(ScriptData, CompareIgnoresTargetPathAndCopiesAreDeep)
{
    EXPECT_TRUE(simple(0, 0, 0, {}, {}, QStringLiteral("a")).Compare(simple(0, 0, 0, {}, {}, QStringLiteral("b"))));
    clsScriptData upper = simple(-1), lower = simple(-1);
    upper.setScript(QStringLiteral("Stop();"));
    lower.setScript(QStringLiteral("stop();"));
    EXPECT_FALSE(upper.Compare(lower));
    EXPECT_FALSE(simple(2, 1).Compare(simple(2, 0)));

    clsScriptData jump = simple(2, 1, 1, QStringLiteral("x"), {}, QStringLiteral("mc"));
    auto copy = jump.Copy();
    EXPECT_EQ(copy->eScriptMode(), 2);
    EXPECT_EQ(copy->nPrm1(), 1);
    EXPECT_EQ(copy->TargetPath(), QStringLiteral("mc"));
    copy->setStrPrm1(QStringLiteral("y"));
    EXPECT_EQ(jump.strPrm1(), QStringLiteral("x"));
}

TEST(ScriptData, RecordRoundTripAndOldLayout)
{
    clsScriptData s = simple(5, 1, 0, QStringLiteral("a,b"), QStringLiteral("_top"), QStringLiteral("_root.m"));
    s.setScript(QStringLiteral("line1\r\nline \"2\""));
    const QString text = recordOf(s);
    EXPECT_EQ(text, QStringLiteral("\"line1\r\nline \"\"2\"\"\",5,1,0,\"a,b\",_top,_root.m\r\n"));

    clsCSV csv = tableOf(text);
    clsScriptData back;
    back.Load(csv);
    EXPECT_TRUE(back.Compare(s));
    EXPECT_EQ(back.TargetPath(), s.TargetPath());
    EXPECT_EQ(csv.X(), 7);

    // Before 0.5.6 the record has six cells: the next cell is not consumed.
    ProjectFileVersionScope old(FileVersionCode(0, 5, 5));
    clsCSV oldCsv = tableOf(QStringLiteral("t,1,0,0,,,next\r\n"));
    clsScriptData fromOld;
    fromOld.Load(oldCsv);
    EXPECT_EQ(fromOld.TargetPath(), QString());
    EXPECT_EQ(fromOld.eScriptMode(), 1);
    EXPECT_EQ(oldCsv.Value(), QStringLiteral("next"));
}

TEST(ScriptData, BadNumberCellFailsTheRead)
{
    clsCSV csv = tableOf(QStringLiteral("t,x,0,0,,,\r\n"));
    clsScriptData s;
    EXPECT_THROW(s.Load(csv), VantorError);
    EXPECT_EQ(s.Script(), QStringLiteral("play();")); // the text was read, the mode not
}
