// The layer table and the timeline as the window shows them: the header
// band and the ruler painted into the boxes' background pictures, the rows
// numbered and drawn by LayerTableRows, the light redraws of the shown
// rows, and the selected frame range and its label.
#include "ui/main/frmMain.h"

#include "foundation/SettingKeys.h"
#include "model/timeline/LayerRowServices.h"
#include "model/timeline/clsLayer.h"
#include "platform/fonts.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/main/LayerTableRows.h"
#include "ui/main/MainMenus.h"
#include "ui/main/TimelineRuler.h"
#include "ui/shell/HandlerErrors.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace vantor {

namespace {
constexpr VbColor RulerBand = vbRGB(192, 255, 192);
constexpr VbColor HeaderBand = vbRGB(0, 192, 0);
constexpr VbColor LayerVisibleBack = vbRGB(192, 192, 192);
constexpr VbColor TimeText = vbRGB(32, 80, 48);
constexpr VbColor Black = vbRGB(0, 0, 0);
constexpr int BandBottom = 27; // the band's rectangle ends here: its line is on 26
constexpr int HeaderPoints = 12;
// The dividers inside this block stand at offsets 0, 16, 67 and 91 from its left edge, so changing
// the width only moves the right end of the ID column and the start of the block.
constexpr int ColumnBlock = 123; // the columns right of the name
constexpr int LayerVisibleSize = 13;
constexpr int VisibilityColumn = 17;
constexpr double DefaultFrameRate = 12;

// Unpacks a color whose red is in the lowest byte, then green, then blue. TimeText, for example,
// is 0x305020 and comes out as rgb(32,80,48).
QString css(VbColor c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}
} // namespace

// Sets the controls' first ranges before connecting their signals, so the setValue call here
// cannot start a drawing. Drawing itself waits for startTimeLineView, which needs the line scale.
void frmMain::buildTimeLineView()
{
    // The bar's value is a one-based layer number, so 1 to 1 is the range of an empty table.
    // DispDataTbl raises the maximum once there are rows.
    m_vscDataTbl->setRange(1, 1);
    m_vscDataTbl->setValue(1);
    m_vscDataTbl->setSingleStep(1);
    m_hscTimeLine->setMinimum(1);

    // The view switches (made with the key-frame commands) at their design sizes.
    m_chkTimeMode->setAutoFillBackground(true);
    // The same color as the painted band, so the switch blends into the ruler it sits on.
    m_chkTimeMode->setStyleSheet(QStringLiteral("QCheckBox { background-color: %1; }").arg(css(RulerBand)));
    // Eight pixels less than the band leaves four above and four below when DrawTimeLine centres
    // the switch.
    m_chkTimeMode->resize(m_chkTimeMode->sizeHint().width() + 2, TimelineRuler::BandHeight - 8);
    m_chkLayerVisible->setAutoFillBackground(true);
    m_chkLayerVisible->setStyleSheet(QStringLiteral("QCheckBox { background-color: %1; }").arg(css(LayerVisibleBack)));
    m_chkLayerVisible->resize(LayerVisibleSize, LayerVisibleSize);

    // The rows show the open project's frame rate in their sound waves; a
    // window that has gone leaves the rows the default rate.
    QPointer<frmMain> self(this);
    layerRowServices().MovieFrameRate = [self] {
        return self ? double(self->project().ProjectFrameRate()) : DefaultFrameRate;
    };
    buildSoundWaves();
    buildTimeLineInput();

    // One full draw is enough here, because DispDataTbl paints the rows of both boxes and the
    // header and ruler do not move vertically.
    connect(m_vscDataTbl, &QScrollBar::valueChanged, this,
            [this] { guarded(QStringLiteral("Sub vscDataTbl_Change()"), [this] { DispDataTbl(); }); });
    // A new first frame changes the ruler too. DrawTimeLine(true) wipes the rows with it, so the
    // row redraw has to come second. The layer table does not depend on the frame and is left
    // alone.
    connect(m_hscTimeLine, &QScrollBar::valueChanged, this, [this] {
        guarded(QStringLiteral("Sub hscTimeLine_Change()"), [this] {
            DrawTimeLine(true);
            RedrawTimeLineRows();
        });
    });
    m_menus->setCommand(QStringLiteral("mnuDispAllLine"), [this] { mnuDispAllLine_Click(); });
}

