// Calling functions (the movie's own and built-ins), constructing with new, super, and defining functions.
#include "player/SwfAvm1.h"

#include "player/SwfAvm1Frame.h"

#include "player/SwfDisplayList.h"
#include "player/SwfAvm1StopTexts.h"

#include <QtEndian>

namespace vantor {

using namespace avm1detail;

SwfAvm1Value SwfAvm1::call(const SwfAvm1Value &function, const SwfAvm1Value &self, const QVector<SwfAvm1Value> &args,
                           ThisRule rule)
{
    if (!function.isObject() || !function.o->isCallable())
        return {};
    SwfAvm1Object *target = m_frame ? m_frame->target : clipObject(&m_root);
    return callFunction(function.o, self, args, target, {false, rule, nullptr});
}

SwfAvm1Value SwfAvm1::callFound(const SwfAvm1Value &fn, const SwfAvm1Value &self, const QVector<SwfAvm1Value> &args,
                                SwfAvm1Object *home)
{
    if (!fn.isObject() || !fn.o->isCallable())
        return {};
    SwfAvm1Object *target = m_frame ? m_frame->target : clipObject(&m_root);
    return callFunction(fn.o, self, args, target, {false, ThisRule::Timeline, home});
}

bool SwfAvm1::scriptConstructing() const
{
    return m_frame && m_frame->constructing;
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
        abort(avm1stop::tooManyObjects());
        return {};
    }
    const SwfAvm1Value proto = getMember(ctor, QStringLiteral("prototype"));
    SwfAvm1Object *o = m_heap.make(ctor.o->instanceKind, proto.isObject() ? proto.o : objectProto);
    o->set(QStringLiteral("__constructor__"), ctor, SwfAvm1Object::DontEnum);
    // Up to SWF 6 an instance holds its constructor as its own member too.
    constexpr int FirstVersionWithoutOwnConstructor = 7;
    if (m_version < FirstVersionWithoutOwnConstructor)
        o->set(QStringLiteral("constructor"), ctor, SwfAvm1Object::DontEnum);
    const SwfAvm1Value self = SwfAvm1Value::object(o);
    SwfAvm1Object *target = m_frame ? m_frame->target : clipObject(&m_root);
    const SwfAvm1Value r = callFunction(ctor.o, self, args, target, {true, ThisRule::Timeline, o->proto});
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
    // A clip's handler is called as by code of the clip's own movie.
    const int outerVersion = clip->kind == SwfAvm1Object::Clip && clip->clip ? useVersion(clip->clip->movie().version)
                                                                             : m_version;
    callFunction(f.o, self, args, clip, CallSite());
    useVersion(outerVersion);
    m_unwind = false;
}

void SwfAvm1::announceClip(SwfAvm1Object *clip)
{
    callHandler(clip, QStringLiteral("onConstruct"));
    if (!m_throwing)
        return;
    m_throwing = false;
    const QString thrown = toString(m_result);
    m_throwing = false; // a toString that throws too is not carried on
    m_host.raiseCommand(QStringLiteral("CorvixTrace"), QStringLiteral("Warning: Uncaught exception, ") + thrown);
}

SwfAvm1Object *SwfAvm1::holderOf(SwfAvm1Object *o, const QString &name)
{
    for (int n = 0; o && n < MaxChain; o = o->proto, ++n)
        if (const SwfAvm1Object::Property *p = o->find(name); p && visibleIn(p->flags, m_version))
            return o;
    return nullptr;
}

SwfAvm1Object *SwfAvm1::superOf(Frame &f)
{
    // super looks members up above the object the running function was found
    // on; where the call did not say, the prototype holding the function.
    if (!f.self.isObject() || !f.callee)
        return nullptr;
    SwfAvm1Object *home = f.home;
    int n = 0;
    for (SwfAvm1Object *p = f.self.o->proto; p && !home && n < MaxChain; p = p->proto, ++n)
        for (const auto &prop : p->properties())
            if ((prop.value.o == f.callee && prop.name != QLatin1String("__constructor__")
                 && prop.name != QLatin1String("constructor")) // a subclass's link to its base is no method
                || prop.getter == f.callee || prop.setter == f.callee) {
                home = p;
                break;
            }
    if (!home) { // a constructor: its own prototype, where the self's chain passes it
        const SwfAvm1Object::Property *own = f.callee->find(QStringLiteral("prototype"));
        n = 0;
        for (SwfAvm1Object *p = f.self.o->proto; p && !home && own && own->value.isObject() && n < MaxChain;
             p = p->proto, ++n)
            if (p == own->value.o)
                home = p;
    }
    if (!home)
        home = f.self.o->proto;
    if (!home)
        return nullptr;
    SwfAvm1Object *s = m_heap.make(SwfAvm1Object::Plain, home->proto);
    s->isSuper = true;
    s->primitive = f.self;
    int depth = 1;
    SwfAvm1Object *p = f.self.o->proto;
    for (; p && p != home && depth < MaxChain; p = p->proto)
        ++depth;
    s->superDepth = p == home ? depth : 0; // a home off the chain stays where it is
    settleSuper(s, home);
    return s;
}

