// SVG files drawn as their authors drew them: every case of the outside SVG
// suite (each NAME.svg with NAME.png, the picture a reference renderer drew)
// is imported as a vector symbol, placed on a stage of its size, authored to
// a movie and drawn by our player at the picture's size; the two pictures
// must agree. Cases that do not yet agree are listed beside this file; the
// list may only shrink, so a listed case that starts to agree fails the run
// until it is taken off.
#include "GuiTestEnvironment.h"
#include "OutsideCases.h"
#include "PictureDifference.h"

#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "foundation/SettingKeys.h"
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "platform/MessageSink.h"
#include "player/SwfPlayer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace vantor {
namespace {

// Runs before main, so the environment is in place when googletest starts its tests; googletest
// then owns the object, so it must not be deleted here.
const auto *registered =
    ::testing::AddGlobalTestEnvironment(new test::GuiTestEnvironment("test_import_vector"));

// How close a picture must come to its reference: the mean of the largest
// channel difference per pixel, and the share of pixels off by more than a
// colour step that anti-aliasing alone never reaches.
constexpr double kMaxMeanDifference = 2.5;
// On the 0 to 255 scale of a channel; the test is strict, so a difference of 48 still counts as
// near and 49 as far off.
constexpr int kFarOff = 48;
// Also a strict limit: of 40000 pixels, 399 may be far off and 400 fail the case.
constexpr double kMaxFarOffShare = 0.01;

const char *const kKnownFailures = "svg_fidelity_known_failures.txt";

// An empty result means that the suite is not on this machine, and both tests then skip.
QString casesFolder() { return testing::outsideCasesFolder(QStringLiteral("svg"), "VANTOR_SVG_CASES"); }

QString knownFailuresPath()
{
    return QStringLiteral(VANTOR_TEST_DATA "/../import/vector/") + QLatin1String(kKnownFailures);
}

// Only the names matter here, so the values stored with them are dropped. The container is held in
// a variable because both iterators must come from the same one.
QSet<QString> readKnownFailures()
{
    const auto cases = testing::readKnownFailures(knownFailuresPath());
    return QSet<QString>(cases.keyBegin(), cases.keyEnd());
}

// The starting values lie far outside both limits, so a comparison that never took place cannot
// agree.
struct Comparison {
    double mean = 1e9;
    double farOffShare = 1;
    bool agrees() const { return mean < kMaxMeanDifference && farOffShare < kMaxFarOffShare; }
};

using testing::onWhite;

// Needs both limits because each misses what the other sees. In a 100 x 100 picture, 100 pixels
// off by 200 give a mean of only 2.0 but a share of 0.01, which fails; every pixel off by 3 gives
// a share of 0 but a mean of 3.0, which fails too.
Comparison compare(const QImage &ours, const QImage &reference)
{
    Comparison c;
    // Two null images have equal sizes, hence the second check; past it there is at least one
    // pixel, so the division by n is sound.
    if (ours.size() != reference.size() || reference.isNull())
        return c;
    const QImage a = onWhite(ours), b = onWhite(reference);
    double sum = 0;
    qint64 far = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = testing::largestChannelDifference(ra[x], rb[x]);
            sum += d;
            if (d > kFarOff)
                ++far;
        }
    }
    const double n = double(a.width()) * a.height();
    c.mean = sum / n;
    c.farOffShare = double(far) / n;
    return c;
}

// Import, authoring and playback of one file; a null image when a step fails.
class CaseRunner {
public:
    // Changes settings that belong to the whole process, so one runner at a time should live, and
    // it must outlive its last draw().
    CaseRunner()
    {
        setProgramFolder(m_dir.path());
        m_oldVersion = TargetSWFVersion();
        // SWF 8 brought the shape records that mitred line styles and focal gradients need.
        SetTargetSWFVersion(8);
        m_previousSink = setMessageSink(m_messages);
    }
    // The body runs before the members go, so the program folder no longer names the temporary
    // folder when that is deleted.
    ~CaseRunner()
    {
        setMessageSink(m_previousSink);
        SetTargetSWFVersion(m_oldVersion);
        setProgramFolder(QString());
    }

