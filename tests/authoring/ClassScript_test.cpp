#include "authoring/ActionScriptScan.h"
#include "authoring/ClassScript.h"
#include "authoring/ScriptCompile.h"
#include "foundation/StringBuffer.h"
#include "model/library/clsPropertyClass.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Puts a linkage table in place for one test.
struct LinkageScope {
    explicit LinkageScope(std::initializer_list<std::pair<const char *, QStringList>> entries)
    {
        LinkageNamesByClass() = std::make_shared<LinkageTable>();
        for (const auto &e : entries)
            LinkageNamesByClass()->Add(e.second, QString::fromUtf8(e.first));
    }
    ~LinkageScope() { LinkageNamesByClass().reset(); }
};

QString lines(std::initializer_list<const char *> ls)
{
    QStringList out;
    for (const char *l : ls)
        out << QString::fromUtf8(l);
    return out.join(QStringLiteral("\r\n"));
}

} // namespace

TEST(ExtractInitClip, CutsTheBlocks)
{
    struct Case {
        const char *script;
        int order;
        const char *body;
        const char *rest;
    } cases[] = {
        {"#initclip 3\r\nx = 1;\r\n#endinitclip\r\nstop();", 3, "x = 1;\r\n", "\r\nstop();"},
        {"a();\n#initclip 1\nb();\n#endinitclip\nc();", 1, "b();\n", "a();\n\nc();"},
        {"a();\r#initclip\rb();\r#endinitclip", -1, "b();\r", "a();\r"},
        // A second block is joined to the first, which gives the order.
        {"#initclip 2\r\na();\r\n#endinitclip\r\nstop();\r\n#initclip 5\r\nb();\r\n#endinitclip\r\nplay();", 2,
         "a();\r\nb();\r\n", "\r\nstop();\r\n\r\nplay();"},
    };
    for (const Case &c : cases) {
        QString script = QString::fromUtf8(c.script);
        InitClipRecord r;
        ASSERT_TRUE(ExtractInitClip(script, r)) << c.script;
        EXPECT_EQ(r.order, c.order) << c.script;
        EXPECT_EQ(r.text, QString::fromUtf8(c.body)) << c.script;
        EXPECT_EQ(script, QString::fromUtf8(c.rest)) << c.script;
    }
    QString script = QString::fromUtf8(cases[0].script);
    InitClipRecord r;
    ExtractInitClip(script, r);
    EXPECT_EQ(r.start, 1);
    EXPECT_EQ(r.end, 33);
}

TEST(ExtractInitClip, OrderWords)
{
    struct Case {
        const char *head;
        int order;
    } cases[] = {{"#initclip", -1}, {"#INITCLIP 7", 7}, {"#initclip -3", 3}, {"#initclip x", -1},
                 {"#initclip 2.5x", -1}, {"#initclip /* c */ 4", 4}, {"#initclip 0", 0}};
    for (const Case &c : cases) {
        QString script = QString::fromUtf8(c.head) + QStringLiteral("\r\na();\r\n#endinitclip");
        InitClipRecord r;
        ASSERT_TRUE(ExtractInitClip(script, r)) << c.head;
        EXPECT_EQ(r.order, c.order) << c.head;
        EXPECT_EQ(r.text, QStringLiteral("a();\r\n")) << c.head;
        EXPECT_TRUE(script.isEmpty()) << c.head;
    }
}

TEST(ExtractInitClip, NoBlock)
{
    QString script = QStringLiteral("trace(\"#initclip\"); // #initclip\r\n");
    const QString before = script;
    InitClipRecord none;
    ASSERT_TRUE(ExtractInitClip(script, none));
    EXPECT_EQ(script, before);
    EXPECT_TRUE(none.text.isEmpty());
    EXPECT_EQ(none.order, -1);
}

TEST(ExtractInitClip, Failures)
{
    struct Case {
        const char *script;
        const char *message;
    } cases[] = {
        {"#initclip", "改行 が必要です。"},
        {"#initclip 2", "改行 が必要です。"},
        {"#initclip\r\nx = 1;\r\n#ENDINITCLIP", "#endinitclip が必要です。"},
        {"#initclip\r\nx = 1;\r\n// #endinitclip\r\n", "#endinitclip が必要です。"},
    };
    for (const Case &c : cases) {
        QString script = QString::fromUtf8(c.script);
        InitClipRecord r;
        EXPECT_FALSE(ExtractInitClip(script, r)) << c.script;
        EXPECT_EQ(r.text, QString::fromUtf8(c.message)) << c.script;
        EXPECT_EQ(script, QString::fromUtf8(c.script));
    }
}

