#pragma once
// Draws a display list with QPainter: shapes, morphs, bitmaps, texts, sprites,
// buttons, colour transforms, masks, blend modes and filters.
#include "player/SwfCoverageFill.h"
#include "player/SwfDisplayList.h"
#include "player/SwfDrawnFills.h"

#include <QHash>
#include <QPainter>
#include <optional>

namespace vantor {

class SwfRenderer {
public:
    SwfRenderer(const SwfMovie &movie, bool highQuality);

    // Root variables, for edit texts bound to one.
    void setVariables(const QHash<QString, QString> *vars) { m_vars = vars; }
    // The fills kept from the frame drawn before, put down again where a
    // frame drawn onto a plain stage picture has them unchanged (none: every
    // fill is rasterised).
    void setDrawnFills(SwfDrawnFills *fills) { m_drawnFills = fills; }

    // The stage fitted into target, aspect kept and centred ("show all").
    static QTransform stageTransform(const SwfMovie &movie, const QRectF &target);

    // Fills target with the background and draws the list over it, then the levels above it.
    // rootItem: the root's own properties (its matrix, colour and visibility), which no
    // placement holds; a script moving, scaling or turning _root moves the whole picture.
    // Answers whether everything was composed onto the stage over what lay
    // there (source over), which keeps an opaque background opaque; a blend
    // mode drawn onto the stage answers false, whatever it left.
    // boxes: only these device boxes are drawn again, each clipped to
    // itself, over the picture the painter's device holds (the frame
    // before); the objects wholly outside a box are passed over.
    bool renderStage(QPainter &p, const SwfTimelineInstance &root, const QRectF &target, const QColor &background,
                     const QVector<const SwfTimelineInstance *> &levels = {},
                     const SwfDisplayItem *rootItem = nullptr, const QVector<QRect> *boxes = nullptr);

    // Whether a fill that is one rectangle is filled as a rectangle under the
    // transform m (rather than as its path). The painter's rectangle road is
    // the faster, and no less faithful where m keeps rectangles square to the
    // pixels, scales them alike both ways and the edges are antialiased;
    // turned, it strays further from the covered area than the path does,
    // and without antialiasing the two round half-covered pixels differently.
    static bool fillsAsRectangle(const QTransform &m, bool antialiased);
    // Whether a frame drawn with p can fill solid convex outlines by exact
    // cover: onto a premultiplied picture, under no clip, opacity or mode
    // of the painter's own, with a transform that keeps rectangles square
    // to the pixels. The stage and the boxes drawn again are then clips of
    // whole device pixels whenever their corners land on pixel corners.
    static bool coversExactly(const QPainter &p);

    // The pixels an edit text's box covers under m (not turned): its edges
    // snapped to the nearest pixel edges.
    static QRect fieldPixels(const QRectF &bounds, const QTransform &m);

    // Leaves only what falls inside a scroll rect's window (twips, the clip's
    // own space) drawn, m mapping the clip's own twips to the device.
    static void clipToScrollWindow(QPainter &p, const QRectF &scroll, const QTransform &m);

