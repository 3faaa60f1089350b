#pragma once
// The solid fills of the last frame drawn onto a stage picture, each kept
// as the painter left it on a clear picture of the stage's size, found
// again by all that decides its pixels: its outline, its colour, its
// transform to the device and the antialiasing. The canvas draws its whole
// frame again after every edit with most of its shapes where they were;
// those are put down from their pictures, not rasterised anew.
//
// A kept picture put down by source over gives the very pixels the fill
// gives: the painter blends a fill's colour, scaled by the share of each
// pixel it covers, over what lies there, and the picture holds exactly that
// scaled colour (it was blended over nothing); the painter puts a picture
// down with the same arithmetic. Each fill is kept on its own, so fills
// that overlap are put down one over the other as they were drawn.
//
// A fill is drawn aside and kept the second frame in a row it shows in;
// fills the frame did not use are forgotten when it ends: what is kept is
// no more than one frame's fills.
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <QVector>
#include <QtGlobal>
#include <memory>
#include <vector>

class QPainter;

namespace vantor {

class SwfDrawnFills {
public:
    SwfDrawnFills();
    ~SwfDrawnFills();
    Q_DISABLE_COPY_MOVE(SwfDrawnFills)

    // Whether a frame drawn with p onto its device can use kept fills: a
    // premultiplied picture of one device pixel per pixel, drawn with no
    // transform, clip, view, opacity or mode of the painter's own.
    static bool suits(const QPainter &p);

    // A frame starts on a device of this size clipped to stageClip (device
    // pixels, as the frame's painter clips it). Another size or clip than
    // the last frame's forgets every kept fill.
    void beginFrame(const QSize &device, const QRectF &stageClip);
    // Fills path under m with colour through p (whose antialiasing counts)
    // from its kept picture, made now when the frame before had the fill
    // too; the painter's transform is left as m. False when the caller
    // must fill it itself: a fill the frame before did not have (noted
    // now), a transform of perspective, the kept pictures full.
    bool fill(QPainter &p, const QPainterPath &path, const QTransform &m, const QColor &colour);
    // The frame's end: the fills it did not use are forgotten. drawnOnly:
    // the frame drew only these device boxes again, and the fills wholly
    // outside them are still on the picture, kept.
    void endFrame(const QVector<QRect> *drawnOnly = nullptr);

    qsizetype size() const { return qsizetype(m_last.size() + m_now.size()); }

private:
    struct Entry {
        std::size_t key = 0;
        QPainterPath path;
        QTransform m;
        QRgba64 colour;
        bool antialiased = false;
        QPoint at; // the picture's place on the device
        QImage picture; // none while the fill was seen in one frame only
        bool taken = false; // found again in this frame (moved to m_now)
        // The device box of its outline (a fill seen once has no picture).
        QRect box() const;
    };
    static std::size_t keyOf(const QPainterPath &path, const QTransform &m, QRgba64 colour, bool antialiased);
    static bool sameOutline(const QPainterPath &a, const QPainterPath &b);
    static bool sameTransform(const QTransform &a, const QTransform &b);
    // The painter onto the clear picture of the device's size, started at
    // the frame's first new fill.
    QPainter &scratchPainter();
    void clearScratch(const QRect &box);
    void forgetAll();
    // The entry of the frame before that matches, not yet found again; null for none.
    Entry *findLast(std::size_t key, const QPainterPath &path, const QTransform &m, QRgba64 colour, bool antialiased);
    // m_index made anew for m_last.
    void indexLast();

    // Beyond this many bytes of pictures new fills are drawn straight on.
    static constexpr qsizetype MaxPictureBytes = qsizetype(64) * 1024 * 1024;
    // The index has at least twice as many slots as entries, and this many at least.
    static constexpr std::size_t MinIndexSlots = 16;

    QSize m_device;
    QRectF m_stageClip;
    QImage m_scratch;
    std::unique_ptr<QPainter> m_scratchPainter;
    // The fills of the frame before, found by their key through m_index (an
    // open table of their keys and places, -1 where free), and those of
    // this frame so far: a frame that moves everything makes no node of a
    // map per fill, only entries side by side.
    struct Slot {
        std::size_t key = 0;
        qint32 at = -1; // in m_last
    };
    std::vector<Entry> m_last, m_now;
    std::vector<Slot> m_index;
    qsizetype m_pictureBytes = 0;
};

} // namespace vantor
