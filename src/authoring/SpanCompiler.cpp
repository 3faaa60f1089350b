/*
 * Turns the spans of one timeline layer into the placement and removal tags of one depth.
 * CompileLayerSpans runs a SpanWalk, whose members keep what stands at the depth, since a span may
 * be written as a move of what was placed before. Each span gets a placement, closes a tween
 * started before it, and is then handled as shown or hidden. A tween's tags are thus written one
 * span late, when its end state is known. Text effects and freely transformed vectors bring their
 * own characters, which are removed before the layer's character returns.
 */
#include "authoring/SpanCompiler.h"

#include "authoring/DefineVector.h"
#include "authoring/ScriptCompile.h"
#include "authoring/TextEffect.h"
#include "authoring/FrameMedia.h"
#include "authoring/PlaceObjectElement.h"
#include "authoring/TimelineCompiler.h"
#include "authoring/TweenPath.h"
#include "authoring/mdlSWFAuthoring.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjEffectHolder.h"
#include "model/timeline/clsObjVector.h"
#include "platform/MessageSink.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/clsSWFTagRemoveObject.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>

namespace vantor {

namespace {

// The lowest qint32, passed as the easing when blCustomEdging is set; the element itself goes
// along in the same call.
constexpr qint32 kCustomEasing = qint32(0x80000000u);
const QString kCrLf = QStringLiteral("\r\n");

using PlacePtr = std::shared_ptr<clsSWFTagPlaceObject>;
using SpanPtr = std::shared_ptr<clsLayerObject>;

// An effect layer's message is shown at most once while an effect compiles.
void clipActionMessage(const QString &text, int style, const QString &title = QString())
{
    if (blEffectCompiling && !blShowScriptError)
        return;
    MsgBox(text, style, title);
    blShowScriptError = false;
}

// A clip action that does not compile counts as every script error, shown
// once per effect as the other clip-action messages.
void scriptErrorMessage(const QString &text)
{
    // The error is reported in either case; only the showing is limited.
    const bool shown = !blEffectCompiling || blShowScriptError;
    ReportScriptError(text, shown);
    if (shown)
        blShowScriptError = false;
}

// A walk serves one layer, once. It holds references into the SpanLayer, which must outlive it,
// and layerIndex must name an existing layer.
class SpanWalk {
public:
    explicit SpanWalk(SpanLayer &l)
        : m_l(l), m_layer(*l.layers.Item(l.layerIndex)), m_symbol(AsSymbolData(m_layer.SymbolData())),
          m_resetCount(l.depthCount), m_depthCount(l.depthCount)
    {
        // A movie whose in-betweens are written goes whole once written:
        // its spans' placements are made with its other tags, and go with them.
        if (l.target.inBetweensWritten())
            m_arena = l.target.TagArena();
        m_vectorLayer = l.type == SymbolTypeCode::Vector;
        // Effect layers count their ratios from 1. The starting value also marks the layer as one,
        // so m_effectLayer is set before the counter moves.
        m_effectCounter = (l.type == SymbolTypeCode::Sprite || (l.type == SymbolTypeCode::Text && l.textEffects)) ? 1 : 0;
        m_effectLayer = m_effectCounter != 0;
    }

    void run()
    {
        const qint32 count = m_layer.ObjectCount();
        for (qint32 k = 1; k <= count; ++k)
            span(k, k == count);
    }

private:
    clsSWFAdmin &target() { return m_l.target; }

    void remove(qint32 frame)
    {
        // The removal carries the count of the object that stands there, so m_depthCount may
        // change only after this. m_special is cleared as well and has to be set again by whoever
        // places a special character.
        target().AddTag(frame, target().GetNewRemoveObject(m_l.depth, m_depthCount), false);
        m_depthCount = m_resetCount;
        m_placed = m_shown = m_special = false;
    }

    // The blend mode is written again from SWF 8 on when a new character
    // takes the depth, whatever it was before.
    void blendAgain()
    {
        if (TargetSWFVersion() >= 8)
            m_cur->seteBlend(m_cur->eBlend());
    }

