#include "player/SwfRenderer.h"

#include "player/SwfBlendModes.h"
#include "player/SwfDisplayTransform.h"
#include "player/SwfDrawing.h"
#include "player/SwfDrawnFrame.h"
#include "player/SwfFilters.h"
#include "player/SwfGradientRamp.h"
#include "player/SwfTextLayout.h"
#include "swf/format/SWFTwips.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

double scaleOf(const QTransform &m)
{
    return std::sqrt(std::abs(m.m11() * m.m22() - m.m12() * m.m21()));
}

constexpr int BlendAlpha = swfblend::Alpha, BlendErase = swfblend::Erase;

// A bitmap a script attached to a clip, one pixel to twenty twips, its
// colours through the clip's colour transform.
void drawAttachedBitmap(QPainter &p, const SwfTimelineInstance &list, const QTransform &m, const SwfCxForm &cx)
{
    QImage image = *list.bitmap;
    if (!cx.isIdentity()) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, cx.apply(image.pixelColor(x, y)));
    }
    QTransform placed = QTransform::fromScale(SwfTwipsPerPixel, SwfTwipsPerPixel) * m;
    const bool plain = placed.type() <= QTransform::TxTranslate;
    if (list.bitmapSnapping == SwfTimelineInstance::PixelSnapping::Always
        || (list.bitmapSnapping == SwfTimelineInstance::PixelSnapping::Auto && plain))
        placed = QTransform(placed.m11(), placed.m12(), placed.m21(), placed.m22(), std::round(placed.dx()),
                            std::round(placed.dy()));
    p.save();
    p.setWorldTransform(placed);
    p.setRenderHint(QPainter::SmoothPixmapTransform, list.bitmapSmoothing);
    p.drawImage(QPointF(0, 0), image);
    p.restore();
}

QPainter::CompositionMode blendMode(int mode, bool inLayer, bool *known)
{
    // Alpha and erase act on the enclosing layer only.
    if ((mode == swfblend::Alpha || mode == swfblend::Erase) && !inLayer) {
        *known = false;
        return QPainter::CompositionMode_SourceOver;
    }
    *known = mode >= swfblend::Layer && mode <= swfblend::HardLight;
    return swfblend::composition(mode);
}

// The scroll rect a clip is drawn with: a sprite's own, as a script set it.
std::optional<QRectF> drawnScrollRect(const SwfDisplayItem &item)
{
    return item.character && item.character->kind == SwfCharacter::Sprite ? item.scrollRectDrawn() : std::nullopt;
}

// The smallest box of pixels that hold anything.
QRect coveredBox(const QImage &layer)
{
    int left = layer.width(), right = -1, top = layer.height(), bottom = -1;
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Device text is drawn by the system at the device's pixels, which cannot
// turn, slant or mirror it: a field of device text under such a transform
// shows nothing at all, frame and background included. A slant too small
// to move a pixel (under about 1/170 of a pixel per pixel either way) is
// no slant to it; the field is then drawn upright.
constexpr double DeviceTextMostShear = 0.006;

bool deviceTextShows(const QTransform &m)
{
    return m.isAffine() && m.m11() > 0 && m.m22() > 0 && std::abs(m.m12() * SwfTwipsPerPixel) < DeviceTextMostShear
           && std::abs(m.m21() * SwfTwipsPerPixel) < DeviceTextMostShear;
}

// m without its slant, the field's top left corner kept where m puts it.
QTransform uprightAt(const QTransform &m, const QPointF &corner)
{
    const QPointF at = m.map(corner);
    return QTransform(m.m11(), 0, 0, m.m22(), at.x() - m.m11() * corner.x(), at.y() - m.m22() * corner.y());
}

// The device pixels a clip to r under t leaves of picture, when its edges
// within the picture fall on pixel edges; none when some edge cuts pixels.
QRect wholePixels(const QRectF &r, const QTransform &t, const QRect &picture)
{
    const QRectF d = t.mapRect(r) & QRectF(picture);
    if (d.isEmpty())
        return QRect();
    constexpr double OnTheEdge = 1e-9;
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < OnTheEdge; };
    if (!whole(d.left()) || !whole(d.top()) || !whole(d.right()) || !whole(d.bottom()))
        return QRect();
    return QRect(QPoint(int(std::round(d.left())), int(std::round(d.top()))),
                 QPoint(int(std::round(d.right())) - 1, int(std::round(d.bottom())) - 1));
}

// Premultiplied 8-bit channels of a colour.
QRgb premultipliedOf(const QColor &c)
{
    return qPremultiply(c.rgba());
}

} // namespace

SwfRenderer::SwfRenderer(const SwfMovie &movie, bool highQuality) : m_stage(movie), m_movie(&movie), m_high(highQuality)
{
}

// The clip is not antialiased: the window's edges fall where the pixels do.
void SwfRenderer::clipToScrollWindow(QPainter &p, const QRectF &scroll, const QTransform &m)
{
    QPainterPath window;
    window.addRect(SwfDisplayTransform::scrollWindow(scroll));
    QPainterPath shown = m.map(window);
    if (const QPaintDevice *dev = p.device()) {
        // Kept to the device and as much again around it: a window of
        // far-off corners would overflow the painter's fixed-point clipping.
        const QRectF around(-dev->width(), -dev->height(), 3.0 * dev->width(), 3.0 * dev->height());
        if (!around.contains(shown.controlPointRect())) {
            QPainterPath device;
            device.addRect(around);
            shown = shown.intersected(device);
        }
    }
    const QTransform was = p.worldTransform();
    p.resetTransform();
    p.setClipPath(shown, Qt::IntersectClip);
    p.setWorldTransform(was);
}

QTransform SwfRenderer::stageTransform(const SwfMovie &movie, const QRectF &target)
{
    const QRectF stage = movie.frameRect;
    if (stage.width() <= 0 || stage.height() <= 0 || target.isEmpty())
        return QTransform::fromTranslate(target.left(), target.top())
            .scale(1 / double(SwfTwipsPerPixel), 1 / double(SwfTwipsPerPixel));
    const double s = qMin(target.width() / stage.width(), target.height() / stage.height());
    const double ox = target.left() + (target.width() - stage.width() * s) / 2;
    const double oy = target.top() + (target.height() - stage.height() * s) / 2;
    return QTransform(s, 0, 0, s, ox - stage.left() * s, oy - stage.top() * s);
}

