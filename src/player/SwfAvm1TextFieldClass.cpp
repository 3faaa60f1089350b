// TextField: the properties of a text field (getters and setters on the
// prototype, as Flash Player keeps them), its format methods, and
// MovieClip.createTextField.
#include "player/SwfAvm1TextFormats.h"

#include "player/SwfAvm1.h"
#include "player/SwfAvm1BitmapFilter.h"
#include "player/SwfDisplayList.h"
#include "player/SwfHtmlText.h"
#include "player/SwfTextField.h"
#include "swf/format/SWFTwips.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vantor::avm1builtins {

namespace {

constexpr int ScriptDepthBase = 16384;
// ASSetPropFlags' "from SWF 8 on".
constexpr int SinceSwf8 = 1 << 12;
constexpr int SinceSwf6 = 1 << 7;
constexpr int SinceSwf7 = 1 << 10;

// In the order they are made on the prototype; a for-in loop lists the
// last made first.
enum Prop {
    GridFitType, AntiAliasType, Thickness, Sharpness, Filters, Scroll, MaxScroll, BorderColor, BackgroundColor,
    TextColor, TabIndex, AutoSizeProp, Text, Type, HtmlText, Variable, HScroll, MaxHScroll, MaxChars, EmbedFonts,
    Html, Border, Background, WordWrap, Password, Multiline, Selectable, Length, BottomScroll, TextWidth,
    TextHeight, Restrict, CondenseWhite, MouseWheelEnabled, StyleSheet, PropCount
};

struct PropInfo {
    const char *name;
    bool readOnly;
    bool swf8;
};

constexpr PropInfo Props[PropCount] = {
    {"gridFitType", false, true},   {"antiAliasType", false, true}, {"thickness", false, true},
    {"sharpness", false, true},     {"filters", false, true},       {"scroll", false, false},
    {"maxscroll", true, false},     {"borderColor", false, false},  {"backgroundColor", false, false},
    {"textColor", false, false},    {"tabIndex", false, false},     {"autoSize", false, false},
    {"text", false, false},         {"type", false, false},         {"htmlText", false, false},
    {"variable", false, false},     {"hscroll", false, false},      {"maxhscroll", true, false},
    {"maxChars", false, false},     {"embedFonts", false, false},   {"html", false, false},
    {"border", false, false},       {"background", false, false},   {"wordWrap", false, false},
    {"password", false, false},     {"multiline", false, false},    {"selectable", false, false},
    {"length", true, false},        {"bottomScroll", true, false},  {"textWidth", true, false},
    {"textHeight", true, false},    {"restrict", false, false},     {"condenseWhite", false, false},
    {"mouseWheelEnabled", false, false}, {"styleSheet", false, false}};

constexpr const char *AutoSizeNames[] = {"none", "left", "center", "right"};

SwfTextField *fieldOf(SwfAvm1 &vm, const V &self)
{
    SwfTextField *t = self.isObject() && self.o->kind == SwfAvm1Object::TextField ? self.o->textField : nullptr;
    if (t)
        vm.syncTextField(t);
    return t;
}

V str(const char *s)
{
    return V::string(QString::fromLatin1(s));
}

V getText(const SwfTextField &t, bool html)
{
    // A style sheet makes a field's text html whatever its html flag says,
    // and html text given under it reads back as it was given.
    const bool styled = t.styleSheet.isObject();
    if (html && styled && !t.styledHtml.isNull())
        return V::string(t.styledHtml);
    if (!html || (!t.edit.html && !styled))
        return V::string(t.text());
    QVector<SwfTextFormat> formats(t.length());
    for (int i = 0; i < t.length(); ++i)
        formats[i] = t.formatAt(i);
    return V::string(SwfHtmlText::write(t.text(), formats));
}

V getProp(SwfAvm1 &vm, SwfTextField &t, int prop)
{
    const SwfEditTextChar &e = t.edit;
    switch (prop) {
    case GridFitType: return V::string(t.gridFitType);
    case AntiAliasType: return V::string(t.antiAliasType);
    case Thickness: return V::number(t.thickness);
    case Sharpness: return V::number(t.sharpness);
    case Filters: return filterArrayCopy(vm, t.filters);
    case Scroll: return V::number(t.scroll());
    case MaxScroll: return V::number(t.maxScroll());
    case BorderColor: return V::number(t.borderColor);
    case BackgroundColor: return V::number(t.backgroundColor);
    case TextColor: return V::number(t.formatAt(0).color.value_or(0));
    case TabIndex: return t.tabIndex ? V::number(*t.tabIndex) : V();
    case AutoSizeProp: return str(AutoSizeNames[qBound(0, t.autoSize, 3)]);
    case Text: return getText(t, false);
    case Type: return str(e.readOnly ? "dynamic" : "input");
    case HtmlText: return getText(t, true);
    case Variable: return e.variableName.isEmpty() ? V::null() : V::string(e.variableName);
    case HScroll: return V::number(t.hscroll);
    case MaxHScroll: return V::number(t.maxHScroll());
    case MaxChars: return e.maxLength != 0 ? V::number(e.maxLength) : V::null(); // below 1: no bound
    case EmbedFonts: return V::boolean(e.useOutlines);
    case Html: return V::boolean(e.html);
    case Border: return V::boolean(e.border);
    case Background: return V::boolean(t.background);
    case WordWrap: return V::boolean(e.wordWrap);
    case Password: return V::boolean(e.password);
    case Multiline: return V::boolean(e.multiline);
    case Selectable: return V::boolean(!e.noSelect);
    case Length: return V::number(t.length());
    case BottomScroll: return V::number(t.bottomScroll());
    case TextWidth: return V::number(SwfTextField::WholePixels(t.textWidth()));
    case TextHeight: return V::number(SwfTextField::WholePixels(t.textHeight()));
    case Restrict: return t.restrict.isNull() ? V::null() : V::string(t.restrict);
    case CondenseWhite: return V::boolean(t.condenseWhite);
    case MouseWheelEnabled: return V::boolean(t.mouseWheelEnabled);
    case StyleSheet: return t.styleSheet;
    default: return {};
    }
}

// One of a few names exactly (whatever is given is read as text); anything
// else leaves the property as it was.
void setName(SwfAvm1 &vm, QString &prop, const V &v, std::initializer_list<const char *> names)
{
    const QString given = vm.toString(v);
    for (const char *n : names)
        if (given == QLatin1String(n))
            prop = given;
}

void setAutoSize(SwfAvm1 &vm, SwfTextField &t, const V &v)
{
    if (v.type == V::Bool) {
        t.autoSize = v.b ? SwfTextField::AutoLeft : SwfTextField::NoAutoSize;
    } else {
        const QString s = vm.toString(v);
        t.autoSize = SwfTextField::NoAutoSize;
        for (int i = 1; i < 4; ++i)
            if (s.compare(QLatin1String(AutoSizeNames[i]), Qt::CaseInsensitive) == 0)
                t.autoSize = i;
    }
    t.relayout();
}

// Each character keeps its format: the text a script writes counts against its memory.
bool charge(SwfAvm1 &vm, qsizetype chars)
{
    vm.grow(qint64(qMin<qsizetype>(chars, SwfTextField::MaxTextLength)) * qint64(sizeof(SwfTextFormat)));
    return !vm.aborted();
}

// The field's bound variable takes its text (its html text in an html field).
void giveVariable(SwfAvm1 &vm, SwfTextField &t)
{
    if (t.edit.variableName.isEmpty())
        return;
    const QString value = variableText(t);
    if (t.edit.html)
        t.variableShown = value;
    vm.setTextFieldVariable(&t, V::string(value));
}

// Text the same as the field's changes nothing (its formats stay), unless
// the new-text format changed since.
void setPlainText(SwfAvm1 &vm, SwfTextField &t, const V &v)
{
    const QString text = vm.toString(v);
    if (!charge(vm, text.size()))
        return;
    const bool forced = t.takeForcedTextUpdate();
    if (forced || SwfTextField::normalisedBreaks(text.left(SwfTextField::MaxTextLength)) != t.text())
        t.setText(text);
    giveVariable(vm, t);
}

// From this version on html text keeps the paragraph alignment of its field.
constexpr int HtmlKeepsAlignVersion = 8;

// htmlText of an html field: read as Flash Player reads HTML, from the
// new-text format, with white space condensed when asked and the styles
// of the field's style sheet. Set so, the text is not given to the field's
// variable (text set as text is); the field shows it until the variable
// changes.
void setHtmlText(SwfAvm1 &vm, SwfTextField &t, const V &v, bool asText = false)
{
    const bool styled = t.styleSheet.isObject();
    if (!t.edit.html && !styled) {
        setPlainText(vm, t, v);
        return;
    }
    const QString source = vm.toString(v);
    if (!charge(vm, source.size()))
        return;
    // Html text that reads back the same as the field's changes nothing.
    const bool forced = t.takeForcedTextUpdate();
    if (forced || source != getText(t, true).s)
        readHtmlText(vm, t, source);
    if (asText)
        giveVariable(vm, t);
}

} // namespace

