// TextSnapshot: the characters of the static texts a clip shows, in depth
// order, as MovieClip.getTextSnapshot hands them to scripts.
#include "player/SwfAvm1TextFormats.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"

namespace vantor::avm1builtins {

namespace {

// The characters of one static text, from its fonts' code tables.
QString staticText(const SwfMovie &movie, const SwfTextChar &t)
{
    QString out;
    for (const SwfTextChar::Run &run : t.runs) {
        const auto *font = movie.characterAs<SwfFontChar>(run.fontId, SwfCharacter::Font);
        for (const SwfTextChar::Glyph &g : run.glyphs)
            if (font && g.index >= 0 && g.index < font->codes.size())
                out += QChar(font->codes[g.index]);
    }
    return out;
}

QString snapshotOf(SwfAvm1 &vm, SwfTimelineInstance *clip)
{
    QString out;
    if (!clip)
        return out;
    for (const auto &[depth, item] : clip->items)
        if (item.character && item.character->kind == SwfCharacter::Text)
            out += staticText(vm.movie(), *static_cast<const SwfTextChar *>(item.character));
    return out;
}

// The text is kept as the object's primitive.
QString textOf(const V &self)
{
    return self.isObject() && self.o->primitive.type == V::String ? self.o->primitive.s : QString();
}

V textSnapshotCtor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (vm.constructing() && self.isObject())
        self.o->primitive = V::string(snapshotOf(vm, selfClip(arg(a, 0))));
    return {};
}

V getCount(SwfAvm1 &, const V &self, const Args &)
{
    return V::number(textOf(self).size());
}

V getText(SwfAvm1 &vm, const V &self, const Args &a)
{
    const QString t = textOf(self);
    const int size = int(t.size());
    const int begin = qBound(0, vm.toInt32(arg(a, 0)), size);
    const int end = qBound(begin, vm.toInt32(arg(a, 1)), size);
    return V::string(t.mid(begin, end - begin));
}

V findText(SwfAvm1 &vm, const V &self, const Args &a)
{
    const QString t = textOf(self);
    const int from = qMax(0, vm.toInt32(arg(a, 0)));
    const Qt::CaseSensitivity cs = vm.toBool(arg(a, 2)) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return V::number(from > t.size() ? -1 : double(t.indexOf(vm.toString(arg(a, 1)), from, cs)));
}

// Which characters are selected: a flag for each, kept in the object's
// element list (a snapshot is no array, so scripts never see it).
QVector<V> &selectionOf(const V &self)
{
    SwfAvm1Object *o = self.o;
    const qsizetype n = textOf(self).size();
    if (o->elements.size() != n)
        o->elements = QVector<V>(n, V::boolean(false));
    return o->elements;
}

// The characters begin .. end (end not included) within the text.
std::pair<int, int> rangeOf(SwfAvm1 &vm, const V &self, const Args &a)
{
    const int size = int(textOf(self).size());
    const int begin = qBound(0, vm.toInt32(arg(a, 0)), size);
    return {begin, qBound(begin, vm.toInt32(arg(a, 1)), size)};
}

// setSelected(begin, end, select): selects or deselects the characters.
V setSelected(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!self.isObject() || a.size() < 3)
        return {};
    const auto [begin, end] = rangeOf(vm, self, a);
    QVector<V> &flags = selectionOf(self);
    for (int i = begin; i < end; ++i)
        flags[i] = V::boolean(vm.toBool(a[2]));
    return {};
}

// getSelected(begin, end): whether any of the characters is selected.
V getSelected(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!self.isObject() || a.size() < 2)
        return {};
    const auto [begin, end] = rangeOf(vm, self, a);
    const QVector<V> &flags = selectionOf(self);
    for (int i = begin; i < end; ++i)
        if (flags[i].b)
            return V::boolean(true);
    return V::boolean(false);
}

// getSelectedText(): the selected characters in their order.
V getSelectedText(SwfAvm1 &, const V &self, const Args &)
{
    if (!self.isObject())
        return {};
    const QString t = textOf(self);
    const QVector<V> &flags = selectionOf(self);
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (flags[i].b)
            out += t[i];
    return V::string(out);
}

// setSelectColor(colour): the colour selected characters are drawn in.
V setSelectColor(SwfAvm1 &, const V &, const Args &)
{
    return {};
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
    SwfAvm1Object *proto = vm.newObject();
    ctor(vm, g, "TextSnapshot", textSnapshotCtor, proto);
    vm.method(proto, "getCount", getCount);
    vm.method(proto, "getText", getText, 3);
    vm.method(proto, "findText", findText, 3);
    vm.method(proto, "setSelected", setSelected, 3);
    vm.method(proto, "getSelected", getSelected, 2);
    vm.method(proto, "getSelectedText", getSelectedText, 1);
    vm.method(proto, "setSelectColor", setSelectColor, 1);
    vm.method(vm.clipProto, "getTextSnapshot", getTextSnapshot);
}

} // namespace vantor::avm1builtins
