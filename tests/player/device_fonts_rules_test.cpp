// Device fonts as Flash Player finds them on Linux: a movie's font name goes
// through fontconfig, so an installed name draws in itself, a missing one in
// what fontconfig puts in its place (the metric twins of Times New Roman,
// Arial and Courier New) or else in the nearest face of its kind; the
// player's own names ask for a kind. A font configuration of the player's
// own (as a user's fonts.conf) decides every name while it holds. A device
// font's lines take its ascent and descent in whole pixels.
#include "Avm1Support.h"
#include "FontsConf.h"

#include "player/SwfDeviceFonts.h"
#include "player/SwfPlayer.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <cmath>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

using Kind = SwfDeviceFonts::Kind;

// Hands `read` the first face fontconfig lists for a family (case as
// given) with the properties asked for, or null where it lists none; what
// `read` answers.
template <typename Read> auto readFirstFace(const QByteArray &family, FcObjectSet *properties, Read read)
{
    FcPattern *p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    FcFontSet *s = FcFontList(nullptr, p, properties);
    const auto answer = read(s && s->nfont > 0 ? s->fonts[0] : nullptr);
    if (s)
        FcFontSetDestroy(s);
    FcObjectSetDestroy(properties);
    FcPatternDestroy(p);
    return answer;
}

// Whether fontconfig lists a family (case as given).
bool installed(const char *family)
{
    return readFirstFace(family, FcObjectSetBuild(FC_FAMILY, nullptr), [](FcPattern *face) { return face != nullptr; });
}

// What fontconfig knows of the face a family name stands for: monospaced,
// showing Japanese.
struct Face {
    bool mono = false;
    bool japanese = false;
};

// Whether the face draws a narrow and a wide letter equally wide, for a face
// fontconfig gives no spacing (as some monospaced ones come).
bool drawsFixedPitch(const QString &family)
{
    const QFontMetricsF m(QFont(family, 20));
    return std::abs(m.horizontalAdvance(u'i') - m.horizontalAdvance(u'W')) < 0.01;
}

Face faceOf(const QString &family)
{
    Face answer = readFirstFace(family.toUtf8(), FcObjectSetBuild(FC_SPACING, FC_LANG, nullptr), [](FcPattern *face) {
        Face f;
        if (!face)
            return f;
        int spacing = 0;
        f.mono = FcPatternGetInteger(face, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO;
        FcLangSet *langs = nullptr;
        f.japanese = FcPatternGetLangSet(face, FC_LANG, 0, &langs) == FcResultMatch
                     && FcLangSetHasLang(langs, reinterpret_cast<const FcChar8 *>("ja")) == FcLangEqual;
        return f;
    });
    answer.mono = answer.mono || drawsFixedPitch(family);
    return answer;
}

// The system's configuration again after a test that sets one of its own.
class SystemFonts {
public:
    SystemFonts() { SwfDeviceFonts::useSystemConfiguration(); }
    ~SystemFonts() { SwfDeviceFonts::useSystemConfiguration(); }
};

} // namespace

