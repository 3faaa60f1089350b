#pragma once
// The view stage and the overlay stage of the canvas: the 1:1 back buffer
// copied onto picCanvas at the zoom and scroll of the view, the stage
// border and a sprite's base point frozen as the canvas's base picture,
// then the overlays (grid, hover outline) drawn over it with an XOR pen,
// so that an overlay redraw is one clear to the base picture and a few
// lines.
#include "foundation/GdiPainter.h"
#include "ui/main/CanvasGeometry.h"
#include "ui/main/CanvasHitTest.h"
#include "ui/main/clsEditBounds.h"

#include <QtGlobal>
#include <memory>

namespace vantor {

class PictureBox;
class TimelineSymbol;
class clsLayer;
class clsPicture;

class CanvasView {
public:
    // The canvas background, plain and in movement-point mode.
    static constexpr VbColor BackColorPlain = vbRGB(224, 224, 224);
    static constexpr VbColor BackColorTweenLine = vbRGB(208, 224, 208);
    static constexpr VbColor BorderColor = vbRGB(128, 128, 128);
    static constexpr VbColor BasePointColor = vbRGB(0, 255, 255);
    static constexpr VbColor GridColor = vbRGB(128, 128, 128);
    static constexpr VbColor OutlineColor = vbRGB(255, 255, 255);

    // hoverLayerIndex: the window's HoverLayerIndex, which others clear too.
    CanvasView(PictureBox *canvas, qint32 &hoverLayerIndex) : HoverLayerIndex(hoverLayerIndex), m_canvas(canvas) {}

    // What a view redraw reads besides the geometry.
    struct Scene {
        qint32 editIndex = -1;                      // -1: the main timeline
        std::shared_ptr<TimelineSymbol> editSymbol; // the symbol whose timeline is edited
        bool grid = false;                          // chkGrid
        qint32 gridWidth = 10;
        bool blEditBounds = true;
        std::shared_ptr<clsLayer> editLayer;
    };

    // The view stage: buffer, border, base point, frozen; then the overlays.
    // fine: the buffer at the screen's resolution (EditMovieRender's fine
    // buffer), shown in its place where the screen has it.
    void ShowEditSwf(const CanvasGeometry &view, clsPicture &buffer, const Scene &scene,
                     const QImage &fine = QImage());
    // The overlay stage: back to the frozen picture, then the overlays.
    void ShowEditSwf2(const CanvasGeometry &view, const Scene &scene);
    // The grid with its origin at (left, top), inside the stage border.
    static void DrawCanvasGrid(QImage &image, int left, int top, const CanvasGeometry &view, qint32 gridWidth);
    // The hover outline as a closed quadrilateral.
    void DrawEditOutline();
    // Places the selection overlay at (left, top) with a fresh working copy
    // of the current layer's element and draws it.
    void ShowEditBounds(int left, int top, const Scene &scene, float zoom);

    // The selection overlay's size for the current layer's symbol; false
    // for kinds the overlay does not show (a link to a sound among them).
    static bool EditBoundsSize(const std::shared_ptr<TimelineSymbol> &symbol, float &width, float &height);

    // The stage origin of the last view redraw (the overlay's Left, Top).
    int overlayLeft() const { return EditBounds.Left; }
    int overlayTop() const { return EditBounds.Top; }
    float overlayWidth() const { return EditBounds.Width; }
    float overlayHeight() const { return EditBounds.height; }

    qint32 &HoverLayerIndex;
    CanvasHitTest::Outline HoverOutline{};
    // The selection overlay, kept for the window's whole life.
    clsEditBounds EditBounds;

private:
    PictureBox *m_canvas;
};

} // namespace vantor
