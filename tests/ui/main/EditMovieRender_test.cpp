// The canvas road without a window: the full render of a frame into the
// back buffer through the edit movie and our player, the layer range and
// frame choice, the quick render's rewrite of the kept placement, the
// work-folder rule, and what a failed write leaves.
#include "CanvasFixture.h"

#include "foundation/AppFolder.h"
#include "foundation/SettingKeys.h"
#include "foundation/SettingsStore.h"
#include "model/timeline/clsFilterData.h"
#include "platform/MessageSink.h"
#include "player/SwfPlayer.h"
#include "model/library/clsPropertyText.h"
#include "project/MainState.h"
#include "project/ProjectSymbolServices.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "ui/ensureApplication.h"
#include "ui/main/EditMovieRender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>

using namespace vantor;
using namespace vantor::testing;

namespace {

class EditMovieRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(dir.isValid() && cache.isValid());
        setProgramFolder(dir.path());
        savedCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        previous = setMessageSink(sink);
        buildCanvasProject(project);
        state.colEditLayer = project.colMainLayer();
        state.SelIndex1 = state.SelIndex2 = 1;
        state.EditLayer = state.colEditLayer->Item(1);
        state.CanvasBlank = 0;
        render.SetCanvasSize(CanvasStageWidth, CanvasStageHeight);
    }
    void TearDown() override
    {
        setMessageSink(previous);
        setFolderWritableCheck({});
        qputenv("XDG_CACHE_HOME", savedCache);
        setProgramFolder(QString());
    }
    QString cacheFolder() const { return toStoredPath(cache.path()) + QStringLiteral("\\vantor\\"); }
    QRgb pixel(int x, int y) { return render.CanvasBuffer().hDC()->pixel(x, y) | 0xFF000000u; }
    bool full(qint32 frame = 0) { return render.ShowEditSWFBitmap(frame, switches); }
    QString programFile(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir, cache;
    QByteArray savedCache;
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> previous;
    ProjectState project;
    MainState state;
    SwfPlayer player;
    EditMovieRender render{state, project, player};
    EditMovieRender::Switches switches{true, true, -1, nullptr};
};

TEST_F(EditMovieRenderTest, TheFullRenderDrawsTheFrameIntoTheBackBufferOneToOne)
{
    ASSERT_TRUE(full());
    EXPECT_TRUE(sink->entries.empty());
    EXPECT_EQ(render.CanvasBuffer().Width(), CanvasStageWidth);
    EXPECT_EQ(pixel(0, 0), StageColor);
    EXPECT_EQ(pixel(4, 7), StageColor);
    EXPECT_EQ(pixel(5, 7), RedColor);
    EXPECT_EQ(pixel(104, 66), RedColor);
    EXPECT_EQ(pixel(105, 66), StageColor);
    EXPECT_EQ(pixel(89, 69), BlueColor); // the blue one shows below the red one
    EXPECT_EQ(player.backgroundColor(), 0x336699);
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("_edit.swf"))));
    EXPECT_EQ(state.EditSwfPath, toStoredPath(programFile(QStringLiteral("_edit.swf"))));
    EXPECT_EQ(render.DisplayedFrame(), 1);
    // The current layer's placement is kept; the other layer's is in the hit-test list.
    ASSERT_TRUE(render.keptPlacement());
    ASSERT_EQ(render.CanvasPlaceObjects()->Count(), 1);
    EXPECT_EQ(render.CanvasPlaceObjects()->Item(1)->LayerIndex, 2);
}

