// Glyph outlines from the installed fonts: stored Windows names resolve to
// the Japanese fonts, metrics come in the cell asked for, and the cubic
// outlines of CFF fonts arrive as quadratics.
#include "platform/GlyphOutlines.h"
#include "TestFiles.h"

#include "SpecialFiles.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

using namespace vantor::fonts;

namespace {
int curvesOfType(const GlyphOutline &g, int type)
{
    int n = 0;
    for (const GlyphPolygon &p : g.polygons)
        for (const GlyphCurve &c : p.curves)
            n += c.type == type;
    return n;
}
} // namespace

TEST(GlyphOutlines, StoredWindowsNamesResolveToTheJapaneseGothic)
{
    const GlyphOutline g = glyphOutline({QString::fromUtf8("ＭＳ ゴシック"), 1024, false, false}, U'あ');
    ASSERT_TRUE(g.fontFound);
    if (!g.fontFile.contains(QLatin1String("ipag")))
        GTEST_SKIP() << "IPA Gothic is not installed: " << g.fontFile.toStdString();
    // The cell is ascent plus descent, larger than the em of a kana's
    // advance.
    EXPECT_EQ(g.ascent + g.descent, 1024);
    EXPECT_EQ(g.cellIncX, 952);
    EXPECT_FALSE(g.polygons.empty());
    EXPECT_GT(curvesOfType(g, 2), 0);
    EXPECT_EQ(curvesOfType(g, 3), 0);
    // A blank: no polygons, its advance.
    const GlyphOutline space = glyphOutline({QStringLiteral("IPAGothic"), 1024, false, false}, U' ');
    EXPECT_TRUE(space.polygons.empty());
    EXPECT_EQ(space.cellIncX, 476);
    // Twice the cell, twice the metrics.
    const GlyphOutline big = glyphOutline({QStringLiteral("IPAGothic"), 2048, false, false}, U'あ');
    EXPECT_EQ(big.cellIncX, 1904);
    EXPECT_NEAR(big.polygons[0].start.x, 2 * g.polygons[0].start.x, 1e-6);
}

TEST(GlyphOutlines, SynthesisedBoldAndItalicChangeTheOutline)
{
    const GlyphOutline plain = glyphOutline({QStringLiteral("IPAGothic"), 1024, false, false}, U'l');
    const GlyphOutline bold = glyphOutline({QStringLiteral("IPAGothic"), 1024, true, false}, U'l');
    const GlyphOutline italic = glyphOutline({QStringLiteral("IPAGothic"), 1024, false, true}, U'l');
    ASSERT_FALSE(plain.polygons.empty());
    EXPECT_GT(bold.blackBoxX, plain.blackBoxX);
    EXPECT_GT(bold.cellIncX, plain.cellIncX);
    EXPECT_GT(italic.blackBoxX, plain.blackBoxX);
    EXPECT_EQ(italic.cellIncX, plain.cellIncX);
}

TEST(GlyphOutlines, CubicOutlinesBecomeClosedQuadratics)
{
    const GlyphOutline g = glyphOutline({QStringLiteral("Cantarell"), 1024, false, false}, U'O');
    if (!g.fontFile.endsWith(QLatin1String(".otf")))
        GTEST_SKIP() << "no CFF font installed";
    ASSERT_EQ(g.polygons.size(), 2u);
    for (const GlyphPolygon &p : g.polygons) {
        ASSERT_FALSE(p.curves.empty());
        for (const GlyphCurve &c : p.curves) {
            EXPECT_TRUE(c.type == 1 || c.type == 2);
            if (c.type == 2)
                EXPECT_EQ(c.points.size(), 2u);
        }
        // Each curve starts where the last ended; the outline closes on the
        // start (CFF contours end on it or one line away).
        const GlyphPoint end = p.curves.back().points.back();
        const double gap = std::hypot(end.x - p.start.x, end.y - p.start.y);
        EXPECT_LT(gap, 300.0);
    }
    EXPECT_GT(curvesOfType(g, 2), 8);
    // The quadratics stay on the round letter: every on-curve point lies
    // within the glyph's box.
    for (const GlyphPolygon &p : g.polygons)
        for (const GlyphCurve &c : p.curves) {
            const GlyphPoint q = c.points.back();
            EXPECT_GE(q.x, g.originX - 1);
            EXPECT_LE(q.x, g.originX + g.blackBoxX + 1);
            EXPECT_LE(q.y, g.originY + 1);
            EXPECT_GE(q.y, g.originY - g.blackBoxY - 1);
        }
}

TEST(GlyphOutlines, AnUnknownFaceGetsASubstitute)
{
    const GlyphOutline g = glyphOutline({QStringLiteral("No Such Face At All"), 1024, false, false}, U'A');
    EXPECT_TRUE(g.fontFound);
    EXPECT_FALSE(g.polygons.empty());
}

