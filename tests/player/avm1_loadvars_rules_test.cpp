// Text loaded by loadVariables, LoadVars and LoadVars.onData, by the rules of
// each version: SWF 5 reads the system code page (CP932); from SWF 6 a file
// is Unicode (a UTF-16 byte order mark names UTF-16, a UTF-8 mark is
// skipped, anything else is UTF-8 decoded as the player decodes it) unless
// System.useCodepage is true, which reads the code page again.
#include "Avm1Support.h"

#include "platform/codepage.h"

#include <QStringEncoder>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

QByteArray utf16(const QString &s, QStringEncoder::Encoding e)
{
    QStringEncoder enc(e);
    return enc.encode(s);
}

struct EncodingRow {
    const char *what;
    QByteArray file;    // the whole file, "v=..."
    QString asUnicode;  // v as Unicode text reads it
    QByteArray asAnsi;  // v's bytes as the code page reads them; empty: v is not found
};

QVector<EncodingRow> encodingRows()
{
    const QString aUmlautKata = QString::fromUtf8("\xC3\x84\xE7\x89\x87");
    return {
        {"UTF-8", "v=\xC3\x84\xE7\x89\x87", aUmlautKata, "\xC3\x84\xE7\x89\x87"},
        {"UTF-8 with its mark", "\xEF\xBB\xBFv=\xC3\x84\xE7\x89\x87", aUmlautKata, {}},
        {"UTF-16 LE", QByteArray("\xFF\xFE") + utf16(QStringLiteral("v=") + aUmlautKata, QStringEncoder::Utf16LE),
         aUmlautKata, {}},
        {"UTF-16 BE", QByteArray("\xFE\xFF") + utf16(QStringLiteral("v=") + aUmlautKata, QStringEncoder::Utf16BE),
         aUmlautKata, {}},
        // A lead byte takes the next bytes whatever they are, its sum less the
        // sequence's offset; one cut short by the end gives nothing.
        {"Latin-1 bytes", "v=\xC4\xD6\xDC\x20\xDF", QString(QChar(0x156)) + QChar(0x6A0), "\xC4\xD6\xDC\x20\xDF"},
        // A byte that begins no sequence stands for itself.
        {"lone following bytes", "v=a\x95" "b\xBC", QStringLiteral("a") + QChar(0x95) + u'b' + QChar(0xBC),
         "a\x95" "b\xBC"},
        {"four bytes", "v=\xF0\x9F\x98\x80!", QString::fromUtf8("\xF0\x9F\x98\x80!"), "\xF0\x9F\x98\x80!"},
        // Escapes are bytes of the same encoding as the file.
        {"escapes and plus", "v=%82%A0+x%2B%4", QStringLiteral("\x82\xA0 x+%4"), "\x82\xA0 x+%4"},
        {"a NUL byte", QByteArray("v=ab\0cd&w=1", 11), QStringLiteral("ab"), "ab"},
        {"escaped UTF-8", "v=%C3%84%E7%89%87", aUmlautKata, "\xC3\x84\xE7\x89\x87"},
        {"Shift_JIS bytes", "v=\x95\xD0\x89\xBC", QStringLiteral("\x95") + QChar(0x409) + QChar(0xBC),
         "\x95\xD0\x89\xBC"},
    };
}

QString expectedValue(const EncodingRow &row, bool unicode)
{
    if (unicode)
        return row.asUnicode;
    return row.asAnsi.isEmpty() ? QStringLiteral("undefined") : codepage::fromAnsi(row.asAnsi);
}

// The versions that have LoadVars.
constexpr int kFirstLoadVarsVersion = 6;
constexpr int kLastVersion = 8;

// What the first frame's script traces in every version that has LoadVars,
// played beside the files.
void expectPlayedBeside(const QVector<BesideFile> &files, const QString &first, const QStringList &traced)
{
    for (int version = kFirstLoadVarsVersion; version <= kLastVersion; ++version)
        EXPECT_EQ(playedBeside(files, first, QString(), version), traced) << "SWF " << version;
}

