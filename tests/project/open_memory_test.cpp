// The memory an open takes beside the file's text, whatever the project's
// shape: the bulk of layers of a real project, sprites of a label layer
// each, very many layers of one label, and libraries of very many symbols of
// one cheap kind. Counted in bytes (the heap in
// use after the open, and the resident peak during it), never timed.
#include "LabelLayerProjects.h"
#include "LibraryShapes.h"
#include "ProjectFixture.h"
#include "RepeatedLayerMovie.h"
#include "ResidentMemory.h"

#include "model/library/LibraryBlockPool.h"
#include "platform/codepage.h"

#include <QFile>
#include <QList>

#include <cstdio>
#include <functional>
#include <malloc.h>

using namespace vantor;
using namespace vantor::test;

namespace {

// Heap bytes in use, the large blocks the heap maps of its own included,
// and the slabs of the library's blocks.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd) + qint64(LibraryBlockPool::filledBytes());
}

struct OpenCost {
    qint64 text = 0;
    qint64 held = 0; // heap the opened project keeps
    qint64 peak = 0; // resident growth at the open's peak
};

class OpenMemoryTest : public ProjectTest {
protected:
    // Saves the project fill makes, then measures opening that file.
    OpenCost openCost(const std::function<void(ProjectState &)> &fill)
    {
        const QString file = path(QStringLiteral("shape.vpj"));
        {
            ProjectState made;
            fill(made);
            EXPECT_TRUE(SaveProjectFile(made, file));
        }
        return openCost(file);
    }

    OpenCost openCost(const QString &file)
    {
        OpenCost cost;
        cost.text = QFileInfo(host(file)).size();
        ProjectState project;
        // The CP932 tables are loaded once a process, by whatever converts
        // first (a save that met no Japanese converts nothing): not the open's.
        (void)codepage::fromAnsi(QByteArray("\x82\xa0"));
        const qint64 residentBefore = startPeak();
        const qint64 heapBefore = heapInUse();
        EXPECT_TRUE(LoadProjectFile(project, file)) << messages().join(QLatin1Char('\n')).toStdString();
        cost.peak = peakResidentBytes() - residentBefore;
        cost.held = heapInUse() - heapBefore;
        EXPECT_GT(project.colMainLayer()->Count(), 0);
        std::printf("text %lld bytes, held %.2f x, peak %.2f x\n", static_cast<long long>(cost.text),
                    double(cost.held) / double(cost.text), double(cost.peak) / double(cost.text));
        return cost;
    }
};

// The multiples of its text that each shape may take, held after the open
// and at its resident peak. The bulk of a real project keeps within 4; a
// shape whose rows are a few bytes each (a sprite, a layer, a span, a label
// is an object of its own) within a little more.
struct Bound {
    double held;
    double peak;
};
constexpr Bound kRealProject{3.5, 4.0};
constexpr Bound kSpritesOfLabels{5.5, 5.75};
constexpr Bound kManyLayers{4.5, 4.75};
// A library of one cheap kind: every symbol and its definition are pool
// slots of their own (at least 56 and 48 bytes, a short name kept inside
// the definition) beside a record of 34 to 120 bytes, so the shortest
// records take the most.
Bound libraryBound(qint32 type)
{
    switch (type) {
    case SymbolTypeCode::Koma: return {4.0, 5.5};           // 34-byte records
    case SymbolTypeCode::SymbolFolder: return {3.75, 4.25}; // 37
    case SymbolTypeCode::MovieEmpty: return {3.75, 4.25};   // 38
    case SymbolTypeCode::Text: return {4.75, 5.0};          // 120, and their characters' outlines
    default: return {4.0, 4.5};                             // buttons, sprites: 59 to 69
    }
}

// The table of a large text's field ends asks for huge pages: whether the
// system gives one (it may not, on a busy machine) moves the resident peak
// by up to a huge page either way, whatever the open itself takes.
constexpr double kHugePageBytes = 2.0 * 1024 * 1024;

void expectWithin(const OpenCost &cost, const Bound &bound)
{
    EXPECT_LE(cost.held, bound.held * double(cost.text)) << cost.held << " of " << cost.text;
    EXPECT_LE(cost.peak, bound.peak * double(cost.text) + kHugePageBytes) << cost.peak << " of " << cost.text;
}

} // namespace

TEST_F(OpenMemoryTest, TheBulkOfARealProjectTakesASmallMultipleOfItsText)
{
    // The movie's tweened rectangle layer many times over.
    RepeatedLayerMovie movie;
    ASSERT_TRUE(movie.read());
    constexpr int kCopies = 5000;
    writeFile(path(QStringLiteral("large.vpj")), movie.text(kCopies));
    QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/authoring/box.svg"), dir.filePath(QStringLiteral("box.svg")));
    const OpenCost cost = openCost(path(QStringLiteral("large.vpj")));
    expectWithin(cost, kRealProject);
}

TEST_F(OpenMemoryTest, SpritesOfALabelLayerEachTakeASmallMultipleOfTheirText)
{
    // Every label its own text: nothing the table could share.
    int serial = 0;
    const OpenCost cost = openCost([&](ProjectState &project) { addLabelLayerSprites(project, 20000, &serial); });
    expectWithin(cost, kSpritesOfLabels);
}

TEST_F(OpenMemoryTest, VeryManySmallLayersTakeASmallMultipleOfTheirText)
{
    int serial = 0;
    const OpenCost cost = openCost([&](ProjectState &project) { addOneLabelLayers(project, 100000, &serial); });
    expectWithin(cost, kManyLayers);
}

class LibraryOpenMemoryTest : public OpenMemoryTest, public ::testing::WithParamInterface<LibraryShape> {};

TEST_P(LibraryOpenMemoryTest, ALibraryOfOneCheapKindTakesASmallMultipleOfItsText)
{
    const OpenCost cost = openCost([](ProjectState &project) { fillLibrary(project, GetParam().type, 100000); });
    expectWithin(cost, libraryBound(GetParam().type));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LibraryOpenMemoryTest, ::testing::ValuesIn(kLibraryShapes),
                         [](const ::testing::TestParamInfo<LibraryShape> &info) { return info.param.name; });
