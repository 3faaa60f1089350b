// The HTML of text fields as Flash Player reads and writes it: paragraphs
// and breaks, white space between tags, font attributes and colours, the
// nesting of the tags written back for runs that differ.
#include "player/SwfHtmlText.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

SwfTextFormat base()
{
    SwfTextFormat f = SwfTextFormat::defaults();
    f.font = QStringLiteral("Sans");
    f.size = 6;
    return f;
}

QString font(const char *inner, const char *attrs = "FACE=\"Sans\" SIZE=\"6\" COLOR=\"#000000\"")
{
    return QStringLiteral("<FONT %1 LETTERSPACING=\"0\" KERNING=\"0\">%2</FONT>")
        .arg(QLatin1String(attrs), QLatin1String(inner));
}

QString para(const QString &inner)
{
    return QStringLiteral("<P ALIGN=\"LEFT\">") + inner + QStringLiteral("</P>");
}

// Html read into a multiline field, where paragraphs and breaks start lines.
SwfHtmlText::Options multiline()
{
    SwfHtmlText::Options o;
    o.multiline = true;
    return o;
}

} // namespace

TEST(SwfHtmlText, ReadsParagraphsBreaksAndWhiteSpace)
{
    const struct {
        const char *html, *text;
    } cases[] = {
        {" <b>test</b> <b>test</b> ", "testtest"}, // white space alone between tags goes
        {"test\ntest", "test\rtest"},
        {"<p>a</p><p>b</p>", "a\rb\r"},
        {"<p>test<b></b><p>test</p></p>", "testtest\r"}, // only the outermost P ends a paragraph
        {"line 1 <br> line 2", "line 1 \r line 2"},
        {"text<li>a<li>b</li>c</li>d", "text\ra\rb\rc\rd"},
        {"a &lt;&amp;&gt; &quot;b&apos; &#65;&#x42;", "a <&> \"b' AB"},
        {"<unknown>x</unknown><!-- note -->y", "xy"},
    };
    for (const auto &c : cases) {
        const SwfHtmlText::Result r = SwfHtmlText::parse(QString::fromUtf8(c.html), base(), multiline());
        EXPECT_EQ(r.text, QString::fromUtf8(c.text)) << c.html;
        EXPECT_EQ(r.formats.size(), r.text.size()) << c.html;
    }
}

TEST(SwfHtmlText, WhiteSpaceThatIsAllItsElementHoldsStaysFromSwf9)
{
    const struct {
        const char *html;
        int version;
        const char *text;
    } cases[] = {
        {"a<b> </b>b", 8, "ab"},
        {"a<b> </b>b", 9, "a b"},
        {"a<font face=\"Sans\"><b> </b></font>b", 15, "a b"},
        {"<b>a</b> <b>b</b>", 15, "ab"},       // between two elements it still goes
        {"a<b>\n</b>b", 15, "ab"},              // a line end alone is the html's own layout
        {"a<b> <i>x</i></b>b", 15, "axb"},       // not all the element holds
    };
    for (const auto &c : cases) {
        SwfHtmlText::Options o;
        o.version = c.version;
        const SwfHtmlText::Result r = SwfHtmlText::parse(QString::fromUtf8(c.html), base(), o);
        EXPECT_EQ(r.text, QString::fromUtf8(c.text)) << c.html << " in SWF " << c.version;
    }
}

TEST(SwfHtmlText, ReadsFontAttributesAsFlashPlayerDoes)
{
    const struct {
        const char *value;
        double color;
    } colors[] = {{"#202020", 0x202020}, {"202020", -1}, {"#2345678", 0x345678}, {"#abfg", 0xabf},
                  {"# 234567", 0x234567}, {"#g1", -1},     {"#", -1}};
    for (const auto &c : colors) {
        const auto v = SwfHtmlText::parseColor(QString::fromLatin1(c.value));
        EXPECT_EQ(v.value_or(-1), c.color) << c.value;
    }
    const struct {
        const char *value;
        double size;
    } sizes[] = {{"+1", 13}, {"-2", 10}, {"1.9", 1}, {"256", 127}, {"0", 1}, {"x", -1}, {"+", -1}};
    for (const auto &s : sizes)
        EXPECT_EQ(SwfHtmlText::parseSize(QString::fromLatin1(s.value), 12).value_or(-1), s.size) << s.value;
}

TEST(SwfHtmlText, WritesEachParagraphWithNestedRuns)
{
    const struct {
        const char *html;
        QString written;
    } cases[] = {
        {"", QString()},
        {"hello <b>bold</b> world", para(font("hello <B>bold</B> world"))},
        {"<u><i><b>x</b></i></u>", para(font("<B><I><U>x</U></I></B>"))},
        {"a<font size=\"12\">b<font color=\"#ff0000\">c</font></font>d",
         para(font("a<FONT SIZE=\"12\">b<FONT COLOR=\"#FF0000\">c</FONT></FONT>d"))},
        {"<b>a<font color=\"#010101\">b</font></b>",
         para(font("<B>a</B><FONT COLOR=\"#010101\"><B>b</B></FONT>"))},
        {"<p align=\"right\">r</p>x", QStringLiteral("<P ALIGN=\"RIGHT\">") + font("r") + "</P>" + para(font("x"))},
        {"<li>x</li>", QStringLiteral("<LI>") + font("x") + "</LI>"},
        {"<textformat leftmargin=\"5\" leading=\"2\">x</textformat>",
         QStringLiteral("<TEXTFORMAT LEFTMARGIN=\"5\" LEADING=\"2\">") + para(font("x")) + "</TEXTFORMAT>"},
        {"<a href=\"u\" target=\"t\">&lt;x&gt;</a>", para(font("<A HREF=\"u\" TARGET=\"t\">&lt;x&gt;</A>"))},
        {"<font color=\"#010101\">x<b><br></b></font>",
         para(font("x<B></B>", "FACE=\"Sans\" SIZE=\"6\" COLOR=\"#010101\""))},
    };
    for (const auto &c : cases) {
        const SwfHtmlText::Result r = SwfHtmlText::parse(QString::fromUtf8(c.html), base(), multiline());
        EXPECT_EQ(SwfHtmlText::write(r.text, r.formats), c.written) << c.html;
    }
}

