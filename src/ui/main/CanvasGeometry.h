#pragma once
// Where the stage lies on the canvas: the zoom of the chosen entry of the
// zoom list, the stage origin from the canvas size and the scroll values,
// the back buffer's corner and the stage's size on screen. Every view
// redraw and every hit test computes it afresh, so zoom and scroll never
// need a new movie.
#include <QPoint>
#include <QtGlobal>
#include <array>

namespace vantor {

class CanvasGeometry {
public:
    // The item values of the zoom list ("50%" ... "2000%"), in list order.
    static constexpr std::array<int, 9> ZoomValues = {50, 100, 200, 300, 400, 500, 1000, 1500, 2000};
    // The scroll bars hold 16-bit values.
    static constexpr int ScrollLimitLow = -32768, ScrollLimitHigh = 32767;

    // The canvas picture box's inner size in pixels.
    int scaleWidth = 0, scaleHeight = 0;
    // The stage of the edited timeline and the blank margin around it.
    int canvasWidth = 0, canvasHeight = 0, canvasBlank = 0;
    // hscCanvas and vscCanvas.
    int hScroll = 0, vScroll = 0;
    // The item value of the zoom entry (100 = 100 %).
    int zoomValue = 100;

    float ZoomFactor() const { return float(zoomValue) / 100.0f; }
    // The grid's whole zoom step (0 at 50 %).
    int GridZoom() const { return zoomValue / 100; }
    // Below 100 % the copy is smoothed.
    bool Halftone() const { return ZoomFactor() < 1.0f; }
    int StageOriginX() const;
    int StageOriginY() const;
    // Where the back buffer's top-left pixel lands.
    QPoint BufferCorner() const;
    // The stage's size on screen.
    int StageWidth() const;
    int StageHeight() const;

    // The scroll ranges that SetCanvasSize gives for a stage, held to what
    // a 16-bit scroll bar takes.
    struct Range {
        int min, max;
    };
    static Range HorizontalRange(qint32 width);
    static Range VerticalRange(qint32 height);

    // The zoom entry a wheel turn over the canvas selects: the current
    // index minus the notches; -1 when that leaves the list.
    static int WheelZoomIndex(int currentIndex, int notches);
};

} // namespace vantor