    clsEffectElement *effectElement(const clsLayerObjElement *element) const
    {
        if (!m_effectLayer)
            return nullptr;
        auto *holder = dynamic_cast<const clsObjEffectHolder *>(element);
        return holder ? &holder->inEfElement() : nullptr;
    }

    // A placement of the layer's own character: clip depth, instance name
    // and, for a shown span, what its type adds.
    PlacePtr freshPlacement(const clsLayerObject &span, const clsLayerObjElement &element)
    {
        // No previous element is given: a new character takes over nothing from the span before,
        // so nothing is left out as unchanged.
        PlacePtr p = SetPlaceObjectElement(m_l.characterID, m_l.depth, element, m_l.origin, nullptr, m_arena);
        p->ClippingDepth = GetDepthOffset(m_l.layers, m_l.layerIndex, m_layer.ClippingDepth());
        if (m_layer.blInstance())
            p->Name = m_layer.InstanceName();
        if (span.blVisible() && m_l.type == SymbolTypeCode::Sprite)
            clipActions(*p);
        return p;
    }

    void clipActions(clsSWFTagPlaceObject &p)
    {
        // A copy, because ExpandIncludes rewrites the script in place. It is given no script
        // folder, so include names are looked up in the project's and the program's folders.
        QString script = m_layer.Script();
        if (script.isEmpty())
            return;
        if (TargetSWFVersion() < 5) {
            clipActionMessage(QStringLiteral("クリップアクションはSWF") + QString::number(TargetSWFVersion()) +
                                  QStringLiteral("では使用できません。") + kCrLf + QStringLiteral("クリップアクション（") +
                                  m_layer.LayerNameView() + QStringLiteral("）"),
                              Msg::Exclamation);
            return;
        }
        QString chain;
        const int refused = ExpandIncludes(script, QString(), chain, false);
        bool ok = refused == 0;
        if (ok)
            p.SetAnction(script, ok);
        if (!ok)
            scriptErrorMessage((refused ? IncludeFailureText(refused, chain) : QStringLiteral("文法に誤りがあります。"))
                                  + kCrLf + QStringLiteral("クリップアクション（") +
                                  m_layer.LayerNameView() + QStringLiteral("）"));
    }

    // After the object at the depth was removed, a move would show nothing:
    // the span's placement brings the character back.
    void placeAgainIfMove(const clsLayerObject &span, const clsLayerObjElement &element)
    {
        // PlaceID 0 marks a move. The replacement is built from the same element and takes the
        // count that remove has just reset.
        if (m_cur->PlaceID == 0) {
            m_cur = freshPlacement(span, element);
            m_cur->PlaceCnt = m_depthCount;
        }
    }

    qint32 effectCharacter(clsEffectElement &effect, const clsLayerObject &span)
    {
        // The effect gets the span's length with both ends counted: frames 5 to 14 make 10.
        const qint32 id = MakeTextEffect(target(), m_symbol, effect, span.StartFrame(),
                                         span.endFrame() - span.StartFrame() + 1);
        // Without an effect character the layer's own is placed, and m_special stays as it was.
        if (id == 0)
            return m_l.characterID;
        blendAgain();
        m_special = true;
        return id;
    }

    std::shared_ptr<clsObjVector> vectorOf(const SpanPtr &span) const
    {
        return span ? span->ObjectAs<clsObjVector>() : nullptr;
    }

    std::shared_ptr<clsPropertyVector> vectorDefinition() const
    {
        return m_symbol ? m_symbol->PropertyAs<clsPropertyVector>() : nullptr;
    }

    qint32 tableAt(qint32 index) const
    {
        // An index outside the table gives the nearest entry: with 3 entries, index 5 reads entry
        // 2.
        const auto &t = m_l.frameTable;
        if (t.empty())
            return 0;
        return t[std::size_t(std::clamp<qint32>(index, 0, qint32(t.size()) - 1))];
    }

