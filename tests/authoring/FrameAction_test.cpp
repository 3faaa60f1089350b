#include "AuthoringFixture.h"
#include "TestFiles.h"

#include "authoring/FrameAction.h"
#include "authoring/ScriptCompile.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "foundation/SettingKeys.h"
#include "model/library/clsPropertyClass.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjFrameAction.h"
#include "platform/MessageSink.h"
#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

std::shared_ptr<clsLayer> scriptLayer(const QString &script, bool visible = true)
{
    auto layer = clsPropertyClass::NewScriptLayer();
    layer->Object(1)->ObjectAs<clsObjFrameAction>()->inScript()->setScript(script);
    layer->Object(1)->ObjectAs<clsObjFrameAction>()->setEScriptMode(-1);
    layer->setVisible(true, visible);
    return layer;
}

class FrameActions : public authoringtest::AuthoringTest {
protected:
    void SetUp() override
    {
        AuthoringTest::SetUp();
        outer.Ver = inner.Ver = 6;
        outer.InitSWF();
        inner.InitSWF();
        CurrentSWFAdmin = &outer;
    }
    void TearDown() override
    {
        CurrentSWFAdmin = nullptr;
        AuthoringTest::TearDown();
    }
    static QByteArray compiled(const QString &script, int version = 6)
    {
        QByteArray out;
        EXPECT_TRUE(CompileActionScript(out, script, version, true));
        return out;
    }
    // The inner movie as the movie of a class of that name.
    void makeClassMovie(const QString &className)
    {
        auto cls = std::make_shared<clsPropertyClass>();
        cls->setClassName(className);
        inner.inClass = cls;
    }
    // The class's code made from one script layer of its body.
    void makeClassActionOf(const QString &body)
    {
        LayerCollection layers;
        layers.Add(scriptLayer(body));
        MakeClassAction(inner, layers);
    }
    // The DoAction tags filed in a frame.
    static std::vector<QByteArray> frameActions(clsSWFAdmin &movie, int frame)
    {
        std::vector<QByteArray> out;
        if (frame > movie.FrameCount())
            return out;
        for (const SWFTagPtr &t : movie.Frame(frame).colControlTag)
            if (auto a = std::dynamic_pointer_cast<clsSWFTagDoAction>(t))
                out.push_back(a->bufAction);
        return out;
    }

    clsSWFAdmin outer, inner;
};

const QString kInitScript = QStringLiteral("#initclip 2\r\nx = 1;\r\n#endinitclip\r\nstop();");

} // namespace

TEST_F(FrameActions, InitClipOfASpriteBecomesItsInitAction)
{
    QString script = kInitScript;
    MakeFrameAction(inner, 1, script);
    EXPECT_TRUE(messages->entries.empty());
    ASSERT_EQ(inner.colInitAction().size(), 1u);
    EXPECT_EQ(inner.colInitAction()[0]->OrderNum, 2);
    EXPECT_EQ(inner.colInitAction()[0]->SpriteID, -1);
    EXPECT_EQ(inner.colInitAction()[0]->bufAction, compiled(QStringLiteral("x = 1;\r\n")));
    EXPECT_EQ(frameActions(inner, 1), std::vector<QByteArray>{compiled(QStringLiteral("stop();"))});
    EXPECT_EQ(script, QStringLiteral("\r\nstop();"));
}

TEST_F(FrameActions, MainTimelineDropsTheBlock)
{
    QString script = kInitScript;
    MakeFrameAction(outer, 1, script);
    EXPECT_TRUE(outer.colInitAction().empty());
    EXPECT_EQ(frameActions(outer, 1), std::vector<QByteArray>{compiled(QStringLiteral("stop();"))});

    // Nothing left after the cut: no DoAction.
    QString onlyBlock = QStringLiteral("#initclip\r\nx = 1;\r\n#endinitclip");
    MakeFrameAction(inner, 1, onlyBlock);
    EXPECT_TRUE(frameActions(inner, 1).empty());
    EXPECT_EQ(inner.colInitAction().size(), 1u);
    EXPECT_TRUE(messages->entries.empty());
}

TEST_F(FrameActions, BlocksStayOutsideFrameOneAndBelowSwf6)
{
    // In frame 2 and below SWF 6 the directives reach the compiler, which refuses them.
    QString later = kInitScript;
    MakeFrameAction(inner, 2, later);
    SetTargetSWFVersion(5);
    QString old = kInitScript;
    MakeFrameAction(inner, 1, old);
    EXPECT_TRUE(inner.colInitAction().empty());
    ASSERT_EQ(messages->entries.size(), 2u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("文法に誤りがあります。\r\nフレームアクション（フレーム 2）"));
}

