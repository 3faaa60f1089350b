#include "foundation/TextEncoding.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"
#include "platform/codepage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;
namespace Code = vantor::TextEncodingCode;

namespace {

QByteArray utf16(const QString &s, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : s) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

QByteArray utf32(const QString &s, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\x00\x00\xFE\xFF", 4) : QByteArray("\xFF\xFE\x00\x00", 4);
    for (char32_t c : s.toUcs4()) {
        const char b[4] = {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF), char(c >> 24)};
        for (int i = 0; i < 4; ++i)
            out.append(b[bigEndian ? 3 - i : i]);
    }
    return out;
}

QByteArray encoded(const QString &s, const char *encoding)
{
    auto b = codepage::encode(s, encoding);
    EXPECT_TRUE(b.has_value()) << encoding;
    return b.value_or(QByteArray());
}

int detect(const QByteArray &bytes, std::uint32_t *flags = nullptr, bool moreFollows = false)
{
    int code = -9;
    std::uint32_t f = 0;
    DetectTextEncodingOfHead(bytes.left(2048), moreFollows || bytes.size() > 2048, code, f);
    if (flags)
        *flags = f;
    return code;
}

// A script with Japanese comments and strings, as includes are.
const QString kScript = QString::fromUtf8("// 日本語のコメント：ひらがな、カタカナ、漢字\r\n"
                                          "var s = \"こんにちは(世界)\";\r\n"
                                          "for (var i = 0; i < 3; i++) { trace(s + i); }\r\n");

} // namespace

TEST(TextEncoding, DetectsAndDecodesRealSamplesInEveryEncoding)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        int code;
    } cases[] = {
        {"ISO-2022-JP", encoded(kScript, "ISO-2022-JP"), Code::JIS},
        {"Shift_JIS", codepage::toAnsi(kScript), Code::ShiftJIS},
        {"EUC-JP", encoded(kScript, "EUC-JP"), Code::EUCJP},
        {"UTF-8", kScript.toUtf8(), Code::UTF8},
        {"UTF-8 BOM", QByteArray("\xEF\xBB\xBF") + kScript.toUtf8(), Code::UTF8},
        {"UTF-16LE", utf16(kScript, false), Code::UTF16},
        {"UTF-16BE", utf16(kScript, true), Code::UTF16},
        {"UTF-32LE", utf32(kScript, false), Code::UTF32},
        {"UTF-32BE", utf32(kScript, true), Code::UTF32},
        {"UTF-7", encoded(kScript, "UTF-7"), Code::UTF7},
    };
    for (const auto &c : cases) {
        std::uint32_t flags = 0;
        EXPECT_EQ(detect(c.bytes, &flags), c.code) << c.name;
        EXPECT_EQ(DecodeTextBytes(c.bytes, c.code, flags), kScript) << c.name;
    }
}

TEST(TextEncoding, SmallSamplesPickTheirCode)
{
    struct Case {
        QByteArray bytes;
        int code;
        std::uint32_t flags;
        const char *text; // UTF-8
    } cases[] = {
        {QByteArray::fromHex("fffe41000d000a00"), Code::UTF16, 0x44, "A\r\n"},
        {QByteArray::fromHex("feff0041000d000a"), Code::UTF16, 0x24, "A\r\n"},
        {QByteArray::fromHex("efbbbf610a"), Code::UTF8, 0x84, "a\r\n"},
        {QByteArray::fromHex("82a0"), Code::ShiftJIS, 0, "あ"},
        {QByteArray::fromHex("a4a2a4a4"), Code::EUCJP, 0, "あい"},
        {QByteArray::fromHex("1b244224221b2842"), Code::JIS, 0, "あ"},
        {QByteArray("+MEI-\r\n"), Code::UTF7, 0, "あ\r\n"},
        {QByteArray::fromHex("e38182"), Code::UTF8, 0, "あ"},
        {QByteArray::fromHex("fffe000041000000"), Code::UTF32, 0x44, "A"},
        {QByteArray::fromHex("0000feff00000041"), Code::UTF32, 0x24, "A"},
        // Half-width katakana by escape and by shift-out.
        {QByteArray::fromHex("1b2849311b2842"), Code::JIS, 0x1004, "ｱ"},
        {QByteArray::fromHex("610e31320f62"), Code::JIS, 0x44, "aｱｲb"},
        // NEC special characters through the Windows table.
        {QByteArray::fromHex("1b24422d211b2842"), Code::JIS, 0, "①"},
        {QByteArray("abc\r\n"), Code::JIS, 0, "abc\r\n"},
        {QByteArray("a\nb"), Code::JIS, 0, "a\r\nb"},
    };
    for (const auto &c : cases) {
        std::uint32_t flags = 0xDEAD;
        EXPECT_EQ(detect(c.bytes, &flags), c.code) << c.bytes.toHex().constData();
        EXPECT_EQ(flags, c.flags) << c.bytes.toHex().constData();
        EXPECT_EQ(DecodeTextBytes(c.bytes, c.code, flags), QString::fromUtf8(c.text)) << c.bytes.toHex().constData();
    }
}

