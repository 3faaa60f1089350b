/*
 * Compiles the layers of one timeline into a movie, giving each placed layer its depth.
 * MakeTimeline walks the layers in the direction the depth setting asks for, drops those that are
 * hidden or need a newer SWF version, and sends backgrounds, labels, sounds and frame actions to
 * their own writers. For a placed layer it first defines the character, then passes character,
 * depth and type in a SpanLayer to CompileLayerSpans, which writes the placements. The running
 * depth is the state carried from layer to layer: it moves on by what each layer takes, and
 * checkDepths refuses a layer that would leave the permitted range.
 */
#include "authoring/TimelineCompiler.h"

#include "authoring/DefineSymbols.h"
#include "authoring/FrameAction.h"
#include "authoring/ScriptCompile.h"
#include "authoring/FrameMedia.h"
#include "authoring/KomaTable.h"
#include "authoring/SpanCompiler.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/ProgressDisplay.h"
#include "foundation/SettingKeys.h"
#include "foundation/StringBuffer.h"
#include "foundation/VantorError.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "platform/MessageSink.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineButton.h"
#include "swf/clsSWFTagDefineScalingGrid.h"
#include "swf/mdlSWFTag.h"

namespace vantor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

namespace {

// The version gates: a failing one shows its message and the layer is left
// out (type 0). A link symbol that passes takes a linked sound's type.
qint32 gatedType(const clsLayer &layer, const SymbolPtr &symbol)
{
    // Objects that are not symbols, such as labels or backgrounds, are read through the layer's
    // own data; a layer with neither has type 0 and is passed over like a refused one.
    const qint32 type = symbol ? symbol->eType() : (layer.SymbolData() ? layer.SymbolData()->eType() : 0);
    const QString version = QString::number(TargetSWFVersion());
    if (SymbolTypeCode::IsMovie(type) && TargetSWFVersion() < 6) {
        MsgBox(QStringLiteral("FLVビデオ再生はSWF6以降の機能です。") + kCrLf + QStringLiteral("SWF") + version +
                   QStringLiteral("では使用できません。") + kCrLf + QStringLiteral("動画（") +
                   layer.LayerNameView() + QStringLiteral("）"),
               Msg::Exclamation);
        return 0;
    }
    if (type == SymbolTypeCode::LinkSymbol) {
        if (TargetSWFVersion() < 5) {
            MsgBox(QStringLiteral("リンクシンボルはSWF5以降の機能です。") + kCrLf + QStringLiteral("SWF") + version +
                       QStringLiteral("では使用できません。") + kCrLf + QStringLiteral("リンクシンボル（") +
                       layer.LayerNameView() + QStringLiteral("）"),
                   Msg::Exclamation);
            return 0;
        }
        // Only the type changes here: MakeTimeline then treats the layer as a sound layer, which
        // writes sound tags instead of placing a character.
        if (symbol && symbol->eTypeEx() == SymbolTypeCode::Sound)
            return SymbolTypeCode::Sound;
    }
    return type;
}

// Reads the one span FastObject gives and ignores others. The colour is simply assigned, so when
// several visible background layers exist, the one walked last decides, which depends on the
// direction of the walk.
void compileBackground(clsSWFAdmin &target, const clsLayer &layer)
{
    const auto span = layer.FastObject();
    if (auto bg = span ? span->ObjectAs<clsObjBackGround>() : nullptr)
        target.BackGroundColor = bg->BackColor();
}

void compileLabels(clsSWFAdmin &target, const clsLayer &layer, StringBuffer *anchors)
{
    for (const auto &span : layer.Spans()) {
        if (!span->blVisible())
            continue;
        const auto label = span->ObjectAs<clsObjFrameLabel>();
        if (!label)
            continue;
        // Without an anchors buffer, labels are still written but none is marked as an anchor.
        const bool anchor = anchors && label->blAnchor();
        target.SetFrameLabel(span->StartFrame(), label->LabelName(), anchor);
        // Each name is ended by a tab, not merely separated: anchors "top" and "end" leave "top",
        // tab, "end", tab in the buffer. Unnamed anchors are left out of the list.
        if (anchor && !label->LabelName().isEmpty())
            anchors->Append(label->LabelName() + QLatin1Char('\t'));
    }
}

void compileActions(clsSWFAdmin &target, const clsLayer &layer)
{
    for (const auto &span : layer.Spans()) {
        if (!span->blVisible())
            continue;
        const auto action = span->ObjectAs<clsObjFrameAction>();
        if (!action || !action->inScript())
            continue;
        QString script = action->inScript()->Script();
        if (!script.isEmpty())
            MakeFrameAction(target, span->StartFrame(), script);
    }
}

// A button layer makes its own button tag, with the layer's script as its
// actions; answers the tag's character ID.
qint32 defineLayerButton(clsSWFAdmin &target, const clsLayer &layer, const SymbolPtr &symbol, qint32 depth)
{
    // The ID answered here is dropped, because the layer's button tag has an ID of its own; the
    // call is made for what it does to the target before the button is built.
    GetSymbolDefineID(target, nullptr, symbol, 2);
    auto prop = symbol->PropertyAs<clsPropertyButton>();
    if (!prop)
        return 0;
    auto button = target.GetNewButton(*prop, depth);
    QString script = layer.Script();
    QString chain;
    // Zero means the includes were expanded. Any other value is the failure code that, with chain,
    // makes up the message below; the script is then not given to the button at all.
    const int refused = ExpandIncludes(script, QString(), chain, false);
    bool ok = refused == 0;
    if (ok)
        button->SetAnction(script, ok);
    // Reached by two failures: an include that could not be expanded, or a syntax error SetAnction
    // reports through ok. Once the report returns, the button is still added, so its ID stays
    // usable for placement.
    if (!ok)
        ReportScriptError((refused ? IncludeFailureText(refused, chain) : QStringLiteral("文法に誤りがあります。")) + kCrLf
                   + QStringLiteral("ボタンアクション（") +
                   layer.LayerNameView() + QStringLiteral("）"));
    const qint32 frame = layer.FastObject() ? layer.FastObject()->StartFrame() : 1;
    target.AddTag(frame, button, true);
    const qint32 id = button->ID();
    // The grid refers to the button by ID, so it is added after the button and in the same frame.
    // Its edges are passed as left, right, top, bottom, not in the usual order of a rectangle.
    if (TargetSWFVersion() >= 8 && prop->bl9Scale()) {
        const RECT r = prop->Scale9Rect();
        target.AddTag(frame, target.GetNewScalingGrid(id, r.left, r.right, r.top, r.bottom), true);
    }
    return id;
}

} // namespace