void readHtmlText(SwfAvm1 &vm, SwfTextField &t, const QString &source)
{
    const bool styled = t.styleSheet.isObject();
    SwfHtmlText::Options o;
    o.condenseWhite = t.condenseWhite;
    o.multiline = t.edit.multiline;
    o.version = vm.version();
    const V sheet = t.styleSheet;
    // What the sheet holds under an element with a class (or the element
    // alone) in one of its members: the name in any case, the last set of
    // those that differ only so.
    auto named = [&vm, sheet](const QString &member, const QString &element, const QString &cls) {
        const V held = vm.getMember(sheet, member);
        V found;
        if (!held.isObject())
            return found;
        const QString name = cls.isEmpty() ? element : u'.' + cls;
        for (const auto &p : held.o->properties())
            if (p.name.compare(name, Qt::CaseInsensitive) == 0)
                found = p.value;
        return found;
    };
    if (sheet.isObject()) {
        // The text format the sheet's transform made of the style.
        o.style = [named](const QString &element, const QString &cls) -> std::optional<SwfTextFormat> {
            const SwfTextFormat *style = textFormatOf(named(QStringLiteral("_styles"), element, cls));
            if (!style)
                return std::nullopt;
            SwfTextFormat f = *style;
            f.kerning.reset();
            return f;
        };
        // display as the style was given.
        o.display = [&vm, named](const QString &element, const QString &cls) -> std::optional<SwfTextFormat::Display> {
            const V style = named(QStringLiteral("_css"), element, cls);
            const V display = style.isObject() ? vm.getMember(style, QStringLiteral("display")) : V();
            if (display.type != V::String)
                return std::nullopt;
            static const struct { const char *name; SwfTextFormat::Display display; } names[] = {
                {"block", SwfTextFormat::Block}, {"inline", SwfTextFormat::Inline}, {"none", SwfTextFormat::None}};
            for (const auto &n : names)
                if (display.s == QLatin1String(n.name))
                    return n.display;
            return std::nullopt;
        };
    }
    if (vm.version() < HtmlKeepsAlignVersion) {
        // Html text of older movies starts its paragraphs on the left (P ALIGN
        // moves them), and so does text typed after it.
        SwfTextFormat left;
        left.align = int(SwfTextFormat::Left);
        t.setNewTextFormat(left);
    }
    const SwfHtmlText::Result r = SwfHtmlText::parse(source, t.newTextFormat(), o);
    t.setRichText(r.text, r.formats);
    if (styled)
        t.styledHtml = source;
}