TEST(ConvertClassToInitClip, PackagedClassWithBase)
{
    clsPropertyClass c;
    c.setClassName(QStringLiteral("a.b.C"));
    c.setExtends(QStringLiteral("Base"));
    const QString body = QStringLiteral("function m(p){return p;} var v = 1; var w;\r\nfunction c(){}");
    const QString expected = lines({"#initclip", "if(!a.b.C){", "if(!a){", "_global.a = new Object();", "}",
                                    "if(!a.b){", "_global.a.b = new Object();", "}", "_global.a.b.C=function(){",
                                    "super();", "};", "_global.a.b.C.prototype.__proto__=Base.prototype;",
                                    "_global.a.b.C.prototype.__constructor__=Base;",
                                    "var v1=_global.a.b.C.prototype;", "v1.m=function(p){return p;};",
                                    "v1.c=function(){};", "ASSetPropFlags(v1,null,1);", "v1.v = 1;",
                                    "#classmembers m v w c", "}", "#endinitclip"});
    EXPECT_EQ(ConvertClassToInitClip(body, c), expected);
}

TEST(ConvertClassToInitClip, ConstructorAndRegistrations)
{
    LinkageScope links({{"Ball", QStringList{QStringLiteral("s1"), QStringLiteral("s\"2")}}});
    clsPropertyClass c;
    c.setClassName(QStringLiteral("Ball"));
    const QString body = QStringLiteral("var r:Number = 5; // radius\r\n"
                                        "function Ball(x) { this.x = x; }\r\n"
                                        "/* comment */ function hit() { trace(\"}\"); }");
    const QString expected = lines({"#initclip", "if(!Ball){", "_global.Ball=function(x) { this.x = x; };",
                                    "Object.registerClass(\"s1\",Ball);", "Object.registerClass(\"s\\\"2\",Ball);",
                                    "var v1=_global.Ball.prototype;", "v1.hit=function() { trace(\"}\"); };",
                                    "ASSetPropFlags(v1,null,1);", "v1.r:Number = 5;", "#classmembers r hit", "}",
                                    "#endinitclip"});
    EXPECT_EQ(ConvertClassToInitClip(body, c), expected);
}

TEST(ConvertClassToInitClip, NoConstructorNoBase)
{
    clsPropertyClass c;
    c.setClassName(QStringLiteral("P"));
    // A method named like the class in another letter case is a method.
    EXPECT_EQ(ConvertClassToInitClip(QStringLiteral("function p(){}"), c),
              lines({"#initclip", "if(!P){", "_global.P=function(){};", "var v1=_global.P.prototype;",
                     "v1.p=function(){};", "ASSetPropFlags(v1,null,1);", "#classmembers p", "}",
                     "#endinitclip"}));
}

TEST(ParseClassMember, Members)
{
    struct Case {
        const char *body;
        bool ok;
        const char *kind;
        const char *name;
        const char *text;
        int next;
    } cases[] = {
        {"var a = 1;  b", true, "var", "", "a = 1;", 13},
        {"var a; x", true, "var", "", "", 8},
        {"var a = 1", false, "", "", "", 0},
        {"public var q = [1,2];", true, "var", "", "public var q = [1,2];", 22},
        {"function K(a, b) /* c */ { if (a) { b(); } }", true, "constructor", "K",
         "(a, b) /* c */ { if (a) { b(); } }", 45},
        {"function f(a) { ", false, "", "", "", 0},
        {"function f", false, "", "", "", 0},
        {"  ", false, "", "", "", 0},
    };
    for (const Case &c : cases) {
        const QString body = QString::fromUtf8(c.body);
        int pos = 1;
        ClassMemberRecord m;
        EXPECT_EQ(ParseClassMember(body, pos, m, QStringLiteral("K")), c.ok) << c.body;
        if (!c.ok)
            continue;
        EXPECT_EQ(m.kind, QString::fromUtf8(c.kind)) << c.body;
        EXPECT_EQ(m.name, QString::fromUtf8(c.name)) << c.body;
        EXPECT_EQ(m.text, QString::fromUtf8(c.text)) << c.body;
        EXPECT_EQ(pos, c.next) << c.body;
    }
}

TEST(AppendRegisterClass, OneLinePerLinkedSprite)
{
    StringBuffer none;
    AppendRegisterClass(none, QStringLiteral("a.b.C"));
    EXPECT_TRUE(none.Text().isEmpty());

    LinkageScope links({{"a.b.C", QStringList{QStringLiteral("s1"), QStringLiteral("s2")}}});
    StringBuffer b;
    AppendRegisterClass(b, QStringLiteral("a.b.C"));
    AppendRegisterClass(b, QStringLiteral("Other"));
    EXPECT_EQ(b.Text(), QStringLiteral("Object.registerClass(\"s1\",a.b.C);\r\nObject.registerClass(\"s2\",a.b.C);\r\n"));
    EXPECT_EQ(EscapeActionScriptString(QStringLiteral("a\\b'c\r\n")), QStringLiteral("a\\\\b\\'c\\r\\n"));
}

TEST(ConvertClassToInitClip, GeneratedCodeCompiles)
{
    clsPropertyClass c;
    c.setClassName(QStringLiteral("game.Ball"));
    c.setExtends(QStringLiteral("MovieClip"));
    QString script = ConvertClassToInitClip(QStringLiteral("var r:Number = 5;\r\nvar name:String;\r\n"
                                                           "function Ball(x:Number) { this.r = x; }\r\n"
                                                           "function area():Number { return r * r; }"),
                                            c);
    InitClipRecord block;
    ASSERT_TRUE(ExtractInitClip(script, block));
    EXPECT_TRUE(script.isEmpty());
    for (int version : {6, 7, 8}) {
        QByteArray out;
        EXPECT_TRUE(CompileActionScript(out, block.text, version, true)) << QString::fromLatin1(out).toStdString();
        EXPECT_FALSE(out.isEmpty());
    }
}

