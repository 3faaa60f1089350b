/*
 * Edits a 9-slice rectangle over a rendered SWF. The shared state is m_rect, four lines in twips
 * from the canvas's top left corner; mouse drags and typed values both write it and then call
 * DrawScaleGuides, which repaints the lines and rewrites the boxes. Zoom, scrolling and resizing
 * leave m_rect alone and go through redrawAll, which renders the movie before the guides. EditGrid
 * runs the whole dialog and sets the canvas size before the rectangle, because the default grid is
 * derived from that size.
 */
#include "ui/properties/frm9ScaleEdit.h"

#include "foundation/AppFolder.h"
#include "foundation/RoundHalfEven.h"
#include "platform/MessageSink.h"
#include "swf/format/SWFTwips.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/properties/ZoomedCanvas.h"
#include "ui/shell/HandlerErrors.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace vantor {

namespace {
// Three view pixels at any zoom.
constexpr int ToleranceTwips = 3 * SwfTwipsPerPixel;
constexpr VbColor ButtonShadow = SysColor(16);

QString shownValue(qint32 lineTwips, qint32 baseTwips)
{
    return QString::number(double(lineTwips - baseTwips) / SwfTwipsPerPixel, 'g', 12);
}
} // namespace

frm9ScaleEdit::frm9ScaleEdit(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frm9ScaleEdit"));
    setWindowTitle(QStringLiteral("9スケール編集"));
    // Only the struct is local; its widgets are children of this dialog and outlive it.
    const ZoomedCanvas zoomed(this, QSize(200, 150));
    QWidget *back = zoomed.back;
    back->setAutoFillBackground(true);
    QPalette shadow = back->palette();
    shadow.setColor(QPalette::Window, QColor::fromRgb(toRgb(ButtonShadow)));
    back->setPalette(shadow);
    m_canvas = zoomed.canvas;
    m_hsc = zoomed.hsc;
    m_vsc = zoomed.vsc;
    m_scale = zoomed.scale;
    m_input = new QGroupBox(QStringLiteral("座標値入力"), this);
    m_input->setObjectName(QStringLiteral("picFraInput"));
    m_txtXMin = newBox(QStringLiteral("txtXMin"));
    m_txtXMax = newBox(QStringLiteral("txtXMax"));
    m_txtYMin = newBox(QStringLiteral("txtYMin"));
    m_txtYMax = newBox(QStringLiteral("txtYMax"));
    auto *inputGrid = new QGridLayout(m_input);
    const std::pair<QString, QLineEdit *> rows[] = {{QStringLiteral("XMin："), m_txtXMin},
                                                    {QStringLiteral("XMax："), m_txtXMax},
                                                    {QStringLiteral("YMin："), m_txtYMin},
                                                    {QStringLiteral("YMax："), m_txtYMax}};
    int r = 0;
    for (const auto &[caption, box] : rows) {
        inputGrid->addWidget(new QLabel(caption, m_input), r, 0);
        inputGrid->addWidget(box, r, 1);
        ++r;
    }
    m_default = ZoomedCanvas::newDefaultButton(this);
    m_ok = newOkButton();
    m_cancelButton = newCancelButton();
    m_cancelButton->setText(QStringLiteral("ｷｬﾝｾﾙ(&C)"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancelButton);
    zoomed.layOut(this, {m_input, m_default}, buttons);
    resize(640, 420);

    connect(m_scale, &QComboBox::currentIndexChanged, this, [this] { onZoomChosen(); });
    zoomed.whenScrolled(this, [this] {
        // The flag is down while code moves the bars or changes their ranges, so that such a
        // change does not draw a half-updated view; that code redraws afterwards.
        if (m_scrollRedraw)
            guarded(QStringLiteral("Sub hscCanvas_Change()"), [this] { redrawAll(); });
    });
    connect(m_default, &QPushButton::clicked, this, [this] {
        SetDefaultScale9Rect();
        DrawScaleGuides();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // EditGrid decides by blCancel, not by the dialog's result, so the flag has to be cleared
        // before the dialog closes.
        setBlCancel(false);
        accept();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

QLineEdit *frm9ScaleEdit::newBox(const QString &name)
{
    clsNumTextBox *controller = ZoomedCanvas::newPixelBox(this, name, 80);
    QLineEdit *box = controller->TextObject();
    // Ranges follow the other lines: set as the box is entered.
    box->installEventFilter(this);
    // The handler leaves the bool argument alone and reports only which box was typed in; onTyped
    // reads the text itself.
    connect(controller, &clsNumTextBox::Validate, this, [this, box](bool &) {
        guarded(QStringLiteral("Sub m_n") + box->objectName() + QStringLiteral("_Validate()"), [this, box] { onTyped(box); });
    });
    return box;
}

void frm9ScaleEdit::setCanvasWidth(qint32 pixels) { m_canvasW = pixels * SwfTwipsPerPixel; }

void frm9ScaleEdit::setCanvasHeight(qint32 pixels) { m_canvasH = pixels * SwfTwipsPerPixel; }

void frm9ScaleEdit::SetRect(qint32 xmin, qint32 xmax, qint32 ymin, qint32 ymax, qint32 baseX, qint32 baseY)
{
    m_baseX = baseX;
    m_baseY = baseY;
    // Both far edges at 0 stand for a grid not yet edited, the same test as in RefuseUneditedGrid.
    // With only one of them 0 the rectangle is taken as given.
    if (xmax == 0 && ymax == 0)
        SetDefaultScale9Rect();
    else
        m_rect = RECT{xmin, ymin, xmax, ymax};
    DrawScaleGuides();
}

void frm9ScaleEdit::SetDefaultScale9Rect()
{
    // Lines at one and three quarters of each side: a canvas 200 pixels wide is 4000 twips, which
    // puts left at 1000 and right at 3000.
    m_rect.left = m_canvasW / 4;
    m_rect.right = (3 * m_canvasW) / 4;
    m_rect.top = m_canvasH / 4;
    m_rect.bottom = (3 * m_canvasH) / 4;
}

void frm9ScaleEdit::EditGrid(QWidget *owner, qint32 width, qint32 height, qint32 baseX, qint32 baseY,
                             const QString &path, RECT &rect)
{
    // Width and height are in pixels, the rectangle and the base in twips. On Cancel the caller's
    // rect keeps its old value, since the dialog works on its own copy.
    frm9ScaleEdit editor(owner);
    editor.setCanvasWidth(width);
    editor.setCanvasHeight(height);
    editor.SetRect(rect.left, rect.right, rect.top, rect.bottom, baseX, baseY);
    editor.LoadSwf(path);
    runModal(editor);
    if (!editor.blCancel())
        rect = editor.Scale9Rect();
}

bool frm9ScaleEdit::RefuseUneditedGrid(bool scaling, const RECT &rect)
{
    // True means refused, after the user has been told. Without scaling there is nothing to check,
    // and one positive far edge is enough to pass.
    if (!scaling || rect.right > 0 || rect.bottom > 0)
        return false;
    MsgBox(QStringLiteral("９スライスの編集がされていません。"), Msg::Exclamation, QStringLiteral("未編集項目"));
    return true;
}

void frm9ScaleEdit::LoadSwf(const QString &path)
{
    // Without the file the canvas stays blank, but the lines can still be edited.
    if (!QFileInfo::exists(toHostPath(path)))
        return;
    m_player.load(toHostPath(path));
    // Redraws only if another zoom was chosen, as Qt sends no change signal for the same index;
    // the first picture comes from the canvas's resize event.
    m_scale->setCurrentIndex(0);
}

bool frm9ScaleEdit::event(QEvent *event)
{
    // While m_zoomSuspended is set, onZoomChosen ignores the list; showing or activating the
    // dialog lifts that.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        m_zoomSuspended = false;
    return ModalDialog::event(event);
}

void frm9ScaleEdit::onZoomChosen()
{
    // The index is -1 when the list has no current item, and currentData would then give a zoom of
    // 0, a divisor elsewhere.
    if (m_zoomSuspended || m_scale->currentIndex() < 0)
        return;
    m_zoom = m_scale->currentData().toInt();
    guarded(QStringLiteral("Sub cboScale_Click()"), [this] {
        SetCanvasScrollBars();
        redrawAll();
    });
}

// Sets how far the view can scroll, in canvas pixels. It reads m_zoom and the canvas size, so it
// must run after either changes and before the redraw.
void frm9ScaleEdit::SetCanvasScrollBars()
{
    // Lowering a maximum can pull the bar's value down and emit valueChanged; both callers redraw
    // once the two bars are done.
    m_scrollRedraw = false;
    // The part of the canvas that fits: 400 view pixels at zoom 2 show 200 canvas pixels, so a
    // canvas of 300 can scroll by 100.
    const int viewW = m_canvas->innerWidth() / m_zoom;
    const int viewH = m_canvas->innerHeight() / m_zoom;
    const std::tuple<QScrollBar *, int, int> axes[] = {{m_hsc, m_canvasW / SwfTwipsPerPixel, viewW},
                                                       {m_vsc, m_canvasH / SwfTwipsPerPixel, viewH}};
    for (auto [bar, canvas, viewSize] : axes) {
        if (canvas <= viewSize) {
            bar->setMaximum(0);
        } else {
            bar->setMaximum(canvas - viewSize);
            bar->setPageStep(viewSize);
        }
    }
    m_scrollRedraw = true;
}

void frm9ScaleEdit::redrawAll()
{
    // The movie has to come first, since the guides are drawn over it.
    DrawCanvasMovie();
    DrawScaleGuides();
}

void frm9ScaleEdit::DrawCanvasMovie()
{
    m_canvas->clearPicture();
    m_canvas->Cls();
    if (m_player.isLoaded()) {
        // Canvas pixel (p, q) lands at ((p - h) * zoom, (q - v) * zoom).
        QPainter p(&m_canvas->image());
        const double z = m_zoom;
        m_player.render(p, QRectF(-m_hsc->value() * z, -m_vsc->value() * z, m_canvasW / SwfTwipsPerPixel * z,
                                  m_canvasH / SwfTwipsPerPixel * z));
    }
    // Keeps the rendered movie as the background, so DrawScaleGuides can clear and redraw the
    // lines during a drag without rendering the movie again.
    m_canvas->freezePicture();
}

int frm9ScaleEdit::viewX(qint32 twips) const
{
    return RoundHalfEvenInt32((double(twips) / SwfTwipsPerPixel - m_hsc->value()) * m_zoom);
}

int frm9ScaleEdit::viewY(qint32 twips) const
{
    return RoundHalfEvenInt32((double(twips) / SwfTwipsPerPixel - m_vsc->value()) * m_zoom);
}

void frm9ScaleEdit::DrawScaleGuides()
{
    // Removes the previous lines first; inverting over old ones would erase or double them.
    m_canvas->Cls();
    QImage &image = m_canvas->image();
    const int w = image.width(), h = image.height();
    {
        // The inner block ends the painter before Refresh shows the image.
        QPainter p(&image);
        // Inverting the picture under them keeps the lines visible on any sample.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1));
        for (qint32 line : {m_rect.left, m_rect.right}) {
            const int x = viewX(line);
            // A line scrolled out of view is not drawn, but it keeps its place in m_rect and its
            // number in the box.
            if (x >= 0 && x < w)
                p.drawLine(x, 0, x, h - 1);
        }
        for (qint32 line : {m_rect.top, m_rect.bottom}) {
            const int y = viewY(line);
            if (y >= 0 && y < h)
                p.drawLine(0, y, w - 1, y);
        }
    }
    m_canvas->Refresh();
    const std::tuple<QLineEdit *, qint32, qint32> boxes[] = {{m_txtXMin, m_rect.left, m_baseX},
                                                            {m_txtXMax, m_rect.right, m_baseX},
                                                            {m_txtYMin, m_rect.top, m_baseY},
                                                            {m_txtYMax, m_rect.bottom, m_baseY}};
    // All four boxes are rewritten from m_rect each time, so a drag shows its position as it goes
    // and typed text turns into the rounded value.
    for (auto [box, line, base] : boxes) {
        box->setText(shownValue(line, base));
    }
    // The controllers are not kept as members; newPixelBox made them direct children of the
    // dialog, where they are found again. Their default strings follow the text now shown.
    for (clsNumTextBox *c : findChildren<clsNumTextBox *>(Qt::FindDirectChildrenOnly))
        if (c->TextObject())
            c->setDefaultString(c->TextObject()->text());
}

qint32 frm9ScaleEdit::canvasX(double viewX) const
{
    // View pixels to twips: 80 at zoom 2 with the bar at 10 gives (40 + 10) * 20 = 1000.
    return RoundHalfEvenInt32((viewX / m_zoom + m_hsc->value()) * SwfTwipsPerPixel);
}

qint32 frm9ScaleEdit::canvasY(double viewY) const
{
    return RoundHalfEvenInt32((viewY / m_zoom + m_vsc->value()) * SwfTwipsPerPixel);
}

int frm9ScaleEdit::hitTest(const QPoint &viewPoint) const
{
    const qint32 x = canvasX(viewPoint.x());
    const qint32 y = canvasY(viewPoint.y());
    // Dividing by the zoom keeps the reach constant on screen: 60 twips at zoom 1 and 30 at zoom 2
    // are both three view pixels. The comparisons are strict, so a distance of exactly 60 misses.
    const qint32 tolerance = ToleranceTwips / m_zoom;
    // At most one horizontal and one vertical flag are combined, so a press near a crossing drags
    // two lines at once. If both partners are within reach, left wins over right and top over
    // bottom.
    int mode = 0;
    if (std::abs(m_rect.left - x) < tolerance)
        mode |= DragXmin;
    else if (std::abs(m_rect.right - x) < tolerance)
        mode |= DragXmax;
    if (std::abs(m_rect.top - y) < tolerance)
        mode |= DragYmin;
    else if (std::abs(m_rect.bottom - y) < tolerance)
        mode |= DragYmax;
    return mode;
}

void frm9ScaleEdit::setCursorFor(int mode)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (mode) {
    // Opposite corners share a cursor, as their diagonals run the same way.
    case DragXmin | DragYmin:
    case DragXmax | DragYmax: shape = Qt::SizeFDiagCursor; break;
    case DragXmin | DragYmax:
    case DragXmax | DragYmin: shape = Qt::SizeBDiagCursor; break;
    case DragXmin:
    case DragXmax: shape = Qt::SizeHorCursor; break;
    case DragYmin:
    case DragYmax: shape = Qt::SizeVerCursor; break;
    default: break;
    }
    m_canvas->setCursor(shape);
}

void frm9ScaleEdit::mousePress(QMouseEvent *event)
{
    // Pressing another button ends a drag in progress; the lines stay where the last move left
    // them.
    if (event->button() != Qt::LeftButton) {
        m_dragMode = 0;
        m_dragging = false;
        m_canvas->Tag.clear();
        setCursorFor(0);
        return;
    }
    const QPointF pos = event->position();
    m_dragMode = hitTest(pos.toPoint());
    setCursorFor(m_dragMode);
    const qint32 x = canvasX(pos.x()), y = canvasY(pos.y());
    m_grabX = (m_dragMode & DragXmin) ? m_rect.left - x : (m_dragMode & DragXmax) ? m_rect.right - x : 0;
    m_grabY = (m_dragMode & DragYmin) ? m_rect.top - y : (m_dragMode & DragYmax) ? m_rect.bottom - y : 0;
    if (m_dragMode == 0) {
        // A press away from the lines starts a pan. Half a zoom step is added so that the floor in
        // mouseMove rounds to the nearest canvas pixel: at zoom 4 a press at 100 is stored as 102,
        // and the view first scrolls at 98 or 103.
        m_pressPoint = QPoint(RoundHalfEvenInt32(pos.x()) + m_zoom / 2, RoundHalfEvenInt32(pos.y()) + m_zoom / 2);
        // Each move is measured from these starting values, not from the last move, so rounding
        // does not add up.
        m_pressH = m_hsc->value();
        m_pressV = m_vsc->value();
    }
    m_dragging = true;
    m_canvas->Tag = QStringLiteral("Drag");
}

void frm9ScaleEdit::mouseMove(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // Dragging needs the left button alone; with none or several held, the move only updates the
    // cursor.
    if (event->buttons() != Qt::LeftButton) {
        setCursorFor(hitTest(pos.toPoint()));
        return;
    }
    if (!m_dragging)
        return;
    if (m_dragMode != 0) {
        // Held inside the canvas first, then kept off the partner line below: with right at 2000,
        // a pointer at 3000 leaves left at 1980.
        const qint32 nx = qBound(0, canvasX(pos.x()) + m_grabX, m_canvasW);
        const qint32 ny = qBound(0, canvasY(pos.y()) + m_grabY, m_canvasH);
        // A dragged line stays one canvas pixel from its partner.
        if (m_dragMode & DragXmin)
            m_rect.left = qMin(nx, m_rect.right - SwfTwipsPerPixel);
        else if (m_dragMode & DragXmax)
            m_rect.right = qMax(nx, m_rect.left + SwfTwipsPerPixel);
        if (m_dragMode & DragYmin)
            m_rect.top = qMin(ny, m_rect.bottom - SwfTwipsPerPixel);
        else if (m_dragMode & DragYmax)
            m_rect.bottom = qMax(ny, m_rect.top + SwfTwipsPerPixel);
        DrawScaleGuides();
        return;
    }
    // Canvas pixels to scroll, positive when the pointer moves left or up, so the picture follows
    // the hand. At zoom 2 a press at 100 is stored as 101, and moving to 60 gives floor(41 / 2) =
    // 20.
    auto step = [this](int pressAt, double now) {
        return int(std::floor(double(pressAt - RoundHalfEvenInt32(now)) / m_zoom));
    };
    // A diagonal pan moves both bars; with the flag down that costs one redraw instead of two.
    m_scrollRedraw = false;
    const bool changed =
        PanTo(*m_hsc, *m_vsc, m_pressH + step(m_pressPoint.x(), pos.x()), m_pressV + step(m_pressPoint.y(), pos.y()));
    m_scrollRedraw = true;
    if (changed)
        redrawAll();
}

double frm9ScaleEdit::boxValue(QLineEdit *box, qint32 lineTwips, qint32 baseTwips) const
{
    // The partner's typed text is read rather than its line, so a number not yet taken over
    // already limits this box.
    bool ok = false;
    const double v = box->text().trimmed().toDouble(&ok);
    // A box without a number bounds the other by its line.
    return ok && std::isfinite(v) ? v : double(lineTwips - baseTwips) / SwfTwipsPerPixel;
}

void frm9ScaleEdit::setBoxRange(QLineEdit *box)
{
    clsNumTextBox *c = nullptr;
    // Finds the controller whose text object is this box; without one no range is set.
    for (clsNumTextBox *candidate : findChildren<clsNumTextBox *>(Qt::FindDirectChildrenOnly))
        if (candidate->TextObject() == box)
            c = candidate;
    if (!c)
        return;
    double low = 0, high = 0;
    if (box == m_txtXMin) {
        // Limits are in shown values, relative to the base. With a canvas of 4000 twips, base 400
        // and right at 3000, XMin may run from -20 to 129 and XMax up to 180. The gap of 1 matches
        // the one pixel that dragging keeps.
        low = -double(m_baseX) / SwfTwipsPerPixel;
        high = boxValue(m_txtXMax, m_rect.right, m_baseX) - 1;
    } else if (box == m_txtXMax) {
        low = boxValue(m_txtXMin, m_rect.left, m_baseX) + 1;
        high = double(m_canvasW - m_baseX) / SwfTwipsPerPixel;
    } else if (box == m_txtYMin) {
        low = -double(m_baseY) / SwfTwipsPerPixel;
        high = boxValue(m_txtYMax, m_rect.bottom, m_baseY) - 1;
    } else {
        low = boxValue(m_txtYMin, m_rect.top, m_baseY) + 1;
        high = double(m_canvasH - m_baseY) / SwfTwipsPerPixel;
    }
    c->setMin(float(low));
    c->setMax(float(high));
}

void frm9ScaleEdit::onTyped(QLineEdit *box)
{
    bool ok = false;
    const double v = box->text().trimmed().toDouble(&ok);
    // Text that is not a finite number leaves the line where it was, and nothing is redrawn.
    if (!ok || !std::isfinite(v))
        return;
    // Undoes shownValue: 30.5 typed with base 400 becomes 610 + 400 = 1010. The range is not
    // checked here; it was given to the controller when the box was entered.
    const qint32 twips = RoundHalfEvenInt32(v * SwfTwipsPerPixel);
    if (box == m_txtXMin)
        m_rect.left = twips + m_baseX;
    else if (box == m_txtXMax)
        m_rect.right = twips + m_baseX;
    else if (box == m_txtYMin)
        m_rect.top = twips + m_baseY;
    else
        m_rect.bottom = twips + m_baseY;
    DrawScaleGuides();
}

bool frm9ScaleEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The range is set on each entry because the partner line may have been dragged since the last
    // one. Returning false lets the box take the focus as usual.
    if (auto *box = qobject_cast<QLineEdit *>(watched); box && event->type() == QEvent::FocusIn) {
        setBoxRange(box);
        return false;
    }
    if (watched != m_canvas)
        return ModalDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        mousePress(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseMove:
        guarded(QStringLiteral("Sub picCanvas_MouseMove()"), [this, event] { mouseMove(static_cast<QMouseEvent *>(event)); });
        return true;
    case QEvent::MouseButtonRelease:
        // The release has nothing to store, as each move has already written the lines or the
        // bars. Any button's release ends the drag.
        m_dragMode = 0;
        m_dragging = false;
        m_canvas->Tag.clear();
        return true;
    case QEvent::Wheel:
        // Changing the list's item is enough: its signal runs onZoomChosen, which sets the bars
        // and redraws.
        ZoomByWheel(*m_scale, *static_cast<QWheelEvent *>(event));
        return true;
    case QEvent::Resize:
        // A new view size changes how much of the canvas fits, so the bars are set before the
        // redraw. The event is passed on, so the canvas still handles its own resize.
        guarded(QStringLiteral("Sub Form_Resize()"), [this] {
            SetCanvasScrollBars();
            redrawAll();
        });
        return false;
    default:
        return false;
    }
}

} // namespace vantor
