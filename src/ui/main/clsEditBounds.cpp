/*
 * Edits a private copy of the selected span's element through mouse handles and draws the result
 * over the canvas. Show turns the copy into canvas points for corners, edges, control point,
 * rotate handle and tween path; CkBounds tests the mouse against those stored points, so a drawing
 * pass has to come before a hit test. InitDragPoint freezes the copy and its points, and
 * MoveDragPoint then works from that frozen state plus the total travel, with SetScale solving the
 * scale of corner and edge drags. ElementCopyTo hands the edited values back.
 */
#include "ui/main/clsEditBounds.h"

#include "foundation/Geometry.h"
#include "foundation/GdiPainter.h"
#include "foundation/VBConvert.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsLayerObjElement.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/CanvasCursors.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QWidget>
#include <cmath>

namespace vantor {

namespace {

constexpr double DegToRad = kPi / 180.0;
constexpr int Reach = 3; // pixels a point may lie from the mouse and still be hit

double R(double v)
{
    return vb::RoundHalfEven(v);
}

QPoint rounded(PointF p)
{
    return QPoint(RoundedInt(p.x), RoundedInt(p.y));
}

// The offset is rounded before the comparison, so 3.4 pixels still hits while 3.5 rounds to 4 and
// misses. The reach is a square, not a circle.
bool near(PointF p, qint32 x, qint32 y)
{
    const double dx = R(double(p.x) - x), dy = R(double(p.y) - y);
    return dx >= -Reach && dx <= Reach && dy >= -Reach && dy <= Reach;
}

PointF mid(PointF a, PointF b)
{
    return PointF{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// The sprite a symbol shows (a button through its up state), else none.
const clsPropertySprite *spriteOf(const std::shared_ptr<TimelineSymbol> &symbol)
{
    const SymbolPtr data = AsSymbolData(symbol);
    if (!data)
        return nullptr;
    if (data->eType() == SymbolTypeCode::Sprite)
        return dynamic_cast<const clsPropertySprite *>(data->PropertyData());
    if (data->eType() == SymbolTypeCode::Button)
        if (const auto *button = dynamic_cast<const clsPropertyButton *>(data->PropertyData())) {
            const SymbolPtr up = AsSymbolData(button->UpSymbol());
            if (up && up->eType() == SymbolTypeCode::Sprite)
                return dynamic_cast<const clsPropertySprite *>(up->PropertyData());
        }
    return nullptr;
}

void beep()
{
    QApplication::beep();
}

} // namespace

// ---- state ----

void clsEditBounds::setEditLayer(const std::shared_ptr<clsLayer> &layer)
{
    // A null layer drops both the layer and the working copy. A layer whose selected span is
    // missing or has no element stays set, but there is nothing to edit, and the methods that need
    // the copy return early.
    if (!layer) {
        m_layer.reset();
        m_element.reset();
        return;
    }
    m_layer = layer;
    m_element.reset();
    const std::shared_ptr<clsLayerObject> span = layer->SelectObject();
    const std::shared_ptr<clsLayerObjElement> element = span ? span->Element() : nullptr;
    if (!element)
        return;
    m_element = element->Copy(true);
    // Cleared first so that a layer without a sprite does not inherit the base of the one edited
    // before. For a sprite the base is added to the offset here, and ElementCopyTo has to take the
    // same amount off again.
    m_spriteBaseX = m_spriteBaseY = 0;
    if (const clsPropertySprite *sprite = spriteOf(layer->SymbolData())) {
        m_spriteBaseX = sprite->baseX();
        m_spriteBaseY = sprite->baseY();
        m_element->setOffsetX(m_element->OffsetX() + float(m_spriteBaseX));
        m_element->setOffsetY(m_element->OffsetY() + float(m_spriteBaseY));
    }
}

void clsEditBounds::ElementCopyTo(std::shared_ptr<clsLayerObjElement> &target) const
{
    if (!m_element)
        return;
    // The base is subtracted on a second copy, because m_element stays in use for editing and must
    // keep its shifted offset.
    const std::shared_ptr<clsLayerObjElement> copy = m_element->Copy(true);
    copy->setOffsetX(copy->OffsetX() - float(m_spriteBaseX));
    copy->setOffsetY(copy->OffsetY() - float(m_spriteBaseY));
    copy->CopyTo(target, true);
}

void clsEditBounds::setBlFixedRatio(bool on)
{
    // Kept in both places: the drag code reads m_fixedRatio, while the flag on the element goes
    // out with ElementCopyTo.
    m_fixedRatio = on;
    if (m_element)
        m_element->setChkFixedRatio(on);
}

// These getters give 0 without an element, so MousePointer can use the angle and scales without
// checking for one.
float clsEditBounds::Angle() const { return m_element ? m_element->Angle() : 0; }
float clsEditBounds::OffsetX() const { return m_element ? m_element->OffsetX() : 0; }
float clsEditBounds::OffsetY() const { return m_element ? m_element->OffsetY() : 0; }
float clsEditBounds::ScaleX() const { return m_element ? m_element->ScaleX() : 0; }
float clsEditBounds::ScaleY() const { return m_element ? m_element->ScaleY() : 0; }
float clsEditBounds::X() const { return m_element ? m_element->X() : 0; }
float clsEditBounds::Y() const { return m_element ? m_element->Y() : 0; }

bool clsEditBounds::selectedSpanTweened() const
{
    if (!m_layer)
        return false;
    const std::shared_ptr<clsLayerObject> span = m_layer->SelectObject();
    return span && span->blTween();
}

// ---- hit test and pointer ----

qint32 clsEditBounds::MousePointer(qint32 code, QWidget *control) const
{
    switch (code) {
    case HitNone:
        return PointerDefault;
    case HitBody:
    case HitMoveAll:
        return PointerSizeAll;
    case HitControl:
    case HitRotate:
    case HitTweenPoint:
    case HitTweenSegment: {
        if (control) {
            static constexpr int ids[] = {CanvasCursors::ControlPoint, CanvasCursors::Rotate,
                                          CanvasCursors::MovementPoint, CanvasCursors::AddPoint};
            // The table is indexed by distance from HitControl, so the four hit codes must stay
            // consecutive and in the order of the table.
            control->setCursor(CanvasCursors::Cursor(ids[code - HitControl]));
        }
        return PointerCustom;
    }
    default:
        break;
    }
    if (code < HitCornerFirst || code > HitEdgeFirst + 3)
        return PointerDefault;
    // A single negative scale mirrors the box and swaps its two diagonals, while two negative
    // scales cancel out. b indexes the pointers table below, whose entries are 45 degrees apart.
    const bool mirrored = double(ScaleX()) * double(ScaleY()) < 0;
    int b = 0;
    switch (code) {
    case 2:
    case 4:
        b = mirrored ? 1 : 3;
        break;
    case 3:
    case 5:
        b = mirrored ? 3 : 1;
        break;
    case 6:
    case 8:
        b = 0;
        break;
    default:
        b = 2;
        break;
    }
    const float angle = Angle();
    // Resize arrows look the same after half a turn, so the angle is reduced to 180 degrees. fmod
    // keeps the sign, hence the added 180: an angle of -30 becomes 150 and adds 3 steps, which
    // takes corner 2 from index 3 to 6, and 6 % 4 selects PointerSizeWE.
    double r = std::fmod(R(angle), 180.0);
    if (angle < 0)
        r += 180;
    if (r > 22.5 && r <= 67.5)
        b += 1;
    else if (r > 67.5 && r <= 112.5)
        b += 2;
    else if (r > 112.5 && r <= 157.5)
        b += 3;
    static constexpr qint32 pointers[] = {PointerSizeNS, PointerSizeNESW, PointerSizeWE, PointerSizeNWSE};
    return pointers[b % 4];
}

// Tests the handles in a fixed order, and the first match wins where they overlap: path points and
// segments, control point, rotate handle, corners, edges, then the inside of the box. The code is
// also left in LocalStatus, from which Show picks the label to draw.
qint32 clsEditBounds::CkBounds(qint32 x, qint32 y)
{
    HitPoint = POINT{x, y};
    const auto found = [this](qint32 code) {
        LocalStatus = code;
        return code;
    };
    if (mode == 1 && m_layer && selectedSpanTweened()) {
        // Index 0 of the path is the element's own point and n is the next span's point. The end
        // point is not tested as a handle, and a path of one entry gives n = 0, so neither loop
        // runs.
        const int n = int(m_tweenLine.size()) - 1;
        for (int i = 0; i < n; ++i)
            if (near(m_tweenLine[std::size_t(i)], x, y)) {
                TweenNum = i;
                return found(HitTweenPoint);
            }
        for (int j = 1; j <= n; ++j) {
            const PointF prev = m_tweenLine[std::size_t(j - 1)], cur = m_tweenLine[std::size_t(j)];
            // The distance test below works with the segment's direction, which has no ends. This
            // box, widened by 2 pixels, keeps positions beyond the ends from counting.
            if (!(std::min(prev.x, cur.x) <= x + 2 && std::max(prev.x, cur.x) >= x - 2 &&
                  std::min(prev.y, cur.y) <= y + 2 && std::max(prev.y, cur.y) >= y - 2))
                continue;
            // The slope is measured with y pointing up, so a segment going 10 right and 10 up
            // gives 45 degrees. A vertical segment is set to 90 directly, as the division would
            // have a zero divisor.
            const double theta =
                cur.x == prev.x ? 90.0 : std::atan(double(prev.y - cur.y) / double(cur.x - prev.x)) / DegToRad;
            const float d = SkewedLength(prev.x - float(x), prev.y - float(y), float(theta));
            if (std::fabs(d) <= 3) {
                // For a segment TweenNum names its end: j stands for the piece from path entry j -
                // 1 to j.
                TweenNum = j;
                return found(HitTweenSegment);
            }
        }
    }
    if (!m_element)
        return found(HitNone);
    // With no width or no height there is nothing to scale, so corner 0 moves the body and the
    // corner, edge and inside tests further down are not reached.
    const bool flat = Width == 0 || height == 0;
    if (flat && near(m_corner[0], x, y))
        return found(HitBody);
    if (near(m_ctrl, x, y)) {
        if (ScaleX() == 0 && ScaleY() == 0)
            return found(HitBody);
        if (mode == 1) {
            // Number 0 stands for the element's own position; MoveDragPoint handles it the same
            // way as a drag of the body.
            TweenNum = 0;
            return found(HitTweenPoint);
        }
        return found(HitControl);
    }
    // In this mode only the path and the control point can be grabbed. Show draws the box and its
    // handles in mode 0 alone.
    if (mode == 1)
        return found(HitNone);
    if (near(m_rotate, x, y))
        return found(HitRotate);
    if (flat)
        return found(HitNone);
    // With a vertical scale of 0, corners 1 and 2 fall on the same spot and the loop meets corner
    // 1 first. Reporting 4 makes SetScale measure from corner 0 with a positive height, so pulling
    // down gives a positive scale.
    for (int i = 0; i < 4; ++i)
        if (near(m_corner[std::size_t(i)], x, y))
            return found(i == 1 && ScaleY() == 0 ? 4 : HitCornerFirst + i);
    for (int i = 0; i < 4; ++i)
        if (near(m_edge[std::size_t(i)], x, y))
            return found(HitEdgeFirst + i);
    if ((ScaleX() != 0 || ScaleY() != 0) && IsPointInQuad(m_corner, float(x), float(y), true))
        return found(HitBody);
    return found(HitNone);
}

// ---- dragging ----

void clsEditBounds::InitDragPoint(float x, float y)
{
    // Freezes the element and its drawn points at the press. MoveDragPoint does nothing without
    // this copy, and because each move is computed from it, rounding and grid snapping do not add
    // up over a drag.
    m_start = m_element ? m_element->Copy(true) : nullptr;
    m_ptDown = PointF{x, y};
    m_ptMove = m_ptDown;
    m_startCorner = m_corner;
    m_startCtrl = m_ctrl;
}

// Compares with the copy taken by InitDragPoint, so it gives false when no drag has been started.
bool clsEditBounds::CkUpDate() const
{
    if (!m_element || !m_start)
        return false;
    return !m_element->Compare(*m_start, mode == 1, false);
}

// Snaps to the nearest multiple of g by adding half a step and rounding down; a step of 0 or less
// leaves the point alone. With g = 10, 14 becomes 19 and snaps to 10, 15 becomes 20 and snaps to
// 20, and -6 becomes -1 and snaps to -10.
PointF clsEditBounds::SnapToGrid(float x, float y, qint32 g)
{
    if (g <= 0)
        return PointF{x, y};
    const qint32 h = g / 2;
    const auto snap = [&](float v) {
        return float(std::floor(R(double(v) + h) / g) * g);
    };
    return PointF{snap(x), snap(y)};
}

// Finds the scale that puts the dragged corner or edge under the mouse while an anchor stays put:
// the opposite side, or the control point with Alt. It changes scales only; MoveDragPoint must
// move the element afterwards so that the anchor really keeps its place. The formulas apply skew Y
// first, then skew X, then scale, then rotation.
void clsEditBounds::SetScale(float x, float y, double tanSkewX, double tanSkewY, float zoom, qint16 shift)
{
    if (!m_element || !m_start || zoom == 0)
        return;
    clsLayerObjElement &e = *m_element;
    const bool alt = shift == AltKey;
    const float sox = m_start->OffsetX(), soy = m_start->OffsetY();
    const qint32 code = DragStatus;
    // With Alt the scale is distance from the control point divided by its original distance. If
    // the control point lies on the dragged side that distance is 0, so nothing changes, not even
    // the other axis of a corner.
    if (alt) {
        const bool top = code == 2 || code == 3 || code == 6, bottom = code == 4 || code == 5 || code == 8;
        const bool left = code == 2 || code == 5 || code == 9, right = code == 3 || code == 4 || code == 7;
        if ((top && soy == 0) || (bottom && soy == height) || (left && sox == 0) || (right && sox == Width))
            return;
    }
    const double tX = tanSkewX, tY = tanSkewY;
    const float theta = e.Angle();
    // Undoes zoom and rotation, giving the mouse position relative to the anchor along the
    // element's own axes.
    const auto local = [&](PointF anchor) {
        return RotatePoint((x - anchor.x) / zoom, (y - anchor.y) / zoom, -theta);
    };
    const float ox = e.OffsetX(), oy = e.OffsetY();
    if (code >= HitEdgeFirst && code <= HitEdgeFirst + 3) {
        PointF anchor;
        double edge = 0;
        switch (code) {
        case 6:
            anchor = alt ? m_startCtrl : m_startCorner[3];
            edge = alt ? oy : height;
            break;
        case 8:
            anchor = alt ? m_startCtrl : m_startCorner[0];
            edge = alt ? height - oy : height;
            break;
        case 7:
            anchor = alt ? m_startCtrl : m_startCorner[0];
            edge = alt ? Width - ox : Width;
            break;
        default:
            anchor = alt ? m_startCtrl : m_startCorner[1];
            edge = alt ? ox : Width;
            break;
        }
        const PointF r = local(anchor);
        const double ru = r.x, rv = r.y;
        const double sx = e.ScaleX(), sy = e.ScaleY();
        // The mouse may be anywhere along the dragged edge, so with skew its sideways position
        // also affects the result. Without skew a is 0 and q is the signed edge length: for the
        // top edge with height 50 and the mouse 75 above the anchor, -75 / -50 gives 1.5.
        if (code == 6 || code == 8) {
            const double a = double(float(tY)), b = 1 + a * tX;
            if (m_fixedRatio) {
                // Since b is 1 + a * tX, c comes to -1 for the top edge and 1 for the bottom one.
                // The numerator removes the sideways part on the assumption that both axes have
                // the same scale.
                const double c = code == 6 ? a * tX - b : b - a * tX;
                if (c * edge == 0) {
                    beep();
                    return;
                }
                e.setScaleY(float((b * rv - a * ru) / (c * edge)));
            } else {
                // The free case needs the current horizontal scale to recover where along the edge
                // the mouse is. If that cannot be solved, the old scale stays.
                const double m = b * sx;
                if (m == 0)
                    return;
                const double q = code == 6 ? (edge * tX * sx + ru) * a / m - edge : (ru - edge * tX * sx) * a / m + edge;
                if (q == 0) {
                    beep();
                    return;
                }
                e.setScaleY(float(rv / q));
            }
        } else {
            if (m_fixedRatio) {
                if (edge == 0) {
                    beep();
                    return;
                }
                e.setScaleX(float(code == 7 ? (ru - tX * rv) / edge : (tX * rv - ru) / edge));
            } else {
                if (sy == 0)
                    return;
                // The vertical position divided by its scale, times the skew, tells how far the
                // skew has shifted this spot of the side edge. That shift joins the signed width
                // before dividing.
                const double q = code == 7 ? tX * rv / sy + edge : tX * rv / sy - edge;
                if (q == 0) {
                    beep();
                    return;
                }
                e.setScaleX(float(ru / q));
            }
        }
        return;
    }
    if (code < HitCornerFirst || code > HitCornerFirst + 3)
        return;
    // du and dv lead from the anchor to the dragged corner in unscaled units. For corner 4 of a
    // 100 by 50 box without skew or rotation they are 100 and 50, so a mouse at 150, 100 from
    // corner 0 at zoom 1 gives scales of 1.5 and 2.
    PointF anchor;
    double du = 0, dv = 0;
    switch (code) {
    case 2:
        anchor = alt ? m_startCtrl : m_startCorner[2];
        du = alt ? -sox : -Width;
        dv = alt ? -soy : -height;
        break;
    case 3:
        anchor = alt ? m_startCtrl : m_startCorner[3];
        du = alt ? Width - sox : Width;
        dv = alt ? -soy : -height;
        break;
    case 4:
        anchor = alt ? m_startCtrl : m_startCorner[0];
        du = alt ? Width - sox : Width;
        dv = alt ? height - soy : height;
        break;
    default:
        anchor = alt ? m_startCtrl : m_startCorner[1];
        du = alt ? -sox : -Width;
        dv = alt ? height - soy : height;
        break;
    }
    const PointF r = local(anchor);
    // The skews are applied in the same order as in drawing; dv1 has to come first because du1
    // builds on it.
    const double dv1 = du * tY + dv;
    const double du1 = dv1 * tX + du;
    // An axis without a solution keeps its scale.
    if (du1 == 0 || dv1 == 0)
        beep();
    if (du1 != 0)
        e.setScaleX(float(r.x / du1));
    if (dv1 != 0)
        e.setScaleY(float(r.y / dv1));
}

void clsEditBounds::MoveDragPoint(float x, float y, float zoom, qint16 shift, qint32 grid)
{
    m_ptMove = PointF{x, y};
    if (!m_element || !m_start || zoom == 0)
        return;
    clsLayerObjElement &e = *m_element;
    PointF P{x, y};
    // Shift holds the drag to the axis with the longer travel; equal travel keeps the horizontal
    // one.
    if (shift == ShiftKey) {
        if (std::fabs(y - m_ptDown.y) > std::fabs(x - m_ptDown.x))
            P.x = m_ptDown.x;
        else
            P.y = m_ptDown.y;
    }
    const PointF d{(P.x - m_ptDown.x) / zoom, (P.y - m_ptDown.y) / zoom};
    const bool snap = grid != 0 && shift != ShiftKey;
    const int n = int(m_tweenLine.size()) - 1; // the upper bound of the path

    // The resulting position is snapped, not the travel, so an element that started off the grid
    // lands on it.
    if (DragStatus == HitBody || (DragStatus == HitTweenPoint && TweenNum == 0)) {
        e.setX(m_start->X() + d.x);
        e.setY(m_start->Y() + d.y);
        if (snap)
            e.setPoint(SnapToGrid(e.X(), e.Y(), grid));
        return;
    }
    if (DragStatus == HitTweenPoint) {
        // A point the path or the copy no longer has is left alone.
        if (TweenNum < 1 || TweenNum >= n || TweenNum > e.tpCount() || TweenNum > m_start->tpCount())
            return;
        // Path entries 1 to n - 1 carry the same numbers as the element's tween points, so
        // TweenNum serves for both.
        const auto &from = m_start->TweenPoint(TweenNum);
        const auto &point = e.TweenPoint(TweenNum);
        PointF p{from->X() + d.x, from->Y() + d.y};
        if (snap)
            p = SnapToGrid(p.x, p.y, grid);
        point->setPointXY(p);
        return;
    }
    // Here the shift itself is snapped once and added to the element and its tween points alike.
    // Snapping each point separately would distort the path. Shift does not switch the grid off
    // for this drag.
    if (DragStatus == HitMoveAll) {
        PointF dd = d;
        if (grid != 0)
            dd = SnapToGrid(d.x, d.y, grid);
        e.setX(m_start->X() + dd.x);
        e.setY(m_start->Y() + dd.y);
        for (int i = 1; i <= n - 1 && i <= e.tpCount() && i <= m_start->tpCount(); ++i) {
            const auto &from = m_start->TweenPoint(i);
            e.TweenPoint(i)->setPointXY(PointF{from->X() + dd.x, from->Y() + dd.y});
        }
        return;
    }
    if (DragStatus < HitCornerFirst || DragStatus > HitRotate)
        return;
    if (snap) {
        // The grid step is converted to pixels and counted from the canvas origin. At zoom 2 a
        // grid of 10 gives 20; with Left at 5, a mouse at 48 is 43 from the origin, snaps to 40
        // and becomes 45. A very small zoom can round the step to 0, which leaves the mouse
        // unsnapped.
        const qint32 g = RoundedInt(double(zoom) * grid);
        if (g > 0) {
            const PointF s = SnapToGrid(P.x - float(Left), P.y - float(Top), g);
            P = PointF{s.x + float(Left), s.y + float(Top)};
        }
    }
    const double tanSkewX = std::tan(double(e.SkewX()) * DegToRad);
    const double tanSkewY = std::tan(double(e.SkewY()) * DegToRad);
    if (DragStatus <= HitEdgeFirst + 3) {
        SetScale(P.x, P.y, tanSkewX, tanSkewY, zoom, shift);
        // SetScale solves only the vertical scale for edges 6 and 8 and only the horizontal one
        // for 7 and 9, so the solved value is copied to the other axis. A corner solves both, and
        // the larger is used.
        if (m_fixedRatio) {
            switch (DragStatus) {
            case 6:
            case 8:
                e.setScaleX(e.ScaleY());
                break;
            case 7:
            case 9:
                e.setScaleY(e.ScaleX());
                break;
            default: {
                const float larger = std::max(e.ScaleX(), e.ScaleY());
                e.setScaleX(larger);
                e.setScaleY(larger);
                break;
            }
            }
        }
        // The control point is the anchor here, so the element's position must stay as it was at
        // the press.
        if (shift == AltKey) {
            e.setX(m_start->X());
            e.setY(m_start->Y());
            return;
        }
        const float ox = m_start->OffsetX(), oy = m_start->OffsetY();
        // k is the corner that must not move, the same one SetScale used as anchor, and u, v lead
        // to it from the control point. The position is that corner minus the scaled and rotated
        // vector. With corner 0 at 10, offset X 50 and scale 1.5 without skew or rotation, the
        // vector is -75 and X becomes 85.
        int k = 0;
        float u = 0, v = 0;
        switch (DragStatus) {
        case 2:
            k = 2, u = Width - ox, v = height - oy;
            break;
        case 3:
        case 6:
            k = 3, u = -ox, v = height - oy;
            break;
        case 4:
        case 7:
        case 8:
            k = 0, u = -ox, v = -oy;
            break;
        default:
            k = 1, u = Width - ox, v = -oy;
            break;
        }
        const double b1 = v + u * tanSkewY;
        const double a1 = u + b1 * tanSkewX;
        const PointF r = RotatePoint(float(a1 * e.ScaleX()), float(b1 * e.ScaleY()), m_start->Angle());
        e.setX((m_startCorner[std::size_t(k)].x - float(Left)) / zoom - r.x);
        e.setY((m_startCorner[std::size_t(k)].y - float(Top)) / zoom - r.y);
        return;
    }
    if (DragStatus == HitControl) {
        // Moving the control point must leave the picture where it is, so the offset is worked
        // back from the mouse through rotation, scale and skew. A scale of 0 cannot be undone.
        if (e.ScaleX() == 0 || e.ScaleY() == 0)
            return;
        const PointF r = RotatePoint((P.x - m_startCorner[0].x) / zoom, (P.y - m_startCorner[0].y) / zoom, -e.Angle());
        const double a = double(r.x) / e.ScaleX(), b = double(r.y) / e.ScaleY();
        e.setOffsetX(float(a - b * tanSkewX));
        // Uses the horizontal offset set just above, so these two statements cannot be swapped.
        e.setOffsetY(float(b - double(e.OffsetX()) * tanSkewY));
        e.setX((P.x - float(Left)) / zoom);
        e.setY((P.y - float(Top)) / zoom);
        return;
    }
    // Rotate: the handle follows the mouse around the control point.
    const double phi = Atan2(double(P.x) - m_startCtrl.x, double(m_startCtrl.y) - P.y) / DegToRad;
    // Turns the direction of counting around and starts it at the top: a phi of 90 gives 0, 0
    // gives 90 and 180 gives 270. Using 450 above 90 keeps the angle from going negative.
    const double angle = phi <= 90 ? 90 - phi : 450 - phi;
    e.setAngle(float(vb::RoundDecimals(angle, 2)));
}

// ---- drawing ----

PointF clsEditBounds::canvasPoint(float x, float y, float zoom) const
{
    return PointF{float(Left) + zoom * x, float(Top) + zoom * y};
}

void clsEditBounds::Show(PictureBox *canvas, float zoom)
{
    if (!canvas)
        return;
    Show(canvas->image(), canvas->font(), zoom);
}

void clsEditBounds::Show(QImage &image, const QFont &font, float zoom)
{
    if (!m_element)
        return;
    const clsLayerObjElement &e = *m_element;
    // The label helpers need the picture size to keep their boxes inside it and to skip pixels
    // outside it.
    m_imageWidth = image.width();
    m_imageHeight = image.height();
    // Fills the corners, control point and rotate handle in canvas pixels. CkBounds and
    // InitDragPoint read them later, so an element changed without another Show is tested at its
    // old place.
    TransformPointArray(Width, height, e.ScaleX(), e.ScaleY(), e.Angle(), e.SkewX(), e.SkewY(), e.OffsetX(),
                        e.OffsetY(), e.X(), e.Y(), m_corner, m_ctrl, m_rotate, zoom, POINT{Left, Top});
    // Going backwards from corner 0 puts the middle of corners i and i + 1 into edge i, with
    // corner 0 following corner 3. That matches the hit codes: 6 is the top, 7 the right, 8 the
    // bottom and 9 the left.
    PointF prev = m_corner[0];
    for (int i = 3; i >= 0; --i) {
        m_edge[std::size_t(i)] = mid(prev, m_corner[std::size_t(i)]);
        prev = m_corner[std::size_t(i)];
    }

    GdiPainter g(image);
    // Drawn first so that the handles lie on top of the path. It returns with different pen and
    // XOR settings depending on the case, which is why they are set again below.
    DrawTweenLine(g, zoom);
    g.setPenStyle(GdiPainter::PenStyle::Solid);
    if (mode == 0) {
        g.setXor(true);
        g.setPen(vbRGB(64, 64, 64));
        g.moveTo(rounded(m_corner[0]).x(), rounded(m_corner[0]).y());
        for (int i : {3, 2, 1, 0}) {
            const QPoint p = rounded(m_corner[std::size_t(i)]);
            g.lineTo(p.x(), p.y());
        }
        g.setPen(vbRGB(192, 192, 192));
        // The stem starts a quarter of the way towards the rotate handle, leaving room for the
        // cross at the control point.
        const PointF stem{m_ctrl.x + (m_rotate.x - m_ctrl.x) / 4, m_ctrl.y + (m_rotate.y - m_ctrl.y) / 4};
        const QPoint s = rounded(stem), r = rounded(m_rotate);
        g.line(s.x(), s.y(), r.x(), r.y());
        g.setXor(false);
        g.setPen(vbRGB(0, 0, 0));
        g.setBrush(vbRGB(255, 255, 255));
        const auto handle = [&g](PointF point) {
            const QPoint p = rounded(point);
            g.ellipse(p.x() - 2, p.y() - 2, p.x() + 3, p.y() + 3);
        };
        for (int i = 0; i < 4; ++i) {
            handle(m_corner[std::size_t(i)]);
            handle(m_edge[std::size_t(i)]);
        }
        g.setBrush(vbRGB(170, 170, 170));
        handle(m_rotate);
    }
    g.setXor(true);
    g.setPen(vbRGB(255, 255, 255));
    const QPoint c = rounded(m_ctrl);
    // Stores the whole pixel that is drawn, so hit tests and drags start from the visible spot.
    // The next Show computes the point afresh, so the rounding does not build up.
    m_ctrl = PointF{float(c.x()), float(c.y())};
    g.line(c.x() - 3, c.y(), c.x() + 4, c.y());
    g.line(c.x(), c.y() - 3, c.x(), c.y() + 4);
    g.setXor(false);
    g.setPen(vbRGB(0, 0, 0));
    g.setBrush(vbRGB(255, 255, 255));
    g.rectangle(c.x() - 1, c.y() - 1, c.x() + 2, c.y() + 2);

    switch (LocalStatus) {
    case HitBody:
    case HitTweenPoint:
        // The path may have shrunk to one entry since the hit test, so the number is checked
        // against both lists. Number 0 falls through to the element's own position.
        if (LocalStatus == HitTweenPoint && TweenNum >= 1 && TweenNum <= e.tpCount() &&
            TweenNum < int(m_tweenLine.size())) {
            const auto &point = e.TweenPoint(TweenNum);
            const QPoint at = rounded(m_tweenLine[std::size_t(TweenNum)]);
            DrawValueLabel(g, font, at.x(), at.y(), point->X(), point->Y(), QString());
        } else {
            DrawValueLabel(g, font, c.x(), c.y(), e.X(), e.Y(), QString());
        }
        break;
    case 2:
    case 3:
    case 4:
    case 5: {
        const QPoint at = rounded(m_corner[std::size_t(LocalStatus - 2)]);
        DrawValueLabel(g, font, at.x(), at.y(), e.ScaleX(), e.ScaleY(), QStringLiteral("Scale"));
        break;
    }
    case 6:
    case 7:
    case 8:
    case 9: {
        const QPoint at = rounded(m_edge[std::size_t(LocalStatus - 6)]);
        DrawValueLabel(g, font, at.x(), at.y(), e.ScaleX(), e.ScaleY(), QStringLiteral("Scale"));
        break;
    }
    case HitControl:
        DrawValueLabel(g, font, c.x(), c.y(), e.OffsetX(), e.OffsetY(), QStringLiteral("Ctrl"));
        break;
    case HitRotate: {
        const QPoint at = rounded(m_rotate);
        DrawLabel(g, font, at.x(), at.y(), QStringLiteral("Angle:") + LabelNumber(e.Angle()) + QChar(0xFF9F));
        break;
    }
    default:
        // CkBounds does not report HitMoveAll, so this drag is recognised by DragStatus instead.
        if (DragStatus == HitMoveAll) {
            const QPoint at = rounded(m_ptMove);
            DrawValueLabel(g, font, at.x(), at.y(), m_ptMove.x - m_ptDown.x, m_ptMove.y - m_ptDown.y,
                           QStringLiteral("Shift"));
        }
        break;
    }
}

// Draws the path into and out of the selected span and refreshes m_tweenLine, the list CkBounds
// tests. The caller must have checked m_element, which is dereferenced at once.
void clsEditBounds::DrawTweenLine(GdiPainter &g, float zoom)
{
    const clsLayerObjElement &e = *m_element;
    g.setPen(vbRGB(128, 128, 128));
    g.setXor(true);
    g.setPenStyle(GdiPainter::PenStyle::DashDot);
    const PointF own = canvasPoint(e.X(), e.Y(), zoom);
    if (!m_layer) {
        m_tweenLine.assign(1, own);
        return;
    }
    const clsLayer &layer = *m_layer;
    const qint32 s = layer.SelectIndex();
    const auto spanElement = [&layer](qint32 index) -> std::shared_ptr<clsLayerObjElement> {
        const auto span = layer.Object(index);
        return span ? span->Element() : nullptr;
    };
    const auto tweened = [&layer](qint32 index) {
        const auto span = layer.Object(index);
        return span && span->blTween();
    };
    // Walks back to the first span of the unbroken tween chain leading to the selected one. With s
    // = 5, spans 3 and 4 tweened and span 2 not, start is 3; if span 4 is not tweened, start
    // equals s and no earlier path is drawn.
    qint32 start = s;
    if (blDrawAllLine) {
        start = 1;
        for (qint32 j = s - 1; j >= 1; --j)
            if (!tweened(j)) {
                start = j + 1;
                break;
            }
    }
    PointF current = own;
    const auto moveTo = [&g](PointF p) {
        const QPoint q = rounded(p);
        g.moveTo(q.x(), q.y());
    };
    if (start < s && spanElement(start)) {
        const auto first = spanElement(start);
        current = canvasPoint(first->X(), first->Y(), zoom);
        moveTo(current);
        // A span without an element breaks the chain. The closing piece is then skipped too,
        // because current would not have reached span s - 1.
        bool whole = true;
        for (qint32 j = start + 1; j <= s - 1 && whole; ++j) {
            const auto from = spanElement(j - 1), to = spanElement(j);
            if (!from || !to) {
                whole = false;
                break;
            }
            DrawTweenSegment(g, zoom, *from, current, GetObjElementPoint(*to));
        }
        // The last piece ends at the edited copy rather than the stored element, so the line
        // follows a drag in progress.
        if (const auto from = spanElement(s - 1); whole && from)
            DrawTweenSegment(g, zoom, *from, current, PointF{e.X(), e.Y()});
    } else {
        moveTo(own);
    }

    const auto next = layer.Object(s + 1);
    const auto nextElement = next ? next->Element() : nullptr;
    // Without an outgoing tween the list shrinks to the element's own point, which leaves CkBounds
    // no path points or segments to find.
    if (!tweened(s) || !layer.blNext() || !nextElement) {
        m_tweenLine.assign(1, own);
        return;
    }
    g.setPenStyle(GdiPainter::PenStyle::Dot);
    current = own;
    moveTo(current);
    DrawTweenSegment(g, zoom, e, current, GetObjElementPoint(*nextElement));
    // Kept aside because the loop below moves current on through the later spans, while the end
    // mark and the list need the next span's point.
    const PointF end = current;
    if (blDrawAllLine && tweened(s + 1)) {
        g.setPenStyle(GdiPainter::PenStyle::DashDot);
        for (qint32 k = s + 2; k <= layer.ObjectCount(); ++k) {
            const auto from = spanElement(k - 1), to = spanElement(k);
            if (!from || !to)
                break;
            DrawTweenSegment(g, zoom, *from, current, GetObjElementPoint(*to));
            // Checked after drawing, since the first span that is not tweened is still the end of
            // the piece before it.
            if (!tweened(k))
                break;
        }
    }
    g.setPenStyle(GdiPainter::PenStyle::Solid);
    // Has to run before the list is refilled below: the highlight uses the points from the
    // previous drawing, the ones the hit test saw.
    if (LocalStatus == HitTweenSegment && TweenNum >= 1 && TweenNum < int(m_tweenLine.size())) {
        g.setPen(vbRGB(153, 153, 153));
        const QPoint a = rounded(m_tweenLine[std::size_t(TweenNum - 1)]), b = rounded(m_tweenLine[std::size_t(TweenNum)]);
        g.line(a.x(), a.y(), b.x(), b.y());
    }
    g.setXor(false);
    if (mode == 1) {
        g.setPen(vbRGB(0, 0, 0));
        g.setBrush(vbRGB(255, 255, 255));
        const qint32 n = e.tpCount();
        // Entry 0 is the element's own point, 1 to n are its tween points and n + 1 is the next
        // span's point. CkBounds and MoveDragPoint depend on this numbering.
        m_tweenLine.assign(std::size_t(n) + 2, PointF{});
        const auto mark = [&g](QPoint p, qint32 type, int in, int out) {
            if (type == 1)
                g.ellipse(p.x() - in, p.y() - in, p.x() + out, p.y() + out);
            else
                g.rectangle(p.x() - in, p.y() - in, p.x() + out, p.y() + out);
        };
        for (qint32 i = 1; i <= n; ++i) {
            const auto &point = e.TweenPoint(i);
            m_tweenLine[std::size_t(i)] = canvasPoint(point->X(), point->Y(), zoom);
            mark(rounded(m_tweenLine[std::size_t(i)]), point->PointType(), 2, 3);
        }
        m_tweenLine[0] = own;
        m_tweenLine[std::size_t(n) + 1] = end;
        if (LocalStatus == HitTweenPoint && TweenNum >= 1 && TweenNum <= n) {
            // The point under the mouse gets a second outline one pixel further out; without a
            // brush, the mark beneath stays visible.
            g.setNullBrush();
            mark(rounded(m_tweenLine[std::size_t(TweenNum)]), e.TweenPoint(TweenNum)->PointType(), 3, 4);
            g.setBrush(vbRGB(255, 255, 255));
        }
    }
    g.setPen(vbRGB(255, 255, 255));
    g.setBrush(vbRGB(128, 128, 128));
    const QPoint q = rounded(end);
    g.ellipse(q.x() - 3, q.y() - 3, q.x() + 4, q.y() + 4);
}

// Draws one span's path from the pen position, which must already be at current, and moves current
// to the end so that calls can be chained.
void clsEditBounds::DrawTweenSegment(GdiPainter &g, float zoom, const clsLayerObjElement &element, PointF &current,
                                     PointF end) const
{
    // Curve points are the control points of quadratic pieces; two in a row
    // meet at their midpoint, which lies on the path.
    qint32 previousType = 0;
    PointF k{};
    // Converts a quadratic piece to a cubic one, whose control points lie two thirds of the way
    // from each end to the quadratic control point. With ends 0 and 60 and control 30 they are 20
    // and 40.
    const auto third = [](PointF a, PointF b) { return PointF{(2 * a.x + b.x) / 3, (2 * a.y + b.y) / 3}; };
    const auto bezier = [&g](PointF c1, PointF c2, PointF to) {
        g.polyBezierTo(rounded(c1), rounded(c2), rounded(to));
    };
    for (qint32 i = 1; i <= element.tpCount(); ++i) {
        const auto &point = element.TweenPoint(i);
        const PointF pos = canvasPoint(point->X(), point->Y(), zoom);
        if (point->PointType() != 1) {
            if (previousType != 1) {
                const QPoint p = rounded(pos);
                g.lineTo(p.x(), p.y());
            } else {
                bezier(third(k, current), third(k, pos), pos);
            }
            current = pos;
        } else {
            // A curve point cannot be drawn until the point after it is known, so it waits in k.
            // Only a second curve point in a row, or the next plain point or the end, completes
            // the piece.
            if (previousType == 1) {
                const PointF m = mid(k, pos);
                bezier(third(k, current), third(k, m), m);
                current = m;
            }
            k = pos;
        }
        previousType = point->PointType();
    }
    const PointF endC = canvasPoint(end.x, end.y, zoom);
    if (previousType != 1) {
        const QPoint p = rounded(endC);
        g.lineTo(p.x(), p.y());
    } else {
        bezier(third(k, current), third(k, endC), endC);
    }
    current = endC;
}

// The leading space takes the place of a minus sign, so 5 and -5 have the same length.
QString clsEditBounds::LabelNumber(float value)
{
    const QString text = vb::CStr(value);
    return value >= 0 ? QLatin1Char(' ') + text : text;
}

// Pads the value with the shorter integer part so that the decimal points line up in a fixed-width
// font. For 12.5 and -3 the integer parts, sign place included, are 3 and 2 characters long, so
// the Y value gets one space.
std::array<QString, 2> clsEditBounds::ValueLabelLines(float a, float b, const QString &prefix)
{
    const auto integerLength = [](float v) { return int(LabelNumber(std::trunc(v)).size()); };
    const int la = integerLength(a), lb = integerLength(b);
    if (la >= lb)
        return {prefix + QStringLiteral("X:") + LabelNumber(a),
                prefix + QStringLiteral("Y:") + QString(la - lb, QLatin1Char(' ')) + LabelNumber(b)};
    return {prefix + QStringLiteral("X:") + QString(lb - la, QLatin1Char(' ')) + LabelNumber(a),
            prefix + QStringLiteral("Y:") + LabelNumber(b)};
}

void clsEditBounds::DrawLabelBox(GdiPainter &g, int left, int top, int right, int bottom) const
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            // A box larger than the picture still reaches outside it after clampInto, so those
            // pixels must be skipped.
            if (x < 0 || y < 0 || x >= m_imageWidth || y >= m_imageHeight)
                continue;
            const QRgb c = g.pixel(x, y);
            // Lightens the background instead of covering it: a channel of 0 becomes 170 and 255
            // stays 255, so dark text remains readable and the picture shows through.
            g.setPixel(x, y, vbRGB(qRed(c) / 3 + 170, qGreen(c) / 3 + 170, qBlue(c) / 3 + 170));
        }
    g.setNullBrush();
    g.rectangle(left, top, right, bottom);
}

namespace {
// A label box pushed inside the picture: left or top below 0 start at 0, one
// that would run past the right or bottom edge ends at it.
int clampInto(int start, int size, int inner)
{
    if (start < 0)
        return 0;
    // A box wider than the picture gets a negative start here: size 100 in 80 pixels with start 5
    // gives -20.
    if (inner - size < start)
        return RoundedInt(double(inner - size));
    return start;
}
} // namespace

void clsEditBounds::DrawLabel(GdiPainter &g, const QFont &font, int x, int y, const QString &text) const
{
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(QLatin1Char('A')), h = fm.height();
    const int halfW = RoundedInt(w) / 2;
    // The character width is that of one A for the whole text, plus one more that forms a
    // half-character margin on each side.
    const int width = RoundedInt(w * (text.size() + 1));
    const int boxHeight = RoundedInt(3 * h) / 2;
    const int left = clampInto(x + halfW, width, m_imageWidth);
    // The box is one and a half lines high and starts two lines above the point. With a line
    // height of 16 it is 24 high and ends 8 pixels above the point, unless the picture edge pushes
    // it.
    const int top = clampInto(RoundedInt(y - 2 * h), boxHeight, m_imageHeight);
    DrawLabelBox(g, left, top, left + width, top + boxHeight);
    g.textOut(left + halfW, top + RoundedInt(h) / 4, text, font, vbRGB(0, 0, 0));
}

void clsEditBounds::DrawValueLabel(GdiPainter &g, const QFont &font, int x, int y, float a, float b,
                                   const QString &prefix) const
{
    const std::array<QString, 2> lines = ValueLabelLines(a, b, prefix);
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(QLatin1Char('A')), h = fm.height();
    const int halfW = RoundedInt(w) / 2;
    const int width = RoundedInt(w * (std::max(lines[0].size(), lines[1].size()) + 1));
    // Two and a half lines for the two rows, starting three lines up, leave the same half-line gap
    // to the point as DrawLabel does.
    const int boxHeight = RoundedInt(5 * h) / 2;
    const int left = clampInto(x + halfW, width, m_imageWidth);
    const int top = clampInto(RoundedInt(y - 3 * h), boxHeight, m_imageHeight);
    DrawLabelBox(g, left, top, left + width, top + boxHeight);
    g.textOut(left + halfW, top + RoundedInt(h) / 4, lines[0], font, vbRGB(0, 0, 0));
    g.textOut(left + halfW, RoundedInt(h + top + RoundedInt(h) / 4), lines[1], font, vbRGB(0, 0, 0));
}

} // namespace vantor