bool SwfRenderer::renderStage(QPainter &p, const SwfTimelineInstance &root, const QRectF &target,
                              const QColor &background, const QVector<const SwfTimelineInstance *> &levels,
                              const SwfDisplayItem *rootItem, const QVector<QRect> *boxes)
{
    m_blendedOnStage = false;
    m_coverPicture = coversExactly(p) ? static_cast<QImage *>(p.device()) : nullptr;
    const QTransform toDevice = p.deviceTransform();
    // Asked before the boxes clip the painter: the kept fills are put down
    // under the boxes' clip as they would be without it.
    const bool keepsFills = m_drawnFills && SwfDrawnFills::suits(p);
    if (keepsFills) {
        m_drawnFills->beginFrame(QSize(p.device()->width(), p.device()->height()), target);
        m_fillsStage = p.device();
        m_clipsOver = 0;
    }
    if (!boxes) {
        m_coverClip = m_coverPicture ? wholePixels(target, toDevice, m_coverPicture->rect()) : QRect();
        drawStage(p, root, target, background, levels, rootItem);
    } else {
        for (const QRect &box : *boxes) {
            p.save();
            p.setClipRect(box);
            m_box = box;
            m_coverClip = m_coverPicture ? wholePixels(target, toDevice, m_coverPicture->rect())
                                               & wholePixels(box, toDevice, m_coverPicture->rect())
                                         : QRect();
            drawStage(p, root, target, background, levels, rootItem);
            m_box.reset();
            p.restore();
        }
    }
    m_coverPicture = nullptr;
    m_coverClip = QRect();
    if (keepsFills) {
        m_drawnFills->endFrame(boxes);
        m_fillsStage = nullptr;
    }
    return !m_blendedOnStage;
}

void SwfRenderer::drawStage(QPainter &p, const SwfTimelineInstance &root, const QRectF &target,
                            const QColor &background, const QVector<const SwfTimelineInstance *> &levels,
                            const SwfDisplayItem *rootItem)
{
    p.save();
    const QTransform base = p.worldTransform();
    p.fillRect(target, background);
    p.setClipRect(target, Qt::IntersectClip);
    const QTransform m = stageTransform(m_stage, target) * base;
    m_stageTransform = m;
    m_deviceArea = base.mapRect(target).toAlignedRect();
    const std::optional<QRectF> rootScroll = rootItem ? rootItem->scrollRectDrawn() : std::nullopt;
    // The root's content, moved by its scroll rect, in the stage's twips.
    m_rootMatrix = rootItem ? SwfDisplayTransform::scrollShift(rootScroll) * rootItem->matrix : QTransform();
    m_stageScale = scaleOf(m) * SwfTwipsPerPixel;
    p.setRenderHint(QPainter::Antialiasing, m_high);
    p.setRenderHint(QPainter::TextAntialiasing, m_high);
    if (!rootItem)
        drawList(p, root, m, SwfCxForm(), 0, false);
    else if (rootItem->visible) {
        p.save();
        const QRect unclipped = m_coverClip;
        if (rootScroll) {
            clipToScrollWindow(p, *rootScroll, rootItem->matrix * m);
            m_coverClip = QRect(); // the window's pixels are the painter's to work out
        }
        drawList(p, root, m_rootMatrix * m, rootItem->cx, 0, false);
        m_coverClip = unclipped;
        p.restore();
    }
    for (const SwfTimelineInstance *level : levels)
        drawList(p, *level, m, SwfCxForm(), 0, false);
    p.restore();
}

void SwfRenderer::drawList(QPainter &p, const SwfTimelineInstance &list, const QTransform &m, const SwfCxForm &cx,
                           int nesting, bool inLayer)
{
    if (nesting > SwfInstanceBudget::MaxNesting)
        return;
    // A movie loaded into a clip draws with its own characters.
    struct MovieScope {
        const SwfMovie *&current;
        const SwfMovie *outer;
        ~MovieScope() { current = outer; }
    } scope{m_movie, std::exchange(m_movie, &list.movie())};
    if (list.drawing && !list.drawing->empty())
        drawGeometry(p, list.drawing->geometry(), m, cx);
    if (list.bitmap && !list.bitmap->isNull())
        drawAttachedBitmap(p, list, m, cx);
    struct Mask {
        int clipDepth;
        QPainterPath path;
    };
    QVector<Mask> masks;
    for (const auto &[depth, item] : list.items) {
        while (!masks.isEmpty() && masks.last().clipDepth < depth)
            masks.removeLast();
        if (item.clipDepth > 0) {
            Mask mk{item.clipDepth, QPainterPath()};
            mk.path.setFillRule(Qt::WindingFill);
            addClipPath(mk.path, item, m, nesting);
            masks.push_back(mk);
            continue;
        }
        if (!item.visible)
            continue; // hidden by a script
        if ((item.children && item.children->maskee) || (item.textField && item.textField->maskee))
            continue; // the mask of another clip is not drawn itself
        // Drawing one box again: what lies wholly outside it is left as it is.
        if (m_box && nesting == 0 && item.character && item.character->kind == SwfCharacter::Shape) {
            const auto reach = SwfDrawnFrame::reachOf(*static_cast<const SwfShapeChar *>(item.character));
            if (reach && !SwfDrawnFrame::deviceBox(*reach, item.matrix * m).intersects(*m_box))
                continue;
        }
        QPainterPath shownThrough; // left unmade for the many items no script masks
        bool scriptMasked = false;
        if (item.children && (item.children->masker || item.children->fieldMasker))
            shownThrough.setFillRule(Qt::WindingFill);
        if (item.children && item.children->masker) {
            const SwfTimelineInstance &mask = *item.children->masker;
            scriptMasked = !mask.leaving() && scriptMaskPath(mask.parent, mask.owner, shownThrough);
        } else if (item.children && item.children->fieldMasker) {
            const SwfTextField &mask = *item.children->fieldMasker;
            scriptMasked = !(mask.parent && mask.parent->leaving())
                           && scriptMaskPath(mask.parent, mask.item, shownThrough);
        }
        if (masks.isEmpty() && !scriptMasked) {
            drawItem(p, item, m, cx, nesting, inLayer);
            continue;
        }
        p.save();
        p.resetTransform();
        for (const Mask &mk : masks)
            p.setClipPath(mk.path, Qt::IntersectClip);
        if (scriptMasked)
            p.setClipPath(shownThrough, Qt::IntersectClip);
        ++m_clipsOver;
        drawItem(p, item, m, cx, nesting, inLayer);
        --m_clipsOver;
        p.restore();
    }
}