    // Draws a list with a twips-to-device matrix and colour transform.
    void drawList(QPainter &p, const SwfTimelineInstance &list, const QTransform &m, const SwfCxForm &cx,
                  int nesting, bool inLayer);
    // Draws what one item shows (a text field, a shape ...) without its own
    // placement, as BitmapData.draw takes a display object that is no clip.
    void drawItemContent(QPainter &p, const SwfDisplayItem &item, const QTransform &m, const SwfCxForm &cx);

private:
    // The background and the lists over it, under the painter's clip.
    void drawStage(QPainter &p, const SwfTimelineInstance &root, const QRectF &target, const QColor &background,
                   const QVector<const SwfTimelineInstance *> &levels, const SwfDisplayItem *rootItem);
    void drawItem(QPainter &p, const SwfDisplayItem &item, const QTransform &m, const SwfCxForm &cx, int nesting,
                  bool inLayer);
    void drawContent(QPainter &p, const SwfDisplayItem &item, const QTransform &m, const SwfCxForm &cx,
                     int nesting, bool inLayer);
    void drawGeometry(QPainter &p, const SwfGeometry &g, const QTransform &m, const SwfCxForm &cx);
    // A scaled sprite with a scaling grid: its shapes cut in nine. False when it does not apply.
    bool drawNineSlice(QPainter &p, const SwfDisplayItem &item, const QTransform &m, const SwfCxForm &cx,
                       int nesting);
    void drawText(QPainter &p, const SwfTextChar &t, const QTransform &m, const SwfCxForm &cx);
    // The video frame of the placement's ratio, over the video's size.
    void drawVideo(QPainter &p, const SwfDisplayItem &item, const QTransform &m, const SwfCxForm &cx);
    void drawEditText(QPainter &p, const SwfEditTextChar &e, const QTransform &m, const SwfCxForm &cx,
                      const QString *shown = nullptr);
    // A field as it plays: its text, formats and scroll.
    void drawTextField(QPainter &p, const SwfTextField &t, const QTransform &m, const SwfCxForm &cx);
    // An edit text's frame and background (an invalid colour: none of it).
    static void drawFieldBox(QPainter &p, const QRectF &bounds, const QTransform &m, const QColor &border,
                             const QColor &background);
    QBrush fillBrush(const SwfFillStyle &f, const SwfCxForm &cx, bool *smooth) const;
    // The pixels of a bitmap fill (the movie's bitmap or a script's), through cx.
    QImage transformedBitmap(const SwfFillStyle &f, const SwfCxForm &cx) const;
    // The item's outline in device coordinates, for masking.
    void addClipPath(QPainterPath &out, const SwfDisplayItem &item, const QTransform &m, int nesting) const;
    // A text field's outline for masking: what it draws (its frame,
    // background and glyphs, the glyphs not cut at its box), in device
    // coordinates.
    void addFieldClipPath(QPainterPath &out, const SwfDisplayItem &item, const QTransform &m) const;
    // Where a mask made by setMask (a clip, or a text field, shown by mask
    // on the timeline holder) has shapes, in device coordinates; false when
    // it is not on the stage (what it masks shows whole).
    bool scriptMaskPath(const SwfTimelineInstance *holder, const SwfDisplayItem *mask, QPainterPath &out) const;
    // The item's bounds through m (its shapes with their strokes, its
    // children's and its drawing's), upright; empty when it shows nothing.
    QRectF boundsOf(const SwfDisplayItem &item, const QTransform &m, int nesting) const;

    const SwfMovie &m_stage;
    const SwfMovie *m_movie; // the movie of the list being drawn
    bool m_high;
    double m_stageScale = 1; // device pixels per stage pixel
    int m_layersLeft = 64;   // offscreen layers one picture may use
    bool m_blendedOnStage = false; // a mode other than source over was drawn onto the stage
    const QHash<QString, QString> *m_vars = nullptr;
    SwfDrawnFills *m_drawnFills = nullptr;
    // While a frame may use the kept fills: the stage picture, and how many
    // clips (masks, scroll windows) cut what is drawn now. A fill is kept
    // only drawn straight onto the stage under its clip alone.
    const QPaintDevice *m_fillsStage = nullptr;
    int m_clipsOver = 0;
    // The box drawn again, while one is.
    std::optional<QRect> m_box;
    // While a frame is drawn onto a premultiplied picture that its painter
    // does not clip beyond the stage and the boxes: the picture, and the
    // device pixels those leave drawn (empty while another clip of unknown
    // pixels, such as a scroll window's, cuts what is drawn). Solid convex
    // fills straight onto it are filled by exact cover.
    QImage *m_coverPicture = nullptr;
    QRect m_coverClip;
    SwfCoverageFill m_coverage;
    // The stage's transform to the device, and the root clip's own matrix.
    QTransform m_stageTransform, m_rootMatrix;
    // The device pixels a picture can cover: a text field's mask is worked
    // out over these at most.
    QRect m_deviceArea{0, 0, 8192, 8192};
};

} // namespace vantor