// The canvas draws a frame anew from the project every time: a symbol's
// shape changed between two renders shows on the second, and changed back
// shows as before.
TEST_F(EditMovieRenderTest, AChangedSymbolShapeShowsOnTheNextRender)
{
    ASSERT_TRUE(full());
    EXPECT_EQ(pixel(104, 66), RedColor);
    const auto red = std::dynamic_pointer_cast<clsSymbolData>(project.colSymbol()->Item(1));
    ASSERT_TRUE(red);
    auto prop = red->PropertyAs<clsPropertyVector>();
    const auto before = prop->inVector();
    clsVector image;
    image.SetRectShape(0, 0, 20 * 20, 20 * 20, qint32(0xFF00FF00u));
    prop->setInVector(image.inVector());
    ASSERT_TRUE(full());
    EXPECT_EQ(pixel(5, 7), 0xFF00FF00u);
    EXPECT_EQ(pixel(24, 26), 0xFF00FF00u);
    EXPECT_EQ(pixel(104, 66), StageColor);
    EXPECT_EQ(pixel(89, 69), BlueColor);
    prop->setInVector(before);
    ASSERT_TRUE(full());
    EXPECT_EQ(pixel(5, 7), RedColor);
    EXPECT_EQ(pixel(104, 66), RedColor);
}

// Edit after edit, each frame the canvas draws over the picture it kept
// (and from the shapes of the movie it showed where they stayed the same)
// is the picture a new player draws of the movie written: a symbol's shape
// edited, the shape a layer shows replaced by another, a mask, a filter,
// and the edits undone.
TEST_F(EditMovieRenderTest, EveryEditIsDrawnAsANewPlayerDrawsTheMovieWritten)
{
    project.setSWFVersion(8);
    const auto red = std::dynamic_pointer_cast<clsSymbolData>(project.colSymbol()->Item(1));
    const auto blue = std::dynamic_pointer_cast<clsSymbolData>(project.colSymbol()->Item(2));
    ASSERT_TRUE(red && blue);
    const auto redVector = red->PropertyAs<clsPropertyVector>();
    const auto redImage = redVector->inVector();
    const auto &front = state.colEditLayer->Item(1);
    const auto &back = state.colEditLayer->Item(2);
    const auto backElement = back->Object(1)->Element();
    const auto greenImage = [] {
        clsVector image;
        image.SetRectShape(0, 0, 30 * 20, 70 * 20, qint32(0xFF00FF00u));
        return image.inVector();
    }();
    const std::pair<const char *, std::function<void()>> edits[] = {
        {"the frame", [] {}},
        {"the same frame again", [] {}},
        {"the red shape edited", [&] { redVector->setInVector(greenImage); }},
        {"the front layer showing the blue symbol", [&] { front->setSymbolData(blue); }},
        {"the front layer back on the red symbol", [&] { front->setSymbolData(red); }},
        {"the front layer a mask", [&] { front->setClippingDepth(1); }},
        {"the mask moved", [&] { front->Object(1)->Element()->setX(60); }},
        {"no mask", [&] { front->setClippingDepth(0); }},
        {"a blur on the blue one", [&] {
             auto filters = std::make_shared<clsFilterData>();
             filters->setBlBlur(true);
             backElement->setInFilter(filters);
         }},
        {"no blur", [&] { backElement->setInFilter(nullptr); }},
        {"the red shape as it was", [&] {
             redVector->setInVector(redImage);
             front->Object(1)->Element()->setX(5);
         }},
    };
    QImage first;
    for (const auto &[what, edit] : edits) {
        SCOPED_TRACE(what);
        edit();
        ASSERT_TRUE(full());
        SwfPlayer fresh;
        fresh.setSoundEnabled(false);
        fresh.setSize(player.size());
        fresh.setQuality(player.quality());
        fresh.setMovie(toHostPath(state.EditSwfPath));
        ASSERT_TRUE(fresh.isLoaded());
        fresh.stop();
        fresh.setBackgroundColor(player.backgroundColor());
        const QImage shown = render.CanvasBuffer().hDC()->convertToFormat(QImage::Format_RGB32);
        const QImage anew = fresh.renderImage(shown.size()).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, anew);
        if (first.isNull())
            first = shown;
    }
    EXPECT_EQ(render.CanvasBuffer().hDC()->convertToFormat(QImage::Format_RGB32), first)
        << "every edit undone, the frame is the picture it was";
}

