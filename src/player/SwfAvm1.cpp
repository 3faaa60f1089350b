#include "player/SwfAvm1.h"

#include "player/SwfAvm1Builtins.h"
#include "player/SwfDisplayList.h"
#include "platform/codepage.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

namespace vantor {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Prototype chains longer than this are taken as cycles.
constexpr int MaxChain = 256;

bool arrayIndex(const QString &name, qsizetype &index)
{
    if (name.isEmpty() || name.size() > 9 || (name.size() > 1 && name[0] == u'0'))
        return false;
    qsizetype v = 0;
    for (QChar c : name) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    index = v;
    return true;
}

} // namespace

qint32 SwfAvm1::toInt32(double d)
{
    if (std::isnan(d) || std::isinf(d))
        return 0;
    const double m = std::fmod(std::trunc(d), 4294967296.0);
    return qint32(quint32(qint64(m < 0 ? m + 4294967296.0 : m)));
}

struct SwfAvm1::Frame {
    const char *base = nullptr;
    int size = 0;
    QStringList pool;
    QVector<SwfAvm1Value> regs;
    QVector<SwfAvm1Object *> scope; // outermost first
    int targetSlot = -1;            // the scope entry SetTarget replaces (timeline code)
    SwfAvm1Object *target = nullptr;   // the clip timeline actions act on
    SwfAvm1Object *original = nullptr; // the clip the actions belong to
    SwfAvm1Value self;
    SwfAvm1Object *activation = nullptr;
    SwfAvm1Object *callee = nullptr;
    int stackBase = 0;
    int preloads = 0; // DefineFunction2's flags: `this` and `super` kept in registers are no names
};

SwfAvm1::SwfAvm1(SwfAvm1Host &host, const SwfMovie &movie, SwfInstanceBudget &budget, SwfTimelineInstance &root)
    : m_host(host), m_movie(movie), m_budget(budget), m_root(root), m_version(movie.version),
      m_heap(movie.version < 7)
{
    m_clock.start();
    SwfAvm1Builtins::install(*this, m_global);
}

SwfAvm1::~SwfAvm1() = default;

void SwfAvm1::beginFrame()
{
    m_executed = 0;
    m_aborted = false;
    m_error.clear();
    if (m_depth == 0 && (m_heap.size() > m_collectAt || m_grown > MaxGrowth / 8)) {
        m_heap.collect(roots());
        m_collectAt = qMax<size_t>(20000, m_heap.size() * 2);
        m_grown = 0;
    }
}

void SwfAvm1::grow(qint64 bytes)
{
    m_grown += bytes;
    if (m_grown > MaxGrowth)
        abort(QStringLiteral("The scripts took too much memory and were stopped."));
}

QVector<SwfAvm1Object *> SwfAvm1::roots() const
{
    QVector<SwfAvm1Object *> r{m_global,    objectProto, functionProto, arrayProto, stringProto, numberProto,
                               booleanProto, dateProto,  clipProto,     errorProto, m_drag,
                               pointerOver,  pointerPressed};
    for (SwfAvm1Object *c : m_classes)
        r << c;
    r << m_keyListeners << m_mouseListeners;
    for (const Interval &i : m_intervals) {
        r << i.function.o << i.object.o;
        for (const SwfAvm1Value &a : i.args)
            r << a.o;
    }
    return r;
}

int SwfAvm1::addInterval(const SwfAvm1Value &function, const SwfAvm1Value &object, const QString &method,
                         double period, const QVector<SwfAvm1Value> &args)
{
    constexpr int MaxIntervals = 10000;
    if (m_intervals.size() >= MaxIntervals || std::isnan(period))
        return 0;
    period = qMax(0.0, period);
    m_intervals.append({m_nextInterval, function, object, method, args, period, double(m_clock.elapsed()) + period});
    return m_nextInterval++;
}

void SwfAvm1::clearInterval(int id)
{
    m_intervals.removeIf([id](const Interval &i) { return i.id == id; });
}

void SwfAvm1::runIntervals()
{
    const double now = double(m_clock.elapsed());
    QVector<int> due;
    for (Interval &i : m_intervals)
        if (i.due <= now) {
            due << i.id;
            i.due = now + i.period;
        }
    for (int id : due) {
        // Earlier calls may have cleared later ones.
        const auto it = std::find_if(m_intervals.cbegin(), m_intervals.cend(), [id](const Interval &i) { return i.id == id; });
        if (it == m_intervals.cend() || m_aborted)
            continue;
        const Interval i = *it;
        m_unwind = false;
        if (i.method.isEmpty())
            call(i.function, SwfAvm1Value(), i.args);
        else
            callMethod(i.object, i.method, i.args);
        m_unwind = false;
    }
}

void SwfAvm1::abort(const QString &why)
{
    if (!m_aborted)
        m_error = why;
    m_aborted = true;
}

void SwfAvm1::fail(const QString &why)
{
    if (!m_unwind)
        m_error = why;
    m_unwind = true;
}

// --- objects ---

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

void SwfAvm1::addListener(bool key, SwfAvm1Object *listener)
{
    QVector<SwfAvm1Object *> &list = key ? m_keyListeners : m_mouseListeners;
    if (listener && !list.contains(listener) && list.size() < 10000)
        list.append(listener);
}

void SwfAvm1::removeListener(bool key, SwfAvm1Object *listener)
{
    (key ? m_keyListeners : m_mouseListeners).removeAll(listener);
}

void SwfAvm1::notifyListeners(bool key, const QString &name)
{
    const QVector<SwfAvm1Object *> list = key ? m_keyListeners : m_mouseListeners; // a copy: handlers may change it
    for (SwfAvm1Object *o : list)
        callHandler(o, name);
}

void SwfAvm1::setKey(int code, int ascii, bool down)
{
    if (down)
        m_keysDown.insert(code);
    else
        m_keysDown.remove(code);
    m_lastKey = code;
    m_lastAscii = ascii;
}

bool SwfAvm1::registerClass(const QString &linkage, SwfAvm1Object *ctor)
{
    const auto it = m_movie.exports.constFind(linkage.toLower());
    if (it == m_movie.exports.cend())
        return false;
    if (ctor && ctor->isCallable())
        m_classes.insert(it.value(), ctor);
    else
        m_classes.remove(it.value());
    return true;
}

SwfAvm1Object *SwfAvm1::classOf(const SwfTimelineInstance *clip) const
{
    return clip && clip->owner ? m_classes.value(clip->owner->charId) : nullptr;
}

SwfAvm1Object *SwfAvm1::clipObject(SwfTimelineInstance *clip)
{
    if (!clip)
        return nullptr;
    if (!clip->script) {
        SwfAvm1Object *proto = clipProto;
        if (SwfAvm1Object *ctor = classOf(clip)) {
            const SwfAvm1Value p = getMember(SwfAvm1Value::object(ctor), QStringLiteral("prototype"));
            if (p.isObject())
                proto = p.o;
        }
        SwfAvm1Object *o = m_heap.make(SwfAvm1Object::Clip, proto);
        o->clip = clip;
        clip->script = o;
    }
    return clip->script;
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
        return o;
    }
    default:
        return nullptr;
    }
}

bool SwfAvm1::visibleIn(int flags, int version)
{
    // ASSetPropFlags can keep a property from movies older than a version.
    static const struct { int flag, version; } since[] = {{1 << 7, 6}, {1 << 10, 7}, {1 << 12, 8}, {1 << 13, 9},
                                                         {1 << 14, 10}};
    for (const auto &s : since)
        if ((flags & s.flag) && version < s.version)
            return false;
    return true;
}

SwfAvm1Object::Property *SwfAvm1::findProperty(SwfAvm1Object *o, const QString &name)
{
    for (int i = 0; o && i < MaxChain; ++i, o = o->proto)
        if (SwfAvm1Object::Property *p = o->find(name); p && visibleIn(p->flags, m_version))
            return p;
    return nullptr;
}

