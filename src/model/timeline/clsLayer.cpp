/*
 * Keeps one timeline layer's spans, settings, script and folder relations, and reads and writes
 * its record. Span indexes run from 1 and the list stands in ascending start order: Add inserts by
 * that order, and SetSelectIndex, the shifts and RemoveRange stop early because of it. Folder
 * questions climb from layer to layer through ParentFolder until there is none. Less common
 * settings sit in an optional View, and a layer without one reads shared defaults. Load takes the
 * cells in the order Save writes them, except the leading symbol ID, which it expects to be
 * resolved already.
 */
#include "model/timeline/clsLayer.h"

#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "foundation/CsvCellReader.h"
#include "foundation/clsCSV.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/RecordCells.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsObjSprite.h"
#include "model/timeline/clsObjVector.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/TimelineSlabAllocator.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vantor {

namespace {

struct EventName {
    qint32 code;
    const char *name;
};
// The names are file data: Save writes them and Load refuses a name not found here, so renaming an
// entry shuts out files already saved. The codes are single bits, doubling from 1024 to 65536.
constexpr EventName kEvents[] = {
    {1024, "press"},     {2048, "release"},   {4096, "releaseOutside"}, {8192, "rollover"},
    {16384, "rollout"}, {32768, "dragover"}, {65536, "dragout"},
};

// The empty script's record as a save writes it (its text, mode -1, two
// zeros and three empty texts): the record of most layers, stepped over
// without reading its cells.
constexpr QByteArrayView kEmptyScriptBytes(",-1,0,0,,,");
// Six commas separate seven cells, the first and the last three of them empty. Bytes and count
// have to change together with the script's own record.
constexpr qint32 kEmptyScriptCells = 7;

} // namespace

namespace {

// The script a new layer has: none, in no mode (-1).
std::shared_ptr<clsScriptData> makeEmptyScript()
{
    auto script = std::make_shared<clsScriptData>();
    script->setEScriptMode(-1);
    return script;
}

// One object serves every layer without a script, hence const: a change to it would show in all of
// them.
const clsScriptData &emptyScript()
{
    static const std::shared_ptr<clsScriptData> empty = makeEmptyScript();
    return *empty;
}

// Equal in every field the record holds, so that leaving it out changes
// nothing that is saved or compiled.
bool isEmptyScript(const clsScriptData &script)
{
    const clsScriptData &empty = emptyScript();
    return script.eScriptMode() == empty.eScriptMode() && script.nPrm1() == empty.nPrm1()
           && script.nPrm2() == empty.nPrm2() && script.Script().isEmpty() && script.strPrm1().isEmpty()
           && script.strPrm2().isEmpty() && script.TargetPath().isEmpty();
}

} // namespace

clsLayer::clsLayer() = default;

// Const, yet it gives the layer a View and a script object if they are lacking. Code that just
// reads should go through scriptIfAny or ScriptMode, or each layer it visits grows.
const std::shared_ptr<clsScriptData> &clsLayer::inScript() const
{
    std::shared_ptr<clsScriptData> &script = m_view.make().script;
    if (!script)
        script = makeEmptyScript();
    return script;
}

qint32 clsLayer::ScriptMode() const
{
    const clsScriptData *own = scriptIfAny();
    return (own ? *own : emptyScript()).eScriptMode();
}

// Null drops the layer's script, and a layer without a View is then left without one, since it
// already reads as having none.
void clsLayer::setInScript(std::shared_ptr<clsScriptData> script)
{
    ModelRevision::Step();
    if (script || m_view)
        view().script = std::move(script);
}

// The const overload never allocates. In a non-const method a plain view() picks the other
// overload, which makes the View, so the setters test m_view before they call it.
const clsLayer::View &clsLayer::view() const
{
    static const View defaults;
    return m_view ? *m_view.get() : defaults;
}

void clsLayer::setInstanceName(const QString &v)
{
    ModelRevision::Step();
    // An empty name needs no View, but once there is one it has to be written, or the former name
    // would stay.
    if (!v.isEmpty() || m_view)
        view().instance = v;
}

void clsLayer::setExpText(const QString &v)
{
    ModelRevision::Step();
    if (!v.isEmpty() || m_view)
        view().expText = v;
}

