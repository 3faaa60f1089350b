// The custom easing editor driven with the mouse: its frame range, adding,
// dragging and deleting control points, copy and paste across the two
// curves and openings, the preview and what Cancel gives back.
#include "model/timeline/clsEdgingTable.h"
#include "ui/MenuPath.h"
#include "ui/UserActs.h"
#include "model/timeline/clsLayerObjElement.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/panels/frmCustomEdging.h"
#include "PanelFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

using namespace vantor;

namespace {

class CustomEdging : public PanelTest {
protected:
    CustomEdging() { frmCustomEdging::ReleaseEdgingCopyTbl(); }
    ~CustomEdging() override { frmCustomEdging::ReleaseEdgingCopyTbl(); }

    std::unique_ptr<frmCustomEdging> open(qint32 frames, qint32 start = 10)
    {
        auto d = std::make_unique<frmCustomEdging>();
        d->setFrameCnt(frames);
        d->setStartFrame(start);
        d->setObjElement(element);
        d->show();
        QCoreApplication::processEvents();
        return d;
    }
    // The pixel of a point of the unit square in the graph.
    static QPoint at(const frmCustomEdging &d, double x, double y)
    {
        return QPoint(d.graphLeft() + int(std::lround(x * d.graphWidth())),
                      d.graphTop() + int(std::lround((1 - y) * d.graphHeight())));
    }
    // A move with no button held, as the pointer passing over the graph.
    static void hover(frmCustomEdging &d, QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, d.Picture1()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(d.Picture1(), &move);
    }
    static void addAt(frmCustomEdging &d, QPoint p) { QTest::mouseDClick(d.Picture1(), Qt::LeftButton, {}, p); }

    std::shared_ptr<clsLayerObjElement> element = std::make_shared<clsLayerObjElement>();
};

} // namespace

TEST(CustomEdgingCurve, ValueAtTime)
{
    EXPECT_FLOAT_EQ(frmCustomEdging::CurveValue({PointF{1, 1}}, 0.3f), 0.3f);
    EXPECT_NEAR(frmCustomEdging::CurveValue({PointF{0.5f, 1.0f}, PointF{1, 1}}, 0.5f), 0.75f, 1e-4);
}

TEST_F(CustomEdging, TheFrameRangeSetsCaptionAndSwitches)
{
    struct Case {
        qint32 frames;
        QString caption;
        bool preview, points;
    } cases[] = {
        {1, QStringLiteral("カスタムイージング [10]"), false, false},
        {2, QStringLiteral("カスタムイージング [10 - 11]"), true, false},
        {5, QStringLiteral("カスタムイージング [10 - 14]"), true, true},
    };
    for (const Case &c : cases) {
        auto d = open(c.frames);
        EXPECT_EQ(d->windowTitle(), c.caption);
        EXPECT_EQ(d->chkPreview()->isEnabled(), c.preview);
        EXPECT_EQ(d->chkFramePntVisible()->isEnabled(), c.points);
        EXPECT_EQ(d->cmdCancel()->text(), QStringLiteral("キャンセル(&L)"));
        EXPECT_FALSE(d->cmdPaste()->isEnabled());
    }
}