int SwfAvm1::propertyIndex(const QString &name)
{
    static const char *const names[] = {"_x",         "_y",         "_xscale",    "_yscale",      "_currentframe",
                                        "_totalframes", "_alpha",   "_visible",   "_width",       "_height",
                                        "_rotation",  "_target",    "_framesloaded", "_name",     "_droptarget",
                                        "_url",       "_highquality", "_focusrect", "_soundbuftime", "_quality",
                                        "_xmouse",    "_ymouse"};
    if (!name.startsWith(u'_'))
        return -1;
    for (int i = 0; i < 22; ++i)
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

SwfTimelineInstance *SwfAvm1::childClip(SwfTimelineInstance *clip, const QString &name) const
{
    if (!clip || name.isEmpty())
        return nullptr;
    const Qt::CaseSensitivity cs = m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (auto &[depth, item] : clip->items)
        if (item.children && item.character && item.character->kind == SwfCharacter::Sprite
            && item.name.compare(name, cs) == 0)
            return item.children.get();
    return nullptr;
}

bool SwfAvm1::hasMember(SwfAvm1Object *o, const QString &name)
{
    if (!o)
        return false;
    if (o->kind == SwfAvm1Object::Clip && o->clip) {
        if (o->find(name) || childClip(o->clip, name) || propertyIndex(name) >= 0)
            return true;
        if (name.compare(QLatin1String("_parent"), Qt::CaseInsensitive) == 0)
            return o->clip->parent != nullptr;
    }
    if (o->kind == SwfAvm1Object::Array) {
        qsizetype i;
        if (name == QLatin1String("length") || (arrayIndex(name, i) && i < o->elements.size()))
            return true;
    }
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
    if (name == QLatin1String("__proto__"))
        return SwfAvm1Value::object(o->proto);
    switch (o->kind) {
    case SwfAvm1Object::Array: {
        if (name == QLatin1String("length"))
            return SwfAvm1Value::number(double(o->elements.size()));
        qsizetype i;
        if (arrayIndex(name, i))
            return i < o->elements.size() ? o->elements[i] : SwfAvm1Value();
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
            const int index = propertyIndex(name);
            if (index >= 0)
                return clipProperty(o->clip, index);
            if (name.compare(QLatin1String("_parent"), Qt::CaseInsensitive) == 0)
                return o->clip->parent ? SwfAvm1Value::object(clipObject(o->clip->parent)) : SwfAvm1Value();
            if (name.compare(QLatin1String("_root"), Qt::CaseInsensitive) == 0)
                return SwfAvm1Value::object(clipObject(&m_root));
            if (name.compare(QLatin1String("_global"), m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
                return SwfAvm1Value::object(m_global);
        }
        break;
    default:
        break;
    }
    SwfAvm1Object::Property *p = findProperty(o, name);
    if (!p)
        return {};
    if (p->getter) {
        const SwfAvm1Value self = o->isSuper ? o->primitive : object;
        return call(SwfAvm1Value::object(p->getter), self, {});
    }
    return p->value;
}

void SwfAvm1::setMember(const SwfAvm1Value &object, const QString &name, const SwfAvm1Value &value)
{
    if (!object.isObject())
        return; // primitives keep nothing
    SwfAvm1Object *o = object.o;
    if (name == QLatin1String("__proto__")) {
        SwfAvm1Object *p = value.isObject() ? value.o : nullptr;
        for (SwfAvm1Object *q = p; q; q = q->proto) // no cycles
            if (q == o)
                return;
        o->proto = p;
        return;
    }
    if (o->kind == SwfAvm1Object::Array) {
        qsizetype i;
        if (name == QLatin1String("length")) {
            const double n = toNumber(value);
            if (n >= 0 && n <= double(MaxArrayLength)) {
                grow(qMax<qint64>(0, qint64(n) - o->elements.size()) * qint64(sizeof(SwfAvm1Value)));
                if (!m_aborted)
                    o->elements.resize(qsizetype(n));
            }
            else if (n > double(MaxArrayLength))
                fail(QStringLiteral("An array was made longer than %1 elements.").arg(MaxArrayLength));
            return;
        }
        if (arrayIndex(name, i)) {
            if (i >= MaxArrayLength) {
                fail(QStringLiteral("An array was made longer than %1 elements.").arg(MaxArrayLength));
                return;
            }
            if (i >= o->elements.size()) {
                grow((i + 1 - o->elements.size()) * qint64(sizeof(SwfAvm1Value)));
                if (m_aborted)
                    return;
                o->elements.resize(i + 1);
            }
            o->elements[i] = value;
            return;
        }
    }
    if (o->kind == SwfAvm1Object::Clip && o->clip && !o->find(name)) {
        const int index = propertyIndex(name);
        if (index >= 0) {
            setClipProperty(o->clip, index, value);
            return;
        }
    }
    if (SwfAvm1Object::Property *p = findProperty(o, name)) {
        if (p->setter) {
            call(SwfAvm1Value::object(p->setter), object, {value});
            return;
        }
        if (p->getter || (p->flags & SwfAvm1Object::ReadOnly))
            return;
    }
    if (m_heap.exhausted()) {
        abort(QStringLiteral("The scripts made too many objects and were stopped."));
        return;
    }
    if (name.isEmpty() && o->kind != SwfAvm1Object::Clip)
        return; // a property with no name is never made
    SwfAvm1Object::Property &p = o->set(name, value);
    if (!visibleIn(p.flags, m_version))
        p = SwfAvm1Object::Property{p.name, value, 0, nullptr, nullptr}; // a hidden one is made anew
}

// --- conversions ---

SwfAvm1Value SwfAvm1::toPrimitive(const SwfAvm1Value &v, bool preferString)
{
    if (!v.isObject())
        return v;
    SwfAvm1Object *o = v.o;
    if (o->kind == SwfAvm1Object::Clip && !o->find(QStringLiteral("toString")))
        return SwfAvm1Value::string(o->clip ? targetPath(o->clip, false) : QString());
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

bool SwfAvm1::comparable(const SwfAvm1Value &v, SwfAvm1Value &out)
{
    // A clip compares as NaN; an object is asked its valueOf only, and one
    // that answers with an object makes the comparison false at once.
    out = v;
    if (!v.isObject())
        return true;
    if (v.o->kind == SwfAvm1Object::Clip) {
        out = SwfAvm1Value::number(NaN);
        return true;
    }
    const SwfAvm1Value f = getMember(v, QStringLiteral("valueOf"));
    if (!f.isObject() || !f.o->isCallable()) {
        out = SwfAvm1Value();
        return true;
    }
    out = call(f, v, {});
    return !out.isObject();
}

double SwfAvm1::toNumber(const SwfAvm1Value &v)
{
    if (!v.isObject())
        return v.toNumber(m_version);
    return toPrimitive(v).toNumber(m_version);
}

QString SwfAvm1::toString(const SwfAvm1Value &v)
{
    if (!v.isObject())
        return v.toString(m_version);
    SwfAvm1Object *o = v.o;
    if (o->kind == SwfAvm1Object::Clip && !o->find(QStringLiteral("toString")))
        return o->clip ? targetPath(o->clip, false) : QString();
    // Only toString is asked, and a result that is not a string is not converted further.
    const SwfAvm1Value f = getMember(v, QStringLiteral("toString"));
    if (f.isObject() && f.o->isCallable()) {
        const SwfAvm1Value r = call(f, v, {});
        if (r.type == SwfAvm1Value::String)
            return r.s;
    } else if (o->kind == SwfAvm1Object::Clip) {
        return targetPath(o->clip, false);
    } else if (o->isCallable()) {
        return QStringLiteral("[type Function]");
    }
    return QStringLiteral("[type Object]");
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
            return QStringLiteral("movieclip");
        return v.o->isCallable() ? QStringLiteral("function") : QStringLiteral("object");
    }
    return QString();
}

bool SwfAvm1::instanceOf(const SwfAvm1Value &v, SwfAvm1Object *ctor)
{
    if (!v.isObject() || !ctor)
        return false;
    const SwfAvm1Value proto = getMember(SwfAvm1Value::object(ctor), QStringLiteral("prototype"));
    int n = 0;
    for (SwfAvm1Object *p = v.o->proto; p && n < MaxChain; p = p->proto, ++n) {
        if (proto.isObject() && p == proto.o)
            return true;
        // Interfaces a class implements count too.
        const SwfAvm1Object::Property *c = p->find(QStringLiteral("constructor"));
        if (c && c->value.isObject())
            for (SwfAvm1Object *i : c->value.o->interfaces)
                if (i == ctor)
                    return true;
    }
    return false;
}

QStringList SwfAvm1::enumerate(const SwfAvm1Value &v)
{
    QStringList names;
    if (!v.isObject())
        return names;
    QSet<QString> seen;
    auto add = [&](const QString &n) {
        const QString k = m_heap.caseBlind() ? n.toLower() : n;
        if (!seen.contains(k)) {
            seen.insert(k);
            names << n;
        }
    };
    SwfAvm1Object *o = v.o;
    if (o->kind == SwfAvm1Object::Clip && o->clip)
        for (auto &[depth, item] : o->clip->items)
            if (item.children && !item.name.isEmpty() && item.character
                && item.character->kind == SwfCharacter::Sprite)
                add(item.name);
    if (o->kind == SwfAvm1Object::Array)
        for (qsizetype i = 0; i < o->elements.size(); ++i) // made first, so a loop sees them last to first
            add(QString::number(i));
    int n = 0;
    for (SwfAvm1Object *p = o; p && n < MaxChain; p = p->proto, ++n)
        for (const auto &prop : p->properties())
            if (!(prop.flags & SwfAvm1Object::DontEnum))
                add(prop.name);
    // The names are pushed in this order, so a loop sees the last made first.
    return names;
}

// --- calls ---

SwfAvm1Value SwfAvm1::call(const SwfAvm1Value &function, const SwfAvm1Value &self, const QVector<SwfAvm1Value> &args)
{
    if (!function.isObject() || !function.o->isCallable())
        return {};
    SwfAvm1Object *target = m_frame ? m_frame->target : clipObject(&m_root);
    return callFunction(function.o, self, args, target);
}

SwfAvm1Value SwfAvm1::callMethod(const SwfAvm1Value &object, const QString &name, const QVector<SwfAvm1Value> &args)
{
    return call(getMember(object, name), object, args);
}

SwfAvm1Value SwfAvm1::construct(const SwfAvm1Value &ctor, const QVector<SwfAvm1Value> &args)
{
    if (!ctor.isObject() || !ctor.o->isCallable())
        return {};
    if (m_heap.exhausted()) {
        abort(QStringLiteral("The scripts made too many objects and were stopped."));
        return {};
    }
    const SwfAvm1Value proto = getMember(ctor, QStringLiteral("prototype"));
    SwfAvm1Object *o = m_heap.make(ctor.o->instanceKind, proto.isObject() ? proto.o : objectProto);
    o->set(QStringLiteral("__constructor__"), ctor, SwfAvm1Object::DontEnum);
    if (m_version < 6)
        o->set(QStringLiteral("constructor"), ctor, SwfAvm1Object::DontEnum);
    const SwfAvm1Value self = SwfAvm1Value::object(o);
    const bool was = m_constructing;
    m_constructing = true;
    const SwfAvm1Value r = call(ctor, self, args);
    m_constructing = was;
    return r.isObject() && ctor.o->native ? r : self;
}

void SwfAvm1::callHandler(SwfAvm1Object *clip, const QString &name, const QVector<SwfAvm1Value> &args)
{
    if (!clip || m_aborted)
        return;
    const SwfAvm1Value self = SwfAvm1Value::object(clip);
    const SwfAvm1Value f = getMember(self, name);
    if (!f.isObject() || !f.o->isCallable())
        return;
    m_unwind = false;
    callFunction(f.o, self, args, clip);
    m_unwind = false;
}

SwfAvm1Object *SwfAvm1::superOf(Frame &f)
{
    // The prototype holding the running function; super is the one above it.
    if (!f.self.isObject() || !f.callee)
        return nullptr;
    SwfAvm1Object *home = nullptr;
    int n = 0;
    for (SwfAvm1Object *p = f.self.o->proto; p && !home && n < MaxChain; p = p->proto, ++n)
        for (const auto &prop : p->properties())
            if (prop.value.o == f.callee) {
                home = p;
                break;
            }
    if (!home)
        home = f.self.o->proto;
    if (!home)
        return nullptr;
    SwfAvm1Object *s = m_heap.make(SwfAvm1Object::Plain, home->proto);
    s->isSuper = true;
    s->primitive = f.self;
    if (const SwfAvm1Object::Property *c = home->find(QStringLiteral("__constructor__")))
        s->set(QStringLiteral("__constructor__"), c->value, SwfAvm1Object::DontEnum);
    else if (home->proto)
        if (const SwfAvm1Object::Property *c2 = home->proto->find(QStringLiteral("constructor")))
            s->set(QStringLiteral("__constructor__"), c2->value, SwfAvm1Object::DontEnum);
    return s;
}

SwfAvm1Value SwfAvm1::callFunction(SwfAvm1Object *fn, const SwfAvm1Value &self, const QVector<SwfAvm1Value> &args,
                                   SwfAvm1Object *target)
{
    if (m_aborted || m_unwind)
        return {};
    if (m_depth >= MaxCallDepth) {
        fail(QStringLiteral("Calls nested more than %1 deep were stopped.").arg(MaxCallDepth));
        return {};
    }
    ++m_depth;
    SwfAvm1Value result;
    if (fn->native) {
        // A built-in called as a plain function acts on the current timeline.
        result = fn->native(*this, self.isNil() && target ? SwfAvm1Value::object(target) : self, args);
    } else if (fn->script) {
        const SwfAvm1Function &s = *fn->script;
        Frame f;
        f.base = s.code.constData();
        f.size = int(s.code.size());
        f.pool = s.pool;
        f.regs.resize(s.function2 ? qMax(1, s.registerCount) : 4);
        f.scope = s.scope;
        f.activation = m_heap.make(SwfAvm1Object::Plain, nullptr);
        f.scope.append(f.activation);
        f.target = target ? target : clipObject(&m_root);
        f.original = f.target;
        f.self = self.isNil() ? SwfAvm1Value::object(f.target) : self;
        f.callee = fn;
        f.stackBase = int(m_stack.size());
        SwfAvm1Object *arguments = newArray(args);
        arguments->set(QStringLiteral("callee"), SwfAvm1Value::object(fn), SwfAvm1Object::DontEnum);
        Frame *outer = m_frame;
        m_frame = &f;
        if (s.function2) {
            f.preloads = s.flags;
            int r = 1;
            auto preload = [&](int preloadFlag, int suppressFlag, auto value, const QString &name) {
                if (s.flags & preloadFlag) {
                    if (r < f.regs.size())
                        f.regs[r] = value();
                    ++r;
                } else if (!(s.flags & suppressFlag) && !name.isEmpty()) {
                    f.activation->set(name, value());
                }
            };
            preload(0x01, 0x02, [&] { return f.self; }, QString());
            preload(0x04, 0x08, [&] { return SwfAvm1Value::object(arguments); }, QStringLiteral("arguments"));
            preload(0x10, 0x20, [&] { return SwfAvm1Value::object(superOf(f)); }, QString());
            preload(0x40, 0, [&] { return SwfAvm1Value::object(clipObject(&m_root)); }, QString());
            preload(0x80, 0,
                    [&] {
                        SwfTimelineInstance *c = f.target ? f.target->clip : nullptr;
                        return c && c->parent ? SwfAvm1Value::object(clipObject(c->parent)) : SwfAvm1Value();
                    },
                    QString());
            preload(0x100, 0, [&] { return SwfAvm1Value::object(m_global); }, QString());
            for (int i = 0; i < s.params.size(); ++i) {
                const SwfAvm1Value a = i < args.size() ? args[i] : SwfAvm1Value();
                const int reg = s.paramRegisters.value(i);
                if (reg > 0 && reg < f.regs.size())
                    f.regs[reg] = a;
                else
                    f.activation->set(s.params[i], a);
            }
        } else {
            f.activation->set(QStringLiteral("arguments"), SwfAvm1Value::object(arguments));
            for (int i = 0; i < s.params.size(); ++i)
                f.activation->set(s.params[i], i < args.size() ? args[i] : SwfAvm1Value());
        }
        // Functions came with SWF 5: one in a SWF 4 movie runs by SWF 5's rules.
        constexpr int FirstVersionWithFunctions = 5;
        const int outerVersion = m_version;
        m_version = qMax(m_version, FirstVersionWithFunctions);
        int pc = 0;
        const Flow flow = exec(f, 0, f.size, pc);
        m_version = outerVersion;
        m_frame = outer;
        m_stack.resize(qMin(m_stack.size(), qsizetype(f.stackBase)));
        if (flow == Flow::Return)
            result = m_result;
        else if (flow == Flow::Throw) {
            // Carried on by the caller's exec, which sees m_throwing.
            m_throwing = true;
            result = m_result;
        }
    }
    --m_depth;
    return result;
}

// --- running ---

bool SwfAvm1::run(const QByteArray &code, SwfTimelineInstance *clip)
{
    return runOn(clipObject(clip ? clip : &m_root), code);
}

bool SwfAvm1::runOn(SwfAvm1Object *clip, const QByteArray &code)
{
    if (m_aborted)
        return false;
    if (!clip || clip->kind != SwfAvm1Object::Clip || !clip->clip)
        return true; // its clip is gone
    Frame f;
    f.base = code.constData();
    f.size = int(code.size());
    f.regs.resize(4);
    f.scope = {m_global, clip};
    f.targetSlot = 1;
    f.target = f.original = clip;
    f.self = SwfAvm1Value::object(clip);
    f.stackBase = int(m_stack.size());
    m_unwind = false;
    m_throwing = false;
    if (m_depth == 0)
        m_error.clear();
    Frame *outer = m_frame;
    m_frame = &f;
    ++m_depth;
    int pc = 0;
    const Flow flow = exec(f, 0, f.size, pc);
    --m_depth;
    m_frame = outer;
    m_stack.resize(qMin(m_stack.size(), qsizetype(f.stackBase)));
    if (flow == Flow::Throw) {
        m_throwing = false;
        if (m_error.isEmpty())
            m_error = QStringLiteral("An exception was not caught: %1").arg(toString(m_result));
        return false;
    }
    const bool ok = !m_unwind && !m_aborted;
    m_unwind = false;
    return ok;
}

SwfAvm1Value SwfAvm1::pop()
{
    if (m_stack.size() <= (m_frame ? m_frame->stackBase : 0))
        return SwfAvm1Value::undefined();
    return m_stack.takeLast();
}

void SwfAvm1::push(const SwfAvm1Value &v)
{
    if (v.type == SwfAvm1Value::String && v.s.size() > 1024)
        grow(v.s.size() * 2);
    if (v.type == SwfAvm1Value::String && v.s.size() > MaxStringLength)
        fail(QStringLiteral("A string grew longer than %1 characters.").arg(MaxStringLength));
    else if (m_stack.size() < MaxStack)
        m_stack.append(v);
    else
        fail(QStringLiteral("The script's stack overflowed."));
}

QVector<SwfAvm1Value> SwfAvm1::popArgs()
{
    const double n = toNumber(pop());
    const int count = std::isnan(n) || n < 0 ? 0 : int(qMin(n, double(MaxStack)));
    QVector<SwfAvm1Value> args;
    args.reserve(qMin(count, int(m_stack.size())));
    for (int i = 0; i < count && m_stack.size() > (m_frame ? m_frame->stackBase : 0); ++i)
        args.append(pop());
    return args;
}

QString SwfAvm1::text(const char *p, int len) const
{
    const int n = int(qstrnlen(p, uint(len)));
    return m_version >= 6 ? QString::fromUtf8(p, n) : codepage::fromAnsi(p, n);
}

SwfAvm1Value SwfAvm1::fromFlag(bool v) const
{
    // Comparisons give Booleans in every version; SWF 4 only writes them as 1 and 0.
    return SwfAvm1Value::boolean(v);
}

bool SwfAvm1::doPush(Frame &f, const char *p, int len)
{
    int i = 0;
    while (i < len) {
        const int type = quint8(p[i++]);
        const int left = len - i;
        const char *q = p + i;
        switch (type) {
        case 0: { // string
            const int n = int(qstrnlen(q, uint(left)));
            if (n >= left) {
                fail(QStringLiteral("Push: unterminated string"));
                return false;
            }
            push(SwfAvm1Value::string(text(q, n)));
            i += n + 1;
            break;
        }
        case 1: { // float
            if (left < 4)
                break;
            const quint32 u = qFromLittleEndian<quint32>(q);
            float fl;
            std::memcpy(&fl, &u, 4);
            push(SwfAvm1Value::number(fl));
            i += 4;
            continue;
        }
        case 2:
            push(SwfAvm1Value::null());
            continue;
        case 3:
            push(SwfAvm1Value::undefined());
            continue;
        case 4: // register
            if (left < 1)
                break;
            push(quint8(q[0]) < f.regs.size() ? f.regs[quint8(q[0])] : SwfAvm1Value::undefined());
            i += 1;
            continue;
        case 5:
            if (left < 1)
                break;
            push(SwfAvm1Value::boolean(q[0] != 0));
            i += 1;
            continue;
        case 6: { // double: high word first
            if (left < 8)
                break;
            const quint64 u = quint64(qFromLittleEndian<quint32>(q)) << 32 | qFromLittleEndian<quint32>(q + 4);
            double d;
            std::memcpy(&d, &u, 8);
            push(SwfAvm1Value::number(d));
            i += 8;
            continue;
        }
        case 7:
            if (left < 4)
                break;
            push(SwfAvm1Value::number(qFromLittleEndian<qint32>(q)));
            i += 4;
            continue;
        case 8:
        case 9: {
            const int size = type == 8 ? 1 : 2;
            if (left < size)
                break;
            const int index = size == 1 ? quint8(q[0]) : qFromLittleEndian<quint16>(q);
            push(index < f.pool.size() ? SwfAvm1Value::string(f.pool[index]) : SwfAvm1Value::undefined());
            i += size;
            continue;
        }
        default:
            fail(QStringLiteral("Push: unknown value type %1").arg(type));
            return false;
        }
        if (type == 0)
            continue;
        fail(QStringLiteral("Push: truncated value"));
        return false;
    }
    return true;
}

// --- variables and paths ---

void SwfAvm1::setTarget(Frame &f, SwfAvm1Object *o)
{
    // A target that is no clip leaves timeline actions with nothing to act
    // on, while names are looked up on the root.
    if (o && o->kind != SwfAvm1Object::Clip)
        o = nullptr;
    f.target = o;
    if (f.targetSlot >= 0)
        f.scope[f.targetSlot] = o ? o : clipObject(&m_root);
}

SwfAvm1Object *SwfAvm1::frameTarget(Frame &f) const
{
    return f.target && f.target->clip ? f.target : nullptr;
}

SwfAvm1Value SwfAvm1::specialName(Frame &f, const QString &name, bool &found)
{
    found = true;
    const Qt::CaseSensitivity cs = m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto is = [&](const char *n) { return name.compare(QLatin1String(n), cs) == 0; };
    constexpr int ThisInRegister = 0x01 | 0x02, SuperInRegister = 0x10 | 0x20;
    if (is("this") && !(f.preloads & ThisInRegister))
        return f.self;
    if (is("_root") || is("_level0"))
        return SwfAvm1Value::object(clipObject(&m_root));
    if (is("_global"))
        return SwfAvm1Value::object(m_global);
    if (is("super") && !(f.preloads & SuperInRegister))
        return SwfAvm1Value::object(superOf(f));
    found = false;
    return {};
}

bool SwfAvm1::splitPath(const QString &name, QString &target, QString &var) const
{
    const int colon = int(name.lastIndexOf(u':'));
    if (colon >= 0) {
        target = name.left(colon);
        var = name.mid(colon + 1);
        return true;
    }
    if (name.contains(u'/'))
        return false;
    const int dot = int(name.lastIndexOf(u'.'));
    if (dot > 0 && dot < name.size() - 1) {
        target = name.left(dot);
        var = name.mid(dot + 1);
        return true;
    }
    return false;
}

SwfAvm1Value SwfAvm1::resolvePath(Frame &f, const QString &path)
{
    // The first step of a relative dot path is a variable ("obj.a", "mc.x").
    if (!path.startsWith(u'/') && !path.contains(u'/')) {
        const QStringList parts = path.split(u'.');
        SwfAvm1Value v = lookup(f, parts[0]);
        for (int i = 1; i < parts.size() && v.isObject(); ++i)
            v = parts[i] == QLatin1String("..") ? getMember(v, QStringLiteral("_parent")) : getMember(v, parts[i]);
        return parts.size() > 1 && !v.isObject() && parts.size() > 1 ? SwfAvm1Value() : v;
    }
    return SwfAvm1Value::object(resolveTarget(path, frameTarget(f)));
}

SwfAvm1Object *SwfAvm1::resolveTarget(const QString &path, SwfAvm1Object *from)
{
    if (!from)
        from = clipObject(&m_root);
    if (path.isEmpty())
        return from;
    SwfAvm1Object *cur = from;
    QString rest = path;
    if (rest.startsWith(u'/')) {
        cur = clipObject(&m_root);
        rest = rest.mid(1);
    }
    const Qt::CaseSensitivity cs = m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const QString &token : rest.split(u'/')) {
        if (token.isEmpty())
            continue;
        const QStringList segs = token == QLatin1String("..") ? QStringList{token} : token.split(u'.');
        for (const QString &seg : segs) {
            if (!cur)
                return nullptr;
            if (seg.isEmpty() || seg == QLatin1String("."))
                continue;
            if (seg == QLatin1String("..") || seg.compare(QLatin1String("_parent"), cs) == 0) {
                cur = cur->clip && cur->clip->parent ? clipObject(cur->clip->parent) : nullptr;
            } else if (seg.compare(QLatin1String("_root"), cs) == 0 || seg.compare(QLatin1String("_level0"), cs) == 0) {
                cur = clipObject(&m_root);
            } else if (seg.compare(QLatin1String("this"), cs) == 0) {
                // stays
            } else {
                const SwfAvm1Value v = getMember(SwfAvm1Value::object(cur), seg);
                cur = v.isObject() ? v.o : nullptr;
            }
        }
    }
    return cur;
}

SwfAvm1Object *SwfAvm1::findScope(Frame &f, const QString &name)
{
    for (int i = int(f.scope.size()) - 1; i >= 0; --i)
        if (hasMember(f.scope[i], name))
            return f.scope[i];
    return nullptr;
}

SwfAvm1Value SwfAvm1::lookup(Frame &f, const QString &name)
{
    QString target, var;
    if (splitPath(name, target, var)) {
        const SwfAvm1Value t = target.isEmpty() ? SwfAvm1Value::object(frameTarget(f)) : resolvePath(f, target);
        return t.isObject() ? getMember(t, var) : SwfAvm1Value();
    }
    if (name.contains(u'/'))
        return SwfAvm1Value::object(resolveTarget(name, frameTarget(f)));
    bool found;
    const SwfAvm1Value special = specialName(f, name, found);
    if (found)
        return special;
    if (SwfAvm1Object *o = findScope(f, name))
        return getMember(SwfAvm1Value::object(o), name);
    return {};
}

void SwfAvm1::assign(Frame &f, const QString &name, const SwfAvm1Value &value)
{
    QString target, var;
    if (splitPath(name, target, var)) {
        const SwfAvm1Value t = target.isEmpty() ? SwfAvm1Value::object(frameTarget(f)) : resolvePath(f, target);
        if (t.isObject())
            setMember(t, var, value);
        return;
    }
    SwfAvm1Object *o = findScope(f, name);
    if (!o) {
        // A new variable belongs to the timeline the code runs on.
        for (int i = int(f.scope.size()) - 1; i >= 0 && !o; --i)
            if (f.scope[i]->kind == SwfAvm1Object::Clip)
                o = f.scope[i];
        if (!o)
            o = f.target ? f.target : m_global;
    }
    setMember(SwfAvm1Value::object(o), name, value);
}

SwfAvm1Value SwfAvm1::getVariable(const QString &path)
{
    Frame f;
    f.scope = {m_global, clipObject(&m_root)};
    f.target = f.original = clipObject(&m_root);
    f.self = SwfAvm1Value::object(f.target);
    return lookup(f, path);
}

void SwfAvm1::setVariable(const QString &path, const SwfAvm1Value &value)
{
    Frame f;
    f.scope = {m_global, clipObject(&m_root)};
    f.target = f.original = clipObject(&m_root);
    f.self = SwfAvm1Value::object(f.target);
    assign(f, path, value);
}

SwfAvm1Object *SwfAvm1::defineFunction(Frame &f, const char *d, int len, int &pc, bool function2)
{
    int i = 0;
    auto str = [&](QString &out) {
        const int n = i < len ? int(qstrnlen(d + i, uint(len - i))) : 0;
        if (i + n >= len)
            return false;
        out = text(d + i, n);
        i += n + 1;
        return true;
    };
    auto u16 = [&](int &out) {
        if (i + 2 > len)
            return false;
        out = qFromLittleEndian<quint16>(d + i);
        i += 2;
        return true;
    };
    auto fn = std::make_unique<SwfAvm1Function>();
    int count = 0;
    if (!str(fn->name) || !u16(count)) {
        fail(QStringLiteral("DefineFunction: truncated"));
        return nullptr;
    }
    if (function2) {
        if (i + 3 > len) {
            fail(QStringLiteral("DefineFunction2: truncated"));
            return nullptr;
        }
        fn->function2 = true;
        fn->registerCount = quint8(d[i]);
        fn->flags = qFromLittleEndian<quint16>(d + i + 1);
        i += 3;
    }
    for (int k = 0; k < count; ++k) {
        int reg = 0;
        if (function2) {
            if (i >= len) {
                fail(QStringLiteral("DefineFunction2: truncated"));
                return nullptr;
            }
            reg = quint8(d[i++]);
        }
        QString name;
        if (!str(name)) {
            fail(QStringLiteral("DefineFunction: truncated"));
            return nullptr;
        }
        fn->params << name;
        fn->paramRegisters << reg;
    }
    int codeSize = 0;
    if (!u16(codeSize)) {
        fail(QStringLiteral("DefineFunction: truncated"));
        return nullptr;
    }
    if (codeSize > f.size - pc) {
        fail(QStringLiteral("DefineFunction: body beyond the end"));
        return nullptr;
    }
    fn->code = QByteArray(f.base + pc, codeSize);
    pc += codeSize;
    fn->pool = f.pool;
    fn->scope = f.scope;
    if (m_heap.exhausted()) {
        abort(QStringLiteral("The scripts made too many objects and were stopped."));
        return nullptr;
    }
    SwfAvm1Object *o = m_heap.make(SwfAvm1Object::Function, functionProto);
    o->set(QStringLiteral("length"), SwfAvm1Value::number(count), SwfAvm1Object::DontEnum);
    o->script = std::move(fn);
    SwfAvm1Object *proto = newObject();
    proto->set(QStringLiteral("constructor"), SwfAvm1Value::object(o), SwfAvm1Object::DontEnum);
    o->set(QStringLiteral("prototype"), SwfAvm1Value::object(proto), SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete);
    return o;
}

SwfAvm1::Flow SwfAvm1::exec(Frame &f, int start, int end, int &pc)
{
    while (pc >= start && pc < end) {
        if (++m_executed > MaxActions) {
            abort(QStringLiteral("The script ran too long and was stopped."));
            return Flow::Abort;
        }
        const int op = quint8(f.base[pc++]);
        if (op == 0) {
            m_result = SwfAvm1Value();
            return Flow::Return;
        }
        int len = 0;
        if (op >= 0x80) {
            if (f.size - pc < 2) {
                fail(QStringLiteral("Action 0x%1: truncated length").arg(op, 2, 16, QLatin1Char('0')));
                return Flow::Abort;
            }
            len = qFromLittleEndian<quint16>(f.base + pc);
            pc += 2;
            if (len > f.size - pc) {
                fail(QStringLiteral("Action 0x%1: length beyond the end").arg(op, 2, 16, QLatin1Char('0')));
                return Flow::Abort;
            }
        }
        const char *d = f.base + pc;
        pc += len;
        const Flow flow = doAction(f, op, d, len, pc, end);
        if (m_aborted || m_unwind)
            return Flow::Abort;
        if (m_throwing) { // a called function threw
            m_throwing = false;
            return Flow::Throw;
        }
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

} // namespace vantor

namespace vantor {

SwfAvm1::Flow SwfAvm1::doAction(Frame &f, int op, const char *d, int len, int &pc, int end)
{
    using V = SwfAvm1Value;
    const int v = m_version;
    SwfTimelineInstance *target = frameTarget(f) ? f.target->clip : nullptr;
    switch (op) {
    case 0x04: // NextFrame
    case 0x05: // PrevFrame
        if (target)
            gotoFrame(target, target->currentFrame() + (op == 0x04 ? 1 : -1), false);
        break;
    case 0x06:
    case 0x07: // Play, Stop
        if (target)
            m_host.setPlaying(*target, op == 0x06);
        break;
    case 0x08: // ToggleQuality
    case 0x09: // StopSounds
    case 0x28: // EndDrag
        if (op == 0x28)
            stopDrag();
        if (op == 0x09)
            m_host.stopSounds();
        break;
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D: { // Add, Subtract, Multiply, Divide
        // Add and Multiply convert the left operand first, Subtract and Divide the right one.
        const V right = pop(), left = pop();
        double a = 0, b = 0;
        if (op == 0x0A || op == 0x0C) {
            a = toNumber(left);
            b = toNumber(right);
        } else {
            b = toNumber(right);
            a = toNumber(left);
        }
        if (op == 0x0D && b == 0 && v < 5) {
            push(V::string(QStringLiteral("#ERROR#")));
            break;
        }
        push(V::number(op == 0x0A ? a + b : op == 0x0B ? a - b : op == 0x0C ? a * b : a / b));
        break;
    }
    case 0x0E: { // Equals: the right operand converts first
        const double b = toNumber(pop()), a = toNumber(pop());
        push(fromFlag(a == b));
        break;
    }
    case 0x0F: { // Less
        const V right = pop(), left = pop();
        const double a = toNumber(left), b = toNumber(right);
        push(fromFlag(a < b));
        break;
    }
    case 0x10:
    case 0x11: { // And, Or
        const bool b = toBool(pop()), a = toBool(pop());
        push(fromFlag(op == 0x10 ? a && b : a || b));
        break;
    }
    case 0x12:
        push(fromFlag(!toBool(pop())));
        break;
    case 0x13:   // StringEquals
    case 0x29:   // StringLess
    case 0x68: { // StringGreater
        const QString b = toString(pop()), a = toString(pop()); // the right operand converts first
        push(fromFlag(op == 0x13 ? a == b : op == 0x29 ? a < b : a > b));
        break;
    }
    case 0x14:   // StringLength
    case 0x31: { // MBStringLength
        const QString s = toString(pop());
        push(V::number(op == 0x14 && v < 6 ? codepage::toAnsi(s).size() : s.size()));
        break;
    }
    case 0x15:   // StringExtract
    case 0x35: { // MBStringExtract: 1-based index
        const double count = toNumber(pop()), index = toNumber(pop());
        const QString s = toString(pop());
        int from = std::isnan(index) ? 0 : int(qBound(0.0, index - 1, double(s.size())));
        int n = std::isnan(count) || count < 0 ? int(s.size()) - from : int(qMin(count, double(s.size())));
        push(V::string(s.mid(from, n)));
        break;
    }
    case 0x17:
        pop();
        break;
    case 0x18: { // ToInteger
        const double n = toNumber(pop());
        push(V::number(std::isnan(n) ? 0 : std::trunc(n)));
        break;
    }
    case 0x1C:
        push(lookup(f, toString(pop())));
        break;
    case 0x1D: {
        const V value = pop();
        assign(f, toString(pop()), value);
        break;
    }
    case 0x20: { // SetTarget2
        const V t = pop();
        SwfAvm1Object *o = nullptr;
        if (t.isObject() && t.o->kind == SwfAvm1Object::Clip) {
            o = t.o;
        } else {
            const QString path = toString(t);
            o = path.isEmpty() && !t.isObject() ? f.original : resolveTarget(path, f.original);
        }
        setTarget(f, o);
        break;
    }
    case 0x21: { // StringAdd
        const QString b = toString(pop()), a = toString(pop()); // the right operand converts first
        push(V::string(a + b));
        break;
    }
    case 0x22: { // GetProperty
        const int index = toInt32(pop());
        const V t = pop();
        SwfAvm1Object *o = t.isObject() ? t.o : resolveTarget(toString(t), frameTarget(f));
        push(o && o->clip ? clipProperty(o->clip, index) : V());
        break;
    }
    case 0x23: { // SetProperty
        const V value = pop();
        const int index = toInt32(pop());
        const V t = pop();
        SwfAvm1Object *o = t.isObject() ? t.o : resolveTarget(toString(t), frameTarget(f));
        if (o && o->clip)
            setClipProperty(o->clip, index, value);
        break;
    }
    case 0x24: { // CloneSprite
        const double depth = toNumber(pop());
        const QString name = toString(pop());
        const V source = pop();
        SwfAvm1Object *o = source.isObject() ? source.o : resolveTarget(toString(source), frameTarget(f));
        if (o && o->clip)
            SwfAvm1Builtins::duplicateClip(*this, o->clip, name, toInt32(depth)); // the compiler adds 16384
        break;
    }
    case 0x25: { // RemoveSprite
        const V t = pop();
        SwfAvm1Object *o = t.isObject() ? t.o : resolveTarget(toString(t), frameTarget(f));
        if (o && o->clip)
            SwfAvm1Builtins::removeClip(*this, o->clip);
        break;
    }
    case 0x26: { // Trace
        const V value = pop();
        m_host.raiseCommand(QStringLiteral("CorvixTrace"),
                            value.type == V::Undefined ? QStringLiteral("undefined") : toString(value));
        break;
    }
    case 0x27: { // StartDrag
        const V t = pop();
        const bool lock = toBool(pop());
        const bool constrain = toBool(pop());
        QRectF limit;
        if (constrain) {
            const double y2 = toNumber(pop()), x2 = toNumber(pop()), y1 = toNumber(pop()), x1 = toNumber(pop());
            limit = QRectF(QPointF(x1, y1) * 20, QPointF(x2, y2) * 20).normalized();
        }
        SwfAvm1Object *o = t.isObject() ? t.o : resolveTarget(toString(t), frameTarget(f));
        if (o && o->clip)
            startDrag(o, lock, limit);
        break;
    }
    case 0x2A: // Throw
        m_result = pop();
        return Flow::Throw;
    case 0x2B: { // CastOp
        const V object = pop(), ctor = pop();
        push(ctor.isObject() && instanceOf(object, ctor.o) ? object : V::null());
        break;
    }
    case 0x2C: { // ImplementsOp
        const V ctor = pop();
        const QVector<V> list = popArgs();
        if (ctor.isObject())
            for (const V &i : list)
                if (i.isObject())
                    ctor.o->interfaces.append(i.o);
        break;
    }
    case 0x30: { // RandomNumber
        const double n = toNumber(pop());
        const int max = std::isnan(n) ? 0 : int(qBound(0.0, n, 2147483647.0));
        push(V::number(max > 0 ? QRandomGenerator::global()->bounded(max) : 0));
        break;
    }
    case 0x32:   // CharToAscii
    case 0x36: { // MBCharToAscii
        const QString s = toString(pop());
        if (s.isEmpty())
            push(V::number(0));
        else if (op == 0x32 && v < 6)
            push(V::number(quint8(codepage::toAnsi(s.left(1)).append(char(0)).at(0))));
        else
            push(V::number(s.at(0).unicode()));
        break;
    }
    case 0x33:   // AsciiToChar
    case 0x37: { // MBAsciiToChar
        const int c = toInt32(pop()) & 0xFFFF;
        if (op == 0x33 && v < 6) {
            const char ch = char(c & 0xFF);
            push(V::string(codepage::fromAnsi(&ch, 1)));
        } else {
            push(V::string(QString(QChar(char16_t(c)))));
        }
        break;
    }
    case 0x34: // GetTime: ms since the movie started
        push(V::number(double(m_clock.elapsed())));
        break;
    case 0x3A: { // Delete
        const QString name = toString(pop());
        const V o = pop();
        push(V::boolean(o.isObject() && o.o->remove(name)));
        break;
    }
    case 0x3B: { // Delete2
        const QString name = toString(pop());
        SwfAvm1Object *o = findScope(f, name);
        push(V::boolean(o && o->remove(name)));
        break;
    }
    case 0x3C: { // DefineLocal
        const V value = pop();
        const QString name = toString(pop());
        if (f.activation)
            f.activation->set(name, value);
        else
            assign(f, name, value);
        break;
    }
    case 0x41: { // DefineLocal2
        const QString name = toString(pop());
        SwfAvm1Object *o = f.activation ? f.activation : frameTarget(f);
        if (o && !o->find(name))
            o->set(name, V());
        break;
    }
    case 0x3D: { // CallFunction
        const QString name = toString(pop());
        const QVector<V> args = popArgs();
        const V fn = lookup(f, name);
        push(call(fn, V(), args));
        break;
    }
    case 0x3E: // Return
        m_result = pop();
        return Flow::Return;
    case 0x3F: { // Modulo
        const V bRaw = pop(), aRaw = pop(); // the left operand converts first
        const double a = toNumber(aRaw), b = toNumber(bRaw);
        push(V::number(std::fmod(a, b)));
        break;
    }
    case 0x40: { // NewObject
        const QString name = toString(pop());
        const QVector<V> args = popArgs();
        push(construct(lookup(f, name), args));
        break;
    }
    case 0x42: { // InitArray
        push(V::object(newArray(popArgs())));
        break;
    }
    case 0x43: { // InitObject
        const double n = toNumber(pop());
        const int count = std::isnan(n) || n < 0 ? 0 : int(qMin(n, double(MaxStack)));
        SwfAvm1Object *o = newObject();
        // The pairs are made in the order they come off the stack, last written first.
        for (int i = 0; i < count && m_stack.size() > f.stackBase; ++i) {
            const V value = pop();
            const QString k = toString(pop());
            if (k == QLatin1String("__proto__"))
                setMember(V::object(o), k, value);
            else
                o->set(k, value);
        }
        push(V::object(o));
        break;
    }
    case 0x44: // TypeOf
        push(V::string(typeOf(pop())));
        break;
    case 0x45: { // TargetPath
        const V o = pop();
        push(o.isObject() && o.o->clip ? V::string(targetPath(o.o->clip, false)) : V());
        break;
    }
    case 0x46:   // Enumerate
    case 0x55: { // Enumerate2
        const V o = op == 0x46 ? lookup(f, toString(pop())) : pop();
        const QStringList names = enumerate(o);
        push(V());
        for (const QString &n : names)
            push(V::string(n));
        break;
    }
    case 0x47: { // Add2
        const V bRaw = pop(), aRaw = pop(); // the left operand converts first
        const V a = toPrimitive(aRaw), b = toPrimitive(bRaw);
        if (a.type == V::String || b.type == V::String)
            push(V::string(a.toString(v) + b.toString(v)));
        else
            push(V::number(a.toNumber(v) + b.toNumber(v)));
        break;
    }
    case 0x48:   // Less2
    case 0x67: { // Greater
        const V bRaw = pop(), aRaw = pop(); // the left operand converts first
        V a, b;
        if (!comparable(aRaw, a) || !comparable(bRaw, b)) {
            push(V::boolean(false));
            break;
        }
        if (op == 0x67)
            std::swap(a, b);
        if (a.type == V::String && b.type == V::String) {
            push(V::boolean(a.s < b.s));
        } else {
            const double x = a.toNumber(v), y = b.toNumber(v);
            push(std::isnan(x) || std::isnan(y) ? V() : V::boolean(x < y));
        }
        break;
    }
    case 0x49: { // Equals2
        V b = pop(), a = pop();
        bool eq;
        if (a.type == b.type) {
            eq = a.type == V::Number   ? a.n == b.n
                 : a.type == V::String ? a.s == b.s
                 : a.type == V::Bool   ? a.b == b.b
                 : a.type == V::Object ? a.o == b.o
                                       : true;
        } else {
            // An object meets the other side as its primitive; one without
            // valueOf or toString is undefined, equal to undefined and null.
            if (a.type == V::Object)
                a = toPrimitive(a);
            if (b.type == V::Object)
                b = toPrimitive(b);
            if (a.isNil() || b.isNil())
                eq = a.isNil() && b.isNil();
            else if (a.type == V::String && b.type == V::String)
                eq = a.s == b.s;
            else
                eq = a.toNumber(v) == b.toNumber(v);
        }
        push(V::boolean(eq));
        break;
    }
    case 0x66: { // StrictEquals
        const V b = pop(), a = pop();
        bool eq = a.type == b.type;
        if (eq)
            eq = a.type == V::Number   ? a.n == b.n
                 : a.type == V::String ? a.s == b.s
                 : a.type == V::Bool   ? a.b == b.b
                 : a.type == V::Object ? a.o == b.o
                                       : true;
        push(V::boolean(eq));
        break;
    }
    case 0x4A: // ToNumber
        push(V::number(toNumber(pop())));
        break;
    case 0x4B: // ToString
        push(V::string(toString(pop())));
        break;
    case 0x4C: { // PushDuplicate
        const V top = m_stack.size() > f.stackBase ? m_stack.last() : V();
        push(top);
        break;
    }
    case 0x4D: { // StackSwap
        const V a = pop(), b = pop();
        push(a);
        push(b);
        break;
    }
    case 0x4E: { // GetMember
        const QString name = toString(pop());
        const V o = pop();
        push(getMember(o, name));
        break;
    }
    case 0x4F: { // SetMember
        const V value = pop();
        const QString name = toString(pop());
        setMember(pop(), name, value);
        break;
    }
    case 0x50:
    case 0x51: // Increment, Decrement
        push(V::number(toNumber(pop()) + (op == 0x50 ? 1 : -1)));
        break;
    case 0x52:   // CallMethod
    case 0x53: { // NewMethod
        const V nameValue = pop();
        const V object = pop();
        const QVector<V> args = popArgs();
        const QString name = nameValue.isNil() ? QString() : toString(nameValue);
        if (op == 0x53) {
            push(construct(name.isEmpty() ? object : getMember(object, name), args));
            break;
        }
        if (object.isObject() && object.o->isSuper) {
            const V self = object.o->primitive;
            const V fn = name.isEmpty() ? getMember(object, QStringLiteral("__constructor__")) : getMember(object, name);
            push(call(fn, self, args));
        } else if (name.isEmpty()) {
            push(call(object, V(), args));
        } else {
            push(call(getMember(object, name), object, args));
        }
        break;
    }
    case 0x54: { // InstanceOf
        const V ctor = pop(), object = pop();
        push(V::boolean(ctor.isObject() && instanceOf(object, ctor.o)));
        break;
    }
    case 0x60:
    case 0x61:
    case 0x62:
    case 0x63:
    case 0x64:
    case 0x65: { // bit operations on 32-bit integers
        const V bnRaw = pop(), anRaw = pop(); // the left operand converts first
        const double an = toNumber(anRaw), bn = toNumber(bnRaw);
        const qint32 a = toInt32(an), b = toInt32(bn);
        double r = 0;
        switch (op) {
        case 0x60: r = a & b; break;
        case 0x61: r = a | b; break;
        case 0x62: r = a ^ b; break;
        case 0x63: r = qint32(quint32(a) << (b & 31)); break;
        case 0x64: r = a >> (b & 31); break;
        default: r = double(quint32(a) >> (b & 31)); break;
        }
        push(V::number(r));
        break;
    }
    case 0x69: { // Extends
        const V superclass = pop(), subclass = pop();
        if (subclass.isObject() && superclass.isObject()) {
            const V sp = getMember(superclass, QStringLiteral("prototype"));
            SwfAvm1Object *proto = m_heap.make(SwfAvm1Object::Plain, sp.isObject() ? sp.o : objectProto);
            proto->set(QStringLiteral("__constructor__"), superclass, SwfAvm1Object::DontEnum);
            proto->set(QStringLiteral("constructor"), subclass, SwfAvm1Object::DontEnum);
            subclass.o->set(QStringLiteral("prototype"), V::object(proto), SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete);
        }
        break;
    }
    case 0x81: // GotoFrame
        if (len >= 2 && target)
            gotoFrame(target, qFromLittleEndian<quint16>(d), false);
        break;
    case 0x83: { // GetURL
        const int n = int(qstrnlen(d, uint(len)));
        const QString url = text(d, n);
        const QString where = n + 1 < len ? text(d + n + 1, len - n - 1) : QString();
        if (url.startsWith(QLatin1String("FSCommand:"), Qt::CaseInsensitive))
            m_host.raiseCommand(url.mid(10), where);
        else
            m_host.openUrl(url, where);
        break;
    }
    case 0x87: // StoreRegister
        if (len >= 1 && quint8(d[0]) < f.regs.size())
            f.regs[quint8(d[0])] = m_stack.size() > f.stackBase ? m_stack.last() : V();
        break;
    case 0x88: { // ConstantPool
        if (len < 2) {
            fail(QStringLiteral("ConstantPool: truncated"));
            return Flow::Abort;
        }
        const int count = qFromLittleEndian<quint16>(d);
        f.pool.clear();
        int i = 2;
        for (int k = 0; k < count; ++k) {
            const int n = i < len ? int(qstrnlen(d + i, uint(len - i))) : 0;
            if (i + n >= len) {
                fail(QStringLiteral("ConstantPool: truncated"));
                return Flow::Abort;
            }
            f.pool.append(text(d + i, n));
            i += n + 1;
        }
        break;
    }
    case 0x8A: // WaitForFrame: every frame is loaded
        break;
    case 0x8D: // WaitForFrame2
        pop();
        break;
    case 0x8B: { // SetTarget
        const QString path = text(d, len);
        setTarget(f, path.isEmpty() ? f.original : resolveTarget(path, f.original));
        break;
    }
    case 0x8C: { // GotoLabel
        if (target) {
            const int frame = frameOf(target, V::string(text(d, len)));
            if (frame >= 0)
                gotoFrame(target, frame, false);
        }
        break;
    }
    case 0x8E:   // DefineFunction2
    case 0x9B: { // DefineFunction
        SwfAvm1Object *fn = defineFunction(f, d, len, pc, op == 0x8E);
        if (!fn)
            return Flow::Abort;
        const QString name = fn->script->name;
        if (name.isEmpty()) {
            push(V::object(fn));
        } else if (f.activation) {
            f.activation->set(name, V::object(fn));
        } else if (SwfAvm1Object *t = frameTarget(f)) {
            setMember(V::object(t), name, V::object(fn));
        }
        break;
    }
    case 0x8F: { // Try
        if (len < 7) {
            fail(QStringLiteral("Try: truncated"));
            return Flow::Abort;
        }
        const int flags = quint8(d[0]);
        const int trySize = qFromLittleEndian<quint16>(d + 1);
        const int catchSize = qFromLittleEndian<quint16>(d + 3);
        const int finallySize = qFromLittleEndian<quint16>(d + 5);
        QString catchName;
        int catchRegister = -1;
        if (flags & 4)
            catchRegister = len > 7 ? quint8(d[7]) : 0;
        else
            catchName = text(d + 7, len - 7);
        const int tryStart = pc, catchStart = tryStart + trySize, finallyStart = catchStart + catchSize,
                  after = finallyStart + finallySize;
        if (after > f.size) {
            fail(QStringLiteral("Try: blocks beyond the end"));
            return Flow::Abort;
        }
        if (m_depth >= MaxCallDepth) {
            fail(QStringLiteral("Blocks nested more than %1 deep were stopped.").arg(MaxCallDepth));
            return Flow::Abort;
        }
        struct Nest {
            int &d;
            Nest(int &x) : d(++x) {}
            ~Nest() { --d; }
        } nest(m_depth);
        int p = tryStart;
        Flow flow = exec(f, tryStart, catchStart, p);
        if (flow == Flow::Abort)
            return flow;
        if (flow == Flow::Throw && (flags & 1)) {
            const V thrown = m_result;
            if (catchRegister >= 0) {
                if (catchRegister < f.regs.size())
                    f.regs[catchRegister] = thrown;
            } else if (f.activation) {
                f.activation->set(catchName, thrown);
            } else {
                assign(f, catchName, thrown);
            }
            p = catchStart;
            flow = exec(f, catchStart, finallyStart, p);
            if (flow == Flow::Abort)
                return flow;
        }
        const V carried = m_result;
        if (flags & 2) {
            int q = finallyStart;
            const Flow fin = exec(f, finallyStart, after, q);
            if (fin != Flow::Normal)
                return fin;
            m_result = carried;
        }
        if (flow != Flow::Normal)
            return flow;
        // The blocks end at their end or by a jump past them.
        pc = p >= tryStart && p < after ? after : p;
        break;
    }
    case 0x94: { // With
        if (len < 2) {
            fail(QStringLiteral("With: truncated"));
            return Flow::Abort;
        }
        const int size = qFromLittleEndian<quint16>(d);
        const V o = pop();
        if (pc + size > f.size) {
            fail(QStringLiteral("With: block beyond the end"));
            return Flow::Abort;
        }
        if (!o.isObject()) {
            pc += size;
            break;
        }
        if (m_depth >= MaxCallDepth) {
            fail(QStringLiteral("Blocks nested more than %1 deep were stopped.").arg(MaxCallDepth));
            return Flow::Abort;
        }
        f.scope.append(o.o);
        const qsizetype depth = f.scope.size();
        int p = pc;
        ++m_depth;
        const Flow flow = exec(f, pc, pc + size, p);
        --m_depth;
        f.scope.resize(depth - 1);
        if (flow != Flow::Normal)
            return flow;
        pc = p;
        break;
    }
    case 0x96:
        if (!doPush(f, d, len))
            return Flow::Abort;
        break;
    case 0x99:
    case 0x9D: { // Jump, If
        if (len < 2) {
            fail(QStringLiteral("Branch: truncated offset"));
            return Flow::Abort;
        }
        const int offset = qFromLittleEndian<qint16>(d);
        if (op == 0x9D && !toBool(pop()))
            break;
        const int to = pc + offset;
        if (to < 0 || to > f.size) {
            fail(QStringLiteral("Branch outside the actions"));
            return Flow::Abort;
        }
        pc = to;
        break;
    }
    case 0x9A: { // GetURL2
        const QString where = toString(pop()), url = toString(pop());
        const int flags = len >= 1 ? quint8(d[0]) : 0;
        if (url.startsWith(QLatin1String("FSCommand:"), Qt::CaseInsensitive))
            m_host.raiseCommand(url.mid(10), where);
        else if (!(flags & 0xC0)) // loading movies and variables is not offered
            m_host.openUrl(url, where);
        break;
    }
    case 0x9E: { // Call: runs a frame's actions where they are
        const QString frame = toString(pop());
        QString path, label = frame;
        const int colon = int(frame.lastIndexOf(u':'));
        if (colon >= 0) {
            path = frame.left(colon);
            label = frame.mid(colon + 1);
        }
        SwfAvm1Object *o = path.isEmpty() ? frameTarget(f) : resolveTarget(path, frameTarget(f));
        if (o && o->clip && o->clip->timeline()) {
            const int index = frameOf(o->clip, V::string(label));
            if (index >= 0 && index < o->clip->timeline()->frames.size()) {
                QVector<QByteArray> lists;
                for (const auto &tag : o->clip->timeline()->frames[index])
                    if (tag.kind == SwfControlTag::DoAction)
                        lists << tag.actions;
                for (const QByteArray &code : lists) {
                    if (m_depth >= MaxCallDepth) {
                        fail(QStringLiteral("Calls nested more than %1 deep were stopped.").arg(MaxCallDepth));
                        break;
                    }
                    Frame nf;
                    nf.base = code.constData();
                    nf.size = int(code.size());
                    nf.regs.resize(4);
                    nf.scope = {m_global, o};
                    nf.targetSlot = 1;
                    nf.target = nf.original = o;
                    nf.self = V::object(o);
                    nf.stackBase = int(m_stack.size());
                    Frame *outer = m_frame;
                    m_frame = &nf;
                    ++m_depth;
                    int p = 0;
                    exec(nf, 0, nf.size, p);
                    --m_depth;
                    m_frame = outer;
                    m_stack.resize(qMin(m_stack.size(), qsizetype(nf.stackBase)));
                    if (m_unwind || m_aborted)
                        break;
                }
            }
        }
        break;
    }
    case 0x9F: { // GotoFrame2
        if (len < 1) {
            fail(QStringLiteral("GotoFrame2: truncated"));
            return Flow::Abort;
        }
        const int flags = quint8(d[0]);
        const int bias = (flags & 2) && len >= 3 ? qFromLittleEndian<quint16>(d + 1) : 0;
        const V fv = pop();
        SwfTimelineInstance *t = target;
        V frameValue = fv;
        if (fv.type == V::String) {
            const int colon = int(fv.s.lastIndexOf(u':'));
            if (colon >= 0) { // "path:frame"
                SwfAvm1Object *o = resolveTarget(fv.s.left(colon), frameTarget(f));
                t = o ? o->clip : nullptr;
                frameValue = V::string(fv.s.mid(colon + 1));
            }
        }
        if (!t)
            break;
        int frame = frameOf(t, frameValue);
        if (frame >= 0) {
            frame += bias;
            gotoFrame(t, frame, flags & 1);
        }
        break;
    }
    default:
        break; // unknown actions are skipped by their length
    }
    Q_UNUSED(end)
    return Flow::Normal;
}

} // namespace vantor

namespace vantor {

// --- clips ---

QString SwfAvm1::targetPath(SwfTimelineInstance *clip, bool slash) const
{
    QStringList names;
    for (SwfTimelineInstance *c = clip; c && c->parent && names.size() < 64; c = c->parent)
        names.prepend(c->owner ? c->owner->name : QString());
    if (slash)
        return u'/' + names.join(u'/');
    names.prepend(QStringLiteral("_level0"));
    return names.join(u'.');
}

QTransform SwfAvm1::worldMatrix(SwfTimelineInstance *clip) const
{
    QTransform m;
    for (SwfTimelineInstance *c = clip; c && c->owner; c = c->parent)
        m = m * c->owner->matrix;
    return m;
}

QRectF SwfAvm1::localBounds(SwfTimelineInstance *clip, int nesting) const
{
    QRectF r;
    if (!clip || nesting > SwfInstanceBudget::MaxNesting)
        return r;
    for (const auto &[depth, item] : clip->items) {
        if (!item.character)
            continue;
        QRectF b;
        switch (item.character->kind) {
        case SwfCharacter::Shape:
            b = static_cast<const SwfShapeChar *>(item.character)->shape.bounds;
            break;
        case SwfCharacter::Text:
            b = static_cast<const SwfTextChar *>(item.character)->bounds;
            break;
        case SwfCharacter::EditText:
            b = static_cast<const SwfEditTextChar *>(item.character)->bounds;
            break;
        case SwfCharacter::Morph:
            b = static_cast<const SwfMorphChar *>(item.character)->startBounds;
            break;
        default:
            b = localBounds(item.children.get(), nesting + 1);
            break;
        }
        if (!b.isNull())
            r = r.isNull() ? item.matrix.mapRect(b) : r.united(item.matrix.mapRect(b));
    }
    return r;
}

QRectF SwfAvm1::clipBounds(SwfTimelineInstance *clip) const
{
    const QRectF b = localBounds(clip, 0);
    return clip && clip->owner ? clip->owner->matrix.mapRect(b) : b;
}

SwfAvm1Value SwfAvm1::clipProperty(SwfTimelineInstance *clip, int index)
{
    using V = SwfAvm1Value;
    SwfDisplayItem *item = clip ? clip->owner : nullptr;
    const QTransform m = item ? item->matrix : QTransform();
    switch (index) {
    case 0:
        return V::number(m.dx() / 20);
    case 1:
        return V::number(m.dy() / 20);
    case 2:
        return V::number(std::hypot(m.m11(), m.m12()) * 100);
    case 3:
        return V::number(std::hypot(m.m21(), m.m22()) * 100);
    case 4:
        return V::number(clip->currentFrame() + 1);
    case 5:
    case 12:
        return V::number(clip->frameCount());
    case 6:
        return V::number(item ? item->cx.mult[3] * 100 : 100);
    case 7:
        return m_version < 5 ? V::number(item && !item->visible ? 0 : 1) : V::boolean(!item || item->visible);
    case 8:
        return V::number(clipBounds(clip).width() / 20);
    case 9:
        return V::number(clipBounds(clip).height() / 20);
    case 10:
        return V::number(std::atan2(m.m12(), m.m11()) * 180 / M_PI);
    case 11:
        return V::string(targetPath(clip, true));
    case 13:
        return V::string(item ? item->name : QString());
    case 14:
    case 15:
        return V::string(QString());
    case 16:
        return V::number(1);
    case 17:
        return V::boolean(true);
    case 18:
        return V::number(5);
    case 19:
        return V::string(QStringLiteral("HIGH"));
    case 20:
    case 21: {
        const QPointF p = worldMatrix(clip).inverted().map(m_host.mouse());
        return V::number(std::round((index == 20 ? p.x() : p.y()) / 20));
    }
    default:
        return {};
    }
}

void SwfAvm1::setClipProperty(SwfTimelineInstance *clip, int index, const SwfAvm1Value &value)
{
    SwfDisplayItem *item = clip ? clip->owner : nullptr;
    if (!item)
        return; // the root stays where the stage is
    const double n = toNumber(value);
    QTransform &m = item->matrix;
    double sx = std::hypot(m.m11(), m.m12()), sy = std::hypot(m.m21(), m.m22());
    if (m.determinant() < 0)
        sy = -sy;
    double rot = std::atan2(m.m12(), m.m11());
    auto rebuild = [&] {
        m = QTransform(sx * std::cos(rot), sx * std::sin(rot), -sy * std::sin(rot), sy * std::cos(rot), m.dx(), m.dy());
    };
    switch (index) {
    case 0:
    case 1:
        if (!std::isnan(n))
            m = QTransform(m.m11(), m.m12(), m.m21(), m.m22(), index == 0 ? n * 20 : m.dx(),
                           index == 1 ? n * 20 : m.dy());
        break;
    case 2:
    case 3:
        if (std::isnan(n))
            break;
        (index == 2 ? sx : sy) = n / 100 * (index == 3 && sy < 0 ? -1 : 1);
        rebuild();
        break;
    case 6:
        if (!std::isnan(n))
            item->cx.mult[3] = n / 100;
        break;
    case 7:
        item->visible = toBool(value);
        break;
    case 8:
    case 9: {
        const QRectF b = clipBounds(clip);
        const double now = index == 8 ? b.width() : b.height();
        if (std::isnan(n) || now <= 0)
            break;
        (index == 8 ? sx : sy) *= n * 20 / now;
        rebuild();
        break;
    }
    case 10:
        if (!std::isnan(n)) {
            rot = n * M_PI / 180;
            rebuild();
        }
        break;
    case 13:
        item->name = toString(value);
        break;
    default:
        break; // read-only or the player's own
    }
}

void SwfAvm1::gotoFrame(SwfTimelineInstance *clip, int frame, bool play)
{
    if (!clip || !clip->timeline())
        return;
    clip->gotoFrame(qBound(0, frame, clip->frameCount() - 1));
    m_host.setPlaying(*clip, play);
}

int SwfAvm1::frameOf(SwfTimelineInstance *clip, const SwfAvm1Value &frame)
{
    if (!clip || !clip->timeline())
        return -1;
    if (frame.type == SwfAvm1Value::String && std::isnan(SwfAvm1Value::parseNumber(frame.s, 7))) {
        const auto &labels = clip->timeline()->labels;
        const auto it = labels.constFind(frame.s);
        if (it != labels.cend())
            return it.value();
        for (auto l = labels.cbegin(); l != labels.cend(); ++l) // labels are case-blind
            if (l.key().compare(frame.s, Qt::CaseInsensitive) == 0)
                return l.value();
        return -1;
    }
    const double n = toNumber(frame);
    if (std::isnan(n) || n < 1 || n > 65536)
        return -1;
    return int(n) - 1; // 1-based in scripts
}

void SwfAvm1::startDrag(SwfAvm1Object *clip, bool lockCenter, const QRectF &constraint)
{
    if (!clip || !clip->clip || !clip->clip->owner)
        return;
    m_drag = clip;
    m_dragLock = lockCenter;
    m_dragLimit = constraint;
    const QTransform parent = worldMatrix(clip->clip->parent);
    const QPointF mouse = parent.inverted().map(m_host.mouse());
    const QTransform &m = clip->clip->owner->matrix;
    m_dragOffset = lockCenter ? QPointF() : QPointF(m.dx(), m.dy()) - mouse;
}

void SwfAvm1::pointerMoved(const QPointF &stage)
{
    if (!m_drag || !m_drag->clip || !m_drag->clip->owner)
        return;
    const QTransform parent = worldMatrix(m_drag->clip->parent);
    QPointF p = parent.inverted().map(stage) + m_dragOffset;
    if (!m_dragLimit.isNull()) {
        p.setX(qBound(m_dragLimit.left(), p.x(), m_dragLimit.right()));
        p.setY(qBound(m_dragLimit.top(), p.y(), m_dragLimit.bottom()));
    }
    QTransform &m = m_drag->clip->owner->matrix;
    m = QTransform(m.m11(), m.m12(), m.m21(), m.m22(), p.x(), p.y());
}

} // namespace vantor

namespace vantor {

QVector<QByteArray> SwfAvm1::clipEventActions(const QByteArray &clipActions, int version, quint32 event)
{
    QVector<QByteArray> out;
    const char *p = clipActions.constData();
    const int size = int(clipActions.size());
    const int flagBytes = version <= 5 ? 2 : 4;
    int i = 2 + flagBytes; // reserved, all event flags
    auto flags = [&](int at) -> quint32 {
        return flagBytes == 2 ? qFromLittleEndian<quint16>(p + at) : qFromLittleEndian<quint32>(p + at);
    };
    while (i + flagBytes <= size) {
        const quint32 f = flags(i);
        i += flagBytes;
        if (f == 0 || i + 4 > size)
            break;
        const quint32 length = qFromLittleEndian<quint32>(p + i);
        i += 4;
        if (length > quint32(size - i))
            break;
        int start = i, n = int(length);
        if ((f & 0x20000) && n > 0) { // key press: its key code first
            ++start;
            --n;
        }
        if (f & event)
            out << QByteArray(p + start, n);
        i += int(length);
    }
    return out;
}

QVector<QByteArray> SwfAvm1::buttonActions(const QByteArray &actions, bool conditions, int condition, int key)
{
    QVector<QByteArray> out;
    if (!conditions) {
        if (key)
            return out;
        if (condition & 0x0008) // release
            out << actions;
        return out;
    }
    const char *p = actions.constData();
    const int size = int(actions.size());
    int i = 0;
    while (i + 4 <= size) {
        const int next = qFromLittleEndian<quint16>(p + i);
        const int cond = qFromLittleEndian<quint16>(p + i + 2);
        const int end = next == 0 ? size : qMin(size, i + next);
        if (end < i + 4)
            break;
        if (key ? ((cond >> 9) & 0x7F) == key : (cond & condition & 0x01FF) != 0)
            out << QByteArray(p + i + 4, end - i - 4);
        if (next == 0)
            break;
        i += next;
    }
    return out;
}

} // namespace vantor
