/*
 * Edits the easing curves of a layer element by dragging control points on a graph. The curve in
 * hand is m_points, whose last entry is the fixed end point and whose earlier entries are the
 * movable controls in ascending x; mouse and menu edits change it and then call refresh to redraw.
 * It is written to the element on a mode switch, a preview or OK, so setObjElement takes snapshots
 * first and reject puts them back. drawBackground must run before points are converted, since it
 * sets the plot's position and size in pixels.
 */
#include "ui/panels/frmCustomEdging.h"

#include "authoring/TweenPath.h"
#include "foundation/Geometry.h"
#include "foundation/RoundHalfEven.h"
#include "model/timeline/clsEdgingTable.h"
#include "model/timeline/clsLayerObjElement.h"
#include "swf/clsSWFAdmin.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vantor {

namespace {
constexpr int GraphPixels = 341;
// Room around the turned axis title.
constexpr int TitleMargin = 2;
constexpr int Cells = 10;
// Distances in pixels: a point is hit within 3, a column 4 or more away is passed over, and a
// point released more than 20 outside the graph is deleted.
constexpr int HoverReach = 3, SkipReach = 4, DeleteReach = 20;
constexpr int CurveDot = 3;
constexpr int LargeChange = 10;
constexpr double EaseScale = 65535.0;
const QColor GridColor(224, 224, 224), LabelColor(128, 128, 128), PreviewColor(255, 0, 0),
    FramePointColor(128, 128, 128);

// One clipboard for all instances of the dialog, so a curve copied in one can be pasted in a later
// one. An empty optional means nothing was copied, which an empty list of points could not tell
// apart.
std::optional<std::vector<PointF>> &copyTable()
{
    static std::optional<std::vector<PointF>> table;
    return table;
}

// Mode 0 is the position curve; any other value selects the curve of the other properties. The
// numbers match the entries of the mode box.
const std::shared_ptr<clsEdgingTable> &curveOf(const clsLayerObjElement &e, int mode)
{
    return mode == 0 ? e.EdgingTblXY() : e.EdgingTblPrm();
}

// An element without a table is treated as having the end point alone, the same state the reset
// button produces.
std::vector<PointF> pointsOf(const clsLayerObjElement &e, int mode)
{
    const auto &table = curveOf(e, mode);
    return table ? table->EdgingPointTbl() : std::vector<PointF>{PointF{1, 1}};
}

void setPointsOf(clsLayerObjElement &e, int mode, const std::vector<PointF> &points)
{
    // An existing table is changed in place, so whoever shares it sees the new points; a missing
    // one is created and attached to the element.
    if (const auto &table = curveOf(e, mode))
        table->setEdgingPointTbl(points);
    else {
        auto made = std::make_shared<clsEdgingTable>();
        made->setEdgingPointTbl(points);
        if (mode == 0)
            e.setEdgingTblXY(made);
        else
            e.setEdgingTblPrm(made);
    }
}
} // namespace

float frmCustomEdging::CurveValue(const std::vector<PointF> &points, float t)
{
    EasingTable table;
    // When no curves can be made from the points, progress is linear: the value equals t.
    if (!SmoothToCurves(table, points))
        return t;
    int segment = 0;
    // EasedRatio is scaled so that 65535 stands for 1, and the division brings it back to a
    // fraction.
    return float(double(clsSWFAdmin::EasedRatio(t, table, segment)) / EaseScale);
}

void frmCustomEdging::ReleaseEdgingCopyTbl()
{
    copyTable().reset();
}

bool frmCustomEdging::hasEdgingCopyTbl()
{
    return copyTable().has_value();
}