namespace {

// The timeline as the user knows it: the movie's own, or the sprite's or
// class's of the library that holds these layers.
QString timelineName(const clsSWFAdmin &target, const LayerCollection &layers)
{
    if (&target == CurrentSWFAdmin || !CurrentLibrary)
        return QStringLiteral("メインタイムライン");
    // The owner is recognised by identity: the entry whose layer collection is this very object,
    // not one with equal contents. Entries without layers are passed over, and a collection no
    // entry holds gets the general name at the end.
    for (const auto &entry : *CurrentLibrary)
        if (entry && entry->PropertyData() && entry->PropertyData()->hasColLayer()
            && entry->PropertyData()->colLayer().get() == &layers)
            return QStringLiteral("「") + entry->Value() + QStringLiteral("」のタイムライン");
    return QStringLiteral("タイムライン");
}

// A layer whose depths lowest..highest a movie cannot take is refused: the
// depth field would wrap, and layers would share depths or take depth 0.
void checkDepths(const clsSWFAdmin &target, const LayerCollection &layers, const clsLayer &layer, qint32 lowest,
                 qint32 highest, bool topToBottom)
{
    // Both ends are tested, though a walk from the top runs out at the lowest depth and one from
    // the bottom at the highest. The message states the limit for the direction in use.
    if (lowest >= kLowestDepth && highest <= kHighestDepth)
        return;
    const QString limit = topToBottom
                              ? QStringLiteral("深度%1から%2までの%3個").arg(kTopDepth).arg(kLowestDepth).arg(kTopDepth)
                              : QStringLiteral("深度%1から%2まで").arg(kBottomDepth).arg(kHighestDepth);
    raiseError(ErrNo::Overflow, QStringLiteral("MakeTimeline"),
               QStringLiteral("レイヤーが多すぎて、SWFの深度が足りません。\r\n置けるのは%1です。\r\n%2のレイヤー「%3」から先は置けません。")
                   .arg(limit, timelineName(target, layers), layer.LayerNameView()));
}

} // namespace

// Adds up the depths of the n layers just before index, and answers at least n. For index 5 and n
// 2, layers 4 and 3 count: depths of 3 and 1 give 4, while 0 and 1 give only 1 and are raised to
// 2. The sum stops at layer 1 when n reaches further back.
qint32 GetDepthOffset(const LayerCollection &layers, qint32 index, qint32 n)
{
    if (n == 0)
        return 0;
    qint32 sum = 0;
    for (qint32 i = index - 1; i >= index - n && i >= 1; --i)
        sum += layers.Item(i)->DepthCnt(true);
    return sum < n ? n : sum;
}

