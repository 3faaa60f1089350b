/*
 * Walks the layer list once in three stretches, above, inside and below the view, giving a row
 * number to each layer outside a collapsed folder and drawing only the middle stretch. A nesting
 * table is carried through the first two stretches, so a view that begins inside a folder still
 * gets the right tree lines. The drop functions go the other way, from a height in the table to a
 * layer, and search only the range of drawn rows that Disp reports.
 */
#include "ui/main/LayerTableRows.h"

#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace vantor {

namespace {

// The folder-tree table: one entry a nesting level, each the rows still to
// come at that level; level 0 never runs out.
class Nesting {
public:
    Nesting() : m_levels{INT_MAX} {}

    // One row of the current level is used.
    void consume()
    {
        // Used-up levels are left only when the next row comes, so a folder's last row is still
        // drawn at its own level, with 0 to come. The loop leaves several levels at once when
        // nested folders end together.
        while (m_depth > 0 && m_levels[std::size_t(m_depth)] == 0)
            --m_depth;
        if (m_levels[std::size_t(m_depth)] > 0)
            --m_levels[std::size_t(m_depth)];
    }
    // The rows of a collapsed folder are used at once.
    void skip(qint32 count) { m_levels[std::size_t(m_depth)] = std::max(0, m_levels[std::size_t(m_depth)] - count); }
    // An open folder's rows make a level below the current one.
    void open(qint32 count)
    {
        // The members count among the enclosing level's rows too, so they are taken from it at
        // once: with 5 rows to come, a folder of 3 leaves 2 for after it.
        skip(count);
        ++m_depth;
        if (m_levels.size() <= std::size_t(m_depth))
            m_levels.resize(std::size_t(m_depth) + 1, 0);
        m_levels[std::size_t(m_depth)] = count;
        // Levels deeper than the new one hold nothing.
        std::fill(m_levels.begin() + m_depth + 1, m_levels.end(), 0);
    }
    const std::vector<qint32> &table() const { return m_levels; }

private:
    std::vector<qint32> m_levels;
    qint32 m_depth = 0;
};

// A folder's member count as far as the list goes.
qint32 memberCount(const clsLayer &layer, qint32 index, qint32 n)
{
    const auto folder = layer.Folder();
    const qint32 c = folder ? std::max(0, folder->LayerCount()) : 0;
    // Layer 8 of 10 with a count of 5 gives 2, which keeps the callers' indexes inside the list.
    return std::min(c, n - index);
}

bool isFolder(const clsLayer &layer)
{
    return layer.SymbolData() && layer.SymbolData()->eType() == SymbolTypeCode::LayerFolder;
}

bool isCollapsedFolder(const clsLayer &layer)
{
    const auto folder = layer.Folder();
    return isFolder(layer) && folder && !folder->Expand();
}

// The members of a collapsed folder have no row; i moves past them.
void hideMembers(LayerCollection &layers, qint32 &i, qint32 count)
{
    for (qint32 k = 0; k < count; ++k) {
        // i ends on the last member, so the caller's own step lands on the first layer after the
        // folder.
        ++i;
        layers.Item(i)->SetInVisible();
        layers.Item(i)->setRow(0);
    }
}

void folderStep(LayerCollection &layers, qint32 &i, Nesting &nesting)
{
    const clsLayer &layer = *layers.Item(i);
    if (!isFolder(layer))
        return;
    // Runs after the folder's own row has been consumed and drawn, since it sets the nesting for
    // the rows that follow.
    const qint32 c = memberCount(layer, i, layers.Count());
    if (isCollapsedFolder(layer)) {
        hideMembers(layers, i, c);
        nesting.skip(c);
    } else {
        nesting.open(c);
    }
}
} // namespace

qint32 LayerTableRows::SelectionCode(qint32 index, qint32 selIndex1, qint32 selIndex2)
{
    // With selIndex1 5 and selIndex2 3, index 5 gives -1, 3 and 4 give -2 and 6 gives 0.
    if (index == selIndex1)
        return -1;
    if ((selIndex1 < index && index <= selIndex2) || (selIndex2 <= index && index < selIndex1))
        return -2;
    return 0;
}

