#pragma once
// The started window for tests of the layer table and the timeline: the
// layer icons loaded as start-up loads them, layers put above the
// background, pixels read without their alpha, screenshots kept for review.
#include "MainWindowFixture.h"
#include "ui/UserActs.h"
#include "WaitFor.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/controls/clsLScrollBar.h"

#include "foundation/LayerIconPictures.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/clsLayer.h"

#include <QCheckBox>
#include <QImage>
#include <QSize>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vantor::testing {

// The parts of the line scale's bar (clsLScrollBar::HitPart).
constexpr int LineScaleLeftArrow = 1;
constexpr int LineScaleRightArrow = 2;
// A pointer position on the edge of the line scale's panel, off its bar.
constexpr int LineScaleEdge = 1;

// Where the pointer goes on the timeline's and the layer table's rows: a
// row's middle lies this far below its top; the table's names start right
// of the icons; the first row starts below the table's header.
constexpr int RowMiddle = 9;
constexpr int NameColumnX = 40;
constexpr int TableHeaderBottom = 26;

// The ink the ruler writes its seconds in, in time mode.
constexpr QRgb TimeText = 0x205030;

inline QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

inline std::shared_ptr<clsSymbolData> symbolOf(qint32 type, qint32 id)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(type);
    s->setID(id);
    return s;
}

// Layers put above the background layer, in the given order.
inline void putLayers(frmMain &w, const std::vector<std::shared_ptr<clsLayer>> &add)
{
    LayerCollection &layers = *w.colEditLayer();
    for (const auto &layer : add)
        layers.Add(layer, QString(), layers.Count());
    LinkAllLayerFolders(layers);
}

class TimelineWindowTest : public MainWindowTest {
protected:
    // Start-up makes the pictures of the visibility column before the
    // window; a valid size resizes the started window.
    frmMain &begin(QSize size = QSize())
    {
        LoadLayerIconPictures();
        frmMain &w = start();
        EXPECT_TRUE(started);
        if (size.isValid()) {
            w.resize(size);
            QApplication::processEvents();
        }
        return w;
    }
    // The middle of frame f's cell on layer i's row of the timeline.
    QPoint frameAt(qint32 index, qint32 frame) const
    {
        const qint32 cell = window->lineScale()->Value();
        const auto &layer = window->colEditLayer()->Item(index);
        return QPoint((frame - window->hscTimeLine()->value()) * cell + cell / 2, layer->Top() + RowMiddle);
    }
    // A point in the name column of layer i's row of the layer table, dy
    // pixels below the row's top; below the header when there is no such layer.
    QPoint rowAt(qint32 index, int dy = RowMiddle) const
    {
        const auto &layers = *window->colEditLayer();
        if (index < 1 || index > layers.Count())
            return QPoint(NameColumnX, TableHeaderBottom + dy);
        return QPoint(NameColumnX, layers.Item(index)->Top() + dy);
    }
    // The time-mode box ticked or cleared as a person does: a click on its
    // box, left of the label.
    static void clickTimeMode(frmMain &w)
    {
        clickCheck(w.chkTimeMode());
    }
    // The line scale set as a person sets it: the ⇔ button below the
    // timeline opens its panel, each click on an arrow of the panel's bar
    // steps it by one, and the pointer leaving the panel closes it.
    static void setLineScale(frmMain &w, qint32 cells)
    {
        QWidget *panel = w.picLineScale();
        QTest::mouseClick(w.m_CmdShowLineScale()->pictureBox(), Qt::LeftButton);
        ASSERT_TRUE(panel->isVisible());
        auto *bar = panel->findChild<PictureBox *>(QStringLiteral("picLScLineScale"));
        ASSERT_TRUE(bar);
        clsLScrollBar *scale = w.lineScale();
        const int arrow = cells > scale->Value() ? LineScaleRightArrow : LineScaleLeftArrow;
        int x = 0;
        while (x < bar->width() && scale->HitPart(x) != arrow)
            ++x;
        ASSERT_LT(x, bar->width()) << "no arrow on the line scale";
        const QPoint onArrow(x, bar->height() / 2);
        QTest::mouseMove(bar, onArrow);
        while (scale->Value() != cells) {
            const qint32 before = scale->Value();
            QTest::mouseClick(bar, Qt::LeftButton, {}, onArrow);
            ASSERT_LT(std::abs(scale->Value() - cells), std::abs(before - cells))
                << "the line scale stopped at " << scale->Value();
        }
        // Off the bar over the panel's edge, then out of the panel.
        QTest::mouseMove(panel, QPoint(LineScaleEdge, LineScaleEdge));
        QTest::mouseMove(panel, QPoint(panel->width() + LineScaleEdge, LineScaleEdge));
        ASSERT_EVENTUALLY(!panel->isVisible());
    }
    // Saved for review beside the build's screenshots.
    static void saveShot(QWidget &w, const QString &name)
    {
        screenshot(w, name);
        QDir().mkpath(QStringLiteral("/tmp/shots/timeline"));
        w.grab().save(QStringLiteral("/tmp/shots/timeline/") + name + QStringLiteral(".png"));
    }
};

} // namespace vantor::testing
