// The page written beside a movie: placeholders, switches, size units,
// anchors and the escaping of every value put into it.
#include "ui/main/HtmlTemplate.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vantor;

namespace {
// Each P_ and anchor placeholder stands alone on its line and each E_ placeholder is followed by
// one space. The expected strings below rely on this layout, because a dropped placeholder takes
// its line break or its space with it.
const QString Page = QStringLiteral(
    "<<H_ANCHOR>>\r\n<<B_ANCHOR>>\r\nv=<<VERSION>> w=<<WIDTH>> h=<<HEIGHT>> a=<<ALIGN>> q=<<QUALITY>>\r\n"
    "<<P_PLAY>>\r\n<<P_LOOP>>\r\n<<P_MENU>>\r\n<<P_SCALE>>\r\n<<P_SALIGN>>\r\n<<P_WMODE>>\r\n"
    "<E <<E_PLAY>> <<E_LOOP>> <<E_MENU>> <<E_SCALE>> <<E_SALIGN>> <<E_WMODE>> f=\"<<FILENAME>>\" id=\"<<ID>>\">\r\n");

QString filled(const HtmlPageOptions &o, const QString &anchors = QString(), qint32 version = 6,
               const QString &file = QStringLiteral("movie.swf"))
{
    // FillHTMLTemplate rewrites the text it is given, so each call starts from a fresh copy and
    // Page stays intact for the next test.
    QString text = Page;
    FillHTMLTemplate(text, file, 550, 400, anchors, version, o);
    return text;
}
} // namespace

TEST(FillHTMLTemplate, DefaultsRemoveTheSwitchesThatAreOnWithTheirLineBreaks)
{
    // The whole page is compared, so a leftover blank line or double space fails too. Version 6 is
    // written as 6,0,0,0, and the id is the file name without .swf. Only menu is written, since
    // play and loop are on by default.
    EXPECT_EQ(filled(HtmlPageOptions()),
              QStringLiteral("v=6,0,0,0 w=550 h=400 a= q=high\r\n<PARAM NAME=\"menu\" VALUE=\"false\">\r\n"
                             "<E menu=\"false\" f=\"movie.swf\" id=\"movie\">\r\n"));
}

TEST(FillHTMLTemplate, OptionsAsTheyAreStored)
{
    HtmlPageOptions o;
    o.play = o.loop = false;
    // The menu switch is on here, so its tag must vanish, the reverse of the default page.
    o.menu = true;
    o.scale = QStringLiteral("noscale");
    o.salign = QStringLiteral("tl");
    o.wmode = QStringLiteral("transparent");
    o.align = QStringLiteral("left");
    o.quality = QStringLiteral("best");
    const QString page = filled(o);
    EXPECT_TRUE(page.contains(QStringLiteral("a=left q=best")));
    // One unbroken run: the menu line sits between loop and scale in Page, so this matches only if
    // it went together with its line break. The stored "tl" comes out as "TL".
    EXPECT_TRUE(page.contains(QStringLiteral("<PARAM NAME=\"play\" VALUE=\"false\">\r\n<PARAM NAME=\"loop\" VALUE=\"false\">\r\n"
                                             "<PARAM NAME=\"scale\" VALUE=\"noscale\">\r\n"
                                             "<PARAM NAME=\"salign\" VALUE=\"TL\">\r\n"
                                             "<PARAM NAME=\"wmode\" VALUE=\"transparent\">\r\n")))
        << qPrintable(page);
    EXPECT_TRUE(page.contains(QStringLiteral(
        "<E play=\"false\" loop=\"false\" scale=\"noscale\" salign=\"TL\" wmode=\"transparent\" f=")))
        << qPrintable(page);
    // A placeholder not followed by a space stays in the page.
    QString text = QStringLiteral("<<E_PLAY>>\r\n");
    // Play is on by default, so this placeholder would be removed if a space followed it; here a
    // line break does.
    FillHTMLTemplate(text, QStringLiteral("m.swf"), 1, 1, QString(), 6, HtmlPageOptions());
    EXPECT_EQ(text, QStringLiteral("<<E_PLAY>>\r\n"));
}

TEST(FillHTMLTemplate, SizeUnits)
{
    struct Case {
        QString unit;
        QString expected;
    } cases[] = {
        {QString(), QStringLiteral("w=550 h=400")},
        {QStringLiteral("pixel"), QStringLiteral("w=80 h=60")},
        {QStringLiteral("percent"), QStringLiteral("w=80% h=60%")},
        {QStringLiteral("PERCENT"), QStringLiteral("w=80% h=60%")},
        // A unit outside the set is the default: the movie's own size.
        {QStringLiteral("em"), QStringLiteral("w=550 h=400")},
        {QStringLiteral("pixels"), QStringLiteral("w=550 h=400")},
    };
    for (const Case &c : cases) {
        HtmlPageOptions o;
        o.SizeUnit = c.unit;
        // 80 by 60 differs from the movie's 550 by 400, so the output tells which pair was used.
        o.WIDTH = 80;
        o.HEIGHT = 60;
        EXPECT_TRUE(filled(o).contains(c.expected)) << qPrintable(c.unit);
    }
}

