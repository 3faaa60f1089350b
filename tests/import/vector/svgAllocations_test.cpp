// How many heap blocks reading an SVG document asks for: the scanner reads
// the names of tags and attributes as views of the document, so that a tag
// costs the strings the reader keeps (an id, a value), not one string per
// name read on every pass. Every block a reader asks for is one more record
// a memory checker keeps for the life of the process, so a count per tag
// that does not grow is what keeps long runs of many documents flat.
#include "VectorTestUtil.h"

#include "import/vector/SvgNamespaces.h"
#include "import/vector/SvgScan.h"

#include <atomic>
#include <cstdlib>
#include <set>
#include <vector>

// The blocks asked of malloc (operator new included), counted here in
// builds without a memory checker, which has its own malloc.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOR_OWN_MALLOC 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VANTOR_OWN_MALLOC 1
#endif

namespace {
std::atomic<long long> g_blocks{0};
}

#ifndef VANTOR_OWN_MALLOC
extern "C" void *__libc_malloc(std::size_t size);
extern "C" void *malloc(std::size_t size) noexcept
{
    g_blocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
#endif

namespace vantor {
using namespace test;

namespace {

bool blocksCounted()
{
#ifdef VANTOR_OWN_MALLOC
    return false;
#else
    return true;
#endif
}

// The blocks `work` asks for.
template <typename Work>
long long blocksOf(Work &&work)
{
    const long long before = g_blocks.load();
    work();
    return g_blocks.load() - before;
}

// A start tag with many attributes whose names the reader knows.
const QString kRectTag = QStringLiteral(
    "<rect id=\"r\" x=\"1\" y=\"2\" width=\"30\" height=\"40\" rx=\"2\" ry=\"3\" fill=\"red\" stroke=\"blue\" "
    "stroke-width=\"2\" opacity=\"0.5\" transform=\"translate(1 2)\" style=\"fill-opacity:0.5\"/>");
constexpr int kRectAttributes = 13;

// A document of `count` such shapes inside groups.
QString manyShapes(int count)
{
    QString text = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">");
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("<g opacity=\"1\">") + kRectTag + QStringLiteral("</g>");
    return text + QStringLiteral("</svg>");
}

} // namespace

TEST(SvgAllocations, TheNamesOfKnownTagsAndAttributesAreNoNewStrings)
{
    // Every name read from many documents, all kept: a known name is the
    // one string of its table, however often and from whatever text it is
    // read; another name is a string of its own with the same text.
    std::vector<QString> names;
    for (int k = 0; k < 50; ++k) {
        const QString text = QStringLiteral("<g><path d=\"M0 0\" stroke-width=\"%1\"/></g>").arg(k);
        int pos = 0;
        for (QString tag = NextSvgTag(text, pos); !tag.isEmpty(); tag = NextSvgTag(text, pos)) {
            names.push_back(tag);
            QString value;
            for (;;) {
                names.push_back(ReadSvgAttribute(text, pos, value));
                if (names.back() == QLatin1String(">") || names.back() == QLatin1String("/>"))
                    break;
            }
        }
    }
    std::set<const QChar *> storage;
    std::set<QString> distinct;
    for (const QString &n : names) {
        storage.insert(n.constData());
        distinct.insert(n);
    }
    // g, path, d, stroke-width, /g, the signs "/>" and ">".
    EXPECT_EQ(distinct, (std::set<QString>{QStringLiteral("g"), QStringLiteral("path"), QStringLiteral("d"),
                                            QStringLiteral("stroke-width"), QStringLiteral("/g"),
                                            QStringLiteral("/>"), QStringLiteral(">")}));
    EXPECT_EQ(storage.size(), distinct.size()) << names.size() << " names read";

    // A name the reader does not know reads as it stands, and a short one
    // met again is the string made the first time.
    const QString unknown = QStringLiteral("<my-shape my-colour=\"1\"/>");
    int pos = 0;
    const QString first = NextSvgTag(unknown, pos);
    EXPECT_EQ(first, QStringLiteral("my-shape"));
    QString value;
    EXPECT_EQ(ReadSvgAttribute(unknown, pos, value), QStringLiteral("my-colour"));
    EXPECT_EQ(value, QStringLiteral("1"));
    const QString other = QStringLiteral("<g/><my-shape/>");
    pos = 4;
    const QString again = NextSvgTag(other, pos);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again.constData(), first.constData());
    // A long one is copied each time, so that no long text is kept.
    const QString longName = QStringLiteral("<") + QString(200, QLatin1Char('q')) + QStringLiteral("/>");
    int p1 = 0, p2 = 0;
    const QString long1 = NextSvgTag(longName, p1), long2 = NextSvgTag(longName, p2);
    EXPECT_EQ(long1, QString(200, QLatin1Char('q')));
    EXPECT_NE(long1.constData(), long2.constData());
}

TEST(SvgAllocations, ScanningATagCostsTheStringsItKeepsOnly)
{
    if (!blocksCounted())
        GTEST_SKIP() << "the memory checker keeps its own count of blocks";
    const struct {
        const char *what;
        std::function<void()> work;
        long long most;
    } cases[] = {
        // The tag's name and the sign that ends it: nothing made.
        {"next tag", [] { int pos = 0; (void)NextSvgTag(kRectTag, pos); }, 0},
        // An id looked for among the attributes: its value only.
        {"id", [] { (void)GetSvgIdAttribute(kRectTag, 5); }, 1},
        // Every attribute read: no name, and the values refill one string
        // (a longer one takes a new block), so fewer blocks than values.
        {"attributes",
         [] {
             int pos = 5;
             QString value;
             while (ReadSvgAttribute(kRectTag, pos, value) != QLatin1String("/>")) {
             }
         },
         kRectAttributes - 1},
    };
    for (const auto &c : cases) {
        c.work(); // whatever is made once, the first time
        EXPECT_LE(blocksOf(c.work), c.most) << c.what;
    }
}

TEST(SvgAllocations, NamespacesAreMappedWithoutAStringPerTag)
{
    if (!blocksCounted())
        GTEST_SKIP() << "the memory checker keeps its own count of blocks";
    long long blocks[2] = {};
    int k = 0;
    for (const int shapes : {100, 800}) {
        QString text = manyShapes(shapes);
        (void)blocksOf([&] { QString warm = text; NormaliseSvgNamespaces(warm, 0); });
        blocks[k++] = blocksOf([&] { EXPECT_TRUE(NormaliseSvgNamespaces(text, 0)); });
    }
    // Eight times the tags: the output grows, the count of blocks does not.
    EXPECT_LE(blocks[1], blocks[0] + 16) << blocks[0] << " then " << blocks[1];
}

TEST(SvgAllocations, ADocumentCostsABoundedNumberOfBlocksPerShape)
{
    if (!blocksCounted())
        GTEST_SKIP() << "the memory checker keeps its own count of blocks";
    VectorFiles files;
    long long perShape[2] = {};
    int k = 0;
    for (const int shapes : {100, 800}) {
        const QString path = files.write(QStringLiteral("shapes.svg"), manyShapes(shapes).toUtf8());
        clsVector warm;
        ASSERT_TRUE(warm.LoadFromFile(path));
        clsVector v;
        const long long blocks = blocksOf([&] { EXPECT_TRUE(v.LoadFromFile(path)); });
        EXPECT_EQ(v.inVector()->colShapeData->Count(), shapes);
        perShape[k++] = blocks / shapes;
    }
    // What a shape costs does not depend on how many there are.
    EXPECT_LE(perShape[1], perShape[0] + 1) << perShape[0] << " then " << perShape[1];
}

} // namespace vantor