// The same frame drawn again leaves the work file as it is and draws the
// movie the player holds; a file gone, a changed frame or a player that
// showed something else in between brings the movie anew.
TEST_F(EditMovieRenderTest, TheSameFrameAgainIsDrawnWithoutWritingOrLoadingItAnew)
{
    const QString file = programFile(QStringLiteral("_edit.swf"));
    const auto fileId = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? qint64(st.st_ino) : qint64(-1);
    };
    ASSERT_TRUE(full());
    const qint64 first = fileId();
    ASSERT_NE(first, -1);
    ASSERT_TRUE(full());
    EXPECT_EQ(fileId(), first); // not written again
    EXPECT_EQ(pixel(5, 7), RedColor);
    EXPECT_EQ(pixel(89, 69), BlueColor);

    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(full());
    EXPECT_TRUE(QFile::exists(file));

    // The player emptied by someone else shows the frame again.
    player.setMovie(QStringLiteral("Window"));
    ASSERT_TRUE(full());
    EXPECT_EQ(pixel(5, 7), RedColor);
    EXPECT_EQ(pixel(89, 69), BlueColor);

    state.colEditLayer->Item(1)->Object(1)->Element()->setX(60);
    const qint64 before = fileId();
    ASSERT_TRUE(full());
    EXPECT_NE(fileId(), before);
    EXPECT_EQ(pixel(5, 7), StageColor);
    EXPECT_EQ(pixel(60, 7), RedColor);
}

TEST_F(EditMovieRenderTest, TheMarginWidensTheBufferAndTheMovieOnEverySide)
{
    state.CanvasBlank = 32;
    render.SetCanvasSize(550, 400);
    EXPECT_EQ(render.CanvasBuffer().Width(), 614);
    EXPECT_EQ(render.CanvasBuffer().Height(), 464);
    EXPECT_EQ(player.size(), QSize(614, 464));
    render.SetCanvasSize(CanvasStageWidth, CanvasStageHeight);
    ASSERT_TRUE(full());
    EXPECT_EQ(pixel(32 + 5, 32 + 7), RedColor);
    EXPECT_EQ(pixel(32 + 4, 32 + 7), StageColor);
}

// Each render draws into the memory of the picture before the last: what
// an earlier frame showed never stays, also after the stage changed size,
// and a picture the window still holds keeps its own pixels.
TEST_F(EditMovieRenderTest, EveryRenderShowsOnlyItsOwnFrameInPicturesItReuses)
{
    ASSERT_TRUE(full());
    const QImage held = *render.CanvasBuffer().hDC();
    switches.backLayers = false; // the blue box goes
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(full());
        EXPECT_EQ(pixel(104, 66), RedColor);
        EXPECT_EQ(pixel(80, 68), StageColor);
    }
    EXPECT_EQ(held.pixel(80, 68) | 0xFF000000u, BlueColor);
    state.CanvasBlank = 10;
    render.SetCanvasSize(CanvasStageWidth, CanvasStageHeight);
    switches.backLayers = true;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(full());
        EXPECT_EQ(render.CanvasBuffer().hDC()->size(), QSize(CanvasStageWidth + 20, CanvasStageHeight + 20));
        EXPECT_EQ(pixel(10 + 5, 10 + 7), RedColor);
        EXPECT_EQ(pixel(10 + 80, 10 + 68), BlueColor);
        EXPECT_EQ(pixel(2, 2), StageColor);
    }
}