void MakeTimeline(clsSWFAdmin &target, const LayerCollection &layers, clsSWFAdmin * /*held*/,
                  const POINT &origin, ProgressDisplay *progress, StringBuffer *anchors)
{
    const bool topToBottom = GetFlgTopToBottom();
    const qint32 layerCount = layers.Count();
    qint32 depth = topToBottom ? kTopDepth : kBottomDepth;
    const qint32 frameCount = target.FrameCount();
    qint32 counted = 0;

    for (qint32 n = 0; n < layerCount; ++n) {
        // Layer indexes start at 1. With four layers the walk goes 1, 2, 3, 4 with falling depths,
        // or 4, 3, 2, 1 with rising ones; either way layer 1 ends up in front.
        const qint32 index = topToBottom ? n + 1 : layerCount - n;
        const auto &layer = layers.Item(index);
        if (progress)
            progress->Disp(++counted, layerCount);
        if (!layer->Visible(false)) {
            // Going down the list, a folder comes before its layers, so they can be skipped with
            // it. A hidden folder at index 3 holding 2 layers moves n from 2 to 4, and the next
            // index is 6.
            if (topToBottom && layer->isFolderLayer())
                if (auto folder = layer->Folder())
                    n += std::max<qint32>(0, folder->LayerCount());
            // Leaves before the depth is touched, so a hidden layer takes no depth.
            continue;
        }
        const SymbolPtr symbol = AsSymbolData(layer->SymbolData());
        const qint32 type = gatedType(*layer, symbol);
        const bool placed = SymbolTypeCode::IsPlacedOrLink(type);
        // A placed layer takes one depth even if it has no symbol or no spans, since the step at
        // the end of the loop depends on this value alone. Other layers keep 0 and leave the depth
        // unchanged.
        qint32 depthCount = placed ? 1 : 0;
        qint32 depthStep = depthCount;

        switch (type) {
        case SymbolTypeCode::BackGround:
            compileBackground(target, *layer);
            break;
        case SymbolTypeCode::FrameLabel:
            compileLabels(target, *layer, anchors);
            break;
        case SymbolTypeCode::Sound:
            AddFrameSoundTags(target, *layer);
            break;
        case SymbolTypeCode::FrameAction:
            compileActions(target, *layer);
            break;
        default:
            break;
        }
        if (placed && symbol && layer->ObjectCount() > 0) {
            // Checked before any definition is made for the layer. A vector may need more than
            // this one depth and is checked again once its range is known.
            checkDepths(target, layers, *layer, depth, depth, topToBottom);
            SpanLayer spans{target, layers, index, origin, frameCount, depth, 1, 0, type, false, {}};
            switch (type) {
            case SymbolTypeCode::Movie:
                if (auto movie = symbol->PropertyAs<clsPropertyMovie>())
                    spans.characterID = DefineMovieSymbol(target, *movie, layer->FastObject()->StartFrame());
                break;
            case SymbolTypeCode::Button:
                spans.characterID = defineLayerButton(target, *layer, symbol, depth);
                break;
            // The images have separate characters, so characterID stays 0 and the IDs travel in
            // frameTable.
            case SymbolTypeCode::Koma:
                if (auto koma = symbol->PropertyAs<clsPropertyKoma>())
                    GetKomaIDTable(target, *koma, spans.frameTable);
                break;
            case SymbolTypeCode::Vector: {
                const qint32 id = GetSymbolDefineID(target, layer.get(), symbol, 2);
                // A vector takes one depth at least, even one of no shapes.
                depthCount = std::max<qint32>(1, layer->DepthCnt(false));
                depthStep = depthCount == 1 ? layer->DepthCnt(true) : depthCount;
                // The ID answered is taken as the last of the block, and the placement needs the
                // first: ID 12 with 3 depths gives 10, for characters 10 to 12.
                spans.characterID = id + 1 - depthCount;
                // The block must end at the current depth, so its start moves down: at depth 100
                // with a step of 3 it starts at 98 and fills 98 to 100. The single step after the
                // switch then leads to 97.
                if (topToBottom)
                    depth -= depthStep - 1;
                spans.depth = depth;
                spans.depthCount = depthCount;
                // The larger of the two counts is used, because the depths reserved can differ
                // from those one placement takes.
                checkDepths(target, layers, *layer, depth, depth + std::max(depthCount, depthStep) - 1, topToBottom);
                break;
            }
            case SymbolTypeCode::Text:
                spans.textEffects = layer->blEffect();
                spans.characterID = GetSymbolDefineID(target, layer.get(), symbol, 2);
                break;
            default:
                spans.characterID = GetSymbolDefineID(target, layer.get(), symbol, 2);
                break;
            }
            // The spans are compiled only now, as they need the character ID or frame table and,
            // for a vector, the corrected depth and depth count set above.
            CompileLayerSpans(spans);
        }
        if (depthCount != 0) {
            // One is enough going down, because a vector has already subtracted the rest of its
            // block. Going up, depth still stands at the block's start, so the whole step is
            // added: a block of 3 from depth 5 leads to 8.
            if (topToBottom)
                depth -= 1;
            else
                depth += depthStep;
        }
    }
}

} // namespace vantor
