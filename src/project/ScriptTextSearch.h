#pragma once
// The project-wide script search the script editor asks for when its own
// text holds no further hit: from the current position on, the free-text
// scripts of the edited timeline, then (when asked) of the library's sprites
// and classes and of the main timeline, wrapping round to the current layer
// last. Only free text (mode -1) is searched: built actions are not. The
// search only finds; the main window selects the hit.
#include "model/timeline/TimelineSymbol.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace vantor {

struct ScriptSearchHit {
    enum class Where {
        None,
        CurrentSpan, // a span of the current layer
        EditedLayer, // a layer of the edited timeline
        SymbolLayer, // a layer of a sprite or class of the library
        MainLayer,   // a layer of the main timeline (while a symbol is edited)
    };
    Where where = Where::None;
    qint32 symbolIndex = 0; // library position, for SymbolLayer
    qint32 layerIndex = 0;
    qint32 spanIndex = 0; // 0: the layer's own script
    bool found() const { return where != Where::None; }
};

struct ScriptSearchStart {
    std::shared_ptr<LayerCollection> editLayers; // the edited timeline
    qint32 selIndex1 = 0;                        // the current layer
    qint32 editIndex = -1;                       // -1: the main timeline is edited
    std::shared_ptr<SymbolCollection> symbols;   // the library
    std::shared_ptr<LayerCollection> mainLayers; // the main timeline
};

class ScriptTextSearch {
public:
    // compare 0: exact; 1: letter case ignored.
    ScriptTextSearch(ScriptSearchStart start, QString text, bool includeSymbols, int compare);

    ScriptSearchHit SeekScriptText();
    ScriptSearchHit SeekScriptTextRev();

    // Called for every script looked at, in walking order (tests).
    std::function<void(const ScriptSearchHit &place)> visited;

private:
    bool matches(const QString &script) const;
    bool SeekFrameActions(qint32 from, qint32 to, bool forward, ScriptSearchHit &hit);
    bool SeekLayerScripts(qint32 from, qint32 to, bool forward, ScriptSearchHit &hit);
    bool SeekSymbolScripts(qint32 from, qint32 to, bool forward, ScriptSearchHit &hit);
    bool SeekMainTimeline(bool forward, ScriptSearchHit &hit);
    // One layer of a timeline: an action layer's spans, a sprite or button
    // layer's own script.
    bool seekLayer(const LayerCollection &layers, qint32 index, bool forward, ScriptSearchHit::Where where,
                   qint32 symbolIndex, ScriptSearchHit &hit);
    bool look(const QString &script, ScriptSearchHit place, ScriptSearchHit &hit);
    bool currentOwnScript(ScriptSearchHit &hit);
    std::shared_ptr<clsLayer> currentLayer() const;
    bool currentIsActionLayer() const;
    // Where a search starts from, which both directions walk away from.
    struct Origin {
        std::shared_ptr<clsLayer> layer;
        qint32 selected = 0; // the current layer's selected span
        qint32 layerCount = 0;
        qint32 symbolCount = 0;
        qint32 edit = -1; // the edited symbol, -1 for the main timeline
        bool action = false;
    };
    Origin origin() const;

    ScriptSearchStart m_start;
    QString m_text;
    bool m_includeSymbols;
    Qt::CaseSensitivity m_case;
};

} // namespace vantor