    // A frame sequence steps to its next image: answers true when it did.
    bool komaStep()
    {
        // Entry 0 counts down, entry 1 holds the frames per image, and images start at 2. With 3
        // frames per image and the countdown at 1, this call steps and sets it to 3; the next two
        // lower it to 2 and 1, and the fourth steps again. After the last image the index returns
        // to 2. The table needs more than two entries, which CompileLayerSpans checks.
        auto &t = m_l.frameTable;
        if (t[0] == 1) {
            t[0] = t[1];
            ++m_tableIndex;
            if (m_tableIndex >= qint32(t.size()))
                m_tableIndex = 2;
            return true;
        }
        --t[0];
        return false;
    }

    void span(qint32 k, bool last)
    {
        const SpanPtr span = m_layer.Object(k);
        const auto element = span->Element();
        // A span without an element leaves the state untouched, so the next one follows the last
        // span that had one.
        if (!element)
            return;
        clsEffectElement *effect = effectElement(element.get());
        const bool effectOn = effect && effect->blEffect();
        const clsLayerObjElement *prevElement = m_prevSpan ? m_prevSpan->Element().get() : nullptr;

        // 1. An effect span is always placed anew.
        if (effectOn) {
            // m_prev keeps the old placement as the start of a tween still pending, and clearing
            // m_placed makes step 2 build a fresh one.
            if (m_placed) {
                m_prev = m_cur;
                m_placed = false;
            }
            m_ratioPending = false;
        }

        // 2. The placement: a move, or the character placed anew.
        if (m_placed) {
            m_prev = m_cur;
            m_cur = SetPlaceObjectElement(0, m_l.depth, *element, m_l.origin, prevElement, m_arena);
        } else {
            m_cur = freshPlacement(*span, *element);
            if (span->blVisible()) {
                if (m_l.type == SymbolTypeCode::Movie) {
                    if (auto movie = m_symbol ? m_symbol->PropertyAs<clsPropertyMovie>() : nullptr) {
                        qint32 nextVideoFrame = 0;
                        AddMovieFrameTags(target(), m_l.characterID, *movie, span->StartFrame(),
                                          m_layer.blockEndFrame(k), m_l.frameTable, nextVideoFrame);
                    }
                    m_tableIndex = 0;
                } else if (m_l.type == SymbolTypeCode::Koma) {
                    // A countdown of 1 and index 1 make the first komaStep move straight to entry
                    // 2, the first image.
                    m_l.frameTable[0] = 1;
                    m_tableIndex = 1;
                }
            }
            m_placed = true;
        }

        // 3.
        m_cur->PlaceCnt = m_depthCount;
        // The first placement after an effect span takes the next ratio, unless it is an effect
        // itself: step 1 has then dropped the request and the effect sets its own.
        if (m_ratioPending) {
            m_cur->setRatio(m_effectCounter++);
            m_ratioPending = false;
        }

        // 4. The tween the span before started ends at this span.
        const bool handedOff = m_tweenPending;
        // m_cur serves as the end state even when this span is hidden and m_cur itself is not
        // filed. The tween covers the frames of the span before, DispCount of them from its
        // StartFrame.
        if (m_tweenPending) {
            // Where a special character was tweened, the matrix and colour flags of m_cur are put
            // back after the call, so that its own tag still carries what it had.
            const bool keep = m_special && (m_vectorLayer || m_effectLayer);
            const bool keepMatrix = m_cur->blHasMatrix, keepColor = m_cur->blHasColorTransform;
            BuildTweenPath(m_path, *m_prevSpan->Element(), GetObjElementPoint(*element), m_l.origin);
            target().AddTweenPlaceObjects(m_prevSpan->StartFrame(), m_prevSpan->DispCount(), m_prev, *m_cur, m_path,
                                          m_easing, m_symbol.get(), m_l.frameTable, m_prevSpan->Element().get(), 0,
                                          m_tableIndex);
            if (keep) {
                m_cur->blHasMatrix = keepMatrix;
                m_cur->blHasColorTransform = keepColor;
            }
            m_shown = true;
        }

        if (span->blVisible())
            shownSpan(k, last, *span, *element, effect, handedOff);
        else
            hiddenSpan(*span);
        m_prevSpan = span;
    }