QString variableText(const SwfTextField &t)
{
    return getText(t, t.edit.html).s;
}

namespace {

// Under a style sheet text is read as html text is.
void setText(SwfAvm1 &vm, SwfTextField &t, const V &v)
{
    if (t.styleSheet.isObject())
        setHtmlText(vm, t, v, true);
    else
        setPlainText(vm, t, v);
}

// A flag the layout depends on: the text is laid out again.
void setFlag(bool &flag, SwfAvm1 &vm, SwfTextField &t, const V &v)
{
    flag = vm.toBool(v);
    t.relayout();
}

// Another style sheet reads the html text given under the last one again
// in its styles; none forgets that text. Either way the text is laid out
// again.
void setStyleSheet(SwfAvm1 &vm, SwfTextField &t, const V &v)
{
    t.styleSheet = v.isObject() && v.o->kind != SwfAvm1Object::Clip ? v : V();
    if (!t.styleSheet.isObject())
        t.styledHtml = QString();
    if (!t.styledHtml.isNull())
        readHtmlText(vm, t, QString(t.styledHtml));
    else
        t.relayout();
}

// Flash Player keeps a text's thickness and sharpness as single-precision numbers.
double singlePrecision(double n)
{
    return double(float(n));
}

// The variable a field shows, set again (a name the same as before too):
// a plain field takes back the text it was defined with before it reads
// the variable.
void setVariable(SwfAvm1 &vm, SwfTextField &t, const V &v)
{
    const QString name = v.isNil() ? QString() : vm.toString(v);
    if (!t.edit.html && !t.styleSheet.isObject() && t.text() != SwfTextField::normalisedBreaks(t.edit.initialText))
        t.setText(t.edit.initialText);
    t.edit.variableName = name;
    vm.syncTextField(&t);
}

quint32 colour(SwfAvm1 &vm, const V &v)
{
    return quint32(vm.toInt32(v)) & 0xFFFFFF;
}

void setTextColor(SwfAvm1 &vm, SwfTextField &t, const V &v)
{
    SwfTextFormat f;
    f.color = double(colour(vm, v));
    t.setTextFormat(0, t.length(), f);
    t.setNewTextFormat(f);
}

void setScroll(SwfAvm1 &vm, SwfTextField &t, const V &v)
{
    // The player counts lines from 0 in 32 bits: the smallest integer
    // wraps to the largest, past the last line.
    const qint32 line = qint32(quint32(vm.toInt32(v)) - 1u);
    t.setScroll(line >= t.maxScroll() ? t.maxScroll() : line < 0 ? 1 : line + 1);
}

void setProp(SwfAvm1 &vm, SwfTextField &t, int prop, const V &v)
{
    SwfEditTextChar &e = t.edit;
    switch (prop) {
    case GridFitType: setName(vm, t.gridFitType, v, {"none", "pixel", "subpixel"}); break;
    case AntiAliasType: setName(vm, t.antiAliasType, v, {"normal", "advanced"}); break;
    case Thickness: t.thickness = singlePrecision(vm.toNumber(v)); break;
    case Sharpness: t.sharpness = singlePrecision(vm.toNumber(v)); break;
    case Filters: t.filters = filterArrayCopy(vm, v); break;
    case Scroll: setScroll(vm, t, v); break;
    case BorderColor: t.borderColor = colour(vm, v); break;
    case BackgroundColor: t.backgroundColor = colour(vm, v); break;
    case TextColor: setTextColor(vm, t, v); break;
    case TabIndex: {
        // null takes the field out of the tab order as undefined does.
        const V index = v.isNil() ? V() : vm.tabIndexValue(v, true);
        t.tabIndex = index.type == V::Number ? std::optional<double>(index.n) : std::nullopt;
        break;
    }
    case AutoSizeProp: setAutoSize(vm, t, v); break;
    case Text: setText(vm, t, v); break;
    case HtmlText: setHtmlText(vm, t, v); break;
    case Type: { // either name in any case; any other leaves the type
        const QString s = vm.toString(v);
        if (s.compare(QLatin1String("input"), Qt::CaseInsensitive) == 0)
            e.readOnly = false;
        else if (s.compare(QLatin1String("dynamic"), Qt::CaseInsensitive) == 0)
            e.readOnly = true;
        break;
    }
    case Variable: setVariable(vm, t, v); break;
    case HScroll: t.hscroll = qBound(0, vm.toInt32(v), t.maxHScroll()); break;
    case MaxChars: e.maxLength = vm.toInt32(v); break;
    case EmbedFonts: setFlag(e.useOutlines, vm, t, v); break;
    case Html: {
        const bool html = vm.toBool(v);
        if (e.html && !html) { // a field no longer html starts its text on the left
            SwfTextFormat left;
            left.align = SwfTextFormat::Left;
            t.setNewTextFormat(left);
        }
        e.html = html;
        break;
    }
    case Border: e.border = vm.toBool(v); break;
    case Background: t.background = vm.toBool(v); break;
    case WordWrap: setFlag(e.wordWrap, vm, t, v); break;
    case Password: setFlag(e.password, vm, t, v); break;
    case Multiline: setFlag(e.multiline, vm, t, v); break;
    case Selectable: e.noSelect = !vm.toBool(v); break;
    case Restrict: // null, undefined and "" alike let every character be typed
        t.restrict = v.isNil() ? QString() : vm.toString(v);
        if (t.restrict.isEmpty())
            t.restrict = QString();
        break;
    case CondenseWhite: t.condenseWhite = vm.toBool(v); break;
    case MouseWheelEnabled: t.mouseWheelEnabled = vm.toBool(v); break;
    case StyleSheet: setStyleSheet(vm, t, v); break;
    default: break;
    }
}

template <int P> V propGet(SwfAvm1 &vm, const V &self, const Args &)
{
    SwfTextField *t = fieldOf(vm, self);
    return t ? getProp(vm, *t, P) : V();
}

template <int P> V propSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (SwfTextField *t = fieldOf(vm, self))
        setProp(vm, *t, P, arg(a, 0));
    return {};
}

