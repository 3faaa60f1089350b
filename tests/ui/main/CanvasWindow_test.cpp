// The canvas in the real window: a project opened from its file shows its
// frame with the grey stage border, the zoom list (and the wheel) rescale
// it without a new movie, the grid, the margin, the layer view switches, the
// hover outline, a frame inside a tween, and the picture of the movie file
// as our player's own tool renders it.
#include "CanvasFixture.h"
#include "MainWindowFixture.h"
#include "ui/MenuPath.h"
#include "ui/UserActs.h"
#include "ResidentMemory.h"
#include "SymbolFixtures.h"

#include "foundation/AppFolder.h"
#include "foundation/GdiPainter.h"
#include "foundation/SettingKeys.h"
#include "model/library/clsPropertyText.h"
#include "model/timeline/clsLayerObject.h"
#include "player/SwfPlayer.h"
#include "project/ProjectFile.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/main/CanvasView.h"
#include "ui/main/EditMovieRender.h"
#include "ui/main/MainMenus.h"
#include "ui/options/OptionWindowCommands.h"
#include "ui/options/frmOption.h"
#include "ui/shell/ModalDialog.h"
#include "ui/shell/WindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>

using namespace vantor;
using namespace vantor::testing;

namespace {

constexpr QRgb CanvasGrey = 0xFFE0E0E0;

QRgb xorGrey(QRgb c)
{
    return 0xFF000000u | ((c ^ 0x808080u) & 0xFFFFFFu);
}

class CanvasWindow : public MainWindowTest {
protected:
    // Starts the window and opens the canvas project from its file.
    frmMain &open(void (*change)(ProjectState &) = nullptr)
    {
        ProjectState fixture;
        buildCanvasProject(fixture, dir.path());
        if (change)
            change(fixture);
        frmMain &w = startWithProjectFile(fixture, QStringLiteral("canvas.vpj"));
        for (const auto &e : sink->entries)
            ADD_FAILURE() << e.text.toStdString();
        return w;
    }
    // Tests of the rendered picture as a whole: the selection overlay of the
    // current layer goes off (CanvasEdit_test looks at it).
    static void hideOverlay(frmMain &w)
    {
        w.setBlEditBounds(false);
        w.ShowEditSwf();
    }
    QRgb at(frmMain &w, int x, int y) { return w.picCanvas()->image().pixel(x, y) | 0xFF000000u; }
    // A point of the stage (pixels at 100 %) on the canvas.
    QPoint onCanvas(frmMain &w, double x, double y)
    {
        const CanvasGeometry g = w.canvasGeometry();
        return QPoint(g.StageOriginX() + int(x * g.ZoomFactor()), g.StageOriginY() + int(y * g.ZoomFactor()));
    }
    QRgb stageAt(frmMain &w, double x, double y)
    {
        const QPoint p = onCanvas(w, x, y);
        return at(w, p.x(), p.y());
    }
    // The canvas's switches, from the menu of the button beside the canvas.
    static ::testing::AssertionResult chooseCanvasSwitch(frmMain &w, const char *caption)
    {
        QTest::mouseClick(w.m_CmdCanvasContext()->pictureBox(), Qt::LeftButton);
        return chooseInMenu(w.menus().menu(QStringLiteral("mnuCanvasContect")), {QString::fromUtf8(caption)});
    }
    void zoom(frmMain &w, const QString &text)
    {
        ASSERT_TRUE(pickInCombo(w.cboCanvasScale(), text));
        QApplication::processEvents();
    }
    // A mouse move without buttons, as the pointer passes over the canvas
    // (sent to the canvas itself: the shared pointer may already rest there).
    static void hoverAt(frmMain &w, const QPoint &p)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), w.picCanvas()->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.picCanvas(), &e);
    }
    static void shot(QWidget &w, const QString &name)
    {
        screenshot(w, name);
        QDir().mkpath(QStringLiteral("/tmp/shots/canvas"));
        w.grab().save(QStringLiteral("/tmp/shots/canvas/") + name + QStringLiteral(".png"));
    }
    // Symbol 3: a text box in 12-point type showing the given text.
    static std::shared_ptr<clsSymbolData> textSymbol(const QString &initialText)
    {
        return vantor::testing::textSymbol(3, QString(), 12, initialText);
    }
    // The text box on a layer of its own above the canvas project's rectangles.
    static void addOnItsOwnLayer(ProjectState &fixture, const std::shared_ptr<clsSymbolData> &text)
    {
        fixture.colSymbol()->Add(text);
        text->setIndex(3);
        fixture.colMainLayer()->Add(rectangleLayer(text, 10, 10), QString(), 1);
    }
    // How a project file opens in a window of 1024 × 768 (what the test does
    // with it while open counts too): the peak memory it grew by, in bytes,
    // and the time it took.
    struct Opening {
        bool opened = false;
        qint64 grownBytes = 0;
        qint64 milliseconds = 0;
    };
    Opening openMeasured(const QString &path, const std::function<void(frmMain &)> &whileOpen)
    {
        frmMain &w = start();
        w.resize(1024, 768);
        QApplication::processEvents();
        const qint64 before = vantor::test::startPeak();
        QElapsedTimer clock;
        clock.start();
        Opening opening;
        opening.opened = w.OpenProject(path);
        if (!opening.opened)
            return opening;
        QApplication::processEvents();
        whileOpen(w);
        opening.grownBytes = vantor::test::peakResidentBytes() - before;
        opening.milliseconds = clock.elapsed();
        return opening;
    }
};

