/*
 * Turns the difference between two frames of plain shapes into the few device rectangles that need
 * painting again. changes() has objectsOf() describe the new frame, walks the old and new lists
 * side by side by depth, and gives the boxes of whatever differs to merged(), which joins them or
 * gives up in favour of a whole redraw. The new list then replaces the old, so the picture has to
 * be brought up to each frame asked about, or forget() called.
 */
#include "player/SwfDrawnFrame.h"

#include "player/SwfBlendModes.h"
#include "player/SwfDisplayList.h"
#include "player/SwfDrawing.h"

#include <QtMath>
#include <algorithm>

namespace vantor {

namespace {
// Around an object's box: the antialiased edge and the rasteriser's cells
// at the box's edges stay inside it.
constexpr int BoxMargin = 2;

// Exact on all nine elements: with a tolerance, a very small move would count as none and leave
// stale pixels.
bool sameTransform(const QTransform &a, const QTransform &b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21()
           && a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32()
           && a.m33() == b.m33();
}

// A fill or line of a bitmap shows another character's pixels, which the
// shape's own geometry does not decide.
bool showsBitmap(const SwfFillStyle &f)
{
    // Relies on the order of the enum: every type numbered from BitmapRepeat up counts as a
    // bitmap.
    return f.type >= SwfFillStyle::BitmapRepeat;
}
// A mitred join reaches this many half widths out at most.
constexpr double RoundReach = 1;
constexpr int MiterJoin = 2;
} // namespace

bool SwfDrawnFrame::Stage::operator==(const Stage &o) const
{
    return device == o.device && target == o.target && background == o.background && antialiased == o.antialiased
           && sameTransform(transform, o.transform);
}

bool SwfDrawnFrame::Object::sameAs(const Object &o) const
{
    // Geometry is compared by the address of its shared data, not by content: equal layers in
    // separate buffers merely cost a needless redraw.
    return depth == o.depth && geometry.constData() == o.geometry.constData() && sameTransform(matrix, o.matrix)
           && std::equal(mult, mult + 4, o.mult) && std::equal(add, add + 4, o.add) && clipDepth == o.clipDepth
           && visible == o.visible && cutBy == o.cutBy;
}

QRect SwfDrawnFrame::deviceBox(const QRectF &bounds, const QTransform &m)
{
    // Rounds outwards before the margin is added: a span from 10.3 to 20.6 becomes 10 to 21, then
    // 8 to 23.
    return m.mapRect(bounds).toAlignedRect().adjusted(-BoxMargin, -BoxMargin, BoxMargin, BoxMargin);
}

std::optional<QRectF> SwfDrawnFrame::reachOf(const SwfShapeChar &shape)
{
    double reach = 0; // twips beyond the outlines
    for (const SwfGeometry::Layer &layer : shape.geometry.layers) {
        for (const SwfFillStyle &f : layer.styles.fills)
            if (showsBitmap(f))
                return std::nullopt;
        for (const SwfLineStyle &l : layer.styles.lines) {
            if ((l.hasFill && showsBitmap(l.fill)) || l.noHScale || l.noVScale)
                return std::nullopt;
            // With a width of 40 twips, a mitre limit of 3 reaches 60 twips, while another join
            // reaches about 28.3 through the square cap's factor.
            const double joins = l.join == MiterJoin ? std::max(RoundReach, l.miterLimit) : RoundReach;
            // Square caps reach out by the diagonal of the half width.
            reach = std::max(reach, l.width / 2 * std::max(joins, M_SQRT2));
        }
    }
    QRectF all = shape.geometry.bounds.adjusted(-reach, -reach, reach, reach);
    return shape.shape.bounds.isEmpty() ? all : all.united(shape.shape.bounds);
}

void SwfDrawnFrame::forget()
{
    m_valid = false;
    m_objects.clear();
}

bool SwfDrawnFrame::objectsOf(const SwfTimelineInstance &root, const QTransform &stage, std::vector<Object> &out,
                              const std::vector<Object> &before, bool sameStage)
{
    if ((root.drawing && !root.drawing->empty()) || root.bitmap)
        return false;
    out.reserve(root.items.size());
    // Moves only forward, so both the items and the earlier objects must come in rising depth
    // order.
    auto last = before.cbegin();
    std::vector<std::pair<int, int>> masks; // depth, clip depth
    for (const auto &[depth, item] : root.items) {
        const SwfCharacter *c = item.character;
        if (!c || c->kind != SwfCharacter::Shape || item.children || item.textField || item.video
            || !item.filters.isEmpty() || item.blendMode >= swfblend::Layer || item.opaqueBackground
            || item.scrollRectDrawn())
            return false;
        const auto *shape = static_cast<const SwfShapeChar *>(c);
        if (!item.matrix.isAffine())
            return false;
        // The same geometry is the same shape (the shape cache hands every
        // movie of the same definition the one geometry): its reach is known.
        while (last != before.cend() && last->depth < depth)
            ++last;
        // Empty geometry is never matched, since empty vectors can share a data pointer without
        // being the same shape.
        const Object *was = last != before.cend() && last->depth == depth && !last->geometry.isEmpty() &&
                                    last->geometry.constData() == shape->geometry.layers.constData()
                                ? &*last
                                : nullptr;
        std::optional<QRectF> reach;
        if (was)
            reach = was->reach;
        else
            reach = reachOf(*shape);
        if (!reach)
            return false;
        // Clip depth is inclusive: a lone mask at depth 2 with clip depth 5 cuts depths 3 to 5 and
        // is dropped at 6.
        while (!masks.empty() && masks.back().second < depth)
            masks.pop_back();
        Object o;
        o.depth = depth;
        o.geometry = shape->geometry.layers;
        o.matrix = item.matrix;
        o.reach = *reach;
        std::copy(item.cx.mult, item.cx.mult + 4, o.mult);
        std::copy(item.cx.add, item.cx.add + 4, o.add);
        o.clipDepth = item.clipDepth;
        o.visible = item.visible;
        // A new mask also hides pixels outside its own box, so an object that stood still must
        // count as changed when its masks do.
        for (const auto &mask : masks)
            o.cutBy.push_back(mask.first);
        o.box = was && sameStage && sameTransform(was->matrix, item.matrix) ? was->box
                                                                              : deviceBox(*reach, item.matrix * stage);
        if (item.clipDepth > 0)
            masks.emplace_back(depth, item.clipDepth);
        out.push_back(std::move(o));
    }
    return true;
}

std::optional<QVector<QRect>> SwfDrawnFrame::merged(QVector<QRect> boxes, const QRect &device)
{
    const qint64 most = qint64(device.width()) * device.height() / MaxShareParts;
    qint64 area = 0;
    QRect around;
    for (QRect &b : boxes) {
        // A box wholly off the device becomes null here and adds nothing to the area or to the box
        // around all.
        b &= device;
        area += qint64(b.width()) * b.height();
        around |= b;
    }
    boxes.removeIf([](const QRect &b) { return b.isEmpty(); });
    // Boxes that overlap count twice here: a frame that moved much is
    // drawn whole without working out by how much.
    if (area > most)
        return std::nullopt;
    if (boxes.size() > MaxMerged) {
        if (qint64(around.width()) * around.height() > most)
            return std::nullopt;
        return QVector<QRect>{around};
    }
    // Boxes that overlap become the box around both, until none overlap: each
    // pixel is then drawn once.
    for (bool again = true; again;) {
        // Each join restarts the search, because the grown box may now touch one already passed;
        // it ends because every join removes a box.
        again = false;
        for (qsizetype i = 0; i < boxes.size() && !again; ++i)
            for (qsizetype j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].intersects(boxes[j])) {
                    boxes[i] |= boxes[j];
                    boxes.removeAt(j);
                    again = true;
                    break;
                }
    }
    if (boxes.size() > MaxBoxes)
        boxes = {around};
    // Counted again because joining can add area: two 100 by 100 boxes overlapping by 10 at a
    // corner grow from 20000 to 36100 pixels.
    area = 0;
    for (const QRect &r : boxes)
        area += qint64(r.width()) * r.height();
    if (area > most)
        return std::nullopt;
    return boxes;
}