template <std::size_t... I> void addProperties(SwfAvm1 &vm, SwfAvm1Object *proto, std::index_sequence<I...>)
{
    (addNativeProperty(vm, proto, Props[I].name, propGet<int(I)>, Props[I].readOnly ? nullptr : propSet<int(I)>,
                       Props[I].swf8 ? SinceSwf8 : 0),
     ...);
}

// A range of a method's first arguments: none is the whole text, one a
// single character, two a range.
void rangeOf(SwfAvm1 &vm, const SwfTextField &t, const Args &a, int count, int &begin, int &end)
{
    begin = 0;
    end = t.length();
    if (count >= 1 && arg(a, 0).type != V::Undefined) {
        begin = vm.toInt32(arg(a, 0));
        end = begin + 1;
    }
    if (count >= 2 && arg(a, 1).type != V::Undefined)
        end = vm.toInt32(arg(a, 1));
}

V getTextFormat(SwfAvm1 &vm, const V &self, const Args &a)
{
    // No arguments: the whole text; one: the character there; two: the
    // range. Each end is held inside the text; a range left empty (an
    // empty text too) has no format, every member null.
    SwfTextField *t = fieldOf(vm, self);
    if (!t)
        return {};
    qint64 begin = 0, end = std::numeric_limits<qint32>::max();
    if (a.size() >= 2) {
        begin = vm.toInt32(a[0]);
        end = vm.toInt32(a[1]);
    } else if (a.size() == 1) {
        begin = vm.toInt32(a[0]);
        end = begin + 1;
    }
    const qint64 length = t->length();
    begin = std::clamp<qint64>(begin, 0, length);
    end = std::clamp<qint64>(end, 0, length);
    if (begin >= end)
        return textFormatObject(vm, SwfTextFormat());
    return textFormatObject(vm, t->textFormat(int(begin), int(end)));
}