QString clsLayer::OnEventName() const
{
    for (const auto &e : kEvents)
        if (e.code == eOnEvent())
            return QLatin1String(e.name);
    return QStringLiteral("press");
}

bool clsLayer::IsOnEventName(const QString &name)
{
    return std::any_of(std::begin(kEvents), std::end(kEvents),
                       [&name](const EventName &e) { return name == QLatin1String(e.name); });
}

void clsLayer::setOnEventName(const QString &name)
{
    ModelRevision::Step();
    // An unknown name ends as press (1024), not as the release (2048) a new layer starts with.
    qint32 code = 1024;
    for (const auto &e : kEvents)
        if (name == QLatin1String(e.name))
            code = e.code;
    setEOnEvent(code);
}

void clsLayer::setRootDispTbl(const std::vector<qint32> &table)
{
    // An empty table is what a layer without a View already reads as.
    if (table.empty() && !m_view)
        return;
    view().rootDispTbl = table;
    if (auto folder = Folder()) {
        // The table's entries are indexed by folder depth. A folder at depth 1 with a LayerCount
        // of 2 turns {5, 3} into {5, 1}; a table too short for the depth stays as given.
        const qint32 depth = FolderDepth();
        if (depth >= 0 && std::size_t(depth) < view().rootDispTbl.size())
            view().rootDispTbl[std::size_t(depth)] -= folder->LayerCount();
    }
}

// ---- spans ------------------------------------------------------------------

std::shared_ptr<clsLayerObject> clsLayer::SelectObject() const
{
    // setSelectIndex takes any number, and an empty layer still has selection 1, so the index can
    // lie past the end.
    if (m_selectIndex > ObjectCount())
        return nullptr;
    return m_spans.Item(m_selectIndex);
}

void clsLayer::setSelectObject(std::shared_ptr<clsLayerObject> span)
{
    // With no spans the selection is 1 and the count 0, so the given span becomes the first. Its
    // start frame is not adjusted here.
    if (m_selectIndex > ObjectCount())
        m_spans.Add(std::move(span));
    else
        m_spans.Replace(m_selectIndex, std::move(span));
}

std::shared_ptr<clsLayerObject> clsLayer::PreviousObject() const
{
    return m_selectIndex < 2 ? nullptr : Object(m_selectIndex - 1);
}

std::shared_ptr<clsLayerObject> clsLayer::NextObject() const
{
    return m_selectIndex >= ObjectCount() ? nullptr : Object(m_selectIndex + 1);
}

std::shared_ptr<clsLayerObject> clsLayer::Object(qint32 index) const
{
    // On an empty list EndObject asks for index 0 and gets none from this test; Add and both
    // shifts check the count before they use its result.
    if (index < 1 || index > ObjectCount())
        return nullptr;
    return m_spans.Item(index);
}

// ---- names, symbol, script --------------------------------------------------

QString clsLayer::LayerNameView() const
{
    if (!m_name.isEmpty())
        return m_name;
    // An unnamed layer shows its instance name in braces, such as {door}, and falls back to the
    // symbol's value.
    if (blInstance() && !view().instance.isEmpty())
        return QLatin1Char('{') + view().instance + QLatin1Char('}');
    return m_symbol ? m_symbol->Value() : QString();
}

QString clsLayer::ExpText() const
{
    if (!view().expText.isEmpty())
        return view().expText;
    if (m_symbol && m_symbol->ID() >= 1)
        return QString::number(m_symbol->ID());
    return QString();
}

bool clsLayer::blInstance() const
{
    switch (symbolType()) {
    case SymbolTypeCode::Text: {
        auto *def = m_symbol->PropertyData();
        return def && def->blDynamic();
    }
    case SymbolTypeCode::Sprite:
    case SymbolTypeCode::Movie:
    case SymbolTypeCode::MovieEmpty:
    case SymbolTypeCode::Button:
        return true;
    case SymbolTypeCode::LinkSymbol:
        // A link counts by the effective type it resolves to, and only a sprite qualifies.
        return m_symbol->eTypeEx() == SymbolTypeCode::Sprite;
    default:
        return false;
    }
}

