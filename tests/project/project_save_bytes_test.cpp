// A save writes the rows as it walks the project, keeping none of them: its
// files hold exactly the bytes of the whole table that the rows make (the
// table's own SaveToFile for ".vpj", its text for ".vpjz"), for every
// project under tests/data, every kind of symbol, spans whose filters repeat
// the ones before or differ from them in one value, and a large project.
#include "GeneratedTimeline.h"
#include "ProjectFixture.h"
#include "RepeatedLayerMovie.h"

#include "model/timeline/clsFilterBevel.h"
#include "model/timeline/clsFilterBlur.h"
#include "model/timeline/clsFilterColorMatrix.h"
#include "model/timeline/clsFilterConvolution.h"
#include "model/timeline/clsFilterDropShadow.h"
#include "model/timeline/clsFilterEditColor.h"
#include "model/timeline/clsFilterGlow.h"

#include "foundation/Compression.h"
#include "foundation/clsCSV.h"
#include "platform/codepage.h"

#include <QDirIterator>

using namespace vantor;
using namespace vantor::test;

namespace {

class ProjectSaveBytesTest : public ProjectTest {
protected:
    // Saves the project both ways in the case's folder and compares.
    void expectTheTablesBytes(ProjectState &project, const QString &what)
    {
        SCOPED_TRACE(what.toStdString());
        const QString plain = path(QStringLiteral("new.vpj"));
        const QString packed = path(QStringLiteral("new.vpjz"));
        ASSERT_TRUE(SaveProjectFile(project, plain));
        ASSERT_TRUE(SaveProjectFile(project, packed));

        // The whole table, built by the same writers and kept.
        clsCSV table;
        WriteProjectRows(table, project, plain.left(plain.lastIndexOf(QLatin1Char('\\'))));
        ASSERT_FALSE(table.Streaming());
        const QString old = path(QStringLiteral("old.vpj"));
        ASSERT_TRUE(table.SaveToFile(old));
        const QByteArray expected = readFile(old);
        std::optional<char32_t> miss;
        const QByteArray text = codepage::toAnsi(table.Text(), &miss);

        const QByteArray written = readFile(plain);
        ASSERT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected);
        QByteArray inflated = readFile(packed).mid(8);
        ASSERT_EQ(UncompressBytes(inflated, quint32(text.size())), 0);
        EXPECT_TRUE(inflated == text);
    }
};

} // namespace

TEST_F(ProjectSaveBytesTest, EveryFixtureProjectSavesTheTablesBytes)
{
    int opened = 0;
    QDirIterator it(QStringLiteral(VANTOR_TEST_DATA), {QStringLiteral("*.vpj"), QStringLiteral("*.vpjz")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fixture = it.next();
        // Opened from a copy beside its media, so that saving never touches tests/data.
        const QString source = QFileInfo(fixture).absolutePath();
        for (const QFileInfo &f : QDir(source).entryInfoList(QDir::Files))
            QFile::copy(f.absoluteFilePath(), dir.filePath(f.fileName()));
        ProjectState project;
        if (!LoadProjectFile(project, path(QFileInfo(fixture).fileName())))
            continue; // a damaged file's, or an effect template's
        ++opened;
        expectTheTablesBytes(project, fixture);
    }
    EXPECT_GE(opened, 2); // the authoring movie and the small project at least
}

TEST_F(ProjectSaveBytesTest, EverySymbolKindAndCharactersCp932LacksSaveTheTablesBytes)
{
    ProjectState project;
    fillEverySymbolKind(project, folder());
    expectTheTablesBytes(project, QStringLiteral("every kind"));
    // A name CP932 lacks, written as "?" both ways.
    project.colMainLayer()->Item(1)->setLayerName(QStringLiteral("é 😀 \"x\", y"));
    expectTheTablesBytes(project, QStringLiteral("unmappable"));
}

TEST_F(ProjectSaveBytesTest, SpansWhoseFiltersRepeatOrDifferInOneValueSaveTheTablesBytes)
{
    using Change = void (*)(clsFilterData &);
    // Each span's set from the defaults: a run of the same set, and sets
    // that differ from their neighbours (the defaults) in one value of one
    // filter, the last of a block of values among them; a negative zero,
    // which is written as the zero it equals.
    const Change changes[] = {
        [](clsFilterData &) {},
        [](clsFilterData &) {},
        [](clsFilterData &f) { f.setBlBlur(true); },
        [](clsFilterData &f) { f.setBlBlur(true); },
        [](clsFilterData &f) { f.setBlBlur(true), f.fltBlur()->setBlurX(7.25f); },
        [](clsFilterData &) {},
        [](clsFilterData &f) { f.fltConvolution()->setMatrixTbl(24, 0.5f); },
        [](clsFilterData &) {},
        [](clsFilterData &f) { f.fltColorMatrix()->setMatrixTbl(19, -3.0f); },
        [](clsFilterData &) {},
        [](clsFilterData &f) { f.fltEditColor()->setAddA(-1); },
        [](clsFilterData &) {},
        [](clsFilterData &f) { f.fltBevel()->setBlOnTop(true); },
        [](clsFilterData &) {},
        [](clsFilterData &f) { f.fltGlow()->setGlowColorA(50); },
        [](clsFilterData &) {},
        [](clsFilterData &f) { f.fltDropShadow()->setDistance(3); },
        [](clsFilterData &) {},
        [](clsFilterData &f) { f.setBlColorMatrix(true); },
        [](clsFilterData &f) { f.fltConvolution()->setBias(-0.0f); },
    };
    ProjectState project;
    vantor::testing::GeneratedTimeline made = vantor::testing::generateTimeline(
        {1, 1, 10 * int(std::size(changes)), 5, false, [](int) { return 10; }, [](int) { return 10; }});
    project.colSymbol()->Add(made.library.Item(1));
    project.colMainLayer()->Add(made.layers.Item(1));
    const auto &layer = made.layers.Item(1);
    for (qint32 i = 1; i <= layer->ObjectCount(); ++i)
        changes[(i - 1) % std::size(changes)](*layer->Object(i)->Element()->inFilter());
    expectTheTablesBytes(project, QStringLiteral("filters"));

    // The set written last changed: the next save's first span is no copy of it.
    layer->Object(layer->ObjectCount())->Element()->inFilter()->fltGlow()->setGlowColorA(50);
    layer->Object(1)->Element()->inFilter()->fltGlow()->setGlowColorA(50);
    expectTheTablesBytes(project, QStringLiteral("filters changed"));
}

TEST_F(ProjectSaveBytesTest, ALargeProjectSavesTheTablesBytes)
{
    RepeatedLayerMovie movie;
    ASSERT_TRUE(movie.read());
    QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/authoring/box.svg"), dir.filePath(QStringLiteral("box.svg")));
    writeFile(path(QStringLiteral("large.vpj")), movie.text(movie.copiesFor(8 * 1000 * 1000)));
    ProjectState project;
    ASSERT_TRUE(LoadProjectFile(project, path(QStringLiteral("large.vpj"))));
    expectTheTablesBytes(project, QStringLiteral("large"));
}
