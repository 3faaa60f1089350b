// The face fontconfig matches for a request: the Windows names take their
// metric twins, a name nobody has takes the kind asked after it, a language
// picks a face that shows it, and the style picks the face of that style
// (asked of a configuration that knows only the fonts the dependencies
// install, so that the faces are the same on every machine). The system's
// configuration loaded apart answers as the current one does, whatever fonts
// the machine has; one read from a fonts.conf decides the names it names.
#include "FontsConf.h"
#include "ScopedEnvironment.h"
#include "platform/FontLookup.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <optional>

using namespace vantor::fonts;

namespace {

struct Row {
    const char *what;
    QStringList families;
    const char *language;
    std::optional<bool> bold, italic;
    const char *family; // the face's family
    const char *file;   // the face's file name, or "" where any file of the family will do
};

const Row Rows[] = {
    {"Times New Roman", {"Times New Roman", "serif"}, "", {}, {}, "Liberation Serif", "LiberationSerif-Regular.ttf"},
    {"Arial", {"Arial", "sans-serif"}, "", {}, {}, "Liberation Sans", "LiberationSans-Regular.ttf"},
    {"Courier New", {"Courier New", "monospace"}, "", {}, {}, "Liberation Mono", "LiberationMono-Regular.ttf"},
    {"a serif nobody has", {"No Such Serif Face", "serif"}, "", {}, {}, "DejaVu Serif", "DejaVuSerif.ttf"},
    {"a monospace nobody has", {"No Such Mono Face", "monospace"}, "", {}, {}, "DejaVu Sans Mono", ""},
    {"Japanese sans", {"sans-serif"}, "ja", {}, {}, "IPAGothic", ""},
    {"Japanese serif", {"serif"}, "ja", {}, {}, "IPAMincho", ""},
    {"Arial regular", {"Arial"}, "", false, false, "Liberation Sans", "LiberationSans-Regular.ttf"},
    {"Arial bold", {"Arial"}, "", true, false, "Liberation Sans", "LiberationSans-Bold.ttf"},
    {"Arial italic", {"Arial"}, "", false, true, "Liberation Sans", "LiberationSans-Italic.ttf"},
    {"Times New Roman bold italic", {"Times New Roman"}, "", true, true, "Liberation Serif",
     "LiberationSerif-BoldItalic.ttf"},
};

FaceQuery queryOf(const Row &r)
{
    FaceQuery q;
    q.families = r.families;
    q.language = QString::fromUtf8(r.language);
    q.bold = r.bold;
    q.italic = r.italic;
    q.outlinesOnly = true;
    return q;
}

// Whether the family is installed (asked as fontconfig lists it, not matched).
bool installed(const FontLookup &lookup, const char *family)
{
    FaceQuery q;
    q.families << QString::fromUtf8(family);
    const std::optional<FaceMatch> m = lookup.match(q);
    return m && m->family == QString::fromUtf8(family);
}

bool installed(const char *family) { return installed(FontLookup(), family); }

// The system's configuration as the dependencies' fonts alone make it.
std::optional<FontLookup> dependencyFontsLookup(const vantor::test::DependencyFontsConf &conf)
{
    if (!conf.ready())
        return std::nullopt;
    const vantor::testing::ScopedEnvironment file("FONTCONFIG_FILE", QFile::encodeName(conf.path()));
    return FontLookup::systemCopy();
}

} // namespace

TEST(FontLookup, NamesTakeTheirFacesInAConfigurationOfTheDependenciesFonts)
{
    const vantor::test::DependencyFontsConf conf;
    const std::optional<FontLookup> lookup = dependencyFontsLookup(conf);
    if (!lookup)
        GTEST_SKIP() << "none of the dependencies' font folders is installed";
    int asked = 0;
    for (const Row &r : Rows) {
        if (!installed(*lookup, r.family))
            continue;
        ++asked;
        const std::optional<FaceMatch> m = lookup->match(queryOf(r));
        ASSERT_TRUE(m.has_value()) << r.what;
        EXPECT_EQ(m->family, QString::fromUtf8(r.family)) << r.what;
        if (*r.file)
            EXPECT_EQ(QFileInfo(QFile::decodeName(m->file)).fileName(), QString::fromUtf8(r.file)) << r.what;
        EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(m->file))) << r.what;
    }
    if (asked == 0)
        GTEST_SKIP() << "neither the Liberation, DejaVu nor IPA fonts are installed";
}

// Whatever fonts the machine has, the copy loaded apart takes the faces the
// current configuration takes, each from a file that is there.
TEST(FontLookup, TheSystemsConfigurationLoadedApartAnswersAsTheCurrentOne)
{
    const FontLookup current;
    const FontLookup copy = FontLookup::systemCopy();
    for (const Row &r : Rows) {
        const std::optional<FaceMatch> mine = current.match(queryOf(r));
        const std::optional<FaceMatch> apart = copy.match(queryOf(r));
        ASSERT_EQ(mine.has_value(), apart.has_value()) << r.what;
        if (!mine)
            continue;
        EXPECT_EQ(apart->family, mine->family) << r.what;
        EXPECT_EQ(apart->file, mine->file) << r.what;
        EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(apart->file))) << r.what;
    }
}

// The faces in fontconfig's order begin with the one it matches, hold no
// face twice and no more than asked.
TEST(FontLookup, TheCandidatesBeginWithTheMatch)
{
    const vantor::test::DependencyFontsConf conf;
    const std::optional<FontLookup> lookup = dependencyFontsLookup(conf);
    if (!lookup)
        GTEST_SKIP() << "none of the dependencies' font folders is installed";
    for (const Row &r : Rows) {
        const std::optional<FaceMatch> m = lookup->match(queryOf(r));
        const std::vector<FaceMatch> all = lookup->candidates(queryOf(r), 8);
        ASSERT_TRUE(m.has_value()) << r.what;
        ASSERT_FALSE(all.empty()) << r.what;
        EXPECT_LE(all.size(), 8u) << r.what;
        EXPECT_EQ(all.front().family, m->family) << r.what;
        EXPECT_EQ(all.front().file, m->file) << r.what;
        QStringList seen;
        for (const FaceMatch &f : all) {
            const QString key = QFile::decodeName(f.file) + QLatin1Char('#') + QString::number(f.index);
            EXPECT_FALSE(seen.contains(key)) << r.what << ": " << key.toStdString();
            seen << key;
        }
    }
    EXPECT_TRUE(lookup->candidates(queryOf(Rows[0]), 0).empty());
}

TEST(FontLookup, AConfigurationReadFromAFileDecidesTheNamesItNames)
{
    if (!installed("DejaVu Sans"))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const vantor::test::FamilyAliasConf conf(QStringLiteral("Times New Roman"), QStringLiteral("DejaVu Sans"));
    ASSERT_TRUE(conf.ready());
    std::optional<FontLookup> own = FontLookup::withConfiguration(conf.path(), {});
    ASSERT_TRUE(own.has_value());
    FaceQuery q;
    q.families = QStringList{QStringLiteral("Times New Roman"), QStringLiteral("serif")};
    const std::optional<FaceMatch> m = own->match(q);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->family, QStringLiteral("DejaVu Sans"));
    // The current configuration is left as it was.
    EXPECT_NE(FontLookup().match(q)->family, QStringLiteral("DejaVu Sans"));
    // A file that cannot be read gives no configuration.
    EXPECT_FALSE(FontLookup::withConfiguration(conf.missing(), {}).has_value());
}