V setTextFormat(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfTextField *t = fieldOf(vm, self);
    if (!t || a.isEmpty())
        return {};
    const SwfTextFormat *f = textFormatOf(a.last());
    if (!f)
        return {};
    int begin, end;
    rangeOf(vm, *t, a, int(a.size()) - 1, begin, end);
    // An end before the text's start is its start.
    begin = qMax(0, begin);
    end = qMax(0, end);
    if (end <= begin)
        return {};
    t->setTextFormat(begin, end, *f);
    return {};
}

V getNewTextFormat(SwfAvm1 &vm, const V &self, const Args &)
{
    SwfTextField *t = fieldOf(vm, self);
    return t ? textFormatObject(vm, t->newTextFormat()) : V();
}

V setNewTextFormat(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfTextField *t = fieldOf(vm, self);
    if (const SwfTextFormat *f = textFormatOf(arg(a, 0)); t && f) {
        t->setNewTextFormat(*f);
        // The next text given is taken even when it is the field's own.
        t->forceNextTextUpdate();
    }
    return {};
}

V replaceText(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfTextField *t = fieldOf(vm, self);
    if (!t)
        return {};
    // Each end is a count of characters: what is below 0 (NaN too) is 0. A
    // range past the text's end adds to its end; one that runs backwards
    // changes nothing. Arguments left out are undefined (a text "undefined"
    // from SWF 7).
    auto index = [&](const V &v) {
        const double n = vm.toNumber(v);
        return n > 0 ? std::min(std::trunc(n), double(std::numeric_limits<qint32>::max())) : 0.0;
    };
    const double from = index(arg(a, 0)), to = index(arg(a, 1));
    const QString text = vm.toString(arg(a, 2));
    if (to < from)
        return {};
    const int length = t->length();
    const int begin = int(std::min(from, double(length))), end = int(std::min(to, double(length)));
    if (charge(vm, t->length() + text.size()))
        t->replaceText(begin, end, text);
    return {};
}

V replaceSel(SwfAvm1 &vm, const V &self, const Args &a)
{
    // The selection (or the caret) gives way to the text (undefined when
    // none is given); the caret follows it and the field's variable takes
    // the new text.
    SwfTextField *t = fieldOf(vm, self);
    if (!t)
        return {};
    const QString text = vm.toString(arg(a, 0));
    if (!charge(vm, t->length() + text.size()))
        return {};
    const int begin = t->selectionBegin;
    t->replaceText(begin, t->selectionEnd, text);
    t->select(begin + int(text.size()), begin + int(text.size()));
    giveVariable(vm, *t);
    return {};
}

