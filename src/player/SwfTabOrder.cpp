#include "player/SwfTabOrder.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"
#include "player/SwfDisplayTransform.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vantor {

namespace {

// The handlers that make a clip act as a button.
const char *const kButtonHandlers[] = {"onPress",   "onRelease",  "onReleaseOutside", "onRollOver",
                                       "onRollOut", "onDragOver", "onDragOut"};

// A tabIndex of -1 stands for none.
constexpr qint32 NoIndex = -1;
// The automatic order's lines fall one twip for every six to the right.
constexpr qint64 RowWeight = 6;

// A Boolean property scripts may set on the object; unset, `otherwise`.
bool flag(SwfAvm1 &vm, SwfAvm1Object *o, const char *name, bool otherwise)
{
    const SwfAvm1Value v = vm.getMember(SwfAvm1Value::object(o), QString::fromLatin1(name));
    return v.type == SwfAvm1Value::Undefined ? otherwise : vm.toBool(v);
}

bool actsAsButton(SwfAvm1 &vm, SwfAvm1Object *clip)
{
    for (const char *handler : kButtonHandlers) {
        const SwfAvm1Value f = vm.getMember(SwfAvm1Value::object(clip), QString::fromLatin1(handler));
        if (f.isObject() && f.o->isCallable())
            return true;
    }
    return false;
}

// The bounds a character shows in its own twips, as its definition gives them.
QRectF definitionBounds(const SwfMovie &movie, quint16 id, int nesting)
{
    const SwfCharacter *c = movie.character(id);
    if (!c || nesting > SwfInstanceBudget::MaxNesting)
        return {};
    switch (c->kind) {
    case SwfCharacter::Shape: return static_cast<const SwfShapeChar *>(c)->shape.bounds;
    case SwfCharacter::Morph: return static_cast<const SwfMorphChar *>(c)->boundsAt(0);
    case SwfCharacter::Text: return static_cast<const SwfTextChar *>(c)->bounds;
    case SwfCharacter::EditText: return static_cast<const SwfEditTextChar *>(c)->bounds;
    case SwfCharacter::Button: {
        QRectF r;
        for (const SwfButtonChar::Record &rec : static_cast<const SwfButtonChar *>(c)->records)
            if (rec.states & SwfButtonChar::HitTest)
                r |= SwfDisplayTransform::mapBounds(rec.matrix, definitionBounds(movie, rec.charId, nesting + 1));
        return r;
    }
    default: return {};
    }
}

struct Candidate {
    SwfAvm1Object *object;
    std::optional<qint32> index;
};

// The objects that take part, in the order of the display list (depths
// upwards, a clip before what it holds).
void gather(SwfAvm1 &vm, SwfTimelineInstance &list, QVector<Candidate> &out, int nesting)
{
    if (nesting > SwfInstanceBudget::MaxNesting)
        return;
    for (auto &[depth, item] : list.items) {
        if (!item.visible || !item.character || depth < 0)
            continue; // what is hidden or leaving takes no part, nor does anything inside it
        SwfAvm1Object *o = nullptr;
        bool takesPart = false;
        if (item.textField) {
            o = vm.textFieldObject(item.textField.get());
            const bool editable = !item.textField->edit.readOnly;
            takesPart = editable && flag(vm, o, "tabEnabled", true);
        } else if (item.character->kind == SwfCharacter::Button && item.children) {
            o = vm.clipObject(item.children.get());
            takesPart = flag(vm, o, "tabEnabled", true);
        } else if (item.character->kind == SwfCharacter::Sprite && item.children) {
            o = vm.clipObject(item.children.get());
            const bool byDefault = actsAsButton(vm, o) || SwfTabOrder::tabIndex(vm, o).has_value();
            takesPart = flag(vm, o, "tabEnabled", byDefault);
        }
        if (!o)
            continue;
        if (takesPart)
            out.append({o, SwfTabOrder::tabIndex(vm, o)});
        if (item.character->kind == SwfCharacter::Sprite && item.children && flag(vm, o, "tabChildren", true))
            gather(vm, *item.children, out, nesting + 1);
    }
}

qint64 positionKey(SwfAvm1 &vm, SwfAvm1Object *o)
{
    const QRectF b = SwfTabOrder::focusBounds(vm, o);
    return RowWeight * qint64(std::floor(b.top())) + qint64(std::floor(b.left()));
}

} // namespace

std::optional<qint32> SwfTabOrder::tabIndex(SwfAvm1 &vm, SwfAvm1Object *o)
{
    if (!o)
        return std::nullopt;
    SwfAvm1Value v;
    if (SwfAvm1::isTextField(o)) {
        if (!o->textField->tabIndex)
            return std::nullopt;
        v = SwfAvm1Value::number(*o->textField->tabIndex);
    } else if (SwfAvm1::isButton(o)) {
        v = o->primitive;
    } else if (o->kind == SwfAvm1Object::Clip) {
        v = vm.getMember(SwfAvm1Value::object(o), QStringLiteral("tabIndex"));
    }
    if (v.type != SwfAvm1Value::Number)
        return std::nullopt;
    const qint32 index = SwfAvm1::toInt32(v.n); // a text field's unsigned index wraps back to -1
    return index == NoIndex ? std::nullopt : std::optional<qint32>(index);
}