bool clsLayer::blEffect() const
{
    switch (symbolType()) {
    case SymbolTypeCode::Text: {
        auto *def = m_symbol->PropertyData();
        return def && !def->blDynamic() && !def->FontName().startsWith(QLatin1Char('_'));
    }
    case SymbolTypeCode::Sprite: {
        // For a sprite the selected span decides, so the answer can change with the selection.
        auto span = SelectObject();
        auto sprite = span ? span->ObjectAs<clsObjSprite>() : nullptr;
        return sprite && sprite->inEfElement().blEffect();
    }
    default:
        return false;
    }
}

void clsLayer::setSymbolData(std::shared_ptr<TimelineSymbol> symbol)
{
    ModelRevision::Step();
    // Spans are rebuilt only when both symbols exist and their effective types differ; otherwise
    // they stay untouched, also when the symbol is set to null.
    if (!m_symbol || ObjectCount() == 0 || !symbol || symbol->eTypeEx() == m_symbol->eTypeEx()) {
        m_symbol = std::move(symbol);
        return;
    }
    // The new symbol goes in first because Add takes the type of a new span from it.
    m_symbol = std::move(symbol);
    // Emptying the list first lets each Add append a span of the new type, which then receives the
    // old span's content at the same position.
    SpanCollection old = std::exchange(m_spans, SpanCollection());
    for (const auto &span : old) {
        Add(0);
        auto last = EndObject();
        span->CopyTo(last, true);
    }
}

QString clsLayer::Script() const
{
    const clsScriptData *own = scriptIfAny();
    const clsScriptData &script = own ? *own : emptyScript();
    // Mode -1 gives the text as it stands. In any other mode a text of stop(); under event 2048
    // becomes on (release) { } with the text on its own tabbed line, the lines parted by CR LF.
    if (script.eScriptMode() == -1)
        return script.Script();
    return QStringLiteral("on (") + OnEventName() + QStringLiteral(") {\r\n\t") + script.Script()
        + QStringLiteral("\r\n}");
}

// ---- folders ----------------------------------------------------------------

bool clsLayer::Visible(bool selfOnly) const
{
    if (selfOnly)
        return ownVisible();
    auto parent = ParentFolder();
    // A hidden layer answers false without asking its folders; a shown one is visible only if the
    // whole chain above it is.
    if (!parent || !ownVisible())
        return ownVisible();
    return parent->Visible(false);
}

void clsLayer::setVisible(bool selfOnly, bool value)
{
    ModelRevision::Step();
    if (selfOnly) {
        setOwnVisible(value);
        return;
    }
    // Inside a folder the call climbs on and leaves this layer's own flag as it was; only the
    // outermost folder's flag changes.
    if (auto parent = ParentFolder())
        parent->setVisible(false, value);
    else
        setOwnVisible(value);
}

bool clsLayer::isFolderLayer() const
{
    return symbolType() == SymbolTypeCode::LayerFolder;
}

std::shared_ptr<clsLayerFolder> clsLayer::Folder() const
{
    if (!isFolderLayer())
        return nullptr;
    auto first = FastObject();
    return first ? first->ObjectAs<clsLayerFolder>() : nullptr;
}

bool clsLayer::Expand(qint32 depth) const
{
    // Depth 0 is the layer asked about. Its own open state is passed over, so a closed folder
    // still shows its row while the layers inside it do not.
    if (depth != 0) {
        if (auto folder = Folder(); folder && !folder->Expand())
            return false;
    }
    auto parent = ParentFolder();
    return parent ? parent->Expand(depth + 1) : true;
}

// A layer outside any folder has depth 0. The climb ends only at a layer without a parent, so
// folders must never enclose each other in a ring.
qint32 clsLayer::FolderDepth() const
{
    auto parent = ParentFolder();
    return parent ? parent->FolderDepth() + 1 : 0;
}

void clsLayer::AddInFolder(qint32 n)
{
    ModelRevision::Step();
    // A plain layer has no count of its own and just passes n upwards.
    if (auto folder = Folder())
        folder->setLayerCount(folder->LayerCount() + n);
    if (auto parent = ParentFolder())
        parent->AddInFolder(n);
}

// ---- runs -------------------------------------------------------------------

