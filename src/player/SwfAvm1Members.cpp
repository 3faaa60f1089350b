// Objects, their members (with what arrays, strings and clips answer) and the conversions that ask valueOf and toString.
#include "player/SwfAvm1.h"
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1Frame.h"

#include "player/SwfAvm1CaseFold.h"

#include "player/SwfDisplayList.h"
#include "player/SwfAvm1StopTexts.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vantor {

using namespace avm1detail;

namespace {

// An array's numbered members in the order they were made, each where it
// was last made (one deleted and made again comes last), those gone left out.
QVector<qint32> madeMembers(const SwfAvm1Object *a)
{
    QVector<qint32> order;
    QSet<qint32> seen;
    for (qsizetype k = a->madeOrder.size() - 1; k >= 0; --k) {
        const qint32 i = a->madeOrder[k];
        if (i < a->elements.size() && !a->elements[i].isHole() && !seen.contains(i)) {
            seen.insert(i);
            order.append(i);
        }
    }
    std::reverse(order.begin(), order.end());
    return order;
}

} // namespace

SwfAvm1Object *SwfAvm1::newObject(SwfAvm1Object *proto)
{
    return m_heap.make(SwfAvm1Object::Plain, proto ? proto : objectProto);
}

SwfAvm1Object *SwfAvm1::newArray(const QVector<SwfAvm1Value> &elements)
{
    SwfAvm1Object *a = m_heap.make(SwfAvm1Object::Array, arrayProto);
    grow(elements.size() * qint64(sizeof(SwfAvm1Value)) + 256);
    a->elements = elements;
    return a;
}

SwfAvm1Object *SwfAvm1::newNative(SwfAvm1Native f, int length)
{
    SwfAvm1Object *o = m_heap.make(SwfAvm1Object::Function, functionProto);
    o->native = f;
    o->set(QStringLiteral("length"), SwfAvm1Value::number(length), SwfAvm1Object::DontEnum);
    return o;
}

void SwfAvm1::method(SwfAvm1Object *on, const char *name, SwfAvm1Native f, int length)
{
    on->set(QString::fromLatin1(name), SwfAvm1Value::object(newNative(f, length)),
            SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete);
}

SwfAvm1Object *SwfAvm1::toObject(const SwfAvm1Value &v)
{
    switch (v.type) {
    case SwfAvm1Value::Object:
        return v.o;
    case SwfAvm1Value::String:
    case SwfAvm1Value::Number:
    case SwfAvm1Value::Bool: {
        SwfAvm1Object *o = m_heap.make(SwfAvm1Object::Boxed, v.type == SwfAvm1Value::String   ? stringProto
                                                             : v.type == SwfAvm1Value::Number ? numberProto
                                                                                              : booleanProto);
        o->primitive = v;
        // A boxed text has its length as its own member, as new String gives it.
        if (v.type == SwfAvm1Value::String)
            o->set(QStringLiteral("length"), SwfAvm1Value::number(double(v.s.size())),
                   SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete);
        return o;
    }
    default:
        return nullptr;
    }
}

bool SwfAvm1::visibleIn(int flags, int version)
{
    // ASSetPropFlags can keep a property from movies older than a version,
    // and (0x100) from SWF 6 movies alone.
    static const struct { int flag, version; } since[] = {{1 << 7, 6}, {1 << 10, 7}, {1 << 12, 8}, {1 << 13, 9},
                                                         {1 << 14, 10}};
    constexpr int NotInSwf6 = 1 << 8, Swf6 = 6;
    for (const auto &s : since)
        if ((flags & s.flag) && version < s.version)
            return false;
    return !((flags & NotInSwf6) && version == Swf6);
}

SwfAvm1Object::Property *SwfAvm1::findProperty(SwfAvm1Object *o, const QString &name)
{
    for (int i = 0; o; ++i, o = o->proto) {
        if (i >= MaxChain) { // a chain that loops back on itself: the lookup never ends in Flash Player
            fail(avm1stop::chainTooLong(MaxChain));
            return nullptr;
        }
        if (SwfAvm1Object::Property *p = o->find(name); p && visibleIn(p->flags, m_version))
            return p;
    }
    return nullptr;
}

