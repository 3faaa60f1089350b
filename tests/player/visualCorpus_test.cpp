// Pictures that look like Flash Player's: every case of the outside picture
// suite (a movie with the picture the real Flash Player drew of its last
// frame) is played frame by frame, as on the player's timer, and its last
// frame drawn at the picture's size must come close to that picture. Close
// means: both laid on white, the largest channel difference of a pixel
// averages below 3, and under half a percent of our pixels differ by more
// than 48 from every pixel of the picture's 3 × 3 neighbourhood around it
// (antialiasing and half-pixel offsets stay inside that; a wrong colour,
// blend, filter or missing shape does not). Cases that do not come close yet
// are listed beside this file with a word of why; the list may only shrink.
//
// A case whose picture was drawn under a font configuration of its own (a
// fonts.conf beside the movie, with the font files it names there) is played
// under that configuration, as the player resolves device fonts through
// fontconfig.
//
// Each case's figures go to build/visual-corpus/report.txt, and our picture
// of each case that fails beside it (ours, the picture, and where they
// differ); VANTOR_VISUAL_FIGURES=1 prints them too, VANTOR_VISUAL_SAVE=1
// keeps the side-by-side picture of every case, close or not.
#include "MovieCases.h"
#include "PictureDifference.h"

#include "player/SwfDeviceFonts.h"
#include "player/SwfPlayer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace vantor {
namespace {

const char *const kKnownFailures = "visual_known_failures.txt";
constexpr double kMostMeanDifference = 3.0;
constexpr int kOutlierDifference = 48;
constexpr double kMostOutlierShare = 0.005;

QString casesFolder() { return testing::outsideCasesFolder(QStringLiteral("visual"), "VANTOR_VISUAL_CASES"); }

QString knownFailuresPath() { return QStringLiteral(VANTOR_TEST_DATA "/../player/") + QLatin1String(kKnownFailures); }

using testing::onWhite;

struct Figures {
    double mean = 0;         // the mean of each pixel's largest channel difference
    double outlierShare = 0; // the share of pixels off by more than the outlier difference
    bool close() const { return mean < kMostMeanDifference && outlierShare < kMostOutlierShare; }
};

Figures compare(const QImage &ours, const QImage &theirs)
{
    Figures f;
    const int w = theirs.width(), h = theirs.height();
    if (w == 0 || h == 0)
        return f;
    double sum = 0;
    qint64 outliers = 0;
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(ours.constScanLine(y));
        const QRgb *their = reinterpret_cast<const QRgb *>(theirs.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            sum += testing::largestChannelDifference(row[x], their[x]);
            int best = 255;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1) && best > kOutlierDifference; ++ny) {
                const QRgb *near = reinterpret_cast<const QRgb *>(theirs.constScanLine(ny));
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx)
                    best = std::min(best, testing::largestChannelDifference(row[x], near[nx]));
            }
            if (best > kOutlierDifference)
                ++outliers;
        }
    }
    f.mean = sum / (double(w) * h);
    f.outlierShare = double(outliers) / (double(w) * h);
    return f;
}