QRectF SwfRenderer::boundsOf(const SwfDisplayItem &item, const QTransform &m, int nesting) const
{
    if (!item.character || nesting > SwfInstanceBudget::MaxNesting)
        return {};
    QRectF local;
    const SwfCharacter *c = item.character;
    switch (c->kind) {
    case SwfCharacter::Shape:
        local = static_cast<const SwfShapeChar *>(c)->shape.bounds;
        break;
    case SwfCharacter::Morph:
        local = static_cast<const SwfMorphChar *>(c)->boundsAt(item.ratio);
        break;
    case SwfCharacter::Text:
        local = static_cast<const SwfTextChar *>(c)->bounds;
        break;
    case SwfCharacter::EditText:
        local = static_cast<const SwfEditTextChar *>(c)->bounds;
        break;
    case SwfCharacter::Sprite:
    case SwfCharacter::Button: {
        // A scroll rect's window stands for all the clip holds, whatever lies in it.
        if (const std::optional<QRectF> scroll = drawnScrollRect(item))
            return m.mapRect(SwfDisplayTransform::scrollWindow(*scroll));
        QRectF all;
        if (item.children && item.children->drawing && !item.children->drawing->empty())
            all = m.mapRect(item.children->drawing->bounds());
        if (item.children && item.children->bitmap && !item.children->bitmap->isNull())
            all |= m.mapRect(QRectF(QPointF(0, 0), QSizeF(item.children->bitmap->size()) * SwfTwipsPerPixel));
        if (item.children)
            for (const auto &[d, child] : item.children->items) {
                const QRectF b = boundsOf(child, child.matrix * m, nesting + 1);
                if (!b.isEmpty())
                    all = all.isEmpty() ? b : all.united(b);
            }
        return all;
    }
    default:
        break;
    }
    return local.isEmpty() ? QRectF() : m.mapRect(local);
}

bool SwfRenderer::scriptMaskPath(const SwfTimelineInstance *holder, const SwfDisplayItem *mask,
                                 QPainterPath &out) const
{
    if (!mask || !holder)
        return false;
    // The mask's parent's transform to the device: the matrices up to the
    // root (or a level), then the stage's.
    QTransform parent;
    const SwfTimelineInstance *c = holder;
    int n = 0;
    for (; c->parent && c->owner && n <= SwfInstanceBudget::MaxNesting; c = c->parent, ++n)
        parent = parent * SwfDisplayTransform::scrollShift(drawnScrollRect(*c->owner)) * c->owner->matrix;
    if (c->parent)
        return false; // deeper than any clip is drawn
    parent = parent * (c->level == 0 ? m_rootMatrix * m_stageTransform : m_stageTransform);
    addClipPath(out, *mask, parent, 0);
    return true;
}

void SwfRenderer::drawItem(QPainter &p, const SwfDisplayItem &item, const QTransform &parent, const SwfCxForm &pcx,
                           int nesting, bool inLayer)
{
    if (!item.character)
        return;
    const QTransform m = item.matrix * parent;
    const SwfCxForm cx = pcx.after(item.cx);
    // Alpha and erase act on the layer that encloses them; with none they
    // have nothing to act on, and the item leaves no mark.
    if ((item.blendMode == BlendAlpha || item.blendMode == BlendErase) && !inLayer)
        return;
    // A scroll rect cuts the clip as it is put on what lies below: after its
    // filters and whatever it is blended or masked with.
    const std::optional<QRectF> scroll = drawnScrollRect(item);
    struct Clipped {
        QPainter &p;
        int &clipsOver;
        bool on;
        ~Clipped()
        {
            if (on) {
                --clipsOver;
                p.restore();
            }
        }
    } clipped{p, m_clipsOver, bool(scroll)};
    if (scroll) {
        p.save();
        clipToScrollWindow(p, *scroll, m);
        ++m_clipsOver;
    }
    if (item.opaqueBackground) {
        // Its whole upright box is filled first, the colour as it was set.
        const QRectF b = boundsOf(item, m, nesting);
        // On whole device pixels, as the player clears it.
        const QRectF box(QPointF(std::round(b.left()), std::round(b.top())),
                         QPointF(std::round(b.right()), std::round(b.bottom())));
        if (!box.isEmpty()) {
            p.save();
            p.resetTransform();
            p.fillRect(box, QColor::fromRgb(QRgb(0xFF000000u | *item.opaqueBackground)));
            p.restore();
        }
    }
    bool known = false;
    const QPainter::CompositionMode mode = blendMode(item.blendMode, inLayer, &known);
    bool layered = (known && item.blendMode >= 2) || !item.filters.isEmpty();
    QPaintDevice *dev = p.device();
    if (layered && m_layersLeft <= 0)
        layered = false; // a hostile tree of filtered clips draws plainly past the budget
    if (!layered || !dev || dev->width() <= 0 || dev->height() <= 0) {
        drawContent(p, item, m, cx, nesting, inLayer);
        return;
    }
    // At the device's own resolution: on a screen of more device pixels
    // than pixels a layer of the widget's size would be drawn enlarged.
    // Images and pixmaps measure in device pixels, widgets in pixels.
    const qreal ratio = std::max<qreal>(1, dev->devicePixelRatio());
    const bool inDevicePixels = dev->devType() == QInternal::Image || dev->devType() == QInternal::Pixmap;
    const QSize layerSize = inDevicePixels ? QSize(dev->width(), dev->height())
                                           : QSize(qCeil(dev->width() * ratio), qCeil(dev->height() * ratio));
    QImage layer(layerSize, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) {
        drawContent(p, item, m, cx, nesting, inLayer);
        return;
    }
    layer.setDevicePixelRatio(ratio);
    --m_layersLeft;
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHints(p.renderHints());
        drawContent(lp, item, m, cx, nesting, true);
    }
    if (!item.filters.isEmpty())
        SwfFilters::apply(layer, item.filters, m_stageScale * ratio); // distances in device pixels
    p.save();
    p.resetTransform();
    if (!inLayer && (mode != QPainter::CompositionMode_SourceOver || item.blendMode == 9 || item.blendMode == 10))
        m_blendedOnStage = true;
    if (item.blendMode == 9 || item.blendMode == 10) {
        // No painter mode for these: difference with white inverts.
        QImage white(layer.size(), QImage::Format_ARGB32_Premultiplied);
        white.setDevicePixelRatio(ratio);
        white.fill(Qt::white);
        if (item.blendMode == 10) { // invert where the item covers
            for (int y = 0; y < layer.height(); ++y) {
                QRgb *line = reinterpret_cast<QRgb *>(layer.scanLine(y));
                for (int x = 0; x < layer.width(); ++x) {
                    const int a = qAlpha(line[x]);
                    line[x] = qRgba(a, a, a, a);
                }
            }
            p.setCompositionMode(QPainter::CompositionMode_Difference);
            p.drawImage(0, 0, layer);
        } else { // subtract: invert, add, invert back gives max(0, below - item)
            p.setCompositionMode(QPainter::CompositionMode_Difference);
            p.drawImage(0, 0, white);
            p.setCompositionMode(QPainter::CompositionMode_Plus);
            p.drawImage(0, 0, layer);
            p.setCompositionMode(QPainter::CompositionMode_Difference);
            p.drawImage(0, 0, white);
        }
    } else {
        if (item.blendMode == BlendAlpha) {
            // The item's alpha replaces the layer's only over the item's own
            // box; beyond it the layer stays as it is.
            const QRect box = coveredBox(layer);
            if (box.isEmpty()) {
                p.restore();
                return;
            }
            p.setClipRect(QRectF(QPointF(box.topLeft()) / ratio, QSizeF(box.size()) / ratio), Qt::IntersectClip);
        }
        p.setCompositionMode(mode);
        p.drawImage(0, 0, layer);
    }
    p.restore();
}

