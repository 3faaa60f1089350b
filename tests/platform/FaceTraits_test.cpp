// What a face's own file says of its kind: fixed pitch by its letters'
// advances even where fontconfig lists no spacing, and serif or sans by its
// design classification. A file that cannot be read says nothing.
#include "FontsConf.h"
#include "ScopedEnvironment.h"
#include "platform/FaceTraits.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor::fonts;

namespace {

// fontconfig answers a family it does not have with a substitute, so a match alone proves nothing.
// Only a face whose family is the one asked for counts as installed; otherwise the result is
// empty.
std::optional<FaceMatch> faceOf(const FontLookup &lookup, const char *family)
{
    FaceQuery q;
    q.families << QString::fromUtf8(family);
    std::optional<FaceMatch> m = lookup.match(q);
    if (!m || m->family != QString::fromUtf8(family))
        return std::nullopt;
    return m;
}

} // namespace

TEST(FaceTraits, AFacesFileTellsItsPitchAndSerifs)
{
    const vantor::test::DependencyFontsConf conf;
    if (!conf.ready())
        GTEST_SKIP() << "none of the dependencies' font folders is installed";
    // The variable must be set before systemCopy() loads the configuration, or the machine's own
    // fonts would be used.
    const vantor::testing::ScopedEnvironment file("FONTCONFIG_FILE", QFile::encodeName(conf.path()));
    const FontLookup lookup = FontLookup::systemCopy();
    const struct {
        const char *family;
        bool fixedPitch;
        // Unknown in this table means that the serifs are not compared, not that Unknown is
        // expected.
        FaceTraits::Serifs serifs;
    } cases[] = {
        {"DejaVu Sans", false, FaceTraits::Serifs::Sans},
        {"DejaVu Serif", false, FaceTraits::Serifs::Serif},
        {"DejaVu Sans Mono", true, FaceTraits::Serifs::Sans},
        {"Liberation Mono", true, FaceTraits::Serifs::Unknown},
        {"Liberation Serif", false, FaceTraits::Serifs::Serif},
        {"Liberation Sans", false, FaceTraits::Serifs::Sans},
    };
    // Counts the families actually found, so that a run in which every row was passed over is
    // reported as skipped instead of passed.
    int asked = 0;
    for (const auto &c : cases) {
        std::optional<FaceMatch> face = faceOf(lookup, c.family);
        if (!face)
            continue;
        ++asked;
        // Judged by the file alone, whatever fontconfig lists.
        face->listedFixedPitch = false;
        const FaceTraits traits = FaceTraits::of(*face);
        EXPECT_EQ(traits.fixedPitch, c.fixedPitch) << c.family;
        if (c.serifs != FaceTraits::Serifs::Unknown)
            EXPECT_EQ(int(traits.serifs), int(c.serifs)) << c.family;
    }
    if (asked == 0)
        GTEST_SKIP() << "neither the DejaVu nor the Liberation fonts are installed";
}

TEST(FaceTraits, AFileThatIsNoFaceSaysNothingButWhatFontconfigListed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile junk(dir.filePath(QStringLiteral("junk.ttf")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a font at all");
    // Closing writes the buffered bytes out, so the file has its content before it is read by
    // path.
    junk.close();
    // Three ways to fail: a file with other content, a path with no file, and a directory.
    for (const QString &path : {junk.fileName(), dir.filePath(QStringLiteral("missing.ttf")), dir.path()}) {
        FaceMatch face;
        face.file = QFile::encodeName(path);
        FaceTraits traits = FaceTraits::of(face);
        EXPECT_FALSE(traits.fixedPitch) << path.toStdString();
        EXPECT_EQ(int(traits.serifs), int(FaceTraits::Serifs::Unknown)) << path.toStdString();
        // The listing is enough by itself: an unreadable file does not take back the fixed pitch
        // that fontconfig reported.
        face.listedFixedPitch = true;
        EXPECT_TRUE(FaceTraits::of(face).fixedPitch) << path.toStdString();
    }
}
