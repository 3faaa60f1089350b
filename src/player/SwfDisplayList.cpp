#include "player/SwfDisplayList.h"

#include "player/SwfAvm1.h"
#include "player/SwfAvm1Object.h"
#include "player/SwfDrawing.h"

#include <algorithm>
#include <tuple>

namespace vantor {

namespace {

constexpr quint32 ClipEventUnload = 0x4;
constexpr int MaxProtoChain = 256;

// Whether a clip's script object has an onUnload method of its own or from its class.
bool hasUnloadMethod(const SwfAvm1Object *o)
{
    const QString name = QStringLiteral("onUnload");
    for (int n = 0; o && n < MaxProtoChain; o = o->proto, ++n)
        if (const SwfAvm1Object::Property *p = o->find(name))
            return p->getter || (p->value.isObject() && p->value.o->isCallable());
    return false;
}

// A mask (a clip or a text field) shows one clip: the one it masked before
// is let go, through the member that names its mask.
template <typename Mask> void masks(Mask *mask, SwfTimelineInstance *clip, Mask *SwfTimelineInstance::*maskOf)
{
    if (mask->maskee && mask->maskee != clip)
        mask->maskee->*maskOf = nullptr;
    mask->maskee = clip;
}

// A field of a PlaceObject with the flag that says the tag carries it.
template <typename T> struct Carried {
    bool SwfPlace::*has;
    T SwfPlace::*value;
};
// Spelt out for compilers that deduce no aggregate's arguments (clang before
// 17); the value may be one of the placed values SwfPlace holds.
template <typename T, typename Holder> Carried(bool SwfPlace::*, T Holder::*) -> Carried<T>;

// Each field the move carries replaces the one placed before it.
template <typename... T> void takeCarried(SwfPlace &into, const SwfPlace &move, Carried<T>... fields)
{
    const auto take = [&](auto field) {
        if (move.*field.has) {
            into.*field.has = true;
            into.*field.value = move.*field.value;
        }
    };
    (take(fields), ...);
}

// Each field the tag does not carry takes its default, and then counts as carried.
template <typename... T> void carryDefaults(SwfPlace &place, Carried<T>... fields)
{
    const auto settle = [&](auto field) {
        if (!(place.*field.has))
            place.*field.value = {};
        place.*field.has = true;
    };
    (settle(fields), ...);
}

// What a rewind gives back to its state at the frame gone to; the name, the
// clip depth and the visibility stay as the placing tag gives them.
constexpr std::tuple RewoundFields{Carried{&SwfPlace::hasMatrix, &SwfPlace::matrix},
                                   Carried{&SwfPlace::hasCx, &SwfPlace::cx},
                                   Carried{&SwfPlace::hasRatio, &SwfPlace::ratio},
                                   Carried{&SwfPlace::hasFilters, &SwfPlace::filters},
                                   Carried{&SwfPlace::hasBlend, &SwfPlace::blendMode},
                                   Carried{&SwfPlace::hasBackground, &SwfPlace::background}};

} // namespace

SwfTimelineInstance::SwfTimelineInstance(const SwfMovie &movie, const SwfTimeline *timeline,
                                         SwfInstanceBudget &budget, int nesting)
    : madeAt(++budget.made), m_movie(&movie), m_timeline(timeline), m_budget(budget), m_nesting(nesting)
{
}

SwfTimelineInstance::~SwfTimelineInstance()
{
    if (script && script->clip == this && m_budget.leaving)
        m_budget.leaving(this);
    // What a script still holds of a clip that went reads nothing: its
    // variables went with it.
    if (script && script->clip == this) {
        script->clip = nullptr;
        script->clearProperties();
    }
    setMasker(nullptr);
    if (maskee)
        maskee->masker = nullptr;
    clearItems(false);
    m_departed.clear();
    m_budget.unloading.removeAll(this);
    m_budget.departed.removeAll(this);
}

void SwfTimelineInstance::setMasker(SwfTimelineInstance *mask)
{
    if (fieldMasker) {
        fieldMasker->maskee = nullptr;
        fieldMasker = nullptr;
    }
    if (masker)
        masker->maskee = nullptr;
    masker = mask;
    if (mask)
        masks(mask, this, &SwfTimelineInstance::masker);
}

void SwfTimelineInstance::setFieldMasker(SwfTextField *field)
{
    setMasker(nullptr);
    fieldMasker = field;
    if (field)
        masks(field, this, &SwfTimelineInstance::fieldMasker);
}

void SwfTimelineInstance::clear()
{
    clearItems(collectActions);
}

void SwfTimelineInstance::clearItems(bool keepDeparted)
{
    if (keepDeparted) {
        for (auto it = items.begin(); it != items.end();)
            it = dropItem(it);
    } else {
        m_budget.items -= qint64(items.size());
        items.clear();
    }
    m_frame = -1;
}

bool SwfTimelineInstance::hearsUnload(const SwfTimelineInstance &clip, int nesting)
{
    if (nesting > SwfInstanceBudget::MaxNesting)
        return false;
    if (clip.timeline() && clip.parent) {
        if (hasUnloadMethod(clip.script))
            return true;
        if (clip.owner && !clip.owner->clipActions.isEmpty()
            && !SwfAvm1::clipEventActions(clip.owner->clipActions, clip.parent->movie().version, ClipEventUnload)
                    .isEmpty())
            return true;
    }
    for (const auto &[depth, item] : clip.items)
        if (item.children && hearsUnload(*item.children, nesting + 1))
            return true;
    for (const Items::node_type &node : clip.m_departed)
        if (node.mapped().children && hearsUnload(*node.mapped().children, nesting + 1))
            return true;
    return false;
}

void SwfTimelineInstance::noteUnloads(SwfTimelineInstance &clip, int nesting)
{
    if (nesting > SwfInstanceBudget::MaxNesting)
        return;
    for (auto &[depth, item] : clip.items)
        if (item.children)
            noteUnloads(*item.children, nesting + 1);
    if (clip.timeline() && !clip.m_unloadNoted) { // a clip hears it once
        clip.m_unloadNoted = true;
        clip.removedBy = this;
        m_budget.unloading.append(&clip);
    }
}

SwfTimelineInstance::Items::iterator SwfTimelineInstance::dropItem(Items::iterator it)
{
    --m_budget.items;
    SwfTimelineInstance *clip = it->second.children.get();
    if (!collectActions || !clip || !hearsUnload(*clip))
        return items.erase(it);
    // Kept until its handlers ran: its properties, variables and path stay
    // readable meanwhile, and it is off the list that is drawn and searched.
    const auto next = std::next(it);
    Items::node_type node = items.extract(it);
    node.mapped().depth = departedDepth(node.key());
    noteUnloads(*clip, 0);
    clip->m_leaving = true;
    m_budget.departed.append(clip);
    m_departed.push_back(std::move(node));
    return next;
}

namespace {
// What a frame retaken in place may show: characters whose item holds
// nothing but its placement (no clip, button, field or video of its own).
bool placesPlainly(const SwfCharacter *c)
{
    if (!c)
        return false;
    const SwfCharacter::Kind k = c->kind;
    return k == SwfCharacter::Shape || k == SwfCharacter::Morph || k == SwfCharacter::Bitmap ||
           k == SwfCharacter::Text;
}
} // namespace

bool SwfTimelineInstance::retakeFrame(const SwfMovie &movie)
{
    if (!m_timeline || m_timeline != &m_movie->root || m_frame != 0 || m_timeline->frameCount != 1 ||
        movie.root.frameCount != 1 || movie.root.frames.size() != 1 || m_replaced || !m_departed.empty() ||
        !m_actions.isEmpty() || drawing || bitmap || masker || maskee || fieldMasker || script || parent ||
        !playing)
        return false;
    // The new frame places each depth shown once, with a character, and
    // does nothing else: it then leaves every item as a fresh load would.
    const auto &tags = movie.root.frames[0];
    if (tags.size() != qsizetype(items.size()))
        return false;
    std::vector<std::pair<int, const SwfPlace *>> placed;
    placed.reserve(items.size());
    for (const SwfControlTag &tag : tags) {
        const SwfPlace &p = tag.place;
        if (tag.kind != SwfControlTag::Place || p.move || !p.hasChar || !p.clipActions.isEmpty() ||
            !placesPlainly(movie.character(p.charId)))
            return false;
        placed.emplace_back(p.depth, &p);
    }
    // The canvas places from the top depth down: most often the reverse
    // of the order shown.
    std::reverse(placed.begin(), placed.end());
    if (!std::is_sorted(placed.begin(), placed.end()))
        std::sort(placed.begin(), placed.end());
    // Item by item along the new placements of the same depths.
    auto shown = placed.cbegin();
    for (const auto &[depth, item] : items) {
        if (shown == placed.cend() || shown->first != depth || item.children || item.textField || item.video ||
            item.placedAt != 0 || item.scriptTransformed || !placesPlainly(item.character))
            return false;
        ++shown;
    }
    // Each placement places a plain character over a plain one: none names
    // an instance or makes a clip, so the order they are placed in leaves
    // nothing different, and each goes straight to its item.
    m_movie = &movie;
    m_timeline = &movie.root;
    m_frame = 0;
    if (collectActions) {
        m_actions.clear();
        m_sounds.clear();
        m_frameShown = true;
    }
    shown = placed.cbegin();
    for (auto &[depth, item] : items) {
        item = SwfDisplayItem();
        placeInto(item, *(shown++)->second);
        item.placedAt = 0;
    }
    return true;
}

bool SwfTimelineInstance::leaving() const
{
    int n = 0;
    for (const SwfTimelineInstance *c = this; c && n <= SwfInstanceBudget::MaxNesting; c = c->parent, ++n)
        if (c->m_leaving)
            return true;
    return false;
}

void SwfTimelineInstance::releaseDeparted(SwfTimelineInstance *clip)
{
    for (auto it = m_departed.begin(); it != m_departed.end(); ++it)
        if (it->mapped().children.get() == clip) {
            Items::node_type gone = std::move(*it);
            m_departed.erase(it);
            gone = {}; // destroyed here, with the lists no longer holding it
            break;
        }
    if (m_departed.empty())
        m_keptMovies.clear();
}

void SwfTimelineInstance::retire(std::unique_ptr<SwfTimelineInstance> level)
{
    if (!level)
        return;
    SwfInstanceBudget &budget = level->m_budget;
    if (!level->collectActions || !hearsUnload(*level))
        return; // nothing hears it: it goes at once
    for (auto &[depth, item] : level->items)
        if (item.children)
            level->noteUnloads(*item.children, 0);
    level->m_leaving = true;
    budget.departed.append(level.get());
    budget.retired.push_back(std::move(level));
}

void SwfInstanceBudget::releaseDeparted()
{
    unloading.clear();
    // Each release destroys a tree, whose clips take themselves off the list.
    while (!departed.isEmpty()) {
        SwfTimelineInstance *clip = departed.takeFirst();
        if (clip->parent) {
            clip->parent->releaseDeparted(clip);
        } else {
            std::erase_if(retired, [&](const std::unique_ptr<SwfTimelineInstance> &l) { return l.get() == clip; });
        }
    }
    retired.clear();
}

void SwfTimelineInstance::step()
{
    stepChildren();
    if (!m_timeline || (!playing && m_frame >= 0))
        return;
    const int next = m_frame + 1;
    if (m_frame == 0 && m_timeline->frameCount == 1)
        return; // a one-frame timeline stays as it is
    if (m_frame < 0) {
        clear();
        applyFrame(0);
    } else if (!m_timeline->fullyLoaded() && next >= m_timeline->framesLoaded()) {
        return; // a movie cut off before its End tag holds on the last frame that arrived
    } else if (next >= m_timeline->frameCount) {
        if (m_timeline->loops)
            rewindTo(0);
    } else {
        applyFrame(next);
    }
}

void SwfTimelineInstance::stepChildren()
{
    // Sprites move on; a button's content holds sprites that move on too.
    for (auto &[depth, item] : items)
        if (item.children)
            item.children->step();
}

void SwfTimelineInstance::gotoFrame(int frame, bool withActions)
{
    if (!m_timeline)
        return;
    frame = qBound(0, frame, m_timeline->frameCount - 1);
    if (frame == m_frame)
        return;
    if (m_frame < 0) {
        clear();
        applyFrame(0); // the first frame as played: its clips run in its tags' order
        if (frame == 0) {
            if (!withActions)
                m_actions.clear();
            return;
        }
    }
    const qsizetype pending = m_actions.size();
    if (frame < m_frame)
        rewindTo(frame);
    else
        fastForwardTo(frame);
    settleGoto(frame, withActions ? -1 : pending);
}

void SwfTimelineInstance::settleGoto(int frame, qsizetype keptActions)
{
    // The clips a goto made run their first frames around the reached
    // frame's actions: those of the frames before it first, those of the
    // frame itself after them, whatever their order among its tags.
    for (auto &[depth, item] : items)
        if (item.children && item.children->timeline() && !item.children->loaded)
            item.children->placedAhead = item.placedAt < frame;
    if (keptActions >= 0 && collectActions) {
        m_actions.resize(keptActions);
        m_sounds.clear();
    }
}

void SwfTimelineInstance::fastForwardTo(int frame)
{
    // The frames passed over only change the display list, and only by what
    // they add up to: a clip placed and removed on the way is never made, a
    // removed one goes at once; the clips on it do not move on meanwhile.
    struct Command {
        int frame;
        SwfPlace place;
    };
    std::vector<std::pair<int, Command>> commands; // by depth, in the order first placed
    auto find = [&](int depth) {
        return std::find_if(commands.begin(), commands.end(), [&](const auto &c) { return c.first == depth; });
    };
    for (int f = m_frame + 1; f <= frame; ++f)
        for (const SwfControlTag &tag : m_timeline->frames[f]) {
            if (tag.kind == SwfControlTag::Remove) {
                if (auto it = find(tag.depth); it != commands.end())
                    commands.erase(it);
                if (auto it = items.find(tag.depth); it != items.end())
                    dropItem(it);
            } else if (tag.kind == SwfControlTag::Place) {
                const SwfPlace &p = tag.place;
                auto it = find(p.depth);
                if (it == commands.end())
                    commands.push_back({p.depth, Command{f, p}});
                else if (!p.move && p.hasChar)
                    it->second = Command{f, p};
                else
                    mergeMove(it->second.place, p);
            }
        }
    for (const auto &[depth, c] : commands) {
        place(c.place);
        if (!c.place.move && c.place.hasChar)
            if (auto it = items.find(depth); it != items.end())
                it->second.placedAt = c.frame;
    }
    collectFrame(frame);
}

void SwfTimelineInstance::mergeMove(SwfPlace &into, const SwfPlace &m)
{
    using P = SwfPlace;
    takeCarried(into, m, Carried{&P::hasChar, &P::charId}, Carried{&P::hasMatrix, &P::matrix},
                Carried{&P::hasCx, &P::cx}, Carried{&P::hasRatio, &P::ratio}, Carried{&P::hasFilters, &P::filters},
                Carried{&P::hasBlend, &P::blendMode}, Carried{&P::hasVisible, &P::visible},
                Carried{&P::hasBackground, &P::background});
}

void SwfTimelineInstance::seekFrame(int frame)
{
    if (!m_timeline)
        return;
    frame = qBound(0, frame, m_timeline->frameCount - 1);
    if (frame == m_frame)
        return;
    if (frame < m_frame || m_frame < 0) {
        clear();
        applyFrame(0);
    }
    while (m_frame < frame) {
        stepChildren();
        applyFrame(m_frame + 1);
    }
}

void SwfTimelineInstance::rewindTo(int frame)
{
    // What the timeline shows at that frame, depth by depth: the frame that
    // placed it and the changes since, made nothing of yet.
    struct Wanted {
        int placedAt;
        QVector<const SwfPlace *> tags;
    };
    std::map<int, Wanted> wanted;
    for (int f = 0; f <= frame; ++f)
        for (const SwfControlTag &tag : m_timeline->frames[f]) {
            if (tag.kind == SwfControlTag::Remove) {
                wanted.erase(tag.depth);
            } else if (tag.kind == SwfControlTag::Place) {
                const SwfPlace &p = tag.place;
                if (!p.move) {
                    if (p.hasChar)
                        wanted[p.depth] = Wanted{f, {&p}};
                } else if (auto it = wanted.find(p.depth); it != wanted.end() && it->second.tags.size() < 65536) {
                    it->second.tags.append(&p);
                }
            }
        }
    // Clips placed later, or not shown there, go; those scripts placed stay.
    constexpr int ScriptDepths = 16384;
    for (auto it = items.begin(); it != items.end();) {
        const auto w = wanted.find(it->first);
        const bool keep = it->first >= ScriptDepths
                          || (w != wanted.end() && it->second.placedAt == w->second.placedAt
                              && it->second.charId == w->second.tags.first()->charId);
        it = keep ? std::next(it) : dropItem(it);
    }
    for (const auto &[depth, w] : wanted) {
        if (items.count(depth)) { // kept: back to how the timeline shows it there
            place(rewoundPlace(w.tags));
            continue;
        }
        place(*w.tags[0]);
        if (auto it = items.find(depth); it != items.end())
            it->second.placedAt = w.placedAt;
        for (int i = 1; i < w.tags.size(); ++i) {
            SwfPlace move = *w.tags[i];
            move.move = true;
            place(move);
        }
    }
    collectFrame(frame);
}

SwfPlace SwfTimelineInstance::rewoundPlace(const QVector<const SwfPlace *> &tags)
{
    // The PlaceObject that made the item, with what it leaves out at its
    // defaults (the item may have moved since), then each move after it.
    SwfPlace merged = *tags.first();
    merged.move = true;
    merged.hasChar = false;
    std::apply([&](auto... field) { carryDefaults(merged, field...); }, RewoundFields);
    const Carried character{&SwfPlace::hasChar, &SwfPlace::charId};
    for (int i = 1; i < tags.size(); ++i)
        std::apply([&](auto... field) { takeCarried(merged, *tags[i], character, field...); }, RewoundFields);
    return merged;
}

void SwfTimelineInstance::collectFrame(int frame)
{
    m_frame = frame;
    if (!collectActions)
        return;
    // Actions of a frame shown before that have not run yet (a clip a script
    // just made, then sent elsewhere) still run, ahead of these.
    m_sounds.clear();
    m_frameShown = true;
    for (const SwfControlTag &tag : m_timeline->frames[frame]) {
        if (tag.kind == SwfControlTag::DoAction)
            m_actions.append(tag.actions);
        else if (tag.kind == SwfControlTag::StartSound)
            m_sounds.append(tag.sound);
    }
}

void SwfTimelineInstance::applyFrame(int frame)
{
    m_frame = frame;
    if (collectActions) {
        m_actions.clear();
        m_sounds.clear();
        m_frameShown = true;
    }
    for (const SwfControlTag &tag : m_timeline->frames[frame]) {
        if (tag.kind == SwfControlTag::DoAction) {
            if (collectActions)
                m_actions.append(tag.actions);
        } else if (tag.kind == SwfControlTag::StartSound) {
            if (collectActions)
                m_sounds.append(tag.sound);
        } else if (tag.kind == SwfControlTag::Place) {
            place(tag.place);
            if (!tag.place.move && tag.place.hasChar)
                if (auto it = items.find(tag.place.depth); it != items.end()) {
                    it->second.placedAt = frame;
                    if (it->second.children)
                        it->second.children->placedAhead = m_actions.isEmpty();
                }
        } else if (tag.kind == SwfControlTag::Remove) {
            auto it = items.find(tag.depth);
            if (it != items.end())
                dropItem(it);
        }
    }
}

void SwfTimelineInstance::nameUnnamed(SwfDisplayItem &item)
{
    // What scripts can reach gets a name when the timeline gave it none:
    // "instance" and how many have gone before it.
    const SwfCharacter *c = m_movie->character(item.charId);
    if (!item.name.isEmpty() || !c)
        return;
    const SwfCharacter::Kind k = c->kind;
    if (k == SwfCharacter::Sprite || k == SwfCharacter::Button || k == SwfCharacter::EditText)
        item.name = QStringLiteral("instance%1").arg(++m_budget.unnamedPlaced);
}

void SwfTimelineInstance::departContent(SwfDisplayItem &item)
{
    // The item stays for its new character; what it showed leaves as a
    // removed item of its own, with the item's state as it was.
    if (!item.children || !collectActions || !hearsUnload(*item.children))
        return;
    Items holder;
    SwfDisplayItem &copy = holder[item.depth];
    copy.depth = departedDepth(item.depth);
    copy.charId = item.charId;
    copy.character = item.character;
    copy.matrix = item.matrix;
    copy.cx = item.cx;
    copy.name = item.name;
    copy.visible = item.visible;
    copy.clipActions = item.clipActions;
    copy.partsSet = item.partsSet;
    copy.xscale = item.xscale;
    copy.yscale = item.yscale;
    copy.rotation = item.rotation;
    copy.children = std::move(item.children);
    copy.children->owner = &copy;
    noteUnloads(*copy.children, 0);
    copy.children->m_leaving = true;
    m_budget.departed.append(copy.children.get());
    m_departed.push_back(holder.extract(holder.begin()));
}

void SwfTimelineInstance::attach(SwfDisplayItem &item)
{
    departContent(item);
    item.children.reset();
    item.textField.reset();
    item.character = m_movie->character(item.charId);
    if (!item.character || m_nesting + 1 > SwfInstanceBudget::MaxNesting)
        return;
    if (item.character->kind == SwfCharacter::Sprite) {
        if (m_budget.items >= SwfInstanceBudget::MaxItems)
            return;
        const auto *s = static_cast<const SwfSpriteChar *>(item.character);
        item.children = std::make_unique<SwfTimelineInstance>(*m_movie, &s->timeline, m_budget, m_nesting + 1);
        item.children->parent = this;
        item.children->owner = &item;
        item.children->collectActions = collectActions;
        item.children->step();
    } else if (item.character->kind == SwfCharacter::Button) {
        item.pointer = {}; // a button put in another's place has not heard the pointer yet
        showButtonState(item, SwfButtonChar::Up, *m_movie, m_budget, m_nesting, this);
    } else if (item.character->kind == SwfCharacter::EditText) {
        attachTextField(item, *static_cast<const SwfEditTextChar *>(item.character));
    }
}

SwfTextField *SwfTimelineInstance::attachTextField(SwfDisplayItem &item, const SwfEditTextChar &definition)
{
    item.children.reset();
    item.textField = std::make_unique<SwfTextField>(*m_movie, definition);
    item.textField->parent = this;
    item.textField->item = &item;
    // The field's own copy of the definition is what is drawn and measured.
    item.character = &item.textField->edit;
    return item.textField.get();
}

void SwfTimelineInstance::place(const SwfPlace &p)
{
    auto it = items.find(p.depth);
    if (!p.move) {
        if (!p.hasChar)
            return;
        if (it == items.end()) {
            if (m_budget.items >= SwfInstanceBudget::MaxItems)
                return;
            ++m_budget.items;
            it = items.emplace(p.depth, SwfDisplayItem()).first;
        } else if (it->second.children) { // what was there is removed (and hears it)
            dropItem(it);
            ++m_budget.items;
            it = items.emplace(p.depth, SwfDisplayItem()).first;
        } else {
            it->second = SwfDisplayItem();
        }
    } else if (it == items.end()) {
        return; // moving what is not there
    }
    placeInto(it->second, p);
}

void SwfTimelineInstance::placeInto(SwfDisplayItem &item, const SwfPlace &p)
{
    item.depth = p.depth;
    // A script's transform holds over the timeline's later moves of the item.
    const bool held = p.move && item.scriptTransformed;
    if (p.hasMatrix && !held) {
        item.matrix = p.matrix;
        item.partsSet = false;
    }
    if (p.hasCx && !held)
        item.cx = p.cx;
    if (p.hasRatio && !held)
        item.ratio = p.ratio;
    if (p.hasFilters && !held)
        item.filters = p.filters;
    if (p.hasBlend && !held)
        item.blendMode = p.blendMode;
    if (p.hasCacheAsBitmap && !held)
        item.cacheAsBitmap = p.cacheAsBitmap;
    // Players before 11 read no visibility from the timeline.
    constexpr int FirstVersionWithVisibility = 11;
    if (p.hasVisible && !held && m_movie->version >= FirstVersionWithVisibility)
        item.visible = p.visible;
    if (p.hasBackground && !held && m_movie->version >= FirstVersionWithVisibility) {
        constexpr quint32 AlphaBits = 0xFF;
        if (p.background & AlphaBits)
            item.opaqueBackground = p.background >> 8;
        else
            item.opaqueBackground.reset();
    }
    // The name, the mask depth and the clip events are the placement's own:
    // a move keeps them.
    if (!p.move) {
        if (p.hasName)
            item.name = p.name;
        if (p.hasClipDepth)
            item.clipDepth = p.clipDepth;
        item.clipActions = p.clipActions;
    }
    if (p.hasChar && (!p.move || item.charId != p.charId || !item.character)) {
        item.charId = p.charId;
        nameUnnamed(item); // before what it holds, as they are numbered in that order
        attach(item);
    }
}

void SwfTimelineInstance::showButtonState(SwfDisplayItem &item, int state, const SwfMovie &movie,
                                          SwfInstanceBudget &budget, int nesting, SwfTimelineInstance *holder)
{
    item.buttonState = state;
    if (!item.character || item.character->kind != SwfCharacter::Button)
        return;
    if (nesting + 1 > SwfInstanceBudget::MaxNesting)
        return;
    const auto *b = static_cast<const SwfButtonChar *>(item.character);
    auto content = std::make_unique<SwfTimelineInstance>(movie, nullptr, budget, nesting + 1);
    content->collectActions = holder && holder->collectActions; // clips in a button run their frames' actions
    for (const auto &rec : b->records) {
        if (!(rec.states & state) || budget.items >= SwfInstanceBudget::MaxItems)
            continue;
        SwfPlace p;
        p.depth = rec.depth;
        p.hasChar = p.hasMatrix = p.hasCx = true;
        p.charId = rec.charId;
        p.matrix = rec.matrix;
        p.cx = rec.cx;
        p.hasFilters = !rec.filters.isEmpty();
        p.filters = rec.filters;
        p.hasBlend = true;
        p.blendMode = rec.blendMode;
        content->place(p);
    }
    content->m_frame = 0;
    content->owner = &item;
    content->parent = holder;
    if (item.children && item.children->script) { // the button's object stays with the button
        content->script = std::exchange(item.children->script, nullptr);
        content->script->clip = content.get();
    }
    item.children = std::move(content);
}

SwfDisplayItem *SwfTimelineInstance::placeCharacter(quint16 charId, int depth, const QString &name,
                                                    const QTransform &matrix, const SwfCxForm &cx)
{
    SwfPlace p;
    p.depth = depth;
    p.hasChar = p.hasMatrix = p.hasCx = p.hasName = true;
    p.charId = charId;
    p.matrix = matrix;
    p.cx = cx;
    p.name = name;
    place(p);
    auto it = items.find(depth);
    return it == items.end() ? nullptr : &it->second;
}

namespace {

// What an empty clip shows: one frame with nothing on it.
const SwfSpriteChar &emptySprite()
{
    static const SwfSpriteChar sprite = [] {
        SwfSpriteChar s;
        s.timeline.frameCount = 1;
        s.timeline.frames.resize(1);
        return s;
    }();
    return sprite;
}

} // namespace

SwfDisplayItem *SwfTimelineInstance::placeEmptyClip(int depth, const QString &name)
{
    if (m_nesting + 1 > SwfInstanceBudget::MaxNesting || m_budget.items >= SwfInstanceBudget::MaxItems)
        return nullptr;
    auto it = items.find(depth);
    if (it != items.end() && it->second.children) {
        dropItem(it);
        it = items.end();
    }
    if (it == items.end()) {
        ++m_budget.items;
        it = items.emplace(depth, SwfDisplayItem()).first;
    } else {
        it->second = SwfDisplayItem();
    }
    SwfDisplayItem &item = it->second;
    item.depth = depth;
    item.name = name;
    item.character = &emptySprite();
    item.children = std::make_unique<SwfTimelineInstance>(*m_movie, &emptySprite().timeline, m_budget, m_nesting + 1);
    item.children->parent = this;
    item.children->owner = &item;
    item.children->collectActions = collectActions;
    item.children->step();
    return &item;
}

QRectF SwfDisplayItem::scalingGrid() const
{
    if (scriptScalingGrid)
        return *scriptScalingGrid;
    const QRectF own = character && character->kind == SwfCharacter::Sprite
                           ? static_cast<const SwfSpriteChar *>(character)->scalingGrid
                           : QRectF();
    return own.isNull() ? NoScalingGrid : own;
}

void SwfTimelineInstance::replaceMovie(std::shared_ptr<const SwfMovie> movie)
{
    clear();
    if (!m_departed.empty() && m_loadedMovie) // what it showed is drawn from the movie shown last
        m_keptMovies.push_back(m_loadedMovie);
    drawing.reset();
    initDone.clear();
    lockRoot = false; // the movie shown now starts afresh
    m_replaced = true;
    ++m_generation;
    if (movie) {
        m_loadedMovie = std::move(movie);
        m_movie = m_loadedMovie.get();
        m_timeline = &m_loadedMovie->root;
    } else {
        m_timeline = &emptySprite().timeline; // the characters of the movie shown last stay at hand
    }
    m_actions.clear();
    m_sounds.clear();
    loaded = false;
    playing = true;
    step();
}

bool SwfTimelineInstance::removeDepth(int depth)
{
    auto it = items.find(depth);
    if (it == items.end())
        return false;
    dropItem(it);
    return true;
}

bool SwfTimelineInstance::swapDepths(int from, int to)
{
    auto it = items.find(from);
    if (it == items.end())
        return false;
    if (from == to)
        return true; // a swap to its own depth changes nothing
    auto moving = items.extract(it);
    if (auto there = items.find(to); there != items.end()) {
        auto other = items.extract(there);
        other.key() = from;
        other.mapped().depth = from;
        other.mapped().placedAt = -1;
        other.mapped().scriptTransformed = true; // neither does the timeline move the one it displaced
        items.insert(std::move(other));
    }
    moving.key() = to;
    moving.mapped().depth = to;
    moving.mapped().placedAt = -1;
    moving.mapped().scriptTransformed = true; // the timeline no longer moves the one a script swapped
    items.insert(std::move(moving));
    return true;
}

} // namespace vantor