void SwfRenderer::drawItemContent(QPainter &p, const SwfDisplayItem &item, const QTransform &m, const SwfCxForm &cx)
{
    drawContent(p, item, m, cx, 0, false);
}

void SwfRenderer::drawContent(QPainter &p, const SwfDisplayItem &item, const QTransform &m, const SwfCxForm &cx,
                              int nesting, bool inLayer)
{
    const SwfCharacter *c = item.character;
    switch (c->kind) {
    case SwfCharacter::Shape:
        drawGeometry(p, static_cast<const SwfShapeChar *>(c)->geometry, m, cx);
        break;
    case SwfCharacter::Morph:
        drawGeometry(p, static_cast<const SwfMorphChar *>(c)->at(item.ratio), m, cx);
        break;
    case SwfCharacter::Text:
        drawText(p, *static_cast<const SwfTextChar *>(c), m, cx);
        break;
    case SwfCharacter::EditText:
        if (item.textField)
            drawTextField(p, *item.textField, m, cx);
        else
            drawEditText(p, *static_cast<const SwfEditTextChar *>(c), m, cx);
        break;
    case SwfCharacter::Sprite:
        if (!item.children)
            break;
        if (const std::optional<QRectF> scroll = drawnScrollRect(item)) // its content moved, no scaling grid
            drawList(p, *item.children, SwfDisplayTransform::scrollShift(scroll) * m, cx, nesting + 1, inLayer);
        else if (!drawNineSlice(p, item, m, cx, nesting))
            drawList(p, *item.children, m, cx, nesting + 1, inLayer);
        break;
    case SwfCharacter::Button:
        if (item.children)
            drawList(p, *item.children, m, cx, nesting + 1, inLayer);
        break;
    case SwfCharacter::Video:
        drawVideo(p, item, m, cx); // SwfRendererVideo.cpp
        break;
    default:
        break;
    }
}

namespace {

// The corners of a stroke whose miter reaches further than `factor` widths
// beyond the corner: the pen draws those with a bevel (its limit counts
// half widths), and this is what lies between that bevel and the square cut
// a line style makes at its factor.
// An opaque stroke takes the bevel's triangle in as well, so that no seam
// shows along the bevel.
QPainterPath cutMiters(const QPainterPath &path, double width, double factor, bool opaque)
{
    QPainterPath out;
    const double half = width / 2, cut = factor * width;
    auto unit = [](QPointF v) {
        const double l = std::hypot(v.x(), v.y());
        return l > 0 ? v / l : QPointF();
    };
    auto dot = [](QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); };
    auto corner = [&](QPointF at, QPointF a, QPointF b) {
        if (a.isNull() || b.isNull())
            return;
        const double cosTurn = dot(a, b);
        if (cosTurn <= -1 + 1e-9)
            return; // turning straight back: no miter to cut
        const double ratio = std::sqrt(2 / (1 + cosTurn));
        if (half * ratio <= cut)
            return;
        const QPointF m = unit(a - b); // from the corner to the miter's tip
        QPointF na(-a.y(), a.x()), nb(-b.y(), b.x());
        if (dot(na, m) < 0)
            na = -na;
        if (dot(nb, m) < 0)
            nb = -nb;
        const QPointF c1 = at + na * half, c2 = at + nb * half;
        const double along = dot(a, m);
        if (along <= 0)
            return;
        const double t = (cut - dot(c1 - at, m)) / along;
        QPolygonF piece{c1, c1 + a * t, c2 - b * t, c2};
        if (opaque)
            piece << at;
        out.addPolygon(piece);
        out.closeSubpath();
    };
    QPointF prev, inDir;
    bool haveIn = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF pt(e.x, e.y);
        if (e.type == QPainterPath::MoveToElement) {
            haveIn = false;
            prev = pt;
            continue;
        }
        QPointF startDir, endDir, to;
        if (e.type == QPainterPath::LineToElement) {
            to = pt;
            startDir = endDir = unit(to - prev);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            const QPointF c1 = pt, c2(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
            to = QPointF(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
            startDir = unit(c1 != prev ? c1 - prev : c2 != prev ? c2 - prev : to - prev);
            endDir = unit(to != c2 ? to - c2 : to != c1 ? to - c1 : to - prev);
            i += 2;
        } else {
            continue;
        }
        if (startDir.isNull())
            continue;
        if (haveIn)
            corner(prev, inDir, startDir);
        inDir = endDir;
        haveIn = true;
        prev = to;
    }
    return out;
}

// Maps one axis of a nine-slice sprite: the ends keep their size, the middle
// takes what the scale leaves.
struct SliceAxis {
    double lo, hi, cutLo, cutHi; // bounds and the grid's edges, sprite twips
    double scale;
    double middle; // the middle's scale
    double map(double v) const
    {
        if (v <= cutLo)
            return lo * scale + (v - lo);
        if (v >= cutHi)
            return hi * scale - (hi - v);
        return lo * scale + (cutLo - lo) + (v - cutLo) * middle;
    }
};

QPainterPath mapPath(const QPainterPath &path, const SliceAxis &ax, const SliceAxis &ay)
{
    QPainterPath out = path;
    for (int i = 0; i < out.elementCount(); ++i) {
        const QPainterPath::Element e = out.elementAt(i);
        out.setElementPositionAt(i, ax.map(e.x), ay.map(e.y));
    }
    return out;
}

} // namespace