TEST(ScriptFrontEnd, HostileTextsEndWithoutHarm)
{
    // Unclosed comments, strings and braces, lone quotes and directives at
    // the very end: every pass ends and reports or passes the text on.
    const char *texts[] = {
        "", "/*", "//", "\"", "'", "{", "}", "on", "on(", "on(release", "on(release)", "on(release){",
        "onClipEvent(", "#initclip", "#initclip\n", "#initclip\n#endinitclip", "function", "function f(",
        "function f(a){", "var", "var x", "var x =", "\"\\", "'\\'", "a /* b \" c */ d", "{{{{{{{{{{}",
        "on(keyPress \"", "on(keyPress \"<", "#include", "#include <", "#include <utf8", "#include '",
        "x = \"#include 'a'\" /* */ #file \"\"",
    };
    clsPropertyClass c;
    c.setClassName(QStringLiteral("K"));
    for (const char *t : texts) {
        const QString text = QString::fromUtf8(t);
        for (int mode : {1, 2}) {
            int pos = 1;
            for (int guard = 0; guard < 100 && pos != 0; ++guard) {
                EventHandlerRecord r;
                if (!ParseEventHandler(text, pos, r, mode))
                    break;
                if (pos != 0)
                    ++pos;
            }
        }
        QString script = text;
        InitClipRecord block;
        ExtractInitClip(script, block);
        EXPECT_FALSE(ConvertClassToInitClip(text, c).isEmpty()) << t;
        QString expanded = text, chain;
        ExpandIncludes(expanded, QString(), chain, false);
        EXPECT_LE(GetBlockEnd(text, 1), text.size()) << t;
        EXPECT_LE(GetStatementEnd(text, 1), text.size() + 1) << t;
    }
}

namespace vantor {
namespace {
// The records of a class's init block at SWF 8.
QByteArray classRecords(const QString &body, const QString &extends)
{
    clsPropertyClass c;
    c.setClassName(QStringLiteral("Ball"));
    c.setExtends(extends);
    QString script = ConvertClassToInitClip(body, c);
    InitClipRecord block;
    EXPECT_TRUE(ExtractInitClip(script, block));
    QByteArray bytes;
    EXPECT_TRUE(CompileActionScript(bytes, block.text, 8, true)) << block.text.toStdString();
    return bytes;
}
} // namespace

TEST(ConvertClassToInitClip, BareMembersInMethodsAreTheInstancesOwn)
{
    struct Case {
        const char *extends;
        const char *bare;
        const char *qualified;
    } cases[] = {
        // What a movie clip has, and what the class declares.
        {"MovieClip", "var speed = 2; function onEnterFrame() { _x += speed; _rotation = 5; stop(); }",
         "var speed = 2; function onEnterFrame() { this._x += this.speed; this._rotation = 5; this.stop(); }"},
        {"", "private var n:Number = 0; function up() { n++; down(); } function down() {}",
         "private var n:Number = 0; function up() { this.n++; this.down(); } function down() {}"},
        // Without MovieClip a bare _x stays the timeline's; a static member is the class's.
        {"", "static var count = 0; function f() { _x = count; }", "static var count = 0; function f() { _x = count; }"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(classRecords(QString::fromUtf8(c.bare), QString::fromUtf8(c.extends)).toHex().toStdString(),
                  classRecords(QString::fromUtf8(c.qualified), QString::fromUtf8(c.extends)).toHex().toStdString())
            << c.bare;
}
} // namespace vantor

namespace vantor {
TEST(ConvertClassToInitClip, MembersInheritedFromAClassOfTheMovieAreThisToo)
{
    // Base extends MovieClip and declares speed and hit; Ball extends Base.
    ClassesByName() = std::make_shared<ClassTable>();
    ClassesByName()->Add(ClassRecord{QStringLiteral("MovieClip"), QStringLiteral("var speed = 1;\r\nfunction hit() {}")},
                         QStringLiteral("Base"));
    const QString bare = QStringLiteral("function go() { _x += speed; hit(); gotoAndStop(2); }");
    const QString qualified = QStringLiteral("function go() { this._x += this.speed; this.hit(); this.gotoAndStop(2); }");
    const QByteArray a = classRecords(bare, QStringLiteral("Base")), b = classRecords(qualified, QStringLiteral("Base"));
    ClassesByName().reset();
    EXPECT_EQ(a.toHex().toStdString(), b.toHex().toStdString());
    // Without the table the base's members are not known: speed stays a variable of the timeline.
    EXPECT_NE(classRecords(bare, QStringLiteral("Base")).toHex().toStdString(), b.toHex().toStdString());
}
} // namespace vantor
