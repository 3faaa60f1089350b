#pragma once
// One layer of a timeline: the symbol it places, the ordered list of its
// frame spans (ascending StartFrame, no two starting together) and the frame
// operations on them, the selected span, the folder relations, the display
// depths it takes in the movie, copying and the layer record. A folder layer
// (SymbolTypeCode::LayerFolder) holds a clsLayerFolder in its single span;
// the layers that follow it in the timeline's collection lie inside it.
#include "foundation/Collection.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/TimelineSymbol.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/SpanList.h"
#include "model/timeline/clsScriptData.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

class QFont;
class QImage;

namespace vantor {

class GdiPainter;
class clsCSV;
class clsLayerFolder;
class clsObjSound;

class clsLayer {
public:
    // The button event a new layer's script runs on.
    static constexpr qint32 kReleaseEvent = 2048;

    using SpanCollection = SpanList;

    clsLayer();

    // Made when first asked for: most layers keep the empty script.
    const std::shared_ptr<clsScriptData> &inScript() const;
    void setInScript(std::shared_ptr<clsScriptData> script);
    // The script's mode, read without making the script (-1 for none).
    qint32 ScriptMode() const;
    // Button event of the layer's script (1024 press ... 65536 dragout).
    qint32 eOnEvent() const { return view().onEvent; }
    void setEOnEvent(qint32 code)
    {
        ModelRevision::Step();
        if (code != kReleaseEvent || m_view)
            view().onEvent = code;
    }
    // Unknown codes read "press"; unknown names (case-sensitive) set 1024.
    QString OnEventName() const;
    void setOnEventName(const QString &name);
    // name is one of the button events (exact, case-sensitive).
    static bool IsOnEventName(const QString &name);

    // The folder-line table of the layer-table row; a folder layer takes its
    // own LayerCount off the entry of its depth.
    std::vector<qint32> RootDispTbl() const { return view().rootDispTbl; }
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
    void setLayerName(const QString &v) { ModelRevision::Step(); m_name = v; }
    QString InstanceName() const { return view().instance; }
    void setInstanceName(const QString &v);
    // A mask over that many following layers; 0 no mask.
    qint32 ClippingDepth() const { return view().clipping; }
    void setClippingDepth(qint32 v)
    {
        ModelRevision::Step();
        if (v != 0 || m_view)
            view().clipping = v;
    }
    bool blInstance() const;
    bool blEffect() const;

    const std::shared_ptr<TimelineSymbol> &SymbolData() const { return m_symbol; }
    // A change of the effective type rebuilds the spans as the new type.
    void setSymbolData(std::shared_ptr<TimelineSymbol> symbol);
    // The stored text, else the symbol's ID (from 1).
    QString ExpText() const;
    void setExpText(const QString &v);
    qint32 SelectIndex() const { return m_selectIndex; }
    // The selection does not reach a frame: it steps no revision.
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
    std::shared_ptr<clsLayer> ParentFolder() const { return m_view ? m_view.get()->parent.lock() : nullptr; }
    void setParentFolder(const std::shared_ptr<clsLayer> &folder)
    {
        ModelRevision::Step();
        if (folder || m_view)
            view().parent = folder;
    }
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

    bool blMouseEdit() const { return view().mouseEdit; }
    void setBlMouseEdit(bool v)
    {
        if (v || m_view)
            view().mouseEdit = v;
    }
    qint32 MouseDownX() const { return view().mouseDownX; }
    void setMouseDownX(qint32 v) { view().mouseDownX = v; }
    qint32 MouseDownY() const { return view().mouseDownY; }
    void setMouseDownY(qint32 v) { view().mouseDownY = v; }

    // ---- the layer's two rows: the layer table's and the timeline's ----
    // Rows are 18 pixels apart; a selection pair is the primary row's frame
    // range, -2/-2 for the other rows of a selection, 0/0 for the rest.
    // Returns the next row's y.
    qint32 DispRow(QImage &dataTbl, QImage &timeLine, qint32 y, qint32 firstFrame, qint32 cellWidth, qint32 selA,
                   qint32 selB);
    void ReDrawData(QImage &dataTbl, qint32 selFlag);
    // A new first frame of 0 keeps the view.
    void ReDrawTimeLine(QImage &timeLine, qint32 selA, qint32 selB, qint32 newFirstFrame, qint32 newCellWidth);
    void ClearTimeLineBack(QImage &timeLine);
    // Not shown: redraws and hit tests do nothing.
    void SetInVisible();
    // 1 to 4: the quarter of the row under y, 5: its last two pixels, 0: outside.
    qint32 CheckRow(qint32 y) const;
    // The part of the layer-table row: 0 none, 1 the row, 2 the visibility
    // column, 6 a folder's expand box, 7 the columns right of visibility.
    qint32 CheckBoundsDataTbl(qint32 x, qint32 y) const;
    // The part of the selected span under the point: 0 none, 1 its start
    // edge, 2 its body, 3 its end edge; kept as the drag mode.
    qint32 CheckBoundsTimeLine(qint32 x, qint32 y);
    qint32 CheckFrame(qint32 x) const;
    // The span that starts at the frame under x, 0 when none does.
    qint32 GetCursorObjIndex(qint32 x) const;
    void SetMouseEditData(qint32 mouseDownX, qint32 startFrame, qint32 endFrame);
    // The dragged span's new frames for the pointer at x.
    void MouseEditMove(qint32 x, qint32 &start, qint32 &end, qint32 lastFrame) const;
    // Applies them to the selected span; false when they did not change.
    bool MouseEditUp(qint32 x, qint32 &start, qint32 &end, qint32 lastFrame);
    qint32 FirstFrameShown() const { return view().firstFrame; }
    qint32 LastFrameShown() const { return view().lastFrame; }
    qint32 CellWidth() const { return view().cellWidth; }
    qint32 DragMode() const { return view().dragMode; }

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
    void SetObjCollection(const Collection<std::shared_ptr<clsLayerObject>> &spans);
    std::shared_ptr<clsLayer> Copy() const;
    void CopyTo(std::shared_ptr<clsLayer> &dest) const;

