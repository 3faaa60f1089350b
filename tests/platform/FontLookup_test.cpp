// The face fontconfig matches for a request: the Windows names take their
// metric twins, a name nobody has takes the kind asked after it, a language
// picks a face that shows it, and the style picks the face of that style. The
// system's configuration loaded apart answers as the current one does; one
// read from a fonts.conf decides the names it names.
#include "FontsConf.h"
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

// Whether the family is installed (asked as fontconfig lists it, not matched).
bool installed(const char *family)
{
    FaceQuery q;
    q.families << QString::fromUtf8(family);
    const std::optional<FaceMatch> m = FontLookup().match(q);
    return m && m->family == QString::fromUtf8(family);
}

void expectFaces(const FontLookup &lookup, const char *which)
{
    int asked = 0;
    for (const Row &r : Rows) {
        if (!installed(r.family))
            continue;
        ++asked;
        FaceQuery q;
        q.families = r.families;
        q.language = QString::fromUtf8(r.language);
        q.bold = r.bold;
        q.italic = r.italic;
        q.outlinesOnly = true;
        const std::optional<FaceMatch> m = lookup.match(q);
        ASSERT_TRUE(m.has_value()) << which << ": " << r.what;
        EXPECT_EQ(m->family, QString::fromUtf8(r.family)) << which << ": " << r.what;
        if (*r.file)
            EXPECT_EQ(QFileInfo(QFile::decodeName(m->file)).fileName(), QString::fromUtf8(r.file))
                << which << ": " << r.what;
        EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(m->file))) << which << ": " << r.what;
    }
    if (asked == 0)
        GTEST_SKIP() << "neither the Liberation, DejaVu nor IPA fonts are installed";
}

} // namespace

TEST(FontLookup, NamesTakeTheirFacesInTheCurrentConfiguration)
{
    expectFaces(FontLookup(), "current");
}

TEST(FontLookup, TheSystemsConfigurationLoadedApartAnswersTheSame)
{
    expectFaces(FontLookup::systemCopy(), "system copy");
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
