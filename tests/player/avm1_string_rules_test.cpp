// How a movie's own strings decode, by SWF version: the code page up to
// SWF 5, UTF-8 from SWF 6. The String methods, String() and the SWF 4 string
// actions by kind of argument are tables in cases/avm1_string_rules.cases.
#include "Avm1Support.h"

#include "platform/codepage.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

// A movie's own strings decode as loaded text does: the code page up to
// SWF 5, from SWF 6 UTF-8 read without rejecting malformed bytes (a lead
// byte takes what follows, a following byte alone stands for itself, a
// sequence cut short by the end gives nothing).
TEST(SwfAvm1StringRules, MalformedUtf8InTheMovieDecodesAsThePlayerReadsIt)
{
    const struct {
        QByteArray bytes;
        QString fromSwf6;
    } rows[] = {
        {"\xC3\x84", QString(QChar(0xC4))},
        {"\xC4\xD6\xDC\x20\xDF", QString(QChar(0x156)) + QChar(0x6A0)},
        {"a\x95" "b", QStringLiteral("a") + QChar(0x95) + u'b'},
        {"\xFF\xFF\xFF\xFF", QString()},
        {"\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const auto &row : rows) {
        for (int version = 5; version <= 8; ++version) {
            Bits push;
            push.u8(0); // a string
            push.bytes(row.bytes + '\0');
            const QByteArray actions = QByteArray(1, char(0x96)) + char(push.out.size()) + char(0) + push.out
                                       + char(0x26); // Push, Trace
            SwfPlayer p;
            Recorder r;
            r.attach(p);
            ASSERT_TRUE(p.loadBytes(movie(doAction(actions) + showFrame(), 2000, 2000, 1, version)));
            const QString want = version >= 6 ? row.fromSwf6 : codepage::fromAnsi(row.bytes);
            EXPECT_EQ(r.out, QStringList{want}) << "SWF " << version;
        }
    }
}
