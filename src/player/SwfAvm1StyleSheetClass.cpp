// TextField.StyleSheet: named styles (objects of CSS properties), CSS text
// read into them, and what a style makes of a text format.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfAvm1TextFormats.h"
#include "player/SwfTextFormat.h"

#include <cmath>
#include <limits>

namespace vantor::avm1builtins {

namespace {

// A sheet's styles as given, and the text formats its transform made of them.
const QString kStyles = QStringLiteral("_css");
const QString kFormats = QStringLiteral("_styles");
constexpr qsizetype MaxCss = 1 << 20;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The whole number a CSS value starts with (after blanks, with its sign);
// nothing when it does not start with one.
std::optional<double> leadingInteger(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    const bool negative = i < s.size() && s[i] == u'-';
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        ++i;
    const qsizetype digits = i;
    double n = 0;
    for (; i < s.size() && s[i].isDigit(); ++i)
        n = n * 10 + s[i].digitValue();
    if (i == digits)
        return std::nullopt;
    return negative ? -n : n;
}

// The sheet's member holding styles by name (kStyles or kFormats); where
// the sheet has none yet, made an empty array as any member is.
SwfAvm1Object *namedStyles(SwfAvm1 &vm, const V &self, const QString &member, bool make)
{
    if (!selfObject(self))
        return nullptr;
    V held = vm.getMember(self, member);
    if (held.type == V::Undefined && make) {
        held = V::object(vm.newArray());
        vm.setMember(self, member, held);
    }
    return held.isObject() ? held.o : nullptr;
}

// A copy of an object's own enumerable properties.
SwfAvm1Object *copied(SwfAvm1 &vm, const V &from)
{
    SwfAvm1Object *to = vm.newObject();
    if (!from.isObject())
        return to;
    for (const auto &p : from.o->properties())
        if (!(p.flags & K::DontEnum))
            to->set(p.name, vm.getMember(from, p.name));
    return to;
}

QString fontFamily(const QString &value)
{
    // Each name of the list loses the blanks before it; empty names go.
    QStringList names;
    for (QString n : value.split(u',')) {
        qsizetype i = 0;
        while (i < n.size() && isBlank(n[i]))
            ++i;
        n.remove(0, i);
        if (!n.isEmpty())
            names << n;
    }
    return names.join(u',');
}

void readKeywords(const QString &name, const QString &s, SwfTextFormat &f)
{
    if (name == QLatin1String("fontStyle") && (s == QLatin1String("normal") || s == QLatin1String("italic")))
        f.italic = s == QLatin1String("italic");
    else if (name == QLatin1String("fontWeight") && (s == QLatin1String("normal") || s == QLatin1String("bold")))
        f.bold = s == QLatin1String("bold");
    else if (name == QLatin1String("textDecoration") && (s == QLatin1String("none") || s == QLatin1String("underline")))
        f.underline = s == QLatin1String("underline");
    else if (name == QLatin1String("textAlign") && SwfTextFormat::alignOf(s) >= 0)
        f.align = SwfTextFormat::alignOf(s);
    else if (name == QLatin1String("display"))
        f.display = s == QLatin1String("inline") ? SwfTextFormat::Inline
                    : s == QLatin1String("none") ? SwfTextFormat::None
                                                 : SwfTextFormat::Block;
}

void readNumbers(const QString &name, const QString &s, SwfTextFormat &f)
{
    const std::optional<double> n = leadingInteger(s);
    if (name == QLatin1String("fontSize")) {
        if (n && *n > 0)
            f.size = *n;
    } else if (name == QLatin1String("leading")) {
        f.leading = n.value_or(0);
    } else if (name == QLatin1String("letterSpacing")) {
        f.letterSpacing = n.value_or(std::numeric_limits<double>::quiet_NaN());
    } else if (name == QLatin1String("textIndent")) {
        f.indent = n.value_or(0);
    } else if (name == QLatin1String("marginLeft")) {
        f.leftMargin = std::max(0.0, n.value_or(0));
    } else if (name == QLatin1String("marginRight")) {
        f.rightMargin = std::max(0.0, n.value_or(0));
    } else if (name == QLatin1String("kerning")) {
        f.kerning = s == QLatin1String("true") || (n && *n != 0);
    } else if (name == QLatin1String("color")) {
        // "#" and six hex digits, nothing else.
        bool ok = s.size() == 7 && s.startsWith(u'#');
        const uint c = ok ? s.mid(1).toUInt(&ok, 16) : 0;
        if (ok)
            f.color = double(c);
    }
}

} // namespace

SwfTextFormat styleFormat(SwfAvm1 &vm, const V &style)
{
    SwfTextFormat f;
    f.kerning = false;
    static const char *const names[] = {"color",      "display",    "fontFamily",  "fontSize",      "fontStyle",
                                        "fontWeight", "kerning",    "leading",     "letterSpacing", "marginLeft",
                                        "marginRight", "textAlign", "textDecoration", "textIndent"};
    for (const char *n : names) {
        const QString name = QString::fromLatin1(n);
        const V v = vm.getMember(style, name);
        // What is false as a condition (undefined, null, 0, "") is not set;
        // a string counts by its length in every version, as the style
        // reader sees it.
        const bool given = v.type == V::String ? !v.s.isEmpty() : vm.toBool(v);
        if (!given || (name == QLatin1String("kerning") && v.type == V::Bool))
            continue;
        const QString s = vm.toString(v);
        if (name == QLatin1String("fontFamily"))
            f.font = fontFamily(s);
        readKeywords(name, s, f);
        readNumbers(name, s, f);
    }
    return f;
}

namespace {

V styleSheetCtor(SwfAvm1 &vm, const V &self, const Args &)
{
    return vm.constructing() ? self : V();
}

// A copy of a style (an object's enumerable members); null for any other value.
V copiedStyle(SwfAvm1 &vm, const V &style)
{
    return style.isObject() ? V::object(copied(vm, style)) : V::null();
}

// setStyle(name, style): the sheet keeps a copy of the style, and the text
// format its own transform (which a script may replace) makes of another
// copy, under the name.
V setStyleOn(SwfAvm1 &vm, const V &self, const V &nameValue, const V &style)
{
    SwfAvm1Object *formats = namedStyles(vm, self, kFormats, true);
    SwfAvm1Object *styles = namedStyles(vm, self, kStyles, true);
    if (!formats || !styles || vm.throwing())
        return V();
    const QString name = vm.toString(nameValue);
    if (vm.throwing())
        return V();
    vm.setMember(V::object(styles), name, copiedStyle(vm, style));
    const V format = vm.callMethod(self, QStringLiteral("transform"), {copiedStyle(vm, style)});
    if (vm.throwing())
        return V();
    vm.setMember(V::object(formats), name, format);
    return V();
}

V setStyle(SwfAvm1 &vm, const V &self, const Args &a)
{
    return setStyleOn(vm, self, arg(a, 0), arg(a, 1));
}

// A copy of the style kept under the name (null for none).
V getStyle(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *styles = namedStyles(vm, self, kStyles, false);
    const QString name = vm.toString(arg(a, 0));
    return styles ? copiedStyle(vm, vm.getMember(V::object(styles), name)) : V::null();
}

// Every name a style was set under (one set to no style too).
V getStyleNames(SwfAvm1 &vm, const V &self, const Args &)
{
    SwfAvm1Object *styles = namedStyles(vm, self, kStyles, false);
    QVector<V> names;
    if (styles)
        for (const auto &p : styles->properties())
            if (!(p.flags & K::DontEnum))
                names.append(V::string(p.name));
    return V::object(vm.newArray(names));
}

V clearStyles(SwfAvm1 &vm, const V &self, const Args &)
{
    if (selfObject(self)) {
        vm.setMember(self, kFormats, V::object(vm.newArray()));
        vm.setMember(self, kStyles, V::object(vm.newArray()));
    }
    return V();
}

// "selector { name: value; ... }" blocks; property names in CSS spelling
// ("font-size") become the scripts' ("fontSize").
QString scriptName(const QString &css)
{
    QString out;
    bool upper = false;
    for (QChar c : css) {
        if (c == u'-') {
            upper = true;
            continue;
        }
        out += upper ? c.toUpper() : c;
        upper = false;
    }
    return out;
}

V parseCss(SwfAvm1 &vm, const V &self, const Args &a)
{
    const QString css = vm.toString(arg(a, 0));
    if (!selfObject(self) || css.size() > MaxCss)
        return V::boolean(false);
    qsizetype i = 0;
    while (true) {
        const qsizetype open = css.indexOf(u'{', i);
        if (open < 0)
            return V::boolean(css.mid(i).trimmed().isEmpty());
        const qsizetype close = css.indexOf(u'}', open);
        if (close < 0)
            return V::boolean(false);
        SwfAvm1Object *style = vm.newObject();
        for (const QString &decl : css.mid(open + 1, close - open - 1).split(u';', Qt::SkipEmptyParts)) {
            const qsizetype colon = decl.indexOf(u':');
            if (colon > 0)
                style->set(scriptName(decl.left(colon).trimmed()), V::string(decl.mid(colon + 1).trimmed()));
        }
        for (const QString &selector : css.mid(i, open - i).split(u',', Qt::SkipEmptyParts))
            if (!selector.trimmed().isEmpty() && !vm.throwing())
                setStyleOn(vm, self, V::string(selector.trimmed()), V::object(style));
        i = close + 1;
    }
}

V transform(SwfAvm1 &vm, const V &, const Args &a)
{
    const V style = arg(a, 0);
    if (style.type == V::Undefined || style.type == V::Null)
        return V::null();
    return textFormatObject(vm, styleFormat(vm, style));
}

} // namespace

void installStyleSheet(SwfAvm1 &vm, SwfAvm1Object *textField)
{
    if (!textField)
        return;
    SwfAvm1Object *proto = vm.newObject();
    SwfAvm1Object *c = vm.newNative(styleSheetCtor);
    c->set(QStringLiteral("prototype"), V::object(proto), K::DontEnum | K::DontDelete);
    proto->set(QStringLiteral("constructor"), V::object(c), K::DontEnum);
    textField->set(QStringLiteral("StyleSheet"), V::object(c), K::DontEnum);
    installMethods(vm, proto, {
        {"setStyle", setStyle, 2}, {"getStyle", getStyle, 1}, {"getStyleNames", getStyleNames}, {"clear", clearStyles},
        {"parseCSS", parseCss, 1}, {"transform", transform, 1}, {"parse", parseCss, 1},
    });
}

} // namespace vantor::avm1builtins
