// AMF0 by its rules, as a NetConnection call writes its arguments and as a
// SharedObject keeps its data: an object goes typed under the alias of the
// class it names as its constructor (the last alias that class was given;
// aliases are case-blind below SWF 7), arrays strict unless they have named
// members, dates written each time they occur, objects and arrays met again
// as references counted in the order written.
// Its tables of scripts are in cases/avm1_amf_rules.cases.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// The bytes of AMF0 values, spelled for the expectations.
QByteArray u16(int v)
{
    return QByteArray(1, char(v >> 8)) + char(v & 0xFF);
}

QByteArray u32(quint32 v)
{
    return u16(int(v >> 16)) + u16(int(v & 0xFFFF));
}

QByteArray name(const char *s)
{
    return u16(int(qstrlen(s))) + s;
}

QByteArray text(const char *s)
{
    return '\x02' + name(s);
}

QByteArray number(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return u32(quint32(bits >> 32)) + u32(quint32(bits));
}

QByteArray num(double d)
{
    return '\x00' + number(d);
}

const QByteArray kEnd("\x00\x00\x09", 3);
const QByteArray kUndefined("\x06", 1);
const QByteArray kNull("\x05", 1);

QByteArray strict(quint32 n)
{
    return '\x0A' + u32(n);
}

QByteArray typed(const char *alias)
{
    return '\x10' + name(alias);
}

QByteArray anonymous()
{
    return QByteArray(1, '\x03');
}

QByteArray reference(int i)
{
    return '\x07' + u16(i);
}

// The arguments a call of nc.call('f', responder, <args>) writes, after the script's set-up.
QByteArray written(const char *setUp, const char *args, int version)
{
    SwfPlayer p;
    QByteArray body;
    QObject::connect(&p, &SwfPlayer::requestRefused,
                     [&](const QString &, const QString &, const QByteArray &b) { body = b; });
    const QString script = QString::fromUtf8(setUp)
                           + QStringLiteral("var nc = new NetConnection(); nc.connect('http://example.com/gw');"
                                            "nc.call('f', {}, %1);")
                                 .arg(QString::fromUtf8(args));
    EXPECT_TRUE(p.loadBytes(scriptMovie({}, script, version)));
    EXPECT_EQ(p.scriptError(), QString());
    const QByteArray head = QByteArray("\x00\x00\x00\x00\x00\x01", 6) + name("f") + name("/1");
    EXPECT_TRUE(body.startsWith(head)) << body.toHex(' ').toStdString() << " / " << head.toHex(' ').toStdString();
    return body.mid(head.size() + 4);
}

} // namespace

TEST(Avm1AmfRules, ObjectsGoTypedByTheClassTheyNameAsTheirConstructor)
{
    // The constructor member a script set counts, the prototype does not;
    // a class registered twice goes by its last alias.
    const char *setUp = "function R() { this.k = 1; } Object.registerClass('a.R', R);"
                        "function D() {} Object.registerClass('First', D); Object.registerClass('Second', D);"
                        "var byNew = new R(); var byMember = {k: 2}; byMember.constructor = R;"
                        "var byProto = {k: 3}; byProto.__proto__ = R.prototype; var plain = new Object();";
    for (int version : {6, 7, 8}) {
        const QByteArray expected = strict(5) + typed("a.R") + name("k") + num(1) + kEnd + typed("a.R") + name("k")
                                    + num(2) + kEnd + anonymous() + name("k") + num(3) + kEnd + typed("Second") + kEnd
                                    + anonymous() + kEnd;
        EXPECT_EQ(written(setUp, "byNew, byMember, byProto, new D(), plain", version).toHex(' '), expected.toHex(' '))
            << "SWF " << version;
    }
}

TEST(Avm1AmfRules, AliasesDifferingInCaseAreOneBelowSwf7)
{
    // Below SWF 7 the second registration takes the alias from the first
    // class, which is written untyped; from SWF 7 both keep their own.
    const char *setUp = "function A() {} function B() {} Object.registerClass('shared', A);"
                        "Object.registerClass('Shared', B);";
    for (int version : {6, 7, 8}) {
        const QByteArray first = version < 7 ? anonymous() : typed("shared");
        EXPECT_EQ(written(setUp, "new A(), new B()", version).toHex(' '),
                  (strict(2) + first + kEnd + typed("Shared") + kEnd).toHex(' '))
            << "SWF " << version;
    }
}

TEST(Avm1AmfRules, ArraysAreStrictUnlessTheyHaveNamedMembers)
{
    // Holes are undefined in a strict array; named members make an ECMA
    // array of the array's length, its elements first.
    const char *setUp = "var dense = ['a', 'b']; var holes = []; holes[0] = 'x'; holes[3] = 'y';"
                        "var named = ['m']; named.extra = 'e'; var fake = {length: 1}; fake[0] = 'f';";
    for (int version : {6, 8}) {
        const QByteArray expected = strict(4) + strict(2) + text("a") + text("b") + strict(4) + text("x") + kUndefined
                                    + kUndefined + text("y") + '\x08' + u32(1) + name("0") + text("m") + name("extra")
                                    + text("e") + kEnd + anonymous() + name("length") + num(1) + name("0") + text("f")
                                    + kEnd;
        EXPECT_EQ(written(setUp, "dense, holes, named, fake", version).toHex(' '), expected.toHex(' '))
            << "SWF " << version;
    }
}

TEST(Avm1AmfRules, ObjectsMetAgainAreReferencesAndDatesAreWrittenEachTime)
{
    // The reference table counts objects and arrays only, in the order
    // they are first written; undefined and null are their own markers.
    const char *setUp = "var d = new Date(1000); var o = {}; o.me = o; var list = [o];";
    const QByteArray date = '\x0B' + number(1000) + u16(0);
    const QByteArray expected = strict(6) + date + date + anonymous() + name("me") + reference(0) + kEnd
                                + strict(1) + reference(0) + kUndefined + kNull;
    for (int version : {6, 8})
        EXPECT_EQ(written(setUp, "d, d, o, list, undefined, null", version).toHex(' '), expected.toHex(' '))
            << "SWF " << version;
}

TEST(Avm1AmfRules, AnXmlDocumentIsWrittenAsItsText)
{
    const char *setUp = "var doc = new XML(\"<a b='1'>t</a>\");";
    const char *text = "<a b=\"1\">t</a>";
    for (int version : {6, 8})
        EXPECT_EQ(written(setUp, "doc", version).toHex(' '),
                  (strict(1) + '\x0F' + u32(quint32(qstrlen(text))) + text).toHex(' '))
            << "SWF " << version;
}
