/*
 * Distorts a vector image by its four corners, which are dragged or typed over a zoomed,
 * scrollable preview. m_corners holds them in twips, and the boxes, handles and preview are
 * derived from it. TryMoveCorner accepts or refuses a move; rebuildPreview then transforms the
 * source's vector into m_copy, writes it as a movie and redraws. During a drag only the outline
 * and handles follow, and the image catches up on release. Showing or activating the window clears
 * m_loading and triggers the first full redraw, so the steps before that only prepare data.
 */
#include "ui/properties/frmFreeTransformation.h"

#include "foundation/AppFolder.h"
#include "foundation/Geometry.h"
#include "foundation/RoundHalfEven.h"
#include "foundation/VantorError.h"
#include "import/vector/clsVectorData.h"
#include "model/library/clsPropertyVector.h"
#include "platform/MessageSink.h"
#include "swf/format/SWFTwips.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/properties/ZoomedCanvas.h"
#include "ui/shell/HandlerErrors.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace vantor {

namespace {
// A press this close to a handle on both axes grabs it.
constexpr int GrabReach = 3;
// The margins are in image pixels and let the view scroll this far beyond the movie on each side.
constexpr int ScrollMarginX = 1024;
constexpr int ScrollMarginY = 768;
// Typed corners stay where twips and their squares fit the arithmetic.
constexpr int MinCornerPixels = -32768;
constexpr int MaxCornerPixels = 32767;
const QColor HandleGrey(170, 170, 170);

// Returns 64 bits so that the later products with the zoom and the twips factor are not computed
// in 32 bits.
qint64 nearest(double v) { return qint64(NearestHalfEven(v)); }

// The arrowhead pointer shown over a handle, its hot spot at the tip.
QCursor handleCursor()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    {
        // The painter has its own block so that it is finished with the pixmap before the cursor
        // is made from it.
        QPainter p(&pixmap);
        QPainterPath arrow;
        arrow.moveTo(0, 0);
        arrow.lineTo(0, 12);
        arrow.lineTo(3, 9);
        arrow.lineTo(6, 15);
        arrow.lineTo(8, 14);
        arrow.lineTo(5, 8);
        arrow.lineTo(9, 8);
        arrow.closeSubpath();
        p.setPen(Qt::white);
        p.setBrush(Qt::black);
        p.drawPath(arrow);
    }
    return QCursor(pixmap, 0, 0);
}

// 50 twips become "2.5". Twelve digits are enough to show every whole twip in the corner range
// exactly.
QString pixelText(qint32 twips) { return QString::number(double(twips) / SwfTwipsPerPixel, 'g', 12); }

// A corner and the diagonal it must not reach, for corner k (1 to 4).
struct Opposites {
    int opposite, b, c;
};
// Looked up with k - 1, while the entries are zero-based corner indexes. Corner 1 has index 0: it
// faces index 2, and its neighbours 1 and 3 span the diagonal.
constexpr Opposites OppositesOf[4] = {{2, 1, 3}, {3, 0, 2}, {0, 1, 3}, {1, 0, 2}};
} // namespace

