/*
 * Keeps pictures of filled paths from one frame to the next, so a fill that comes back unchanged
 * can be drawn as an image instead of being rasterised again. A frame runs from beginFrame through
 * the calls of fill to endFrame. fill looks for the same fill in m_last by way of m_index and
 * moves it to m_now; endFrame then makes m_now the next m_last and builds the index anew. When
 * fill returns false it has drawn nothing, and the path is left to the caller. m_pictureBytes
 * counts the pictures held, against MaxPictureBytes.
 */
#include "player/SwfDrawnFills.h"

#include <QHashFunctions>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace vantor {

namespace {
// Around the device box of a fill's outline: the rasteriser's cells at the
// box's edges stay inside it.
constexpr int BoxMargin = 1;
constexpr int PixelBytes = 4;
} // namespace

SwfDrawnFills::SwfDrawnFills() = default;

SwfDrawnFills::~SwfDrawnFills()
{
    // The painter ends before the picture it paints goes.
    m_scratchPainter.reset();
}

bool SwfDrawnFills::suits(const QPainter &p)
{
    const QPaintDevice *device = p.device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const auto *image = static_cast<const QImage *>(device);
    // A kept picture is laid down pixel for pixel at its place on the device, so a painter whose
    // pixel ratio, transform, clip, opacity or mode would alter that does not qualify.
    return image->format() == QImage::Format_ARGB32_Premultiplied && image->devicePixelRatio() == 1
           && p.worldTransform().isIdentity() && !p.viewTransformEnabled() && !p.hasClipping()
           && p.opacity() == 1 && p.compositionMode() == QPainter::CompositionMode_SourceOver;
}

void SwfDrawnFills::beginFrame(const QSize &device, const QRectF &stageClip)
{
    // Pictures are cut to the stage clip and the device, so a change of either makes the kept ones
    // useless.
    if (device != m_device || stageClip != m_stageClip) {
        forgetAll();
        m_device = device;
        m_stageClip = stageClip;
    }
}

void SwfDrawnFills::forgetAll()
{
    m_scratchPainter.reset();
    m_scratch = QImage();
    m_last.clear();
    m_now.clear();
    m_index.clear();
    m_pictureBytes = 0;
}

QRect SwfDrawnFills::Entry::box() const
{
    if (!picture.isNull())
        return QRect(at, picture.size());
    return m.mapRect(path.controlPointRect()).toAlignedRect().adjusted(-BoxMargin, -BoxMargin, BoxMargin, BoxMargin);
}

void SwfDrawnFills::endFrame(const QVector<QRect> *drawnOnly)
{
    m_scratchPainter.reset();
    // When only some rectangles were redrawn, an unused entry outside all of them was merely not
    // asked for and is kept; one that meets a rectangle is dropped.
    const auto passedOver = [drawnOnly](const Entry &e) {
        if (!drawnOnly)
            return false;
        const QRect box = e.box();
        return std::none_of(drawnOnly->begin(), drawnOnly->end(), [&box](const QRect &r) { return r.intersects(box); });
    };
    for (Entry &e : m_last) {
        // A taken entry has moved to m_now with its picture, whose bytes still count.
        if (e.taken)
            continue;
        if (passedOver(e))
            m_now.push_back(std::move(e));
        else
            m_pictureBytes -= e.picture.sizeInBytes();
    }
    m_last.clear();
    std::swap(m_last, m_now);
    indexLast();
}

void SwfDrawnFills::indexLast()
{
    std::size_t slots = MinIndexSlots;
    // At most half the slots are in use, so the probing here and in findLast reaches a free one
    // and ends; 100 entries need at least 200 slots.
    while (slots < 2 * m_last.size())
        slots *= 2;
    m_index.assign(slots, Slot());
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < m_last.size(); ++i) {
        // Entries reused by fill arrive with taken set and could not be found again without this.
        m_last[i].taken = false;
        std::size_t at = m_last[i].key & mask;
        while (m_index[at].at >= 0)
            at = (at + 1) & mask;
        m_index[at] = Slot{m_last[i].key, qint32(i)};
    }
}

SwfDrawnFills::Entry *SwfDrawnFills::findLast(std::size_t key, const QPainterPath &path, const QTransform &m,
                                              QRgba64 colour, bool antialiased)
{
    if (m_index.empty())
        return nullptr;
    const std::size_t mask = m_index.size() - 1;
    // Taken entries stay in the index, which keeps the probe runs unbroken; the flag lets two
    // equal fills in one frame each claim an entry of their own.
    for (std::size_t at = key & mask; m_index[at].at >= 0; at = (at + 1) & mask) {
        if (m_index[at].key != key)
            continue;
        Entry &e = m_last[std::size_t(m_index[at].at)];
        if (!e.taken && e.colour == colour && e.antialiased == antialiased && sameTransform(e.m, m)
            && sameOutline(e.path, path))
            return &e;
    }
    return nullptr;
}