TEST_F(CanvasWindow, AnOpenedProjectShowsItsFrameWithTheGreyBorder)
{
    frmMain &w = open();
    ASSERT_TRUE(started);
    EXPECT_TRUE(sink->entries.empty());
    hideOverlay(w);
    const CanvasGeometry g = w.canvasGeometry();
    ASSERT_EQ(g.canvasWidth, CanvasStageWidth);
    ASSERT_EQ(g.zoomValue, 100);
    const int ox = g.StageOriginX(), oy = g.StageOriginY();
    // The red rectangle at (5, 7) of the #336699 stage.
    EXPECT_EQ(stageAt(w, 5, 7), RedColor);
    EXPECT_EQ(stageAt(w, 104, 66), RedColor);
    EXPECT_EQ(stageAt(w, 105, 66), StageColor);
    EXPECT_EQ(stageAt(w, 4, 7), StageColor);
    EXPECT_EQ(stageAt(w, 89, 69), BlueColor);
    // The border inverts the stage's first and last pixels with grey; the
    // margin around it shows the stage colour too, the canvas beyond is grey.
    EXPECT_EQ(at(w, ox, oy + 100), xorGrey(StageColor));
    EXPECT_EQ(at(w, ox + CanvasStageWidth - 1, oy + 100), xorGrey(StageColor));
    EXPECT_EQ(at(w, ox + CanvasStageWidth, oy + 100), StageColor);
    EXPECT_EQ(at(w, ox - 1, oy + 100), StageColor);
    EXPECT_EQ(at(w, ox - 32, oy), StageColor);
    EXPECT_EQ(at(w, ox - 33, oy), CanvasGrey);
    EXPECT_TRUE(QFile::exists(toHostPath(w.state().EditSwfPath)));
    shot(w, QStringLiteral("canvas-100"));
}

TEST_F(CanvasWindow, TheCanvasIsThePictureOfTheMovieFileAsOurRendererDrawsIt)
{
    const QString tool = QStringLiteral(VANTOR_PROGRAM_DIR "/vantor-render");
    if (!QFileInfo::exists(tool))
        GTEST_SKIP() << "vantor-render is not built";
    frmMain &w = open();
    hideOverlay(w);
    const clsPicture &buffer = w.editMovie().CanvasBuffer();
    const QString png = dir.path() + QStringLiteral("/render.png");
    QProcess p;
    p.start(tool, {toHostPath(w.state().EditSwfPath), png, QStringLiteral("--width"),
                   QString::number(buffer.Width()), QStringLiteral("--height"), QString::number(buffer.Height())});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage rendered = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(rendered.size(), QSize(buffer.Width(), buffer.Height()));

    // The canvas with its border inverted back holds exactly that picture.
    QImage canvas = w.picCanvas()->image().copy();
    const CanvasGeometry g = w.canvasGeometry();
    GdiPainter border(canvas);
    border.setXor(true);
    border.setNullBrush();
    border.setPen(CanvasView::BorderColor);
    border.rectangle(g.StageOriginX(), g.StageOriginY(), g.StageOriginX() + g.StageWidth(),
                     g.StageOriginY() + g.StageHeight());
    const QImage shown = canvas.copy(QRect(g.BufferCorner(), rendered.size())).convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x)
            differing += (shown.pixel(x, y) | 0xFF000000u) != (rendered.pixel(x, y) | 0xFF000000u);
    EXPECT_EQ(differing, 0);
}