TEST_F(EditMovieRenderTest, TheViewSwitchesChooseTheLayersCompiled)
{
    struct Case {
        bool forward, back;
        qint32 current;
        QRgb atRedOnly, atBlueOnly;
    };
    // (20, 20) lies only in the red box, (80, 68) only in the blue one.
    for (const Case &c : {Case{false, false, 1, RedColor, 0xFFFFFFFF}, Case{false, true, 1, RedColor, BlueColor},
                          Case{false, false, 2, 0xFFFFFFFF, BlueColor}, Case{true, false, 2, RedColor, BlueColor}}) {
        switches.forwardLayers = c.forward;
        switches.backLayers = c.back;
        state.SelIndex1 = c.current;
        state.EditLayer = state.colEditLayer->Item(c.current);
        // The player takes the background layer's colour whichever layers are compiled.
        ASSERT_TRUE(full());
        const QRgb stage = StageColor;
        EXPECT_EQ(pixel(20, 20), c.atRedOnly == 0xFFFFFFFF ? stage : c.atRedOnly) << c.forward << c.back << c.current;
        EXPECT_EQ(pixel(80, 68), c.atBlueOnly == 0xFFFFFFFF ? stage : c.atBlueOnly) << c.forward << c.back << c.current;
    }
}

TEST_F(EditMovieRenderTest, TheBackgroundColourComesFromTheModelOrTheBarsWhileTheyMove)
{
    // With the background layer current the background panel's bars give
    // the colour before the model holds it.
    switches.liveBackColor = 0xFF0010;
    ASSERT_TRUE(full());
    EXPECT_EQ(player.backgroundColor(), 0x336699); // another layer is current
    state.SelIndex1 = state.colEditLayer->Count();
    state.EditLayer = state.colEditLayer->Item(state.SelIndex1);
    switches.backLayers = switches.forwardLayers = false;
    ASSERT_TRUE(full());
    EXPECT_EQ(player.backgroundColor(), 16711696);
    EXPECT_EQ(pixel(100, 100), 0xFFFF0010u);
    // While a symbol's timeline is edited the colour is left as it was.
    state.editIndex = 2;
    switches.liveBackColor = 0x00FF00;
    ASSERT_TRUE(full());
    EXPECT_EQ(player.backgroundColor(), 0xFF0010);
}

TEST_F(EditMovieRenderTest, TheFrameComesFromTheArgumentTheCursorOrTheSelectedSpan)
{
    state.SelFrame1 = 7;
    EXPECT_EQ(EditMovieRender::ChosenFrame(4, state), 4);
    EXPECT_EQ(EditMovieRender::ChosenFrame(0, state), 1); // the selected span's start
    state.flgCursorFrameDisp = true;
    EXPECT_EQ(EditMovieRender::ChosenFrame(0, state), 7);
    state.SelFrame1 = 0;
    EXPECT_EQ(EditMovieRender::ChosenFrame(0, state), 0);
    // A layer without spans has no selected span: the selected frame, or 1.
    state.flgCursorFrameDisp = false;
    state.EditLayer = std::make_shared<clsLayer>();
    EXPECT_EQ(EditMovieRender::ChosenFrame(0, state), 1);
    state.SelFrame1 = 5;
    EXPECT_EQ(EditMovieRender::ChosenFrame(0, state), 5);
    state.EditLayer.reset();
    EXPECT_EQ(EditMovieRender::ChosenFrame(0, state), 5);
}

TEST_F(EditMovieRenderTest, FrameZeroKeepsTheHitTestListOfTheLastRender)
{
    ASSERT_TRUE(full(1));
    const auto list = render.CanvasPlaceObjects();
    ASSERT_EQ(list->Count(), 1);
    state.flgCursorFrameDisp = true;
    state.SelFrame1 = 0;
    ASSERT_TRUE(full(0));
    EXPECT_EQ(render.CanvasPlaceObjects(), list);
    EXPECT_EQ(render.CanvasPlaceObjects()->Count(), 1);
    EXPECT_EQ(pixel(20, 20), StageColor); // frame 0 shows no spans
}