qint32 clsLayer::tweenStartFrame(qint32 index) const
{
    qint32 i = index;
    while (i - 1 >= 1 && m_spans.Item(i - 1)->blTween())
        --i;
    return m_spans.Item(i)->StartFrame();
}

qint32 clsLayer::tweenEndFrame(qint32 index) const
{
    qint32 i = index;
    // The run ends at the first span that does not tween, or at the last span. The result is the
    // frame where that span starts, not where it ends.
    while (i < ObjectCount() && m_spans.Item(i)->blTween())
        ++i;
    return m_spans.Item(i)->StartFrame();
}

// Walks back over visible spans that leave no gap. With spans 1-4, 5-9 and 12-15, index 2 gives 1,
// while index 3 gives 12 because frames 10 and 11 are empty. Visibility of the starting span
// itself is not tested.
qint32 clsLayer::blockStartFrame(qint32 index) const
{
    qint32 s = m_spans.Item(index)->StartFrame();
    for (qint32 i = index - 1; i >= 1; --i) {
        const auto &span = m_spans.Item(i);
        if (!span->blVisible() || qint64(span->endFrame()) < qint64(s) - 1)
            break;
        s = span->StartFrame();
    }
    return s;
}

qint32 clsLayer::blockEndFrame(qint32 index) const
{
    if (index >= ObjectCount())
        return EndObject()->endFrame();
    qint32 e = m_spans.Item(index)->endFrame();
    for (qint32 i = index + 1; i <= ObjectCount(); ++i) {
        const auto &span = m_spans.Item(i);
        // Widened to 64 bits because e + 1 would overflow when a span ends at the highest frame
        // number.
        if (!span->blVisible() || qint64(span->StartFrame()) > qint64(e) + 1)
            break;
        e = span->endFrame();
    }
    return e;
}

qint32 clsLayer::DepthCnt(bool flag) const
{
    const qint32 type = symbolType();
    // Frame events and folders put nothing on the stage.
    if (SymbolTypeCode::IsFrameEvent(type) || type == SymbolTypeCode::LayerFolder)
        return 0;
    switch (type) {
    case SymbolTypeCode::Vector: {
        // A mask takes one depth, however many shapes its vector has.
        if (ClippingDepth() != 0)
            return 1;
        auto *def = m_symbol->PropertyData();
        const qint32 shapes = def ? def->ShapeCount() : 0;
        // A divided definition takes a depth for each shape, whatever the flag says.
        if (def && def->blDivide())
            return shapes;
        if (!flag)
            return 1;
        bool previousTweened = false;
        for (const auto &span : m_spans) {
            // The span after a tween is checked too, since it is the key the tween runs into. Of a
            // tweening span followed by two still ones, the first two are looked at.
            if (span->blTween() || previousTweened) {
                auto vector = span->ObjectAs<clsObjVector>();
                if (vector && vector->blFreeTransEx() && vector->blDivide())
                    return shapes;
            }
            previousTweened = span->blTween();
        }
        return 1;
    }
    default:
        return ownVisible() ? 1 : 0;
    }
}

// ---- span list and frame operations -----------------------------------------

qint32 clsLayer::Add(qint32 startFrame, std::shared_ptr<clsLayerObject> span)
{
    ModelRevision::Step();
    if (!span) {
        span = std::make_shared<clsLayerObject>();
        span->setSymbolType(symbolTypeEx());
    }
    // A frame below 1 appends right behind the last span, or at frame 1 on an empty layer.
    if (startFrame < 1) {
        span->setStartFrame(ObjectCount() > 0 ? EndObject()->endFrame() + 1 : 1);
        m_spans.Add(std::move(span));
        return ObjectCount();
    }
    // The span gets its start before the search, so a given span keeps the new start even when 0
    // is returned.
    span->setStartFrame(startFrame);
    // Searched from the end. With starts 1 and 10, frame 5 passes the second span, goes in after
    // the first and returns 2. Neighbours are not trimmed; ChangeStartFrame does that.
    for (qint32 i = ObjectCount(); i >= 1; --i) {
        const qint32 start = m_spans.Item(i)->StartFrame();
        if (start == startFrame)
            return 0;
        if (start < startFrame) {
            m_spans.AddAfter(std::move(span), i);
            return i + 1;
        }
    }
    if (ObjectCount() > 0)
        m_spans.AddBefore(std::move(span), 1);
    else
        m_spans.Add(std::move(span));
    return 1;
}