TEST_F(CanvasWindow, ZoomRescalesTheBufferWithHalftoneBelowFullSizeAndTheGridFollows)
{
    frmMain &w = open();
    const QString movie = toHostPath(w.state().EditSwfPath);
    // Zoom and scroll only rescale the buffer: no movie is written again.
    ASSERT_TRUE(QFile::remove(movie));

    zoom(w, QStringLiteral("200%"));
    EXPECT_EQ(w.canvasGeometry().StageWidth(), 400);
    // (Points clear of the selection overlay on the red box's edges.)
    EXPECT_EQ(stageAt(w, 6.5, 8.5), RedColor);
    EXPECT_EQ(stageAt(w, 103, 65), RedColor);
    EXPECT_EQ(stageAt(w, 104.5, 50), RedColor);
    EXPECT_EQ(stageAt(w, 105.5, 50), StageColor);
    shot(w, QStringLiteral("canvas-200"));

    // Grid 10 at 200 %: a line every 20 pixels, none on the border.
    tickTo(w.chkGrid(), true);
    const QPoint o = onCanvas(w, 0, 0);
    EXPECT_EQ(at(w, o.x() + 20, o.y() + 210), xorGrey(StageColor));
    EXPECT_EQ(at(w, o.x() + 21, o.y() + 210), StageColor);
    EXPECT_EQ(at(w, o.x() + 39, o.y() + 211), StageColor);
    EXPECT_EQ(at(w, o.x() + 40, o.y() + 211), xorGrey(StageColor));
    EXPECT_EQ(at(w, o.x() + 250, o.y() + 20), xorGrey(StageColor));
    EXPECT_EQ(at(w, o.x() + 260, o.y() + 20), StageColor); // two XOR lines cross
    EXPECT_EQ(at(w, o.x(), o.y() + 30), xorGrey(StageColor)); // the border alone
    shot(w, QStringLiteral("canvas-200-grid"));

    zoom(w, QStringLiteral("50%"));
    EXPECT_EQ(w.canvasGeometry().StageWidth(), 100);
    // Halftone: the red edge at 2.5 pixels is a blend; no grid at 50 %.
    const QRgb edge = stageAt(w, 4, 20);
    EXPECT_NE(edge, RedColor);
    EXPECT_NE(edge, StageColor);
    EXPECT_EQ(stageAt(w, 20, 20), RedColor);
    const QPoint h = onCanvas(w, 0, 0);
    EXPECT_EQ(at(w, h.x() + 90, h.y() + 60), StageColor);
    shot(w, QStringLiteral("canvas-50"));

    ASSERT_TRUE(stepScrollBarTo(w.hscCanvas(), 40));
    ASSERT_TRUE(stepScrollBarTo(w.vscCanvas(), -30));
    EXPECT_EQ(w.canvasGeometry().StageOriginX(), w.picCanvas()->innerWidth() / 2 - 70);
    EXPECT_FALSE(QFile::exists(movie));
}

TEST_F(CanvasWindow, TheWheelStepsThroughTheZoomList)
{
    frmMain &w = open();
    const auto turn = [&](int delta) {
        const QPointF p(50, 50);
        QWheelEvent e(p, w.picCanvas()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.picCanvas(), &e);
    };
    turn(-120);
    EXPECT_EQ(w.cboCanvasScale()->currentText(), QStringLiteral("200%"));
    turn(120);
    turn(120);
    EXPECT_EQ(w.cboCanvasScale()->currentText(), QStringLiteral("50%"));
    turn(120); // beyond the first entry nothing happens
    EXPECT_EQ(w.cboCanvasScale()->currentText(), QStringLiteral("50%"));
    EXPECT_EQ(w.canvasGeometry().StageWidth(), 100);
}