QRectF SwfTabOrder::focusBounds(const SwfAvm1 &vm, SwfAvm1Object *o)
{
    if (SwfAvm1::isTextField(o)) {
        SwfTextField *t = o->textField;
        if (!t->item)
            return {};
        return SwfDisplayTransform::mapBounds(t->item->matrix * vm.worldMatrix(t->parent), t->edit.bounds);
    }
    if (!o || o->kind != SwfAvm1Object::Clip || !o->clip || !o->clip->owner)
        return {};
    SwfTimelineInstance *c = o->clip;
    if (SwfAvm1::isButton(o)) {
        // A button is framed by its hit area, which keeps still while its states change.
        QRectF hit = definitionBounds(c->movie(), c->owner->charId, 0);
        if (hit.isEmpty())
            return SwfDisplayTransform::mapBounds(vm.worldMatrix(c->parent), vm.clipBounds(c));
        return SwfDisplayTransform::mapBounds(c->owner->matrix * vm.worldMatrix(c->parent), hit);
    }
    return SwfDisplayTransform::mapBounds(vm.worldMatrix(c->parent), vm.clipBounds(c));
}

namespace {

// Everything that takes part, in the order of the display list; with any
// tabIndex, only those that have one.
QVector<Candidate> taking(SwfAvm1 &vm, const QVector<SwfTimelineInstance *> &levels, bool &custom)
{
    QVector<Candidate> all;
    for (SwfTimelineInstance *level : levels) {
        // A level is never in the order itself, but its tabChildren counts.
        if (level && flag(vm, vm.clipObject(level), "tabChildren", true))
            gather(vm, *level, all, 0);
    }
    custom = std::any_of(all.cbegin(), all.cend(), [](const Candidate &c) { return c.index.has_value(); });
    if (custom)
        all.removeIf([](const Candidate &c) { return !c.index.has_value(); });
    return all;
}

// How far apart two boxes reach along one axis.
double reach(const QRectF &a, const QRectF &b, bool vertical)
{
    return vertical ? std::max(a.bottom() - b.top(), b.bottom() - a.top())
                    : std::max(a.right() - b.left(), b.right() - a.left());
}

// What an arrow key asks of b seen from o: whether b lies behind o that way,
// whether the two line up across it, and how far b lies on along it.
struct Way {
    bool behind, linedUp;
    double ahead;
};

Way wayOf(const QRectF &o, const QRectF &b, SwfTabOrder::Toward side)
{
    using T = SwfTabOrder::Toward;
    const bool inColumn = b.right() >= o.left() && b.left() <= o.right();
    const bool inRow = b.bottom() >= o.top() && b.top() <= o.bottom();
    switch (side) {
    case T::Down: return {b.bottom() <= o.bottom(), inColumn, b.top() - o.top()};
    case T::Up: return {b.bottom() >= o.bottom(), inColumn, o.bottom() - b.bottom()};
    case T::Right: return {b.right() <= o.right(), inRow, b.left() - o.left()};
    case T::Left: return {b.left() >= o.left(), inRow, o.right() - b.right()};
    }
    return {true, false, 0};
}

// The arrow keys' preference for b seen from o: the rank of its kind, then
// its distance; none where b does not lie that way.
std::optional<std::pair<int, double>> towardKey(const QRectF &o, const QRectF &b, SwfTabOrder::Toward side)
{
    const Way way = wayOf(o, b, side);
    if (way.behind)
        return std::nullopt;
    if (way.linedUp)
        return std::pair(0, way.ahead);
    // Down alone ranks a box that starts above o's foot before the rest.
    if (side == SwfTabOrder::Toward::Down && b.top() <= o.bottom())
        return std::pair(1, reach(o, b, false));
    const double dx = reach(o, b, false), dy = reach(o, b, true);
    return std::pair(2, dx * dx + dy * dy);
}

} // namespace

SwfAvm1Object *SwfTabOrder::toward(SwfAvm1 &vm, const QVector<SwfTimelineInstance *> &levels, SwfAvm1Object *from,
                                   Toward side)
{
    if (!from)
        return nullptr;
    bool custom = false;
    const QVector<Candidate> all = taking(vm, levels, custom);
    const QRectF origin = focusBounds(vm, from);
    SwfAvm1Object *best = nullptr;
    std::pair<int, double> bestKey;
    for (const Candidate &c : all) {
        const auto key = towardKey(origin, focusBounds(vm, c.object), side);
        if (key && (!best || *key < bestKey)) { // of equals, the first in the display list
            best = c.object;
            bestKey = *key;
        }
    }
    return best;
}

QVector<SwfAvm1Object *> SwfTabOrder::order(SwfAvm1 &vm, const QVector<SwfTimelineInstance *> &levels)
{
    bool custom = false;
    QVector<Candidate> all = taking(vm, levels, custom);
    QVector<SwfAvm1Object *> out;
    if (custom) {
        std::stable_sort(all.begin(), all.end(),
                         [](const Candidate &a, const Candidate &b) { return *a.index < *b.index; });
        for (const Candidate &c : all)
            out << c.object;
        return out;
    }
    QVector<std::pair<qint64, SwfAvm1Object *>> keyed;
    for (const Candidate &c : all)
        keyed.append({positionKey(vm, c.object), c.object});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        if (i == 0 || keyed[i].first != keyed[i - 1].first)
            out << keyed[i].second;
    return out;
}

SwfAvm1Object *SwfTabOrder::next(SwfAvm1 &vm, const QVector<SwfTimelineInstance *> &levels, SwfAvm1Object *from,
                                 bool backwards)
{
    QVector<SwfAvm1Object *> list = order(vm, levels);
    if (list.isEmpty())
        return nullptr;
    if (backwards)
        std::reverse(list.begin(), list.end());
    const qsizetype at = from ? list.indexOf(from) : -1;
    return at < 0 || at + 1 >= list.size() ? list.first() : list[at + 1];
}

} // namespace vantor