TEST(SwfDeviceFontsRules, ANameAsksForItselfThenForItsKind)
{
    const struct {
        const char *name;
        SwfDeviceFonts::Request request;
    } cases[] = {
        {"_sans", {QString(), Kind::Sans, false}},
        {"_serif", {QString(), Kind::Serif, false}},
        {"_typewriter", {QString(), Kind::Mono, false}},
        {"_ゴシック", {QString(), Kind::Sans, true}},
        {"_明朝", {QString(), Kind::Serif, true}},
        {"_等幅", {QString(), Kind::Mono, true}},
        {"", {QStringLiteral("Times New Roman"), Kind::Serif, false}},
        {"Times New Roman", {QStringLiteral("Times New Roman"), Kind::Serif, false}},
        {"Arial", {QStringLiteral("Arial"), Kind::Sans, false}},
        {"Courier New", {QStringLiteral("Courier New"), Kind::Mono, false}},
        {"Georgia", {QStringLiteral("Georgia"), Kind::Serif, false}},
        {"Verdana", {QStringLiteral("Verdana"), Kind::Sans, false}},
        {"DejaVu Sans Mono", {QStringLiteral("DejaVu Sans Mono"), Kind::Mono, false}},
        {"Microsoft Sans Serif", {QStringLiteral("Microsoft Sans Serif"), Kind::Sans, false}},
        {"  Liberation Serif ", {QStringLiteral("Liberation Serif"), Kind::Serif, false}},
        {"ＭＳ Ｐゴシック", {QStringLiteral("ＭＳ Ｐゴシック"), Kind::Sans, true}},
        {"ＭＳ 明朝", {QStringLiteral("ＭＳ 明朝"), Kind::Serif, true}},
        {"MS Mincho", {QStringLiteral("MS Mincho"), Kind::Serif, true}},
        {"Some Gothic Face", {QStringLiteral("Some Gothic Face"), Kind::Sans, true}},
        {"Osaka－等幅", {QStringLiteral("Osaka－等幅"), Kind::Mono, true}},
        {"ヒラギノ角ゴ Pro", {QStringLiteral("ヒラギノ角ゴ Pro"), Kind::Sans, true}},
    };
    for (const auto &c : cases) {
        const SwfDeviceFonts::Request got = SwfDeviceFonts::requestFor(QString::fromUtf8(c.name));
        EXPECT_EQ(got.family, c.request.family) << c.name;
        EXPECT_EQ(int(got.kind), int(c.request.kind)) << c.name;
        EXPECT_EQ(got.japanese, c.request.japanese) << c.name;
    }
    EXPECT_EQ(SwfDeviceFonts::genericName(Kind::Sans), QStringLiteral("sans-serif"));
    EXPECT_EQ(SwfDeviceFonts::genericName(Kind::Serif), QStringLiteral("serif"));
    EXPECT_EQ(SwfDeviceFonts::genericName(Kind::Mono), QStringLiteral("monospace"));
}

TEST(SwfDeviceFontsRules, WindowsNamesDrawInTheirMetricTwins)
{
    const SystemFonts system;
    const struct {
        const char *name, *family;
    } cases[] = {{"Times New Roman", "Liberation Serif"}, {"Arial", "Liberation Sans"},
                 {"Courier New", "Liberation Mono"},      {"Liberation Serif", "Liberation Serif"},
                 {"DejaVu Sans", "DejaVu Sans"}};
    int asked = 0;
    for (const auto &c : cases) {
        if (installed(c.name) || !installed(c.family))
            continue; // the real face, or no twin for it, on this machine
        ++asked;
        EXPECT_EQ(SwfDeviceFonts::family(QString::fromUtf8(c.name)), QString::fromUtf8(c.family)) << c.name;
    }
    if (asked == 0)
        GTEST_SKIP() << "neither the Liberation nor the DejaVu fonts are installed";
}

TEST(SwfDeviceFontsRules, AMissingNameTakesTheNearestFaceOfItsKind)
{
    const SystemFonts system;
    if (!installed("DejaVu Sans") || !installed("DejaVu Serif") || !installed("DejaVu Sans Mono"))
        GTEST_SKIP() << "the DejaVu fonts are not installed";
    const QString sans = SwfDeviceFonts::family(QStringLiteral("_sans"));
    const QString serif = SwfDeviceFonts::family(QStringLiteral("_serif"));
    const QString mono = SwfDeviceFonts::family(QStringLiteral("_typewriter"));
    EXPECT_NE(sans, serif);
    EXPECT_NE(sans, mono);
    EXPECT_NE(serif, mono);
    EXPECT_TRUE(faceOf(mono).mono) << mono.toStdString();
    EXPECT_FALSE(faceOf(sans).mono) << sans.toStdString();
    const struct {
        const char *name;
        const QString &like;
    } cases[] = {{"No Such Face", sans}, {"No Such Serif", serif}, {"No Such Mono", mono}, {"Zapf Roman", serif},
                 {"Old Typewriter", mono}};
    for (const auto &c : cases)
        EXPECT_EQ(SwfDeviceFonts::family(QString::fromUtf8(c.name)), c.like) << c.name;
}

