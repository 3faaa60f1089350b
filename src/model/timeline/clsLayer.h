#pragma once
// One layer of a timeline: the symbol it places, the ordered list of its
// frame spans (ascending StartFrame, no two starting together) and the frame
// operations on them, the selected span, the folder relations, the display
// depths it takes in the movie, copying and the layer record. A folder layer
// (symbol type 16) holds a clsLayerFolder in its single span; the layers
// that follow it in the timeline's collection lie inside it.
#include "foundation/Collection.h"
#include "model/timeline/TimelineSymbol.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsScriptData.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace vantor {

class clsCSV;
class clsLayerFolder;

class clsLayer {
public:
    using SpanCollection = Collection<std::shared_ptr<clsLayerObject>>;

    clsLayer();

    const std::shared_ptr<clsScriptData> &inScript() const { return m_script; }
    void setInScript(std::shared_ptr<clsScriptData> script) { m_script = std::move(script); }
    // Button event of the layer's script (1024 press ... 65536 dragout).
    qint32 eOnEvent() const { return m_onEvent; }
    void setEOnEvent(qint32 code) { m_onEvent = code; }
    // Unknown codes read "press"; unknown names (case-sensitive) set 1024.
    QString OnEventName() const;
    void setOnEventName(const QString &name);

    // The folder-line table of the layer-table row; a folder layer takes its
    // own LayerCount off the entry of its depth.
    std::vector<qint32> RootDispTbl() const { return m_rootDispTbl; }
    void setRootDispTbl(const std::vector<qint32> &table);
    qint32 Top() const { return m_top; }
    void setTop(qint32 v) { m_top = v; }
    qint32 Bottom() const { return m_bottom; }
    void setBottom(qint32 v) { m_bottom = v; }
    qint32 row() const { return m_row; }
    void setRow(qint32 v) { m_row = v; }

    // Spans. Object(index) and the neighbours are none out of range.
    std::shared_ptr<clsLayerObject> SelectObject() const;
    void setSelectObject(std::shared_ptr<clsLayerObject> span);
    std::shared_ptr<clsLayerObject> PreviousObject() const;
    std::shared_ptr<clsLayerObject> NextObject() const;
    std::shared_ptr<clsLayerObject> FastObject() const { return Object(1); }
    std::shared_ptr<clsLayerObject> EndObject() const { return Object(ObjectCount()); }
    std::shared_ptr<clsLayerObject> Object(qint32 index) const;
    qint32 ObjectCount() const { return m_spans.Count(); }
    const SpanCollection &Spans() const { return m_spans; }
    bool blPrevious() const { return m_selectIndex != 1; }
    bool blNext() const { return m_selectIndex != ObjectCount(); }

    QString LayerNameView() const;
    QString LayerName() const { return m_name; }
    void setLayerName(const QString &v) { m_name = v; }
    QString InstanceName() const { return m_instance; }
    void setInstanceName(const QString &v) { m_instance = v; }
    // A mask over that many following layers; 0 no mask.
    qint32 ClippingDepth() const { return m_clipping; }
    void setClippingDepth(qint32 v) { m_clipping = v; }
    bool blInstance() const;
    bool blEffect() const;

    const std::shared_ptr<TimelineSymbol> &SymbolData() const { return m_symbol; }
    // A change of the effective type rebuilds the spans as the new type.
    void setSymbolData(std::shared_ptr<TimelineSymbol> symbol);
    // The stored text, else the symbol's ID (from 1).
    QString ExpText() const;
    void setExpText(const QString &v) { m_expText = v; }
    qint32 SelectIndex() const { return m_selectIndex; }
    void setSelectIndex(qint32 v) { m_selectIndex = v; }
    // The script as the compiler takes it (a simple action inside the button event).
    QString Script() const;

    // selfOnly true: the own flag; false: also every enclosing folder's.
    bool Visible(bool selfOnly) const;
    // A hide with selfOnly false lands on the outermost enclosing folder.
    void setVisible(bool selfOnly, bool value);
    // Shown in the layer list: every enclosing folder is open (callers pass 0).
    bool Expand(qint32 depth = 0) const;
    qint32 FolderDepth() const;
    std::shared_ptr<clsLayer> ParentFolder() const { return m_parent.lock(); }
    void setParentFolder(const std::shared_ptr<clsLayer> &folder) { m_parent = folder; }
    // Folder layers: the folder object of the first span; none otherwise.
    std::shared_ptr<clsLayerFolder> Folder() const;
    bool isFolderLayer() const;

    qint32 tweenStartFrame(qint32 index) const;
    qint32 tweenEndFrame(qint32 index) const;
    qint32 blockStartFrame(qint32 index) const;
    qint32 blockEndFrame(qint32 index) const;

    // Grows this folder's count and every enclosing folder's by n.
    void AddInFolder(qint32 n);
    // SWF display depths the layer takes (flag: count divided tweens of vectors).
    qint32 DepthCnt(bool flag) const;

    bool blMouseEdit() const { return m_mouseEdit; }
    void setBlMouseEdit(bool v) { m_mouseEdit = v; }
    qint32 MouseDownX() const { return m_mouseDownX; }
    void setMouseDownX(qint32 v) { m_mouseDownX = v; }
    qint32 MouseDownY() const { return m_mouseDownY; }
    void setMouseDownY(qint32 v) { m_mouseDownY = v; }

    // Inserts a span (a new one of the symbol's type when none is given) at
    // the start frame, or after the last span for a frame below 1. Returns its
    // index, 0 when a span already starts there.
    qint32 Add(qint32 startFrame, std::shared_ptr<clsLayerObject> span = nullptr);
    // Never the last span; the selection moves back with it.
    void Remove(qint32 index);
    void SelNext();
    void SelPrevious();
    // Selects the span that holds the frame; returns SelectIndex.
    qint32 SetSelectIndex(qint32 frame);
    // Re-fits span index and its neighbours after its start moved.
    void ChangeStartFrame(qint32 index, qint32 lastFrame);
    // Inserts the frames a..b.
    bool ShiftRight(qint32 a, qint32 b);
    // Deletes the frames a..b.
    bool ShiftLeft(qint32 a, qint32 b);
    // Removes the spans that start within a..b (the last one only with alsoLast).
    bool RemoveRange(qint32 a, qint32 b, bool alsoLast);

    // Replaces the spans by copies of the given ones.
    void SetObjCollection(const SpanCollection &spans);
    std::shared_ptr<clsLayer> Copy() const;
    void CopyTo(std::shared_ptr<clsLayer> &dest) const;

    // The record from the cell after the symbol ID, which the caller read
    // (resolving SymbolData); then every span's row.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;

private:
    qint32 symbolType() const { return m_symbol ? m_symbol->eType() : 0; }
    qint32 symbolTypeEx() const { return m_symbol ? m_symbol->eTypeEx() : 0; }

    std::shared_ptr<clsScriptData> m_script;
    qint32 m_onEvent = 2048;
    std::vector<qint32> m_rootDispTbl;
    qint32 m_top = 0;
    qint32 m_bottom = 0;
    qint32 m_row = 0;
    SpanCollection m_spans;
    QString m_name;
    QString m_instance;
    qint32 m_clipping = 0;
    std::shared_ptr<TimelineSymbol> m_symbol;
    QString m_expText;
    qint32 m_selectIndex = 1;
    bool m_visible = true;
    std::weak_ptr<clsLayer> m_parent;
    bool m_mouseEdit = false;
    qint32 m_mouseDownX = 0;
    qint32 m_mouseDownY = 0;
};

} // namespace vantor