TEST_F(CanvasWindow, TheMarginSettingSizesTheBuffer)
{
    frmMain &w = open([](ProjectState &p) {
        p.setMainWidth(550);
        p.setMainHeight(400);
    });
    ASSERT_EQ(w.state().CanvasBlank, 32);
    EXPECT_EQ(w.editMovie().CanvasBuffer().Width(), 614);
    EXPECT_EQ(w.editMovie().CanvasBuffer().Height(), 464);
    QAction *margin = w.menus().action(QStringLiteral("mnuCanvasBlank"));
    ASSERT_TRUE(margin->isChecked());
    ASSERT_TRUE(chooseCanvasSwitch(w, "余白を表示する(B)"));
    EXPECT_FALSE(margin->isChecked());
    EXPECT_EQ(w.state().CanvasBlank, 0);
    EXPECT_EQ(w.editMovie().CanvasBuffer().Width(), 550);
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("flgCanvasBlank")), QStringLiteral("0"));
    const QPoint o = onCanvas(w, 0, 0);
    EXPECT_EQ(at(w, o.x() - 1, 100), CanvasGrey);
    EXPECT_EQ(at(w, o.x() + 1, 100), StageColor);
    ASSERT_TRUE(chooseCanvasSwitch(w, "余白を表示する(B)"));
    EXPECT_EQ(w.editMovie().CanvasBuffer().Height(), 464);
}

TEST_F(CanvasWindow, AtStartTheNewProjectsWhiteStageIsDrawn)
{
    frmMain &w = start();
    w.resize(1024, 768);
    QApplication::processEvents();
    EXPECT_EQ(stageAt(w, 160, 100), 0xFFFFFFFFu);
}

// The options dialog has written its settings; the window takes them at once.
TEST_F(CanvasWindow, OptionsReachTheCanvasAtOnce)
{
    frmMain &w = open([](ProjectState &p) {
        p.setMainWidth(550);
        p.setMainHeight(400);
    });
    ASSERT_EQ(w.editMovie().CanvasBuffer().Width(), 614);
    SetCanvasBlank(10);
    SetFlgMouseSelect(false);
    w.ApplyOptions(w.state().GridWidth, true, GetFlgCanvasAA());
    EXPECT_EQ(w.state().CanvasBlank, 10);
    EXPECT_EQ(w.editMovie().CanvasBuffer().Width(), 570);
    EXPECT_FALSE(w.menus().action(QStringLiteral("mnuMouseSelect"))->isChecked());
    EXPECT_FALSE(w.state().flgMouseSelect);

    w.ApplyOptions(25, true, GetFlgCanvasAA());
    EXPECT_EQ(w.state().GridWidth, 25);

    const bool antialias = GetFlgCanvasAA();
    SetFlgCanvasAA(!antialias);
    w.ApplyOptions(25, true, antialias);
    EXPECT_EQ(w.canvasPlayer().quality(), antialias ? 0 : 1);

    w.ApplyOptions(25, false, GetFlgCanvasAA());
    EXPECT_EQ(w.editMovie().CanvasBuffer().Width(), 550);
}

TEST_F(CanvasWindow, TheFrontAndBackSwitchesAddAndDropLayers)
{
    frmMain &w = open();
    w.SetLayers(-1, 2, 0); // the blue layer is current
    QApplication::processEvents();
    EXPECT_EQ(stageAt(w, 20, 20), RedColor);
    tickTo(w.chkVisibleForwardLayer(), false);
    EXPECT_EQ(stageAt(w, 20, 20), StageColor);
    EXPECT_EQ(stageAt(w, 80, 68), BlueColor);
    tickTo(w.chkVisibleBackLayer(), false);
    EXPECT_EQ(stageAt(w, 80, 68), BlueColor);
    shot(w, QStringLiteral("canvas-current-only"));
    tickTo(w.chkVisibleForwardLayer(), true);
    EXPECT_EQ(stageAt(w, 20, 20), RedColor);
}