TEST(SwfDeviceFontsRules, JapaneseNamesTakeAFaceThatShowsJapanese)
{
    const SystemFonts system;
    if (!installed("IPAGothic") || !installed("IPAMincho"))
        GTEST_SKIP() << "the IPA fonts are not installed";
    const char *const names[] = {"_ゴシック", "_明朝", "_等幅", "Some Gothic Face", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "游明朝"};
    for (const char *name : names) {
        const QString family = SwfDeviceFonts::family(QString::fromUtf8(name));
        EXPECT_TRUE(faceOf(family).japanese) << name << " drew in " << family.toStdString();
    }
    // Of the kinds, a Mincho name stays a Mincho.
    EXPECT_NE(SwfDeviceFonts::family(QStringLiteral("_明朝")),
              SwfDeviceFonts::family(QStringLiteral("_ゴシック")));
}

TEST(SwfDeviceFontsRules, AConfigurationOfItsOwnDecidesEveryNameWhileItHolds)
{
    const SystemFonts system;
    if (!installed("DejaVu Sans"))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const vantor::test::FamilyAliasConf conf(QStringLiteral("Times New Roman"), QStringLiteral("DejaVu Sans"));
    ASSERT_TRUE(conf.ready());
    const QString before = SwfDeviceFonts::family(QStringLiteral("Times New Roman"));
    ASSERT_TRUE(SwfDeviceFonts::useConfiguration(conf.path(), {}));
    EXPECT_EQ(SwfDeviceFonts::family(QStringLiteral("Times New Roman")), QStringLiteral("DejaVu Sans"));
    // A file that cannot be read changes nothing.
    EXPECT_FALSE(SwfDeviceFonts::useConfiguration(conf.missing(), {}));
    EXPECT_EQ(SwfDeviceFonts::family(QStringLiteral("Times New Roman")), QStringLiteral("DejaVu Sans"));
    SwfDeviceFonts::useSystemConfiguration();
    EXPECT_EQ(SwfDeviceFonts::family(QStringLiteral("Times New Roman")), before);
}

// A line in a device font is as high as the font's ascent and descent,
// each rounded out to whole pixels; lines are its leading apart.
TEST(SwfDeviceFontsRules, ADeviceFontsLinesTakeWholePixels)
{
    const SystemFonts system;
    for (const char *font : {"_sans", "_serif", "Times New Roman", "_typewriter"})
        for (int size : {12, 29, 37}) {
            SwfPlayer p;
            Recorder r;
            r.attach(p);
            const QString script =
                QStringLiteral("this.createTextField(\"t\", 1, 0, 0, 300, 300); t.multiline = true;"
                               "var f = new TextFormat(\"%1\", %2); f.leading = 2; t.setNewTextFormat(f);"
                               "t.text = \"Hg\"; trace(t.textHeight); t.text = \"Hg\\rHg\"; trace(t.textHeight);")
                    .arg(QString::fromUtf8(font))
                    .arg(size);
            ASSERT_TRUE(p.loadBytes(
                movie(doAction(compiled(script, 8)) + showFrame(), 8000, 8000, 1, 8)));
            ASSERT_EQ(r.out.size(), 2) << font;
            QFont q(SwfDeviceFonts::family(QString::fromUtf8(font)));
            q.setPixelSize(size);
            const QFontMetricsF fm(q);
            const double line = std::ceil(fm.ascent() - 1.0 / 64) + std::ceil(fm.descent() - 1.0 / 64);
            EXPECT_EQ(r.out[0].toDouble(), line + 2) << font << " " << size; // one line counts its leading
            EXPECT_EQ(r.out[1].toDouble(), 2 * line + 2) << font << " " << size;
        }
}
