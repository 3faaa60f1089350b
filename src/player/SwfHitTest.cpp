/*
 * Finds what lies under a point by walking display lists and carrying the point inward, through
 * the inverse of each matrix, until an outline can be tested in its own twips. buttonAt searches
 * the live list from the highest depth down and asks hits about each button; hits and listHits
 * call each other for nested content. forEachButton walks the same tree without geometry. The
 * recursions stop past SwfInstanceBudget::MaxNesting, which also ends characters that contain each
 * other.
 */
#include "player/SwfHitTest.h"

#include "player/SwfDisplayTransform.h"
#include "player/SwfDrawing.h"
#include "swf/format/SWFTwips.h"

#include <QPainterPathStroker>

namespace vantor {

namespace {

bool geometryHits(const SwfGeometry &g, const QPointF &pt)
{
    // A cheap refusal before the costly path tests. The 200 twips (ten pixels) leave room for
    // strokes that reach past the bounds; a point further out is never a hit.
    if (!g.bounds.adjusted(-200, -200, 200, 200).contains(pt))
        return false;
    for (const auto &layer : g.layers) {
        for (const auto &path : layer.fillPaths)
            if (!path.isEmpty() && path.contains(pt))
                return true;
        // Slot 0 has no line style, so path i takes style i - 1: linePaths[2] is drawn with
        // lines[1].
        for (int i = 1; i < layer.linePaths.size(); ++i) {
            if (layer.linePaths[i].isEmpty())
                continue;
            QPainterPathStroker st;
            // Thin lines are tested as one pixel wide: a 5 twip line counts as 20, so it is hit up
            // to 10 twips to either side.
            st.setWidth(qMax(double(SwfTwipsPerPixel), layer.styles.lines[i - 1].width));
            if (st.createStroke(layer.linePaths[i]).contains(pt))
                return true;
        }
    }
    return false;
}

bool listHits(const SwfMovie &movie, const SwfTimelineInstance &list, const QPointF &pt, int nesting)
{
    for (const auto &[d, child] : list.items) {
        // Masks and hidden items cover nothing themselves, and a matrix without an inverse, such
        // as a scale of 0, leaves no way to bring the point into the child.
        if (child.clipDepth > 0 || !child.visible || !child.matrix.isInvertible())
            continue;
        if (SwfHitTest::hits(movie, child.character, &child, child.matrix.inverted().map(pt), nesting + 1))
            return true;
    }
    return false;
}

} // namespace

bool SwfHitTest::hits(const SwfMovie &movie, const SwfCharacter *c, const SwfDisplayItem *item, const QPointF &pt,
                      int nesting)
{
    // A null character covers nothing, so the calls below can pass on the result of
    // movie.character unchecked.
    if (!c || nesting > SwfInstanceBudget::MaxNesting)
        return false;
    switch (c->kind) {
    case SwfCharacter::Shape:
        return geometryHits(static_cast<const SwfShapeChar *>(c)->geometry, pt);
    case SwfCharacter::Morph:
        return geometryHits(static_cast<const SwfMorphChar *>(c)->at(item ? item->ratio : 0), pt);
    case SwfCharacter::Text: {
        const auto *t = static_cast<const SwfTextChar *>(c);
        // The whole box answers, gaps between letters included, as it does for an edit field.
        return t->matrix.isInvertible() && t->bounds.contains(t->matrix.inverted().map(pt));
    }
    case SwfCharacter::EditText:
        return static_cast<const SwfEditTextChar *>(c)->bounds.contains(pt);
    case SwfCharacter::Sprite: {
        if (item && item->children) {
            // Only what shows in a scroll rect's window is hit, its content moved.
            const std::optional<QRectF> &scroll = item->scrollRectShown;
            if (scroll && !SwfDisplayTransform::scrollWindow(*scroll).contains(pt))
                return false;
            // The window is tested with the point as it came, the content with the point moved;
            // the order matters, as the window does not scroll with the content.
            const QPointF content = SwfDisplayTransform::scrollShift(scroll).inverted().map(pt);
            const SwfDrawing *drawn = item->children->drawing.get();
            if (drawn && !drawn->empty() && geometryHits(drawn->geometry(), content))
                return true; // what scripts drew is hit as its shapes are
            return listHits(movie, *item->children, content, nesting);
        }
        // A sprite named by a button's hit state: its first frame.
        const auto *s = static_cast<const SwfSpriteChar *>(c);
        // value(0) gives an empty list for a sprite without frames. The null item passed on makes
        // nested sprites use their first frame too, and morphs their ratio 0.
        for (const auto &tag : s->timeline.frames.value(0))
            if (tag.kind == SwfControlTag::Place && tag.place.hasChar && tag.place.matrix.isInvertible()
                && hits(movie, movie.character(tag.place.charId), nullptr, tag.place.matrix.inverted().map(pt),
                        nesting + 1))
                return true;
        return false;
    }
    case SwfCharacter::Button: {
        // Only records of the hit-test state count, so a button without any is never hit, whatever
        // its other states draw.
        for (const auto &rec : static_cast<const SwfButtonChar *>(c)->records)
            if ((rec.states & SwfButtonChar::HitTest) && rec.matrix.isInvertible()
                && hits(movie, movie.character(rec.charId), nullptr, rec.matrix.inverted().map(pt), nesting + 1))
                return true;
        return false;
    }
    default:
        return false;
    }
}

SwfDisplayItem *SwfHitTest::buttonAt(const SwfMovie &movie, SwfTimelineInstance &list, const QTransform &m,
                                     const QPointF &pt, int nesting)
{
    if (nesting > SwfInstanceBudget::MaxNesting)
        return nullptr;
    for (auto it = list.items.rbegin(); it != list.items.rend(); ++it) {
        SwfDisplayItem &item = it->second;
        if (!item.character || item.clipDepth > 0)
            continue;
        // The left matrix applies first: item to list, then list to device. With the item moved
        // 100 twips right and m scaling by 0.05, device x 10 is 200 in the list and 100 in the
        // item.
        const QTransform im = item.matrix * m;
        if (!im.isInvertible())
            continue;
        // Other kinds are passed over, so a shape lying above a button does not keep the search
        // from reaching it.
        if (item.character->kind == SwfCharacter::Button) {
            if (hits(movie, item.character, &item, im.inverted().map(pt), nesting))
                return &item;
        } else if (item.character->kind == SwfCharacter::Sprite && item.children) {
            const std::optional<QRectF> &scroll = item.scrollRectShown;
            if (scroll && !SwfDisplayTransform::scrollWindow(*scroll).contains(im.inverted().map(pt)))
                continue; // outside its scroll rect's window nothing of it is there
            // The shift stands leftmost because it is innermost: it acts on the content before the
            // sprite's own matrix does.
            if (SwfDisplayItem *b =
                    buttonAt(movie, *item.children, SwfDisplayTransform::scrollShift(scroll) * im, pt, nesting + 1))
                return b;
        }
    }
    return nullptr;
}

void SwfHitTest::forEachButton(SwfTimelineInstance &list, int nesting,
                               const std::function<void(SwfDisplayItem &, int)> &f)
{
    if (nesting > SwfInstanceBudget::MaxNesting)
        return;
    for (auto &[d, item] : list.items) {
        if (!item.character)
            continue;
        // f runs before the item's children are visited and must not remove the item, which is
        // read again right after.
        if (item.character->kind == SwfCharacter::Button)
            f(item, nesting);
        if (item.children)
            forEachButton(*item.children, nesting + 1, f);
    }
}

} // namespace vantor