TEST_F(FrameActions, ScriptErrorsNameTheFrame)
{
    struct Case {
        const char *script;
        int frame;
        const char *reason;
    } cases[] = {
        {"stop(;", 12, "文法に誤りがあります。"},
        // the init code fails, the rest compiles
        {"#initclip\r\nx = ;\r\n#endinitclip\r\nstop();", 1, "文法に誤りがあります。"},
        {"#initclip\r\nx = 1;", 1, "文法に誤りがあります。"},
        // A refused include names the file and its line, as the syntax check does.
        {"\r\n#include \"missing.as\"", 3, "ファイルが見つかりません。\r\n（行番号：2）\r\n\r\n[missing.as]"},
    };
    for (const Case &c : cases) {
        messages->entries.clear();
        QString script = QString::fromUtf8(c.script);
        MakeFrameAction(inner, c.frame, script);
        ASSERT_EQ(messages->entries.size(), 1u) << c.script;
        EXPECT_EQ(messages->entries[0].text, QString::fromUtf8(c.reason) + QStringLiteral("\r\nフレームアクション（フレーム ")
                                                 + QString::number(c.frame) + QStringLiteral("）"));
        EXPECT_EQ(messages->entries[0].title, QStringLiteral("スクリプトエラー"));
        EXPECT_EQ(messages->entries[0].style, Msg::Critical);
    }
    EXPECT_TRUE(frameActions(inner, 12).empty());
}

TEST_F(FrameActions, ClassLayersJoinInTheSettingsOrder)
{
    LayerCollection layers;
    layers.Add(scriptLayer(QStringLiteral("a();")));
    layers.Add(scriptLayer(QStringLiteral("b();")));
    layers.Add(scriptLayer(QStringLiteral("hidden();"), false));
    layers.Add(scriptLayer(QStringLiteral("c();")));
    MakeClassAction(inner, layers);
    EXPECT_EQ(frameActions(inner, 1), std::vector<QByteArray>{compiled(QStringLiteral("a();\nb();\nc();\n"))});

    SetFlgTopToBottom(false);
    clsSWFAdmin other;
    other.InitSWF();
    MakeClassAction(other, layers);
    EXPECT_EQ(frameActions(other, 1), std::vector<QByteArray>{compiled(QStringLiteral("c();\nb();\na();\n"))});
    SetFlgTopToBottom(true);
}

TEST_F(FrameActions, ClassMovieGetsPrototypeCodeAsInitAction)
{
    makeClassMovie(QStringLiteral("Ball"));
    makeClassActionOf(QStringLiteral("function Ball() {}\r\nfunction hit() { return 1; }"));
    EXPECT_TRUE(messages->entries.empty());
    ASSERT_EQ(inner.colInitAction().size(), 1u);
    EXPECT_EQ(inner.colInitAction()[0]->OrderNum, -1);
    EXPECT_FALSE(inner.colInitAction()[0]->bufAction.isEmpty());
    EXPECT_TRUE(frameActions(inner, 1).empty());
}

namespace {

const QString kRule(37, QLatin1Char('-'));

void writeFile(const QString &path, const QByteArray &bytes) { vantor::testing::writeTestFile(path, bytes); }

} // namespace

// A class is its own place: an error in its body names the class and the
// line of the body, with the compiler's excerpt and message, as the
// editor's syntax check shows them.
TEST_F(FrameActions, ClassScriptErrorsNameTheClassAndTheLine)
{
    makeClassMovie(QStringLiteral("com.example.Ball"));
    struct Case {
        const char *body;
        int line;
    } cases[] = {
        {"var speed = 1;\r\nfunction Ball() {\r\n}\r\nfunction roll() {\r\n  x = ;\r\n}", 5},
        {"function hit() { return 1 }\r\n\r\nfunction miss() {\r\n  return (1;\r\n}", 4},
        {"var a = 1;\r\nvar b = (2;", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        messages->entries.clear();
        makeClassActionOf(QString::fromUtf8(c.body));
        ASSERT_EQ(messages->entries.size(), 1u);
        const QString text = messages->entries[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("文法に誤りがあります。（行番号：%1）\r\nクラス（com.example.Ball）\r\n\r\n").arg(c.line)))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("フレームアクション"))) << text.toStdString();
        EXPECT_TRUE(text.contains(kRule + QStringLiteral("\r\n"))) << text.toStdString();
        EXPECT_EQ(messages->entries[0].title, QStringLiteral("スクリプトエラー"));
        EXPECT_EQ(messages->entries[0].style, Msg::Critical);
    }
}