void clsLayer::Remove(qint32 index)
{
    ModelRevision::Step();
    if (ObjectCount() <= 1 || index < 1 || index > ObjectCount())
        return;
    // Done before the removal, so the selection stays on its span when an earlier one goes:
    // selection 3 with index 2 removed becomes 2. It stops at 1.
    if (m_selectIndex >= index)
        SelPrevious();
    m_spans.Remove(index);
}

void clsLayer::SelNext()
{
    if (m_selectIndex < ObjectCount())
        ++m_selectIndex;
}

void clsLayer::SelPrevious()
{
    if (m_selectIndex > 1)
        --m_selectIndex;
}

qint32 clsLayer::SetSelectIndex(qint32 frame)
{
    // Counts the spans that start at or before the frame; by the ascending order that count is the
    // index of the last of them. With starts 1, 6 and 10, frame 7 gives 2.
    qint32 n = 0;
    for (const auto &span : m_spans) {
        if (span->StartFrame() > frame)
            break;
        ++n;
    }
    // A frame in a gap, before the first span or past the last one leaves the selection unchanged.
    if (n >= 1 && m_spans.Item(n)->endFrame() >= frame)
        m_selectIndex = n;
    return m_selectIndex;
}

void clsLayer::ChangeStartFrame(qint32 index, qint32 lastFrame)
{
    ModelRevision::Step();
    auto c = m_spans.Item(index);
    // A fixed last span stretches to lastFrame, or shrinks to one frame if it starts beyond it.
    // Other kinds keep their length here.
    if (index == ObjectCount()) {
        if (c->blFixed()) {
            if (c->StartFrame() > lastFrame)
                c->setDispCount(1);
            else
                c->setEndFrame(lastFrame);
        }
    } else if (c->blFixed() || c->blTween()) {
        c->setEndFrame(m_spans.Item(index + 1)->StartFrame() - 1);
    }
    if (index > 1) {
        auto p = m_spans.Item(index - 1);
        // Fixed and tweening spans always reach up to their follower, others are cut only on
        // overlap. If span 2 moves from 11 to 8, a fixed span 1 ends at 7, but a plain one that
        // ended at 5 keeps its end.
        if (p->blFixed() || p->blTween() || p->endFrame() >= c->StartFrame())
            p->setEndFrame(c->StartFrame() - 1);
    }
}

bool clsLayer::ShiftRight(qint32 a, qint32 b)
{
    ModelRevision::Step();
    if (a > b)
        std::swap(a, b);
    if (ObjectCount() == 0 || EndObject()->endFrame() < a)
        return false;
    const qint64 wide = qint64(b) - a + 1;
    // Frames moved past the last frame number would wrap: nothing moves.
    if (qint64(EndObject()->endFrame()) + wide > std::numeric_limits<qint32>::max())
        return false;
    const qint32 n = qint32(wide);
    qint32 i = ObjectCount();
    // Moving from the end, the loop stops at the first span that starts before a, the only one the
    // inserted frames can fall into. Inserting 4-5 into spans 1-5 and 6-10 moves the second to 8
    // and lengthens the first by 2.
    for (; i >= 1; --i) {
        auto span = m_spans.Item(i);
        if (span->StartFrame() < a)
            break;
        span->setStartFrame(span->StartFrame() + n);
    }
    if (i >= 1) {
        auto span = m_spans.Item(i);
        if (span->endFrame() >= a)
            span->setDispCount(span->DispCount() + n);
    }
    return true;
}

