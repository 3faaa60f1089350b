// Names through the scope chain, target paths ("/a/b:v", "_root.a.v") and tellTarget.
#include "player/SwfAvm1.h"

#include "player/SwfAvm1Frame.h"
#include "player/SwfDisplayList.h"

#include <QRegularExpression>
#include <algorithm>

namespace vantor {

using namespace avm1detail;

namespace {
// Movies before SWF 5 name clips by slash paths alone.
constexpr int FirstDotPathVersion = 5;
} // namespace

void SwfAvm1::setTarget(Frame &f, SwfAvm1Object *o)
{
    // A target that is no clip leaves timeline actions with nothing to act
    // on, while names are looked up on the root.
    if (o && o->kind != SwfAvm1Object::Clip)
        o = nullptr;
    f.target = o;
    f.targetLost = !o;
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
    // Where `this` is kept in a register or suppressed, the name written
    // exactly so answers the calling code's `this`; in another case it is
    // no name there.
    if (f.preloads & ThisInRegister) {
        if (name == QLatin1String("this"))
            return f.namedThis;
    } else if (is("this")) {
        return f.self;
    }
    if (is("_root")) {
        SwfAvm1Object *base = f.original ? f.original : f.target;
        return SwfAvm1Value::object(clipObject(rootOf(base ? base->clip : nullptr)));
    }
    if (const int level = levelNumber(name); level >= 0) {
        SwfTimelineInstance *clip = levelClip(level);
        return clip ? SwfAvm1Value::object(clipObject(clip)) : SwfAvm1Value();
    }
    if (is("_global")) // SWF 5 has no _global
        return m_version < FirstVersionWithGlobal ? SwfAvm1Value() : SwfAvm1Value::object(m_global);
    if (is("super") && !(f.preloads & SuperInRegister)) {
        SwfAvm1Object *s = superOf(f); // none outside a function: undefined, as any unset name
        return s ? SwfAvm1Value::object(s) : SwfAvm1Value();
    }
    found = false;
    return {};
}

bool SwfAvm1::splitPath(const QString &name, QString &target, QString &var) const
{
    // The rightmost colon or dot parts the path from the variable's name,
    // slashes or not before it ("a/b.c", "a.b:c", "a:b.c"); a dot needs a
    // name on each side. SWF 4 names have no dots.
    const int colon = int(name.lastIndexOf(u':'));
    int dot = m_version < FirstDotPathVersion ? -1 : int(name.lastIndexOf(u'.'));
    if (dot == 0 || dot == name.size() - 1)
        dot = -1;
    const int at = std::max(colon, dot);
    if (at < 0)
        return false;
    target = name.left(at);
    var = name.mid(at + 1);
    return true;
}

SwfAvm1Value SwfAvm1::resolvePath(Frame &f, const QString &path)
{
    if (m_version < FirstDotPathVersion) {
        // ":v" names no timeline in SWF 4.
        SwfAvm1Object *clip = path.isEmpty() ? nullptr : resolveTarget(path, frameTarget(f));
        return clip ? SwfAvm1Value::object(clip) : SwfAvm1Value();
    }
    // The first step of a relative dot path is a variable ("obj.a", "mc.x").
    if (!path.startsWith(u'/') && !path.contains(u'/')) {
        const QStringList parts = path.split(u'.');
        SwfAvm1Value v = lookup(f, parts[0]);
        for (int i = 1; i < parts.size() && v.isObject(); ++i)
            v = parts[i] == QLatin1String("..") ? getMember(v, QStringLiteral("_parent")) : pathStep(v, parts[i]);
        return parts.size() > 1 && !v.isObject() && parts.size() > 1 ? SwfAvm1Value() : v;
    }
    SwfAvm1Object *clip = resolveTarget(path, frameTarget(f));
    return clip ? SwfAvm1Value::object(clip) : SwfAvm1Value();
}

SwfAvm1Object *SwfAvm1::runningTarget()
{
    SwfAvm1Object *t = m_frame ? frameTarget(*m_frame) : nullptr;
    return t ? t : clipObject(&m_root);
}

SwfAvm1Object *SwfAvm1::resolveTarget(const QString &path, SwfAvm1Object *from)
{
    if (!from)
        from = clipObject(&m_root);
    if (path.isEmpty())
        return from;
    if (m_version < FirstDotPathVersion)
        return resolveSlashTarget(path, from);
    SwfAvm1Object *cur = from;
    QString rest = path;
    // A colon parts names as a slash does ("_level0:mc"); leading ones are
    // skipped and a run of them counts once.
    if (rest.contains(u':')) {
        static const QRegularExpression colons(QStringLiteral(":+"));
        qsizetype lead = 0;
        while (lead < rest.size() && rest.at(lead) == u':')
            ++lead;
        rest = rest.mid(lead).replace(colons, QStringLiteral("/"));
    }
    if (rest.startsWith(u'/')) {
        cur = clipObject(rootOf(cur->clip));
        rest = rest.mid(1);
    }
    const Qt::CaseSensitivity cs = m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QStringList tokens = rest.split(u'/');
    for (qsizetype t = 0; t < tokens.size(); ++t) {
        const QString &token = tokens[t];
        if (token.isEmpty()) {
            if (t + 1 < tokens.size())
                return nullptr; // "//": an empty name between slashes names no clip
            continue;
        }
        const QStringList segs = token == QLatin1String("..") ? QStringList{token} : token.split(u'.');
        for (const QString &seg : segs) {
            if (!cur)
                return nullptr;
            if (seg.isEmpty() || seg == QLatin1String("."))
                continue;
            if (seg == QLatin1String("..") || seg.compare(QLatin1String("_parent"), cs) == 0) {
                cur = cur->clip ? clipObject(parentClip(cur->clip)) : nullptr;
            } else if (seg.compare(QLatin1String("_root"), cs) == 0) {
                cur = clipObject(rootOf(cur->clip));
            } else if (const int level = levelNumber(seg); level >= 0) {
                cur = clipObject(levelClip(level));
            } else if (seg.compare(QLatin1String("this"), cs) == 0) {
                // stays
            } else {
                const SwfAvm1Value v = pathStep(SwfAvm1Value::object(cur), seg);
                cur = v.isObject() ? v.o : nullptr;
            }
        }
    }
    return cur;
}

SwfAvm1Value SwfAvm1::pathStep(const SwfAvm1Value &from, const QString &name)
{
    // A step of a target path looks among a clip's children before its
    // variables, where a member read looks at its variables first.
    if (from.isObject() && from.o->kind == SwfAvm1Object::Clip && from.o->clip)
        if (SwfTimelineInstance *child = childClip(from.o->clip, name))
            return SwfAvm1Value::object(clipObject(child));
    return getMember(from, name);
}

bool SwfAvm1::isDottedNames(const QString &path)
{
    return !path.isEmpty() && !path.contains(u'/') && !path.contains(u':') && !path.startsWith(u'.');
}

SwfAvm1Value SwfAvm1::variableThroughScopes(Frame &f, const QString &path, const QString &var, bool &reached)
{
    // "o.k": the o of each scope that has one is asked in turn, the
    // innermost first, until one holds k; an o that lacks it passes the
    // name on. When some o was an object and none held k, the variable is
    // undefined (reached); when none was, the caller reads the path itself.
    reached = false;
    const QStringList parts = path.split(u'.');
    bool special = false;
    specialName(f, parts[0], special);
    if (special)
        return {};
    for (int i = int(f.scope.size()) - 1; i >= 0; --i) {
        SwfAvm1Object *s = f.scope[i];
        if (!hasMember(s, parts[0]))
            continue;
        SwfAvm1Value v = getMember(SwfAvm1Value::object(s), parts[0]);
        for (int j = 1; j < parts.size() && v.isObject(); ++j)
            v = parts[j] == QLatin1String("..") ? getMember(v, QStringLiteral("_parent")) : pathStep(v, parts[j]);
        if (!v.isObject())
            continue;
        reached = true;
        if (hasMember(v.o, var))
            return getMember(v, var);
    }
    return {};
}

SwfAvm1Object *SwfAvm1::slashPathThroughScopes(Frame &f, const QString &path)
{
    // A slash path is tried from each entry of the scope chain, the
    // innermost first (a function's locals, a with block's object, the
    // timeline, _global); SWF 4 paths start at the timeline alone.
    if (m_version < FirstDotPathVersion)
        return resolveTarget(path, frameTarget(f));
    for (int i = int(f.scope.size()) - 1; i >= 0; --i) {
        SwfAvm1Object *from = f.scope[i];
        if (from->kind == SwfAvm1Object::Clip && !from->clip)
            continue;
        if (SwfAvm1Object *clip = resolveTarget(path, from))
            return clip;
    }
    return nullptr;
}

SwfAvm1Object *SwfAvm1::resolveSlashTarget(const QString &path, SwfAvm1Object *from)
{
    SwfTimelineInstance *cur = from->clip;
    QString rest = path;
    if (rest.startsWith(u'/')) {
        cur = rootOf(cur);
        rest = rest.mid(1);
    } else if (const int level = slashPathLevel(rest); level >= 0) {
        // "_level0", "_flash0": the digits name the level, whatever follows
        // them up to the first slash.
        cur = levelClip(level);
        const int slash = int(rest.indexOf(u'/'));
        rest = slash < 0 ? QString() : rest.mid(slash + 1);
    }
    const QStringList tokens = rest.split(u'/');
    for (qsizetype t = 0; t < tokens.size() && cur; ++t) {
        const QString &token = tokens[t];
        if (token.isEmpty()) {
            if (t + 1 < tokens.size())
                return nullptr; // "//": an empty name between slashes names no clip
        } else if (token == QLatin1String("..")) {
            cur = parentClip(cur);
        } else {
            cur = childClip(cur, token);
        }
    }
    return cur ? clipObject(cur) : nullptr;
}

int SwfAvm1::slashPathLevel(const QString &path)
{
    constexpr int PrefixLength = 6; // "_level", "_flash"
    constexpr int MaxDigits = 5;
    if (!path.startsWith(QLatin1String("_level"), Qt::CaseInsensitive)
        && !path.startsWith(QLatin1String("_flash"), Qt::CaseInsensitive))
        return -1;
    int digits = 0;
    while (PrefixLength + digits < path.size() && digits < MaxDigits && path[PrefixLength + digits].isDigit()
           && path[PrefixLength + digits].unicode() < 0x80)
        ++digits;
    return digits > 0 ? levelNumber(QStringLiteral("_level") + path.mid(PrefixLength, digits)) : -1;
}

SwfAvm1Object *SwfAvm1::findScope(Frame &f, const QString &name)
{
    for (int i = int(f.scope.size()) - 1; i >= 0; --i)
        if (hasMember(f.scope[i], name))
            return f.scope[i];
    return nullptr;
}

SwfAvm1Object *SwfAvm1::assignedScope(Frame &f, const QString &name)
{
    // The search stops at the timeline (the chain's second entry, after
    // _global): a variable of _global is set only through _global, and a
    // name the timeline lacks is made there. A name an object further in
    // holds read-only is passed over as if it were not there.
    constexpr int TimelineSlot = 1;
    if (f.scope.size() <= TimelineSlot)
        return findScope(f, name);
    for (int i = int(f.scope.size()) - 1; i > TimelineSlot; --i) {
        SwfAvm1Object *s = f.scope[i];
        if (!hasMember(s, name))
            continue;
        const SwfAvm1Object::Property *own = s->find(name);
        const bool readOnly = own && ((own->flags & SwfAvm1Object::ReadOnly) || (own->getter && !own->setter));
        if (!readOnly)
            return s;
    }
    return f.scope[TimelineSlot];
}

SwfAvm1Value SwfAvm1::lookup(Frame &f, const QString &name)
{
    QString target, var;
    if (splitPath(name, target, var)) {
        const bool own = target.isEmpty() && m_version >= FirstDotPathVersion; // ":v" reads nothing in SWF 4
        if (!own && m_version >= FirstDotPathVersion && isDottedNames(target)) {
            bool reached = false;
            const SwfAvm1Value v = variableThroughScopes(f, target, var, reached);
            if (reached)
                return v;
        }
        const SwfAvm1Value t = own ? SwfAvm1Value::object(frameTarget(f)) : resolvePath(f, target);
        return t.isObject() ? getMember(t, var) : SwfAvm1Value();
    }
    if (name.contains(u'/')) {
        // A path that names nothing from any scope is the name of a variable
        // (set("a/b", v) makes one).
        if (SwfAvm1Object *clip = slashPathThroughScopes(f, name))
            return SwfAvm1Value::object(clip);
    }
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
    if (name == QLatin1String("this")) { // the running code's `this` itself is replaced
        f.self = value;
        return;
    }
    QString target, var;
    if (splitPath(name, target, var)) {
        const SwfAvm1Value t = target.isEmpty() ? SwfAvm1Value::object(frameTarget(f)) : resolvePath(f, target);
        if (t.isObject())
            setMember(t, var, value);
        return;
    }
    SwfAvm1Object *o = assignedScope(f, name);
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

} // namespace vantor
