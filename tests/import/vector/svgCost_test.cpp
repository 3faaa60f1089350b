// What reading an SVG document costs: every attribute read stays inside its
// own tag, so the scanner's work grows with the document, however its tags
// are broken; the uses a document expands may cost a bounded multiple of
// its length; and a document refused as a whole is reported with its own
// reason.
#include "VectorTestUtil.h"

#include "foundation/LoadRefusal.h"
#include "import/vector/SVGReader.h"
#include "import/vector/SvgScan.h"

namespace vantor {
using namespace test;

namespace {

// The scanner's work reading the document at path, in characters.
qint64 attributeWorkOf(const QString &path, bool *read = nullptr)
{
    const qint64 before = SvgAttributeReadWork();
    clsVector v;
    const bool ok = v.LoadFromFile(path);
    if (read)
        *read = ok;
    return SvgAttributeReadWork() - before;
}

// Sibling tags whose values are never closed: each one's quote used to run
// into the next tag.
QByteArray unclosedValues(int tags)
{
    QByteArray body = "<svg width=\"100\" height=\"100\">";
    for (int i = 0; i < tags; ++i)
        body += "<g id=\"g" + QByteArray::number(i) + " transform=\"translate(1 1) <use xlink:href=\"#g" +
                QByteArray::number(i) + " x=1 </g>";
    return body + "<rect width=\"5\" height=\"5\"/></svg>";
}

// Sibling tags without a single quote before one far away at the end.
QByteArray quotesFarAway(int tags)
{
    QByteArray body = "<svg width=\"100\" height=\"100\">";
    for (int i = 0; i < tags; ++i)
        body += "<g id=g" + QByteArray::number(i) + " fill=red stroke=blue></g>";
    return body + "<rect width=\"5\" height=\"5\"/></svg>";
}

// Uses of uses inside symbols, broken tags among them: each level draws
// the one below four times.
QByteArray nestedUses(int levels, bool broken)
{
    QByteArray body = "<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"100\" height=\"100\"><defs>"
                      "<symbol id=\"s0\"><rect width=\"10\" height=\"10\" rx=\"3\" stroke=\"blue\" "
                      "stroke-width=\"4\"/></symbol>";
    for (int i = 1; i <= levels; ++i) {
        body += "<symbol id=\"s" + QByteArray::number(i) + "\">";
        if (broken)
            body += "<use transform=\"translate(1 1) <g fill=\"red ";
        for (int k = 0; k < 4; ++k)
            body += "<use xlink:href=\"#s" + QByteArray::number(i - 1) + "\" x=\"" + QByteArray::number(k) + "\"/>";
        body += "</symbol>";
    }
    return body + "</defs><use xlink:href=\"#s" + QByteArray::number(levels) + "\"/></svg>";
}

// `uses` uses of a symbol whose shape's values are unquoted, then `tail`
// more such shapes: every use reads the shape's tag again, and that read
// used to look for a quote through the rest of the document.
QByteArray usedBrokenTag(int uses, int tail)
{
    QByteArray body = "<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"100\" height=\"100\">";
    for (int i = 0; i < uses; ++i)
        body += "<use xlink:href=\"#s\" x=\"" + QByteArray::number(i % 90) + "\"/>";
    body += "<defs><symbol id=\"s\"><rect width=5 height=5/></symbol></defs>";
    for (int i = 0; i < tail; ++i)
        body += "<rect x=1 y=1 width=2 height=2/>";
    return body + "</svg>";
}

} // namespace

TEST(SvgScan, AnAttributeReadNeverLeavesItsTag)
{
    const struct {
        const char *text;
        const char *name;
        const char *value;
        int end; // where the read leaves pos
    } cases[] = {
        {" a=\"1\" b=\"2\">", "a", "1", 6},
        {" a = '1' >", "a", "1", 8},
        {" a=\"1<g b=\"2\">", "a", "1", 5},  // unclosed: ends with its tag
        {" a=1 b=\"2\">", "a", "", 3},       // unquoted: no value
        {" a b=\"2\">", "a", "", 2},         // no "=": no value
        {" a<g b=\"2\">", "a", "", 2},
        {" <g b=\"2\">", ">", "", 1},       // a tag that was never closed ends at the next
        {" a>", "a", "", 2},
        {" a/>", "a", "", 2},
        {" />", "/>", "", 3},
    };
    for (const auto &c : cases) {
        const QString t = QString::fromLatin1(c.text);
        int pos = 0;
        QString value = QStringLiteral("old");
        const QString name = ReadSvgAttribute(t, pos, value);
        EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.text;
        EXPECT_EQ(value, QString::fromLatin1(c.value)) << c.text;
        EXPECT_EQ(pos, c.end) << c.text;
    }
}

TEST(SvgScan, BrokenTagsCostTheirOwnLengthNotTheRestOfTheDocument)
{
    VectorFiles files;
    for (const auto &make : {unclosedValues, quotesFarAway}) {
        qint64 perCharacter[2] = {};
        int k = 0;
        for (const int tags : {200, 1600}) {
            const QByteArray body = make(tags);
            const qint64 work = attributeWorkOf(files.write(QStringLiteral("broken.svg"), body));
            perCharacter[k++] = work / body.size();
            // Each tag is passed over a few times at most (its ids are
            // indexed, then it is read), never once per tag before it.
            EXPECT_LE(work, 8 * body.size()) << tags << " tags: " << work << " for " << body.size();
        }
        // Eight times the tags, the same work per character.
        EXPECT_LE(perCharacter[1], perCharacter[0] + 1);
    }
}

TEST(SvgScan, ABrokenTagReadAgainByEveryUseCostsItsOwnLength)
{
    VectorFiles files;
    const int uses = 100;
    qint64 work[2] = {};
    qint64 size[2] = {};
    int k = 0;
    for (const int tail : {100, 800}) {
        const QByteArray body = usedBrokenTag(uses, tail);
        size[k] = body.size();
        work[k++] = attributeWorkOf(files.write(QStringLiteral("used.svg"), body));
    }
    // Eight times the shapes after it: the work grows by what the shapes
    // themselves cost, never by the uses times the shapes.
    const qint64 moreText = size[1] - size[0];
    EXPECT_LE(work[1] - work[0], 8 * moreText) << work[0] << " then " << work[1];
    EXPECT_LE(work[1], 8 * size[1]) << work[1] << " for " << size[1];
}

TEST(SvgScan, WhatUsesExpandIsBoundByTheDocumentsLength)
{
    const struct {
        qint64 length;
        qint64 limit;
    } cases[] = {{0, SVGReader::kMinExpansionWork},
                 {1000, SVGReader::kMinExpansionWork},
                 {100000, 100000 * SVGReader::kExpansionWorkPerCharacter},
                 {1 << 20, SVGReader::kMaxExpansionWork}};
    for (const auto &c : cases)
        EXPECT_EQ(SVGReader::expansionLimitFor(c.length), c.limit) << c.length;
}

TEST(SvgScan, ADocumentThatExpandsTooMuchIsRefusedWithItsOwnReason)
{
    VectorFiles files;
    for (const bool broken : {false, true}) {
        // Four levels draw 256 shapes and read; ten would draw a million.
        const QString small = files.write(QStringLiteral("small.svg"), nestedUses(4, broken));
        clsVector fine;
        EXPECT_TRUE(fine.LoadFromFile(small)) << broken;
        const QString huge = files.write(QStringLiteral("huge.svg"), nestedUses(10, broken));
        clsVector refused;
        EXPECT_FALSE(refused.LoadFromFile(huge)) << broken;
        const QString failed = QStringLiteral("ファイルの読み込みに失敗しました。\r\n\r\n") + huge;
        EXPECT_EQ(TakeLoadFailureText(huge), failed + QStringLiteral("\r\n要素が多すぎます。")) << broken;
        // The note belongs to that file and goes with its report.
        EXPECT_EQ(TakeLoadFailureText(huge), failed);
    }
    // Another file's failure keeps the generic text.
    clsVector refused;
    const QString huge = files.write(QStringLiteral("huge.svg"), nestedUses(10, false));
    EXPECT_FALSE(refused.LoadFromFile(huge));
    EXPECT_EQ(TakeLoadFailureText(files.path(QStringLiteral("other.svg"))),
              QStringLiteral("ファイルの読み込みに失敗しました。\r\n\r\n") + files.path(QStringLiteral("other.svg")));
}

} // namespace vantor
