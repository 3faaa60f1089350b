#include "VectorTestUtil.h"

#include "foundation/Compression.h"
#include "foundation/LoadRefusal.h"
#include "swf/clsSWFTFillFocalRadial.h"

#include <QRegularExpression>
#include <cmath>


namespace vantor {
using namespace test;

namespace {

struct SvgResult {
    bool ok = false;
    clsVector v;
};

std::unique_ptr<SvgResult> readSvg(VectorFiles &files, const QString &body, const char *name = "t.svg")
{
    auto r = std::make_unique<SvgResult>();
    r->ok = r->v.LoadFromFile(files.write(QString::fromLatin1(name), body.toUtf8()));
    return r;
}

QString wrap(const QString &content) { return QStringLiteral("<svg width=\"200\" height=\"100\">") + content + QStringLiteral("</svg>"); }

const clsSWFTFillStyle &fill(const clsVector &v, int shape, int n)
{
    return fillStyle(*v.inVector()->ShapeDataTbl(shape), n);
}
const clsSWFTFillLinearRadial &grad(const clsVector &v, int shape, int n)
{
    return gradient(*v.inVector()->ShapeDataTbl(shape), n);
}

} // namespace

TEST(SVGReader, ElementsBecomeShapeRecords)
{
    struct Case {
        const char *content;
        const char *records;
    };
    const Case cases[] = {
        // A filled, stroked polyline path: closed at the end by an unstroked edge.
        {"<path d=\"M 10 10 20 20 30 10\" stroke=\"#000000\"/>",
         "F0:1 L:1 M:200,200 S:400,400 S:600,200 L:0 S:200,200"},
        {"<path d=\"M 0 0 L 10 0 10 10 Z\" fill=\"none\" stroke=\"red\"/>", "F0:0 L:1 M:0,0 S:200,0 S:200,200 S:0,0"},
        {"<path d=\"M 0 0 Q 5 10 10 0 T 20 0\" fill=\"none\" stroke=\"red\"/>",
         "F0:0 L:1 M:0,0 Q:100,200,200,0 Q:300,-200,400,0 L:0 S:0,0"},
        {"<path d=\"m 0 0 q 5 10 10 0 t 10 0\" stroke=\"red\" fill=\"none\"/>",
         "F0:0 L:1 M:0,0 Q:100,200,200,0 Q:300,-200,400,0 L:0 S:0,0"},
        {"<path d=\"M0,0H10V10h-10z\" fill=\"#f80\"/>", "F0:1 L:0 M:0,0 S:200,0 S:200,200 S:0,200 S:0,0"},
        {"<rect x=\"10\" y=\"10\" width=\"20\" height=\"10\" fill=\"#ff0000\" transform=\"translate(5,5)\"/>",
         "F0:1 L:0 M:300,300 S:700,300 S:700,500 S:300,500 S:300,300"},
        {"<g transform=\"scale(2)\"><polygon points=\"0,0 10,0 10,10\" fill=\"blue\"/></g>",
         "F0:1 L:0 M:0,0 S:400,0 S:400,400 S:0,0"},
        {"<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" stroke=\"blue\" stroke-width=\"2\"/>", "F0:0 L:1 M:0,0 S:200,0"},
        {"<defs><path id=\"p\" d=\"M 0 0 L 10 0 L 10 10\" fill=\"red\"/></defs><use xlink:href=\"#p\" x=\"10\" y=\"0\"/>",
         "F0:1 L:0 M:200,0 S:400,0 S:400,200 S:200,0"},
        // Things the reader does not know cost only themselves.
        {"<!-- <path d=\"M 9 9 L 1 1\"/> --><text><path d=\"M 9 9 L 1 1\"/></text><rect width=\"1\" height=\"1\"/>",
         "F0:1 L:0 M:0,0 S:20,0 S:20,20 S:0,20 S:0,0"},
        {"<style><![CDATA[ path { fill: red } ]]></style><rect width=\"1\" height=\"1\" opacity=\"inherit\"/>",
         "F0:1 L:0 M:0,0 S:20,0 S:20,20 S:0,20 S:0,0"},
    };
    VectorFiles files;
    for (const Case &c : cases) {
        const auto r = readSvg(files, wrap(QString::fromUtf8(c.content)));
        ASSERT_TRUE(r->ok) << c.content;
        ASSERT_EQ(r->v.inVector()->colShapeData->Count(), 1) << c.content;
        EXPECT_EQ(dumpShape(r->v, 1).toStdString(), c.records) << c.content;
    }
}

TEST(SVGReader, CubicsAndArcsBecomeQuadratics)
{
    VectorFiles files;
    const auto cubic = readSvg(files, wrap("<g fill=\"none\"><path d=\"M 0 0 C 0 10 10 10 10 0\" stroke=\"red\"/></g>"));
    ASSERT_TRUE(cubic->ok);
    const QStringList parts = dumpShape(cubic->v, 1).split(' ');
    EXPECT_EQ(parts.filter(QStringLiteral("Q:")).size(), 4);
    EXPECT_TRUE(parts.last().endsWith(QStringLiteral(",200,0"))) << dumpShape(cubic->v, 1).toStdString();

    // A half circle of radius 5 from (0, 0) to (10, 0), then a line on from its end.
    const auto arc = readSvg(files, wrap("<g fill=\"none\"><path d=\"M 0 0 A 5 5 0 0 1 10 0 L 20 0\" stroke=\"red\"/></g>"));
    ASSERT_TRUE(arc->ok);
    const auto &recs = *arc->v.inVector()->ShapeDataTbl(1)->inSWFTShapeRecords->colShapeRecords();
    std::vector<const clsSWFTShapeCurveEdge *> curves;
    for (int i = 1; i <= recs.Count(); ++i)
        if (recs.Item(i)->RecordType() == 16)
            curves.push_back(static_cast<const clsSWFTShapeCurveEdge *>(recs.Item(i).get()));
    ASSERT_EQ(curves.size(), 4u);
    EXPECT_EQ(curves[1]->AnchorX, 100);
    EXPECT_EQ(curves[1]->AnchorY, -100);
    EXPECT_EQ(curves[3]->AnchorX, 200);
    EXPECT_EQ(curves[3]->AnchorY, 0);
    ASSERT_EQ(recs.Item(recs.Count())->RecordType(), 17);
    EXPECT_EQ(static_cast<const clsSWFTShapeStraightEdge &>(*recs.Item(recs.Count())).DrawX, 400)
        << dumpShape(arc->v, 1).toStdString();
}

// A smooth curve's first control point is the last curve's last one turned
// about the pen when that curve is of its own kind, and the pen itself after
// anything else: each smooth path draws as the path spelt out.
TEST(SVGReader, SmoothCurvesDrawAsTheCurvesSpeltOut)
{
    VectorFiles files;
    auto drawn = [&](const char *d) {
        const auto r = readSvg(files, wrap(QStringLiteral("<path d=\"%1\" fill=\"none\" stroke=\"red\"/>")
                                                .arg(QString::fromLatin1(d))));
        EXPECT_TRUE(r->ok) << d;
        return r->ok ? dumpShape(r->v, 1).toStdString() : std::string();
    };
    const struct {
        const char *smooth;
        const char *spelt;
    } cases[] = {
        {"M 0 0 C 0 10 10 10 10 0 S 20 -10 20 0", "M 0 0 C 0 10 10 10 10 0 C 10 -10 20 -10 20 0"},
        {"m 0 0 c 0 10 10 10 10 0 s 10 -10 10 0", "M 0 0 C 0 10 10 10 10 0 C 10 -10 20 -10 20 0"},
        {"M 0 0 C 0 10 10 10 10 0 S 20 -10 20 0 30 10 30 0",
         "M 0 0 C 0 10 10 10 10 0 C 10 -10 20 -10 20 0 C 20 10 30 10 30 0"},
        {"M 0 0 L 10 0 S 20 10 20 0", "M 0 0 L 10 0 C 10 0 20 10 20 0"},
        {"M 0 0 Q 5 10 10 0 S 20 10 20 0", "M 0 0 Q 5 10 10 0 C 10 0 20 10 20 0"},
        {"M 0 0 Q 5 10 10 0 T 20 0 T 30 0", "M 0 0 Q 5 10 10 0 Q 15 -10 20 0 Q 25 10 30 0"},
        {"M 0 0 L 10 0 T 20 0", "M 0 0 L 10 0 Q 10 0 20 0"},
        {"M 0 0 C 0 10 10 10 10 0 T 20 0", "M 0 0 C 0 10 10 10 10 0 Q 10 0 20 0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(drawn(c.smooth), drawn(c.spelt)) << c.smooth;
}

TEST(SVGReader, StylesOpacitiesAndLineStyles)
{
    VectorFiles files;
    const auto r = readSvg(files, wrap("<g opacity=\"0.5\" fill=\"lime\"><path d=\"M0 0 L10 0 L10 10\" fill-opacity=\"0.5\" "
                                       "style=\"stroke:#0000ff;stroke-width:2;stroke-linecap:round;stroke-linejoin:round\"/>"
                                       "<rect width=\"10\" height=\"10\" rx=\"2\" stroke=\"red\"/></g>"));
    ASSERT_TRUE(r->ok);
    ASSERT_EQ(r->v.inVector()->colShapeData->Count(), 2);
    EXPECT_EQ(solidColour(*r->v.inVector()->ShapeDataTbl(1), 1), (quint32(64) << 24) | 0x00FF00u);
    const auto s1 = r->v.inVector()->ShapeDataTbl(1);
    const auto &line = *s1->colLineStyles->Item(1);
    EXPECT_EQ(line.Width, 40);
    EXPECT_EQ(line.Color, (quint32(128) << 24) | 0xFF0000u);
    EXPECT_EQ(s1->Ver, 3); // round caps and joins: a plain line style
    // rx rounds the corners of the outline (curves); the joins stay mitred.
    const auto s2 = r->v.inVector()->ShapeDataTbl(2);
    const auto &rl = *s2->colLineStyles->Item(1);
    EXPECT_EQ(rl.JoinStyle, 2);
    EXPECT_EQ(rl.StartCapStyle, 1);
    EXPECT_EQ(rl.EndCapStyle, 1);
    EXPECT_EQ(s2->Ver, 4); // a LINESTYLE2
    EXPECT_TRUE(dumpShape(r->v, 2).contains(QLatin1String("Q:"))) << dumpShape(r->v, 2).toStdString();
}

TEST(SVGReader, LineWidthsAndBoundsOfStrokedShapes)
{
    VectorFiles files;
    // A line's width goes through its transform as a path's does.
    const auto r = readSvg(files, "<svg><line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" stroke=\"red\" stroke-width=\"2\"/>"
                                  "<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" stroke=\"red\" stroke-width=\"2\" "
                                  "transform=\"scale(2)\"/></svg>");
    ASSERT_TRUE(r->ok);
    ASSERT_EQ(r->v.inVector()->colShapeData->Count(), 2);
    EXPECT_EQ(r->v.inVector()->ShapeDataTbl(1)->colLineStyles->Item(1)->Width, 40);
    EXPECT_EQ(r->v.inVector()->ShapeDataTbl(2)->colLineStyles->Item(1)->Width, 80);
    // The shape bounds hold the stroke margin, the edge bounds only the outline.
    const auto &records = *r->v.inVector()->ShapeDataTbl(2)->inSWFTShapeRecords;
    EXPECT_EQ(records.GetShapeBounds(), (SWFRect{-20, -20, 420, 20}));
    EXPECT_EQ(records.GetEdgeBounds(), (SWFRect{0, 0, 400, 0}));
    // Without a size the image is as large as what was drawn, strokes left out.
    EXPECT_EQ(r->v.Width(), 20);
    EXPECT_EQ(r->v.height(), 0);
}

TEST(SVGReader, SizeFromAttributesViewBoxOrShapes)
{
    VectorFiles files;
    const auto centred = readSvg(files, "<svg width=\"400\" height=\"100\" viewBox=\"0 0 100 100\"><rect width=\"100\" height=\"100\"/></svg>");
    ASSERT_TRUE(centred->ok);
    EXPECT_EQ(centred->v.Width(), 400);
    EXPECT_EQ(centred->v.height(), 100);
    EXPECT_EQ(dumpShape(centred->v, 1), "F0:1 L:0 M:3000,0 S:5000,0 S:5000,2000 S:3000,2000 S:3000,0");

    const auto boxOnly = readSvg(files, "<svg viewBox=\"0 0 100 50\"><rect width=\"10\" height=\"10\"/></svg>");
    EXPECT_EQ(boxOnly->v.Width(), 100);
    EXPECT_EQ(boxOnly->v.height(), 50);

    const auto percent = readSvg(files, "<svg width=\"50%\" height=\"100\" viewBox=\"0 0 200 100\"><rect width=\"1\" height=\"1\"/></svg>");
    EXPECT_EQ(percent->v.Width(), 100);

    const auto none = readSvg(files, "<svg><rect width=\"100.05\" height=\"20\"/></svg>");
    ASSERT_TRUE(none->ok);
    EXPECT_EQ(none->v.Width(), 101);
    EXPECT_EQ(none->v.height(), 20);
}

TEST(SVGReader, GradientsBecomeGradientFills)
{
    VectorFiles files;
    const auto r = readSvg(files, wrap(
        "<rect width=\"100\" height=\"50\" fill=\"url(#lin)\"/>"
        "<rect width=\"100\" height=\"50\" fill=\"url(#rad)\"/>"
        "<rect width=\"10\" height=\"10\" fill=\"url(#second)\"/>"
        "<rect width=\"10\" height=\"10\" fill=\"url(#empty)\"/>"
        "<rect width=\"10\" height=\"10\" fill=\"url(#nosuch)\" fill-opacity=\"0.5\"/>"
        "<defs><linearGradient id=\"lin\" spreadMethod=\"reflect\"><stop offset=\"0\" stop-color=\"red\"></stop>"
        "<stop offset=\"50%\" style=\"stop-color:blue;stop-opacity:0.5\"/><stop/></linearGradient>"
        "<radialGradient id=\"rad\" xlink:href=\"#first\"/><linearGradient id=\"first\" xlink:href=\"#lin\"/>"
        "<linearGradient id=\"second\" xlink:href=\"#first\"/><linearGradient id=\"empty\"></linearGradient></defs>"));
    ASSERT_TRUE(r->ok);
    ASSERT_EQ(r->v.inVector()->colShapeData->Count(), 5);
    EXPECT_EQ(fill(r->v, 1, 1).FillMode(), 1);
    // The gradient square carried exactly onto the box: 2000 twips along x
    // for the linear one, centred at its middle.
    const auto &lin = grad(r->v, 1, 1);
    EXPECT_EQ(lin.spreadMode, 1);
    ASSERT_TRUE(lin.blMatrix2);
    EXPECT_EQ(lin.Matrix2, (std::array<int32_t, 6>{4000, 2000, 0, 0, 1000, 0}));
    EXPECT_EQ(lin.ColorPosTbl, (std::vector<uint32_t>{0, 128, 128}));
    EXPECT_EQ(lin.ColorTbl, (std::vector<uint32_t>{0xFF0000FF, 0x80FF0000, 0xFF000000}));

    EXPECT_EQ(fill(r->v, 2, 1).FillMode(), 2);
    // The radial one: an ellipse filling the box, radii 1000 and 500 twips.
    const auto &rad = grad(r->v, 2, 1);
    ASSERT_TRUE(rad.blMatrix2);
    EXPECT_EQ(rad.Matrix2, (std::array<int32_t, 6>{4000, 2000, 0, 0, 1000, 500}));
    EXPECT_EQ(rad.ColorTbl, lin.ColorTbl); // through two links

    EXPECT_EQ(grad(r->v, 3, 1).ColorTbl, lin.ColorTbl);
    // A gradient without stops paints nothing, and so does an unknown one
    // without a fallback colour.
    EXPECT_EQ(dumpShape(r->v, 4).left(9), "F0:0 L:0 ");
    EXPECT_EQ(dumpShape(r->v, 5).left(9), "F0:0 L:0 ");
}

TEST(SVGReader, ValuesAreReadAsAuthorsWriteThem)
{
    // The colour and alpha of a rectangle's fill.
    struct Paint {
        const char *attrs;
        quint32 colour;
    } paints[] = {
        {"fill=\"RED\"", 0xFF0000FFu},
        {"fill=\" green \"", 0xFF008000u},
        {"fill=\"rgb( 0 , 0 , 255 )\"", 0xFFFF0000u},
        {"fill=\"rgb(100%, 0%, 0%)\"", 0xFF0000FFu},
        {"fill=\"url(#missing) blue\"", 0xFFFF0000u},
        {"style=\"fill: /* a note */ red\"", 0xFF0000FFu},
        {"fill=\"red\" opacity=\"5\"", 0xFF0000FFu},       // opacities end at 1 ...
        {"fill=\"red\" fill-opacity=\"-1\"", 0x000000FFu}, // ... and at 0
        {"fill=\"red\" fill-opacity=\" 0.5 \"", 0x800000FFu},
    };
    VectorFiles files;
    for (const Paint &c : paints) {
        const auto r = readSvg(files, wrap(QStringLiteral("<rect width=\"10\" height=\"10\" %1/>").arg(QLatin1String(c.attrs))));
        ASSERT_TRUE(r->ok) << c.attrs;
        EXPECT_EQ(solidColour(*r->v.inVector()->ShapeDataTbl(1), 1), c.colour) << c.attrs;
    }
    // Lengths in their units, at 96 pixels to the inch and a 12 pixel font;
    // a percentage of the viewport (200 x 100 here).
    struct Length {
        const char *width;
        qint32 twips;
    } lengths[] = {{"1em", 240}, {"2ex", 240}, {"10mm", 756}, {"1in", 1920}, {"50%", 2000}, {" 3 ", 60}};
    for (const Length &c : lengths) {
        const auto r = readSvg(files, wrap(QStringLiteral("<rect width=\"%1\" height=\"10\"/>").arg(QLatin1String(c.width))));
        ASSERT_TRUE(r->ok) << c.width;
        EXPECT_EQ(r->v.inVector()->ShapeDataTbl(1)->inSWFTShapeRecords->GetEdgeBounds().Xmax, c.twips) << c.width;
    }
    // A rectangle with a negative side, or none, draws nothing: the document is the empty picture.
    const auto none = readSvg(files, wrap("<rect width=\"-10\" height=\"10\"/><rect width=\"0\" height=\"10\"/>"));
    ASSERT_TRUE(none->ok);
    EXPECT_EQ(none->v.inVector()->colShapeData->Count(), 0);
}

TEST(SVGReader, AnElementsOpacityShowsItsStrokeOverItsFillAsOnePicture)
{
    VectorFiles files;
    // A 10 px opaque stroke round (10, 10) to (50, 50): under the element's
    // opacity the fill is drawn only inside the stroke, from 15 to 45.
    const auto r = readSvg(files, wrap("<rect x=\"10\" y=\"10\" width=\"40\" height=\"40\" fill=\"red\" stroke=\"blue\" "
                                       "stroke-width=\"10\" opacity=\"0.5\"/>"
                                       "<rect x=\"10\" y=\"10\" width=\"40\" height=\"40\" fill=\"red\" stroke=\"blue\" "
                                       "stroke-width=\"10\" opacity=\"0.5\" stroke-opacity=\"0.5\"/>"));
    ASSERT_TRUE(r->ok);
    ASSERT_EQ(r->v.inVector()->colShapeData->Count(), 2);
    const QString split = dumpShape(r->v, 1);
    const QStringList parts = split.split(QStringLiteral(" F0:0 "));
    ASSERT_EQ(parts.size(), 2) << split.toStdString();
    EXPECT_TRUE(parts[0].startsWith(QLatin1String("F0:1 L:0 "))) << split.toStdString();
    for (const QString &rec : parts[0].split(QLatin1Char(' ')).filter(QRegularExpression(QStringLiteral("^[MS]:")))) {
        const QStringList xy = rec.mid(2).split(QLatin1Char(','));
        EXPECT_TRUE(xy[0] == QLatin1String("300") || xy[0] == QLatin1String("900")) << rec.toStdString();
        EXPECT_TRUE(xy[1] == QLatin1String("300") || xy[1] == QLatin1String("900")) << rec.toStdString();
    }
    EXPECT_TRUE(parts[1].startsWith(QLatin1String("L:1 M:200,200"))) << split.toStdString();
    EXPECT_EQ(solidColour(*r->v.inVector()->ShapeDataTbl(1), 1), 0x800000FFu);
    EXPECT_EQ(r->v.inVector()->ShapeDataTbl(1)->colLineStyles->Item(1)->Color, 0x80FF0000u);
    // A stroke that lets the fill show through keeps the fill whole.
    EXPECT_FALSE(dumpShape(r->v, 2).contains(QLatin1String("F0:0"))) << dumpShape(r->v, 2).toStdString();
}

TEST(SVGReader, AGroupsOpacityShowsWhatItDrawsAsOnePicture)
{
    VectorFiles files;
    struct Case {
        const char *name, *document;
        SWFRect first; // the edge bounds of the first shape
        quint32 alpha = 128;
    } cases[] = {
        // The later rectangle hides the half of the first it covers.
        {"overlapping", "<g opacity=\"0.5\"><rect width=\"20\" height=\"20\" fill=\"red\"/>"
                        "<rect x=\"10\" width=\"20\" height=\"20\" fill=\"blue\"/></g>",
         {0, 0, 200, 400}},
        {"the root's", "<rect width=\"20\" height=\"20\" fill=\"red\"/><rect x=\"10\" width=\"20\" height=\"20\"/>",
         {0, 0, 200, 400}},
        // A shape that lets what lies under it show through leaves it whole.
        {"translucent", "<g opacity=\"0.5\"><rect width=\"20\" height=\"20\" fill=\"red\"/>"
                        "<rect x=\"10\" width=\"20\" height=\"20\" fill=\"blue\" fill-opacity=\"0.5\"/></g>",
         {0, 0, 400, 400}},
        {"without opacity", "<g><rect width=\"20\" height=\"20\" fill=\"red\"/>"
                            "<rect x=\"10\" width=\"20\" height=\"20\" fill=\"blue\"/></g>",
         {0, 0, 400, 400}, 255},
    };
    for (const Case &c : cases) {
        const QString root = QLatin1String(c.name) == QLatin1String("the root's")
                                 ? QStringLiteral("<svg width=\"100\" height=\"100\" opacity=\"0.5\">")
                                 : QStringLiteral("<svg width=\"100\" height=\"100\">");
        const auto r = readSvg(files, root + QString::fromUtf8(c.document) + QStringLiteral("</svg>"));
        ASSERT_TRUE(r->ok) << c.name;
        ASSERT_EQ(r->v.inVector()->colShapeData->Count(), 2) << c.name;
        EXPECT_EQ(r->v.inVector()->ShapeDataTbl(1)->inSWFTShapeRecords->GetEdgeBounds(), c.first) << c.name;
        EXPECT_EQ(r->v.inVector()->ShapeDataTbl(2)->inSWFTShapeRecords->GetEdgeBounds(), (SWFRect{200, 0, 600, 400}))
            << c.name;
        EXPECT_EQ(solidColour(*r->v.inVector()->ShapeDataTbl(1), 1) >> 24, c.alpha) << c.name;
    }
}

TEST(SVGReader, MiterLimitsChooseTheJoinsALineStyleDraws)
{
    // A 30 px stroke turning back with a miter 4.13 widths long; then the same
    // with a right angle after it (a miter of 1.41 widths).
    const char *sharp = "M 40 70 l 80 20 l -80 20";
    const char *mixed = "M 40 70 l 80 20 l -80 20 l 0 50";
    struct Case {
        const char *attrs, *d;
        int join, miter; // the line style's join and 8.8 factor (half SVG's limit)
    } cases[] = {
        {"", sharp, 1, 512},                             // beyond the default 4: flat corners
        {"stroke-miterlimit=\"5\"", sharp, 2, 640},
        {"stroke-miterlimit=\"-10\"", sharp, 1, 512},    // no limit SVG knows: the default
        {"stroke-miterlimit=\"20%\"", sharp, 1, 512},    // a number, not a percentage
        {"", mixed, 2, 512},                             // one corner still wants its miter
        {"stroke-miterlimit=\"1.5\"", "M 0 0 L 50 0 L 50 50", 2, 256}, // the factor is at least 1
        {"stroke-linejoin=\"bevel\"", sharp, 1, 256},
    };
    VectorFiles files;
    for (const Case &c : cases) {
        const auto r = readSvg(files, wrap(QStringLiteral("<path d=\"%1\" fill=\"none\" stroke=\"green\" "
                                                          "stroke-width=\"30\" %2/>")
                                               .arg(QLatin1String(c.d), QLatin1String(c.attrs))));
        ASSERT_TRUE(r->ok) << c.attrs;
        const auto &line = *r->v.inVector()->ShapeDataTbl(1)->colLineStyles->Item(1);
        EXPECT_EQ(line.JoinStyle, c.join) << c.attrs << " " << c.d;
        if (line.JoinStyle == 2)
            EXPECT_EQ(line.MiterLimitFactor, c.miter) << c.attrs << " " << c.d;
    }
}

TEST(SVGReader, GradientsWithoutStopsGiveWayToTheFallbackColour)
{
    VectorFiles files;
    const auto r = readSvg(files, wrap("<linearGradient id=\"none\"/>"
                                       "<rect width=\"10\" height=\"10\" fill=\"url(#none) green\"/>"
                                       "<rect width=\"10\" height=\"10\" fill=\"url(#none) none\"/>"
                                       "<rect width=\"10\" height=\"10\" fill=\"url(#none)\" stroke=\"url(#none) blue\"/>"));
    ASSERT_TRUE(r->ok);
    ASSERT_EQ(r->v.inVector()->colShapeData->Count(), 3);
    EXPECT_EQ(solidColour(*r->v.inVector()->ShapeDataTbl(1), 1), 0xFF008000u);
    EXPECT_EQ(dumpShape(r->v, 2).left(9), "F0:0 L:0 ");
    EXPECT_EQ(dumpShape(r->v, 3).left(9), "F0:0 L:1 ");
    EXPECT_EQ(r->v.inVector()->ShapeDataTbl(3)->colLineStyles->Item(1)->Color, 0xFFFF0000u);
}

TEST(SVGReader, GradientUnitsRadiiAndFocalPoints)
{
    VectorFiles files;
    const auto r = readSvg(files, wrap(
        "<defs><linearGradient id=\"user\" gradientUnits=\"userSpaceOnUse\" x1=\"10\" y1=\"10\" x2=\"110\" y2=\"10\">"
        "<stop offset=\"0\" stop-color=\"red\"/><stop offset=\"1\" stop-color=\"blue\"/></linearGradient>"
        "<radialGradient id=\"flat\" r=\"0\"><stop offset=\"0\" stop-color=\"red\"/>"
        "<stop offset=\"1\" stop-color=\"blue\" stop-opacity=\"0.5\"/></radialGradient>"
        "<radialGradient id=\"focal\" fx=\"0.25\" xlink:href=\"#flat\" r=\"0.5\"/></defs>"
        "<rect width=\"200\" height=\"100\" fill=\"url(#user)\"/>"
        "<rect width=\"200\" height=\"100\" fill=\"url(#flat)\"/>"
        "<rect width=\"100\" height=\"100\" fill=\"url(#focal)\"/>"));
    ASSERT_TRUE(r->ok);
    ASSERT_EQ(r->v.inVector()->colShapeData->Count(), 3);
    // In pixels of the drawing, whatever the box: from (10, 10) to (110, 10).
    const auto &user = grad(r->v, 1, 1);
    ASSERT_TRUE(user.blMatrix2);
    EXPECT_EQ(user.Matrix2, (std::array<int32_t, 6>{4000, 4000, 0, 0, 1200, 200}));
    // No radius: the area takes the last stop's colour.
    EXPECT_EQ(fill(r->v, 2, 1).FillMode(), 0);
    EXPECT_EQ(solidColour(*r->v.inVector()->ShapeDataTbl(2), 1), 0x80FF0000u);
    // A focal point off the centre: the focal form, the square's x axis
    // turned towards it and the point half way to the edge (0.5 as 8.8).
    const auto shape3 = r->v.inVector()->ShapeDataTbl(3);
    EXPECT_EQ(fill(r->v, 3, 1).FillMode(), 3);
    EXPECT_EQ(shape3->Ver, 4);
    EXPECT_EQ(fill(r->v, 3, 1).body<clsSWFTFillFocalRadial>().FocalPoint, 128);
}

TEST(SVGReader, GradientLinksLendWhatALinkingGradientLeavesOut)
{
    VectorFiles files;
    const auto r = readSvg(files, wrap(
        "<defs><linearGradient id=\"base\" x2=\"0\" y2=\"1\" spreadMethod=\"repeat\" gradientTransform=\"rotate(30)\">"
        "<stop offset=\"0\" stop-color=\"red\"/><stop offset=\"1\" stop-color=\"blue\"/></linearGradient>"
        "<linearGradient id=\"child\" xlink:href=\"#base\"/>"
        "<linearGradient id=\"loopA\" xlink:href=\"#loopB\"/><linearGradient id=\"loopB\" xlink:href=\"#loopA\"/>"
        "<linearGradient id=\"lost\" xlink:href=\"#nothere\"><stop stop-color=\"lime\"/><stop offset=\"1\"/></linearGradient>"
        "<linearGradient id=\"odd\" xlink:href=\"#shape\"/></defs>"
        "<rect id=\"shape\" width=\"100\" height=\"50\" fill=\"url(#base)\"/>"
        "<rect width=\"100\" height=\"50\" fill=\"url(#child)\"/>"
        "<rect width=\"100\" height=\"50\" fill=\"url(#loopA)\"/>"
        "<rect width=\"100\" height=\"50\" fill=\"url(#lost)\"/>"
        "<rect width=\"100\" height=\"50\" fill=\"url(#odd)\"/>"));
    ASSERT_TRUE(r->ok);
    ASSERT_EQ(r->v.inVector()->colShapeData->Count(), 5);
    // Coordinates, spread, transform and stops all come through the link.
    const auto &base = grad(r->v, 1, 1), &child = grad(r->v, 2, 1);
    EXPECT_EQ(child.Matrix2, base.Matrix2);
    EXPECT_EQ(child.spreadMode, 2);
    EXPECT_EQ(child.ColorTbl, base.ColorTbl);
    // The gradient's own transform reaches the matrix exactly: a vertical
    // gradient turned by 30 degrees on a 100 x 50 box.
    const double c = std::cos(M_PI / 6), sn = std::sin(M_PI / 6);
    EXPECT_NEAR(base.Matrix2[0] / 65536.0, -sn * 2000 / 32768, 1e-4);
    EXPECT_NEAR(base.Matrix2[1] / 65536.0, -sn * 1000 / 32768, 1e-4);
    EXPECT_NEAR(base.Matrix2[2] / 65536.0, c * 1000 / 32768, 1e-4);
    // A loop, a missing link with stops of its own, and a link to no gradient.
    EXPECT_EQ(dumpShape(r->v, 3).left(9), "F0:0 L:0 ");
    EXPECT_EQ(grad(r->v, 4, 1).ColorTbl, (std::vector<uint32_t>{0xFF00FF00, 0xFF000000}));
    EXPECT_EQ(dumpShape(r->v, 5).left(9), "F0:0 L:0 ");
}

TEST(SVGReader, SymbolsUsesAndTheRootPlaceWhatTheyHold)
{
    struct Case {
        const char *name, *document, *records;
    } cases[] = {
        {"a symbol has no transform of its own: the use places it",
         "<svg width=\"100\" height=\"100\"><symbol id=\"s\" transform=\"translate(10,0)\"><rect width=\"10\" height=\"10\"/>"
         "</symbol><use xlink:href=\"#s\" x=\"5\"/></svg>",
         "F0:1 L:0 M:100,0 S:300,0 S:300,200 S:100,200 S:100,0"},
        {"a use's size fits the symbol's view box",
         "<svg width=\"100\" height=\"100\"><symbol id=\"s\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/>"
         "</symbol><use xlink:href=\"#s\" width=\"20\" height=\"20\"/></svg>",
         "F0:1 L:0 M:0,0 S:400,0 S:400,400 S:0,400 S:0,0"},
        {"the root aligned at its start",
         "<svg width=\"400\" height=\"100\" viewBox=\"0 0 100 100\" preserveAspectRatio=\"xMinYMin\">"
         "<rect width=\"100\" height=\"100\"/></svg>",
         "F0:1 L:0 M:0,0 S:2000,0 S:2000,2000 S:0,2000 S:0,0"},
        {"the root stretched",
         "<svg width=\"400\" height=\"100\" viewBox=\"0 0 100 100\" preserveAspectRatio=\"none\">"
         "<rect width=\"100\" height=\"100\"/></svg>",
         "F0:1 L:0 M:0,0 S:8000,0 S:8000,2000 S:0,2000 S:0,0"},
    };
    VectorFiles files;
    for (const Case &c : cases) {
        const auto r = readSvg(files, QString::fromUtf8(c.document));
        ASSERT_TRUE(r->ok) << c.name;
        ASSERT_EQ(r->v.inVector()->colShapeData->Count(), 1) << c.name;
        EXPECT_EQ(dumpShape(r->v, 1).toStdString(), c.records) << c.name;
    }
    // A use's opacity reaches what it draws; a root without area draws nothing.
    const auto faint = readSvg(files, wrap("<defs><rect id=\"r\" width=\"1\" height=\"1\" fill=\"red\"/></defs>"
                                           "<use xlink:href=\"#r\" opacity=\"0.5\"/>"));
    ASSERT_TRUE(faint->ok);
    EXPECT_EQ(solidColour(*faint->v.inVector()->ShapeDataTbl(1), 1), 0x800000FFu);
    for (const char *root : {"<svg width=\"0\" height=\"100\"><rect width=\"1\" height=\"1\"/></svg>",
                             "<svg width=\"-5\" height=\"100\"><rect width=\"1\" height=\"1\"/></svg>"}) {
        const auto empty = readSvg(files, QString::fromLatin1(root));
        ASSERT_TRUE(empty->ok) << root;
        EXPECT_EQ(empty->v.inVector()->colShapeData->Count(), 0) << root;
    }
}

TEST(SVGReader, SymbolsShowOnlyWhatLiesInTheirViewport)
{
    VectorFiles files;
    // The viewport is (10, 10) to (30, 30); the rectangle drawn is (0, 15) to
    // (40, 55) with a 2 px stroke, of which only the top edge's band shows.
    const auto r = readSvg(files, "<svg width=\"100\" height=\"100\"><symbol id=\"s\">"
                                  "<rect x=\"-10\" y=\"5\" width=\"40\" height=\"40\" fill=\"green\" stroke=\"blue\" "
                                  "stroke-width=\"2\"/><rect x=\"50\" width=\"5\" height=\"5\"/></symbol>"
                                  "<use xlink:href=\"#s\" x=\"10\" y=\"10\" width=\"20\" height=\"20\"/>"
                                  "<rect id=\"plain\" x=\"90\" width=\"20\" height=\"5\"/><use xlink:href=\"#plain\"/></svg>");
    ASSERT_TRUE(r->ok);
    ASSERT_EQ(r->v.inVector()->colShapeData->Count(), 4);
    const auto fillPart = r->v.inVector()->ShapeDataTbl(1), strokePart = r->v.inVector()->ShapeDataTbl(2);
    EXPECT_EQ(fillPart->inSWFTShapeRecords->GetEdgeBounds(), (SWFRect{200, 300, 600, 600}));
    EXPECT_EQ(solidColour(*fillPart, 1), 0xFF008000u);
    // The stroke is cut as a filled outline of its colour.
    EXPECT_EQ(strokePart->inSWFTShapeRecords->GetEdgeBounds(), (SWFRect{200, 280, 600, 320}));
    EXPECT_EQ(solidColour(*strokePart, 1), 0xFFFF0000u);
    EXPECT_EQ(strokePart->colLineStyles->Count(), 0);
    // The small rectangle lies outside and is gone; an element that is no
    // symbol draws whole, twice.
    EXPECT_EQ(r->v.inVector()->ShapeDataTbl(3)->inSWFTShapeRecords->GetEdgeBounds(), (SWFRect{1800, 0, 2200, 100}));
    EXPECT_EQ(r->v.inVector()->ShapeDataTbl(4)->inSWFTShapeRecords->GetEdgeBounds(), (SWFRect{1800, 0, 2200, 100}));
}

TEST(SVGReader, UseIsBoundedAndDuplicateIdsKeepTheFirst)
{
    VectorFiles files;
    const auto self = readSvg(files, wrap("<g id=\"g1\"><rect width=\"10\" height=\"10\"/><use xlink:href=\"#g1\"/></g>"
                                          "<use xlink:href=\"#me\" id=\"me\"/><use xlink:href=\"#nothing\"/>"));
    ASSERT_TRUE(self->ok);
    // The use inside the group it names is not followed at all.
    EXPECT_EQ(self->v.inVector()->colShapeData->Count(), 1);

    const auto dup = readSvg(files, wrap("<rect id=\"a\" width=\"1\" height=\"1\"/><rect id=\"a\" width=\"2\" height=\"2\"/>"
                                         "<use xlink:href=\"#a\" x=\"5\"/>"));
    ASSERT_TRUE(dup->ok);
    ASSERT_EQ(dup->v.inVector()->colShapeData->Count(), 3);
    EXPECT_EQ(dumpShape(dup->v, 3), "F0:1 L:0 M:100,0 S:120,0 S:120,20 S:100,20 S:100,0");
}

TEST(SVGReader, CompressedFilesReadLikeText)
{
    VectorFiles files;
    const QByteArray text = wrap("<rect width=\"10\" height=\"10\"/>").toUtf8();
    QByteArray zlib = text;
    ASSERT_EQ(CompressBytes(zlib), 0);
    const QString gz = QStringLiteral(VANTOR_TEST_DATA "/vector/rect.svgz");
    for (const QString &path : {files.write("z.svgz", zlib), files.write("plain.svgz", text), gz}) {
        clsVector v;
        ASSERT_TRUE(v.LoadFromFile(path)) << path.toStdString();
        EXPECT_EQ(dumpShape(v, 1), "F0:1 L:0 M:0,0 S:200,0 S:200,200 S:0,200 S:0,0") << path.toStdString();
    }
    clsVector broken;
    EXPECT_FALSE(broken.LoadFromFile(files.write("b.svgz", QByteArray("\x1f\x8b\x08\x00garbage", 12))));
}

// A document the reader refuses is told with the file, where in it the
// fault lies and what it is, plain or compressed.
TEST(SVGReader, ABrokenDocumentIsToldWhereAndWhy)
{
    VectorFiles files;
    QByteArray zlibCut = "<svg width=\"10\" height=\"10\">\n<rect width=\"1\" height=\"1\"/>\n</svg>\n";
    ASSERT_EQ(CompressBytes(zlibCut), 0);
    zlibCut.chop(8);
    const struct {
        const char *name;
        QByteArray bytes;
        QString why;
    } cases[] = {
        {"cut.svg", "<?xml version=\"1.0\"?>\r\n<svg width=\"10\" height=\"10\">\r\n<g>\r\n",
         QStringLiteral("2行目で始まるsvg要素が閉じないうちにファイルが終わっています。")},
        {"tag.svg", "<svg width=\"10\"\n height=\"10\">\n\n<g fill=red></g></svg>",
         QStringLiteral("4行目：タグが正しく書かれていません。")},
        {"none.svg", "<html><body>no picture</body></html>", QStringLiteral("svg要素がありません。")},
        {"empty.svgz", "", QStringLiteral("ファイルが短すぎます。")},
        {"gzip.svgz", QByteArray("\x1f\x8b\x08\x00garbage", 12), QStringLiteral("圧縮されたデータを展開できません。")},
        {"zlib.svgz", zlibCut, QStringLiteral("圧縮されたデータを展開できません。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = files.write(QString::fromLatin1(c.name), c.bytes);
        clsVector v;
        EXPECT_FALSE(v.LoadFromFile(path));
        const QString told = TakeLoadFailureText(path);
        EXPECT_EQ(told, QStringLiteral("ファイルの読み込みに失敗しました。\r\n\r\n") + path + QStringLiteral("\r\n") + c.why)
            << told.toStdString();
    }
}

TEST(SVGReader, HostileDocumentsAreRefusedQuickly)
{
    VectorFiles files;
    QString deep = QStringLiteral("<svg>");
    for (int i = 0; i < 5000; ++i)
        deep += QStringLiteral("<g>");
    deep += QStringLiteral("<rect width=\"1\" height=\"1\"/>");
    // Every level uses the one below ten times: 10^8 shapes if followed.
    QString laughs = QStringLiteral("<svg><defs><rect id=\"l0\" width=\"1\" height=\"1\"/>");
    for (int i = 1; i <= 8; ++i) {
        laughs += QStringLiteral("<g id=\"l%1\">").arg(i);
        for (int k = 0; k < 10; ++k)
            laughs += QStringLiteral("<use xlink:href=\"#l%1\"/>").arg(i - 1);
        laughs += QStringLiteral("</g>");
    }
    laughs += QStringLiteral("</defs><use xlink:href=\"#l8\"/></svg>");
    struct Case {
        const char *name;
        QString text;
    };
    const Case cases[] = {
        {"deep nesting", deep},
        {"use explosion", laughs},
        {"no svg", QStringLiteral("<html/>")},
        {"cut in a tag", QStringLiteral("<svg><path d=\"M 0 0 L 10")},
        {"empty", QString()},
    };
    // The reader's own bounds end every case; a hang shows as the test's timeout.
    for (const Case &c : cases) {
        const auto r = readSvg(files, c.text);
        EXPECT_FALSE(r->ok) << c.name;
    }
    // A whole document whose path data breaks off draws what came before
    // the fault: here nothing, the empty picture.
    const auto cut = readSvg(files, QStringLiteral("<svg><path d=\"M 0 0 L 1e\"/></svg>"));
    ASSERT_TRUE(cut->ok);
    EXPECT_EQ(cut->v.inVector()->colShapeData->Count(), 0);
}

} // namespace vantor