frmCustomEdging::frmCustomEdging(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frmCustomEdging"));
    m_baseCaption = QStringLiteral("カスタムイージング");
    setWindowTitle(m_baseCaption);

    m_lblProperty = new QLabel(QStringLiteral("プロパティ："), this);
    m_cboEditMode = new QComboBox(this);
    m_cboEditMode->setObjectName(QStringLiteral("cboEditMode"));
    m_cboEditMode->addItem(QStringLiteral("表示位置"));
    m_cboEditMode->addItem(QStringLiteral("他プロパティ"));
    m_chkAllMode = new QCheckBox(QStringLiteral("すべてのプロパティに対して同じ設定を使用する"), this);
    m_chkAllMode->setObjectName(QStringLiteral("chkAllMode"));

    m_picture = new PictureBox(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setScaleMode(PictureBox::Scale::Pixels);
    m_picture->setBackColor(vbRGB(255, 255, 255));
    m_picture->setFixedSize(GraphPixels, GraphPixels);
    // Without tracking, Qt reports moves only while a button is held, and evaluateHover would
    // never find the point under an idle mouse.
    m_picture->setMouseTracking(true);
    // The graph's mouse events are handled in this dialog's eventFilter, not in the picture box.
    m_picture->installEventFilter(this);
    // The vertical axis title is the word turned a quarter to the left, read
    // from the bottom up as a chart's axis is; the label draws it itself.
    m_lblTween = new QLabel(QStringLiteral("Ｔｗｅｅｎ"), this);
    m_lblTween->setObjectName(QStringLiteral("Label1_1"));
    m_lblTween->installEventFilter(this);
    {
        // The text is drawn turned, so its height sets the label's width and its length the
        // label's minimum height.
        const QFontMetrics metrics(m_lblTween->font());
        m_lblTween->setFixedWidth(metrics.height() + 2 * TitleMargin);
        m_lblTween->setMinimumHeight(metrics.horizontalAdvance(m_lblTween->text()) + 2 * TitleMargin);
    }
    m_lblFrame = new QLabel(QStringLiteral("Ｆ ｒ ａ ｍ ｅ"), this);
    m_lblFrame->setObjectName(QStringLiteral("Label1_2"));
    m_lblFrame->setAlignment(Qt::AlignCenter);

    m_chkFramePntVisible = new QCheckBox(QStringLiteral("各フレームのポイントを表示する"), this);
    m_chkFramePntVisible->setObjectName(QStringLiteral("chkFramePntVisible"));
    m_chkPreview = new QCheckBox(QStringLiteral("プレビュー"), this);
    m_chkPreview->setObjectName(QStringLiteral("chkPreview"));
    m_picLScPreview = new PictureBox(this);
    m_picLScPreview->setObjectName(QStringLiteral("picLScPreview"));
    m_picLScPreview->setScaleMode(PictureBox::Scale::Pixels);
    m_picLScPreview->setFixedHeight(17);
    m_lblPrevFrame = new QLabel(this);
    m_lblPrevFrame->setObjectName(QStringLiteral("lblPrevFrame"));
    m_lblPrevFrame->setMinimumWidth(40);
    m_lscPreview = std::make_unique<clsLScrollBar>();
    m_lscPreview->setLargeChange(LargeChange);

    m_cmdCopy = new QPushButton(QStringLiteral("コピー(&C)"), this);
    m_cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    m_cmdPaste = new QPushButton(QStringLiteral("貼り付け(&P)"), this);
    m_cmdPaste->setObjectName(QStringLiteral("cmdPaste"));
    m_cmdReset = new QPushButton(QStringLiteral("リセット(&R)"), this);
    m_cmdReset->setObjectName(QStringLiteral("cmdReset"));
    // In a dialog, push buttons are auto-default at first; with that off, Enter does not press one
    // of these merely because it has the focus.
    for (QPushButton *b : {m_cmdCopy, m_cmdPaste, m_cmdReset})
        b->setAutoDefault(false);
    m_cmdOK = newOkButton();
    m_cmdCancel = newCancelButton();
    m_cmdCancel->setText(QStringLiteral("キャンセル(&L)"));
    // A curve copied in an earlier dialog can be pasted at once.
    m_cmdPaste->setEnabled(copyTable().has_value());

    m_menu = new QMenu(QStringLiteral("右クリックメニュー"), this);
    m_menu->setObjectName(QStringLiteral("mnuRightClick"));
    m_mnuAddPoint = m_menu->addAction(QStringLiteral("制御点追加(&A)"));
    m_mnuAddPoint->setObjectName(QStringLiteral("mnuAddPoint"));
    m_mnuDelPoint = m_menu->addAction(QStringLiteral("制御点削除(&D)"));
    m_mnuDelPoint->setObjectName(QStringLiteral("mnuDelPoint"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_lblProperty);
    top->addWidget(m_cboEditMode);
    top->addStretch(1);
    auto *graph = new QGridLayout;
    graph->addWidget(m_lblTween, 0, 0);
    graph->addWidget(m_picture, 0, 1);
    graph->addWidget(m_lblFrame, 1, 1);
    auto *preview = new QHBoxLayout;
    preview->addWidget(m_chkPreview);
    preview->addWidget(m_picLScPreview, 1);
    preview->addWidget(m_lblPrevFrame);
    auto *edits = new QHBoxLayout;
    edits->addWidget(m_cmdCopy);
    edits->addWidget(m_cmdPaste);
    edits->addWidget(m_cmdReset);
    edits->addStretch(1);
    edits->addWidget(m_cmdOK);
    edits->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_chkAllMode);
    layout->addLayout(graph);
    layout->addWidget(m_chkFramePntVisible);
    layout->addLayout(preview);
    layout->addLayout(edits);
    m_picLScPreview->hide();
    m_lblPrevFrame->hide();

    // Slots run inside guarded under the handler's name, which keeps error handling in one place;
    // the simple ones below are connected directly.
    connect(m_cboEditMode, &QComboBox::currentIndexChanged, this,
            [this] { guarded(QStringLiteral("Sub cboEditMode_Click()"), [this] { cboEditMode_Click(); }); });
    connect(m_chkAllMode, &QCheckBox::toggled, this,
            [this] { guarded(QStringLiteral("Sub chkAllMode_Click()"), [this] { chkAllMode_Click(); }); });
    // Showing frame points also changes the grid lines and the bottom labels, so the whole
    // background is drawn again, not just the curve.
    connect(m_chkFramePntVisible, &QCheckBox::toggled, this,
            [this] { guarded(QStringLiteral("Sub chkFramePntVisible_Click()"), [this] { drawBackground(); }); });
    connect(m_chkPreview, &QCheckBox::toggled, this, [this](bool on) {
        guarded(QStringLiteral("Sub chkPreview_Click()"), [&] {
            m_picLScPreview->setVisible(on);
            m_lblPrevFrame->setVisible(on);
            if (on) {
                m_lscPreview->setPictureBox(m_picLScPreview);
                previewRefresh();
            } else {
                // With the box now off, this redraw leaves out the red preview line.
                DrawEdgingGraph();
            }
        });
    });
    connect(m_lscPreview.get(), &clsLScrollBar::Change, this,
            [this] { guarded(QStringLiteral("Sub m_lscPreview_Change()"), [this] { previewRefresh(); }); });
    connect(m_lscPreview.get(), &clsLScrollBar::Scroll, this,
            [this] { guarded(QStringLiteral("Sub m_lscPreview_Scroll()"), [this] { previewRefresh(); }); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] {
        copyTable() = m_points;
        m_cmdPaste->setEnabled(true);
    });
    connect(m_cmdPaste, &QPushButton::clicked, this, [this] {
        if (!copyTable())
            return;
        m_points = *copyTable();
        refresh();
    });
    connect(m_cmdReset, &QPushButton::clicked, this, [this] {
        // Just the fixed end point remains, so there are no controls left to drag.
        m_points = {PointF{1, 1}};
        refresh();
    });
    connect(m_cmdOK, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdOK_Click()"), [this] { cmdOK_Click(); }); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { cancel(); });
    connect(m_mnuAddPoint, &QAction::triggered, this,
            [this] { guarded(QStringLiteral("Sub mnuAddPoint_Click()"), [this] { addPoint(m_rightPress); }); });
    connect(m_mnuDelPoint, &QAction::triggered, this,
            [this] { guarded(QStringLiteral("Sub mnuDelPoint_Click()"), [this] { deletePoint(m_hover); }); });
    m_points = {PointF{1, 1}};
    drawBackground();
}

frmCustomEdging::~frmCustomEdging() = default;

// ---- inputs ----

void frmCustomEdging::setFrameCnt(qint32 count)
{
    m_frameCnt = count;
    // The first and last frames get no point, so at least 3 frames are needed for one to show. The
    // preview divides by the count less one and needs 2.
    m_chkFramePntVisible->setEnabled(count >= 3);
    m_chkPreview->setEnabled(count >= 2);
    // Zero means not set yet. The range is built by whichever of the two setters runs second, so
    // they may be called in either order.
    if (m_startFrame != 0)
        SetFrameRange();
}

void frmCustomEdging::setStartFrame(qint32 frame)
{
    m_startFrame = frame;
    if (m_frameCnt != 0)
        SetFrameRange();
}

void frmCustomEdging::SetFrameRange()
{
    // Both ends are included: start 5 with 10 frames gives [5 - 14], as 5 + 10 - 1 = 14. Fewer
    // than 2 frames show the start alone.
    const QString range = m_frameCnt < 2 ? QStringLiteral(" [%1]").arg(m_startFrame)
                                         : QStringLiteral(" [%1 - %2]").arg(m_startFrame).arg(m_startFrame + m_frameCnt - 1);
    setWindowTitle(windowTitle() + range);
    m_lscPreview->setMin(m_startFrame);
    // The max keeps the upper end from falling below the start when the count is 0.
    m_lscPreview->setMax(m_startFrame + std::max(0, m_frameCnt - 1));
}

void frmCustomEdging::setObjElement(const std::shared_ptr<clsLayerObjElement> &element)
{
    m_element = element;
    if (!element)
        return;
    // Copies by value, taken before anything is written to the element, so reject can restore both
    // curves and the mode.
    m_snapXY = pointsOf(*element, 0);
    m_snapPrm = pointsOf(*element, 1);
    m_snapAllMode = element->EdgingAllMode();
    // All-mode 2 means the second curve serves all properties, so that one is opened; 0 and 1 open
    // the position curve.
    const int chosen = m_snapAllMode == 2 ? 1 : 0;
    // The mode switch stores this copy back where it came from.
    m_points = pointsOf(*element, 1 - chosen);
    // Stays set until showEvent. Meanwhile cboEditMode_Click runs even for an unchanged index and
    // leaves out its redraw.
    m_loading = true;
    {
        // The signal is blocked because the handler is called by hand below, once m_lastMode is
        // ready.
        const QSignalBlocker quiet(m_cboEditMode);
        m_cboEditMode->setCurrentIndex(chosen);
    }
    // Pretends the other mode was active, so the switch writes the points just loaded back to
    // their own curve and then loads the chosen one. With chosen 0, curve 1 is stored unchanged
    // and curve 0 becomes m_points.
    m_lastMode = 1 - chosen;
    cboEditMode_Click();
    // The handler writes the same all-mode back, because the box already stands on the matching
    // entry, and locks the mode box.
    if (m_snapAllMode == 1 || m_snapAllMode == 2) {
        const QSignalBlocker quiet(m_chkAllMode);
        m_chkAllMode->setChecked(true);
        chkAllMode_Click();
    }
    drawBackground();
}

// ---- modes ----

void frmCustomEdging::cboEditMode_Click()
{
    const int index = m_cboEditMode->currentIndex();
    // Choosing the current entry again must not run on: the points would be stored into the other
    // mode's curve.
    if (index == m_lastMode && !m_loading)
        return;
    m_lastMode = index;
    if (m_element) {
        // There are just two modes, so 1 - index is the one being left. Its points are stored
        // before m_points is overwritten, or edits made there would be lost.
        setPointsOf(*m_element, 1 - index, m_points);
        m_points = pointsOf(*m_element, index);
    }
    if (!m_loading)
        DrawEdgingGraph();
}

void frmCustomEdging::chkAllMode_Click()
{
    if (!m_element)
        return;
    if (m_chkAllMode->isChecked()) {
        // 1 applies the position curve to all properties, 2 the other one, and 0 below keeps them
        // separate. The mode box is locked meanwhile, because its entry decided this value.
        m_element->setEdgingAllMode(m_cboEditMode->currentIndex() == 0 ? 1 : 2);
        m_cboEditMode->setEnabled(false);
    } else {
        m_element->setEdgingAllMode(0);
        m_cboEditMode->setEnabled(true);
    }
    if (m_chkPreview->isChecked())
        previewRefresh();
}

// ---- drawing ----

void frmCustomEdging::showEvent(QShowEvent *event)
{
    ModalDialog::showEvent(event);
    // Loading ends here; from now on a mode switch redraws the graph itself.
    m_loading = false;
    drawBackground();
}

// Draws the grid and labels, works out the plot's rectangle and freezes the result as the box's
// background, over which DrawEdgingGraph paints the curve. Anything that alters the grid has to
// come through here.
void frmCustomEdging::drawBackground()
{
    PictureBox *box = m_picture;
    box->clearPicture();
    box->Cls();
    const int W = box->innerWidth(), H = box->innerHeight();
    // Eleven cells are fitted but ten used, which leaves about half a cell of margin on both
    // sides. An inner width of 341 gives cells of 31, a plot 310 wide and a left margin of (341 -
    // 310) / 2 = 15.
    const int cellW = W / (Cells + 1), cellH = H / (Cells + 1);
    m_width = Cells * cellW;
    m_height = Cells * cellH;
    m_left = (W - m_width) / 2;
    m_top = (H - m_height) / 2;
    QPainter p(&box->image());
    p.setFont(box->font());
    p.setPen(GridColor);
    for (int i = 0; i <= Cells; ++i)
        p.drawLine(0, m_top + i * cellH, W, m_top + i * cellH);
    m_gridLines.clear();
    const bool frames = m_chkFramePntVisible->isChecked() && m_frameCnt >= 3;
    // Thins the lines out to about ten at most between the ends. For 25 frames the step is 24 / 10
    // + 1 = 3, giving lines at 3, 6 and so on up to 24, besides those for 1 and 25.
    const int step = frames ? (m_frameCnt - 1) / Cells + 1 : 1;
    std::vector<int> labelled; // tween frames labelled along the bottom
    if (!frames) {
        for (int i = 0; i <= Cells; ++i)
            m_gridLines.push_back(m_left + i * cellW);
    } else {
        auto lineAt = [this](int f) {
            // Frame 1 falls on the left edge and the last frame on the right one. The count is at
            // least 3 here, so the divisor is not zero.
            return m_left + RoundHalfEvenInt32(double(f - 1) / double(m_frameCnt - 1) * m_width);
        };
        m_gridLines.push_back(lineAt(1));
        for (int f = step; f <= m_frameCnt - 1; f += step) {
            // With a step of 1 the loop starts at frame 1, whose line has already been added.
            if (f != 1)
                m_gridLines.push_back(lineAt(f));
            // Frame 1 gets no label, as the row's left corner holds the 0％ text.
            if (f > 1)
                labelled.push_back(f);
        }
        m_gridLines.push_back(m_left + m_width);
    }
    for (int x : m_gridLines)
        p.drawLine(x, 0, x, H);
    const QFontMetrics metrics(p.font());
    const int textHeight = metrics.height();
    const int bottomRow = RoundHalfEvenInt32(double(H) - textHeight - 2);
    p.setPen(LabelColor);
    // Labels 100 to 20 go down in steps of two cells; 0 is drawn separately in the bottom row.
    for (int k = 0; k < 5; ++k) {
        const int y = m_top - textHeight / 2 + 1 + k * 2 * cellH;
        // drawText takes the baseline, so the ascent is added to the top of the text.
        p.drawText(2, y + metrics.ascent(), QString::number(100 - 20 * k) + QStringLiteral("％"));
    }
    p.drawText(2, bottomRow + metrics.ascent(), QStringLiteral("0％"));
    if (!frames) {
        for (int k = 0; k < 5; ++k) {
            const QString text = QString::number(100 - 20 * k) + QStringLiteral("％");
            // Counted from the right edge: k = 0 puts 100％ there and k = 4 puts 20％ eight cells
            // further left.
            const int x = m_left + m_width - k * 2 * cellW;
            p.drawText(x - metrics.horizontalAdvance(text) / 2, bottomRow + metrics.ascent(), text);
        }
    } else {
        for (int f : labelled) {
            // Frames are numbered from 1 in the loop but labelled as on the timeline: with start
            // 10, frame 3 reads 12.
            const QString text = QString::number(m_startFrame + f - 1);
            const int x = m_left + RoundHalfEvenInt32(double(f - 1) / double(m_frameCnt - 1) * m_width);
            p.drawText(x - metrics.horizontalAdvance(text) / 2, bottomRow + metrics.ascent(), text);
        }
    }
    // The painter has to let go of the image before the box freezes it.
    p.end();
    box->freezePicture();
    DrawEdgingGraph();
}

QPoint frmCustomEdging::pointPixel(int index) const
{
    const PointF &pt = m_points[size_t(index)];
    // Curve values run upwards and pixels downwards, hence 1 - y: y = 1 lies on the plot's top
    // edge. With left 15 and width 310, x = 0.5 becomes pixel 170.
    return QPoint(m_left + RoundHalfEvenInt32(double(pt.x) * m_width),
                  m_top + RoundHalfEvenInt32((1.0 - double(pt.y)) * m_height));
}

PointF frmCustomEdging::toPoint(QPoint pixel) const
{
    // The inverse of pointPixel. Points set with the mouse therefore sit on whole pixels; in a
    // plot 310 wide, x moves in steps of 1/310.
    return PointF{float(double(pixel.x() - m_left) / m_width), float(double(m_top + m_height - pixel.y()) / m_height)};
}

void frmCustomEdging::DrawEdgingGraph()
{
    PictureBox *box = m_picture;
    // Clears the last curve; the grid is not drawn here and comes from the frozen background.
    box->Cls();
    QPainter p(&box->image());
    if (m_chkPreview->isChecked() && m_frameCnt >= 2) {
        p.setPen(PreviewColor);
        // The preview frame's share of the range: with start 5 and 11 frames, frame 10 gives 5 /
        // 10, the middle of the plot.
        const int x = m_left
                      + RoundHalfEvenInt32(double(m_lscPreview->Value() - m_startFrame) / double(m_frameCnt - 1)
                                           * m_width);
        p.drawLine(x, 0, x, box->innerHeight());
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    std::vector<POINT> pixels;
    DrawEdgingOutline(p, m_left, m_top, m_width, m_height, CurveDot, m_points, pixels);
    m_framePoints.clear();
    if (m_chkFramePntVisible->isChecked() && m_frameCnt >= 3)
        DrawFramePoints(p);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // The last entry is the fixed end point, so it gets no handle.
    const int controls = int(m_points.size()) - 1;
    for (int i = 0; i < controls; ++i) {
        const QPoint c = pointPixel(i);
        p.drawEllipse(QRect(c.x() - 2, c.y() - 2, 5, 5));
        // The point under the mouse gets a ring around it; the white brush is then restored for
        // the handles still to come.
        if (i == m_hover) {
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRect(c.x() - 3, c.y() - 3, 7, 7));
            p.setBrush(Qt::white);
        }
    }
    p.end();
    box->Refresh();
}

void frmCustomEdging::DrawFramePoints(QPainter &p)
{
    p.setPen(FramePointColor);
    p.setBrush(FramePointColor);
    // Keeps the dots below 100: with 250 frames the step is 249 / 100 + 1 = 3, so k runs 3, 6 up
    // to 246 and gives 82 dots.
    const int step = (m_frameCnt - 1) / 100 + 1;
    // k counts from 0 at the first frame. Starting at step and stopping at count - 2 leaves out
    // both end frames.
    for (int k = step; k <= m_frameCnt - 2; k += step) {
        const float t = float(k) / float(m_frameCnt - 1);
        const float y = CurveValue(m_points, t);
        const QPoint at(m_left + RoundHalfEvenInt32(double(t) * m_width),
                        m_top + RoundHalfEvenInt32((1.0 - double(y)) * m_height));
        m_framePoints.push_back(at);
        p.drawEllipse(QRect(at.x() - 2, at.y() - 2, 5, 5));
    }
}

// ---- editing with the mouse ----

QPoint frmCustomEdging::LimitPointPos(QPoint position, int index, bool inserting) const
{
    const int controls = int(m_points.size()) - 1;
    // Inserting before index: the neighbours are index - 1 and index.
    const int left = index - 1;
    // A new point pushes the entry at index to its right, while a dragged one already occupies
    // index.
    const int right = inserting ? index : index + 1;
    // Staying a pixel clear of both neighbours, or of the plot's edges, keeps the controls in
    // ascending x, on which evaluateHover and addPoint rely.
    const int minX = left >= 0 ? pointPixel(left).x() + 1 : m_left + 1;
    const int maxX = right < controls ? pointPixel(right).x() - 1 : m_left + m_width - 1;
    // Neighbours at 100 and 101 give a minimum of 101 and a maximum of 100, a range std::clamp
    // must not be given. The inner max turns it into 101 to 101. Vertically a point may reach both
    // edges.
    return QPoint(std::clamp(position.x(), minX, std::max(minX, maxX)), std::clamp(position.y(), m_top, m_top + m_height));
}

void frmCustomEdging::evaluateHover(QPoint mouse)
{
    int hit = -1;
    // Goes from right to left, leaving out the end point, so of two points within reach the right
    // one wins.
    for (int i = int(m_points.size()) - 2; i >= 0; --i) {
        const QPoint c = pointPixel(i);
        if (std::abs(c.x() - mouse.x()) >= SkipReach) {
            // The points ascend in x, so once one lies too far to the left, those before it cannot
            // be hit either.
            if (c.x() < mouse.x())
                break;
            continue;
        }
        if (std::abs(c.x() - mouse.x()) <= HoverReach && std::abs(c.y() - mouse.y()) <= HoverReach) {
            hit = i;
            break;
        }
    }
    // Idle mouse moves come in often, so the graph is redrawn only when the hovered point changes.
    if (hit != m_hover) {
        m_hover = hit;
        DrawEdgingGraph();
    }
}

void frmCustomEdging::addPoint(QPoint at)
{
    const int controls = int(m_points.size()) - 1;
    int index = 0;
    // Counts the controls to the left of the click, which is the new point's index. A click in a
    // control's own column adds nothing, as two points may not share an x.
    for (int i = 0; i < controls; ++i) {
        const int x = pointPixel(i).x();
        if (x == at.x())
            return;
        if (x < at.x())
            ++index;
    }
    const QPoint clamped = LimitPointPos(at, index, true);
    // Catches the case where no free column lies between the neighbours: LimitPointPos then
    // returns 101 for controls at 100 and 101, which is the right one's place.
    if ((index > 0 && clamped.x() == pointPixel(index - 1).x()) ||
        (index < controls && clamped.x() == pointPixel(index).x()))
        return;
    m_points.insert(m_points.begin() + index, toPoint(clamped));
    refresh();
    // The mouse has not moved, so the new point is marked as hovered here and can be dragged at
    // once.
    evaluateHover(at);
}

void frmCustomEdging::deletePoint(int index)
{
    // Turns away -1, meaning no point, as well as the end point, which must always remain.
    if (index < 0 || index >= int(m_points.size()) - 1)
        return;
    m_points.erase(m_points.begin() + index);
    // Later points have moved down by one, so the old hover index would mark the wrong one in the
    // redraw.
    m_hover = -1;
    refresh();
}

void frmCustomEdging::refresh()
{
    // previewRefresh ends by drawing the graph itself, so one of the two calls is enough.
    if (m_chkPreview->isChecked())
        previewRefresh();
    else
        DrawEdgingGraph();
}

void frmCustomEdging::previewRefresh()
{
    if (!m_chkPreview->isChecked())
        return;
    m_lblPrevFrame->setText(QString::number(m_lscPreview->Value()));
    // The points are stored in the element before the main window is asked for the frame;
    // otherwise it would be asked while the element still held the old curve.
    storeWorking();
    if (MainWindowServices *main = mainWindow())
        main->ShowEditSWFBitmap(m_lscPreview->Value());
    DrawEdgingGraph();
}

void frmCustomEdging::storeWorking()
{
    if (m_element)
        setPointsOf(*m_element, m_cboEditMode->currentIndex(), m_points);
}

void frmCustomEdging::drawVerticalTitle()
{
    QPainter p(m_lblTween);
    p.setFont(m_lblTween->font());
    p.setPen(m_lblTween->palette().color(QPalette::WindowText));
    // Turned a quarter to the left: the text runs upwards from the label's
    // bottom edge, its first letter lowest, the tops of the letters to the left.
    const int w = m_lblTween->width(), h = m_lblTween->height();
    // After moving to the bottom left corner and turning by -90 degrees, x runs up the label and y
    // to the right. That is why the rectangle is h wide and w high.
    p.translate(0, h);
    p.rotate(-90);
    p.drawText(QRect(0, 0, h, w), Qt::AlignCenter, m_lblTween->text());
}

bool frmCustomEdging::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lblTween && event->type() == QEvent::Paint) {
        drawVerticalTitle();
        // Stops the label's own painting, which would put the text there horizontally as well.
        return true;
    }
    if (watched != m_picture)
        return ModalDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint at = e->position().toPoint();
        m_last = at;
        if (e->button() == Qt::LeftButton) {
            // A drag starts from the hovered point; with none, m_drag is -1 and later moves with
            // the button held do nothing.
            m_drag = m_hover;
            // The distance from mouse to point is kept and added on later moves, so a point
            // grabbed off its centre does not jump.
            if (m_drag >= 0)
                m_grab = pointPixel(m_drag) - at;
        } else if (e->button() == Qt::RightButton) {
            // Kept for the add command, which runs later, when the mouse has moved on to the menu.
            m_rightPress = at;
            // Over a point the menu offers deletion, elsewhere adding.
            m_mnuAddPoint->setVisible(m_hover < 0);
            m_mnuDelPoint->setVisible(m_hover >= 0);
            m_menu->popup(m_picture->mapToGlobal(at));
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint at = e->position().toPoint();
        // Hovering is evaluated without buttons only, so m_hover keeps marking the dragged point
        // while it moves.
        if ((e->buttons() & Qt::LeftButton) && m_drag >= 0) {
            const QPoint moved = LimitPointPos(at + m_grab, m_drag, false);
            m_points[size_t(m_drag)] = toPoint(moved);
            refresh();
        } else if (e->buttons() == Qt::NoButton) {
            evaluateHover(at);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint at = e->position().toPoint();
        if (e->button() == Qt::LeftButton && m_drag >= 0) {
            const int W = m_picture->innerWidth(), H = m_picture->innerHeight();
            // Qt goes on sending positions outside the widget while the button is held, so a point
            // can be dragged out to delete it. With W = 341, a release at x = 361 keeps the point
            // and one at 362 removes it.
            if (at.x() < -DeleteReach || at.y() < -DeleteReach || at.x() > W + DeleteReach || at.y() > H + DeleteReach)
                guarded(QStringLiteral("Sub Picture1_MouseUp()"), [&] { deletePoint(m_drag); });
            // Reset after the deletion, which still needs the index.
            m_drag = -1;
        }
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            m_last = e->position().toPoint();
            guarded(QStringLiteral("Sub Picture1_DblClick()"), [&] { addPoint(m_last); });
        }
        return true;
    }
    default:
        return ModalDialog::eventFilter(watched, event);
    }
}

// ---- closing ----

void frmCustomEdging::cmdOK_Click()
{
    // Edits made without the preview exist only in m_points until this store. The curve of the
    // other mode was written when the mode was switched.
    storeWorking();
    setBlCancel(false);
    accept();
}

void frmCustomEdging::reject()
{
    // Cancel and the close box: the object gets back what it held.
    if (m_element && !m_restored) {
        m_restored = true;
        setPointsOf(*m_element, 0, m_snapXY);
        setPointsOf(*m_element, 1, m_snapPrm);
        m_element->setEdgingAllMode(m_snapAllMode);
    }
    ModalDialog::reject();
}

} // namespace vantor