// The text a file f.txt of two variables holds, a=1 and b="x y".
const char *const kTwoVariables = "a=1&b=x+y";

} // namespace

TEST(SwfAvm1LoadVarsRules, LoadVariablesDecodesByVersionAndCodePage)
{
    for (const EncodingRow &row : encodingRows()) {
        for (int version = 5; version <= kLastVersion; ++version) {
            for (bool useCodepage : {false, true}) {
                const QString first = QStringLiteral("System.useCodepage = %1; loadVariables(\"f.txt\", _root);")
                                          .arg(useCodepage ? u"true" : u"false");
                const QStringList out =
                    playedBeside({{"f.txt", row.file}}, first, QStringLiteral("trace(v);"), version);
                const bool unicode = version >= 6 && !useCodepage;
                EXPECT_EQ(out, QStringList{expectedValue(row, unicode)})
                    << row.what << " SWF " << version << " useCodepage " << useCodepage;
            }
        }
    }
}

TEST(SwfAvm1LoadVarsRules, LoadVarsAndItsRawTextDecodeAsLoadVariables)
{
    for (const EncodingRow &row : encodingRows()) {
        for (int version = kFirstLoadVarsVersion; version <= kLastVersion; ++version) {
            for (bool useCodepage : {false, true}) {
                const QString first =
                    QStringLiteral("System.useCodepage = %1;"
                                   "lv = new LoadVars(); lv.onLoad = function (ok) { trace(ok); trace(this.v); };"
                                   "lv.load('f.txt');"
                                   "raw = new LoadVars(); raw.onData = function (src) { trace(typeof src); s = src; };"
                                   "raw.load('f.txt');")
                        .arg(useCodepage ? u"true" : u"false");
                const QStringList out = playedBeside({{"f.txt", row.file}}, first,
                                                     QStringLiteral("d = new LoadVars(); d.decode(s); trace(d.v);"),
                                                     version);
                const QString v = expectedValue(row, version >= 6 && !useCodepage);
                EXPECT_EQ(out, (QStringList{QStringLiteral("true"), v, QStringLiteral("string"), v}))
                    << row.what << " SWF " << version << " useCodepage " << useCodepage;
            }
        }
    }
}

TEST(SwfAvm1LoadVarsRules, UseCodepageIsAFalseBooleanMoviesMayChange)
{
    expectPlayedBeside({},
                       QStringLiteral("trace(System.useCodepage); trace(typeof System.useCodepage);"
                                      "System.useCodepage = true; trace(System.useCodepage);"),
                       {"false", "boolean", "true"});
}

namespace {

struct DecodeRow {
    const char *text;     // given to decode
    const char *traced;   // names of the object after it, in for-in order, "name:value" joined by commas
};

} // namespace

// decode: pairs split at "&" and the first "=", "+" a space, %XX bytes;
// a pair with no name is passed over, one with no "=" is an empty value, a
// name given twice keeps its last value; members already there are
// overwritten. toString then writes every pair back, last made first.
TEST(SwfAvm1LoadVarsRules, DecodeSplitsPairsAndToStringWritesThemBack)
{
    const DecodeRow rows[] = {
        {"a=1&b=2", "b:2,a:1|b=2&a=1"},
        {"a=1&a=2", "a:2|a=2"},
        {"=x&a=1", "a:1|a=1"},
        {"a&b=", "b:,a:|b=&a="},
        {"&&a=1&&", "a:1|a=1"},
        {"a=b=c", "a:b=c|a=b%3Dc"},
        {"a+b=c+d", "a b:c d|a%20b=c%20d"},
        {"a=%41%4a%zz%", "a:AJ%zz%|a=AJ%25zz%25"},
        {"x_y.z-w=~!", "x_y.z-w:~!|x%5Fy%2Ez%2Dw=%7E%21"},
        {"", "|"},
    };
    for (int version = kFirstLoadVarsVersion; version <= kLastVersion; ++version) {
        for (const DecodeRow &row : rows) {
            const QString script =
                QStringLiteral("var lv = new LoadVars(); trace(lv.decode(\"%1\")); var out = [];"
                               "for (var k in lv) out.push(k + ':' + lv[k]); trace(out.join(',') + '|' + lv.toString());")
                    .arg(QString::fromLatin1(row.text));
            EXPECT_EQ(playedScript(script, version), (QStringList{"undefined", QString::fromLatin1(row.traced)}))
                << row.text << " SWF " << version;
        }
    }
}