    // Leaves why alone on success and never clears it, so the caller passes a fresh string for
    // each case.
    QImage draw(const QString &svgPath, const QSize &size, QString &why)
    {
        clsVector image;
        if (!image.LoadFromFile(svgPath)) {
            // A file with nothing to draw gives no image: the stage stays empty.
            why = QStringLiteral("nothing imported");
            // Compared like any drawn picture, so the case can still pass when its reference is
            // all but white.
            QImage blank(size, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::white);
            return blank;
        }
        auto symbol = std::make_shared<clsSymbolData>();
        symbol->setEType(SymbolTypeCode::Vector);
        symbol->setID(1);
        auto prop = symbol->PropertyAs<clsPropertyVector>();
        prop->setInVector(image.inVector());
        prop->setWidth(image.Width());
        prop->setHeight(image.height());
        SymbolCollection library;
        library.Add(symbol);
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(symbol);
        layer->Add(1);
        LayerCollection layers;
        layers.Add(layer);
        QString out = m_dir.filePath(QStringLiteral("case.swf"));
        // Every case writes to the same name; without this, a run that wrote nothing would have
        // the previous case's movie opened and judged in its place.
        QFile::remove(out);
        try {
            // Sizes are in twips, 20 to the pixel. A lone horizontal line can import as 20 x 0
            // pixels; the lower bound of 1 makes that a stage of 400 x 20. The replace() changes
            // out itself, which is why the path is built anew below.
            MakeSWF(std::max(1, image.Width()) * 20, std::max(1, image.height()) * 20, 12.0f, library, layers,
                    nullptr, out.replace(QLatin1Char('/'), QLatin1Char('\\')), nullptr, false, 0xFFFFFF, nullptr,
                    true, false);
        } catch (const VantorError &e) {
            why = QStringLiteral("not authored: ") + e.description();
            return {};
        }
        QFile movie(m_dir.filePath(QStringLiteral("case.swf")));
        if (!movie.open(QIODevice::ReadOnly)) {
            why = QStringLiteral("no movie written");
            return {};
        }
        SwfPlayer player;
        if (!player.loadBytes(movie.readAll())) {
            why = QStringLiteral("not played: ") + player.lastError();
            return {};
        }
        player.stop();
        // The size is the reference's rather than the stage's, so compare() is given pictures of
        // equal size even where the import measured the drawing differently.
        player.setFrameNum(0);
        return player.renderImage(size);
    }

private:
    // Declared first, so it exists before the constructor body uses it and is removed after the
    // other members.
    QTemporaryDir m_dir;
    std::shared_ptr<RecordingMessageSink> m_messages = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> m_previousSink;
    int m_oldVersion = 6;
};

QStringList caseNames(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The path below the folder without its ".svg", so "a/b.svg" becomes "a/b"; the list of
        // known failures must use this form.
        names << QDir(folder).relativeFilePath(path).chopped(4);
    }
    // Directory order is not fixed; sorting keeps reports comparable between runs.
    names.sort();
    return names;
}

// Failures are gathered and raised after the loop, so one bad case hides no other and the report
// covers them all.
TEST(SvgFidelity, EveryCaseLooksLikeItsReference)
{
    const QString folder = casesFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "the outside SVG cases are not here";
    const QSet<QString> known = readKnownFailures();
    const QString shots = QStringLiteral(VANTOR_BINARY_DIR "/svg-fidelity");
    QDir().mkpath(shots);
    QFile report(shots + QStringLiteral("/report.txt"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream lines(&report);
    CaseRunner runner;
    int passed = 0, total = 0;
    QStringList failing, mended;
    for (const QString &name : caseNames(folder)) {
        ++total;
        // A missing or unreadable picture loads as null with size 0 x 0; compare() then keeps its
        // starting values and the case fails instead of being passed over.
        const QImage reference(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        QString why;
        const QImage ours = runner.draw(folder + QLatin1Char('/') + name + QStringLiteral(".svg"),
                                        reference.size(), why);
        const Comparison c = compare(ours, reference);
        const bool ok = !ours.isNull() && c.agrees();
        // A line with mean=1000000000.00 and far=100.00 marks pictures that were never compared.
        lines << (ok ? "pass " : "FAIL ") << name << QStringLiteral(" mean=%1 far=%2% ")
                                                          .arg(c.mean, 0, 'f', 2)
                                                          .arg(c.farOffShare * 100, 0, 'f', 2)
              << why << '\n';
        if (ok) {
            ++passed;
            if (known.contains(name))
                mended << name;
        } else {
            if (!ours.isNull()) {
                // Names may hold subfolders, while the shots lie in one flat folder: "a/b" is
                // saved as "a_b.png". Listed cases are saved too.
                const QString shot = shots + QLatin1Char('/') + QString(name).replace(QLatin1Char('/'), QLatin1Char('_'));
                ours.save(shot + QStringLiteral(".png"));
            }
            // A listed case that still fails is expected and shows only in the report.
            if (!known.contains(name))
                failing << QStringLiteral("%1 (mean %2, %3% far off) %4")
                               .arg(name)
                               .arg(c.mean, 0, 'f', 2)
                               .arg(c.farOffShare * 100, 0, 'f', 2)
                               .arg(why);
        }
    }
    std::printf("SVG cases: %d of %d look like their reference\n", passed, total);
    for (const QString &f : failing)
        ADD_FAILURE() << "no longer looks like its reference: " << f.toStdString();
    for (const QString &m : mended)
        ADD_FAILURE() << "now looks like its reference; take it off " << kKnownFailures << ": " << m.toStdString();
}

// The loop above looks up only names it finds on disk, so a misspelt or removed entry would
// otherwise stay in the list unnoticed.
TEST(SvgFidelity, KnownFailuresNameRealCases)
{
    const QString folder = casesFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "the outside SVG cases are not here";
    for (const QString &name : readKnownFailures())
        EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + name + QStringLiteral(".svg"))) << name.toStdString();
}

} // namespace
} // namespace vantor