bool SwfRenderer::drawNineSlice(QPainter &p, const SwfDisplayItem &item, const QTransform &m, const SwfCxForm &cx,
                                int nesting)
{
    const QRectF grid = item.scalingGrid();
    const QTransform &im = item.matrix;
    if (grid.width() <= 0 || grid.height() <= 0 || im.m12() != 0 || im.m21() != 0 || im.m11() <= 0 || im.m22() <= 0
        || (im.m11() == 1 && im.m22() == 1) || !im.isInvertible())
        return false;
    // The grid cuts the bounds of the sprite's own shapes.
    auto geometryOf = [](const SwfDisplayItem &child) -> const SwfGeometry * {
        if (!child.character)
            return nullptr;
        if (child.character->kind == SwfCharacter::Shape)
            return &static_cast<const SwfShapeChar *>(child.character)->geometry;
        if (child.character->kind == SwfCharacter::Morph)
            return &static_cast<const SwfMorphChar *>(child.character)->at(child.ratio);
        return nullptr;
    };
    QRectF bounds;
    for (const auto &[d, child] : item.children->items)
        if (const SwfGeometry *g = geometryOf(child))
            bounds |= child.matrix.mapRect(g->bounds);
    if (bounds.isEmpty() || grid.left() < bounds.left() || grid.right() > bounds.right()
        || grid.top() < bounds.top() || grid.bottom() > bounds.bottom())
        return false;
    auto axis = [](double lo, double hi, double cutLo, double cutHi, double scale) {
        const double ends = (cutLo - lo) + (hi - cutHi);
        const double middle = qMax(0.0, ((hi - lo) * scale - ends) / (cutHi - cutLo));
        return SliceAxis{lo, hi, cutLo, cutHi, scale, middle};
    };
    const SliceAxis ax = axis(bounds.left(), bounds.right(), grid.left(), grid.right(), im.m11());
    const SliceAxis ay = axis(bounds.top(), bounds.bottom(), grid.top(), grid.bottom(), im.m22());
    const QTransform parent = im.inverted() * m;
    const QTransform placed = QTransform::fromTranslate(im.dx(), im.dy()) * parent;
    const QTransform scale = QTransform::fromScale(im.m11(), im.m22());
    for (const auto &[d, child] : item.children->items) {
        if (child.clipDepth > 0)
            continue;
        const SwfGeometry *g = geometryOf(child);
        if (!g) { // other content scales as usual
            drawItem(p, child, m, cx, nesting + 1, false);
            continue;
        }
        SwfGeometry sliced = *g;
        for (auto &layer : sliced.layers) {
            for (auto &path : layer.fillPaths)
                path = mapPath(child.matrix.map(path), ax, ay);
            for (auto &path : layer.linePaths)
                path = mapPath(child.matrix.map(path), ax, ay);
            for (auto &f : layer.styles.fills)
                f.matrix = f.matrix * child.matrix * scale;
            layer.findFillRects();
        }
        drawGeometry(p, sliced, placed, cx.after(child.cx));
    }
    return true;
}

QImage SwfRenderer::transformedBitmap(const SwfFillStyle &f, const SwfCxForm &cx) const
{
    const auto *b = f.pixels ? nullptr : m_movie->characterAs<SwfBitmapChar>(f.bitmapId, SwfCharacter::Bitmap);
    const QImage *image = f.pixels ? f.pixels.get() : b ? &b->image : nullptr;
    if (!image || image->isNull())
        return QImage();
    if (cx.isIdentity())
        return *image;
    QImage img = image->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = cx.apply(QColor::fromRgba(line[x])).rgba();
    }
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QBrush SwfRenderer::fillBrush(const SwfFillStyle &f, const SwfCxForm &cx, bool *smooth) const
{
    *smooth = false;
    if (f.isGradient()) {
        const auto &stops = f.gradient.stops;
        if (stops.isEmpty())
            return QBrush();
        if (stops.size() == 1)
            return QBrush(cx.apply(stops.first().color));
        // The painter runs through the player's own ramp of colours, so
        // that stops sharing a ratio, out of order or in linear light come
        // out as the player works them out, each entry flat over its 256th.
        SwfGradientRamp::Colours ramp = SwfGradientRamp::colours(f.gradient);
        for (QColor &c : ramp)
            c = cx.apply(c);
        QGradient g;
        if (f.type == SwfFillStyle::Linear) {
            g = QLinearGradient(-16384, 0, 16384, 0);
        } else {
            constexpr double Limit = SwfGradientRamp::FocalLimit;
            const double focal = f.type == SwfFillStyle::Focal ? std::clamp(f.gradient.focal, -Limit, Limit) : 0;
            g = QRadialGradient(QPointF(0, 0), 16384, QPointF(focal * 16384, 0));
        }
        g.setStops(SwfGradientRamp::steppedStops(ramp));
        // Stops blend colour and alpha each on its own, not premultiplied:
        // between an opaque stop and a faint one the colour moves at the
        // same pace as the alpha, as in other SWF players.
        g.setInterpolationMode(QGradient::ComponentInterpolation);
        g.setSpread(f.gradient.spread == 1   ? QGradient::ReflectSpread
                    : f.gradient.spread == 2 ? QGradient::RepeatSpread
                                             : QGradient::PadSpread);
        QBrush b(g);
        b.setTransform(f.matrix);
        return b;
    }
    if (f.isBitmap()) {
        const QImage img = transformedBitmap(f, cx);
        if (img.isNull())
            return QBrush();
        *smooth = f.type == SwfFillStyle::BitmapRepeat || f.type == SwfFillStyle::BitmapClip;
        QBrush b(img);
        b.setTransform(f.matrix);
        return b;
    }
    return QBrush(cx.apply(f.color));
}

bool SwfRenderer::fillsAsRectangle(const QTransform &m, bool antialiased)
{
    // The same scale both ways as well: the painter fills a rectangle
    // stretched more one way than the other as a path anyway.
    const bool straight = m.m12() == 0 && m.m21() == 0 && std::abs(m.m11()) == std::abs(m.m22());
    const bool quarterTurn = m.m11() == 0 && m.m22() == 0 && std::abs(m.m12()) == std::abs(m.m21());
    const bool affine = m.m13() == 0 && m.m23() == 0 && m.m33() == 1;
    return antialiased && (straight || quarterTurn) && affine;
}