// A member the class reader cannot take (here a method without its closing
// brace) was left out with all after it, and the class compiled as if it
// were whole; it is an error of its line.
TEST_F(FrameActions, AClassMemberThatCannotBeReadIsAnErrorNotLeftOut)
{
    makeClassMovie(QStringLiteral("Ball"));
    makeClassActionOf(QStringLiteral("function Ball() {}\r\n\r\nfunction roll() {\r\n  x = 1;\r\n"));
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("文法に誤りがあります。（行番号：3）\r\nクラス（Ball）"));
    EXPECT_TRUE(inner.colInitAction().empty());

    // Comments and blank lines after the last member are no member.
    messages->entries.clear();
    makeClassActionOf(QStringLiteral("function Ball() {}\r\nvar n = 1;\r\n// the end\r\n/* really */\r\n\r\n"));
    EXPECT_TRUE(messages->entries.empty()) << messages->entries[0].text.toStdString();
    EXPECT_EQ(inner.colInitAction().size(), 1u);
}

// An error inside an included file names the file as the system has it and
// its line there, with the compiler's message, below the frame that
// included it; the frame's own errors keep their short form.
TEST_F(FrameActions, AnErrorInAnIncludedFileNamesTheFileAndItsLine)
{
    writeFile(dir.filePath(QStringLiteral("inc.as")), "ok();\r\n\r\nbad(;\r\n");
    writeFile(dir.filePath(QStringLiteral("outer.as")), "first();\r\n#include \"inc.as\"\r\n");
    const QString inc = QFileInfo(dir.filePath(QStringLiteral("inc.as"))).canonicalFilePath();
    struct Case {
        const char *script;
        int frame;
        int line; // in inc.as
    } cases[] = {
        {"a();\r\n#include \"inc.as\"\r\nb();", 3, 3},
        {"#include \"inc.as\"", 7, 3},
        // through a second file
        {"a();\r\nb();\r\n#include \"outer.as\"\r\nc();", 2, 3},
        // the init block of frame 1 and the rest after it
        {"#initclip\r\n#include \"inc.as\"\r\n#endinitclip\r\nstop();", 1, 3},
        {"#initclip\r\nx = 1;\r\n#endinitclip\r\nstop();\r\n#include \"inc.as\"", 1, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        messages->entries.clear();
        QString script = QString::fromUtf8(c.script);
        MakeFrameAction(inner, c.frame, script);
        ASSERT_EQ(messages->entries.size(), 1u);
        const QString text = messages->entries[0].text;
        const QString head = QStringLiteral("文法に誤りがあります。\r\nフレームアクション（フレーム %1）\r\n\r\n%2（行番号：%3）\r\n\r\n[")
                                 .arg(c.frame)
                                 .arg(inc)
                                 .arg(c.line);
        EXPECT_TRUE(text.startsWith(head)) << text.toStdString();
        EXPECT_TRUE(text.contains(kRule + QStringLiteral("\r\n"))) << text.toStdString();
    }

    // The frame's own error beside an include that compiles.
    writeFile(dir.filePath(QStringLiteral("good.as")), "ok();\r\n");
    messages->entries.clear();
    QString own = QStringLiteral("#include \"good.as\"\r\nstop(;");
    MakeFrameAction(inner, 4, own);
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("文法に誤りがあります。\r\nフレームアクション（フレーム 4）"));
}

// Include files that are missing, out of bounds or loop are named as the
// host names them, not in the stored form of the project file, each with
// its own reason.
TEST_F(FrameActions, RefusedIncludesNameTheFileTheSystemLookedFor)
{
    writeFile(dir.filePath(QStringLiteral("self.as")), "#include \"self.as\"\r\n");
    const QString self = QFileInfo(dir.filePath(QStringLiteral("self.as"))).canonicalFilePath();
    struct Case {
        const char *script;
        QString text;
    } cases[] = {
        // There, but outside the folders a script may read.
        {"#include '/etc/passwd'",
         QStringLiteral("読み込めるフォルダ（スクリプト、プロジェクト、プログラムのフォルダ）の外にあるファイルです。\r\n（行番号：1）\r\n\r\n[/etc/passwd]")},
        {"\r\n#include \"sub\\none.as\"", QStringLiteral("ファイルが見つかりません。\r\n（行番号：2）\r\n\r\n[sub/none.as]")},
        {"#include \"self.as\"",
         QStringLiteral("循環参照です。（行番号：1）\r\n\r\n") + self + QStringLiteral("\r\n →") + self},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        messages->entries.clear();
        QString script = QString::fromUtf8(c.script);
        MakeFrameAction(inner, 5, script);
        ASSERT_EQ(messages->entries.size(), 1u);
        EXPECT_EQ(messages->entries[0].text, c.text + QStringLiteral("\r\nフレームアクション（フレーム 5）"));
        EXPECT_FALSE(messages->entries[0].text.contains(QLatin1Char('\\'))) << messages->entries[0].text.toStdString();
    }
}
