#include "foundation/AppFolder.h"
#include "TestFiles.h"
#include "platform/codepage.h"
#include "ui/script/KeywordList.h"
#include "ui/script/ScriptColors.h"
#include "ui/script/ScriptTokenizer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

KeywordGroups groups(std::initializer_list<std::pair<int, const char *>> words)
{
    KeywordGroups g;
    for (const auto &[group, word] : words)
        g[std::size_t(group - 1)].add(QString::fromUtf8(word));
    return g;
}

// The class of every character, as one string of digits ("0" plain).
std::string classes(const QString &text, const KeywordGroups &g)
{
    std::string out(std::size_t(text.size()), '0');
    for (const ScriptRun &r : ScriptTokenizer::scan(text, g).runs)
        for (int i = r.start; i < r.start + r.length; ++i)
            out[std::size_t(i)] = char('0' + r.scriptClass);
    return out;
}

} // namespace

TEST(ScriptTokenizer, ColoursEachKindOfTextAndLeavesLettersAlone)
{
    const KeywordGroups g = groups({{1, "gotoAndPlay"}, {2, "trace"}});
    struct Case {
        const char *text;
        const char *classes;
    } cases[] = {
        // keyword (group 1 = class 4), number, line comment
        {"gotoandplay(1); // c", "44444444444020001111"},
        // an escaped backslash before the closing quote ends the string there
        {R"(trace("C:\\");x)", "555550333333000"},
        // an escaped quote does not end it
        {R"(a="x\"y";b)", "0033333300"},
        // a quote inside a block comment starts no string; the comment is one run
        {"/* it's */x", "11111111110"},
        // an unclosed block comment stays plain
        {"/* open\nx", "000000000"},
        // two slashes inside a string start no comment
        {"'//'x", "33330"},
        // an unclosed string runs to the end, across lines
        {"\"ab\ncd", "333333"},
        // the point is a delimiter: 3.14 is two numbers; hex forms
        {"3.14 #FF 0x1f 1e5 #include", "20220222022220222000000000"},
        // a slash between two letters ends the first word
        {"trace/trace", "55555055555"},
        // a line comment on the last line runs to the end of the text
        {"x//end", "011111"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(classes(text, g), c.classes) << c.text;
    }
}

TEST(ScriptTokenizer, GroupOneWinsAndLookupsIgnoreCase)
{
    const KeywordGroups g = groups({{1, "Play"}, {3, "play"}, {5, "stop"}});
    EXPECT_EQ(classes(QStringLiteral("PLAY STOP"), g), "444408888");
}

TEST(ScriptTokenizer, RespellingTouchesKeywordsOutsideStringsAndComments)
{
    const KeywordGroups g = groups({{1, "gotoAndPlay"}, {1, "stop"}, {2, "Math"}});
    struct Case {
        const char *text, *respelt;
    } cases[] = {
        {"GOTOANDPLAY(1);", "gotoAndPlay(1);"},
        {"'STOP' \"Stop\" // STOP", "'STOP' \"Stop\" // STOP"},
        {"/* STOP\nSTOP */ STOP", "/* STOP\nSTOP */ stop"},
        {"\"a\\\"STOP\" STOP", "\"a\\\"STOP\" stop"}, // the escaped quote does not end the string
        {"Stopper STOP_ x.STOP MATH.max", "Stopper STOP_ x.stop Math.max"},
        {"\"never closed STOP", "\"never closed STOP"},
        {"", ""},
    };
    for (const Case &c : cases) {
        const QString respelt = ScriptTokenizer::respellKeywords(QString::fromUtf8(c.text), g);
        EXPECT_EQ(respelt, QString::fromUtf8(c.respelt)) << c.text;
    }
    EXPECT_EQ(ScriptTokenizer::respellKeywords(u"STOP", KeywordGroups{}), QStringLiteral("STOP"));
}

TEST(ScriptTokenizer, IncludeOnlyIsOneDirectiveAtTheStart)
{
    const KeywordGroups none;
    ScriptScan s = ScriptTokenizer::scan(u"// lib\n#include \"a.as\" /* x */", none);
    EXPECT_TRUE(s.blIncludeOnly);
    EXPECT_EQ(s.IncludePos, 7);
    s = ScriptTokenizer::scan(u"#FILE 'b.as'", none);
    EXPECT_TRUE(s.blIncludeOnly);
    EXPECT_EQ(s.IncludePos, 0);
    s = ScriptTokenizer::scan(u"stop();\n#include \"a.as\"", none);
    EXPECT_FALSE(s.blIncludeOnly);
    s = ScriptTokenizer::scan(u"#include \"a.as\"\nstop();", none);
    EXPECT_FALSE(s.blIncludeOnly);
    EXPECT_EQ(s.IncludePos, 0);
}

TEST(ScriptTokenizer, NumberTest)
{
    for (const char *yes : {"0", "42", "1e5", "1E10", "#00ff00", "0xFF", "0XaB"})
        EXPECT_TRUE(ScriptTokenizer::isNumber(QString::fromLatin1(yes))) << yes;
    for (const char *no : {"", "#", "0x", "#include", "1e", "x1", "12a", "#GG", "0x123456789"})
        EXPECT_FALSE(ScriptTokenizer::isNumber(QString::fromLatin1(no))) << no;
}

class KeywordFiles : public ::testing::Test {
protected:
    KeywordFiles()
    {
        setProgramFolder(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("keyword/default"));
    }
    ~KeywordFiles() override { setProgramFolder(QString()); }
    void write(const QString &relative, const QString &text)
    {
        vantor::testing::writeTestFile(dir.filePath(relative), codepage::toAnsi(text));
    }
    QTemporaryDir dir;
};

TEST_F(KeywordFiles, NameThenWordsWithoutBlanksOrRepeats)
{
    write(QStringLiteral("keyword/default/keyword1.txt"), QStringLiteral("動作\r\nplay\r\n\r\nPlay\r\nstop\r\n"));
    KeywordList list;
    EXPECT_EQ(LoadKeywordFile(QStringLiteral("keyword1.txt"), list), QStringLiteral("動作"));
    EXPECT_EQ(list.words(), QStringList({QStringLiteral("play"), QStringLiteral("stop")}));
    EXPECT_EQ(list.find(u"PLAY"), QStringLiteral("play"));
    // The user's copy comes first; a missing file gives an empty group.
    write(QStringLiteral("keyword/keyword1.txt"), QStringLiteral("mine"));
    EXPECT_EQ(LoadKeywordFile(QStringLiteral("keyword1.txt"), list), QStringLiteral("mine"));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(LoadKeywordFile(QStringLiteral("keyword4.txt"), list), QString());
}

TEST_F(KeywordFiles, ColourLinesKeepTheirClass)
{
    // Line 2 is unusable: numbers take the text colour, strings keep line 3.
    write(QStringLiteral("keyword/default/color.txt"), QStringLiteral("#00FFFF\r\nnonsense\r\n#ff0000"));
    const ScriptColors c = ScriptColors::load();
    EXPECT_EQ(c.color(1), QColor(0, 255, 255));
    EXPECT_FALSE(c.color(2).has_value());
    EXPECT_EQ(c.colorOr(2, Qt::black), QColor(Qt::black));
    EXPECT_EQ(c.color(3), QColor(255, 0, 0));
    EXPECT_FALSE(c.color(4).has_value());
    // Lines after the eighth are ignored.
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("#0000%1").arg(i, 2, 10, QLatin1Char('0'));
    const ScriptColors many = ScriptColors::fromText(ten.join(QStringLiteral("\r\n")));
    EXPECT_EQ(many.color(8), QColor(0, 0, 7));
    EXPECT_FALSE(many.color(9).has_value());
}

TEST(KeywordFilesShipped, EveryGroupAndEightColours)
{
    const QString folder = QStringLiteral(VANTOR_TEST_DATA "/../../resources/keyword/default/");
    for (int n = 1; n <= 4; ++n) {
        QFile f(folder + QStringLiteral("keyword%1.txt").arg(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.endsWith("\r\n")) << n;
        const QStringList lines = codepage::fromAnsi(bytes).split(QStringLiteral("\r\n"));
        EXPECT_GT(lines.size(), 5) << n;
    }
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("keyword5.txt")));
    QFile colors(folder + QStringLiteral("color.txt"));
    ASSERT_TRUE(colors.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(colors.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 8);
    for (const QString &l : lines)
        EXPECT_TRUE(ScriptColors::parseLine(l).has_value()) << l.toStdString();
}