bool LayerTableRows::IsSelectedRow(qint32 index, qint32 selIndex1, qint32 selIndex2)
{
    return index >= std::min(selIndex1, selIndex2) && index <= std::max(selIndex1, selIndex2);
}

LayerTableRows::Result LayerTableRows::Disp(LayerCollection &layers, const View &view, QImage &dataTbl,
                                            QImage &timeLine)
{
    Result result;
    const qint32 n = layers.Count();
    // Leaves before any row is numbered. An empty list is not lowered but runs through with no
    // rows, giving dispBottomIndex 0.
    if (n > 0 && n < view.value) {
        result.lowered = true;
        result.newValue = n;
        return result;
    }
    result.newValue = view.value;

    Nesting nesting;
    // r counts rows and i layers; they part at the first collapsed folder, whose members advance i
    // alone.
    qint32 r = 1, i = 1;
    // Rows above the view: numbered, not drawn.
    while (i <= n && r != view.value) {
        clsLayer &layer = *layers.Item(i);
        layer.SetInVisible();
        layer.setRow(r);
        nesting.consume();
        folderStep(layers, i, nesting);
        ++r;
        ++i;
    }

    result.dispTopIndex = i;
    result.dispBottomIndex = 0;
    qint32 y = FirstRowTop;
    qint32 drawn = -1;
    while (i <= n) {
        // Raised before the height check: after 5 drawn rows it is 5 when a sixth found no room,
        // but 4 when the list ended there.
        ++drawn;
        if (view.innerHeight <= y)
            break;
        clsLayer &layer = *layers.Item(i);
        // Consumed before the table is handed over, so the table tells how many rows follow this
        // one at each level.
        nesting.consume();
        layer.setRootDispTbl(nesting.table());
        const qint32 code = SelectionCode(i, view.selIndex1, view.selIndex2);
        const bool current = i == view.selIndex1;
        // The current row passes its selected frames in place of its code, so -1 itself never goes
        // to DispRow from here.
        y = layer.DispRow(dataTbl, timeLine, y, view.firstFrame, view.cellWidth, current ? view.selFrame1 : code,
                          current ? view.selFrame2 : code);
        layer.setRow(r);
        result.dispBottomIndex = i;
        ++r;
        folderStep(layers, i, nesting);
        ++i;
    }
    result.largeChange = std::max(1, drawn);

    // Rows below the view: numbered, not drawn.
    qint32 remaining = 0;
    while (i <= n) {
        clsLayer &layer = *layers.Item(i);
        layer.SetInVisible();
        layer.setRow(r);
        // No nesting is kept any more, as nothing further is drawn; collapsed folders still matter
        // because their members get no row.
        if (isCollapsedFolder(layer))
            hideMembers(layers, i, memberCount(layer, i, n));
        ++r;
        ++remaining;
        ++i;
    }
    // Scrolling by the rows left below brings the last one into view, and one step more is needed
    // when the lowest drawn row is cut off: value 3 with 4 rows below gives 7, or 8 when cut.
    const qint64 max = qint64(view.value) + remaining + (view.innerHeight < y ? 1 : 0);
    result.max = qint32(std::min<qint64>(max, INT_MAX));
    return result;
}

bool LayerTableRows::TargetRow(const LayerCollection &layers, qint32 dispTop, qint32 dispBottom, qint32 y,
                               qint32 &index, qint32 &part)
{
    // A dispBottom of 0 searches nothing. Without a hit, index and part keep the values the caller
    // gave them.
    for (qint32 i = std::max(1, dispTop); i <= std::min(dispBottom, layers.Count()); ++i) {
        const qint32 q = layers.Item(i)->CheckRow(y);
        if (q != 0) {
            index = i;
            part = q;
            return true;
        }
    }
    return false;
}

