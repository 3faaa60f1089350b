#include "player/SwfDisplayList.h"

#include "player/SwfAvm1Object.h"

namespace vantor {

SwfTimelineInstance::SwfTimelineInstance(const SwfMovie &movie, const SwfTimeline *timeline,
                                         SwfInstanceBudget &budget, int nesting)
    : m_movie(movie), m_timeline(timeline), m_budget(budget), m_nesting(nesting)
{
}

SwfTimelineInstance::~SwfTimelineInstance()
{
    if (script && script->clip == this)
        script->clip = nullptr;
    clear();
}

void SwfTimelineInstance::clear()
{
    m_budget.items -= qint64(items.size());
    items.clear();
    m_frame = -1;
}

void SwfTimelineInstance::step()
{
    stepChildren();
    if (!m_timeline || (!playing && m_frame >= 0))
        return;
    const int next = m_frame + 1;
    if (m_frame == 0 && m_timeline->frameCount == 1)
        return; // a one-frame timeline stays as it is
    if (next >= m_timeline->frameCount || m_frame < 0) {
        clear();
        applyFrame(0);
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

void SwfTimelineInstance::gotoFrame(int frame)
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
        } else if (tag.kind == SwfControlTag::Remove) {
            auto it = items.find(tag.depth);
            if (it != items.end()) {
                items.erase(it);
                --m_budget.items;
            }
        }
    }
}

void SwfTimelineInstance::attach(SwfDisplayItem &item)
{
    item.children.reset();
    item.character = m_movie.character(item.charId);
    if (!item.character || m_nesting + 1 > SwfInstanceBudget::MaxNesting)
        return;
    if (item.character->kind == SwfCharacter::Sprite) {
        if (m_budget.items >= SwfInstanceBudget::MaxItems)
            return;
        const auto *s = static_cast<const SwfSpriteChar *>(item.character);
        item.children = std::make_unique<SwfTimelineInstance>(m_movie, &s->timeline, m_budget, m_nesting + 1);
        item.children->parent = this;
        item.children->owner = &item;
        item.children->collectActions = collectActions;
        item.children->step();
    } else if (item.character->kind == SwfCharacter::Button) {
        showButtonState(item, SwfButtonChar::Up, m_movie, m_budget, m_nesting);
    }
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
        } else {
            it->second = SwfDisplayItem();
        }
    } else if (it == items.end()) {
        return; // moving what is not there
    }
    SwfDisplayItem &item = it->second;
    item.depth = p.depth;
    if (p.hasMatrix)
        item.matrix = p.matrix;
    if (p.hasCx)
        item.cx = p.cx;
    if (p.hasRatio)
        item.ratio = p.ratio;
    if (p.hasName)
        item.name = p.name;
    if (p.hasClipDepth)
        item.clipDepth = p.clipDepth;
    if (p.hasFilters)
        item.filters = p.filters;
    if (p.hasBlend)
        item.blendMode = p.blendMode;
    if (!p.move)
        item.clipActions = p.clipActions;
    if (p.hasChar && (!p.move || item.charId != p.charId || !item.character)) {
        item.charId = p.charId;
        attach(item);
    }
}

void SwfTimelineInstance::showButtonState(SwfDisplayItem &item, int state, const SwfMovie &movie,
                                          SwfInstanceBudget &budget, int nesting)
{
    item.buttonState = state;
    if (!item.character || item.character->kind != SwfCharacter::Button)
        return;
    if (nesting + 1 > SwfInstanceBudget::MaxNesting)
        return;
    const auto *b = static_cast<const SwfButtonChar *>(item.character);
    auto content = std::make_unique<SwfTimelineInstance>(movie, nullptr, budget, nesting + 1);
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

bool SwfTimelineInstance::removeDepth(int depth)
{
    auto it = items.find(depth);
    if (it == items.end())
        return false;
    items.erase(it);
    --m_budget.items;
    return true;
}

} // namespace vantor