bool clsLayer::ShiftLeft(qint32 a, qint32 b)
{
    ModelRevision::Step();
    if (a > b)
        std::swap(a, b);
    if (ObjectCount() == 0)
        return false;
    // A single span that starts inside the deleted frames is refused, as a layer keeps its last
    // span.
    if (ObjectCount() == 1) {
        const qint32 start = FastObject()->StartFrame();
        if (start >= a && start <= b)
            return false;
    } else if (EndObject()->endFrame() < a) {
        return false;
    }
    const qint32 n = b - a + 1;
    qint32 i = ObjectCount();
    // Spans starting after b move left first; i is then at the last span that starts at or before
    // b.
    for (; i >= 1; --i) {
        auto span = m_spans.Item(i);
        if (span->StartFrame() <= b)
            break;
        span->setStartFrame(span->StartFrame() - n);
    }
    for (; i >= 1; --i) {
        auto span = m_spans.Item(i);
        if (span->StartFrame() < a)
            break;
        // A span that starts in the range goes whole. When only one is left it is kept and moved
        // to a, since Remove would refuse it: with starts 5 and 8, deleting 3-9 leaves the first
        // at 3.
        if (ObjectCount() > 1)
            Remove(i);
        else
            span->setStartFrame(a);
    }
    if (i < 1)
        return true;
    // The span that runs into the deleted frames loses just the frames it
    // shared with them, so that it cannot overlap the spans moved left.
    auto p = m_spans.Item(i);
    // For a span 1-10 and deleted frames 8-12 this is 10 - 8 + 1 = 3, so a plain span goes from 10
    // frames to 7.
    const qint32 overlap = p->endFrame() >= a ? qMin(p->endFrame(), b) - a + 1 : 0;
    // A fixed or tweening span with a follower is fitted to the follower's start, already moved by
    // now, instead of losing the overlap.
    if ((p->blFixed() || p->blTween()) && i < ObjectCount())
        p->setDispCount(m_spans.Item(i + 1)->StartFrame() - p->StartFrame());
    else if (overlap > 0)
        p->setDispCount(qMax(p->DispCount() - overlap, 1));
    return true;
}

bool clsLayer::RemoveRange(qint32 a, qint32 b, bool alsoLast)
{
    ModelRevision::Step();
    if (a > b)
        std::swap(a, b);
    bool met = false;
    // Runs from the end so that a removal does not shift the indexes still to come.
    for (qint32 i = ObjectCount(); i >= 1; --i) {
        const qint32 start = m_spans.Item(i)->StartFrame();
        if (start > b)
            continue;
        if (start < a)
            break;
        met = true;
        if (ObjectCount() >= 2)
            Remove(i);
        else if (alsoLast)
            m_spans.Remove(i);
    }
    // True when a span starts in the range, also if it was the last one and was kept.
    return met;
}

// ---- copies and records -----------------------------------------------------

namespace {

template <typename Spans>
SpanList copiesOf(const Spans &spans)
{
    SpanList copies;
    copies.reserve(int(spans.Count()));
    for (const auto &span : spans)
        copies.Add(span->Copy());
    return copies;
}

} // namespace

void clsLayer::SetObjCollection(const SpanCollection &spans)
{
    ModelRevision::Step();
    // The copies are complete before the old list is replaced, so a layer's own Spans() can be
    // passed in.
    m_spans = copiesOf(spans);
}

void clsLayer::SetObjCollection(const Collection<std::shared_ptr<clsLayerObject>> &spans)
{
    ModelRevision::Step();
    m_spans = copiesOf(spans);
}

std::shared_ptr<clsLayer> clsLayer::Copy() const
{
    const ModelRevision::Hold madeAnew;
    std::shared_ptr<clsLayer> copy;
    CopyTo(copy);
    return copy;
}

// The parent folder, the folder-line table, the drawn rows and most of the drag state are not
// carried over; an existing dest keeps its own. Selection goes back to 1.
void clsLayer::CopyTo(std::shared_ptr<clsLayer> &dest) const
{
    ModelRevision::Step();
    if (!dest)
        dest = std::make_shared<clsLayer>();
    dest->setBlMouseEdit(false);
    dest->setSelectIndex(1);
    dest->setLayerName(m_name);
    dest->setInstanceName(view().instance);
    dest->setClippingDepth(ClippingDepth());
    dest->setExpText(view().expText);
    dest->setEOnEvent(eOnEvent());
    if (const clsScriptData *own = scriptIfAny()) {
        // Taken as a pointer of its own and handed back through setInScript, so dest ends up with
        // whichever object CopyTo leaves in it.
        auto script = dest->inScript();
        own->CopyTo(script);
        dest->setInScript(script);
    } else if (clsScriptData *theirs = dest->scriptIfAny()) {
        // The copy's own script object stays, emptied.
        emptyScript().CopyTo(*theirs);
    }
    // Passing true sets dest's own flag; false could change the folder that dest lies in.
    dest->setVisible(true, ownVisible());
    // Set before the spans, because a change of type rebuilds whatever spans dest holds. In the
    // other order the fresh copies would go through that conversion.
    dest->setSymbolData(m_symbol);
    dest->SetObjCollection(m_spans);
}