TEST_F(EditMovieRenderTest, AnEmptyTimelineShowsTheEmptyPlayerAndKeepsWhatItHad)
{
    ASSERT_TRUE(full());
    const QString path = state.EditSwfPath;
    const auto kept = render.keptPlacement();
    state.colEditLayer = std::make_shared<LayerCollection>();
    state.EditLayer.reset();
    ASSERT_TRUE(full());
    EXPECT_FALSE(player.isLoaded());
    EXPECT_EQ(pixel(20, 20), StageColor); // the player's colour stays
    EXPECT_EQ(state.EditSwfPath, path);
    EXPECT_EQ(render.keptPlacement(), kept);
}

TEST_F(EditMovieRenderTest, AFailedWriteKeepsTheCanvasAndReportsOnce)
{
    ASSERT_TRUE(full());
    // A folder where the movie's name is taken by a folder: no one can
    // write the movie there, whoever runs the test.
    QTemporaryDir projectDir;
    ASSERT_TRUE(QDir(projectDir.path()).mkdir(QStringLiteral("_edit.swf")));
    project.setProjectPath(toStoredPath(projectDir.path() + QStringLiteral("/p.vpj")));
    SetFlgPrevPrjPath(true);
    state.colEditLayer->Item(1)->Object(1)->Element()->setX(60);
    EXPECT_FALSE(full());
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_TRUE(sink->entries[0].text.startsWith(QStringLiteral("Err Number：57\r\nSWFファイルを書き込めません。[")
                                                 + projectDir.path() + QStringLiteral("/_edit.swf]")))
        << qPrintable(sink->entries[0].text);
    // Every redraw tries again; the same failure is not told again.
    EXPECT_FALSE(full());
    EXPECT_FALSE(full(1));
    EXPECT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(pixel(5, 7), RedColor); // the previous frame stays in the buffer
    EXPECT_EQ(pixel(5 + 100, 7), StageColor);
    EXPECT_FALSE(render.keptPlacement()); // no quick render on a movie never written
    EXPECT_EQ(render.ShowEditSWFBitmap2(), EditMovieRender::Quick::BufferOnly);
}

// A write that keeps failing is tried again on every redraw, and each
// redraw compiles the frame once: a video at SWF 4 tells its warning once a
// redraw, the write's failure once in all.
TEST_F(EditMovieRenderTest, AWriteThatKeepsFailingCompilesOnceARedraw)
{
    project.setSWFVersion(4);
    auto video = addLibrarySymbol(*project.colSymbol(), SymbolTypeCode::Movie, 3);
    auto &layers = *project.colMainLayer();
    auto videoLayer = std::make_shared<clsLayer>();
    videoLayer->setSymbolData(video);
    videoLayer->Object(videoLayer->Add(1))->setEndFrame(10);
    layers.Add(videoLayer, QString(), 1);
    state.SelIndex1 = state.SelIndex2 = 2;
    state.EditLayer = layers.Item(2);
    const QString warning = QStringLiteral("SWF4ではFLVビデオは使用できません。");
    auto told = [&](const QString &text) {
        return std::count_if(sink->entries.begin(), sink->entries.end(), [&](const auto &e) { return e.text == text; });
    };
    ASSERT_TRUE(full());
    ASSERT_EQ(told(warning), 1);
    QTemporaryDir projectDir;
    ASSERT_TRUE(QDir(projectDir.path()).mkdir(QStringLiteral("_edit.swf")));
    project.setProjectPath(toStoredPath(projectDir.path() + QStringLiteral("/p.vpj")));
    SetFlgPrevPrjPath(true);
    for (int redraw = 1; redraw <= 3; ++redraw) {
        SCOPED_TRACE(redraw);
        layers.Item(2)->Object(1)->Element()->setX(float(10 + redraw));
        EXPECT_FALSE(full());
        EXPECT_EQ(told(warning), 1 + redraw);
        EXPECT_EQ(sink->entries.size(), std::size_t(2 + redraw)); // the failure told once
    }
}