TEST_F(CustomEdging, PointsAreAddedDraggedWithinTheirNeighboursAndDroppedOff)
{
    auto d = open(11);
    const QPoint first = at(*d, 0.3, 0.6);
    addAt(*d, first);
    ASSERT_EQ(d->points().size(), 2u);
    EXPECT_EQ(d->hoverIndex(), 0);
    // At an existing point's x nothing is added.
    addAt(*d, QPoint(first.x(), first.y() + 30));
    EXPECT_EQ(d->points().size(), 2u);
    const QPoint second = at(*d, 0.7, 0.9);
    addAt(*d, second);
    ASSERT_EQ(d->points().size(), 3u);
    EXPECT_LT(d->points()[0].x, d->points()[1].x);
    saveShot(d.get(), QStringLiteral("custom-easing-points"));

    // Dragging the first point past the second stops one pixel short.
    hover(*d, first);
    ASSERT_EQ(d->hoverIndex(), 0);
    QTest::mousePress(d->Picture1(), Qt::LeftButton, {}, first);
    dragTo(d->Picture1(), QPoint(second.x() + 40, first.y()));
    QTest::mouseRelease(d->Picture1(), Qt::LeftButton, {}, QPoint(second.x() + 40, first.y()));
    EXPECT_EQ(d->pointPixel(0).x(), d->pointPixel(1).x() - 1);
    // Released more than 20 pixels outside the picture: deleted.
    const QPoint now = d->pointPixel(0);
    hover(*d, now);
    QTest::mousePress(d->Picture1(), Qt::LeftButton, {}, now);
    const QPoint outside(d->Picture1()->width() + 25, now.y());
    dragTo(d->Picture1(), outside);
    QTest::mouseRelease(d->Picture1(), Qt::LeftButton, {}, outside);
    EXPECT_EQ(d->points().size(), 2u);
    // The pop-up offers deleting over a point and adding elsewhere.
    hover(*d, d->pointPixel(0));
    QTest::mousePress(d->Picture1(), Qt::RightButton, {}, d->pointPixel(0));
    EXPECT_FALSE(d->mnuAddPoint()->isVisible());
    EXPECT_TRUE(d->mnuDelPoint()->isVisible());
    QTest::mouseRelease(d->Picture1(), Qt::RightButton, {}, d->pointPixel(0));
    ASSERT_TRUE(vantor::testing::chooseInMenu(d->mnuRightClick(), {"制御点削除(D)"}));
    EXPECT_EQ(d->points().size(), 1u);
    addAt(*d, first);
    QTest::mouseClick(d->cmdReset(), Qt::LeftButton);
    ASSERT_EQ(d->points().size(), 1u);
    EXPECT_FLOAT_EQ(d->points()[0].x, 1.0f);
}

TEST_F(CustomEdging, CopyGoesAcrossModesAndOpeningsAndCancelRestores)
{
    element->setEdgingAllMode(0);
    {
        auto d = open(11);
        addAt(*d, at(*d, 0.5, 1.0));
        QTest::mouseClick(d->cmdCopy(), Qt::LeftButton);
        EXPECT_TRUE(d->cmdPaste()->isEnabled());
        EXPECT_TRUE(vantor::testing::pickInComboAt(d->cboEditMode(), 1));
        EXPECT_EQ(d->points().size(), 1u);
        QTest::mouseClick(d->cmdPaste(), Qt::LeftButton);
        EXPECT_EQ(d->points().size(), 2u);
        QTest::mouseClick(d->chkAllMode(), Qt::LeftButton, {}, QPoint(7, d->chkAllMode()->height() / 2));
        EXPECT_EQ(element->EdgingAllMode(), 2);
        EXPECT_FALSE(d->cboEditMode()->isEnabled());
        QTest::mouseClick(d->cmdCancel(), Qt::LeftButton);
        EXPECT_TRUE(d->blCancel());
    }
    // Cancel: both curves and the all-mode as they were.
    EXPECT_EQ(element->EdgingTblXY()->EdgingPointTbl().size(), 1u);
    EXPECT_EQ(element->EdgingTblPrm()->EdgingPointTbl().size(), 1u);
    EXPECT_EQ(element->EdgingAllMode(), 0);

    // The copy is still there at the next opening; OK keeps the edit.
    auto d = open(11);
    EXPECT_TRUE(d->cmdPaste()->isEnabled());
    QTest::mouseClick(d->cmdPaste(), Qt::LeftButton);
    QTest::mouseClick(d->cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d->blCancel());
    const auto kept = element->EdgingTblXY()->EdgingPointTbl();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NEAR(kept[0].x, 0.5f, 0.01f);
    EXPECT_NEAR(kept[0].y, 1.0f, 0.01f);
}

TEST_F(CustomEdging, AllModeTwoOpensOnTheOtherCurveLocked)
{
    element->setEdgingAllMode(2);
    auto d = open(5);
    EXPECT_EQ(d->cboEditMode()->currentText(), QStringLiteral("他プロパティ"));
    EXPECT_FALSE(d->cboEditMode()->isEnabled());
    EXPECT_TRUE(d->chkAllMode()->isChecked());
    EXPECT_EQ(element->EdgingAllMode(), 2);
}