void clsLayer::Load(clsCSV &csv)
{
    ModelRevision::Step();
    // Stands in when the caller resolved no symbol, as the event cell and the span type below are
    // read from it.
    if (!m_symbol)
        m_symbol = NewSymbol(SymbolTypeCode::BackGround);
    {
        CsvCellReader cells(csv);
        m_name = cells.text();
        setInstanceName(cells.text());
        setClippingDepth(cells.integer());
        // The stored expression text is not read: the symbol's ID stands for it.
        cells.skip();
    }
    setExpText(QString());
    if (ProjectFileVersion() >= FileVersionGate::V0_5_24) {
        if (m_symbol->eType() == SymbolTypeCode::Button) {
            // A name outside the events would be read, and saved again, as
            // "press": the file is refused at the cell instead.
            const QString name = record::peek(csv);
            if (!IsOnEventName(name))
                raiseBadFile(QStringLiteral("clsLayer"),
                             QStringLiteral("ボタンのイベント名「%1」は使えません。").arg(name));
            setOnEventName(record::take(csv));
        }
    } else {
        // Older files have no event cell, so their layers get press, not the release of a new
        // layer.
        setEOnEvent(1024);
    }
    // A script object already there is filled in place, so other holders of it see the loaded
    // values.
    if (clsScriptData *own = scriptIfAny()) {
        own->Load(csv);
    } else if (ProjectFileVersion() >= FileVersionGate::V0_5_6
               && csv.TakeCellsOfBytes(kEmptyScriptBytes, kEmptyScriptCells)) {
        // The empty script: nothing to keep.
    } else {
        // Kept only when it holds something: most layers have no script,
        // and are given no object for one.
        clsScriptData script = emptyScript();
        script.Load(csv);
        if (!isEmptyScript(script))
            setInScript(std::make_shared<clsScriptData>(std::move(script)));
    }
    qint32 count = 0;
    {
        CsvCellReader cells(csv);
        setOwnVisible(cells.boolean());
        count = cells.integer();
    }
    record::endRow(csv);
    // Each span takes a row at least: a count beyond the rows left reserves
    // no more than they can hold.
    m_spans.reserve(qint32(std::min<qint64>(count, qint64(csv.Rows()) - csv.Y())));
    // Spans are appended to those already held, so the layer should have none before loading. Each
    // is made with the symbol's effective type before its row is read.
    for (qint32 i = 1; i <= count; ++i) {
        auto span = makeSlabShared<clsLayerObject>(m_symbol->eTypeEx());
        span->Load(csv);
        m_spans.Add(std::move(span));
    }
}

void clsLayer::Save(clsCSV &csv) const
{
    // The caller of Load reads this cell; -1 marks a layer without a symbol.
    record::putInt(csv, m_symbol ? m_symbol->ID() : -1);
    record::put(csv, m_name);
    record::put(csv, InstanceName());
    record::putInt(csv, ClippingDepth());
    // The stored text itself, not ExpText(), which would put the symbol's ID in place of an empty
    // one.
    record::put(csv, view().expText);
    // Load expects this cell only for a button, so both sides must see the same symbol type or
    // every later cell is misread.
    if (symbolType() == SymbolTypeCode::Button)
        record::put(csv, OnEventName());
    const clsScriptData *own = scriptIfAny();
    (own ? *own : emptyScript()).Save(csv);
    record::putBool(csv, ownVisible());
    // The count closes the layer's row and tells Load how many span rows follow.
    csv.setValue(vb::CStr(int(ObjectCount())));
    record::endRow(csv);
    for (const auto &span : m_spans)
        span->Save(csv);
}

} // namespace vantor
