// The SVG rules at their edges, each a table of documents that must draw
// the same picture as a plainer document that says the same thing (or
// nothing at all), compared shape by shape with every style.
#include "VectorTestUtil.h"

#include "import/vector/SvgConditions.h"
#include "import/vector/SvgValues.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTLineStyle.h"

namespace vantor {
using namespace test;

namespace {

const char *const kSvgOpen = "<svg width=\"200\" height=\"200\" xmlns=\"http://www.w3.org/2000/svg\" "
                             "xmlns:xlink=\"http://www.w3.org/1999/xlink\">";

QString doc(const char *body) { return QLatin1String(kSvgOpen) + QString::fromUtf8(body) + QLatin1String("</svg>"); }

QString describeFill(const SWFFill *fill)
{
    const auto *f = dynamic_cast<const clsSWFTFillStyle *>(fill);
    if (!f)
        return QStringLiteral("?");
    if (f->FillMode() == 0)
        return QString::number(f->body<clsSWFTFillSolid>().SolidColor, 16);
    const auto &g = f->body<clsSWFTFillLinearRadial>();
    QString out = QStringLiteral("g%1 s%2").arg(f->FillMode()).arg(g.spreadMode);
    for (std::size_t i = 0; i < g.ColorTbl.size(); ++i)
        out += QStringLiteral(" %1@%2").arg(g.ColorTbl[i], 0, 16).arg(g.ColorPosTbl[i]);
    for (const int m : g.GetMatrix2())
        out += QStringLiteral(" m%1").arg(m);
    return out;
}

// Every shape's records, fills and lines: what the picture is made of.
QString picture(const QString &text, VectorFiles &files)
{
    clsVector v;
    if (!v.LoadFromFile(files.write(QStringLiteral("edge.svg"), text.toUtf8())))
        return QStringLiteral("refused");
    QString out;
    const auto &shapes = *v.inVector()->colShapeData;
    for (int i = 1; i <= shapes.Count(); ++i) {
        const clsVectorData2 &shape = *shapes.Item(i);
        out += QStringLiteral("[") + dumpShape(v, i);
        const auto &fills = *shape.colFillStyles;
        for (int k = 1; k <= fills.Count(); ++k)
            out += QStringLiteral(" F") + describeFill(fills.Item(k).get());
        const auto &lines = *shape.colLineStyles;
        for (int k = 1; k <= lines.Count(); ++k) {
            const clsSWFTLineStyle &l = *lines.Item(k);
            out += QStringLiteral(" L%1/%2").arg(l.Width).arg(l.Color, 0, 16);
            if (l.inFillStyle)
                out += QLatin1Char('/') + describeFill(l.inFillStyle.get());
        }
        out += QLatin1Char(']');
    }
    return out;
}

struct Same {
    const char *rule, *document, *plain;
};

void expectSamePictures(const std::vector<Same> &cases)
{
    VectorFiles files;
    for (const Same &c : cases) {
        const QString got = picture(doc(c.document), files), want = picture(doc(c.plain), files);
        EXPECT_EQ(got.toStdString(), want.toStdString()) << c.rule;
        EXPECT_NE(got, QStringLiteral("refused")) << c.rule;
    }
}

const char *const kStops = "<stop offset=\"0\" stop-color=\"red\"/><stop offset=\"1\" stop-color=\"blue\"/>";

QString withStops(const char *pattern) { return QString::fromUtf8(pattern).arg(QLatin1String(kStops)); }

} // namespace

TEST(SvgEdgeRules, GradientsTakeFromALinkOfTheOtherKindOnlyWhatBothKindsHave)
{
    const QByteArray radialFromLinear = withStops(
        "<linearGradient id=\"l\" x1=\"0.3\" y2=\"0.9\" gradientUnits=\"userSpaceOnUse\" spreadMethod=\"reflect\" "
        "gradientTransform=\"rotate(10)\">%1</linearGradient><radialGradient id=\"g\" xlink:href=\"#l\" cx=\"100\" "
        "cy=\"100\" r=\"40\"/><rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"url(#g)\"/>").toUtf8();
    const QByteArray radialPlain = withStops(
        "<radialGradient id=\"g\" cx=\"100\" cy=\"100\" r=\"40\" gradientUnits=\"userSpaceOnUse\" "
        "spreadMethod=\"reflect\" gradientTransform=\"rotate(10)\">%1</radialGradient>"
        "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"url(#g)\"/>").toUtf8();
    const QByteArray linearFromRadial = withStops(
        "<radialGradient id=\"r\" cx=\"0.1\" cy=\"0.9\" r=\"0.2\" fx=\"0.2\" spreadMethod=\"repeat\">%1"
        "</radialGradient><linearGradient id=\"g\" xlink:href=\"#r\" x2=\"0.5\"/>"
        "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"url(#g)\"/>").toUtf8();
    const QByteArray linearPlain = withStops(
        "<linearGradient id=\"g\" x2=\"0.5\" spreadMethod=\"repeat\">%1</linearGradient>"
        "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"url(#g)\"/>").toUtf8();
    // A linear gradient between two radial ones passes on no centre or radius.
    const QByteArray throughLinear = withStops(
        "<radialGradient id=\"c\" cx=\"0.9\" r=\"0.1\" spreadMethod=\"reflect\">%1</radialGradient>"
        "<linearGradient id=\"b\" xlink:href=\"#c\"/><radialGradient id=\"a\" xlink:href=\"#b\"/>"
        "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"url(#a)\"/>").toUtf8();
    const QByteArray radialOwnDefaults = withStops(
        "<radialGradient id=\"a\" spreadMethod=\"reflect\">%1</radialGradient>"
        "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"url(#a)\"/>").toUtf8();
    expectSamePictures({
        {"radial from linear", radialFromLinear.constData(), radialPlain.constData()},
        {"linear from radial", linearFromRadial.constData(), linearPlain.constData()},
        {"radial through linear", throughLinear.constData(), radialOwnDefaults.constData()},
    });
}

TEST(SvgEdgeRules, APaintReferenceToWhatIsNoPaintServer)
{
    const QByteArray onLine = withStops(
        "<linearGradient id=\"g\">%1</linearGradient>"
        "<line x1=\"20\" y1=\"100\" x2=\"180\" y2=\"100\" stroke=\"url(#g) green\" stroke-width=\"20\"/>").toUtf8();
    const QByteArray onVertical = withStops(
        "<radialGradient id=\"g\">%1</radialGradient>"
        "<path d=\"M100 20 V180\" stroke=\"url(#g) green\" stroke-width=\"20\"/>").toUtf8();
    const QByteArray withoutFallback = withStops(
        "<linearGradient id=\"g\">%1</linearGradient>"
        "<path d=\"M20 100 H180\" stroke=\"url(#g)\" stroke-width=\"20\"/>").toUtf8();
    expectSamePictures({
        {"fill naming a shape, with a fallback",
         "<defs><rect id=\"r\" width=\"10\" height=\"10\"/></defs>"
         "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"url(#r) green\" stroke=\"blue\"/>",
         "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"none\" stroke=\"blue\"/>"},
        {"fill naming a shape, without one",
         "<defs><rect id=\"r\" width=\"10\" height=\"10\"/></defs>"
         "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"url(#r)\" stroke=\"blue\"/>",
         "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"none\" stroke=\"blue\"/>"},
        {"fill naming a stop",
         "<linearGradient><stop id=\"s\" offset=\"0\" stop-color=\"red\"/></linearGradient>"
         "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"url(#s) green\"/>",
         "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"none\"/>"},
        {"stroke naming a group", "<g id=\"g\"/><rect width=\"50\" height=\"50\" fill=\"green\" stroke=\"url(#g) blue\"/>",
         "<rect width=\"50\" height=\"50\" fill=\"green\"/>"},
        {"fill naming nothing takes its fallback",
         "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"url(#nothing) green\"/>",
         "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"green\"/>"},
        {"fill naming nothing without a fallback", "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"url(#nothing)\"/>",
         "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"none\"/>"},
        {"box gradient on a horizontal line falls back",
         onLine.constData(), "<line x1=\"20\" y1=\"100\" x2=\"180\" y2=\"100\" stroke=\"green\" stroke-width=\"20\"/>"},
        {"box gradient on a vertical path falls back", onVertical.constData(),
         "<path d=\"M100 20 V180\" stroke=\"green\" stroke-width=\"20\"/>"},
    });
    // Without a fallback the stroke paints nothing: no line style is left.
    VectorFiles files;
    const QString bare = picture(doc(withoutFallback.constData()), files);
    EXPECT_TRUE(bare.startsWith(QLatin1Char('['))) << bare.toStdString();
    EXPECT_FALSE(bare.contains(QStringLiteral(" L4"))) << bare.toStdString();
}

TEST(SvgEdgeRules, LengthsInEmAndExFollowTheFontSize)
{
    expectSamePictures({
        {"em at the initial size", "<rect x=\"1em\" y=\"1em\" width=\"10em\" height=\"5em\"/>",
         "<rect x=\"12\" y=\"12\" width=\"120\" height=\"60\"/>"},
        {"ex is half an em", "<rect x=\"2ex\" width=\"20ex\" height=\"10ex\"/>",
         "<rect x=\"12\" width=\"120\" height=\"60\"/>"},
        {"a group's font size", "<g font-size=\"20\"><rect x=\"1em\" width=\"8em\" height=\"2em\"/></g>",
         "<rect x=\"20\" width=\"160\" height=\"40\"/>"},
        {"the element's own, after the lengths", "<rect x=\"0.5em\" width=\"3em\" height=\"3em\" font-size=\"40\"/>",
         "<rect x=\"20\" width=\"120\" height=\"120\"/>"},
        {"in the style", "<rect style=\"font-size:40px\" width=\"3em\" height=\"1em\"/>",
         "<rect width=\"120\" height=\"40\"/>"},
        {"relative to the parent's", "<g font-size=\"10\"><g font-size=\"200%\"><rect width=\"2em\" height=\"8ex\"/></g></g>",
         "<rect width=\"40\" height=\"80\"/>"},
        {"keywords", "<g font-size=\"large\"><rect width=\"10em\" height=\"10em\"/></g>",
         "<rect width=\"144\" height=\"144\"/>"},
        {"a stroke width", "<g font-size=\"8\"><path d=\"M0 0 H100\" stroke=\"red\" stroke-width=\"0.5em\"/></g>",
         "<path d=\"M0 0 H100\" stroke=\"red\" stroke-width=\"4\"/>"},
    });
}

TEST(SvgEdgeRules, ATransformInTheStyleStandsOverTheAttribute)
{
    expectSamePictures({
        {"transform list in the style", "<rect width=\"80\" height=\"80\" style=\"transform:translate(50 50) scale(1.5)\"/>",
         "<rect width=\"80\" height=\"80\" transform=\"translate(50 50) scale(1.5)\"/>"},
        {"over the attribute", "<rect width=\"80\" height=\"80\" transform=\"translate(100 100)\" style=\"transform:translate(20,20)\"/>",
         "<rect width=\"80\" height=\"80\" transform=\"translate(20 20)\"/>"},
        {"on a group", "<g style=\"transform: translate(40,40)\"><rect width=\"120\" height=\"120\"/></g>",
         "<g transform=\"translate(40 40)\"><rect width=\"120\" height=\"120\"/></g>"},
        // A value that is no transform list (CSS units here) leaves the element where it is.
        {"not a transform list", "<rect width=\"80\" height=\"80\" transform=\"translate(9 9)\" style=\"transform:translate(50px, 50px)\"/>",
         "<rect width=\"80\" height=\"80\"/>"},
        {"an invalid attribute", "<rect width=\"80\" height=\"80\" transform=\"translate(10) qwe\"/>",
         "<rect width=\"80\" height=\"80\"/>"},
    });
}

TEST(SvgEdgeRules, TheRootAndItsNamespace)
{
    VectorFiles files;
    const QString plain = picture(doc("<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"green\"/>"), files);
    struct Case {
        const char *rule, *document;
        bool samePicture;
    } cases[] = {
        {"SVG elements under a prefix",
         "<svg:svg width=\"200\" height=\"200\" xmlns:svg=\"http://www.w3.org/2000/svg\"><svg:rect x=\"20\" y=\"20\" "
         "width=\"160\" height=\"160\" fill=\"green\"/></svg:svg>",
         true},
        {"elements of another namespace are passed over",
         "<svg width=\"200\" height=\"200\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:o=\"http://example.com/o\">"
         "<rect x=\"20\" y=\"20\" width=\"160\" height=\"160\" fill=\"green\"/><o:rect width=\"9\" height=\"9\"/>"
         "<o:g><rect width=\"9\" height=\"9\" fill=\"red\"/></o:g></svg>",
         true},
        {"a default namespace rebound below",
         "<svg width=\"200\" height=\"200\" xmlns=\"http://www.w3.org/2000/svg\"><rect x=\"20\" y=\"20\" width=\"160\" "
         "height=\"160\" fill=\"green\"/><g xmlns=\"http://example.com/o\"><rect width=\"9\" height=\"9\"/></g></svg>",
         true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(picture(QString::fromUtf8(c.document), files) == plain, c.samePicture) << c.rule;
    // A root of another namespace, or no svg at all, is no SVG document.
    EXPECT_EQ(picture(QStringLiteral("<svg xmlns=\"http://example.com/o\"><rect width=\"9\" height=\"9\"/></svg>"), files),
              QStringLiteral("refused"));
    EXPECT_EQ(picture(QStringLiteral("<svg:svg xmlns:svg=\"http://example.com/o\"><rect width=\"9\" height=\"9\"/></svg:svg>"), files),
              QStringLiteral("refused"));
    // Roots that draw nothing are the empty picture, not a failed read.
    for (const char *empty :
         {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "<svg width=\"100\" height=\"100\" xmlns=\"http://www.w3.org/2000/svg\"></svg>",
          "<svg width=\"0\" height=\"100\" xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"9\" height=\"9\"/></svg>",
          "<svg width=\"100\" height=\"-1\" xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"9\" height=\"9\"/></svg>"})
        EXPECT_EQ(picture(QString::fromUtf8(empty), files), QString()) << empty;
}

TEST(SvgEdgeRules, PreserveAspectRatioAsWrittenOrItsInitialValue)
{
    struct Case {
        const char *value, *align;
        bool slice;
    } cases[] = {
        {"none", "none", false},
        {"xMinYMin", "xMinYMin", false},
        {"xMaxYMid slice", "xMaxYMid", true},
        {"xMidYMax meet", "xMidYMax", false},
        {"defer xMaxYMax slice", "xMaxYMax", true},
        {"  xMinYMax   slice ", "xMinYMax", true},
        {"xMaxYMax foo", "xMidYMid", false},
        {"xmaxymax", "xMidYMid", false},
        {"slice", "xMidYMid", false},
        {"", "xMidYMid", false},
        {"xMinYMin meet slice", "xMidYMid", false},
    };
    for (const Case &c : cases) {
        QString align;
        bool slice = true;
        ParseSvgAspectRatio(QString::fromLatin1(c.value), align, slice);
        EXPECT_EQ(align.toStdString(), c.align) << c.value;
        EXPECT_EQ(slice, c.slice) << c.value;
    }
    expectSamePictures({
        {"defer is read past",
         "<svg viewBox=\"0 0 100 50\" preserveAspectRatio=\"defer xMaxYMax slice\"><rect width=\"100\" height=\"50\"/></svg>",
         "<svg viewBox=\"0 0 100 50\" preserveAspectRatio=\"xMaxYMax slice\"><rect width=\"100\" height=\"50\"/></svg>"},
    });
}

TEST(SvgEdgeRules, TransformListsFollowTheirGrammar)
{
    struct Case {
        const char *text;
        bool valid;
    } cases[] = {
        {"", true},
        {"translate(10)", true},
        {"translate(10,20) scale(2)", true},
        {" rotate(30 5 5) , skewX(10)", true},
        {"matrix(1 0 0 1 0 0)", true},
        {"matrix(1,0,0,1,0)", false},
        {"rotate(30 5)", false},
        {"translate()", false},
        {"translate(10px)", false},
        {"rotate(20deg)", false},
        {"qwe", false},
        {"translate(10) qwe", false},
        {"scale(1 2 3)", false},
        {"translate(1),", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsValidSvgTransformList(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(SvgEdgeRules, FontSizesOfEveryKind)
{
    struct Case {
        const char *value;
        double parent, size;
    } cases[] = {
        {"20", 12, 20},      {"20px", 12, 20},   {"12pt", 12, 16},     {"2em", 10, 20}, {"3ex", 10, 15},
        {"150%", 10, 15},    {"medium", 30, 12}, {"large", 30, 14.4},  {"small", 30, 10}, {"larger", 10, 12},
        {"smaller", 12, 10}, {"-5", 12, 12},     {"wide", 12, 12},     {"", 12, 12},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(SvgFontSize(QString::fromLatin1(c.value), c.parent), c.size, 1e-9) << c.value;
}

TEST(SvgEdgeRules, ASwitchDrawsItsFirstSvgChildWhoseConditionsHold)
{
    const char *green = "<rect width=\"160\" height=\"160\" fill=\"green\"/>";
    expectSamePictures({
        {"a child of another namespace first",
         "<switch><o:x xmlns:o=\"http://example.com/o\"/><rect width=\"160\" height=\"160\" fill=\"green\"/>"
         "<rect width=\"9\" height=\"9\" fill=\"red\"/></switch>",
         green},
        {"an unknown element first",
         "<switch><qwe/><rect width=\"160\" height=\"160\" fill=\"green\"/><rect width=\"9\" height=\"9\"/></switch>", green},
        {"text and comments first",
         "<switch>some text<!-- c --><rect width=\"160\" height=\"160\" fill=\"green\"/><rect width=\"9\" height=\"9\"/></switch>",
         green},
        {"an extension nobody has",
         "<switch><rect requiredExtensions=\"http://example.org/x\" width=\"9\" height=\"9\"/>"
         "<rect width=\"160\" height=\"160\" fill=\"green\"/></switch>",
         green},
        {"no features required is false",
         "<switch><rect requiredFeatures=\"\" width=\"9\" height=\"9\"/><rect width=\"160\" height=\"160\" fill=\"green\"/></switch>",
         green},
        {"features named",
         "<switch><rect requiredFeatures=\"http://www.w3.org/TR/SVG11/feature#Shape\" width=\"160\" height=\"160\" fill=\"green\"/>"
         "<rect width=\"9\" height=\"9\"/></switch>",
         green},
        {"a group whose language is nobody's",
         "<switch><g systemLanguage=\"x-none\"><rect width=\"9\" height=\"9\"/></g>"
         "<g><rect width=\"160\" height=\"160\" fill=\"green\"/></g></switch>",
         green},
    });
}

TEST(SvgEdgeRules, SystemLanguageMatchesTheUsersLanguagesAndTheirDialects)
{
    struct Case {
        const char *value;
        bool matches;
    } cases[] = {
        {"en", true}, {"en-US", true}, {"ru, en-GB", true}, {"EN", true},
        {"eng", false}, {"ru-RU", false}, {"", false}, {" , ", false},
    };
    const QStringList english{QStringLiteral("en")};
    for (const Case &c : cases)
        EXPECT_EQ(SvgLanguageMatches(QString::fromLatin1(c.value), english), c.matches) << c.value;
    EXPECT_FALSE(SvgLanguageMatches(QStringLiteral("en"), {QStringLiteral("en-US")}));
    EXPECT_FALSE(SvgUserLanguages().isEmpty());
}

TEST(SvgEdgeRules, SymbolsAndTheUsesThatDrawThem)
{
    expectSamePictures({
        {"overflow visible shows what lies outside",
         "<symbol id=\"s\" overflow=\"visible\"><rect x=\"-20\" y=\"-20\" width=\"100\" height=\"100\"/></symbol>"
         "<use xlink:href=\"#s\" x=\"60\" y=\"60\" width=\"40\" height=\"40\"/>",
         "<rect x=\"40\" y=\"40\" width=\"100\" height=\"100\"/>"},
        {"overflow auto is visible",
         "<symbol id=\"s\" style=\"overflow:auto\"><rect x=\"-20\" y=\"-20\" width=\"100\" height=\"100\"/></symbol>"
         "<use xlink:href=\"#s\" x=\"60\" y=\"60\" width=\"40\" height=\"40\"/>",
         "<rect x=\"40\" y=\"40\" width=\"100\" height=\"100\"/>"},
        {"a symbol's transform is none of its own",
         "<symbol id=\"s\" transform=\"translate(40 20) rotate(10)\"><rect width=\"100\" height=\"100\"/></symbol>"
         "<use xlink:href=\"#s\" x=\"20\" y=\"20\"/>",
         "<symbol id=\"s\"><rect width=\"100\" height=\"100\"/></symbol><use xlink:href=\"#s\" x=\"20\" y=\"20\"/>"},
        {"a use of an element of another namespace draws nothing",
         "<o:thing xmlns:o=\"http://example.com/o\" id=\"t\"><rect width=\"160\" height=\"160\"/></o:thing><use xlink:href=\"#t\"/>",
         ""},
        {"a use of an unknown element draws nothing",
         "<qwe id=\"t\"><rect width=\"160\" height=\"160\"/></qwe><use xlink:href=\"#t\"/>", ""},
        {"a use reaches a shape inside an element that is not drawn",
         "<o:g xmlns:o=\"http://example.com/o\"><rect id=\"r\" width=\"160\" height=\"160\" fill=\"red\"/></o:g>"
         "<use xlink:href=\"#r\"/>",
         "<rect width=\"160\" height=\"160\" fill=\"red\"/>"},
        {"a use of another file is never read",
         "<defs><rect id=\"r\" width=\"160\" height=\"160\"/></defs><use xlink:href=\"other.svg#r\"/>"
         "<use xlink:href=\"../../etc/passwd#x\"/>",
         "<defs><rect id=\"r\" width=\"160\" height=\"160\"/></defs>"},
    });
}

TEST(SvgEdgeRules, OpacityFallsOnFillAndStrokeAsOnePicture)
{
    VectorFiles files;
    clsVector v;
    ASSERT_TRUE(v.LoadFromFile(files.write(
        QStringLiteral("o.svg"),
        doc("<rect x=\"40\" y=\"40\" width=\"120\" height=\"120\" fill=\"#00ff00\" stroke=\"#0000ff\" "
            "stroke-width=\"30\" stroke-opacity=\"0.5\" opacity=\"0.5\"/>")
            .toUtf8())));
    ASSERT_EQ(v.inVector()->colShapeData->Count(), 1);
    const clsVectorData2 &shape = *v.inVector()->ShapeDataTbl(1);
    // The fill alone, the stroke mixed over the fill, the stroke alone: each
    // at the element's opacity once (colours with red in the low byte).
    ASSERT_EQ(shape.colFillStyles->Count(), 3);
    EXPECT_EQ(solidColour(shape, 1), 0x8000FF00u);
    EXPECT_EQ(solidColour(shape, 2), 0x80808000u);
    EXPECT_EQ(solidColour(shape, 3), 0x40FF0000u);
}

TEST(SvgEdgeRules, AStretchedOrSkewedStrokeIsDrawnAsTheAreaItsPenCovers)
{
    VectorFiles files;
    struct Case {
        const char *rule, *element;
        bool area;
    } cases[] = {
        {"skewed line", "<line x1=\"40\" y1=\"100\" x2=\"160\" y2=\"100\" stroke=\"green\" stroke-width=\"20\" transform=\"skewX(30)\"/>", true},
        {"stretched line", "<line x1=\"20\" y1=\"20\" x2=\"120\" y2=\"20\" stroke=\"green\" stroke-width=\"10\" transform=\"scale(1.2 0.5)\"/>", true},
        {"turned and scaled alike", "<line x1=\"20\" y1=\"20\" x2=\"120\" y2=\"20\" stroke=\"green\" stroke-width=\"10\" transform=\"rotate(30) scale(2)\"/>", false},
        {"mirrored", "<path d=\"M0 0 L50 50\" fill=\"none\" stroke=\"green\" transform=\"scale(-1 1)\"/>", false},
    };
    for (const Case &c : cases) {
        clsVector v;
        ASSERT_TRUE(v.LoadFromFile(files.write(QStringLiteral("s.svg"), doc(c.element).toUtf8()))) << c.rule;
        ASSERT_EQ(v.inVector()->colShapeData->Count(), 1) << c.rule;
        const QString records = dumpShape(v, 1);
        // Drawn as an area the shape's edges use a fill and no line.
        EXPECT_EQ(records.contains(QStringLiteral("F0:1")), c.area) << c.rule << ' ' << records.toStdString();
    }
}

} // namespace vantor
