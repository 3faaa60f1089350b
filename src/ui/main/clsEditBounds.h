#pragma once
// The selection overlay of the canvas: a working copy of the element that
// the selected span of the edited layer places, drawn over the rendered
// frame as its frame, eight resize handles, rotate handle, control point
// and movement path; the hit test of those parts, the pointer for each, and
// the drag steps that change the working copy. The main window writes the
// copy back into the model when a drag has changed it.
//
// Canvas pixels have their origin at the top left of the canvas; a stage
// point (sx, sy) lies at (Left + z*sx, Top + z*sy) for the zoom z. Angles
// are degrees, clockwise on the screen. The hit test and the drags work on
// the geometry of the last Show, so the owner draws before it hit-tests.
#include "foundation/ValueTypes.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>
#include <vector>

class QFont;
class QImage;
class QWidget;

namespace vantor {

class GdiPainter;
class PictureBox;
class clsLayer;
class clsLayerObjElement;

class clsEditBounds {
public:
    // What lies under a point (the values of DragStatus, LocalStatus and of
    // CkBounds).
    enum Hit : qint32 {
        HitNone = 0,
        HitBody = 1,
        HitCornerFirst = 2,  // 2..5: corners 0..3
        HitEdgeFirst = 6,    // 6..9: edge midpoints 0..3 (top, right, bottom, left)
        HitControl = 10,
        HitRotate = 11,
        HitTweenPoint = 12,
        HitTweenSegment = 13,
        HitMoveAll = 14, // set by the owner only
    };
    // The forms pointer codes MousePointer answers.
    enum Pointer : qint32 {
        PointerDefault = 0,
        PointerSizeAll = 5,
        PointerSizeNESW = 6,
        PointerSizeNS = 7,
        PointerSizeNWSE = 8,
        PointerSizeWE = 9,
        PointerCustom = 99,
    };
    // The key state of a drag step: 1 Shift, 2 Ctrl, 4 Alt, summed.
    static constexpr qint16 ShiftKey = 1, CtrlKey = 2, AltKey = 4;

    clsEditBounds() = default;

    // The layer being edited; setting it takes a fresh working copy of the
    // selected span's element with its movement points (the sprite's base
    // point added to the offsets). A layer whose selected span places no
    // display object leaves the overlay without a working copy.
    const std::shared_ptr<clsLayer> &EditLayer() const { return m_layer; }
    void setEditLayer(const std::shared_ptr<clsLayer> &layer);
    // The working copy (none before a layer is set).
    const std::shared_ptr<clsLayerObjElement> &Element() const { return m_element; }
    // The working copy with its movement points into target, offsets back
    // from the symbol's corner to the sprite's base point.
    void ElementCopyTo(std::shared_ptr<clsLayerObjElement> &target) const;

    qint32 mode = 0; // 0 object editing, 1 movement-path editing
    qint32 Left = 0, Top = 0;
    float Width = 0, height = 0;
    qint32 DragStatus = 0;
    qint32 LocalStatus = 0;
    qint32 TweenNum = 0;
    bool blDrawAllLine = false;
    POINT HitPoint{};
    qint32 SpriteBaseX() const { return m_spriteBaseX; }
    qint32 SpriteBaseY() const { return m_spriteBaseY; }

    bool blFixedRatio() const { return m_fixedRatio; }
    void setBlFixedRatio(bool on);

    // Forwarded to the working copy (0 without one).
    float Angle() const;
    float OffsetX() const;
    float OffsetY() const;
    float ScaleX() const;
    float ScaleY() const;
    float X() const;
    float Y() const;

    // The pointer for a hit code; the custom pointers (10 to 13) are loaded
    // into the control when one is given.
    qint32 MousePointer(qint32 code, QWidget *control) const;
    // The hit code under the canvas point (also kept in LocalStatus).
    qint32 CkBounds(qint32 x, qint32 y);

    // ---- dragging ----
    void SetDragMovePoint(float x, float y) { m_ptMove = PointF{x, y}; }
    void InitDragPoint(float x, float y);
    // Whether the working copy differs from the drag's start.
    bool CkUpDate() const;
    void SetScale(float x, float y, double tanSkewX, double tanSkewY, float zoom, qint16 shift);
    void MoveDragPoint(float x, float y, float zoom, qint16 shift, qint32 grid);
    // The point on the grid of step g; g <= 0 leaves it as it is. Negative
    // coordinates go to the line below them, as positive ones do.
    static PointF SnapToGrid(float x, float y, qint32 g);

    // ---- drawing ----
    // Draws the overlay onto the canvas's picture and refreshes the cached
    // geometry; nothing without a working copy.
    void Show(PictureBox *canvas, float zoom);
    void Show(QImage &image, const QFont &font, float zoom);
    // The two lines of a value label, integer parts aligned.
    static std::array<QString, 2> ValueLabelLines(float a, float b, const QString &prefix);
    // A value as the labels write it: a space before values >= 0.
    static QString LabelNumber(float value);

    // ---- the geometry of the last drawing ----
    PointF ptCorner(int i) const { return m_corner[std::size_t(i)]; }
    PointF ptEdge(int i) const { return m_edge[std::size_t(i)]; }
    PointF ptCtrl() const { return m_ctrl; }
    PointF ptRotate() const { return m_rotate; }
    const std::vector<PointF> &ptTweenLine() const { return m_tweenLine; }
    const std::shared_ptr<clsLayerObjElement> &StartElement() const { return m_start; }

private:
    void DrawTweenLine(GdiPainter &g, float zoom);
    void DrawTweenSegment(GdiPainter &g, float zoom, const clsLayerObjElement &element, PointF &current,
                          PointF end) const;
    void DrawLabelBox(GdiPainter &g, int left, int top, int right, int bottom) const;
    void DrawLabel(GdiPainter &g, const QFont &font, int x, int y, const QString &text) const;
    void DrawValueLabel(GdiPainter &g, const QFont &font, int x, int y, float a, float b, const QString &prefix) const;
    bool selectedSpanTweened() const;
    PointF canvasPoint(float x, float y, float zoom) const;

    std::array<PointF, 4> m_corner{};
    std::array<PointF, 4> m_edge{};
    PointF m_ctrl{}, m_rotate{};
    std::vector<PointF> m_tweenLine{PointF{}};
    std::shared_ptr<clsLayerObjElement> m_element;
    std::shared_ptr<clsLayerObjElement> m_start;
    std::array<PointF, 4> m_startCorner{};
    PointF m_startCtrl{}, m_ptDown{}, m_ptMove{};
    bool m_fixedRatio = false;
    qint32 m_spriteBaseX = 0, m_spriteBaseY = 0;
    std::shared_ptr<clsLayer> m_layer;
    int m_imageWidth = 0, m_imageHeight = 0;
};

} // namespace vantor