namespace {
// The pixels of an image darker than the background, as a set of points.
QImage inkOf(const QImage &image, QColor background)
{
    QImage ink(image.size(), QImage::Format_Grayscale8);
    ink.fill(0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (background.lightness() - c.lightness() > 96)
                ink.setPixel(x, y, 255);
        }
    return ink;
}

// The share of the ink of either image that the other one has too.
double overlap(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 0;
    int both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool inA = qGray(a.pixel(x, y)) != 0, inB = qGray(b.pixel(x, y)) != 0;
            both += inA && inB;
            either += inA || inB;
        }
    return either == 0 ? 0 : double(both) / either;
}

// Ink may lie a pixel off where the two renderings round differently.
QImage widened(const QImage &ink)
{
    QImage out = ink;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (qGray(ink.pixel(x, y)) != 0)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (out.rect().contains(x + dx, y + dy))
                            out.setPixel(x + dx, y + dy, 255);
    return out;
}
} // namespace

TEST_F(CustomEdging, TheVerticalAxisTitleReadsUpwardsLikeAChartAxis)
{
    auto d = open(5);
    QLabel *title = d->verticalTitle();
    ASSERT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), QStringLiteral("Ｔｗｅｅｎ"));
    // Taller than wide, beside the graph on its left.
    EXPECT_GT(title->height(), title->width());
    EXPECT_LT(title->geometry().right(), d->Picture1()->geometry().left());
    const QColor background = title->palette().color(QPalette::Window);
    const QImage drawn = title->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The word written level in the label's font, then turned a quarter to
    // the left (its first letter at the bottom), or to the right (read from
    // the top: the wrong way).
    auto level = [&](const QString &text) {
        QImage image(drawn.height(), drawn.width(), QImage::Format_RGB32);
        image.fill(background);
        QPainter p(&image);
        p.setFont(title->font());
        p.setPen(title->palette().color(QPalette::WindowText));
        p.drawText(image.rect(), Qt::AlignCenter, text);
        return image;
    };
    const QImage upwards = level(title->text()).transformed(QTransform().rotate(-90));
    const QImage downwards = level(title->text()).transformed(QTransform().rotate(90));
    ASSERT_EQ(upwards.size(), drawn.size());
    const QImage ink = inkOf(drawn, background);
    EXPECT_GT(overlap(widened(ink), widened(inkOf(upwards, background))), 0.8);
    EXPECT_LT(overlap(widened(ink), widened(inkOf(downwards, background))), 0.6);
    upwards.save(QStringLiteral("/tmp/shots/panels/custom-easing-title-reference.png"));
    title->grab().save(QStringLiteral("/tmp/shots/panels/custom-easing-title.png"));
    saveShot(d.get(), QStringLiteral("custom-easing-title-window"));
}

TEST_F(CustomEdging, ThePreviewRendersTheSliderFrame)
{
    auto d = open(11, 20);
    QTest::mouseClick(d->chkPreview(), Qt::LeftButton, {}, QPoint(7, d->chkPreview()->height() / 2));
    EXPECT_FALSE(d->picLScPreview()->isHidden());
    main.calls.clear();
    d->lscPreview().setValue(25);
    EXPECT_TRUE(main.calls.contains(QStringLiteral("ShowEditSWFBitmap(25)")));
    EXPECT_EQ(d->lblPrevFrame()->text(), QStringLiteral("25"));
}

TEST_F(CustomEdging, LargeTweensThinTheFramePointsAndLines)
{
    auto d = open(201);
    QTest::mouseClick(d->chkFramePntVisible(), Qt::LeftButton, {}, QPoint(7, d->chkFramePntVisible()->height() / 2));
    // Frame points every 3rd frame: 3, 6, ... 198.
    EXPECT_EQ(d->framePoints().size(), size_t(198 / 3));
    // Lines at frame 1, every 21st frame up to 200, and the right edge.
    EXPECT_EQ(d->gridLines().size(), size_t(1 + 200 / 21 + 1));
    // With no control points the dots lie on the diagonal.
    for (const QPoint &p : d->framePoints()) {
        const double t = double(p.x() - d->graphLeft()) / d->graphWidth();
        const double y = double(d->graphTop() + d->graphHeight() - p.y()) / d->graphHeight();
        EXPECT_NEAR(y, t, 0.01);
    }
    addAt(*d, at(*d, 0.5, 1.0));
    saveShot(d.get(), QStringLiteral("custom-easing-frames"));
}