int SwfAvm1::levelMember(const QString &name, bool &isLevel) const
{
    // A clip answers "_levelN" (or "_flashN") with that level: the digits
    // after the prefix as far as they go, a minus before them naming none,
    // no digits at all level 0.
    constexpr int PrefixLength = 6;
    const Qt::CaseSensitivity cs = m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    isLevel = name.size() >= PrefixLength
              && (name.startsWith(QLatin1String("_level"), cs) || name.startsWith(QLatin1String("_flash"), cs));
    if (!isLevel)
        return -1;
    qsizetype i = PrefixLength;
    const bool negative = i < name.size() && name[i] == u'-';
    if (negative)
        ++i;
    quint32 n = 0;
    for (; i < name.size() && name[i] >= u'0' && name[i] <= u'9'; ++i)
        n = n * 10u + quint32(name[i].unicode() - u'0');
    return qint32(negative ? 0u - n : n);
}

bool SwfAvm1::hasMember(SwfAvm1Object *o, const QString &name)
{
    if (!o)
        return false;
    if (o->kind == SwfAvm1Object::Clip && o->clip) {
        if (o->find(name) || childClip(o->clip, name) || childTextField(o->clip, name) || propertyIndex(name) >= 0
            || buttonItem(o->clip, name) || avm1builtins::childVideo(*this, o->clip, name))
            return true;
        if (name.compare(QLatin1String("_parent"), Qt::CaseInsensitive) == 0)
            return parentClip(o->clip) != nullptr;
    }
    if (o->kind == SwfAvm1Object::Array) {
        qsizetype i;
        if (name == QLatin1String("length") || (arrayIndex(name, i) && i < o->elements.size() && !o->elements[i].isHole()))
            return true;
    }
    if (o->kind == SwfAvm1Object::TextField && o->textField && propertyIndex(name) >= 0)
        return true;
    if (SwfAvm1Value v; o->state && avm1builtins::videoMember(*this, o, name, v))
        return true;
    return findProperty(o, name) != nullptr;
}

