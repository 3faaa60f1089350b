// TextFormat: a text format as an object, its fields as properties that
// convert what scripts store the way Flash Player does (whole numbers
// rounded, margins never below zero, colours as unsigned 24-bit and more).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfAvm1TextFormats.h"
#include "player/SwfCharacter.h"
#include "player/SwfTextField.h"
#include "player/SwfTextFormat.h"
#include "swf/format/SWFTwips.h"

#include <cmath>
#include <utility>

namespace vantor::avm1builtins {

namespace {

constexpr double IntMin = -2147483648.0;

// A number as the player's integer conversion makes it: what does not fit
// (NaN and the infinities too) becomes the smallest integer.
double wholeNumber(double v, bool roundHalfEven)
{
    if (!std::isfinite(v))
        return IntMin;
    const double r = roundHalfEven ? std::nearbyint(v) : std::trunc(v);
    return r < IntMin || r > 2147483647.0 ? IntMin : r;
}

enum Field {
    Font, Size, Color, Url, Target, Bold, Italic, Underline, Align, LeftMargin, RightMargin, Indent, Leading,
    BlockIndent, TabStops, Bullet, Kerning, LetterSpacing, Display, FieldCount
};

constexpr const char *FieldNames[FieldCount] = {
    "font",       "size",        "color",  "url",     "target",      "bold",     "italic",  "underline",
    "align",      "leftMargin",  "rightMargin", "indent", "leading", "blockIndent", "tabStops", "bullet",
    "kerning",    "letterSpacing", "display"};

V stringOrNull(const std::optional<QString> &v)
{
    return v ? V::string(*v) : V::null();
}

V numberOrNull(const std::optional<double> &v)
{
    return v ? V::number(*v) : V::null();
}

V boolOrNull(const std::optional<bool> &v)
{
    return v ? V::boolean(*v) : V::null();
}

V fieldValue(SwfAvm1 &vm, const SwfTextFormat &f, int field)
{
    switch (field) {
    case Font: return stringOrNull(f.font);
    case Size: return numberOrNull(f.size);
    case Color: return numberOrNull(f.color);
    case Url: return stringOrNull(f.url);
    case Target: return stringOrNull(f.target);
    case Bold: return boolOrNull(f.bold);
    case Italic: return boolOrNull(f.italic);
    case Underline: return boolOrNull(f.underline);
    case Align: return f.align ? V::string(QString::fromLatin1(SwfTextFormat::alignName(*f.align))) : V::null();
    case LeftMargin: return numberOrNull(f.leftMargin);
    case RightMargin: return numberOrNull(f.rightMargin);
    case Indent: return numberOrNull(f.indent);
    case Leading: return numberOrNull(f.leading);
    case BlockIndent: return numberOrNull(f.blockIndent);
    case Bullet: return boolOrNull(f.bullet);
    case Kerning: return boolOrNull(f.kerning);
    case LetterSpacing: return numberOrNull(f.letterSpacing);
    case Display: {
        static const char *const names[] = {"block", "inline", "none"};
        return V::string(QString::fromLatin1(names[f.display]));
    }
    case TabStops: {
        if (!f.tabStops)
            return V::null();
        QVector<V> stops;
        for (int s : *f.tabStops)
            stops.push_back(V::number(s));
        return V::object(vm.newArray(stops));
    }
    default: return {};
    }
}

// How a number stored in a field is made whole: by the constructor, or by
// a property set in a movie of a version.
enum class Store { Constructor, Set };

std::optional<double> wholeField(SwfAvm1 &vm, const V &v, int field, Store how)
{
    double n = vm.toNumber(v);
    if (how == Store::Constructor)
        return wholeNumber(n, false);
    const bool swf8 = vm.version() >= 8;
    const bool floorZero = field == LeftMargin || field == RightMargin
                           || (!swf8 && (field == Indent || field == Leading || field == BlockIndent));
    if (floorZero)
        n = std::max(0.0, n);
    return wholeNumber(n, swf8);
}

std::optional<QVector<int>> tabStopsOf(SwfAvm1 &vm, const V &v)
{
    if (!v.isObject())
        return std::nullopt;
    constexpr int MaxTabStops = 4096;
    const int n = qBound(0, vm.toInt32(vm.getMember(v, QStringLiteral("length"))), MaxTabStops);
    QVector<int> stops;
    for (int i = 0; i < n && !vm.aborted(); ++i)
        stops.push_back(int(wholeNumber(vm.toNumber(vm.getMember(v, QString::number(i))), true)));
    return stops;
}

constexpr qsizetype MaxFontNameLength = 64;

void setField(SwfAvm1 &vm, SwfTextFormat &f, int field, const V &v, Store how)
{
    if (field == Display) { // any value is read as text; none is a block
        const QString s = v.isNil() ? QString() : vm.toString(v);
        f.display = s == QLatin1String("inline") ? SwfTextFormat::Inline
                    : s == QLatin1String("none") ? SwfTextFormat::None
                                                 : SwfTextFormat::Block;
        return;
    }
    const bool nil = v.isNil();
    auto text = [&](std::optional<QString> &out) { out = nil ? std::nullopt : std::optional(vm.toString(v)); };
    auto flag = [&](std::optional<bool> &out) { out = nil ? std::nullopt : std::optional(vm.toBool(v)); };
    auto whole = [&](std::optional<double> &out) { out = nil ? std::nullopt : wholeField(vm, v, field, how); };
    switch (field) {
    case Font: // a font's name is kept to its first 64 characters
        text(f.font);
        if (f.font)
            f.font = f.font->left(MaxFontNameLength);
        break;
    case Url: text(f.url); break;
    case Target: text(f.target); break;
    case Bold: flag(f.bold); break;
    case Italic: flag(f.italic); break;
    case Underline: flag(f.underline); break;
    case Bullet: flag(f.bullet); break;
    case Kerning: flag(f.kerning); break;
    case Size: whole(f.size); break;
    case LeftMargin: whole(f.leftMargin); break;
    case RightMargin: whole(f.rightMargin); break;
    case Indent: whole(f.indent); break;
    case Leading: whole(f.leading); break;
    case BlockIndent: whole(f.blockIndent); break;
    case Color:
        f.color = nil ? std::nullopt : std::optional(double(quint32(vm.toInt32(v))));
        break;
    case LetterSpacing:
        f.letterSpacing = nil ? std::nullopt : std::optional(vm.toNumber(v));
        break;
    case Align: {
        if (nil) { // the constructor leaves it unset; a setter leaves it as it was
            if (how == Store::Constructor)
                f.align.reset();
            break;
        }
        const int a = SwfTextFormat::alignOf(vm.toString(v));
        if (a >= 0) // a name that is no alignment leaves it as it was
            f.align = a;
        break;
    }
    case TabStops:
        f.tabStops = nil ? std::nullopt : tabStopsOf(vm, v);
        break;
    default:
        break;
    }
}

SwfTextFormat *formatOf(const V &self)
{
    return self.isObject() ? self.o->format.get() : nullptr;
}

template <int F> V formatGet(SwfAvm1 &vm, const V &self, const Args &)
{
    const SwfTextFormat *f = formatOf(self);
    return f ? fieldValue(vm, *f, F) : V();
}

template <int F> V formatSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (SwfTextFormat *f = formatOf(self))
        setField(vm, *f, F, arg(a, 0), Store::Set);
    return {};
}

template <std::size_t... I> void addFormatProperties(SwfAvm1 &vm, SwfAvm1Object *proto, std::index_sequence<I...>)
{
    (addNativeProperty(vm, proto, FieldNames[I], formatGet<int(I)>, formatSet<int(I)>, 0), ...);
}

// new TextFormat(font, size, color, bold, italic, underline, url, target, align, leftMargin, rightMargin, indent, leading)
V textFormatCtor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!vm.constructing() || !self.isObject())
        return {};
    self.o->kind = SwfAvm1Object::TextFormat;
    self.o->format = std::make_unique<SwfTextFormat>();
    static const int order[] = {Font,   Size,   Color, Bold,       Italic,      Underline, Url,
                                Target, Align,  LeftMargin, RightMargin, Indent, Leading};
    for (int i = 0; i < int(std::size(order)) && i < a.size() && !vm.aborted(); ++i)
        setField(vm, *self.o->format, order[i], a[i], Store::Constructor);
    return self;
}