TEST_F(EditMovieRenderTest, TheQuickRenderMovesOnlyTheSelectedObject)
{
    ASSERT_TRUE(full());
    const QDateTime written = QFileInfo(programFile(QStringLiteral("_edit.swf"))).lastModified();
    auto element = state.EditLayer->SelectObject()->Element();
    element->setX(60);
    element->setY(70);
    EXPECT_EQ(render.ShowEditSWFBitmap2(), EditMovieRender::Quick::Rendered);
    EXPECT_EQ(pixel(5, 7), StageColor);
    EXPECT_EQ(pixel(60, 70), RedColor);
    EXPECT_EQ(pixel(159, 129), RedColor);
    EXPECT_EQ(pixel(160, 129), StageColor);
    EXPECT_EQ(pixel(89, 69), BlueColor); // the other layer stays where it was
    EXPECT_GE(QFileInfo(programFile(QStringLiteral("_edit.swf"))).lastModified(), written);
    // With the cursor-frame switch the caller renders fully instead.
    state.flgCursorFrameDisp = true;
    EXPECT_EQ(render.ShowEditSWFBitmap2(), EditMovieRender::Quick::FullRender);
}

TEST_F(EditMovieRenderTest, TheWorkFolderRule)
{
    QTemporaryDir projectDir;
    const QString folder = toStoredPath(projectDir.path()) + QLatin1Char('\\');
    const QString program = toStoredPath(dir.path()) + QLatin1Char('\\');
    EXPECT_EQ(EditMovieRender::GetWorkFolder(folder + QStringLiteral("a.vpj"), true), folder);
    EXPECT_EQ(EditMovieRender::GetWorkFolder(folder + QStringLiteral("a.vpj"), false), program);
    EXPECT_EQ(EditMovieRender::GetWorkFolder(QString(), true), program);
    // A project folder that takes no files, or is gone: the user's cache.
    setFolderWritableCheck([&](const QString &f) { return f != QDir::cleanPath(projectDir.path()); });
    EXPECT_EQ(EditMovieRender::GetWorkFolder(folder + QStringLiteral("a.vpj"), true), cacheFolder());
    EXPECT_EQ(EditMovieRender::GetWorkFolder(folder + QStringLiteral("a.vpj"), false), program);
    setFolderWritableCheck({});
    EXPECT_EQ(EditMovieRender::GetWorkFolder(QStringLiteral("\\gone\\a.vpj"), true), cacheFolder());
}

TEST_F(EditMovieRenderTest, AProjectInAReadOnlyFolderDrawsFromTheCacheWithoutAMessage)
{
    QTemporaryDir projectDir;
    project.setProjectPath(toStoredPath(projectDir.path() + QStringLiteral("/p.vpj")));
    SetFlgPrevPrjPath(true);
    setFolderWritableCheck([&](const QString &f) { return f != QDir::cleanPath(projectDir.path()); });
    for (int redraw = 0; redraw < 3; ++redraw)
        ASSERT_TRUE(full());
    EXPECT_EQ(render.ShowEditSWFBitmap2(), EditMovieRender::Quick::Rendered);
    EXPECT_TRUE(sink->entries.empty()) << qPrintable(sink->entries.empty() ? QString() : sink->entries[0].text);
    EXPECT_EQ(state.EditSwfPath, cacheFolder() + QStringLiteral("_edit.swf"));
    EXPECT_TRUE(QFile::exists(toHostPath(state.EditSwfPath)));
    EXPECT_FALSE(QFile::exists(projectDir.path() + QStringLiteral("/_edit.swf")));
    EXPECT_EQ(pixel(5, 7), RedColor);
}

