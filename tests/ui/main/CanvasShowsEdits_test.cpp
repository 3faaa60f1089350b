// Each kind of edit a person makes in the real window shows on the canvas
// at once, also now that a frame nothing changed is not compiled again: a
// drag, a typed position in the placed-object panel, undo and redo, layers
// cut, pasted and removed, key frames added and removed, a library symbol
// read again from its changed file and a filter set in the filter editor.
// After each, the canvas's picture is the picture a new player draws of the
// frame compiled anew from the project as it stands. And a redraw with
// nothing changed compiles nothing.
#include "CanvasFixture.h"
#include "TimelineFixture.h"
#include "ui/MenuPath.h"
#include "ui/UserActs.h"

#include "authoring/mdlSWFAuthoring.h"
#include "foundation/LayerIconPictures.h"
#include "foundation/Paths.h"
#include "model/library/clsFontAdmin.h"
#include "model/timeline/clsFilterBlur.h"
#include "model/timeline/clsFilterData.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "player/SwfPlayer.h"
#include "swf/clsSWFAdmin.h"
#include "swf/format/SWFTwips.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/filters/frmFilterEdit.h"
#include "ui/library/frmSymbolList.h"
#include "ui/main/CanvasView.h"
#include "ui/main/EditMovieRender.h"
#include "ui/main/MainMenus.h"
#include "ui/panels/FramePanels.h"
#include "ui/panels/frmFrameBitmap.h"
#include "ui/shell/ModalDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace vantor;
using namespace vantor::testing;

namespace {

constexpr int RulerY = 10;

class CanvasShowsEdits : public TimelineWindowTest {
protected:
    void SetUp() override
    {
        TimelineWindowTest::SetUp();
        loadFramePanels();
    }
    void TearDown() override
    {
        setRunModalHook({});
        TimelineWindowTest::TearDown();
    }
    frmMain &open(qint32 swfVersion = 0)
    {
        LoadLayerIconPictures();
        ProjectState fixture;
        buildCanvasProject(fixture, dir.path());
        if (swfVersion != 0)
            fixture.setSWFVersion(swfVersion);
        frmMain &w = startWithProjectFile(fixture, QStringLiteral("edits.vpj"));
        w.resize(1024, 768);
        QApplication::processEvents();
        for (const auto &e : sink->entries)
            ADD_FAILURE() << e.text.toStdString();
        return w;
    }

    // The frame the canvas shows compiled anew from the project as it
    // stands, into a movie of its own beside the canvas's, as a new player
    // draws it.
    static QImage compiledAnew(frmMain &w)
    {
        const MainState &s = w.state();
        ProjectState &p = w.project();
        clsSWFAdmin movie;
        movie.SetDimension(0, s.CanvasWidth * SwfTwipsPerPixel, 0, s.CanvasHeight * SwfTwipsPerPixel,
                           s.CanvasBlank * SwfTwipsPerPixel);
        movie.FrameRate = p.ProjectFrameRate();
        movie.Ver = p.SWFVersion();
        movie.FontAdmin = p.inFontAdmin();
        const qint32 first = w.chkVisibleForwardLayer()->isChecked() ? 1 : s.SelIndex1;
        const qint32 last = w.chkVisibleBackLayer()->isChecked() ? s.colEditLayer->Count() : s.SelIndex1;
        const QString path = GetFolderPath(s.EditSwfPath) + QStringLiteral("_anew.swf");
        std::shared_ptr<PlaceObjectCollection> others;
        bool made = false;
        QString failure;
        QByteArray bytes;
        MakeEditSWF(movie, *p.colSymbol(), *s.colEditLayer, s.SelIndex1, w.editMovie().DisplayedFrame(), path, first,
                    last, others, nullptr, &made, &failure, &bytes);
        EXPECT_TRUE(made) << failure.toStdString();
        SwfPlayer &shown = w.canvasPlayer();
        SwfPlayer fresh;
        fresh.setSoundEnabled(false);
        fresh.setSize(shown.size());
        fresh.setQuality(shown.quality());
        fresh.setMovie(toHostPath(path), bytes);
        fresh.stop();
        fresh.setBackgroundColor(shown.backgroundColor());
        QFile::remove(toHostPath(path));
        return fresh.renderImage(w.editMovie().CanvasBuffer().hDC()->size()).convertToFormat(QImage::Format_RGB32);
    }
    static QImage canvasPicture(frmMain &w)
    {
        return w.editMovie().CanvasBuffer().hDC()->convertToFormat(QImage::Format_RGB32);
    }
    // Where two pictures first differ, for the failure's message.
    static QString firstDifference(const QImage &a, const QImage &b)
    {
        if (a.size() != b.size())
            return QStringLiteral("sizes differ");
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return QStringLiteral("(%1, %2): %3 against %4")
                        .arg(x)
                        .arg(y)
                        .arg(a.pixel(x, y), 8, 16)
                        .arg(b.pixel(x, y), 8, 16);
        return QString();
    }
    static void expectShowsTheProject(frmMain &w, const char *after)
    {
        QApplication::processEvents();
        EXPECT_EQ(firstDifference(canvasPicture(w), compiledAnew(w)), QString()) << after;
    }
    // The colour of the canvas picture at a point of the stage.
    static QRgb stageAt(frmMain &w, int x, int y)
    {
        const qint32 blank = w.state().CanvasBlank;
        return canvasPicture(w).pixel(x + blank, y + blank) | 0xFF000000u;
    }

