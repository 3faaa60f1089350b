// TextSnapshot: the characters of the static texts a clip shows, in depth
// order, as MovieClip.getTextSnapshot hands them to scripts: their text,
// which of them are selected, where each one stands in the clip and what
// it is drawn with.
#include "player/SwfAvm1TextFormats.h"

#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"
#include "swf/format/SWFTwips.h"

#include <cmath>
#include <limits>

namespace vantor::avm1builtins {

namespace {

// A font without layout metrics: its ascent and descent as parts of the height.
constexpr double PlainAscent = 0.8, PlainDescent = 0.2;

// One character of a static text as the snapshot keeps it.
struct SnapshotChar {
    QChar code;
    QString font;
    quint32 argb = 0;
    double height = 0;  // twips
    QTransform matrix;  // the character's origin on its baseline, in the clip's twips
    double advance = 0; // twips
    double ascent = 0, descent = 0;
    bool metrics = false; // its font carries its metrics (a layout): it can be hit and has corners
    bool selected = false;
};

struct SnapshotState : SwfAvm1NativeState {
    QVector<SnapshotChar> chars;
};

void addStaticText(const SwfMovie &movie, const SwfTextChar &t, const QTransform &placed, QVector<SnapshotChar> &out)
{
    const QTransform textMatrix = t.matrix * placed;
    for (const SwfTextChar::Run &run : t.runs) {
        const auto *font = movie.characterAs<SwfFontChar>(run.fontId, SwfCharacter::Font);
        if (!font)
            continue;
        const double k = run.height / font->emSize();
        double x = run.x;
        for (const SwfTextChar::Glyph &g : run.glyphs) {
            if (g.index >= 0 && g.index < font->codes.size()) {
                SnapshotChar c;
                c.code = QChar(font->codes[g.index]);
                c.font = font->name;
                c.argb = (quint32(run.color.alpha()) << 24) | (run.color.rgb() & 0xFFFFFF);
                c.height = run.height;
                c.matrix = QTransform::fromTranslate(x, run.y) * textMatrix;
                c.advance = g.advance;
                c.ascent = font->hasLayout ? font->ascent * k : run.height * PlainAscent;
                c.descent = font->hasLayout ? font->descent * k : run.height * PlainDescent;
                c.metrics = font->hasLayout;
                out.push_back(c);
            }
            x += g.advance;
        }
    }
}

QVector<SnapshotChar> snapshotOf(SwfAvm1 &vm, SwfTimelineInstance *clip)
{
    QVector<SnapshotChar> out;
    if (!clip)
        return out;
    for (const auto &[depth, item] : clip->items)
        if (item.character && item.character->kind == SwfCharacter::Text)
            addStaticText(vm.movie(), *static_cast<const SwfTextChar *>(item.character), item.matrix, out);
    return out;
}

SnapshotState *stateOf(const V &self)
{
    return self.isObject() ? dynamic_cast<SnapshotState *>(self.o->state.get()) : nullptr;
}

int countOf(const V &self)
{
    const SnapshotState *s = stateOf(self);
    return s ? int(s->chars.size()) : 0;
}

V textSnapshotCtor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (vm.constructing() && self.isObject()) {
        auto state = std::make_unique<SnapshotState>();
        state->chars = snapshotOf(vm, selfClip(arg(a, 0)));
        self.o->state = std::move(state);
    }
    return {};
}

// A range as getText, getSelected and setSelected read it: a start below 0
// is 0, an end left out is the count, and an end not past the start takes
// the one character at the start.
std::pair<int, int> rangeOf(SwfAvm1 &vm, const V &self, const Args &a)
{
    const int count = countOf(self);
    const int begin = qBound(0, vm.toInt32(arg(a, 0)), count);
    int end = a.size() > 1 && arg(a, 1).type != V::Undefined ? vm.toInt32(arg(a, 1)) : count;
    if (end <= begin)
        end = begin + 1;
    return {begin, qMin(end, count)};
}

// Characters on different baselines are on different lines.
bool newLineBefore(const QVector<SnapshotChar> &chars, int i)
{
    return i > 0 && std::abs(chars[i].matrix.dy() - chars[i - 1].matrix.dy()) > 0.5;
}

// The characters of begin .. end (the selected ones only, when asked), a
// line end between two lines when asked.
QString textOf(const QVector<SnapshotChar> &chars, int begin, int end, bool lineEndings, bool selectedOnly)
{
    QString out;
    bool any = false;
    for (int i = begin; i < end; ++i) {
        if (selectedOnly && !chars[i].selected)
            continue;
        if (lineEndings && any && newLineBefore(chars, i))
            out += u'\n';
        out += chars[i].code;
        any = true;
    }
    return out;
}

V getCount(SwfAvm1 &, const V &self, const Args &)
{
    return V::number(countOf(self));
}

// getText(start, [end], [includeLineEndings])
V getText(SwfAvm1 &vm, const V &self, const Args &a)
{
    const SnapshotState *s = stateOf(self);
    if (!s)
        return V::string(QString());
    const auto [begin, end] = rangeOf(vm, self, a);
    return V::string(textOf(s->chars, begin, end, vm.toBool(arg(a, 2)), false));
}

// findText(start, text, caseSensitive): where text first stands at or after start, or -1.
V findText(SwfAvm1 &vm, const V &self, const Args &a)
{
    const SnapshotState *s = stateOf(self);
    const QString t = s ? textOf(s->chars, 0, int(s->chars.size()), false, false) : QString();
    const int from = qMax(0, vm.toInt32(arg(a, 0)));
    const Qt::CaseSensitivity cs = vm.toBool(arg(a, 2)) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return V::number(from > t.size() ? -1 : double(t.indexOf(vm.toString(arg(a, 1)), from, cs)));
}

// setSelected(start, end, select): selects or deselects the characters.
V setSelected(SwfAvm1 &vm, const V &self, const Args &a)
{
    SnapshotState *s = stateOf(self);
    if (!s || a.size() < 3)
        return {};
    const auto [begin, end] = rangeOf(vm, self, a);
    const bool select = vm.toBool(a[2]);
    for (int i = begin; i < end; ++i)
        s->chars[i].selected = select;
    return {};
}

// getSelected(start, [end]): whether any of the characters is selected.
V getSelected(SwfAvm1 &vm, const V &self, const Args &a)
{
    const SnapshotState *s = stateOf(self);
    if (!s || a.isEmpty())
        return {};
    const auto [begin, end] = rangeOf(vm, self, a);
    for (int i = begin; i < end; ++i)
        if (s->chars[i].selected)
            return V::boolean(true);
    return V::boolean(false);
}

// getSelectedText([includeLineEndings]): the selected characters in their order.
V getSelectedText(SwfAvm1 &vm, const V &self, const Args &a)
{
    const SnapshotState *s = stateOf(self);
    if (!s)
        return V::string(QString());
    return V::string(textOf(s->chars, 0, int(s->chars.size()), vm.toBool(arg(a, 0)), true));
}

// setSelectColor(colour): the colour selected characters are drawn in.
V setSelectColor(SwfAvm1 &, const V &, const Args &)
{
    return {};
}

// The four corners of a character's box (its advance wide, from its
// ascent above the baseline to its descent below), clockwise from the top left.
QPolygonF cornersOf(const SnapshotChar &c)
{
    return c.matrix.map(QPolygonF(QRectF(0, -c.ascent, c.advance, c.ascent + c.descent)));
}

// Whether a point lies in a character's box.
bool holds(const SnapshotChar &c, const QPointF &p)
{
    const QPointF local = c.matrix.inverted().map(p);
    return local.x() >= 0 && local.x() <= c.advance && local.y() >= -c.ascent && local.y() <= c.descent;
}

// How far a point is from the centre of a character's box.
double distanceTo(const SnapshotChar &c, const QPointF &p)
{
    const QPointF centre = c.matrix.map(QPointF(c.advance / 2, (c.descent - c.ascent) / 2));
    return std::hypot(p.x() - centre.x(), p.y() - centre.y());
}

// hitTestTextNearPos(x, y, [closeDist]): the character whose box holds the
// point of the clip or, with a distance, the one whose centre is nearest
// within it; -1 for none (characters without metrics are never found).
V hitTestTextNearPos(SwfAvm1 &vm, const V &self, const Args &a)
{
    const SnapshotState *s = stateOf(self);
    if (!s || a.size() < 2)
        return V::number(-1);
    const QPointF p(vm.toNumber(a[0]) * SwfTwipsPerPixel, vm.toNumber(a[1]) * SwfTwipsPerPixel);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        return V::number(-1);
    const double close = a.size() > 2 ? vm.toNumber(a[2]) * SwfTwipsPerPixel : 0;
    double best = std::numeric_limits<double>::infinity();
    int found = -1;
    bool inside = false; // a box holding the point wins over centres near it
    for (int i = 0; i < s->chars.size(); ++i) {
        const SnapshotChar &c = s->chars[i];
        if (!c.metrics || !c.matrix.isInvertible())
            continue;
        const bool in = holds(c, p);
        const double d = distanceTo(c, p);
        if ((in && (!inside || d < best)) || (!inside && !in && close > 0 && d <= close && d < best)) {
            inside = inside || in;
            best = d;
            found = i;
        }
    }
    return V::number(found);
}

V runInfo(SwfAvm1 &vm, const SnapshotChar &c, int index)
{
    SwfAvm1Object *o = vm.newObject();
    auto num = [o](const char *name, double v) { o->set(QString::fromLatin1(name), V::number(v)); };
    num("indexInRun", index);
    o->set(QStringLiteral("selected"), V::boolean(c.selected));
    o->set(QStringLiteral("font"), V::string(c.font));
    num("color", c.argb);
    num("height", c.height / SwfTwipsPerPixel);
    const QTransform &m = c.matrix;
    num("matrix_a", m.m11());
    num("matrix_b", m.m12());
    num("matrix_c", m.m21());
    num("matrix_d", m.m22());
    num("matrix_tx", m.dx() / SwfTwipsPerPixel);
    num("matrix_ty", m.dy() / SwfTwipsPerPixel);
    if (c.metrics) {
        static const char *const names[][2] = {
            {"corner0x", "corner0y"}, {"corner1x", "corner1y"}, {"corner2x", "corner2y"}, {"corner3x", "corner3y"}};
        const QPolygonF corners = cornersOf(c);
        for (int i = 0; i < 4; ++i) {
            num(names[i][0], corners[i].x() / SwfTwipsPerPixel);
            num(names[i][1], corners[i].y() / SwfTwipsPerPixel);
        }
    }
    return V::object(o);
}

// getTextRunInfo(begin, end): an object for each character of begin .. end.
V getTextRunInfo(SwfAvm1 &vm, const V &self, const Args &a)
{
    const SnapshotState *s = stateOf(self);
    QVector<V> infos;
    if (s) {
        const int count = int(s->chars.size());
        const int begin = qBound(0, vm.toInt32(arg(a, 0)), count);
        const int end = qBound(begin, vm.toInt32(arg(a, 1)), count);
        for (int i = begin; i < end && !vm.aborted(); ++i)
            infos.push_back(runInfo(vm, s->chars[i], i));
    }
    return V::object(vm.newArray(infos));
}

// MovieClip.getTextSnapshot: a new TextSnapshot of the clip, whatever the global name stands for now.
V getTextSnapshot(SwfAvm1 &vm, const V &self, const Args &)
{
    const V ctor = vm.getMember(V::object(vm.global()), QStringLiteral("TextSnapshot"));
    return vm.construct(ctor, {self});
}

} // namespace

void installTextSnapshot(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *proto = classPrototype(vm, g, "TextSnapshot", textSnapshotCtor);
    installMethods(vm, proto, {
        {"getCount", getCount}, {"getText", getText, 3}, {"findText", findText, 3}, {"setSelected", setSelected, 3},
        {"getSelected", getSelected, 2}, {"getSelectedText", getSelectedText, 1}, {"setSelectColor", setSelectColor, 1},
        {"hitTestTextNearPos", hitTestTextNearPos, 3}, {"getTextRunInfo", getTextRunInfo, 2},
    });
    vm.method(vm.clipProto, "getTextSnapshot", getTextSnapshot);
    // Snapshots came with SWF 6: SWF 5 movies see neither the class nor the method.
    for (auto [on, name] : {std::pair{g, "TextSnapshot"}, std::pair{vm.clipProto, "getTextSnapshot"}})
        if (SwfAvm1Object::Property *p = on->find(QString::fromLatin1(name)))
            p->flags |= OnlyFromSwf6;
}

} // namespace vantor::avm1builtins