// First drawing of the view. It must run after m_lscLineScale has been made, since it connects to
// it and DispDataTbl draws nothing without it. The header and ruler come before the rows because
// both clear their box.
void frmMain::startTimeLineView()
{
    m_lscLineScale->setBlEvents(true);
    // Both signals get the same handler, so ruler and rows follow the scale whichever of the two
    // is sent.
    for (auto signal : {&clsLScrollBar::Change, &clsLScrollBar::Scroll})
        connect(m_lscLineScale, signal, this, [this] {
            guarded(QStringLiteral("Sub m_lscLineScale_Change()"), [this] {
                DrawTimeLine(true);
                RedrawTimeLineRows();
            });
        });
    SetSelFrame(0, 1);
    SetSelFrame(1, 1);
    DrawLayerTable();
    DrawTimeLine(true);
    // Remembering the drawn sizes lets timeLineViewResized skip calls that bring no new size.
    m_drawnTableSize = m_picDataTbl->size();
    m_drawnTimeLineSize = m_picTimeLine->size();
    DispDataTbl();
}

void frmMain::timeLineViewResized()
{
    // Only once the line scale exists: before, start-up draws them itself.
    if (!m_lscLineScale || m_state.blLoading)
        return;
    const bool table = m_picDataTbl->size() != m_drawnTableSize;
    const bool timeLine = m_picTimeLine->size() != m_drawnTimeLineSize;
    if (!table && !timeLine)
        return;
    m_drawnTableSize = m_picDataTbl->size();
    m_drawnTimeLineSize = m_picTimeLine->size();
    if (table)
        DrawLayerTable();
    // The ruler is redrawn even when only the table changed size. It leaves the timeline box
    // without rows, and DispDataTbl then draws them in both boxes and works out the bar's page and
    // maximum for the new height.
    DrawTimeLine(true);
    DispDataTbl();
}

// ---- the header band and the ruler ----