bool SwfRenderer::coversExactly(const QPainter &p)
{
    const QPaintDevice *device = p.device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const auto *image = static_cast<const QImage *>(device);
    return image->format() == QImage::Format_ARGB32_Premultiplied && !p.hasClipping() && p.opacity() == 1
           && p.compositionMode() == QPainter::CompositionMode_SourceOver
           && p.deviceTransform().type() <= QTransform::TxScale;
}

void SwfRenderer::drawGeometry(QPainter &p, const SwfGeometry &g, const QTransform &m, const SwfCxForm &cx)
{
    const double s = scaleOf(m);
    p.setWorldTransform(m);
    p.setPen(Qt::NoPen);
    // Straight onto the stage picture under the clips of whole pixels
    // alone: a solid fill of a convex outline of straight edges is filled
    // by its exact cover of each pixel, which strays less from the outline
    // than the painter's rasteriser and costs less than it.
    const bool byCover = m_coverPicture && p.device() == m_coverPicture && m_clipsOver == 0
                         && !m_coverClip.isEmpty() && p.opacity() == 1
                         && p.compositionMode() == QPainter::CompositionMode_SourceOver
                         && p.testRenderHint(QPainter::Antialiasing);
    const QTransform toDevice = byCover ? p.deviceTransform() : QTransform();
    SwfCoverageFill::Outline outline;
    // The transform the fills are drawn under (no painter here sets a view
    // of its own, so that is m).
    const bool asRectangles = fillsAsRectangle(p.viewTransformEnabled() ? p.combinedTransform() : m,
                                               p.testRenderHint(QPainter::Antialiasing));
    // Straight onto the stage picture under no clip but the stage's and in
    // the plain mode: a solid fill may come from the last frame's.
    SwfDrawnFills *kept = m_drawnFills && p.device() == m_fillsStage && m_clipsOver == 0 && p.opacity() == 1
                                  && p.compositionMode() == QPainter::CompositionMode_SourceOver
                              ? m_drawnFills
                              : nullptr;
    for (const auto &layer : g.layers) {
        auto rect = layer.fillRects.cbegin(); // the next fill path that is a rectangle
        for (int i = 1; i < layer.fillPaths.size(); ++i) {
            const QPainterPath &path = layer.fillPaths[i];
            if (path.isEmpty())
                continue;
            while (rect != layer.fillRects.cend() && rect->style < i)
                ++rect;
            const bool isRect = rect != layer.fillRects.cend() && rect->style == i;
            const SwfFillStyle &f = layer.styles.fills[i - 1];
            bool smooth = false;
            const bool clipped = f.type == SwfFillStyle::BitmapClip || f.type == SwfFillStyle::BitmapClipHard;
            if (clipped) {
                const QImage img = transformedBitmap(f, cx);
                if (img.isNull())
                    continue;
                p.save();
                p.setClipPath(path, Qt::IntersectClip);
                p.setRenderHint(QPainter::SmoothPixmapTransform, m_high && f.type == SwfFillStyle::BitmapClip);
                p.setWorldTransform(f.matrix * m);
                p.drawImage(0, 0, img);
                p.restore();
                continue;
            }
            const QBrush b = fillBrush(f, cx, &smooth);
            if (b.style() == Qt::NoBrush)
                continue;
            p.setRenderHint(QPainter::SmoothPixmapTransform, m_high && smooth);
            if (asRectangles && isRect) {
                p.fillRect(rect->rect, b);
            } else if (byCover && b.style() == Qt::SolidPattern
                       && SwfCoverageFill::convexOutline(path, toDevice, outline)) {
                m_coverage.fill(*m_coverPicture, m_coverClip, outline, premultipliedOf(b.color()));
            } else if (!(kept && b.style() == Qt::SolidPattern && kept->fill(p, path, m, b.color()))) {
                p.fillPath(path, b);
            }
        }
        for (int i = 1; i < layer.linePaths.size(); ++i) {
            const QPainterPath &path = layer.linePaths[i];
            if (path.isEmpty())
                continue;
            const SwfLineStyle &l = layer.styles.lines[i - 1];
            bool smooth = false;
            QBrush brush = l.hasFill ? fillBrush(l.fill, cx, &smooth) : QBrush(cx.apply(l.color));
            double w = l.width;
            if (l.noHScale || l.noVScale)
                w = s > 0 ? l.width * (m_stageScale / SwfTwipsPerPixel) / s : l.width;
            QPen pen(brush, w);
            pen.setCapStyle(l.startCap == 1 ? Qt::FlatCap : l.startCap == 2 ? Qt::SquareCap : Qt::RoundCap);
            pen.setJoinStyle(l.join == 1 ? Qt::BevelJoin : l.join == 2 ? Qt::MiterJoin : Qt::RoundJoin);
            // A line style's miter may reach its factor times the width
            // beyond the corner; a longer one is cut off square there. The
            // pen counts half widths, and bevels what goes beyond: the cut
            // pieces are filled on after it.
            const double factor = qMax(1.0, l.miterLimit);
            if (l.join == 2) {
                pen.setJoinStyle(Qt::SvgMiterJoin);
                pen.setMiterLimit(2 * factor);
            }
            if (w * s < 1) { // hairlines and thinner lines show one device pixel wide
                pen.setCosmetic(true);
                pen.setWidthF(1);
            }
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // A line a pixel wide or thinner covers whole pixels, as Flash
            // Player draws it: each of its points goes to the centre of the
            // pixel it falls in (one on a pixel's edge to the pixel after).
            constexpr double ThinLine = 1.5; // device pixels
            if (w * s <= ThinLine) {
                QPainterPath dev = m.map(path);
                auto snap = [](double v) { return std::floor(v) + 0.5; };
                for (int k = 0; k < dev.elementCount(); ++k) {
                    const QPainterPath::Element e = dev.elementAt(k);
                    dev.setElementPositionAt(k, snap(e.x), snap(e.y));
                }
                QPen devPen = pen;
                if (!pen.isCosmetic())
                    devPen.setWidthF(w * s);
                p.setWorldTransform(QTransform());
                p.setPen(devPen);
                p.drawPath(dev);
                p.setWorldTransform(m);
            } else {
                p.drawPath(path);
            }
            p.setPen(Qt::NoPen);
            if (l.join == 2 && !pen.isCosmetic()) {
                const QPainterPath cuts =
                    cutMiters(path, w, factor, brush.style() == Qt::SolidPattern && brush.color().alpha() == 255);
                if (!cuts.isEmpty())
                    p.fillPath(cuts, brush);
            }
        }
    }
}