TEST_F(CanvasWindow, HoveringAnotherLayersObjectOutlinesIt)
{
    frmMain &w = open();
    ASSERT_EQ(w.state().SelIndex1, 1);
    const QPoint overBlue = onCanvas(w, 80, 68);
    hoverAt(w, overBlue);
    EXPECT_EQ(w.canvasView().HoverLayerIndex, 2);
    // The outline inverts with white along the blue box's edges.
    const QRgb inverted = 0xFF000000u | ((StageColor ^ 0xFFFFFFu) & 0xFFFFFFu);
    EXPECT_EQ(stageAt(w, 70, 70), inverted); // the bottom edge, below the box
    EXPECT_EQ(stageAt(w, 50, 68), 0xFFFFFF00u); // the left edge over the blue box
    EXPECT_EQ(stageAt(w, 70, 71), StageColor);
    shot(w, QStringLiteral("canvas-hover"));
    hoverAt(w, onCanvas(w, 150, 140));
    EXPECT_EQ(w.canvasView().HoverLayerIndex, 0);
    EXPECT_EQ(stageAt(w, 70, 70), StageColor);
}

TEST_F(CanvasWindow, TheOptionsClosedWithOKForgetTheHoveredLayer)
{
    frmMain &w = open();
    RegisterOptionWindowCommands();
    hoverAt(w, onCanvas(w, 80, 68));
    ASSERT_EQ(w.canvasView().HoverLayerIndex, 2);
    // Tools > Options, then OK with nothing changed.
    setRunModalHook([](QDialog &dialog) {
        dialog.show();
        QTest::mouseClick(dynamic_cast<frmOption &>(dialog).cmdOK(), Qt::LeftButton);
        return dialog.result();
    });
    // The command as its shortcut runs it: a menu opened with the mouse
    // would take the pointer off the canvas, which forgets the layer anyway.
    ASSERT_TRUE(runWindowCommand(QStringLiteral("mnuOption")));
    setRunModalHook({});
    clearWindowCommands();
    EXPECT_EQ(w.canvasView().HoverLayerIndex, 0);
}

TEST_F(CanvasWindow, AFrameInsideATweenShowsTheInBetweenPlacement)
{
    frmMain &w = open([](ProjectState &p) {
        auto layer = p.colMainLayer()->Item(1);
        layer->Object(1)->setEndFrame(10);
        layer->Object(1)->setBlTween(true);
        const qint32 i = layer->Add(11);
        layer->Object(i)->setEndFrame(11);
        layer->Object(i)->Element()->setX(85);
        layer->Object(i)->Element()->setY(7);
    });
    w.ShowEditSWFBitmap(6);
    QApplication::processEvents();
    EXPECT_EQ(w.editMovie().DisplayedFrame(), 6);
    // Half way from x = 5 to x = 85.
    EXPECT_EQ(stageAt(w, 45, 20), RedColor);
    EXPECT_EQ(stageAt(w, 44, 20), StageColor);
    shot(w, QStringLiteral("canvas-tween"));
}

TEST_F(CanvasWindow, TheCanvasMenusAndTheMovementPointSwitch)
{
    frmMain &w = open();
    // The cursor-frame switch: the canvas shows the selected frame, and a
    // quick render becomes a full render of it.
    QAction *cursor = w.menus().action(QStringLiteral("mnuCurFrameDisp"));
    ASSERT_FALSE(cursor->isChecked());
    ASSERT_TRUE(chooseCanvasSwitch(w, "カーソル位置のフレームを表示(C)"));
    EXPECT_TRUE(cursor->isChecked());
    EXPECT_TRUE(w.state().flgCursorFrameDisp);
    EXPECT_EQ(ini(QStringLiteral("Setting"), QStringLiteral("flgCursorFrameDisp")), QStringLiteral("1"));
    w.state().SelFrame1 = 11; // past the spans
    w.ShowEditSWFBitmap2();
    EXPECT_EQ(w.editMovie().DisplayedFrame(), 11);
    EXPECT_EQ(stageAt(w, 20, 20), StageColor);
    ASSERT_TRUE(chooseCanvasSwitch(w, "カーソル位置のフレームを表示(C)"));
    EXPECT_FALSE(w.state().flgCursorFrameDisp);
    EXPECT_EQ(stageAt(w, 20, 20), RedColor);

    // Object selection off: hovering finds nothing.
    QAction *select = w.menus().action(QStringLiteral("mnuMouseSelect"));
    ASSERT_TRUE(select->isChecked());
    ASSERT_TRUE(chooseCanvasSwitch(w, "オブジェクト選択を許可(S)"));
    EXPECT_FALSE(w.state().flgMouseSelect);
    EXPECT_FALSE(select->isChecked());
    hoverAt(w, onCanvas(w, 80, 68));
    EXPECT_EQ(w.HoverLayerIndex(), 0);

    // Movement-point mode tints the canvas around the picture.
    tickTo(w.chkEditTweenLine(), true);
    EXPECT_EQ(at(w, 2, 2), 0xFFD0E0D0u);
    tickTo(w.chkEditTweenLine(), false);
    EXPECT_EQ(at(w, 2, 2), CanvasGrey);
}

} // namespace