// The project's folder goes while the canvas shows frames from it: the next
// render draws from the cache, telling nothing, as if it had been the
// folder from the start; the quick render too.
TEST_F(EditMovieRenderTest, AWorkFolderGoneSinceTheLastRenderSendsTheNextToTheCache)
{
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick render" : "full render");
        auto projectDir = std::make_unique<QTemporaryDir>();
        project.setProjectPath(toStoredPath(projectDir->path() + QStringLiteral("/p.vpj")));
        SetFlgPrevPrjPath(true);
        state.colEditLayer->Item(1)->Object(1)->Element()->setX(quick ? 7 : 6);
        ASSERT_TRUE(full());
        ASSERT_EQ(state.EditSwfPath, toStoredPath(projectDir->path()) + QStringLiteral("\\_edit.swf"));
        projectDir.reset();
        if (quick) {
            state.EditLayer->SelectObject()->Element()->setX(60);
            EXPECT_EQ(render.ShowEditSWFBitmap2(), EditMovieRender::Quick::Rendered);
            EXPECT_EQ(pixel(60, 7), RedColor);
        } else {
            state.colEditLayer->Item(1)->Object(1)->Element()->setX(5);
            ASSERT_TRUE(full());
            EXPECT_EQ(pixel(5, 7), RedColor);
        }
        EXPECT_TRUE(sink->entries.empty()) << qPrintable(sink->entries.empty() ? QString() : sink->entries[0].text);
        EXPECT_EQ(state.EditSwfPath, cacheFolder() + QStringLiteral("_edit.swf"));
        EXPECT_TRUE(QFile::exists(toHostPath(state.EditSwfPath)));
    }
}

TEST_F(EditMovieRenderTest, MovingTheWorkFolderDeletesTheOldMovie)
{
    QTemporaryDir projectDir;
    project.setProjectPath(toStoredPath(projectDir.path() + QStringLiteral("/p.vpj")));
    SetFlgPrevPrjPath(true);
    ASSERT_TRUE(full());
    const QString inProject = projectDir.path() + QStringLiteral("/_edit.swf");
    EXPECT_TRUE(QFile::exists(inProject));
    SetFlgPrevPrjPath(false);
    ASSERT_TRUE(full());
    EXPECT_FALSE(QFile::exists(inProject));
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("_edit.swf"))));
    // A setting changed in the file itself, not through the program, is
    // seen by the next step as well.
    QFile ini(AppIniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Setting]\r\nflgPrevPrjPath=1\r\n");
    ini.close();
    ASSERT_TRUE(full());
    EXPECT_TRUE(QFile::exists(inProject));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("_edit.swf"))));
}

// ---- the rewrite of the kept placement ----

class QuickRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        layer = std::make_shared<clsLayer>();
        layer->setSymbolData(rectangleSymbol(1, 10, 10, 0xFF0000FFu));
        for (int start : {1, 11, 21}) {
            const qint32 i = layer->Add(start);
            layer->Object(i)->setEndFrame(start + 9);
            auto filters = std::make_shared<clsFilterData>();
            layer->Object(i)->Element()->setInFilter(filters);
        }
        // The neighbours carry filters the middle span does not: one, two.
        layer->Object(1)->Element()->inFilter()->setBlBlur(true);
        layer->Object(3)->Element()->inFilter()->setBlBlur(true);
        layer->Object(3)->Element()->inFilter()->setBlGlow(true);
        layers.Add(layer);
        layer->setSelectIndex(2);
        auto e = layer->Object(2)->Element();
        e->setX(12.3f);
        e->setY(-4.5f);
        e->setOffsetX(-0.5f);
        e->setBright(-30);
        e->setToumei(75);
        e->setEBlend(3);
    }
    clsSWFTagPlaceObject patched(qint32 version)
    {
        // The writer keeps filters only for a movie of version 8 and up.
        SetTargetSWFVersion(version);
        clsSWFTagPlaceObject place;
        EditMovieRender::PatchPlacement(place, layers, 1, version);
        return place;
    }
    void TearDown() override { SetTargetSWFVersion(m_version); }
    std::shared_ptr<clsLayer> layer;
    LayerCollection layers;
    int m_version = TargetSWFVersion();
};