// A text measured without a width is laid out in a field this wide and
// high (in twips), so that it never wraps or is cut.
constexpr double UnboundedTwips = 1 << 24;
constexpr double GutterPixels = 2;

// TextFormat.getTextExtent(text, [width]): the text laid out as plain text in
// this format over a script-made field's defaults, a line for each of its
// paragraphs, wrapped at word ends in a field `width` pixels wide when one is
// given; the field that shows it is the text with its margins and the
// gutter round it (as wide as it was given when it wraps).
V textFormatGetTextExtent(SwfAvm1 &vm, const V &self, const Args &a)
{
    const SwfTextFormat *format = formatOf(self);
    if (!format)
        return V();
    const QString text = vm.toString(arg(a, 0)); // read before the width
    const double wrapWidth = a.size() > 1 ? vm.toNumber(a[1]) : 0;
    const bool wraps = std::isfinite(wrapWidth) && wrapWidth > 0;
    SwfEditTextChar def;
    def.multiline = true;
    def.wordWrap = wraps;
    def.bounds = QRectF(0, 0,
                        wraps ? std::round(std::min(wrapWidth * SwfTwipsPerPixel, UnboundedTwips)) : UnboundedTwips,
                        UnboundedTwips);
    SwfTextField field(vm.codeMovie(), def);
    SwfTextFormat f = field.newTextFormat();
    f.merge(*format);
    field.setNewTextFormat(f);
    field.setText(text);
    const QVector<SwfTextLine> &lines = field.lines();
    const double width = SwfTextField::WholePixels(field.textWidth()), height = SwfTextField::WholePixels(field.textHeight());
    SwfAvm1Object *o = vm.newObject();
    o->set(QStringLiteral("ascent"), V::number(lines.isEmpty() ? 0 : lines.first().ascent / SwfTwipsPerPixel));
    o->set(QStringLiteral("descent"), V::number(lines.isEmpty() ? 0 : lines.first().descent / SwfTwipsPerPixel));
    o->set(QStringLiteral("width"), V::number(width));
    o->set(QStringLiteral("height"), V::number(height));
    // A field that wraps keeps its width; one that does not grows to its text.
    o->set(QStringLiteral("textFieldWidth"),
           V::number(wraps ? def.bounds.width() / SwfTwipsPerPixel
                           : SwfTextField::WholePixels(field.textExtentWidth()) + 2 * GutterPixels));
    o->set(QStringLiteral("textFieldHeight"), V::number(height + 2 * GutterPixels));
    return V::object(o);
}

} // namespace