    void shownSpan(qint32 k, bool last, const clsLayerObject &span, const clsLayerObjElement &element,
                   clsEffectElement *effect, bool handedOff)
    {
        const bool effectOn = effect && effect->blEffect();
        const qint32 start = span.StartFrame();

        // A tween needs a following span as its end, so one on the last span is treated as still.
        if (span.blTween() && !last) {
            // 5a. The span starts a tween, filed by the next span's hand-off.
            m_easing = element.blCustomEdging() ? kCustomEasing : element.Edging();
            m_tweenPending = true;
            if (m_effectLayer) {
                // The span before left a character of its own at the depth. It has to go before
                // the layer's character or the next effect is placed.
                if (m_special) {
                    remove(start);
                    placeAgainIfMove(span, element);
                }
                if (effectOn) {
                    // A removal just above has cleared m_shown, so a second one is not written.
                    // This one comes before effectCharacter, as remove would clear the m_special
                    // set there.
                    if (m_shown)
                        remove(start);
                    // The next span has to start from a fresh placement, not from a move of the
                    // effect.
                    m_placed = false;
                    m_cur->PlaceID = effectCharacter(*effect, span);
                    m_ratioPending = true;
                    m_cur->setRatio(m_effectCounter++);
                }
                // With m_placed cleared, the next span skips the usual saving in step 2, so the
                // start of the tween is saved here.
                m_prev = m_cur;
            } else if (m_vectorLayer) {
                if (m_special) {
                    remove(start);
                    placeAgainIfMove(span, element);
                }
                const auto self = vectorOf(m_layer.Object(k));
                const auto next = vectorOf(m_layer.Object(k + 1));
                // A free transform at either end of the tween calls for a vector defined for this
                // pair of spans.
                if ((self && self->blFreeTransEx()) || (next && next->blFreeTransEx())) {
                    if (m_shown)
                        remove(start);
                    m_placed = false;
                    // Set after remove, which needs the old count and resets it. vectorInstance
                    // works with this value and may reset it, so PlaceCnt is written afterwards.
                    m_depthCount = m_cur->ClippingDepth;
                    m_cur->PlaceID = vectorInstance(self, next, start);
                    blendAgain();
                    m_special = true;
                }
                m_cur->PlaceCnt = m_depthCount;
                m_prev = m_cur;
            }
            return;
        }

        // 5b. A still span: placed here.
        if (m_l.type == SymbolTypeCode::Movie) {
            m_cur->setRatio(tableAt(m_tableIndex));
            target().AddPlaceObj(start, m_cur);
            // The first frame carries the full placement, the later ones just depth and ratio. A
            // span of 3 frames at index 4 reads entries 4, 5 and 6, and the index then stands at
            // 7.
            for (qint32 f = 1; f < span.DispCount(); ++f) {
                auto p = std::make_shared<clsSWFTagPlaceObject>();
                p->depth = m_l.depth;
                p->setRatio(tableAt(m_tableIndex + f));
                target().AddPlaceObj(start + f, p);
            }
            m_tableIndex += span.DispCount();
        } else if (m_l.type == SymbolTypeCode::Koma) {
            // A new image is a new character, so what stands at the depth is removed before it is
            // placed.
            if (komaStep()) {
                m_cur->PlaceID = tableAt(m_tableIndex);
                remove(start);
            }
            target().AddPlaceObj(start, m_cur);
            for (qint32 f = 1; f < span.DispCount(); ++f) {
                if (komaStep()) {
                    // A copy, since m_cur has already been filed for the start of the span and
                    // must keep its image.
                    m_prev = m_cur->Copy();
                    m_prev->PlaceID = tableAt(m_tableIndex);
                    remove(start + f);
                    target().AddPlaceObj(start + f, m_prev);
                }
            }
        } else if (m_effectLayer && effectOn) {
            if (m_shown)
                remove(start);
            m_cur->PlaceID = effectCharacter(*effect, span);
            m_ratioPending = true;
            m_cur->setRatio(m_effectCounter++);
            blendAgain();
            target().AddPlaceObj(start, m_cur);
        } else if (m_effectLayer && handedOff) {
            // The tween that just ended has left its character at the depth, so this placement
            // becomes a move of it.
            m_cur->PlaceID = 0;
            blendAgain();
            target().AddPlaceObj(start, m_cur);
        } else if (m_vectorLayer) {
            const auto self = vectorOf(m_layer.Object(k));
            if (handedOff) {
                m_cur->PlaceID = 0;
            } else if (self && self->blFreeTransEx()) {
                if (m_shown) {
                    remove(start);
                    placeAgainIfMove(span, element);
                }
                m_depthCount = m_cur->ClippingDepth;
                // No following shape is given: a still span needs the instance for its own
                // transform alone.
                m_cur->PlaceID = vectorInstance(self, nullptr, start);
                m_cur->PlaceCnt = m_depthCount;
                m_special = true;
                blendAgain();
            }
            target().AddPlaceObj(start, m_cur);
        } else {
            target().AddPlaceObj(start, m_cur);
        }

        m_shown = true;
        m_tweenPending = false;
        const qint32 end = span.endFrame();
        if (!last) {
            const auto next = m_layer.Object(k + 1);
            // Spans that touch keep the object: with an end at 10 and the next start at 11 nothing
            // is removed; with a start at 15 the removal falls on frame 11. A special character
            // goes in either case, so that the next span is placed anew.
            if ((end != m_l.frameCount && next->StartFrame() > end + 1) || m_special)
                remove(end + 1);
        } else if (m_l.frameCount > end) {
            remove(end + 1);
        }
    }