SwfAvm1Value SwfAvm1::getMember(const SwfAvm1Value &object, const QString &name)
{
    SwfAvm1Object *o = nullptr;
    switch (object.type) {
    case SwfAvm1Value::Object:
        o = object.o;
        break;
    case SwfAvm1Value::String:
        if (name == QLatin1String("length"))
            return SwfAvm1Value::number(object.s.size());
        o = stringProto;
        break;
    case SwfAvm1Value::Number:
        o = numberProto;
        break;
    case SwfAvm1Value::Bool:
        o = booleanProto;
        break;
    default:
        return {};
    }
    if (!o)
        return {};
    if (name == QLatin1String("__proto__")) {
        if (!object.isObject()) // a primitive is boxed: its object's __proto__ is its class's prototype
            return SwfAvm1Value::object(o);
        // super stands for the prototype above the method's home: its __proto__ is the one above that.
        SwfAvm1Object *p = o->isSuper && o->proto ? o->proto->proto : o->proto;
        return p ? SwfAvm1Value::object(p) : SwfAvm1Value();
    }
    switch (o->kind) {
    case SwfAvm1Object::Array: {
        if (name == QLatin1String("length"))
            return SwfAvm1Value::number(double(arrayLength(o)));
        qsizetype i;
        if (arrayIndex(name, i)) // a hole reads as plain undefined
            return i < o->elements.size() && !o->elements[i].isHole() ? o->elements[i] : SwfAvm1Value();
        break;
    }
    case SwfAvm1Object::Boxed:
        if (o->primitive.type == SwfAvm1Value::String && name == QLatin1String("length") && !o->find(name))
            return SwfAvm1Value::number(o->primitive.s.size());
        break;
    case SwfAvm1Object::Clip:
        if (o->clip && !o->find(name)) {
            if (SwfTimelineInstance *c = childClip(o->clip, name))
                return SwfAvm1Value::object(clipObject(c));
            if (SwfTextField *t = childTextField(o->clip, name))
                return SwfAvm1Value::object(textFieldObject(t));
            if (SwfDisplayItem *video = avm1builtins::childVideo(*this, o->clip, name))
                return SwfAvm1Value::object(avm1builtins::videoObject(*this, *video, o->clip));
            const int index = propertyIndex(name);
            if (index >= 0)
                return clipProperty(o->clip, index);
            if (name.compare(QLatin1String("_parent"), Qt::CaseInsensitive) == 0) {
                SwfTimelineInstance *up = parentClip(o->clip);
                return up ? SwfAvm1Value::object(clipObject(up)) : SwfAvm1Value();
            }
            if (SwfDisplayItem *button = buttonItem(o->clip, name)) // before SWF 6 a button has no object: its clip answers
                return m_version < 6 ? object : SwfAvm1Value::object(clipObject(button->children.get()));
            if (name.compare(QLatin1String("_root"), Qt::CaseInsensitive) == 0)
                return SwfAvm1Value::object(clipObject(rootOf(o->clip)));
            bool isLevel = false;
            if (const int level = levelMember(name, isLevel); isLevel) {
                constexpr int LastLevel = 0x7FFF;
                SwfTimelineInstance *c = level >= 0 && level <= LastLevel ? levelClip(level) : nullptr;
                return c ? SwfAvm1Value::object(clipObject(c)) : SwfAvm1Value();
            }
            if (name.compare(QLatin1String("_global"), m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
                return m_version < FirstVersionWithGlobal ? SwfAvm1Value() : SwfAvm1Value::object(m_global);
        }
        break;
    case SwfAvm1Object::TextField:
        if (o->textField && !o->find(name)) {
            bool found = false;
            const SwfAvm1Value v = textFieldMember(o->textField, name, found);
            if (found)
                return v;
        }
        break;
    default:
        if (SwfAvm1Value v; o->state && !o->find(name) && avm1builtins::videoMember(*this, o, name, v))
            return v;
        break;
    }
    SwfAvm1Object::Property *p = findProperty(o, name);
    if (!p)
        return resolveMissing(object, o, name);
    if (p->getter) {
        // Past the nesting bound a getter is not asked: the value last set stands.
        if (!enterAccessor(AccessorCost))
            return p->value;
        const SwfAvm1Value self = o->isSuper ? o->primitive : object;
        SwfAvm1Object *getter = p->getter;
        const SwfAvm1Value r = callFound(SwfAvm1Value::object(getter), self, {}, holderOf(o, name));
        leaveAccessor(AccessorCost);
        return r;
    }
    return p->value;
}

bool SwfAvm1::enterAccessor(int cost)
{
    if (m_accessorDepth + cost > MaxAccessorDepth)
        return false;
    m_accessorDepth += cost;
    return true;
}

void SwfAvm1::leaveAccessor(int cost)
{
    m_accessorDepth -= cost;
}

SwfAvm1Value SwfAvm1::resolveMissing(const SwfAvm1Value &object, SwfAvm1Object *chain, const QString &name)
{
    // An object's __resolve answers for the members it lacks; a string's,
    // number's or Boolean's is its prototype's, called on it boxed.
    static const QString resolver = QStringLiteral("__resolve");
    if (name == resolver)
        return {};
    const SwfAvm1Object::Property *r = findProperty(chain, resolver);
    if (!r || r->getter || !r->value.isObject() || !r->value.o->isCallable())
        return {};
    const SwfAvm1Value self = object.isObject() ? object : SwfAvm1Value::object(toObject(object));
    return call(r->value, self, {SwfAvm1Value::string(name)});
}

void SwfAvm1::setMember(const SwfAvm1Value &object, const QString &name, const SwfAvm1Value &value)
{
    if (!object.isObject())
        return; // primitives keep nothing
    SwfAvm1Object *o = object.o;
    const Qt::CaseSensitivity cs = m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const auto w = std::find_if(o->watches.cbegin(), o->watches.cend(),
                                [&](const SwfAvm1Object::Watch &x) { return x.name.compare(name, cs) == 0; });
    // A watcher is asked again for sets it makes itself, up to the nesting
    // bound; past it the value is stored as given.
    if (w == o->watches.cend() || !enterAccessor(WatcherCost)) {
        storeMember(object, name, value);
        return;
    }
    const SwfAvm1Object::Watch watch = *w;
    // The old value as stored: a getter is not asked for it.
    const SwfAvm1Object::Property *held = findProperty(o, name);
    const SwfAvm1Value old = held ? held->value : getMember(object, name);
    const SwfAvm1Value now = call(SwfAvm1Value::object(watch.callback), object,
                                  {SwfAvm1Value::string(name), old, value, watch.data});
    leaveAccessor(WatcherCost);
    if (m_unwind || m_aborted || m_throwing)
        return;
    storeMember(object, name, now); // the watcher says what the property becomes
}

void SwfAvm1::storeMember(const SwfAvm1Value &object, const QString &name, const SwfAvm1Value &value)
{
    SwfAvm1Object *o = object.o;
    if (name == QLatin1String("__proto__")) {
        // A chain may loop; lookups along it stop after MaxChain objects.
        o->proto = value.isObject() ? value.o : nullptr;
        return;
    }
    if (o->kind == SwfAvm1Object::Array && storeArrayMember(o, name, value))
        return;
    if (o->kind == SwfAvm1Object::Clip && o->clip && !o->find(name)) {
        const int index = propertyIndex(name);
        if (index >= 0) {
            setClipProperty(o->clip, index, value);
            return;
        }
    }
    if (o->kind == SwfAvm1Object::Clip && !isButton(o)
        && name.compare(QLatin1String("tabIndex"), m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0) {
        o->set(name, tabIndexValue(value, false), SwfAvm1Object::DontEnum); // a clip keeps it out of for-in
        return;
    }
    if (o->kind == SwfAvm1Object::TextField && o->textField && !o->find(name) && propertyIndex(name) >= 0) {
        setTextFieldProperty(o->textField, propertyIndex(name), value);
        return;
    }
    if (o->state && !o->find(name) && avm1builtins::setVideoMember(*this, o, name, value))
        return;
    if (SwfAvm1Object::Property *p = findProperty(o, name)) {
        if (p->setter) {
            // The value is kept beside the setter too: a getter past the nesting bound answers with it.
            if (enterAccessor(AccessorCost)) {
                SwfAvm1Object *setter = p->setter;
                callFound(SwfAvm1Value::object(setter), o->isSuper ? o->primitive : object, {value}, holderOf(o, name));
                leaveAccessor(AccessorCost);
            }
            if (SwfAvm1Object::Property *again = findProperty(o, name); again && again->setter)
                again->value = value; // the call may have moved it
            return;
        }
        if (p->getter || (p->flags & SwfAvm1Object::ReadOnly))
            return;
    }
    if (m_heap.exhausted()) {
        abort(avm1stop::tooManyObjects());
        return;
    }
    if (name.isEmpty() && o->kind != SwfAvm1Object::Clip)
        return; // a property with no name is never made
    SwfAvm1Object::Property &p = o->set(name, value);
    if (!visibleIn(p.flags, m_version))
        p = SwfAvm1Object::Property{p.name, value, 0, nullptr, nullptr}; // a hidden one is made anew
}

qint32 SwfAvm1::arrayLength(const SwfAvm1Object *a)
{
    return a->lengthBeyond ? *a->lengthBeyond : qint32(a->elements.size());
}

void SwfAvm1::setArrayLength(SwfAvm1Object *a, qint32 length)
{
    // A shorter length drops the elements past it; one beyond what the
    // elements can hold is kept beside them.
    const qint32 old = arrayLength(a);
    if (length < old && length < a->elements.size())
        a->elements.resize(qMax(0, length));
    if (length >= 0 && length <= MaxArrayLength) {
        if (length > a->elements.size()) {
            grow((length - a->elements.size()) * qint64(sizeof(SwfAvm1Value)));
            if (m_aborted)
                return;
            a->elements.resize(length, SwfAvm1Value::hole());
        }
        a->lengthBeyond.reset();
    } else {
        a->lengthBeyond = length;
    }
}

void SwfAvm1::noteMadeElement(SwfAvm1Object *a, qsizetype index)
{
    constexpr qsizetype MadeOrderSlack = 16;
    // Made in the numbers' order (at the end) there is nothing to keep.
    if (a->madeOrder.isEmpty() && index == a->elements.size() - 1)
        return;
    grow(qint64(sizeof(qint32)));
    // Members deleted and made again leave old places behind: those go
    // before the record outgrows the array.
    if (a->madeOrder.size() > 2 * a->elements.size() + MadeOrderSlack)
        a->madeOrder = madeMembers(a);
    if (a->madeOrder.isEmpty()) {
        grow(a->elements.size() * qint64(sizeof(qint32)));
        if (m_aborted)
            return;
        for (qsizetype k = 0; k < a->elements.size(); ++k)
            if (k != index && !a->elements[k].isHole())
                a->madeOrder.append(qint32(k));
    }
    a->madeOrder.append(qint32(index));
}

bool SwfAvm1::storeArrayMember(SwfAvm1Object *a, const QString &name, const SwfAvm1Value &value)
{
    // Lengths are 32-bit: a numbered member at or past the length makes it
    // that number (wrapped to 32 bits) plus one; past the largest array the
    // member is an ordinary property.
    if (name == QLatin1String("length")) {
        setArrayLength(a, toInt32(value));
        return true;
    }
    static const QRegularExpression numbered(QStringLiteral("^-?\\d+$"));
    if (!numbered.match(name).hasMatch())
        return false;
    // The decimal digits taken modulo 2^32 exactly, however many there are.
    quint32 wrapped = 0;
    for (QChar c : name)
        if (c != u'-')
            wrapped = wrapped * 10 + quint32(c.unicode() - u'0');
    const qint32 index = qint32(name.startsWith(u'-') ? 0u - wrapped : wrapped);
    qsizetype i;
    if (arrayIndex(name, i) && i < MaxArrayLength) {
        if (i >= a->elements.size()) {
            grow((i + 1 - a->elements.size()) * qint64(sizeof(SwfAvm1Value)));
            if (m_aborted)
                return true;
            a->elements.resize(i + 1, SwfAvm1Value::hole());
            noteMadeElement(a, i);
        } else if (a->elements[i].isHole()) {
            noteMadeElement(a, i);
        }
        a->elements[i] = value;
        if (a->lengthBeyond && index >= *a->lengthBeyond)
            a->lengthBeyond = qint32(quint32(index) + 1);
        return true;
    }
    if (index >= arrayLength(a))
        setArrayLength(a, qint32(quint32(index) + 1));
    return false; // stored as a property by the caller
}

SwfAvm1Value SwfAvm1::toPrimitive(const SwfAvm1Value &v, bool preferString)
{
    if (!v.isObject())
        return v;
    SwfAvm1Object *o = v.o;
    if (o->kind == SwfAvm1Object::Clip && !o->find(QStringLiteral("toString")))
        return SwfAvm1Value::string(o->clip ? targetPath(o->clip, false) : QString());
    if (o->kind == SwfAvm1Object::TextField && o->textField)
        return SwfAvm1Value::string(textFieldPath(o->textField));
    if (o->kind == SwfAvm1Object::Date && m_version >= 6)
        preferString = true;
    const QString first = preferString ? QStringLiteral("toString") : QStringLiteral("valueOf");
    const QString second = preferString ? QStringLiteral("valueOf") : QStringLiteral("toString");
    bool asked = false;
    for (const QString &name : {first, second}) {
        const SwfAvm1Value f = getMember(v, name);
        if (f.isObject() && f.o->isCallable()) {
            asked = true;
            const SwfAvm1Value r = call(f, v, {});
            if (!r.isObject())
                return r;
        } else if (!preferString && !asked) {
            // An object with no valueOf to ask is undefined; its toString is not tried.
            return SwfAvm1Value();
        }
    }
    if (o->kind == SwfAvm1Object::Clip)
        return SwfAvm1Value::string(targetPath(o->clip, false));
    return SwfAvm1Value::string(o->isCallable() ? QStringLiteral("[type Function]") : QStringLiteral("[type Object]"));
}

bool SwfAvm1::isDisplayObject(const SwfAvm1Value &v)
{
    return v.isObject() && (v.o->kind == SwfAvm1Object::Clip || v.o->kind == SwfAvm1Object::TextField);
}

SwfAvm1Value SwfAvm1::conversionCall(const SwfAvm1Value &v, const QString &method)
{
    // A method that is missing or not a function gives undefined.
    const SwfAvm1Value f = getMember(v, method);
    if (!f.isObject() || !f.o->isCallable())
        return SwfAvm1Value();
    return call(f, v, {});
}

SwfAvm1Value SwfAvm1::valueOfPrimitive(const SwfAvm1Value &v)
{
    // A clip, button or text field is never asked its valueOf: it stays
    // itself, a NaN as a number and its target path as a string.
    if (!v.isObject() || isDisplayObject(v))
        return v;
    return conversionCall(v, QStringLiteral("valueOf"));
}

SwfAvm1Value SwfAvm1::addPrimitive(const SwfAvm1Value &v)
{
    if (!v.isObject())
        return v;
    // A clip is asked its valueOf too: one that answers undefined adds as
    // its path, any other answer leaves it itself.
    if (isDisplayObject(v))
        return conversionCall(v, QStringLiteral("valueOf")).type == SwfAvm1Value::Undefined
                   ? SwfAvm1Value::string(toString(v))
                   : v;
    // From SWF 6 on a Date adds as its text. An answer that is an object
    // leaves the operand itself, to be asked its toString if text is wanted.
    const bool dateText = v.o->kind == SwfAvm1Object::Date && m_version >= 6;
    const SwfAvm1Value r = conversionCall(v, dateText ? QStringLiteral("toString") : QStringLiteral("valueOf"));
    return r.isObject() ? v : r;
}

bool SwfAvm1::comparable(const SwfAvm1Value &v, SwfAvm1Value &out)
{
    // A clip compares as NaN; an object is asked its valueOf only, and one
    // that answers with an object makes the comparison false at once.
    out = v;
    if (!v.isObject())
        return true;
    if (isDisplayObject(v)) {
        out = SwfAvm1Value::number(NaN);
        return true;
    }
    out = valueOfPrimitive(v);
    return !out.isObject();
}

double SwfAvm1::toNumber(const SwfAvm1Value &v)
{
    // Only valueOf is asked (never toString); an object it gives is NaN,
    // and 0 up to SWF 4, which has no NaN.
    constexpr int FirstVersionWithNaN = 5;
    const SwfAvm1Value p = valueOfPrimitive(v);
    if (p.isObject())
        return m_version < FirstVersionWithNaN ? 0 : NaN;
    return p.toNumber(m_version);
}

QString SwfAvm1::toString(const SwfAvm1Value &v)
{
    if (!v.isObject())
        return v.toString(m_version);
    SwfAvm1Object *o = v.o;
    if (o->kind == SwfAvm1Object::Clip && !o->find(QStringLiteral("toString")))
        return o->clip ? targetPath(o->clip, false) : QString();
    if (o->kind == SwfAvm1Object::TextField && o->textField)
        return textFieldPath(o->textField);
    // Only toString is asked, and a result that is not a string is not converted further.
    const SwfAvm1Value f = getMember(v, QStringLiteral("toString"));
    if (f.isObject() && f.o->isCallable()) {
        const SwfAvm1Value r = call(f, v, {});
        if (r.type == SwfAvm1Value::String)
            return r.s;
    } else if (o->kind == SwfAvm1Object::Clip) {
        return targetPath(o->clip, false);
    }
    // No text from toString: the object is named by its type.
    return o->isCallable() ? QStringLiteral("[type Function]") : QStringLiteral("[type Object]");
}

QString SwfAvm1::typeOf(const SwfAvm1Value &v) const
{
    switch (v.type) {
    case SwfAvm1Value::Undefined:
        return QStringLiteral("undefined");
    case SwfAvm1Value::Null:
        return QStringLiteral("null");
    case SwfAvm1Value::Bool:
        return QStringLiteral("boolean");
    case SwfAvm1Value::Number:
        return QStringLiteral("number");
    case SwfAvm1Value::String:
        return QStringLiteral("string");
    case SwfAvm1Value::Object:
        if (v.o->kind == SwfAvm1Object::Clip)
            return isButton(v.o) ? QStringLiteral("object") : QStringLiteral("movieclip");
        return v.o->isCallable() ? QStringLiteral("function") : QStringLiteral("object");
    }
    return QString();
}

bool SwfAvm1::instanceOf(const SwfAvm1Value &v, SwfAvm1Object *ctor)
{
    if (!v.isObject() || !ctor)
        return false;
    const SwfAvm1Value proto = getMember(SwfAvm1Value::object(ctor), QStringLiteral("prototype"));
    // From SWF 7 the interfaces a prototype on the way implements count too,
    // and the chains of their own prototypes (an interface that extends another).
    constexpr int FirstVersionWithInterfaces = 7;
    constexpr int MaxVisits = MaxChain * 16;
    QVector<SwfAvm1Object *> pending;
    if (v.o->proto)
        pending.append(v.o->proto);
    for (int n = 0; !pending.isEmpty() && n < MaxVisits; ++n) {
        SwfAvm1Object *p = pending.takeLast();
        if (proto.isObject() && p == proto.o)
            return true;
        if (p->proto)
            pending.append(p->proto);
        if (m_version < FirstVersionWithInterfaces)
            continue;
        const QVector<SwfAvm1Object *> interfaces = p->interfaces;
        for (SwfAvm1Object *i : interfaces) {
            if (i == ctor)
                return true;
            const SwfAvm1Value ip = getMember(SwfAvm1Value::object(i), QStringLiteral("prototype"));
            if (ip.isObject())
                pending.append(ip.o);
        }
    }
    return false;
}

QStringList SwfAvm1::enumerate(const SwfAvm1Value &v)
{
    QStringList names;
    if (!v.isObject())
        return names;
    QSet<QString> seen;
    // A name met once is not listed again further up the chain: a hidden one
    // hides those it shadows too.
    auto add = [&](const QString &n, bool listed = true) {
        const QString k = m_heap.caseBlind() ? swfAvm1FoldCase(n) : n;
        if (!seen.contains(k)) {
            seen.insert(k);
            if (listed)
                names << n;
        }
    };
    SwfAvm1Object *o = v.o;
    // Every named child is listed (clips, buttons, text fields, a shape
    // given a name), those unnamed clips and fields the timeline named too.
    if (o->kind == SwfAvm1Object::Clip && o->clip && !isButton(o))
        for (auto &[depth, item] : o->clip->items)
            if (!item.name.isEmpty() && item.character)
                add(item.name);
    if (o->kind == SwfAvm1Object::Array) {
        // Made first, so a loop sees them last to first; those an array
        // method moved since come in the numbers' order.
        for (qint32 i : madeMembers(o))
            add(QString::number(i));
        for (qsizetype i = 0; i < o->elements.size(); ++i)
            if (!o->elements[i].isHole())
                add(QString::number(i));
    }
    int n = 0;
    for (SwfAvm1Object *p = o; p && n < MaxChain; p = p->proto, ++n)
        for (const auto &prop : p->properties())
            add(prop.name, !(prop.flags & SwfAvm1Object::DontEnum)); // the version's hidden names are listed too
    // The names are pushed in this order, so a loop sees the last made first.
    return names;
}

qint32 SwfAvm1::toInt32(double d)
{
    if (std::isnan(d) || std::isinf(d))
        return 0;
    const double m = std::fmod(std::trunc(d), 4294967296.0);
    return qint32(quint32(qint64(m < 0 ? m + 4294967296.0 : m)));
}

} // namespace vantor