// Ours, theirs, and where they differ (brighter the more), side by side.
QImage sideBySide(const QImage &ours, const QImage &expected)
{
    const QImage theirs = onWhite(expected);
    const int w = theirs.width(), h = theirs.height();
    QImage out(w * 3, h, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.drawImage(0, 0, ours);
    p.drawImage(w, 0, theirs);
    p.end();
    for (int y = 0; y < h && y < ours.height(); ++y)
        for (int x = 0; x < w && x < ours.width(); ++x) {
            const int d = std::min(255, 4 * testing::largestChannelDifference(ours.pixel(x, y), theirs.pixel(x, y)));
            out.setPixel(2 * w + x, y, qRgb(d, d, d));
        }
    return out;
}

// The case's own font configuration while it plays, the system's after.
class CaseFonts {
public:
    explicit CaseFonts(const QString &folder)
    {
        const QDir dir(folder);
        const QString conf = dir.absoluteFilePath(QStringLiteral("fonts.conf"));
        if (!QFile::exists(conf))
            return;
        const QStringList fontFiles = {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")};
        QStringList files;
        for (const QString &f : dir.entryList(fontFiles, QDir::Files))
            files << dir.absoluteFilePath(f);
        m_own = SwfDeviceFonts::useConfiguration(conf, files);
    }
    ~CaseFonts()
    {
        if (m_own)
            SwfDeviceFonts::useSystemConfiguration();
    }
    CaseFonts(const CaseFonts &) = delete;
    CaseFonts &operator=(const CaseFonts &) = delete;

private:
    bool m_own = false;
};

struct CaseResult {
    bool played = false;
    Figures figures;
    QImage picture;
    QString why;
};

CaseResult play(const QString &folder)
{
    CaseResult r;
    const QImage expected(folder + QStringLiteral("/output.expected.png"));
    if (expected.isNull()) {
        r.why = QStringLiteral("no picture");
        return r;
    }
    try {
        const CaseFonts fonts(folder);
        SwfPlayer player;
        player.setSoundEnabled(false);
        // Each picture was drawn at the stage quality its case names;
        // VANTOR_VISUAL_QUALITY=0 or 1 measures every case at one quality.
        player.setQuality(qEnvironmentVariableIsSet("VANTOR_VISUAL_QUALITY")
                              ? qEnvironmentVariableIntValue("VANTOR_VISUAL_QUALITY")
                              : testing::caseQuality(folder));
        if (!testing::playCaseFrames(player, folder, r.why))
            return r;
        r.picture = onWhite(player.renderImage(expected.size()));
    } catch (const std::exception &e) {
        r.why = QStringLiteral("threw: ") + QString::fromLocal8Bit(e.what());
        return r;
    }
    r.played = true;
    r.figures = compare(r.picture, onWhite(expected));
    return r;
}

TEST(VisualCorpus, EveryCaseLooksLikeWhatFlashPlayerDrew)
{
    const QString folder = casesFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "the outside picture cases are not here";
    const bool printFigures = qEnvironmentVariableIntValue("VANTOR_VISUAL_FIGURES") != 0;
    const bool saveEvery = qEnvironmentVariableIntValue("VANTOR_VISUAL_SAVE") != 0;
    const testing::SuiteWords words{"visual-corpus", "Picture cases", "look like what Flash Player drew",
                                    "looks like what Flash Player drew", kKnownFailures};
    testing::runMovieSuite(folder, knownFailuresPath(), words, [&](const QString &name) {
        const QString caseFolder = folder + QLatin1Char('/') + name;
        const CaseResult r = play(caseFolder);
        testing::CaseOutcome o;
        o.passed = r.played && r.figures.close();
        o.words = QStringLiteral("mean %1 outliers %2% %3")
                      .arg(r.figures.mean, 6, 'f', 2)
                      .arg(r.figures.outlierShare * 100, 6, 'f', 2)
                      .arg(r.why);
        if (printFigures)
            std::printf("%s %s %s\n", o.passed ? "pass" : "FAIL", qPrintable(name), qPrintable(o.words));
        o.leaveAlways = saveEvery;
        if (!r.picture.isNull())
            o.leave = [picture = r.picture, caseFolder](const QString &stem) {
                sideBySide(picture, QImage(caseFolder + QStringLiteral("/output.expected.png")))
                    .save(stem + QStringLiteral(".png"));
            };
        return o;
    });
}

TEST(VisualCorpus, KnownFailuresNameRealCasesWithAReason)
{
    testing::checkKnownFailuresList(casesFolder(), knownFailuresPath());
}

// The measure itself: one picture against itself, shifted by a pixel, and
// against a wrong colour.
TEST(VisualCorpus, MeasureForgivesAShiftedEdgeButNotAWrongColour)
{
    QImage a(40, 40, QImage::Format_RGB32), shifted(40, 40, QImage::Format_RGB32), wrong(40, 40, QImage::Format_RGB32);
    a.fill(Qt::white);
    shifted.fill(Qt::white);
    wrong.fill(Qt::white);
    {
        QPainter p(&a), q(&shifted), r(&wrong);
        p.fillRect(10, 10, 20, 20, Qt::black);
        q.fillRect(11, 10, 20, 20, Qt::black);
        r.fillRect(10, 10, 20, 20, QColor(0, 0, 200));
    }
    EXPECT_TRUE(compare(a, a).close());
    EXPECT_EQ(compare(a, a).mean, 0);
    const Figures nudged = compare(shifted, a);
    EXPECT_EQ(nudged.outlierShare, 0);
    EXPECT_GT(nudged.mean, 0);
    EXPECT_FALSE(compare(wrong, a).close());
}

} // namespace
} // namespace vantor