frmFreeTransformation::frmFreeTransformation(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frmFreeTransformation"));
    setWindowTitle(QStringLiteral("自由変形"));
    const ZoomedCanvas zoomed(this, QSize(240, 180));
    m_canvas = zoomed.canvas;
    m_hsc = zoomed.hsc;
    m_vsc = zoomed.vsc;
    m_scale = zoomed.scale;

    auto *input = new QGroupBox(QStringLiteral("座標値入力"), this);
    input->setObjectName(QStringLiteral("picFraInput"));
    auto *inputGrid = new QGridLayout(input);
    const QString cornerNames[4] = {QStringLiteral("左上"), QStringLiteral("右上"), QStringLiteral("右下"),
                                    QStringLiteral("左下")};
    for (int i = 0; i < 4; ++i) {
        auto *group = new QGroupBox(cornerNames[i], input);
        group->setObjectName(QStringLiteral("picFraInput%1").arg(i + 1));
        auto *grid = new QGridLayout(group);
        m_txtX[i] = newBox(QStringLiteral("txtX%1").arg(i + 1), i);
        m_txtY[i] = newBox(QStringLiteral("txtY%1").arg(i + 1), i);
        grid->addWidget(new QLabel(QStringLiteral("X："), group), 0, 0);
        grid->addWidget(m_txtX[i], 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Y："), group), 1, 0);
        grid->addWidget(m_txtY[i], 1, 1);
        inputGrid->addWidget(group, i / 2, i % 2);
    }
    m_default = ZoomedCanvas::newDefaultButton(this);
    m_ok = newOkButton();
    m_cancelButton = newCancelButton();
    m_cancelButton->setText(QStringLiteral("ｷｬﾝｾﾙ(&C)"));

    QBoxLayout *buttons = okCancelRow(m_ok, m_cancelButton);
    buttons->insertWidget(0, m_default);
    zoomed.layOut(this, {input}, buttons);
    resize(680, 420);

    connect(m_scale, &QComboBox::currentIndexChanged, this, [this] { onZoomChosen(); });
    // Scrolling redraws at once, except while the code itself adjusts the bars and has cleared
    // m_scrollReaction.
    zoomed.whenScrolled(this, [this] {
        if (m_scrollReaction)
            guarded(QStringLiteral("Sub hscCanvas_Change()"), [this] { redrawAll(); });
    });
    connect(m_default, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdDefault_Click()"), [this] { onDefault(); }); });
    // The corners reach the source only here, so closing with Cancel leaves the source's corners
    // as they were.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_source)
            for (int i = 0; i < 4; ++i)
                m_source->setCornerPoint(i, m_corners[i]);
        setBlCancel(false);
        accept();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

QLineEdit *frmFreeTransformation::newBox(const QString &name, int corner)
{
    clsNumTextBox *controller = ZoomedCanvas::newPixelBox(this, name, 72);
    controller->setMin(MinCornerPixels);
    controller->setMax(MaxCornerPixels);
    // Each corner has two adjoining slots, X before Y: txtY3 is created with corner 2 and gets 2 *
    // 2 + 1 = 5. TryMoveCorner counts on this layout.
    const int index = corner * 2 + (name.startsWith(QStringLiteral("txtY")) ? 1 : 0);
    m_boxes[index] = controller;
    connect(controller, &clsNumTextBox::Validate, this, [this, corner, index](bool &cancel) {
        guarded(QStringLiteral("Sub m_ntxtXY_Validate()"), [&] { onTyped(corner, index, cancel); });
    });
    return controller->TextObject();
}

// The order is clockwise from the top left: 100 by 50 pixels give (0,0), (2000,0), (2000,1000) and
// (0,1000) in twips. OppositesOf depends on it, as it pairs each corner with the one two places
// on.
frmFreeTransformation::Corners frmFreeTransformation::DefaultCorners(qint32 width, qint32 height)
{
    const qint32 w = width * SwfTwipsPerPixel, h = height * SwfTwipsPerPixel;
    return Corners{POINT{0, 0}, POINT{w, 0}, POINT{w, h}, POINT{0, h}};
}

// Corner k may move to p only while p stays on its own side of the diagonal between its
// neighbours, which keeps the quadrilateral from folding. In a square of side 100 the first corner
// may go to (40,40): the diagonal is met at (50,50), and the squared distances to (100,100) are
// 7200 against 5000. At (50,50) both are equal, and the move is refused.
bool frmFreeTransformation::IsConvexMove(const Corners &corners, int k, POINT p)
{
    if (k < 1 || k > 4)
        return false;
    const Opposites &o = OppositesOf[k - 1];
    const POINT a = corners[o.opposite];
    POINT x;
    if (!IntersectSegments(p, a, corners[o.b], corners[o.c], x))
        return false;
    // Squares need 64 bits: a distance of 100000 twips already gives 10000000000. Comparing
    // squares orders the distances without taking roots.
    auto square = [](POINT u, POINT v) {
        const qint64 dx = qint64(u.x) - v.x, dy = qint64(u.y) - v.y;
        return dx * dx + dy * dy;
    };
    return square(p, a) > square(x, a);
}

// Takes the image to edit and sets up m_copy, the working object that the preview is written from.
// A null source is stored and ends the call.
void frmFreeTransformation::setInPropertyVector(std::shared_ptr<clsPropertyVector> source)
{
    m_source = std::move(source);
    if (!m_source)
        return;
    m_copy = std::make_shared<clsPropertyVector>();
    m_copy->setWidth(m_source->Width());
    m_copy->setHeight(m_source->height());
    m_source->CopyToLineOption(*m_copy);
    for (int i = 0; i < 4; ++i)
        m_corners[i] = m_source->CornerPoint(i);
    // Corners 0 and 2 both at the origin were never set: the image as it is.
    if (m_corners[0] == POINT{} && m_corners[2] == POINT{}) {
        // While m_loading is set, onDefault returns before making a preview, and the call at the
        // end of this method makes it.
        onDefault();
    } else {
        // The transform starts from the source's vector and not from an earlier result, so
        // successive moves do not add up. A source without a vector leaves m_copy without one too.
        m_copy->setInVector(m_source->inVector() ? m_source->inVector()->TransformVectorData(
                                                       m_source->Width() * SwfTwipsPerPixel, m_source->height() * SwfTwipsPerPixel, m_corners)
                                                 : nullptr);
        ShowCornerValues();
    }
    RefreshPreviewMovie();
}

// View position of the image's left edge. With scroll 0 the image is centred: a view 400 wide and
// an image 100 wide at zoom 2 give 200 - 50 * 2 = 100. A scroll value of 10 moves the edge 20 view
// pixels to the left, to 80.
qint64 frmFreeTransformation::originX() const
{
    const qint64 w = m_source ? m_source->Width() : 0;
    return nearest(m_canvas->ScaleWidth()) / 2 - (w / 2 + m_hsc->value()) * m_zoom;
}

// The same rule for the top edge, with the height and the vertical bar.
qint64 frmFreeTransformation::originY() const
{
    const qint64 h = m_source ? m_source->height() : 0;
    return nearest(m_canvas->ScaleHeight()) / 2 - (h / 2 + m_vsc->value()) * m_zoom;
}

QPoint frmFreeTransformation::canvasPoint(int i) const
{
    const POINT c = m_corners[i];
    // Multiplying before dividing keeps the fraction of a pixel that the zoom makes visible: 30
    // twips at zoom 2 lie 60 / 20 = 3 pixels from the origin, whereas dividing first would give 2.
    return QPoint(int((qint64(c.x) * m_zoom) / SwfTwipsPerPixel + originX()), int((qint64(c.y) * m_zoom) / SwfTwipsPerPixel + originY()));
}

// Writes m_copy as a movie, fits the scroll ranges to its bounds and loads it into the player. It
// does not draw; the callers redraw when the window is ready for it.
void frmFreeTransformation::RefreshPreviewMovie()
{
    if (!m_copy)
        return;
    // The bounds start as the plain image rectangle. They stay so without a vector; otherwise
    // m_bounds takes whatever PreView leaves in these variables.
    qint32 left = 0, right = m_source->Width() * SwfTwipsPerPixel, top = 0, bottom = m_source->height() * SwfTwipsPerPixel;
    const QString path = clsPropertyVector::PreviewPath();
    if (m_copy->inVector()) {
        // With the old file gone, the exists check at the end does not load an earlier sample
        // after a failed write.
        QFile::remove(toHostPath(path));
        try {
            m_copy->PreView(left, right, top, bottom);
        } catch (const VantorError &) {
            // The sample could not be written: the corners are edited all the same.
        }
    }
    m_bounds = RECT{left, top, right, bottom};
    // A new range can shift a bar's value and so emit a signal. A redraw at that moment would
    // still use the player's previous movie, so the reaction is off until both ranges are set.
    m_scrollReaction = false;
    // Bounds from -40 to 4800 twips give -2 - 1024 = -1026 as the minimum and 242 - 2 + 1024 =
    // 1264 as the maximum.
    m_hsc->setRange(left / SwfTwipsPerPixel - ScrollMarginX, (right - left) / SwfTwipsPerPixel + left / SwfTwipsPerPixel + ScrollMarginX);
    m_vsc->setRange(top / SwfTwipsPerPixel - ScrollMarginY, (bottom - top) / SwfTwipsPerPixel + top / SwfTwipsPerPixel + ScrollMarginY);
    m_scrollReaction = true;
    if (m_copy->inVector() && QFileInfo::exists(toHostPath(path)))
        m_player.load(toHostPath(path));
}

// Paints the layer below the handles: the movie and the frame of the undistorted image. Without a
// source the canvas is just cleared.
void frmFreeTransformation::DrawCanvasMovie()
{
    m_canvas->clearPicture();
    m_canvas->Cls();
    if (!m_source)
        return;
    const qint64 ox = originX(), oy = originY();
    {
        QPainter p(&m_canvas->image());
        if (m_player.isLoaded()) {
            // The movie is placed by its own bounds, not by the image's corner: a left bound of
            // -40 twips at zoom 2 starts 4 pixels left of the origin.
            const double x = double(ox + qint64(m_bounds.left / SwfTwipsPerPixel) * m_zoom);
            const double y = double(oy + qint64(m_bounds.top / SwfTwipsPerPixel) * m_zoom);
            // The movie at its own size times the zoom, so that the player
            // maps it pixel for pixel: bounds widened by the shapes' lines
            // need not be whole pixels, and a box a fraction smaller would
            // shrink and shift the whole image.
            const double w = double(qint64(m_bounds.right) - m_bounds.left) * m_zoom / SwfTwipsPerPixel;
            const double h = double(qint64(m_bounds.bottom) - m_bounds.top) * m_zoom / SwfTwipsPerPixel;
            m_player.render(p, QRectF(x, y, w, h));
        }
        // A pen of width 0 is cosmetic, so the frame stays one pixel wide at every zoom.
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(int(ox), int(oy), m_zoom * m_source->Width(), m_zoom * m_source->height()));
    }
    // Keeps the movie and frame as the background that DrawCornerHandles paints on, so a drag does
    // not have to render the movie again for each mouse move.
    m_canvas->freezePicture();
}

void frmFreeTransformation::DrawCornerHandles()
{
    m_canvas->Cls();
    if (!m_source)
        return;
    for (int i = 0; i < 4; ++i)
        m_points[i] = canvasPoint(i);
    {
        QPainter p(&m_canvas->image());
        // The outline inverts what lies under it, so it shows on any image.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(HandleGrey, 0));
        // Starting from the last corner closes the outline with four lines.
        QPoint from = m_points[3];
        for (int i = 0; i < 4; ++i) {
            p.drawLine(from, m_points[i]);
            from = m_points[i];
        }
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setBrush(Qt::white);
        for (const QPoint &pt : m_points)
            p.drawEllipse(QRect(pt.x() - 2, pt.y() - 2, 4, 4));
    }
    m_canvas->Refresh();
}

// Shows the corners in pixels and makes the new texts the default strings, since onTyped puts the
// default string back when it refuses an entry.
void frmFreeTransformation::ShowCornerValues()
{
    for (int i = 0; i < 4; ++i) {
        m_txtX[i]->setText(pixelText(m_corners[i].x));
        m_txtY[i]->setText(pixelText(m_corners[i].y));
    }
    for (clsNumTextBox *c : m_boxes)
        if (c && c->TextObject())
            c->setDefaultString(c->TextObject()->text());
}

// The movie must come first: DrawCanvasMovie clears the canvas and would wipe out handles drawn
// before it.
void frmFreeTransformation::redrawAll()
{
    DrawCanvasMovie();
    DrawCornerHandles();
}

// Brings the image in line with m_corners after a finished move. Handles drawn during a drag do
// not need it, which keeps the transform and the file write out of mouse moves.
void frmFreeTransformation::rebuildPreview()
{
    if (!m_source || !m_copy)
        return;
    m_copy->setInVector(m_source->inVector() ? m_source->inVector()->TransformVectorData(
                                                   m_source->Width() * SwfTwipsPerPixel, m_source->height() * SwfTwipsPerPixel, m_corners)
                                             : nullptr);
    RefreshPreviewMovie();
    redrawAll();
}

// Puts the corners back on the image rectangle. No transform is needed for that, so m_copy takes
// the source's vector directly.
void frmFreeTransformation::onDefault()
{
    if (!m_source)
        return;
    m_corners = DefaultCorners(m_source->Width(), m_source->height());
    ShowCornerValues();
    if (m_copy)
        m_copy->setInVector(m_source->inVector());
    // Before the window is shown the corners and texts are enough; the preview and first drawing
    // come from setInPropertyVector and event.
    if (m_loading)
        return;
    RefreshPreviewMovie();
    redrawAll();
}

// The base class handles the event first. Show and WindowActivate can both arrive and activation
// recurs, so clearing m_loading limits this redraw to the first of them.
bool frmFreeTransformation::event(QEvent *event)
{
    const bool result = ModalDialog::event(event);
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && m_loading) {
        m_loading = false;
        guarded(QStringLiteral("Sub Form_Activate()"), [this] { redrawAll(); });
    }
    return result;
}

// The zoom factor is the item's data, not its text. Choices made while loading are ignored, as is
// a list with no selection.
void frmFreeTransformation::onZoomChosen()
{
    if (m_loading || m_scale->currentIndex() < 0)
        return;
    m_zoom = m_scale->currentData().toInt();
    guarded(QStringLiteral("Sub cboScale_Click()"), [this] { redrawAll(); });
}

// Moves the corner named by m_drag to a point in twips. A refused move returns false and changes
// nothing, so the corner stays at its last accepted place; drawing is left to the caller.
bool frmFreeTransformation::TryMoveCorner(qint64 x, qint64 y)
{
    if (m_drag < 1 || m_drag > 4)
        return false;
    // In twips the range is -655360 to 655340. It is tested in 64 bits, before the values are
    // narrowed to qint32.
    const qint64 limit = qint64(MaxCornerPixels) * SwfTwipsPerPixel, low = qint64(MinCornerPixels) * SwfTwipsPerPixel;
    if (x < low || x > limit || y < low || y > limit)
        return false;
    const POINT p{qint32(x), qint32(y)};
    if (!IsConvexMove(m_corners, m_drag, p))
        return false;
    const int i = m_drag - 1;
    m_corners[i] = p;
    m_txtX[i]->setText(pixelText(p.x));
    m_txtY[i]->setText(pixelText(p.y));
    // The accepted texts become the default strings of both boxes, so a later refusal returns to
    // this position and not to an older one.
    for (int b : {i * 2, i * 2 + 1})
        m_boxes[b]->setDefaultString(m_boxes[b]->TextObject()->text());
    return true;
}

// Treats a typed number as a complete drag of that corner. Both of its boxes are read, because a
// move is checked as a point and not per axis.
void frmFreeTransformation::onTyped(int corner, int index, bool &cancel)
{
    // TryMoveCorner takes the corner from m_drag, and mouseRelease rebuilds the preview only when
    // it is at least 1. mouseRelease also sets it back to 0.
    m_drag = corner + 1;
    // Typed values are rounded to whole pixels, so 12.4 becomes 12 and then 240 twips. Text that
    // is no finite number counts as 0.
    auto pixels = [](QLineEdit *box) {
        bool ok = false;
        const double v = box->text().trimmed().toDouble(&ok);
        return ok && std::isfinite(v) ? nearest(v) : qint64(0);
    };
    const qint64 x = pixels(m_txtX[corner]) * SwfTwipsPerPixel, y = pixels(m_txtY[corner]) * SwfTwipsPerPixel;
    if (TryMoveCorner(x, y)) {
        mouseRelease();
        return;
    }
    // Cleared before the message appears, so that the refused corner does not remain grabbed.
    m_drag = 0;
    MsgBox(QStringLiteral("範囲外の数値が入力されました。"), Msg::Exclamation, QStringLiteral("入力値不正"));
    // The box being left gets its accepted text back, however it is left
    // (Return, Tab or a click elsewhere): the window's focus has already
    // moved on when a click leaves it, so the box is the one checked, not
    // the focused one. Restored, it is not refused again on the next leave.
    QLineEdit *box = m_boxes[index]->TextObject();
    box->setText(m_boxes[index]->DefaultString());
    cancel = true;
}

// Returns the corner from 1 to 4, or 0 for none. The test is strict, so a handle is hit up to 2
// pixels away on each axis; where handles overlap, the lowest number wins.
int frmFreeTransformation::hitCorner(const QPointF &pos) const
{
    const qint64 mx = nearest(pos.x()), my = nearest(pos.y());
    for (int i = 0; i < 4; ++i) {
        const QPoint pt = canvasPoint(i);
        if (std::abs(pt.x() - mx) < GrabReach && std::abs(pt.y() - my) < GrabReach)
            return i + 1;
    }
    return 0;
}

void frmFreeTransformation::mousePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->position();
    const int k = hitCorner(pos);
    if (k > 0) {
        m_canvas->setCursor(handleCursor());
        m_drag = k;
        const QPoint pt = canvasPoint(k - 1);
        // Remembers how far the press was from the handle's centre, so the corner does not jump to
        // the pointer. With the handle at 100 and the press at 102 the offset is -2, and moving to
        // 112 puts the corner at 110.
        m_grab = QPoint(int(pt.x() - nearest(pos.x())), int(pt.y() - nearest(pos.y())));
        return;
    }
    m_canvas->unsetCursor();
    // -1 marks a pan, as against 1 to 4 for a corner and 0 for no drag. The bar values are kept
    // because the pan is measured from the press and not from the previous move.
    m_drag = -1;
    m_panH = m_hsc->value();
    m_panV = m_vsc->value();
    m_panAt = QPoint(int(nearest(pos.x())) + m_zoom / 2, int(nearest(pos.y())) + m_zoom / 2);
}

