// The main timeline of an opened file, made again from the file's text for
// the first state of an undo history: the same layers as were read (by the
// rows they write), new objects placing the library's own symbols, however
// the open layers are edited since; and an undo back to that state.
#include "ProjectFixture.h"
#include "RepeatedLayerMovie.h"

#include "foundation/clsCSV.h"
#include "model/timeline/TimelineSource.h"
#include "model/timeline/clsUndoRedo.h"

#include <QDirIterator>

using namespace vantor;
using namespace vantor::test;

namespace {

// The rows the layers write, as a file holds them.
QString rowsOf(const LayerCollection &layers)
{
    clsCSV table;
    for (const auto &layer : layers)
        layer->Save(table);
    return table.Text();
}

class OpenedTimelineTest : public ProjectTest {
protected:
    // Opens the file asking for its main timeline and checks that the
    // timeline made from the text is the one read.
    void expectTheReadTimeline(const QString &file)
    {
        SCOPED_TRACE(file.toStdString());
        ProjectState project;
        std::shared_ptr<const TimelineSource> stored;
        ASSERT_TRUE(LoadProjectFile(project, file, &stored));
        ASSERT_TRUE(stored);
        const LayerCollection &read = *project.colMainLayer();
        const QString readRows = rowsOf(read);

        // The open layers change; the stored timeline stays as the file had it.
        for (const auto &layer : read)
            layer->setLayerName(QStringLiteral("edited"));
        const std::shared_ptr<LayerCollection> made = stored->MakeLayers();
        ASSERT_EQ(made->Count(), read.Count());
        EXPECT_EQ(rowsOf(*made), readRows);
        for (qint32 i = 1; i <= made->Count(); ++i) {
            EXPECT_NE(made->Item(i), read.Item(i));
            EXPECT_EQ(made->Item(i)->SymbolData(), read.Item(i)->SymbolData()) << "layer " << i;
        }
        // Each call makes its own layers.
        EXPECT_NE(stored->MakeLayers()->Item(1), made->Item(1));
    }
};

} // namespace

TEST_F(OpenedTimelineTest, TheTimelineMadeFromTheTextIsTheOneRead)
{
    expectTheReadTimeline(savedEverySymbolKind(QStringLiteral("kinds.vpj")));
    expectTheReadTimeline(savedEverySymbolKind(QStringLiteral("kinds.vpjz")));
    int opened = 0;
    QDirIterator it(QStringLiteral(VANTOR_TEST_DATA), {QStringLiteral("*.vpj")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fixture = it.next();
        for (const QFileInfo &f : QDir(QFileInfo(fixture).absolutePath()).entryInfoList(QDir::Files))
            QFile::copy(f.absoluteFilePath(), dir.filePath(f.fileName()));
        ProjectState probe;
        const QString copy = path(QFileInfo(fixture).fileName());
        if (!LoadProjectFile(probe, copy))
            continue; // a damaged file's, or an effect template's
        ++opened;
        expectTheReadTimeline(copy);
    }
    EXPECT_GE(opened, 2);
}

TEST_F(OpenedTimelineTest, NoTimelineIsKeptWhenNoneIsAskedForOrTheOpenFails)
{
    ProjectState project;
    const QString file = savedEverySymbolKind(QStringLiteral("kinds.vpj"));
    ASSERT_TRUE(LoadProjectFile(project, file));
    std::shared_ptr<const TimelineSource> stored;
    writeFile(path(QStringLiteral("broken.vpj")), QByteArray("VPJ,0,9,0\r\n550,400,12,6\r\n3\r\n"));
    EXPECT_FALSE(LoadProjectFile(project, path(QStringLiteral("broken.vpj")), &stored));
    EXPECT_FALSE(stored);
}

TEST_F(OpenedTimelineTest, AnUndoToTheOpenedStateMakesTheLayersFromTheText)
{
    ProjectState project;
    std::shared_ptr<const TimelineSource> stored;
    ASSERT_TRUE(LoadProjectFile(project, savedEverySymbolKind(QStringLiteral("kinds.vpj")), &stored));
    ASSERT_TRUE(stored);
    const QString openedRows = rowsOf(*project.colMainLayer());

    clsUndoRedo history;
    clsUndoRedoData first;
    first.setColEditLayer(project.colMainLayer());
    first.setLayerSource(stored);
    history.Init(&first);
    // An edit, recorded as a step.
    project.colMainLayer()->Item(1)->setLayerName(QStringLiteral("renamed"));
    clsUndoRedoData edited;
    edited.setColEditLayer(project.colMainLayer());
    history.Change(edited, 0);

    clsUndoRedo::Snapshot restored;
    std::shared_ptr<TimelineSymbol> sprite;
    qint32 sel = 0, obj = 0;
    ASSERT_TRUE(history.Undo(restored, *project.colSymbol(), sprite, sel, obj));
    EXPECT_EQ(rowsOf(*restored->colEditLayer()), openedRows);
    EXPECT_EQ(restored->EditLayer(), restored->colEditLayer()->Item(1));
    // And forward again to the edit, which was copied as usual.
    ASSERT_TRUE(history.Redo(restored, *project.colSymbol(), sprite, sel, obj));
    EXPECT_EQ(restored->colEditLayer()->Item(1)->LayerName(), QStringLiteral("renamed"));
}