LayerTableRows::Zone LayerTableRows::ZoneOf(const clsLayer &layer, qint32 part)
{
    if (part <= 1)
        return Zone::Above;
    // A folder takes drops into itself from part 2 on; only a collapsed one keeps parts 4 and 5
    // for the place below it.
    if (isFolder(layer))
        return part >= 4 && isCollapsedFolder(layer) ? Zone::Below : Zone::Into;
    return part == 2 ? Zone::Above : Zone::Below;
}

LayerTableRows::Indicator LayerTableRows::IndicatorAt(const LayerCollection &layers, qint32 dispTop,
                                                      qint32 dispBottom, qint32 y, bool mainTimeline)
{
    constexpr qint32 TopLine = 28;
    Indicator mark;
    const qint32 n = layers.Count();
    if (n == 0 || y <= TopLine) {
        mark.y = TopLine;
        return mark;
    }
    qint32 t = 0, part = 0;
    if (TargetRow(layers, dispTop, dispBottom, y, t, part)) {
        const clsLayer &layer = *layers.Item(t);
        if (isFolder(layer)) {
            if (part == 1) {
                mark.y = layer.Top() + 2;
            } else if (part <= 3) {
                mark.y = layer.Top() + 2;
                mark.bottom = layer.Bottom();
                mark.box = true;
            } else {
                mark.y = layer.Bottom() - 1;
            }
        } else {
            mark.y = part <= 2 ? layer.Top() + 2 : layer.Bottom() - 1;
        }
    } else if (dispBottom >= 1 && dispBottom <= n) {
        const clsLayer &last = *layers.Item(dispBottom);
        // Below the drawn rows, the main timeline acts as if the last row's lower part were hit,
        // so the background check further down can lift the line. Part 1 keeps a symbol's timeline
        // out of that check.
        if (mainTimeline) {
            t = dispBottom;
            part = 4;
            mark.y = last.Bottom() - 1;
        } else {
            t = dispBottom + 1;
            part = 1;
            mark.y = last.Bottom() + 3;
        }
    } else {
        mark.y = TopLine;
        return mark;
    }
    // Nothing goes below the background layer.
    if (!mark.box && part >= 3 && t == n && layers.Item(n)->SymbolData() &&
        layers.Item(n)->SymbolData()->eType() == SymbolTypeCode::BackGround)
        mark.y = layers.Item(n)->Top() + 2;
    return mark;
}

LayerTableRows::DropPosition LayerTableRows::DropAt(const LayerCollection &layers, qint32 dispTop, qint32 dispBottom,
                                                    qint32 y)
{
    DropPosition drop;
    const qint32 n = layers.Count();
    if (n == 0)
        return drop;
    qint32 t = 0, part = 0;
    Zone zone = Zone::Above;
    if (dispTop >= 1 && dispTop <= n && y < layers.Item(dispTop)->Top()) {
        t = dispTop;
    } else if (TargetRow(layers, dispTop, dispBottom, y, t, part)) {
        zone = ZoneOf(*layers.Item(t), part);
    } else {
        t = dispBottom + 1;
    }
    auto isBackground = [&](qint32 i) {
        return i >= 1 && i <= n && layers.Item(i)->SymbolData() &&
               layers.Item(i)->SymbolData()->eType() == SymbolTypeCode::BackGround;
    };
    if (zone == Zone::Below && isBackground(t))
        zone = Zone::Above;
    // The place right after the background becomes the place above it: with the background as
    // layer 6, a drop at 7 goes to 6.
    if (zone == Zone::Above && t > 1 && isBackground(t - 1))
        --t;
    if (t > dispBottom) {
        // The background row stays the last one.
        drop.refAbove = drop.refBelow = isBackground(n) ? n : n + 1;
        zone = Zone::Above;
    } else {
        drop.refAbove = t;
        drop.refBelow = t;
        // Below a collapsed folder means after its hidden members: a folder at 4 with 3 members
        // gives refBelow 7, while refAbove stays 4.
        if (zone == Zone::Below && isCollapsedFolder(*layers.Item(t)))
            drop.refBelow = t + memberCount(*layers.Item(t), t, n);
    }
    drop.into = zone == Zone::Into;
    drop.below = zone == Zone::Below;
    return drop;
}

} // namespace vantor