void addNativeProperty(SwfAvm1 &vm, SwfAvm1Object *on, const char *name, SwfAvm1Native getter, SwfAvm1Native setter,
                       int flags)
{
    SwfAvm1Object::Property &p = on->set(QString::fromLatin1(name), V(), flags);
    p.getter = vm.newNative(getter);
    p.setter = setter ? vm.newNative(setter) : nullptr;
}

V textFormatObject(SwfAvm1 &vm, const SwfTextFormat &format)
{
    SwfAvm1Object *o = vm.newObject(vm.textFormatProto);
    o->kind = SwfAvm1Object::TextFormat;
    o->format = std::make_unique<SwfTextFormat>(format);
    if (SwfAvm1Object::Property *c = vm.textFormatProto ? vm.textFormatProto->find(QStringLiteral("constructor")) : nullptr)
        o->set(QStringLiteral("__constructor__"), c->value, SwfAvm1Object::DontEnum);
    return V::object(o);
}

const SwfTextFormat *textFormatOf(const V &v)
{
    return formatOf(v);
}

void installTextFormat(SwfAvm1 &vm, SwfAvm1Object *g)
{
    vm.textFormatProto = vm.newObject();
    ctor(vm, g, "TextFormat", textFormatCtor, vm.textFormatProto);
    addFormatProperties(vm, vm.textFormatProto, std::make_index_sequence<FieldCount>());
    vm.method(vm.textFormatProto, "getTextExtent", textFormatGetTextExtent, 2);
}

} // namespace vantor::avm1builtins