void frmFreeTransformation::mouseMove(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // Without the left button the move only updates the pointer shape.
    if (!(event->buttons() & Qt::LeftButton)) {
        if (hitCorner(pos) > 0)
            m_canvas->setCursor(handleCursor());
        else
            m_canvas->unsetCursor();
        return;
    }
    if (m_drag == -1) {
        auto step = [this](int from, qint64 now) {
            const qint64 n = from - now;
            qint64 q = n / m_zoom;
            if (n < 0)
                q -= 1;
            return q;
        };
        // A pan can move both bars. With their reaction off, it costs a single redraw below, and
        // none if neither bar changed.
        m_scrollReaction = false;
        const bool changed =
            PanTo(*m_hsc, *m_vsc, m_panH + step(m_panAt.x(), nearest(pos.x())), m_panV + step(m_panAt.y(), nearest(pos.y())));
        m_scrollReaction = true;
        if (changed)
            redrawAll();
        return;
    }
    if (m_drag >= 1) {
        // Reverses canvasPoint. With the origin at 100, zoom 2 and no grab offset, a pointer at
        // 130 gives 30 * 20 / 2 = 300 twips, or 15 pixels. The higher the zoom, the finer the
        // step: here one view pixel is 10 twips.
        const qint64 x = nearest((pos.x() + m_grab.x() - double(originX())) * SwfTwipsPerPixel) / m_zoom;
        const qint64 y = nearest((pos.y() + m_grab.y() - double(originY())) * SwfTwipsPerPixel) / m_zoom;
        // After a refused move the handles stay where they are, and the drag goes on as soon as
        // the pointer is back at an allowed point.
        if (TryMoveCorner(x, y))
            DrawCornerHandles();
    }
}