void frmMain::DrawLayerTable()
{
    PictureBox &box = *m_picDataTbl;
    const int w = box.innerWidth();
    // Left edge of the fixed columns; the name gets whatever remains. With an inner width of 300
    // the name ends at 177 and the other dividers fall on 193, 244 and 268.
    const int x1 = w - ColumnBlock;
    // The old picture has to go first: Cls clears back to the picture, so the previous header
    // would otherwise stay under the new one.
    box.clearPicture();
    box.Cls();
    m_lblEditName->resize(box.width(), m_lblEditName->height());
    QImage &image = box.image();
    GdiPainter p(image);
    p.setPen(Black);
    p.setBrush(HeaderBand);
    // Starting at -1 and ending past the width puts the left, top and right borders outside the
    // image. Only the bottom border shows.
    p.rectangle(-1, -1, w + 1, BandBottom);
    p.setNullBrush();
    QFont font(fonts::resolveFamily(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPointSize(HeaderPoints);
    font.setBold(true);
    const int band = TimelineRuler::BandHeight;
    p.centredText(0, 0, x1, band, QStringLiteral("名称"), font, Black);
    p.line(x1, 0, x1, band);
    // Centred in the 17-pixel column: at a width of 13 it starts at x1 + 2 and ends before the
    // divider at x1 + 16.
    m_chkLayerVisible->move(x1 + (VisibilityColumn - m_chkLayerVisible->width()) / 2,
                            (band - m_chkLayerVisible->height()) / 2);
    p.line(x1 + 16, 0, x1 + 16, band);
    p.centredText(x1 + 18, 0, x1 + 67, band, QStringLiteral("種別"), font, Black);
    p.line(x1 + 67, 0, x1 + 67, band);
    p.centredText(x1 + 69, 0, x1 + 91, band, QStringLiteral("M"), font, Black);
    p.line(x1 + 91, 0, x1 + 91, band);
    p.centredText(x1 + 93, 0, x1 + ColumnBlock, band, QStringLiteral("ID"), font, Black);
    // From here on the header is the box's ground. Nothing but the header may be in the image at
    // this point, and the caller draws the rows afterwards with DispDataTbl.
    box.freezePicture();
    box.Refresh();
}

void frmMain::DrawTimeLine(bool clearFirst)
{
    // With clearFirst true the rows are gone on return and the caller must draw them. With false
    // they are put back as pixels, at their old positions, which fits only while the first frame
    // and the cell width are unchanged.
    PictureBox &box = *m_picTimeLine;
    // The ruler is drawn on a clear box and kept as the box's picture, the
    // ground every later clearing starts from; rows kept across a redraw of
    // the ruler are put back over it afterwards, never into the picture, or
    // removed rows would come back with every clearing.
    QImage keptRows;
    if (!clearFirst)
        keptRows = box.image().copy();
    box.clearPicture();
    box.Cls();
    TimelineRuler::View view;
    view.innerWidth = box.innerWidth();
    // The fallback of 5 keeps the ruler drawable before the line scale exists.
    view.cellWidth = m_lscLineScale ? m_lscLineScale->Value() : 5;
    view.firstFrame = m_hscTimeLine->value();
    view.timeMode = m_chkTimeMode->isChecked();
    view.frameRate = m_project.ProjectFrameRate();
    m_chkTimeMode->move(view.innerWidth - m_chkTimeMode->width(),
                        (TimelineRuler::BandHeight - m_chkTimeMode->height()) / 2);

    QImage &image = box.image();
    {
        // The block ends this painter before the picture is frozen and before a second painter
        // opens on the same image, as Qt allows one active painter per image.
        GdiPainter p(image);
        p.setPen(Black);
        p.setBrush(RulerBand);
        p.rectangle(-1, -1, view.innerWidth + 1, BandBottom);
        p.setNullBrush();
        const TimelineRuler::Measures measures = TimelineRuler::fontMeasures();
        const QFont font = TimelineRuler::rulerFont(view, measures);
        const VbColor color = view.timeMode ? TimeText : Black;
        p.setPen(color);
        for (const RulerItem &item : TimelineRuler::items(view, measures)) {
            if (item.kind == RulerItem::Text)
                p.textOut(item.x, item.y, item.text, font, color);
            else
                p.line(item.x, item.y, item.x, item.bottom + 1);
        }
    }
    // The page depends on the box width and the cell width, and either may have changed since the
    // last drawing.
    m_hscTimeLine->setPageStep(TimelineRuler::pageFrames(view.innerWidth, view.cellWidth));
    SetTimeLineScrollMax();
    box.freezePicture();
    if (!keptRows.isNull()) {
        QPainter rows(&image);
        // Only the part under the band is copied, so the new ruler is not covered by the old one.
        // From an image 200 pixels high, rows 27 to 199 are put back.
        const QRect below(0, BandBottom, keptRows.width(), keptRows.height() - BandBottom);
        rows.drawImage(below.topLeft(), keptRows, below);
    }
    box.Refresh();
}

// ---- the rows ----

void frmMain::DispDataTbl()
{
    // Full draw of the rows in both boxes. It also refreshes the shown range and the vertical bar,
    // so it must run after layers are added or removed, before the light redraws are used again.
    if (!m_state.colEditLayer || !m_lscLineScale)
        return;
    LayerTableRows::View view;
    view.value = m_vscDataTbl->value();
    view.innerHeight = m_picDataTbl->innerHeight();
    view.selIndex1 = m_state.SelIndex1;
    view.selIndex2 = m_state.SelIndex2;
    view.selFrame1 = m_state.SelFrame1;
    view.selFrame2 = m_state.SelFrame2;
    view.firstFrame = m_hscTimeLine->value();
    view.cellWidth = m_lscLineScale->Value();
    const qint32 n = m_state.colEditLayer->Count();
    // With 3 layers and the bar at 5, the bar is set to 3, its signal calls this method again and
    // that inner call draws, hence the return. An empty collection goes on, so that the old rows
    // are cleared.
    if (n > 0 && n < view.value) {
        // The bar's change draws the table at the lowered position.
        m_vscDataTbl->setValue(n);
        return;
    }
    m_picDataTbl->Cls();
    m_picTimeLine->Cls();
    const LayerTableRows::Result result =
        LayerTableRows::Disp(*m_state.colEditLayer, view, m_picDataTbl->image(), m_picTimeLine->image());
    // DispAllData and DispAllTimeLine redraw just this range.
    m_dispTopIndex = result.dispTopIndex;
    m_dispBottomIndex = result.dispBottomIndex;
    m_vscDataTbl->setPageStep(result.largeChange);
    // The maximum is never set below the current value, because Qt would then lower the value and
    // send valueChanged, entering this method again in the middle of its work.
    m_vscDataTbl->setMaximum(std::max(result.max, m_vscDataTbl->value()));
    m_picDataTbl->Refresh();
    m_picTimeLine->Refresh();
}

// Repaints one row over the image as it stands, without clearing, so the other rows keep their
// pixels.
void frmMain::DispEditData()
{
    if (!m_state.EditLayer)
        return;
    m_state.EditLayer->ReDrawData(m_picDataTbl->image(), -1);
    m_picDataTbl->Refresh();
}

void frmMain::DispEditTimeLine()
{
    if (!m_state.EditLayer)
        return;
    m_state.EditLayer->ReDrawTimeLine(m_picTimeLine->image(), m_state.SelFrame1, m_state.SelFrame2, 0, 0);
    m_picTimeLine->Refresh();
}

void frmMain::DispAllData()
{
    if (!m_state.colEditLayer)
        return;
    LayerCollection &layers = *m_state.colEditLayer;
    QImage &image = m_picDataTbl->image();
    // Layers may have been removed since the last full draw: with rows 3 to 9 shown and 7 layers
    // left, the loop stops at 7.
    for (qint32 i = std::max(1, m_dispTopIndex); i <= std::min(m_dispBottomIndex, layers.Count()); ++i)
        layers.Item(i)->ReDrawData(image, LayerTableRows::SelectionCode(i, m_state.SelIndex1, m_state.SelIndex2));
    m_picDataTbl->Refresh();
}

void frmMain::DispAllTimeLine()
{
    if (!m_state.colEditLayer || !m_lscLineScale)
        return;
    LayerCollection &layers = *m_state.colEditLayer;
    QImage &image = m_picTimeLine->image();
    const qint32 first = m_hscTimeLine->value();
    const qint32 width = m_lscLineScale->Value();
    for (qint32 i = std::max(1, m_dispTopIndex); i <= std::min(m_dispBottomIndex, layers.Count()); ++i) {
        // The frame range belongs to the row of SelIndex1 alone, even when several rows are
        // selected. The others get 0, which lies below the first frame, 1.
        const bool current = i == m_state.SelIndex1;
        layers.Item(i)->ReDrawTimeLine(image, current ? m_state.SelFrame1 : 0, current ? m_state.SelFrame2 : 0, first,
                                       width);
    }
    m_picTimeLine->Refresh();
}

void frmMain::RedrawTimeLineRows()
{
    DispAllTimeLine();
}

// Clears back to the header before drawing, which DispAllData alone does not do. The timeline box
// is not touched.
void frmMain::RedrawLayerSelection()
{
    m_picDataTbl->Cls();
    DispAllData();
}

bool frmMain::IsSelectedRow(qint32 index) const
{
    return LayerTableRows::IsSelectedRow(index, m_state.SelIndex1, m_state.SelIndex2);
}

// Stores one end of the range, the first for 0 and the second for any other value, and rewrites
// the label. It draws nothing; the rows show the new range at their next redraw.
void frmMain::SetSelFrame(int which, qint32 frame)
{
    if (which == 0)
        m_state.SelFrame1 = frame;
    else
        m_state.SelFrame2 = frame;
    const qint32 a = m_state.SelFrame1, b = m_state.SelFrame2;
    if (a == b) {
        m_lblSelFrame->setText(QString::number(a) + QStringLiteral("[1]"));
    } else {
        // The ends may come in either order and both count: 5 and 9 give 5-9[5], 9 and 5 give
        // 9-5[5]. The 64-bit difference cannot overflow.
        const qint64 count = (a > b ? qint64(a) - b : qint64(b) - a) + 1;
        m_lblSelFrame->setText(QStringLiteral("%1-%2[%3]").arg(a).arg(b).arg(count));
    }
}

void frmMain::mnuDispAllLine_Click()
{
    // The state's flag decides; the menu's check mark and the stored setting are brought in line
    // with it before the edit view is shown again.
    m_state.flgDispAllTweenLine = !m_state.flgDispAllTweenLine;
    if (QAction *item = m_menus->action(QStringLiteral("mnuDispAllLine")))
        item->setChecked(m_state.flgDispAllTweenLine);
    SetFlgDispAllTweenLine(m_state.flgDispAllTweenLine);
    ShowEditSwf2();
}

} // namespace vantor