TEST(FillHTMLTemplate, AnchorsOnlyFromSwf6WithLabels)
{
    // A tab ends each label, the last one included, so this is three labels and must not give a
    // fourth, empty anchor.
    const QString three = QStringLiteral("a\tb\tc\t");
    const QString page = filled(HtmlPageOptions(), three);
    EXPECT_TRUE(page.startsWith(QStringLiteral("<script language=\"JavaScript\">\r\nfunction flashGetHref()")));
    EXPECT_TRUE(page.contains(QStringLiteral("</script>\r\n<A NAME=a></A>\r\n<A NAME=b></A>\r\n<A NAME=c></A>\r\nv=6")))
        << qPrintable(page);
    // Both anchor placeholders come before "v=" in Page, so a page starting with it has lost both
    // along with their line breaks.
    const QString plain = QStringLiteral("v=");
    EXPECT_TRUE(filled(HtmlPageOptions(), three, 4).startsWith(plain));
    EXPECT_TRUE(filled(HtmlPageOptions(), QString(), 6).startsWith(plain));
    HtmlPageOptions off;
    off.NamedAnchors = false;
    EXPECT_TRUE(filled(off, three, 8).startsWith(plain));
}

TEST(FillHTMLTemplate, EveryValueIsEscapedAndOptionsKeepToTheirSets)
{
    HtmlPageOptions o;
    o.quality = QStringLiteral("\"><script>");
    o.wmode = QStringLiteral("x\" onload=\"y");
    o.align = QStringLiteral("middle");
    // Labels and file name are free text, so they are kept and escaped, while the three options
    // above fall back: quality to high, align to empty, wmode to no tag at all.
    const QString page = filled(o, QStringLiteral("x onmouseover=alert(1)\t<b>\t"), 6, QStringLiteral("a\"&<b>.swf"));
    EXPECT_TRUE(page.contains(QStringLiteral("a= q=high"))) << qPrintable(page);
    EXPECT_FALSE(page.contains(QStringLiteral("wmode")));
    EXPECT_TRUE(page.contains(QStringLiteral("f=\"a&quot;&amp;&lt;b&gt;.swf\" id=\"a&quot;&amp;&lt;b&gt;\"")));
    // These names are quoted, unlike the plain a, b and c above. Without quotes the space would
    // end the value and the rest would become an attribute of its own.
    EXPECT_TRUE(page.contains(QStringLiteral("<A NAME=\"x onmouseover=alert(1)\"></A>\r\n<A NAME=\"&lt;b&gt;\"></A>")))
        << qPrintable(page);
    // The ampersands of the new entities must not be escaped again: "<" gives &lt; and not
    // &amp;lt;.
    EXPECT_EQ(EscapeHtml(QStringLiteral("it's <&>")), QStringLiteral("it&#39;s &lt;&amp;&gt;"));
}

TEST(FillHTMLTemplate, TheShippedTemplateIsAnsiWithCrLfAndEveryPlaceholder)
{
    QFile f(QStringLiteral(VANTOR_PROGRAM_DIR "/template.txt"));
    if (!f.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no program folder laid out";
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("\n\n"));
    // Equal counts mean that no line feed lacks its carriage return.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    QString text = QString::fromLatin1(bytes);
    // Where a line break or space follows the name, it is part of the search, since removal
    // depends on it.
    for (const char *p : {"<<VERSION>>", "<<WIDTH>>", "<<HEIGHT>>", "<<ALIGN>>", "<<QUALITY>>", "<<FILENAME>>", "<<ID>>",
                          "<<P_PLAY>>\r\n", "<<E_PLAY>> ", "<<P_WMODE>>\r\n", "<<E_WMODE>> ", "<<H_ANCHOR>>\r\n",
                          "<<B_ANCHOR>>\r\n"})
        EXPECT_TRUE(text.contains(QLatin1String(p))) << p;
    FillHTMLTemplate(text, QStringLiteral("m.swf"), 320, 240, QString(), 6, HtmlPageOptions());
    EXPECT_FALSE(text.contains(QStringLiteral("<<"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"m.swf\" quality=\"high\" menu=\"false\" WIDTH=\"320\"")));
}