// A font file is read through the bounded reader of outside files: what is
// no regular file, or more than any font, gives no face and says why, and
// never holds the caller up.
TEST(GlyphOutlines, FontFilesThatAreNoRegularFilesAreRefusedWithTheirReason)
{
    vantor::test::SpecialFiles files;
    ASSERT_TRUE(files.ready());
    const QString pipe = files.pipe(QStringLiteral("pipe.ttf"));
    const QString zero = files.zeroLink(QStringLiteral("zero.ttf"));
    ASSERT_FALSE(pipe.isEmpty());
    ASSERT_FALSE(zero.isEmpty());
    const QString huge = files.folder() + QStringLiteral("/huge.ttf");
    {
        // Sparse: past the limit without taking the disk.
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxFontFileBytes + 1));
    }
    struct Case {
        QString file;
        const char *reason;
    };
    const Case cases[] = {
        {pipe, "通常のファイルではありません。"},
        {zero, "通常のファイルではありません。"},
        {huge, "ファイルが大きすぎます。"},
        {files.folder() + QStringLiteral("/missing.ttf"), "ファイルが見つかりません。"},
    };
    for (const Case &c : cases) {
        GlyphOutline g;
        EXPECT_TRUE(files.finishes([&] { g = glyphOutlineInFile(c.file, 0, {QString(), 1024, false, false}, U'A'); }))
            << c.file.toStdString();
        EXPECT_FALSE(g.fontFound) << c.file.toStdString();
        EXPECT_EQ(g.fontRefusal, QString::fromUtf8(c.reason)) << c.file.toStdString();
        EXPECT_TRUE(g.polygons.empty());
    }
}

TEST(GlyphOutlines, AFileThatIsNoFontIsRefused)
{
    vantor::test::SpecialFiles files;
    ASSERT_TRUE(files.ready());
    const QString path = files.folder() + QStringLiteral("/text.ttf");
    vantor::testing::writeTestFile(path, "not a font at all\n");
    const GlyphOutline g = glyphOutlineInFile(path, 0, {QString(), 1024, false, false}, U'A');
    EXPECT_FALSE(g.fontFound);
    EXPECT_EQ(g.fontRefusal, QStringLiteral("フォントファイルとして読み込めません。"));
}

// The bytes handed to the font engine stay with the face: a real font read
// that way renders, again and again from the face kept.
TEST(GlyphOutlines, ARealFontReadAsBytesRenders)
{
    const GlyphOutline resolved = glyphOutline({QStringLiteral("IPAGothic"), 1024, false, false}, U'A');
    ASSERT_TRUE(resolved.fontFound);
    EXPECT_TRUE(resolved.fontRefusal.isEmpty());
    for (int round = 0; round < 2; ++round) {
        const GlyphOutline g =
            glyphOutlineInFile(resolved.fontFile, 0, {QString(), 1024, false, false}, round ? U'B' : U'A');
        ASSERT_TRUE(g.fontFound);
        EXPECT_TRUE(g.fontRefusal.isEmpty());
        EXPECT_FALSE(g.polygons.empty());
        EXPECT_GT(g.cellIncX, 0);
        EXPECT_EQ(g.ascent + g.descent, 1024);
        if (round == 0) {
            EXPECT_EQ(g.polygons.size(), resolved.polygons.size());
            EXPECT_EQ(g.cellIncX, resolved.cellIncX);
        }
    }
}

// The face names of a request take the files the painter would draw them
// with: Windows names their metric twins in the style asked, a stored
// Japanese name the face the alias table gives it, an unknown name
// fontconfig's default.
TEST(GlyphOutlines, FaceNamesTakeTheirFontFiles)
{
    struct Row {
        const char *face;
        bool bold, italic;
        const char *file; // the file's name, links followed
    } rows[] = {
        {"Arial", false, false, "LiberationSans-Regular.ttf"},
        {"Arial", true, false, "LiberationSans-Bold.ttf"},
        {"Times New Roman", false, true, "LiberationSerif-Italic.ttf"},
        {"Courier New", true, true, "LiberationMono-BoldItalic.ttf"},
        {"ＭＳ ゴシック", false, false, "ipag.ttf"},
        {"No Such Face At All", false, false, "DejaVuSans.ttf"},
    };
    int asked = 0;
    for (const Row &r : rows) {
        const GlyphOutline g = glyphOutline({QString::fromUtf8(r.face), 1024, r.bold, r.italic}, U'A');
        ASSERT_TRUE(g.fontFound) << r.face;
        const QString name = QFileInfo(g.fontFile).fileName();
        const bool familyThere = name.startsWith(QString::fromUtf8(r.file).section(QLatin1Char('-'), 0, 0)
                                                     .section(QLatin1Char('.'), 0, 0));
        if (!familyThere)
            continue; // another machine's fonts
        ++asked;
        EXPECT_EQ(name, QString::fromUtf8(r.file)) << r.face << (r.bold ? " bold" : "") << (r.italic ? " italic" : "");
    }
    if (asked == 0)
        GTEST_SKIP() << "neither the Liberation, IPA nor DejaVu fonts are installed";
}