std::size_t SwfDrawnFills::keyOf(const QPainterPath &path, const QTransform &m, QRgba64 colour, bool antialiased)
{
    // The hash leaves out the element types, and different fills may share a key; findLast settles
    // it with the full comparisons.
    std::size_t key = qHashMulti(0, m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy(), quint64(colour),
                                 antialiased, path.elementCount(), int(path.fillRule()));
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        key = qHashMulti(key, e.x, e.y);
    }
    return key;
}

// Exactly the same points: outlines a hair apart may cover a pixel's edge
// by another share.
bool SwfDrawnFills::sameOutline(const QPainterPath &a, const QPainterPath &b)
{
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element ea = a.elementAt(i), eb = b.elementAt(i);
        if (ea.type != eb.type || ea.x != eb.x || ea.y != eb.y)
            return false;
    }
    return true;
}

bool SwfDrawnFills::sameTransform(const QTransform &a, const QTransform &b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21()
           && a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32()
           && a.m33() == b.m33();
}

QPainter &SwfDrawnFills::scratchPainter()
{
    if (!m_scratchPainter) {
        if (m_scratch.size() != m_device) {
            m_scratch = QImage(m_device, QImage::Format_ARGB32_Premultiplied);
            m_scratch.fill(Qt::transparent);
        }
        // Clipped as the frame's painter is: the rasteriser then works out
        // every pixel's share as it does on the stage.
        m_scratchPainter = std::make_unique<QPainter>(&m_scratch);
        m_scratchPainter->setPen(Qt::NoPen);
        m_scratchPainter->setClipRect(m_stageClip, Qt::IntersectClip);
    }
    return *m_scratchPainter;
}

void SwfDrawnFills::clearScratch(const QRect &box)
{
    // Wiping just the box filled last leaves the whole picture transparent for the next fill. The
    // box has to lie inside the picture, which fill sees to by cutting it to the device.
    uchar *bits = m_scratch.bits();
    const qsizetype line = m_scratch.bytesPerLine();
    for (int y = box.top(); y <= box.bottom(); ++y)
        std::memset(bits + y * line + qsizetype(box.left()) * PixelBytes, 0, std::size_t(box.width()) * PixelBytes);
}

bool SwfDrawnFills::fill(QPainter &p, const QPainterPath &path, const QTransform &m, const QColor &colour)
{
    if (!m.isAffine() || m_device.isEmpty())
        return false;
    const bool antialiased = p.testRenderHint(QPainter::Antialiasing);
    const QRgba64 rgba = colour.rgba64();
    const std::size_t key = keyOf(path, m, rgba, antialiased);
    Entry *last = findLast(key, path, m, rgba, antialiased);
    if (!last) {
        // Seen for the first time: noted, and filled by the caller. Only a
        // fill the next frame has again is drawn aside and kept, so frames
        // that move everything pay for no pictures.
        m_now.push_back(Entry{key, path, m, rgba, antialiased, QPoint(), QImage(), false});
        return false;
    }
    // Set before the move, so that findLast and endFrame pass by the emptied entry left in m_last.
    last->taken = true;
    m_now.push_back(std::move(*last));
    Entry *found = &m_now.back();
    if (found->picture.isNull()) {
        const QRect onStage = m_stageClip.toAlignedRect() & QRect(QPoint(0, 0), m_device);
        const QRect box = m.mapRect(path.controlPointRect())
                              .toAlignedRect()
                              .adjusted(-BoxMargin, -BoxMargin, BoxMargin, BoxMargin)
                          & onStage;
        if (box.isEmpty())
            return false; // nothing of it falls on the stage
        // A box of 200 by 100 pixels takes 80,000 bytes. Over the limit the entry stays without a
        // picture, the caller fills the path, and the next frame that has the fill tries again.
        const qsizetype bytes = qsizetype(box.width()) * box.height() * PixelBytes;
        if (m_pictureBytes + bytes > MaxPictureBytes)
            return false;
        QPainter &scratch = scratchPainter();
        scratch.setRenderHint(QPainter::Antialiasing, antialiased);
        scratch.setWorldTransform(m);
        scratch.fillPath(path, colour);
        found->at = box.topLeft();
        found->picture = m_scratch.copy(box);
        // The copy above is a deep one, so wiping the scratch picture leaves the kept picture
        // whole.
        clearScratch(box);
        m_pictureBytes += found->picture.sizeInBytes();
    }
    // The picture is already in device pixels and is drawn untransformed; p is left with m as its
    // transform.
    p.setWorldTransform(QTransform());
    p.drawImage(found->at, found->picture);
    p.setWorldTransform(m);
    return true;
}

} // namespace vantor