// A hostile project of one kilobyte: a text box 10^9 pixels wide (its
// height too), selected when it opens, so that its frame and handles run
// far beyond the canvas, and another layer's outline hovered. The window
// opens it at once and in the memory of an ordinary project.
TEST_F(CanvasWindow, ATextBoxAThousandMillionPixelsWideOpensInLittleMemory)
{
    ProjectState fixture;
    buildCanvasProject(fixture, dir.path());
    auto text = textSymbol(QStringLiteral("wide"));
    auto definition = text->PropertyAs<clsPropertyText>();
    definition->setblAutoSize(false);
    // Marks for the cells the file then gets its hostile sizes in.
    definition->setWidth(24681);
    definition->setHeight(13579);
    addOnItsOwnLayer(fixture, text);
    const QString path = toStoredPath(dir.filePath(QStringLiteral("hostile.vpj")));
    ASSERT_TRUE(SaveProjectFile(fixture, path));
    QFile file(toHostPath(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    ASSERT_TRUE(bytes.contains(",24681,13579,"));
    bytes.replace(",24681,13579,", ",1000000000,1000000000,");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    int selected = 0;
    const Opening opening = openMeasured(path, [&](frmMain &w) {
        selected = w.state().SelIndex1;
        // The pointer over the rectangles beneath: their outlines are drawn too.
        hoverAt(w, onCanvas(w, 80, 68));
        hoverAt(w, onCanvas(w, 20, 20));
    });
    ASSERT_TRUE(opening.opened);
    ASSERT_EQ(selected, 1);
    std::printf("opened in %lld ms, peak %.1f MB above the window\n", static_cast<long long>(opening.milliseconds),
                double(opening.grownBytes) / 1e6);
    EXPECT_LT(opening.grownBytes, qint64(1) << 30);
    // The frame of the text box runs along the top and left of its place.
    frmMain &w = *window;
    EXPECT_NE(stageAt(w, 150, 10), StageColor);
    shot(w, QStringLiteral("canvas-hostile-wide-text"));
}

// A text of a million characters, as a paste may bring: its box runs a
// million character widths beyond the canvas. The window opens it with the
// canvas's drawing bounded by the canvas, not by the text.
TEST_F(CanvasWindow, AMillionCharacterTextOpensWithItsFrameDrawn)
{
    ProjectState fixture;
    buildCanvasProject(fixture, dir.path());
    addOnItsOwnLayer(fixture, textSymbol(QString(1000000, QLatin1Char('A'))));
    const QString path = toStoredPath(dir.filePath(QStringLiteral("long.vpj")));
    ASSERT_TRUE(SaveProjectFile(fixture, path));

    const Opening opening = openMeasured(path, [&](frmMain &w) { hoverAt(w, onCanvas(w, 80, 68)); });
    ASSERT_TRUE(opening.opened);
    frmMain &w = *window;
    std::printf("opened in %lld ms, peak %.1f MB above the window, text %d pixels wide\n",
                static_cast<long long>(opening.milliseconds), double(opening.grownBytes) / 1e6,
                AsSymbolData(w.project().colSymbol()->Item(3))->PropertyData()->Width());
    EXPECT_LT(opening.grownBytes, qint64(1) << 30);
    EXPECT_NE(stageAt(w, 150, 10), StageColor);
}