// Ends a drag or a typed move. A pan has nothing to rebuild, since it leaves the corners alone.
void frmFreeTransformation::mouseRelease()
{
    if (m_drag >= 1)
        rebuildPreview();
    m_drag = 0;
}

// Handles the canvas's mouse, wheel and resize events here and sends events of other objects to
// the base class. Returning true keeps an event from the canvas itself.
bool frmFreeTransformation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_canvas)
        return ModalDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        guarded(QStringLiteral("Sub picCanvas_MouseDown()"), [&] { mousePress(static_cast<QMouseEvent *>(event)); });
        return true;
    case QEvent::MouseMove:
        guarded(QStringLiteral("Sub picCanvas_MouseMove()"), [&] { mouseMove(static_cast<QMouseEvent *>(event)); });
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            guarded(QStringLiteral("Sub picCanvas_MouseUp()"), [this] { mouseRelease(); });
        return true;
    case QEvent::Wheel:
        // Acts on the zoom list, so a changed selection is applied by onZoomChosen like a choice
        // made by hand.
        ZoomByWheel(*m_scale, *static_cast<QWheelEvent *>(event));
        return true;
    case QEvent::Resize:
        // The origin depends on the canvas size, so a resize needs a full redraw. The event is
        // then passed on, as the canvas has to process it too.
        guarded(QStringLiteral("Sub Form_Resize()"), [this] {
            if (!m_loading)
                redrawAll();
        });
        return false;
    default:
        return false;
    }
}

} // namespace vantor