void SwfAvm1::refreshSuper(SwfAvm1Object *s)
{
    if (!s || !s->isSuper || !s->primitive.isObject() || s->superDepth <= 0)
        return;
    SwfAvm1Object *home = s->primitive.o;
    for (int k = 0; k < s->superDepth && home; ++k)
        home = home->proto;
    if (home)
        settleSuper(s, home);
}

void SwfAvm1::settleSuper(SwfAvm1Object *s, SwfAvm1Object *home)
{
    // Above the home: its prototype, and the constructor it names (or its prototype's).
    s->proto = home->proto;
    const SwfAvm1Object::Property *c = home->find(QStringLiteral("__constructor__"));
    if (!c && home->proto)
        c = home->proto->find(QStringLiteral("constructor"));
    if (c)
        s->set(QStringLiteral("__constructor__"), c->value, SwfAvm1Object::DontEnum);
    else
        s->remove(QStringLiteral("__constructor__"));
}

SwfAvm1Object *SwfAvm1::openTimeline(const SwfAvm1Value &self, SwfAvm1Object *target)
{
    // The clip a function is called on as a method, else the caller's.
    return self.isObject() && self.o->kind == SwfAvm1Object::Clip && self.o->clip ? self.o : target;
}

void SwfAvm1::placeCall(Frame &f, const SwfAvm1Function &s, const SwfAvm1Value &self, SwfAvm1Object *target,
                        bool closure)
{
    if (closure) {
        // Called from SWF 6 code a function sees the scope chain it was
        // defined in and acts on the timeline that defined it, while that
        // is there.
        f.scope = s.scope;
        if (s.definedOn && s.definedOn->kind == SwfAvm1Object::Clip && s.definedOn->clip)
            target = s.definedOn;
    } else {
        // Called from SWF 5 code it closes over nothing: it sees _global
        // and one timeline.
        target = openTimeline(self, target);
        f.scope = {m_global, target ? target : clipObject(&m_root)};
    }
    f.target = target ? target : clipObject(&m_root);
    f.original = f.target;
    f.originalHere = f.original->clip && !f.original->clip->leaving();
    f.activation = m_heap.make(SwfAvm1Object::Plain, nullptr);
    f.scope.append(f.activation);
}

