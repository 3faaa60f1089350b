/*
 * Finds the next or previous free-text script that contains a string, starting beside the current
 * position and ending on it. Both public searches take their starting point from origin and run
 * the same stages in mirrored order: the rest of the current action layer, the layers beyond it,
 * the symbols and main timeline if wanted, the layers on the other side, and the current layer
 * last. Each stage passes its scripts through look, and the first match ends the walk with hit
 * filled in.
 */
#include "project/ScriptTextSearch.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjFrameAction.h"

namespace vantor {

namespace {
constexpr qint32 FreeText = -1;

qint32 layerType(const clsLayer &layer)
{
    return layer.SymbolData() ? layer.SymbolData()->eType() : 0;
}

bool freeText(const std::shared_ptr<clsScriptData> &script)
{
    return script && script->eScriptMode() == FreeText;
}

// Walks from..to one by one in the direction given; an empty range (the
// first bound already past the second) visits nothing.
template <typename F>
bool walk(qint32 from, qint32 to, bool forward, F &&visit)
{
    if (forward) {
        // The counter is 64-bit so that stepping past a bound at the qint32 limit cannot overflow.
        for (qint64 i = from; i <= to; ++i)
            if (visit(qint32(i)))
                return true;
    } else {
        for (qint64 i = from; i >= to; --i)
            if (visit(qint32(i)))
                return true;
    }
    return false;
}
} // namespace

ScriptTextSearch::ScriptTextSearch(ScriptSearchStart start, QString text, bool includeSymbols, int compare)
    : m_start(std::move(start)), m_text(std::move(text)), m_includeSymbols(includeSymbols),
      m_case(compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive)
{
}

bool ScriptTextSearch::matches(const QString &script) const
{
    // An empty search text matches nothing, so such a search walks its stages and reports no hit.
    return !m_text.isEmpty() && script.indexOf(m_text, 0, m_case) >= 0;
}

bool ScriptTextSearch::look(const QString &script, ScriptSearchHit place, ScriptSearchHit &hit)
{
    // The callback runs before the test, so it also sees scripts that do not match; hit is written
    // only on a match.
    if (visited)
        visited(place);
    if (!matches(script))
        return false;
    hit = place;
    return true;
}

std::shared_ptr<clsLayer> ScriptTextSearch::currentLayer() const
{
    const auto &layers = m_start.editLayers;
    // Layer positions count from 1, so a selIndex1 of 0 or one beyond the count gives null, as
    // does a missing timeline.
    if (!layers || m_start.selIndex1 < 1 || m_start.selIndex1 > layers->Count())
        return nullptr;
    return layers->Item(m_start.selIndex1);
}

bool ScriptTextSearch::currentIsActionLayer() const
{
    const auto layer = currentLayer();
    return layer && layerType(*layer) == SymbolTypeCode::FrameAction;
}

bool ScriptTextSearch::SeekFrameActions(qint32 from, qint32 to, bool forward, ScriptSearchHit &hit)
{
    const auto layer = currentLayer();
    if (!layer)
        return false;
    return walk(from, to, forward, [&](qint32 i) {
        // The walk may be handed positions outside the layer: with no span selected (0), the last
        // stage of the backward search runs down to 0, which is skipped here.
        if (i < 1 || i > layer->ObjectCount())
            return false;
        const auto action = layer->Object(i)->ObjectAs<clsObjFrameAction>();
        if (!action || !freeText(action->inScript()))
            return false;
        ScriptSearchHit place;
        place.where = ScriptSearchHit::Where::CurrentSpan;
        place.layerIndex = m_start.selIndex1;
        place.spanIndex = i;
        return look(action->inScript()->Script(), place, hit);
    });
}

bool ScriptTextSearch::seekLayer(const LayerCollection &layers, qint32 index, bool forward,
                                 ScriptSearchHit::Where where, qint32 symbolIndex, ScriptSearchHit &hit)
{
    if (index < 1 || index > layers.Count())
        return false;
    const auto &layer = layers.Item(index);
    ScriptSearchHit place;
    place.where = where;
    place.symbolIndex = symbolIndex;
    place.layerIndex = index;
    const qint32 type = layerType(*layer);
    if (type == SymbolTypeCode::FrameAction) {
        const qint32 n = layer->ObjectCount();
        // An empty layer gives the range 1 to 0, or 0 to 1 when walking backwards, and either
        // visits nothing.
        return walk(forward ? 1 : n, forward ? n : 1, forward, [&](qint32 i) {
            const auto action = layer->Object(i)->ObjectAs<clsObjFrameAction>();
            if (!action || !freeText(action->inScript()))
                return false;
            place.spanIndex = i;
            return look(action->inScript()->Script(), place, hit);
        });
    }
    if (!SymbolTypeCode::HasLayerScript(type) || layer->ScriptMode() != FreeText)
        return false;
    return look(layer->Script(), place, hit);
}

bool ScriptTextSearch::SeekLayerScripts(qint32 from, qint32 to, bool forward, ScriptSearchHit &hit)
{
    if (!m_start.editLayers)
        return false;
    const LayerCollection &layers = *m_start.editLayers;
    return walk(from, to, forward, [&](qint32 i) {
        return seekLayer(layers, i, forward, ScriptSearchHit::Where::EditedLayer, 0, hit);
    });
}

bool ScriptTextSearch::SeekSymbolScripts(qint32 from, qint32 to, bool forward, ScriptSearchHit &hit)
{
    if (!m_start.symbols || m_start.symbols->Count() == 0)
        return false;
    const SymbolCollection &symbols = *m_start.symbols;
    // With the main timeline edited, editIndex is -1 and both searches pass edit + 1, that is 0,
    // as one bound; it is read as the first symbol.
    return walk(from == 0 ? 1 : from, to == 0 ? 1 : to, forward, [&](qint32 s) {
        if (s < 1 || s > symbols.Count())
            return false;
        const auto &symbol = symbols.Item(s);
        if (!SymbolTypeCode::HasTimeline(symbol->eType()))
            return false;
        const auto layers = symbol->PropertyData() ? symbol->PropertyData()->colLayer() : nullptr;
        if (!layers)
            return false;
        const qint32 n = layers->Count();
        return walk(forward ? 1 : n, forward ? n : 1, forward, [&](qint32 i) {
            return seekLayer(*layers, i, forward, ScriptSearchHit::Where::SymbolLayer, s, hit);
        });
    });
}

bool ScriptTextSearch::SeekMainTimeline(bool forward, ScriptSearchHit &hit)
{
    if (!m_start.mainLayers)
        return false;
    const LayerCollection &layers = *m_start.mainLayers;
    const qint32 n = layers.Count();
    return walk(forward ? 1 : n, forward ? n : 1, forward, [&](qint32 i) {
        return seekLayer(layers, i, forward, ScriptSearchHit::Where::MainLayer, 0, hit);
    });
}

bool ScriptTextSearch::currentOwnScript(ScriptSearchHit &hit)
{
    const auto layer = currentLayer();
    if (!layer || layer->ScriptMode() != FreeText)
        return false;
    ScriptSearchHit place;
    place.where = ScriptSearchHit::Where::EditedLayer;
    place.layerIndex = m_start.selIndex1;
    return look(layer->Script(), place, hit);
}

// A missing layer leaves selected at 0 and action false. The searches rely on that: they
// dereference layer only when action is true.
ScriptTextSearch::Origin ScriptTextSearch::origin() const
{
    Origin o;
    o.layer = currentLayer();
    o.selected = o.layer ? o.layer->SelectIndex() : 0;
    o.layerCount = m_start.editLayers ? m_start.editLayers->Count() : 0;
    o.symbolCount = m_start.symbols ? m_start.symbols->Count() : 0;
    o.edit = m_start.editIndex;
    o.action = currentIsActionLayer();
    return o;
}

ScriptSearchHit ScriptTextSearch::SeekScriptText()
{
    ScriptSearchHit hit;
    const auto [layer, selected, layerCount, symbolCount, edit, action] = origin();
    // Starting at selected + 1 leaves the selected span for the last stage. With span 2 of 5
    // selected, 3, 4 and 5 are taken here and 1 and 2 at the very end.
    if (action && SeekFrameActions(selected + 1, layer->ObjectCount(), true, hit))
        return hit;
    if (SeekLayerScripts(m_start.selIndex1 + 1, layerCount, true, hit))
        return hit;
    if (m_includeSymbols) {
        // With the main timeline edited (-1) this is every symbol.
        if (SeekSymbolScripts(edit + 1, symbolCount, true, hit))
            return hit;
        // When the main timeline itself is edited, the edited-layer stages cover its layers, so it
        // is left out here.
        if (edit != -1 && SeekMainTimeline(true, hit))
            return hit;
        if (edit != -1 && SeekSymbolScripts(1, edit - 1, true, hit))
            return hit;
    }
    // With layer 3 of 5 current, the earlier stage took 4 and 5, and this one takes 1 and 2.
    if (SeekLayerScripts(1, m_start.selIndex1 - 1, true, hit))
        return hit;
    // The current layer closes the circle, up to and including the selected span, so the starting
    // script itself can be found again when nothing else matches.
    if (action ? SeekFrameActions(1, selected, true, hit) : currentOwnScript(hit))
        return hit;
    return {};
}

ScriptSearchHit ScriptTextSearch::SeekScriptTextRev()
{
    ScriptSearchHit hit;
    const auto [layer, selected, layerCount, symbolCount, edit, action] = origin();
    if (action && SeekFrameActions(selected - 1, 1, false, hit))
        return hit;
    if (SeekLayerScripts(m_start.selIndex1 - 1, 1, false, hit))
        return hit;
    if (m_includeSymbols) {
        if (edit != -1 && SeekSymbolScripts(edit - 1, 1, false, hit))
            return hit;
        if (edit != -1 && SeekMainTimeline(false, hit))
            return hit;
        if (SeekSymbolScripts(symbolCount, edit + 1, false, hit))
            return hit;
    }
    if (SeekLayerScripts(layerCount, m_start.selIndex1 + 1, false, hit))
        return hit;
    // Runs down to the selected span inclusive: with span 2 of 5 selected the first stage took 1,
    // and this one takes 5, 4, 3, 2.
    if (action ? SeekFrameActions(layer->ObjectCount(), selected, false, hit) : currentOwnScript(hit))
        return hit;
    return {};
}

} // namespace vantor