std::optional<QVector<QRect>> SwfDrawnFrame::changes(const Stage &stage, const SwfTimelineInstance &root,
                                                     bool followed)
{
    std::vector<Object> now;
    const bool comparable = m_valid && m_stage == stage;
    // The old objects are passed even when the stage differs, as their reach is in twips and still
    // holds; only their boxes depend on the stage.
    if (!followed || !objectsOf(root, stage.transform, now, m_objects, comparable)) {
        forget();
        return std::nullopt;
    }
    QVector<QRect> boxes;
    if (comparable) {
        auto a = m_objects.cbegin(), b = now.cbegin();
        while (a != m_objects.cend() || b != now.cend()) {
            if (b == now.cend() || (a != m_objects.cend() && a->depth < b->depth)) {
                boxes << a++->box; // gone
            } else if (a == m_objects.cend() || b->depth < a->depth) {
                boxes << b++->box; // new
            } else {
                // Both boxes are needed: the old one to uncover what lay beneath, the new one to
                // draw the object where it is now.
                if (!a->sameAs(*b))
                    boxes << a->box << b->box;
                ++a;
                ++b;
            }
        }
    }
    // Stored even when the answer is a whole redraw, so that the next frame has something to be
    // compared with.
    m_objects = std::move(now);
    m_stage = stage;
    m_valid = true;
    if (!comparable)
        return std::nullopt;
    // An empty list means that nothing on the device needs drawing, unlike nullopt, which asks for
    // the whole frame.
    return merged(std::move(boxes), QRect(QPoint(0, 0), stage.device));
}

} // namespace vantor