void SwfRenderer::drawText(QPainter &p, const SwfTextChar &t, const QTransform &m, const SwfCxForm &cx)
{
    const QTransform tm = t.matrix * m;
    p.setPen(Qt::NoPen);
    for (const auto &run : t.runs) {
        const auto *font = m_movie->characterAs<SwfFontChar>(run.fontId, SwfCharacter::Font);
        if (!font)
            continue;
        const double k = run.height / font->emSize();
        const QBrush brush(cx.apply(run.color));
        double x = run.x;
        QFont device; // for fonts without outlines: their codes in a device font
        bool haveDevice = false;
        for (const auto &g : run.glyphs) {
            if (g.index >= 0 && g.index < font->glyphs.size() && !font->glyphs[g.index].isEmpty()) {
                p.setWorldTransform(QTransform(k, 0, 0, k, x, run.y) * tm);
                p.fillPath(font->glyphs[g.index], brush);
            } else if (g.index >= 0 && g.index < font->codes.size() && font->codes[g.index] > ' ') {
                if (!haveDevice) {
                    device = QFont(SwfTextLayout::deviceFamily(font->name));
                    device.setPixelSize(qMax(1, int(run.height)));
                    device.setBold(font->bold);
                    device.setItalic(font->italic);
                    haveDevice = true;
                }
                p.setWorldTransform(tm);
                p.setFont(device);
                p.setPen(brush.color());
                p.drawText(QPointF(x, run.y), QString(QChar(font->codes[g.index])));
                p.setPen(Qt::NoPen);
            }
            x += g.advance;
        }
    }
}

QRect SwfRenderer::fieldPixels(const QRectF &bounds, const QTransform &m)
{
    const QRectF d = m.mapRect(bounds);
    auto snap = [](double v) {
        // Far off the picture a box needs no more than to stay off it.
        const double farOff = double(1 << 24);
        return std::isnan(v) ? 0 : int(std::floor(std::clamp(v, -farOff, farOff) + 0.5));
    };
    const int x0 = snap(d.left()), y0 = snap(d.top());
    return QRect(x0, y0, snap(d.right()) - x0, snap(d.bottom()) - y0);
}

void SwfRenderer::drawFieldBox(QPainter &p, const QRectF &bounds, const QTransform &m, const QColor &border,
                               const QColor &background)
{
    const bool square = m.m12() == 0 && m.m21() == 0 && m.m11() > 0 && m.m22() > 0 && m.isAffine();
    if (!square) { // turned or sheared: the box as a path, the frame a hairline just inside it
        const double half = 0.5 / qMax(1e-9, scaleOf(m));
        p.setPen(border.isValid() ? QPen(border, 0) : QPen(Qt::NoPen));
        p.setBrush(background.isValid() ? QBrush(background) : QBrush(Qt::NoBrush));
        p.drawRect(bounds.adjusted(half, half, -half, -half));
        return;
    }
    // On the pixels: the box's edges snap to the nearest pixel edges, the
    // background fills the pixels between them, and the frame is a pixel
    // line along the top and left edges and just past the bottom and right
    // ones. Over a background the frame leaves out the bottom right corner;
    // a frame alone is closed.
    const QRect box = fieldPixels(bounds, m);
    p.save();
    p.resetTransform();
    if (background.isValid() && !box.isEmpty())
        p.fillRect(box, background);
    if (border.isValid() && box.width() >= 0 && box.height() >= 0) {
        const int x0 = box.left(), y0 = box.top(), w = box.width(), h = box.height();
        const int corner = background.isValid() ? 0 : 1;
        p.fillRect(QRect(x0, y0, w + 1, 1), border);
        p.fillRect(QRect(x0, y0 + h, w + corner, 1), border);
        p.fillRect(QRect(x0, y0, 1, h), border);
        p.fillRect(QRect(x0 + w, y0, 1, h), border);
    }
    p.restore();
}

void SwfRenderer::drawEditText(QPainter &p, const SwfEditTextChar &e, const QTransform &m, const SwfCxForm &cx,
                               const QString *shown)
{
    QString text = shown ? *shown : e.initialText;
    if (!shown && !e.variableName.isEmpty() && m_vars) {
        QString name = e.variableName;
        for (const char *prefix : {"_root.", "_level0.", "/:"})
            if (name.startsWith(QLatin1String(prefix)))
                name = name.mid(int(qstrlen(prefix)));
        auto it = m_vars->find(name);
        if (it != m_vars->end())
            text = it.value();
    }
    const auto *font = e.hasFont ? m_movie->characterAs<SwfFontChar>(e.fontId, SwfCharacter::Font) : nullptr;
    const bool device = !e.useOutlines;
    if (device && !deviceTextShows(m))
        return;
    const QTransform placed = device ? uprightAt(m, e.bounds.topLeft()) : m;
    p.save();
    p.setWorldTransform(placed);
    if (e.border)
        drawFieldBox(p, e.bounds, placed, cx.apply(Qt::black), cx.apply(Qt::white));
    p.setClipRect(e.bounds, Qt::IntersectClip);
    SwfTextLayout::draw(p, e, font, text, cx);
    p.restore();
}

void SwfRenderer::drawTextField(QPainter &p, const SwfTextField &t, const QTransform &m, const SwfCxForm &cx)
{
    const SwfEditTextChar &e = t.edit;
    const bool device = !e.useOutlines;
    if (device && !deviceTextShows(m))
        return;
    const QTransform shown = device ? uprightAt(m, e.bounds.topLeft()) : m;
    p.save();
    p.setWorldTransform(shown);
    if (e.border || t.background)
        drawFieldBox(p, e.bounds, shown, e.border ? cx.apply(QColor::fromRgb(t.borderColor)) : QColor(),
                     t.background ? cx.apply(QColor::fromRgb(t.backgroundColor)) : QColor());
    // The text is cut at the box's top and bottom, and at its gutters on
    // the left and right.
    p.setClipRect(e.bounds.adjusted(SwfTextField::Gutter, 0, -SwfTextField::Gutter, 0), Qt::IntersectClip);
    SwfTextLayout::drawField(p, t, cx);
    p.restore();
}