TEST_F(QuickRecord, MatrixAndColourValues)
{
    const clsSWFTagPlaceObject p = patched(7);
    EXPECT_EQ(p.TranslateX, 246);
    EXPECT_EQ(p.TranslateY, -90);
    EXPECT_EQ(p.CtrlX, -10);
    EXPECT_EQ(p.Color.AddRed, -76);
    EXPECT_EQ(p.Color.AddBlue, -76);
    EXPECT_EQ(p.Color.MultAlpha, 192);
    EXPECT_EQ(p.Color.MultRed, 256);
    // Below version 8 blend mode and filters stay as the compiler wrote them.
    EXPECT_FALSE(p.blHasBlend);
    EXPECT_EQ(p.inFilter(), nullptr);
    EXPECT_EQ(p.ClippingDepth, 0);
}

TEST_F(QuickRecord, FromVersionEightTheBlendAndTheNeighboursFilters)
{
    struct Case {
        bool tweenIn, tweenOut;
        int filters;
    };
    // A tween into the span takes the previous span's set, else one out of
    // it the next span's, else none.
    for (const Case &c : {Case{true, false, 1}, Case{false, true, 2}, Case{true, true, 1}, Case{false, false, 0}}) {
        layer->Object(1)->setBlTween(c.tweenIn);
        layer->Object(2)->setBlTween(c.tweenOut);
        const clsSWFTagPlaceObject p = patched(8);
        EXPECT_EQ(p.eBlend(), 3);
        EXPECT_EQ(p.FilterCount(), c.filters) << c.tweenIn << c.tweenOut;
    }
}

} // namespace

TEST_F(EditMovieRenderTest, ATextAddedAfterTheCanvasWasSizedIsDrawnWithTheFontsOfNow)
{
    // The project's font table is made anew when a text comes or changes; the
    // canvas, sized before, still draws the text from the table of now.
    auto text = std::make_shared<clsSymbolData>();
    text->setEType(SymbolTypeCode::Text);
    text->setID(3);
    auto def = text->PropertyAs<clsPropertyText>();
    def->setFontName(QStringLiteral("ＭＳ ゴシック"));
    def->setFontSize(40);
    def->setFontColor(0);
    def->setInitialText(QStringLiteral("AB"));
    project.colSymbol()->Add(text);
    text->setIndex(3);
    project.colMainLayer()->Add(rectangleLayer(text, 120, 90), QString(), 1);
    state.EditLayer = state.colEditLayer->Item(1);
    RefreshFontAdmin(project);
    SetTextSize(project, *def);
    ASSERT_TRUE(full());
    EXPECT_TRUE(sink->entries.empty());
    bool inked = false;
    for (int y = 90; y < CanvasStageHeight && !inked; ++y)
        for (int x = 120; x < CanvasStageWidth && !inked; ++x)
            inked = pixel(x, y) != StageColor;
    EXPECT_TRUE(inked);
}

// The opacity check reads pixels in runs: one see-through pixel anywhere,
// in a run or in the row's end, in pictures of even and odd widths.
TEST(EditMovieRenderOpacity, OneSeeThroughPixelAnywhereIsSeen)
{
    for (const int width : {1, 2, 7, 8, 9, 17, 550}) {
        QImage picture(width, 3, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(10, 20, 30));
        EXPECT_TRUE(EditMovieRender::IsOpaque(picture)) << width;
        for (const int x : {0, width / 2, width - 1}) {
            for (const int alpha : {0, 254}) {
                QImage faint = picture.copy();
                faint.setPixel(x, 1, qPremultiply(qRgba(10, 20, 30, alpha)));
                EXPECT_FALSE(EditMovieRender::IsOpaque(faint)) << width << " at " << x << " alpha " << alpha;
            }
        }
    }
}