SwfAvm1Value SwfAvm1::callFunction(SwfAvm1Object *fn, const SwfAvm1Value &self, const QVector<SwfAvm1Value> &args,
                                   SwfAvm1Object *target, const CallSite &site)
{
    const bool constructing = site.constructing;
    const ThisRule rule = site.rule;
    if (m_aborted || m_unwind)
        return {};
    if (m_depth >= MaxCallDepth) {
        fail(avm1stop::callsTooDeep(MaxCallDepth));
        return {};
    }
    ++m_depth;
    SwfAvm1Value result;
    if (fn->native) {
        // A built-in called as a plain function acts on the current timeline.
        const bool timeline = self.isNil() && target && rule != ThisRule::AsGiven;
        const bool was = std::exchange(m_constructing, constructing);
        result = fn->native(*this, timeline ? SwfAvm1Value::object(target) : self, args);
        m_constructing = was;
    } else if (fn->script) {
        const SwfAvm1Function &s = *fn->script;
        // The calling code's version decides: from SWF 6 the function is a
        // closure and keeps the version of the movie that defined it (and
        // that side's built-ins); from SWF 5 code it is none and takes the
        // version of the movie of the timeline it opens. Functions came with
        // SWF 5, so one of a SWF 4 movie runs by SWF 5's rules.
        constexpr int FirstVersionWithFunctions = 5, FirstVersionWithClosures = 6;
        const bool closure = m_version >= FirstVersionWithClosures;
        const SwfAvm1Object *opened = closure ? nullptr : openTimeline(self, target);
        const int own = closure ? (s.version ? s.version : m_version)
                        : opened && opened->clip ? opened->clip->movie().version
                                                 : m_root.movie().version;
        const int outerVersion = useVersion(qMax(own, FirstVersionWithFunctions));
        Frame f;
        f.base = s.code.constData();
        f.size = int(s.code.size());
        f.pool = s.pool;
        f.ownRegisters = s.function2 && s.registerCount > 0;
        f.regs.resize(f.ownRegisters ? s.registerCount : 0);
        placeCall(f, s, self, target, closure);
        // A function called with no `this` sees its timeline; call and apply
        // with none hand it _global.
        f.self = !self.isNil() || rule == ThisRule::AsGiven ? self
                 : rule == ThisRule::Global                  ? SwfAvm1Value::object(m_global)
                                                             : SwfAvm1Value::object(f.target);
        f.constructing = constructing;
        f.home = site.home;
        f.callee = fn;
        f.stackBase = int(m_stack.size());
        SwfAvm1Object *arguments = newArray(args);
        arguments->set(QStringLiteral("callee"), SwfAvm1Value::object(fn), SwfAvm1Object::DontEnum);
        Frame *outer = m_frame;
        // The function whose code made the call; null from a timeline's code.
        arguments->set(QStringLiteral("caller"),
                       outer && outer->callee ? SwfAvm1Value::object(outer->callee) : SwfAvm1Value::null(),
                       SwfAvm1Object::DontEnum);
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
            // `this` or `super` both preloaded and suppressed leave their
            // register undefined; arguments so flagged is preloaded.
            constexpr int PreloadThis = 0x01, SuppressThis = 0x02, PreloadSuper = 0x10, SuppressSuper = 0x20;
            auto unlessSuppressed = [&](int suppressFlag, const SwfAvm1Value &v) {
                return s.flags & suppressFlag ? SwfAvm1Value() : v;
            };
            preload(PreloadThis, SuppressThis, [&] { return unlessSuppressed(SuppressThis, f.self); }, QString());
            preload(0x04, 0x08, [&] { return SwfAvm1Value::object(arguments); }, QStringLiteral("arguments"));
            preload(PreloadSuper, SuppressSuper, [&] {
                SwfAvm1Object *zuper = superOf(f);
                return unlessSuppressed(SuppressSuper, zuper ? SwfAvm1Value::object(zuper) : SwfAvm1Value());
            }, QString());
            // A function that keeps `this` in a register or goes without it
            // answers the name with the calling code's `this`.
            if (s.flags & (PreloadThis | SuppressThis))
                f.namedThis = outer ? outer->self : f.self;
            preload(0x40, 0, [&] { return SwfAvm1Value::object(clipObject(rootOf(f.target ? f.target->clip : nullptr))); }, QString());
            // _parent takes a register only where there is a parent.
            SwfTimelineInstance *c = f.target ? f.target->clip : nullptr;
            if (SwfTimelineInstance *up = parentClip(c))
                preload(0x80, 0, [&] { return SwfAvm1Value::object(clipObject(up)); }, QString());
            preload(0x100, 0, [&] { return SwfAvm1Value::object(m_global); }, QString());
            for (int i = 0; i < s.params.size(); ++i) {
                const SwfAvm1Value a = i < args.size() ? args[i] : SwfAvm1Value();
                // A parameter given a register past the function's own is dropped.
                const int reg = s.paramRegisters.value(i);
                if (reg > 0) {
                    if (reg < f.regs.size())
                        f.regs[reg] = a;
                } else {
                    f.activation->set(s.params[i], a);
                }
            }
        } else {
            f.activation->set(QStringLiteral("arguments"), SwfAvm1Value::object(arguments));
            for (int i = 0; i < s.params.size(); ++i)
                f.activation->set(s.params[i], i < args.size() ? args[i] : SwfAvm1Value());
        }
        int pc = 0;
        const bool was = std::exchange(m_constructing, false);
        const Flow flow = exec(f, 0, f.size, pc);
        m_constructing = was;
        useVersion(outerVersion);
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
        fail(avm1stop::truncated(QStringLiteral("DefineFunction")));
        return nullptr;
    }
    if (function2) {
        if (i + 3 > len) {
            fail(avm1stop::truncated(QStringLiteral("DefineFunction2")));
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
                fail(avm1stop::truncated(QStringLiteral("DefineFunction2")));
                return nullptr;
            }
            reg = quint8(d[i++]);
        }
        QString name;
        if (!str(name)) {
            fail(avm1stop::truncated(QStringLiteral("DefineFunction")));
            return nullptr;
        }
        fn->params << name;
        fn->paramRegisters << reg;
    }
    int codeSize = 0;
    if (!u16(codeSize)) {
        fail(avm1stop::truncated(QStringLiteral("DefineFunction")));
        return nullptr;
    }
    if (codeSize > f.size - pc) {
        fail(avm1stop::beyondTheEnd(QStringLiteral("DefineFunction")));
        return nullptr;
    }
    fn->code = QByteArray(f.base + pc, codeSize);
    pc += codeSize;
    fn->pool = f.pool;
    fn->scope = f.scope;
    fn->version = m_version;
    fn->definedOn = f.original ? f.original : f.target;
    if (m_heap.exhausted()) {
        abort(avm1stop::tooManyObjects());
        return nullptr;
    }
    // A function defined by SWF 5 code has no __proto__ at all (Function
    // came with SWF 6): it has no call, apply, toString or valueOf.
    constexpr int FirstVersionOfFunctionPrototype = 6;
    SwfAvm1Object *o = m_heap.make(SwfAvm1Object::Function,
                                   m_version < FirstVersionOfFunctionPrototype ? nullptr : functionProto);
    o->set(QStringLiteral("length"), SwfAvm1Value::number(count), SwfAvm1Object::DontEnum);
    o->script = std::move(fn);
    SwfAvm1Object *proto = newObject();
    proto->set(QStringLiteral("constructor"), SwfAvm1Value::object(o), SwfAvm1Object::DontEnum);
    o->set(QStringLiteral("prototype"), SwfAvm1Value::object(proto), SwfAvm1Object::DontEnum | SwfAvm1Object::DontDelete);
    return o;
}

} // namespace vantor