namespace {

// The pixels of a picture drawn for masking that it covers (at least half
// of each), as rectangles at `at` in device coordinates: a pixel row's runs,
// each grown down over the rows below that have the same run.
QPainterPath coveredPixels(const QImage &stencil, const QPoint &at)
{
    constexpr int HalfCovered = 128;
    struct Run {
        int left, right, top;
    };
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    QVector<Run> open, next;
    auto close = [&](const Run &r, int bottom) {
        out.addRect(QRect(at.x() + r.left, at.y() + r.top, r.right - r.left, bottom - r.top));
    };
    for (int y = 0; y <= stencil.height(); ++y) {
        next.clear();
        if (y < stencil.height()) {
            const QRgb *line = reinterpret_cast<const QRgb *>(stencil.constScanLine(y));
            for (int x = 0; x < stencil.width();) {
                if (qAlpha(line[x]) < HalfCovered) {
                    ++x;
                    continue;
                }
                const int left = x;
                while (x < stencil.width() && qAlpha(line[x]) >= HalfCovered)
                    ++x;
                next.push_back({left, x, y});
            }
        }
        // A run the row above had goes on; the others end there.
        int j = 0;
        for (const Run &r : open) {
            while (j < next.size() && next[j].left < r.left)
                ++j;
            if (j < next.size() && next[j].left == r.left && next[j].right == r.right)
                next[j].top = r.top;
            else
                close(r, y);
        }
        std::swap(open, next);
    }
    return out;
}

} // namespace

void SwfRenderer::addFieldClipPath(QPainterPath &out, const SwfDisplayItem &item, const QTransform &m) const
{
    const auto *definition = static_cast<const SwfEditTextChar *>(item.character);
    const SwfTextField *field = item.textField.get();
    const SwfEditTextChar &e = field ? field->edit : *definition;
    const bool device = !e.useOutlines;
    if (device && !deviceTextShows(m))
        return; // it draws nothing, and so masks all away
    const QTransform placed = device ? uprightAt(m, e.bounds.topLeft()) : m;
    if (!field) { // a definition alone, as the authoring preview shows it: its box
        QPainterPath r;
        r.addRect(e.bounds);
        out.addPath(placed.map(r));
        return;
    }
    // What the glyphs may cover: the box, the lines' whole width past it, and
    // room round them for glyphs reaching past their advance.
    double lineHeight = 0;
    for (const SwfTextLine &l : field->lines())
        lineHeight = std::max(lineHeight, l.height());
    const double reach = lineHeight + SwfTextField::Gutter;
    const QRectF text(e.bounds.left(), e.bounds.top(),
                      std::max(e.bounds.width(), field->textExtentWidth() + 2 * SwfTextField::Gutter),
                      std::max(e.bounds.height(), field->textHeight() + 2 * SwfTextField::Gutter));
    const double scrolled = double(field->hscroll) * SwfTwipsPerPixel; // the lines start this far left of the box
    const QRect area =
        placed.mapRect(text.adjusted(-reach - scrolled, -reach, reach, reach)).toAlignedRect() & m_deviceArea;
    if (area.isEmpty())
        return;
    QImage stencil(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (stencil.isNull())
        return;
    stencil.fill(Qt::transparent);
    {
        // Drawn as the field draws itself, the text not cut at the box; the
        // pixels it covers at least half are the mask's.
        QPainter sp(&stencil);
        sp.setRenderHint(QPainter::Antialiasing, m_high);
        sp.setRenderHint(QPainter::TextAntialiasing, m_high);
        const QTransform toStencil = placed * QTransform::fromTranslate(-area.left(), -area.top());
        sp.setWorldTransform(toStencil);
        if (e.border || field->background)
            drawFieldBox(sp, e.bounds, toStencil, e.border ? QColor(Qt::black) : QColor(),
                         field->background ? QColor(Qt::black) : QColor());
        sp.setWorldTransform(toStencil);
        SwfTextLayout::drawField(sp, *field, SwfCxForm());
    }
    out.addPath(coveredPixels(stencil, area.topLeft()));
}

void SwfRenderer::addClipPath(QPainterPath &out, const SwfDisplayItem &item, const QTransform &parent,
                              int nesting) const
{
    if (!item.character || nesting > SwfInstanceBudget::MaxNesting)
        return;
    const QTransform m = item.matrix * parent;
    auto addGeometry = [&](const SwfGeometry &g) {
        for (const auto &layer : g.layers)
            for (const auto &path : layer.fillPaths)
                if (!path.isEmpty())
                    out.addPath(m.map(path));
    };
    const SwfCharacter *c = item.character;
    switch (c->kind) {
    case SwfCharacter::Shape:
        addGeometry(static_cast<const SwfShapeChar *>(c)->geometry);
        break;
    case SwfCharacter::Morph:
        addGeometry(static_cast<const SwfMorphChar *>(c)->at(item.ratio));
        break;
    case SwfCharacter::Text: {
        const auto *t = static_cast<const SwfTextChar *>(c);
        const QTransform tm = t->matrix * m;
        for (const auto &run : t->runs) {
            const auto *font = m_movie->characterAs<SwfFontChar>(run.fontId, SwfCharacter::Font);
            if (!font)
                continue;
            const double k = run.height / font->emSize();
            double x = run.x;
            for (const auto &g : run.glyphs) {
                if (g.index >= 0 && g.index < font->glyphs.size())
                    out.addPath((QTransform(k, 0, 0, k, x, run.y) * tm).map(font->glyphs[g.index]));
                x += g.advance;
            }
        }
        break;
    }
    case SwfCharacter::EditText:
        addFieldClipPath(out, item, m);
        break;
    case SwfCharacter::Sprite:
    case SwfCharacter::Button: {
        // A clip with a scroll rect masks with what shows in its window.
        const std::optional<QRectF> scroll = drawnScrollRect(item);
        QPainterPath own;
        own.setFillRule(Qt::WindingFill);
        QPainterPath &to = scroll ? own : out;
        const QTransform content = SwfDisplayTransform::scrollShift(scroll) * m;
        if (item.children && item.children->drawing && !item.children->drawing->empty())
            for (const auto &layer : item.children->drawing->geometry().layers) // what scripts drew masks too
                for (const auto &path : layer.fillPaths)
                    if (!path.isEmpty())
                        to.addPath(content.map(path));
        if (item.children)
            for (const auto &[d, child] : item.children->items)
                if (child.clipDepth == 0)
                    addClipPath(to, child, content, nesting + 1);
        if (scroll) {
            QPainterPath window;
            window.addRect(SwfDisplayTransform::scrollWindow(*scroll));
            out.addPath(own.intersected(m.map(window)));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace vantor