V getDepth(SwfAvm1 &vm, const V &self, const Args &)
{
    SwfTextField *t = fieldOf(vm, self);
    return t && t->item ? V::number(t->item->depth - ScriptDepthBase) : V();
}

V removeTextField(SwfAvm1 &vm, const V &self, const Args &)
{
    SwfTextField *t = fieldOf(vm, self);
    // Only what stands at script depths (0 and up, to a little below the
    // highest a script may place at) goes: the timeline's fields stay
    // unless a script moved them there.
    constexpr int FirstPastRemovable = 2130706416;
    if (t && t->item && t->parent && t->item->depth >= ScriptDepthBase && t->item->depth < FirstPastRemovable)
        t->parent->removeDepth(t->item->depth);
    return {};
}

V getFontList(SwfAvm1 &vm, const V &, const Args &)
{
    return V::object(vm.newArray({V::string(QStringLiteral("_sans")), V::string(QStringLiteral("_serif")),
                                  V::string(QStringLiteral("_typewriter"))}));
}

// new TextField() makes an object that, as each field does, listens to itself.
V textFieldCtor(SwfAvm1 &vm, const V &self, const Args &)
{
    if (self.isObject())
        self.o->set(QStringLiteral("_listeners"), V::object(vm.newArray({self})),
                    SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete);
    return {};
}

// MovieClip.createTextField(name, depth, x, y, width, height): every
// argument is read, those missing as undefined; the box's four numbers are
// whole pixels (32-bit integers, NaN 0), read before the name.
V createTextField(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c)
        return {};
    const double depthNumber = vm.toNumber(arg(a, 1));
    const double x = vm.toInt32(vm.toNumber(arg(a, 2))), y = vm.toInt32(vm.toNumber(arg(a, 3)));
    const double width = vm.toInt32(vm.toNumber(arg(a, 4))), height = vm.toInt32(vm.toNumber(arg(a, 5)));
    const QString name = vm.toString(arg(a, 0));
    if (vm.throwing())
        return {};
    // The depth saturates to 32 bits (NaN is 0) and wraps past the script depths' start.
    constexpr double IntMin = -2147483648.0, IntMax = 2147483647.0;
    const qint32 depth = std::isnan(depthNumber) ? 0 : qint32(std::clamp(depthNumber, IntMin, IntMax));
    SwfEditTextChar def;
    def.bounds = QRectF(0, 0, std::abs(width) * SwfTwipsPerPixel, std::abs(height) * SwfTwipsPerPixel);
    def.readOnly = true; // a dynamic field
    const int placed = int(qint32(quint32(depth) + quint32(ScriptDepthBase)));
    SwfDisplayItem *item = c->placeCharacter(0, placed, name,
                                             QTransform::fromTranslate(x * SwfTwipsPerPixel, y * SwfTwipsPerPixel),
                                             SwfCxForm());
    if (!item)
        return {};
    SwfTextField *t = c->attachTextField(*item, def);
    SwfAvm1Object *o = vm.textFieldObject(t);
    return vm.version() >= 8 ? V::object(o) : V();
}

} // namespace

void installTextField(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *proto = vm.newObject();
    vm.textFieldProto = proto;
    SwfAvm1Object *c = ctor(vm, g, "TextField", textFieldCtor, proto);
    addProperties(vm, proto, std::make_index_sequence<PropCount>());
    installMethods(vm, proto, {
        {"replaceSel", replaceSel, 1}, {"getTextFormat", getTextFormat, 2}, {"setTextFormat", setTextFormat, 3},
        {"removeTextField", removeTextField}, {"getNewTextFormat", getNewTextFormat},
        {"setNewTextFormat", setNewTextFormat, 1}, {"getDepth", getDepth}, {"replaceText", replaceText, 3},
    });
    // The methods came with Flash Player 6, replaceText with 7: older movies do not see them.
    for (const char *name : {"replaceSel", "getTextFormat", "setTextFormat", "removeTextField", "getNewTextFormat",
                             "setNewTextFormat", "getDepth"})
        proto->find(QString::fromLatin1(name))->flags |= SinceSwf6 | SwfAvm1Object::DontDelete;
    proto->find(QStringLiteral("replaceText"))->flags |= SinceSwf7 | SwfAvm1Object::DontDelete;
    proto->find(QStringLiteral("filters"))->flags |= SwfAvm1Object::DontDelete;
    vm.method(c, "getFontList", getFontList);
    vm.method(vm.clipProto, "createTextField", createTextField, 6);
}

} // namespace vantor::avm1builtins