TEST(SwfHtmlText, AParagraphEndsWithTheFormatItsLastPBeganWith)
{
    // The break closing a P has the paragraph format of the P opened last,
    // one inside it too: inside an LI that brings the bullet along.
    const QString li = QStringLiteral("<LI>") + font("test") + "</LI>";
    const QString emptyLi = QStringLiteral("<LI>") + font("") + "</LI>";
    const struct {
        const char *html;
        QString written;
    } cases[] = {
        {"<p><li>test</li></p>", li + para(font(""))},
        {"<p><li><p>test</p></li></p>", li + emptyLi},
        {"<p><li><p><li>test</li></p></li></p>", li + emptyLi + emptyLi},
        {"<p align=\"right\">t<li></li></p>", QStringLiteral("<P ALIGN=\"RIGHT\">") + font("t") + "</P>" + emptyLi
                                                  + "<P ALIGN=\"RIGHT\">" + font("") + "</P>"},
    };
    for (const auto &c : cases) {
        const SwfHtmlText::Result r = SwfHtmlText::parse(QString::fromUtf8(c.html), base(), multiline());
        EXPECT_EQ(SwfHtmlText::write(r.text, r.formats), c.written) << c.html;
    }
}

TEST(SwfHtmlText, CondensedWhiteSpaceAndStyles)
{
    SwfHtmlText::Options o;
    o.condenseWhite = true;
    EXPECT_EQ(SwfHtmlText::parse(QStringLiteral("  a \n\n b  <b> c</b>"), base(), o).text, QStringLiteral("a b c"));
    o.condenseWhite = false;
    o.style = [](const QString &element, const QString &cls) -> std::optional<SwfTextFormat> {
        SwfTextFormat f;
        if (element == QLatin1String("span") && cls == QLatin1String("red"))
            f.color = 0xFF0000;
        else
            return std::nullopt;
        return f;
    };
    const SwfHtmlText::Result r = SwfHtmlText::parse(QStringLiteral("a<span class=\"red\">b</span>"), base(), o);
    ASSERT_EQ(r.formats.size(), 2);
    EXPECT_EQ(r.formats[0].color, 0);
    EXPECT_EQ(r.formats[1].color, 0xFF0000);
}

TEST(SwfHtmlText, DeepOrLongInputEndsCleanly)
{
    QString deep;
    for (int i = 0; i < 10000; ++i)
        deep += QStringLiteral("<b><font size=\"+1\">");
    deep += QStringLiteral("x<");
    const SwfHtmlText::Result r = SwfHtmlText::parse(deep, base(), {});
    EXPECT_EQ(r.text, QStringLiteral("x"));
    EXPECT_FALSE(SwfHtmlText::write(r.text, r.formats).isEmpty());
}

TEST(SwfHtmlText, EntitiesAreReadAsFlashPlayerReadsThemInHtmlText)
{
    // Named entities in any case; hex numbers by their last four digits
    // (after a lower-case x) and decimal ones by their last sixteen; a
    // number that is no character stands for nothing; anything else stays
    // as it stands. XML's own reading keeps to the names as written.
    struct Case {
        const char *html, *text;
    } cases[] = {
        {"&AMP;&Lt;&gt;", "&<>"},
        {"&#65;&#x42;", "AB"},
        {"&#x10043;", "C"},
        {"&#0000000000000000068;", "D"},
        {"&#X45;", "&#X45;"},
        {"&#xD800;x", "x"},
        {"&bogus; & b;", "&bogus; & b;"},
        {"&x&amp;", "&x&"},
        {"&#;", "&#;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SwfHtmlText::parse(QString::fromUtf8(c.html), base(), {}).text, QString::fromUtf8(c.text)) << c.html;
    EXPECT_EQ(SwfHtmlText::parse(QStringLiteral("&#128512;"), base(), {}).text, QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(SwfHtmlText::unescaped(QStringLiteral("&AMP;&#X41;")), QStringLiteral("&AMP;A"));
}

TEST(SwfHtmlText, AFieldOnOneLineTakesNoBreaksFromParagraphsUpFromSwf7)
{
    // In a field on one line P, LI and BR break nothing from SWF 7 on; SBR
    // always breaks; up to SWF 6 every field reads html as a multiline one.
    struct Case {
        const char *html, *swf7, *swf6;
    } cases[] = {
        {"<p>a</p><p>b</p>", "ab", "a\rb\r"},
        {"line 1 <br> line 2", "line 1  line 2", "line 1 \r line 2"},
        {"text<li>a</li>b", "textab", "text\ra\rb"},
        {"a<sbr>b", "a\rb", "a\rb"},
    };
    for (const Case &c : cases)
        for (int version : {6, 7, 8}) {
            SwfHtmlText::Options o;
            o.version = version;
            EXPECT_EQ(SwfHtmlText::parse(QString::fromUtf8(c.html), base(), o).text,
                      QString::fromUtf8(version <= 6 ? c.swf6 : c.swf7))
                << version << " " << c.html;
        }
}