    void hiddenSpan(const clsLayerObject &span)
    {
        // The placement made for a hidden span is not filed; what earlier spans left standing is
        // removed at its first frame. Clearing m_placed below makes the next span a fresh
        // placement.
        if (m_shown && m_l.frameCount >= span.StartFrame())
            remove(span.StartFrame());
        m_special = m_tweenPending = m_placed = false;
        m_depthCount = m_resetCount;
    }

    qint32 vectorInstance(const std::shared_ptr<clsObjVector> &self, const std::shared_ptr<clsObjVector> &next,
                          qint32 frame)
    {
        auto prop = vectorDefinition();
        // Without a definition or a shape the layer's own character is used, with its usual count.
        if (!prop || !self) {
            m_depthCount = m_resetCount;
            return m_l.characterID;
        }
        return DefineVectorInstance(target(), *prop, *self, next.get(), frame, m_depthCount);
    }

    SpanLayer &m_l;
    const clsLayer &m_layer;
    SymbolPtr m_symbol;
    std::shared_ptr<SWFTagArena> m_arena;
    // The count of the layer's own character, to which m_depthCount returns after each removal.
    const qint32 m_resetCount;
    qint32 m_depthCount;
    bool m_vectorLayer = false;
    bool m_effectLayer = false;

    // m_cur is the placement of the span at hand. m_prev is the start of a pending tween or, in a
    // frame sequence, the copy made for the latest image.
    PlacePtr m_cur, m_prev;
    SpanPtr m_prevSpan;
    // m_placed: the next span can be a move. m_shown: something stands at the depth that may need
    // removing. m_tweenPending: the span before started a tween not yet written. m_special: the
    // character at the depth counts as an effect or vector instance, not the layer's own.
    bool m_placed = false, m_shown = false, m_tweenPending = false, m_special = false;
    qint32 m_easing = 0;
    qint32 m_effectCounter = 0;
    bool m_ratioPending = false;
    // Position in frameTable: the next ratio for a movie, the current image for a frame sequence.
    qint32 m_tableIndex = 0;
    PathTable m_path;
};

} // namespace

void CompileLayerSpans(SpanLayer &layer)
{
    // A frame sequence without images has nothing to show.
    if (layer.type == SymbolTypeCode::Koma && layer.frameTable.size() <= 2) {
        layer.frameTable.clear();
        return;
    }
    SpanWalk(layer).run();
    // The table serves this one walk; whoever uses the layer again has to fill it anew.
    layer.frameTable.clear();
}

} // namespace vantor