    // The record from the cell after the symbol ID, which the caller read
    // (resolving SymbolData); then every span's row.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;

    // The start of a text that a cell pixels wide can show, all a cell lays
    // out: at most CellTextLength(pixels) characters, whatever the text's length.
    static QString CellText(QStringView text, qint32 pixels);
    static qsizetype CellTextLength(qint32 pixels);

private:
    void DrawClippedText(GdiPainter &p, qint32 top, qint32 left, qint32 width, qint32 height, const QString &text,
                         const QFont &font, qint64 color) const;
    void DrawTypeIcon(GdiPainter &p, qint32 x, qint32 y, qint32 width);
    void DrawDataRow(QImage &dataTbl, qint32 selFlag);
    qint32 DrawGridLines(GdiPainter &p, qint32 from, qint32 to) const;
    qint32 DrawGridTicks(GdiPainter &p, qint32 from, qint32 to) const;
    bool DrawSoundWave(GdiPainter &p, int width, const TimelineSymbolDefinition &sound, const clsObjSound &object,
                       qint32 fromFrame, qint32 toFrame) const;
    void DrawTimeLineRow(QImage &timeLine, qint32 selA, qint32 selB);
    void DrawFolderTimeLineRow(QImage &timeLine, qint32 selA, qint32 selB);
    void DrawSelection(GdiPainter &p, qint32 a, qint32 b) const;
    void drawTimeLine(QImage &timeLine, qint32 selA, qint32 selB);
    // x of frame f's cell in the timeline, in 64 bits: frames run to 2^31.
    qint64 cellX(qint32 frame) const { return (qint64(frame) - view().firstFrame) * view().cellWidth; }
    qint32 rootDispTbl(qint32 depth) const;

    qint32 symbolType() const { return m_symbol ? m_symbol->eType() : 0; }
    qint32 symbolTypeEx() const { return m_symbol ? m_symbol->eTypeEx() : 0; }

    // What few layers have or only a drawn layer needs: the enclosing
    // folder, the layer's script (none while it is the empty one), the
    // instance name, the stored expression text, the folder-line table, a
    // button event other than release, a mask, a hidden layer's flag, the
    // drag, and what the last drawing left (the frames shown, the cell
    // width, the x of the visibility column and of the type icon). Made when
    // first set to other than its default; a layer without it reads the
    // defaults, so that a project of very many layers keeps each small.
    struct View {
        std::weak_ptr<clsLayer> parent;
        std::shared_ptr<clsScriptData> script;
        QString instance;
        QString expText;
        std::vector<qint32> rootDispTbl;
        bool visible = true;
        qint32 onEvent = kReleaseEvent;
        qint32 clipping = 0;
        bool mouseEdit = false;
        qint32 mouseDownX = 0;
        qint32 mouseDownY = 0;
        qint32 firstFrame = 1;
        qint32 lastFrame = 1;
        qint32 cellWidth = 1;
        qint32 dragMode = 0;
        qint32 dragX = 0;
        qint32 dragStart = 0;
        qint32 dragEnd = 0;
        qint32 visColumnX = 0;
        qint32 typeIconX = 0;
    };
    // A copy of a layer copies its view too.
    class ViewHolder {
    public:
        ViewHolder() = default;
        ViewHolder(const ViewHolder &other) : m_view(other.m_view ? std::make_unique<View>(*other.m_view) : nullptr) {}
        ViewHolder(ViewHolder &&) noexcept = default;
        ViewHolder &operator=(const ViewHolder &other)
        {
            if (this != &other)
                m_view = other.m_view ? std::make_unique<View>(*other.m_view) : nullptr;
            return *this;
        }
        ViewHolder &operator=(ViewHolder &&) noexcept = default;
        explicit operator bool() const { return bool(m_view); }
        View *get() const { return m_view.get(); }
        View &make() const
        {
            if (!m_view)
                m_view = std::make_unique<View>();
            return *m_view;
        }

    private:
        mutable std::unique_ptr<View> m_view;
    };
    View &view() { return m_view.make(); }
    const View &view() const;
    // The layer's own visibility flag, kept in the view only when hidden.
    bool ownVisible() const { return view().visible; }
    void setOwnVisible(bool v)
    {
        if (!v || m_view)
            view().visible = v;
    }
    // The script when the layer has one of its own.
    clsScriptData *scriptIfAny() const { return m_view ? m_view.get()->script.get() : nullptr; }

    // None while the layer's script is the empty one.
    SpanCollection m_spans;
    QString m_name;
    std::shared_ptr<TimelineSymbol> m_symbol;
    // Made by a const inScript too, as the script is made when asked for.
    mutable ViewHolder m_view;
    // Where the layer's rows were drawn (set for every layer, drawn or not).
    qint32 m_top = 0;
    qint32 m_bottom = 0;
    qint32 m_row = 0;
    qint32 m_selectIndex = 1;
};

} // namespace vantor