TEST(TextEncoding, PlainAsciiScriptsWithPlusRunsAreNotUtf7)
{
    // Each of these once scored for UTF-7 and lost its "+..." runs.
    const char *scripts[] = {
        "i++;\r\nx = a+b;\r\n",
        "for (i = 0; i < n; i++)\r\n{\r\n  total+=i;\r\n}\r\n",
        "n = n+len\r\n",
        "s = s+count\r\nt = t+1\r\n",
        "a&&b;\r\nc = d&e;\r\n",
    };
    for (const char *s : scripts) {
        const QByteArray bytes(s);
        std::uint32_t flags = 0;
        const int code = detect(bytes, &flags);
        EXPECT_NE(code, Code::UTF7) << s;
        EXPECT_EQ(DecodeTextBytes(bytes, code, flags), NormalizeNewLine(QString::fromLatin1(s))) << s;
    }
    // Real UTF-7 among ASCII "+" runs still wins.
    EXPECT_EQ(detect("i++;\r\n// +MEIwRDBG-\r\n"), Code::UTF7);
}

TEST(TextEncoding, Utf8CutByTheEndOfTheHeadStaysUtf8)
{
    // "日本", ASCII up to byte 2046, then "あ" straddling the 2048-byte head.
    QByteArray bytes = QString::fromUtf8("日本").toUtf8() + QByteArray(2041, 'a');
    bytes += QString::fromUtf8("あいう\r\n").toUtf8();
    ASSERT_GT(bytes.size(), 2048);
    EXPECT_EQ(detect(bytes), Code::UTF8);
    // The same text in Shift_JIS is still judged Shift_JIS.
    QByteArray sjis = codepage::toAnsi(QString::fromUtf8("ああ")) + QByteArray(2046, 'a') + codepage::toAnsi(QString::fromUtf8("あ"));
    EXPECT_EQ(detect(sjis), Code::ShiftJIS);
    // A file that ends inside a sequence is not UTF-8 at all.
    EXPECT_NE(detect(QByteArray("abc\xE3\x81")), Code::UTF8);
}

TEST(TextEncoding, NormalizeNewLine)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"a\nb", "a\r\nb"},         {"a\r\nb\nc", "a\r\nb\nc"}, {"a\rb\nc", "a\r\nb\nc"},
        {"a\rb", "a\r\nb"},         {"abc", "abc"},             {"", ""},
        {"\n\n", "\r\n\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeNewLine(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(TextEncoding, ReadTextFileWithAGivenOrDetectedCode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QString text;
    // Detected.
    EXPECT_TRUE(ReadTextFile(write("euc.as", encoded(kScript, "EUC-JP")), text, Code::Detect));
    EXPECT_EQ(text, kScript);
    // Code 4 given without a mark: little-endian units.
    EXPECT_TRUE(ReadTextFile(write("le.as", QByteArray::fromHex("41000a00")), text, Code::UTF16));
    EXPECT_EQ(text, QStringLiteral("A\r\n"));
    // Code 3 given: the mark is dropped.
    EXPECT_TRUE(ReadTextFile(write("bom.as", QByteArray::fromHex("efbbbf41")), text, Code::UTF8));
    EXPECT_EQ(text, QStringLiteral("A"));
    // Code 5 given: 32-bit units after the mark.
    EXPECT_TRUE(ReadTextFile(write("u32.as", utf32(QStringLiteral("xy"), true)), text, Code::UTF32));
    EXPECT_EQ(text, QStringLiteral("xy"));
    // A UTF-16 mark and nothing else is an empty text, not an error.
    EXPECT_TRUE(ReadTextFile(write("mark.as", QByteArray::fromHex("fffe")), text, Code::Detect));
    EXPECT_TRUE(text.isEmpty());
    // An empty file reads as nothing (after the whole-file read's message).
    auto sink = std::make_shared<RecordingMessageSink>();
    auto previous = setMessageSink(sink);
    text = QStringLiteral("old");
    EXPECT_FALSE(ReadTextFile(write("empty.as", QByteArray()), text, Code::Detect));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(sink->entries.size(), 1u);
    setMessageSink(previous);
    // One variable as path and result.
    QString both = write("same.as", QByteArray("x=1;\n"));
    EXPECT_TRUE(ReadTextFile(both, both, Code::Detect));
    EXPECT_EQ(both, QStringLiteral("x=1;\r\n"));
    // A missing file raises file-not-found.
    try {
        ReadTextFile(dir.filePath(QStringLiteral("none.as")), text, Code::Detect);
        ADD_FAILURE() << "no error";
    } catch (const VantorError &e) {
        EXPECT_EQ(e.number(), ErrNo::FileNotFound);
    }
}

TEST(TextEncoding, AnyBytesDetectAndDecodeWithoutFault)
{
    // Short random heads biased towards the bytes the scorers look at.
    const unsigned char interesting[] = {0x1B, 0x24, 0x28, 0x42, 0x49, 0x0E, 0x0F, '+', '-', '&', 'A', 0x8E, 0x8F,
                                         0xA4, 0xA1, 0xFE, 0xFD, 0xFF, 0xEF, 0xBB, 0xBF, 0xE3, 0xC0, 0x00, '\r', '\n'};
    std::uint32_t seed = 12345;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int n = int(next() % 40);
        for (int i = 0; i < n; ++i)
            bytes.append(char(next() % 3 ? interesting[next() % sizeof interesting] : next() & 0xFF));
        int code = -9;
        std::uint32_t flags = 0;
        DetectTextEncodingOfHead(bytes, round % 2 == 0, code, flags);
        ASSERT_TRUE(code >= 0 && code <= 6) << bytes.toHex().constData();
        for (int c = -1; c <= 7; ++c)
            (void)DecodeTextBytes(bytes, c, flags);
    }
}