    QPoint onRuler(frmMain &w, qint32 frame) const
    {
        const qint32 cell = w.lineScale()->Value();
        return QPoint((frame - w.hscTimeLine()->value()) * cell + cell / 2, RulerY);
    }
    static QPoint onCanvas(frmMain &w, double x, double y)
    {
        const CanvasGeometry g = w.canvasGeometry();
        return QPoint(g.StageOriginX() + int(std::lround(x * g.ZoomFactor())),
                      g.StageOriginY() + int(std::lround(y * g.ZoomFactor())));
    }
    static void moveOnCanvas(frmMain &w, QPoint p, Qt::MouseButtons buttons)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), w.picCanvas()->mapToGlobal(QPointF(p)), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w.picCanvas(), &e);
    }
    // A left drag on the canvas: press, moves on the way, release.
    static void dragOnCanvas(frmMain &w, QPoint from, QPoint to)
    {
        moveOnCanvas(w, from, Qt::NoButton);
        QTest::mousePress(w.picCanvas(), Qt::LeftButton, {}, from);
        constexpr int Steps = 4;
        for (int step = 1; step <= Steps; ++step)
            moveOnCanvas(w, from + (to - from) * step / Steps, Qt::LeftButton);
        QTest::mouseRelease(w.picCanvas(), Qt::LeftButton, {}, to);
    }
    void clickRuler(frmMain &w, qint32 frame) { QTest::mouseClick(w.picTimeLine(), Qt::LeftButton, {}, onRuler(w, frame)); }

    // The pop-up menu of the layer table or the timeline, opened with a
    // right click on the picked row or inside the picked frames, and the
    // item clicked in it.
    void choose(const QString &item)
    {
        QAction *a = window->menus().action(item);
        auto *menu = qobject_cast<QMenu *>(a->parent());
        ASSERT_NE(menu, nullptr) << qPrintable(item);
        if (menu->objectName() == QLatin1String("mnuTimeLine"))
            QTest::mouseClick(window->picTimeLine(), Qt::RightButton, {},
                              frameAt(window->state().SelIndex1, window->state().SelFrame1));
        else
            QTest::mouseClick(window->picDataTbl(), Qt::RightButton, {}, rowAt(window->state().SelIndex1));
        ASSERT_TRUE(test::waitFor([menu] { return menu->isVisible(); })) << qPrintable(item) << ": no menu";
        ASSERT_TRUE(chooseInMenu(menu, {a->text()})) << qPrintable(item);
    }
    // Frames picked on a layer's row: the layer's name clicked in the
    // table, a click on the first frame, a Shift+click on the last.
    void select(qint32 row, qint32 frame1, qint32 frame2)
    {
        QTest::mouseClick(window->picDataTbl(), Qt::LeftButton, {}, rowAt(row));
        QTest::mouseClick(window->picTimeLine(), Qt::LeftButton, {}, frameAt(row, frame1));
        if (frame2 != frame1)
            QTest::mouseClick(window->picTimeLine(), Qt::LeftButton, Qt::ShiftModifier, frameAt(row, frame2));
        ASSERT_EQ(window->state().SelIndex1, row);
        ASSERT_EQ(window->state().SelFrame1, frame1);
        ASSERT_EQ(window->state().SelFrame2, frame2);
    }
    frmFrameBitmap &panel() { return *dynamic_cast<frmFrameBitmap *>(framePanel(FramePanelKind::Bitmap)); }
    static void type(QLineEdit *box, const QString &text)
    {
        vantor::testing::typeOver(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

TEST_F(CanvasShowsEdits, ADragTheUndoTheRedoAndATypedPositionShowAtOnce)
{
    frmMain &w = open();
    clickRuler(w, 1);
    expectShowsTheProject(w, "the first frame");
    const QImage first = canvasPicture(w);
    // The red rectangle, 100 x 60 at (5, 7), dragged by 30 and 40.
    dragOnCanvas(w, onCanvas(w, 20, 20), onCanvas(w, 50, 60));
    ASSERT_EQ(w.state().colEditLayer->Item(1)->Object(1)->Element()->X(), 35);
    expectShowsTheProject(w, "the drag");
    EXPECT_NE(canvasPicture(w), first);
    EXPECT_EQ(stageAt(w, 10, 10), StageColor) << "the red rectangle has left its place";
    ASSERT_TRUE(chooseMenu(w, MenuUndo));
    ASSERT_EQ(w.state().colEditLayer->Item(1)->Object(1)->Element()->X(), 5);
    expectShowsTheProject(w, "the undo");
    EXPECT_EQ(canvasPicture(w), first);
    ASSERT_TRUE(chooseMenu(w, MenuRedo));
    ASSERT_EQ(w.state().colEditLayer->Item(1)->Object(1)->Element()->X(), 35);
    expectShowsTheProject(w, "the redo");
    ASSERT_EQ(panel().fraEdit()->parentWidget(), w.picEditFrame());
    type(panel().txtX(), QStringLiteral("90"));
    ASSERT_EQ(w.state().colEditLayer->Item(1)->Object(1)->Element()->X(), 90);
    expectShowsTheProject(w, "the typed position");
    EXPECT_EQ(stageAt(w, 95, 50), RedColor);
    // The same frame asked for again, now with nothing changed.
    clickRuler(w, 1);
    expectShowsTheProject(w, "the frame again");
    QApplication::processEvents();
    saveShot(*w.centralWidget(), QStringLiteral("canvas-typed-position"));
}

TEST_F(CanvasShowsEdits, LayersCutPastedAndRemovedShowAtOnce)
{
    frmMain &w = open();
    clickRuler(w, 1);
    expectShowsTheProject(w, "the first frame");
    EXPECT_EQ(stageAt(w, 60, 40), RedColor) << "the red rectangle is in front of the blue one";
    // The red layer cut from the front: the blue square shows whole.
    select(1, 1, 1);
    choose(QStringLiteral("mnuCutLayer"));
    expectShowsTheProject(w, "the cut");
    EXPECT_EQ(stageAt(w, 10, 10), StageColor);
    EXPECT_EQ(stageAt(w, 60, 40), BlueColor);
    // Pasted over the blue layer's row: which of the two is in front is
    // what their order says.
    select(1, 1, 1);
    choose(QStringLiteral("mnuPasteLayer"));
    ASSERT_EQ(w.state().colEditLayer->Count(), 3);
    expectShowsTheProject(w, "the paste");
    const bool redInFront = w.state().colEditLayer->Item(1)->Object(1)->Element()->X() == 5;
    EXPECT_EQ(stageAt(w, 10, 10), RedColor);
    EXPECT_EQ(stageAt(w, 60, 40), redInFront ? RedColor : BlueColor);
    QApplication::processEvents();
    saveShot(*w.centralWidget(), QStringLiteral("canvas-layers-reordered"));
    // The blue layer removed.
    const qint32 blue = w.state().colEditLayer->Item(1)->Object(1)->Element()->X() == 50 ? 1 : 2;
    select(blue, 1, 1);
    choose(QStringLiteral("mnuRemoveLayer"));
    expectShowsTheProject(w, "the removal");
    EXPECT_EQ(stageAt(w, 60, 40), RedColor);
}

TEST_F(CanvasShowsEdits, KeyFramesAddedMovedAndRemovedShowAtOnce)
{
    frmMain &w = open();
    select(1, 4, 4);
    choose(QStringLiteral("mnuAddKeyFrame"));
    const auto &red = w.state().colEditLayer->Item(1);
    ASSERT_EQ(red->ObjectCount(), 2);
    expectShowsTheProject(w, "the added key frame");
    const QImage added = canvasPicture(w);
    // The key frame's rectangle dragged away.
    dragOnCanvas(w, onCanvas(w, 20, 20), onCanvas(w, 50, 60));
    expectShowsTheProject(w, "the drag on the key frame");
    EXPECT_NE(canvasPicture(w), added);
    const QImage dragged = canvasPicture(w);
    // Frame by frame along the ruler and back.
    for (qint32 frame : {1, 4, 7, 4}) {
        clickRuler(w, frame);
        expectShowsTheProject(w, "a frame on the ruler");
    }
    EXPECT_EQ(canvasPicture(w), dragged) << "frame 4 again is the picture it was";
    // The red layer's frames removed.
    select(1, 1, 10);
    choose(QStringLiteral("mnuRemoveKeyFrames"));
    expectShowsTheProject(w, "the removed frames");
    EXPECT_NE(canvasPicture(w), dragged);
}

TEST_F(CanvasShowsEdits, ASymbolReadAgainFromItsChangedFileShowsAtOnce)
{
    frmMain &w = open();
    clickRuler(w, 1);
    expectShowsTheProject(w, "the first frame");
    EXPECT_EQ(stageAt(w, 10, 10), RedColor);
    // The red rectangle's file, now green, read again from the library's
    // menu: a right click on its row (the library's first), then リロード.
    writeRectangleSvg(dir.path(), QStringLiteral("red.svg"), 100, 60, "#00ff00");
    frmSymbolList *list = w.symbolList();
    ASSERT_NE(list, nullptr);
    const clsFlexGrid &grid = list->FgrdSymbol();
    QPointer<QMenu> shown;
    list->showPopup = [&shown](QMenu &menu, const QPoint &at) {
        shown = &menu;
        menu.popup(at);
    };
    QTest::mouseClick(list->picFgrdSymbol(), Qt::LeftButton, {},
                      QPoint(120, grid.ColHeight + grid.CellHeight / 2 + 1));
    QTest::mouseClick(list->picFgrdSymbol(), Qt::RightButton, {},
                      QPoint(60, grid.ColHeight + grid.CellHeight / 2 + 1));
    ASSERT_TRUE(chooseInMenu(shown, {QStringLiteral("リロード(R)")}));
    expectShowsTheProject(w, "the symbol read again");
    EXPECT_EQ(stageAt(w, 10, 10), 0xFF00FF00u);
}

TEST_F(CanvasShowsEdits, AFilterSetInTheFilterEditorShowsAtOnce)
{
    // Filters are drawn from SWF 8 on.
    frmMain &w = open(8);
    select(1, 1, 1);
    expectShowsTheProject(w, "the first frame");
    const QImage before = canvasPicture(w);
    // The editor as a person leaves it: a blur of 8 by 8 ticked, then OK.
    setRunModalHook([](QDialog &dialog) {
        auto &editor = dynamic_cast<frmFilterEdit &>(dialog);
        editor.objFilter()->setBlBlur(true);
        editor.objFilter()->fltBlur()->setBlurX(8);
        editor.objFilter()->fltBlur()->setBlurY(8);
        editor.setBlCancel(false);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(panel().cmdFilter(), Qt::LeftButton);
    setRunModalHook({});
    ASSERT_TRUE(w.state().colEditLayer->Item(1)->Object(1)->Element()->inFilter()->blBlur());
    expectShowsTheProject(w, "the filter");
    EXPECT_NE(canvasPicture(w), before);
    // The frame drawn whole again.
    clickRuler(w, 1);
    expectShowsTheProject(w, "the frame again");
    QApplication::processEvents();
    saveShot(*w.centralWidget(), QStringLiteral("canvas-blurred"));
}

TEST_F(CanvasShowsEdits, AFrameNothingChangedIsNotCompiledAgainAndAnEditIs)
{
    frmMain &w = open();
    clickRuler(w, 1);
    // Each compile makes the canvas's hit-test list anew; held here, the
    // list of this compile cannot be mistaken for a later one's.
    const std::shared_ptr<PlaceObjectCollection> compiled = w.editMovie().CanvasPlaceObjects();
    ASSERT_NE(compiled, nullptr);
    clickRuler(w, 1);
    clickRuler(w, 1);
    EXPECT_EQ(w.editMovie().CanvasPlaceObjects(), compiled) << "the unchanged frame was compiled again";
    expectShowsTheProject(w, "the unchanged frame");
    dragOnCanvas(w, onCanvas(w, 20, 20), onCanvas(w, 50, 60));
    clickRuler(w, 1);
    EXPECT_NE(w.editMovie().CanvasPlaceObjects(), compiled) << "the edited frame was not compiled";
    expectShowsTheProject(w, "the edited frame");
}

} // namespace