// toString converts each value as a string would, writes non-ASCII text as
// the bytes loaded text is read in (UTF-8, or the code page when a movie
// asks for it), and decode of what it wrote gives the values back.
TEST(SwfAvm1LoadVarsRules, ToStringEscapesTheEncodingTextIsReadIn)
{
    const char *script = R"(
        var lv = new LoadVars();
        lv.n = 1.5; lv.u = undefined; lv.b = true; lv.o = {toString: function () { return 'x y'; }};
        lv.t = String.fromCharCode(0x3042, 0xE9);
        trace(lv.toString());
        System.useCodepage = true;
        trace(lv.toString());
        var back = new LoadVars(); back.decode(lv.toString()); trace(back.t == lv.t);
        System.useCodepage = false;
        back.decode(lv.toString()); trace(back.t == lv.t); trace(back.o);
    )";
    for (int version = kFirstLoadVarsVersion; version <= kLastVersion; ++version) {
        // undefined is "" as a string before SWF 7.
        const QString u = version < 7 ? QString() : QStringLiteral("undefined");
        EXPECT_EQ(playedScript(QString::fromLatin1(script), version),
                  (QStringList{QStringLiteral("t=%E3%81%82%C3%A9&o=x%20y&b=true&u=%1&n=1%2E5").arg(u),
                               QStringLiteral("t=%82%A0%3F&o=x%20y&b=true&u=%1&n=1%2E5").arg(u), "false", "true",
                               "x y"}))
            << "SWF " << version;
    }
}

// onData has the text of the file, or undefined when none came; the
// standing onData decodes it and calls onLoad with whether it came.
TEST(SwfAvm1LoadVarsRules, OnDataAndOnLoadHaveWhatCame)
{
    const QString first = QStringLiteral(
            "var d = new LoadVars(); d.onData = function () { trace(arguments.length + ' ' + typeof arguments[0] + ' '"
            " + arguments[0]); }; d.load('f.txt');"
            "var m = new LoadVars(); m.onData = function (src) { trace(arguments.length + ' ' + typeof src); };"
            "m.load('missing.txt');"
            "var l = new LoadVars(); trace(l.loaded); l.onLoad = function (ok) { trace(arguments.length + ' ' + ok + ' '"
            " + this.loaded + ' ' + this.a + ' ' + this.b); }; l.load('f.txt'); trace(l.loaded);"
            "var n = new LoadVars(); n.onLoad = function (ok) { trace(typeof ok + ' ' + ok + ' ' + this.loaded); };"
            "n.load('missing.txt');");
    expectPlayedBeside({{"f.txt", kTwoVariables}}, first,
                       {"undefined", "false", "1 string a=1&b=x+y", "1 undefined", "1 true true 1 x y",
                        "boolean false false"});
}

// The loaded flag a load gives is hidden from toString and for-in; onData
// takes null as it takes undefined, a load that failed, and leaves loaded as
// it was then.
TEST(SwfAvm1LoadVarsRules, LoadedIsHiddenAndNullIsAFailedLoad)
{
    const QString first = QStringLiteral(
            "var l = new LoadVars(); l.onLoad = function (ok) { trace(ok + ' ' + this.loaded + ' '"
            " + this.toString().indexOf('loaded')); }; l.load('f.txt');"
            " trace(l.toString().indexOf('loaded') + ' ' + l.loaded);"
            "var n = new LoadVars(); n.onLoad = function (ok) { trace(ok + ' ' + this.toString().indexOf('null') + ' '"
            " + typeof this.loaded); }; n.onData(null);");
    expectPlayedBeside({{"f.txt", kTwoVariables}}, first, {"-1 false", "false -1 undefined", "true true -1"});
}

