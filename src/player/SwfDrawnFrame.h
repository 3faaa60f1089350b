#pragma once
// What the last frame drawn onto a kept stage picture showed, object by
// object, so that the next frame draws again only the pixels of the objects
// that changed between the two. The canvas draws the frame again after every
// step along the timeline and every edit; most objects stand where they were.
//
// An object is the same when everything that decides its pixels is: the
// shape it shows (the very geometry, which the shape cache hands every movie
// of the same definition), its matrix, its colour transform, its visibility,
// whether it masks (and how far), and the masks that cut it. The pixels an
// object changed are within its device box, before and after; each box is
// drawn again whole, clipped to the box, the objects in their order from the
// stage colour up: the rasteriser works every pixel's share out from the
// outline alone, so a clipped redraw leaves the very pixels a full one would.
//
// Only frames of plain shapes are followed: anything whose pixels hang on
// more than its own placement (sprites, buttons, texts, bitmaps, video,
// filters, blend modes, scroll windows, script drawing, levels) makes the
// frame drawn whole.
#include "player/SwfShape.h"

#include <QRect>
#include <QRgb>
#include <QSize>
#include <QTransform>
#include <QVector>
#include <optional>
#include <vector>

namespace vantor {

class SwfTimelineInstance;
struct SwfShapeChar;

class SwfDrawnFrame {
public:
    // What the whole picture hangs on besides the objects.
    struct Stage {
        QSize device;
        QRectF target;
        QRgb background = 0;
        bool antialiased = false;
        QTransform transform; // the stage's twips to the device
        bool operator==(const Stage &o) const;
    };

    // The device boxes to draw again for root on stage, against the frame
    // kept; nothing when the frame must be drawn whole (the first frame,
    // another stage, objects this cannot follow, or so much changed that a
    // whole redraw costs less). The frame is kept as the last drawn.
    // followed: false when the caller draws more than root's objects (the
    // levels, a moved root, a focus frame).
    std::optional<QVector<QRect>> changes(const Stage &stage, const SwfTimelineInstance &root, bool followed);
    // The next frame is drawn whole (the picture no longer holds the last).
    void forget();

    // The device box an object of these bounds (twips) under m covers:
    // antialiased edges reach into the pixels around the outline.
    static QRect deviceBox(const QRectF &bounds, const QTransform &m);
    // Where a shape can put pixels, in its own twips: its outlines with
    // their strokes' reach, and the bounds it tells; nothing when that
    // hangs on more than the shape (a bitmap's pixels, strokes that keep
    // their width whatever the scale).
    static std::optional<QRectF> reachOf(const SwfShapeChar &shape);

private:
    struct Object {
        int depth = 0;
        QVector<SwfGeometry::Layer> geometry; // held: no other shape takes its place in memory
        QTransform matrix;
        double mult[4] = {}, add[4] = {};
        int clipDepth = 0;
        bool visible = true;
        std::vector<int> cutBy; // the depths of the masks over it
        QRectF reach; // where its shape can put pixels (reachOf)
        QRect box;
        bool sameAs(const Object &o) const;
    };
    // The objects of root, or false when one cannot be followed. before:
    // the objects of the frame drawn last, in depth order; an object of the
    // same depth and geometry takes its reach from there, and its box too
    // where the matrix and the stage (sameStage) are the same.
    static bool objectsOf(const SwfTimelineInstance &root, const QTransform &stage, std::vector<Object> &out,
                          const std::vector<Object> &before, bool sameStage);
    // The boxes merged into a few that do not overlap; nothing when they
    // cover too much of the device.
    static std::optional<QVector<QRect>> merged(QVector<QRect> boxes, const QRect &device);

    // Beyond this many boxes they are drawn as the one box around them all.
    static constexpr int MaxBoxes = 4;
    // Beyond this many boxes they are not merged one by one.
    static constexpr int MaxMerged = 32;
    // Past this share of the picture (in parts of MaxShareParts) the whole
    // is drawn.
    static constexpr int MaxShareParts = 2;

    bool m_valid = false;
    Stage m_stage;
    std::vector<Object> m_objects;
};

} // namespace vantor