// XML documents load by the same rule as variables.
TEST(SwfAvm1LoadVarsRules, XmlDocumentsDecodeByTheSameRule)
{
    const QString text = QString::fromUtf8("\xC3\x84\xE7\x89\x87");
    const struct {
        const char *what;
        QByteArray file;
        bool readableAsAnsi;
    } files[] = {
        {"UTF-8", "<a>\xC3\x84\xE7\x89\x87</a>", true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<a>\xC3\x84\xE7\x89\x87</a>", false},
        {"UTF-16 LE", QByteArray("\xFF\xFE") + utf16(QStringLiteral("<a>") + text + QStringLiteral("</a>"),
                                                     QStringEncoder::Utf16LE), false},
    };
    for (const auto &f : files) {
        for (int version = kFirstLoadVarsVersion; version <= kLastVersion; ++version) {
            for (bool useCodepage : {false, true}) {
                const QString first = QStringLiteral("System.useCodepage = %1; x = new XML();"
                                                     "x.onLoad = function (ok) { trace(ok); trace(x.lastChild.firstChild.nodeValue); };"
                                                     "x.load('d.xml');")
                                          .arg(useCodepage ? u"true" : u"false");
                const QStringList out = playedBeside({{"d.xml", f.file}}, first, QString(), version);
                ASSERT_EQ(out.size(), 2) << f.what;
                EXPECT_EQ(out[0], QStringLiteral("true"));
                if (!useCodepage)
                    EXPECT_EQ(out[1], text) << f.what << " SWF " << version;
                else if (f.readableAsAnsi)
                    EXPECT_EQ(out[1], codepage::fromAnsi(QByteArray("\xC3\x84\xE7\x89\x87")))
                        << f.what << " SWF " << version;
                else
                    EXPECT_NE(out[1], text) << f.what << " SWF " << version;
            }
        }
    }
}

// Names decode into members by the case rule of each version: SWF 6 and
// earlier take "A" and "a" for one member, SWF 7 and later for two.
TEST(SwfAvm1LoadVarsRules, DecodedNamesFollowTheVersionsCaseRule)
{
    const char *script = "var lv = new LoadVars(); lv.decode('Ab=1&aB=2'); var n = [];"
                         "for (var k in lv) n.push(k + ':' + lv[k]); trace(n.sort().join(','));";
    for (int version = kFirstLoadVarsVersion; version <= kLastVersion; ++version)
        EXPECT_EQ(playedScript(QString::fromLatin1(script), version),
                  QStringList{version < 7 ? QStringLiteral("Ab:2") : QStringLiteral("Ab:1,aB:2")})
            << "SWF " << version;
}

// sendAndLoad loads what comes back into its target as the target's own
// load would; a target that is no object loads nothing. A LoadVars has a
// do-nothing onLoad and addRequestHeader until a script gives its own.
TEST(SwfAvm1LoadVarsRules, SendAndLoadFillsItsTarget)
{
    const QString first = QStringLiteral(
            "var s = new LoadVars(); s.q = 1; var t = new LoadVars();"
            "t.onLoad = function (ok) { trace('vars ' + ok + ' ' + this.loaded + ' ' + this.a + ' ' + this.b + ' '"
            " + typeof this.q); };"
            "trace(s.sendAndLoad('f.txt', t, 'POST') + ' ' + t.loaded + ' ' + s.sendAndLoad('f.txt', 5));"
            "trace(typeof s.onLoad + ' ' + typeof s.addRequestHeader + ' ' + typeof s.onLoad(true));"
            "var x = new XML('<a/>'); var y = new XML(); y.onLoad = function (ok) { trace('xml ' + ok + ' ' + this); };"
            "x.sendAndLoad('d.xml', y);");
    expectPlayedBeside({{"f.txt", kTwoVariables}, {"d.xml", "<r><c/></r>"}}, first,
                       {"true false false", "function function undefined", "vars true true 1 x y undefined",
                        "xml true <r><c /></r>"});
}
