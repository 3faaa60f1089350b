// The action runner: its life per movie, intervals and listeners, running action lists and handing each action to its family.
#include "player/SwfAvm1.h"

#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1Frame.h"

#include "player/SwfAvm1Builtins.h"
#include "player/SwfDisplayList.h"
#include "player/SwfAvm1StopTexts.h"
#include "platform/codepage.h"

#include <QtEndian>
#include <array>
#include <cmath>
#include <cstring>

namespace vantor {

using namespace avm1detail;

SwfAvm1::~SwfAvm1()
{
    if (m_budget.leavingOwner == this) {
        m_budget.leaving = nullptr;
        m_budget.leavingOwner = nullptr;
    }
}

SwfAvm1::SwfAvm1(SwfAvm1Host &host, const SwfMovie &movie, SwfInstanceBudget &budget, SwfTimelineInstance &root)
    : m_host(host), m_movie(movie), m_budget(budget), m_root(root), m_version(movie.version),
      m_heap(movie.version < 7), m_emptyBoundsRounded(movie.version >= 8)
{
    m_rootItem = std::make_unique<SwfDisplayItem>();
    m_clock.start();
    m_laterSide = movie.version >= FirstVersionOfOwnClasses;
    SwfAvm1Builtins::install(*this, m_global);
    setVariable(QStringLiteral("$version"), SwfAvm1Value::string(QString::fromLatin1(PlayerVersion)));
    // Clips the timeline takes away leave their references to the next clip on their path.
    m_budget.leaving = [this](SwfTimelineInstance *clip) { detachClip(clip); };
    m_budget.leavingOwner = this;
}

std::array<SwfAvm1Object **, SwfAvm1::WorldFields> SwfAvm1::worldFields()
{
    return {&m_global,     &objectProto, &functionProto, &arrayProto,     &stringProto,
            &numberProto,  &booleanProto, &dateProto,    &clipProto,      &errorProto,
            &buttonProto,  &textFieldProto, &textFormatProto};
}

int SwfAvm1::useVersion(int version)
{
    const int before = std::exchange(m_version, version);
    m_heap.setCaseBlind(version < CaseSensitiveVersion);
    const bool later = version >= FirstVersionOfOwnClasses;
    if (later == m_laterSide)
        return before;
    m_laterSide = later;
    const auto fields = worldFields();
    for (int i = 0; i < WorldFields; ++i)
        std::swap(*fields[size_t(i)], m_otherWorld[size_t(i)]);
    if (!m_global) {
        // The side's first code: its built-ins are made; the focus keeps the one Selection object.
        SwfAvm1Object *selection = selectionObject;
        SwfAvm1Builtins::install(*this, m_global);
        selectionObject = selection;
    }
    return before;
}

void SwfAvm1::beginFrame()
{
    m_executed = 0;
    m_moviesRead = 0;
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
        abort(avm1stop::tooMuchMemory());
}

void SwfAvm1::spend(qint64 steps)
{
    const qint64 total = qint64(m_executed) + qMax<qint64>(0, steps);
    m_executed = int(qMin<qint64>(total, qint64(MaxActions) + 1));
    if (m_executed > MaxActions)
        abort(avm1stop::ranTooLong());
}

SwfAvm1Value *SwfAvm1::registerSlot(Frame &f, int id)
{
    if (f.ownRegisters && id >= 0 && id < f.regs.size())
        return &f.regs[id];
    return id >= 0 && id < SharedRegisters ? &m_sharedRegisters[id] : nullptr;
}

QVector<SwfAvm1Object *> SwfAvm1::roots() const
{
    QVector<SwfAvm1Object *> r{m_global,    objectProto, functionProto, arrayProto, stringProto, numberProto,
                               booleanProto, dateProto,  clipProto,     errorProto, m_drag,
                               pointerOver,  pointerPressed, focused,   selectionObject, buttonProto};
    for (SwfAvm1Object *c : m_classes)
        r << c;
    for (SwfAvm1Object *o : m_otherWorld)
        r << o;
    r << textFieldProto << textFormatProto;
    for (SwfAvm1Object *o : m_detachedByPath)
        r << o;
    for (const Load &l : m_loads)
        r << l.into;
    for (const MovieLoad &l : m_movieLoads)
        r << l.into << l.loader;
    r << m_sounds << m_sockets;
    for (const auto &receiver : m_localReceivers)
        r << receiver.second;
    for (const LocalMessage &m : m_localMessages) {
        r << m.sender;
        for (const SwfAvm1Value &a : m.args)
            r << a.o;
    }
    for (const auto &a : m_aliases)
        r << a.second;
    for (const SwfAvm1Value &v : m_sharedRegisters)
        if (v.isObject())
            r << v.o;
    for (const Interval &i : m_intervals) {
        r << i.function.o << i.object.o;
        for (const SwfAvm1Value &a : i.args)
            r << a.o;
    }
    return r;
}

int SwfAvm1::addInterval(const SwfAvm1Value &function, const SwfAvm1Value &object, const QString &method,
                         double period, const QVector<SwfAvm1Value> &args, bool once)
{
    constexpr int MaxIntervals = 10000;
    if (m_intervals.size() >= MaxIntervals || std::isnan(period))
        return 0;
    constexpr double ShortestPeriod = 10; // ms: a shorter one would hold up the frames
    period = qMax(ShortestPeriod, period);
    m_intervals.append({m_nextInterval, function, object, method, args, period, movieTime() + period, once});
    return m_nextInterval++;
}

void SwfAvm1::clearInterval(int id)
{
    m_intervals.removeIf([id](const Interval &i) { return i.id == id; });
}

void SwfAvm1::runIntervals()
{
    // Each tick is at least a frame's time, however fast the frames come.
    m_tickTime += 1000.0 / (m_movie.frameRate > 0 ? m_movie.frameRate : 12);
    const double now = movieTime();
    // The timers fall due in the order of their times, an interval once for
    // each of its periods that has passed wholly (so more than once in a
    // long frame), up to a number of calls a tick.
    constexpr int MaxCalls = 10;
    for (int calls = 0; calls < MaxCalls && !m_aborted; ++calls) {
        auto next = m_intervals.end();
        for (auto it = m_intervals.begin(); it != m_intervals.end(); ++it)
            if (it->due < now && (next == m_intervals.end() || it->due < next->due))
                next = it;
        if (next == m_intervals.end())
            break;
        const Interval i = *next;
        if (i.once)
            m_intervals.erase(next);
        else
            next->due += i.period;
        m_unwind = false;
        if (i.method.isEmpty())
            call(i.function, SwfAvm1Value(), i.args);
        else
            callMethod(i.object, i.method, i.args);
        m_unwind = false;
    }
}

void SwfAvm1::loadVariables(SwfAvm1Object *into, const QString &url)
{
    constexpr int MaxLoads = 1000;
    QByteArray data;
    if (!into || m_loads.size() >= MaxLoads || !m_host.readBeside(url, data))
        return; // nothing arrives
    grow(data.size()); // files count against the scripts' memory
    if (!m_aborted)
        m_loads.append({into, data, true, true});
}

void SwfAvm1::loadData(SwfAvm1Object *into, const QString &url)
{
    constexpr int MaxLoads = 1000;
    if (!into || m_loads.size() >= MaxLoads)
        return;
    QByteArray data;
    const bool ok = m_host.readBeside(url, data);
    grow(data.size());
    if (!m_aborted)
        m_loads.append({into, data, false, ok});
}

void SwfAvm1::loadFile(SwfAvm1Object *into, const QString &url, Delivery done)
{
    constexpr int MaxLoads = 1000;
    if (!into || !done || m_loads.size() >= MaxLoads)
        return;
    QByteArray data;
    const bool ok = !url.isEmpty() && m_host.readBeside(url, data);
    grow(data.size());
    if (!m_aborted)
        m_loads.append({into, data, false, ok, done});
}

void SwfAvm1::deliverLoads()
{
    // Variables arrive as URL-encoded pairs, data as the text of the file.
    const QVector<Load> loads = std::exchange(m_loads, {});
    for (const Load &l : loads) {
        if (l.into->kind == SwfAvm1Object::Clip && !l.into->clip)
            continue; // its clip is gone
        if (l.done) {
            m_unwind = false;
            l.done(*this, l.into, l.data, l.ok);
            m_unwind = false;
            continue;
        }
        if (!l.variables) {
            if (l.ok) // the whole file has come
                for (const char *counter : {avm1builtins::BytesLoadedMember, avm1builtins::BytesTotalMember})
                    l.into->set(QString::fromLatin1(counter), SwfAvm1Value::number(double(l.data.size())),
                                SwfAvm1Object::DontEnum)
                        .value = SwfAvm1Value::number(double(l.data.size()));
            m_unwind = false;
            const QString text = avm1builtins::loadedText(*this, l.data);
            callMethod(SwfAvm1Value::object(l.into), QStringLiteral("onData"),
                       {l.ok ? SwfAvm1Value::string(text) : SwfAvm1Value()});
            m_unwind = false;
            continue;
        }
        avm1builtins::decodeVariableText(*this, l.into, avm1builtins::loadedText(*this, l.data));
    }
    deliverMovieLoads();
}

void SwfAvm1::decodeVariables(SwfAvm1Object *into, const QByteArray &encoded)
{
    for (const QByteArray &pair : encoded.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (pair.isEmpty() || eq == 0 || m_aborted)
            continue;
        auto decoded = [this](QByteArray b) {
            b.replace('+', ' ');
            b = QByteArray::fromPercentEncoding(b);
            return avm1builtins::decodedText(*this, b);
        };
        const QString name = decoded(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : decoded(pair.mid(eq + 1));
        setMember(SwfAvm1Value::object(into), name, SwfAvm1Value::string(value));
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

void SwfAvm1::notifyListeners(bool key, const QString &name, const QVector<SwfAvm1Value> &args)
{
    // The listeners are what the Key or Mouse object of each side's _global
    // holds in its _listeners when it happens, however they came there: a
    // copy, as handlers may change the lists.
    static const QString keyName = QStringLiteral("Key"), mouseName = QStringLiteral("Mouse");
    QVector<SwfAvm1Object *> list;
    for (SwfAvm1Object *g : {m_global, m_otherWorld[0]}) {
        const SwfAvm1Value broadcaster = g ? getMember(SwfAvm1Value::object(g), key ? keyName : mouseName) : SwfAvm1Value();
        const SwfAvm1Value held =
            broadcaster.isObject() ? getMember(broadcaster, QStringLiteral("_listeners")) : SwfAvm1Value();
        if (held.isObject() && held.o->kind == SwfAvm1Object::Array)
            for (const SwfAvm1Value &l : held.o->elements)
                if (l.isObject())
                    list.append(l.o);
    }
    for (SwfAvm1Object *o : list)
        callHandler(o, name, args);
}

void SwfAvm1::setKey(int code, int ascii, bool down)
{
    // A key turns its toggle over as it goes down, not as it repeats.
    if (down && !m_keysDown.contains(code) && !m_keysToggled.remove(code))
        m_keysToggled.insert(code);
    if (down)
        m_keysDown.insert(code);
    else
        m_keysDown.remove(code);
    m_lastKey = code;
    m_lastAscii = ascii;
}

const SwfMovie &SwfAvm1::codeMovie() const
{
    // The movie of the timeline the running code belongs to.
    const SwfAvm1Object *base = m_frame ? (m_frame->original ? m_frame->original : m_frame->target) : nullptr;
    return base && base->clip ? base->clip->movie() : m_movie;
}

void SwfAvm1::registerClass(const QString &linkage, SwfAvm1Object *ctor)
{
    // Every name is an alias too, that objects of the class are sent under;
    // a name given again (case-blind below SWF 7) takes the newer class.
    constexpr int MaxAliases = 10000;
    const Qt::CaseSensitivity cs = m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    m_aliases.removeIf([&](const std::pair<QString, SwfAvm1Object *> &a) { return a.first.compare(linkage, cs) == 0; });
    if (ctor && ctor->isCallable() && !linkage.isEmpty() && m_aliases.size() < MaxAliases)
        m_aliases.append({linkage, ctor});
    // The class goes to the symbols of that name of every movie of the
    // code's side of SWF 7.
    constexpr int MaxClasses = 10000;
    const ClassKey key{m_version >= FirstVersionOfOwnClasses, linkage.toLower()};
    if (ctor && ctor->isCallable() && !linkage.isEmpty() && (m_classes.size() < MaxClasses || m_classes.contains(key)))
        m_classes.insert(key, ctor);
    else
        m_classes.remove(key);
}

QString SwfAvm1::classAlias(SwfAvm1Object *o)
{
    // An object goes by the class it names as its own constructor (the
    // constructor member a script set, else the one new gave it), not by
    // its prototype; a class registered under several names goes by the last.
    if (!o)
        return QString();
    const SwfAvm1Object::Property *c = o->find(QStringLiteral("constructor"));
    if (!c || c->getter || !c->value.isObject())
        c = o->find(QStringLiteral("__constructor__"));
    if (!c || c->getter || !c->value.isObject())
        return QString();
    for (auto it = m_aliases.crbegin(); it != m_aliases.crend(); ++it)
        if (it->second == c->value.o)
            return it->first;
    return QString();
}

SwfAvm1Object *SwfAvm1::classForAlias(const QString &alias) const
{
    const Qt::CaseSensitivity cs = m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (auto it = m_aliases.crbegin(); it != m_aliases.crend(); ++it)
        if (it->first.compare(alias, cs) == 0)
            return it->second;
    return nullptr;
}

SwfAvm1Object *SwfAvm1::classOf(const SwfTimelineInstance *clip) const
{
    // A clip showing a loaded movie is that movie's root, no instance of a class.
    if (!clip || !clip->owner || !clip->parent || clip->showsLoadedMovie())
        return nullptr;
    const SwfMovie &movie = clip->parent->movie();
    const bool later = movie.version >= FirstVersionOfOwnClasses;
    for (auto it = movie.exports.cbegin(); it != movie.exports.cend(); ++it)
        if (it.value() == clip->owner->charId)
            if (SwfAvm1Object *ctor = m_classes.value(ClassKey{later, it.key()}))
                return ctor;
    return nullptr;
}

bool SwfAvm1::run(const QByteArray &code, SwfTimelineInstance *clip)
{
    return runOn(clipObject(clip ? clip : &m_root), code);
}

bool SwfAvm1::originalLeft(const Frame &f) const
{
    return f.originalHere && f.original && f.original->kind == SwfAvm1Object::Clip
           && (!f.original->clip || f.original->clip->leaving());
}

bool SwfAvm1::runOn(SwfAvm1Object *clip, const QByteArray &code)
{
    if (m_aborted)
        return false;
    if (!clip || clip->kind != SwfAvm1Object::Clip || !clip->clip)
        return true; // its clip is gone
    // A loaded movie's code runs by the rules of its own version, with its side's built-ins.
    const int outerVersion = useVersion(clip->clip->movie().version);
    Frame f;
    f.runOnClip(code, m_global, clip, int(m_stack.size()));
    f.originalHere = !clip->clip->leaving();
    m_unwind = false;
    m_throwing = false;
    if (m_depth == 0) {
        m_error.clear();
        m_accessorDepth = 0;
    }
    Frame *outer = m_frame;
    m_frame = &f;
    ++m_depth;
    int pc = 0;
    const Flow flow = exec(f, 0, f.size, pc);
    useVersion(outerVersion);
    --m_depth;
    m_frame = outer;
    m_stack.resize(qMin(m_stack.size(), qsizetype(f.stackBase)));
    if (flow == Flow::Throw) {
        m_throwing = false;
        if (m_error.isEmpty())
            m_error = avm1stop::uncaught(toString(m_result));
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
        fail(avm1stop::stringTooLong(MaxStringLength));
    else if (m_stack.size() < MaxStack)
        m_stack.append(v);
    else
        fail(avm1stop::stackOverflowed());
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
    return m_version >= 6 ? avm1builtins::playerUtf8(QByteArray::fromRawData(p, n)) : codepage::fromAnsi(p, n);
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
        case Op::push::String: {
            const int n = int(qstrnlen(q, uint(left)));
            if (n >= left) {
                fail(avm1stop::unterminatedString());
                return false;
            }
            push(SwfAvm1Value::string(text(q, n)));
            i += n + 1;
            break;
        }
        case Op::push::Float: {
            if (left < 4)
                break;
            const quint32 u = qFromLittleEndian<quint32>(q);
            float fl;
            std::memcpy(&fl, &u, 4);
            push(SwfAvm1Value::number(fl));
            i += 4;
            continue;
        }
        case Op::push::Null:
            push(SwfAvm1Value::null());
            continue;
        case Op::push::Undefined:
            push(SwfAvm1Value::undefined());
            continue;
        case Op::push::Register:
            if (left < 1)
                break;
            if (const SwfAvm1Value *r = registerSlot(f, quint8(q[0])))
                push(*r);
            else
                push(SwfAvm1Value::undefined());
            i += 1;
            continue;
        case Op::push::Boolean:
            if (left < 1)
                break;
            push(SwfAvm1Value::boolean(q[0] != 0));
            i += 1;
            continue;
        case Op::push::Double: { // the high word first
            if (left < 8)
                break;
            const quint64 u = quint64(qFromLittleEndian<quint32>(q)) << 32 | qFromLittleEndian<quint32>(q + 4);
            double d;
            std::memcpy(&d, &u, 8);
            push(SwfAvm1Value::number(d));
            i += 8;
            continue;
        }
        case Op::push::Integer:
            if (left < 4)
                break;
            push(SwfAvm1Value::number(qFromLittleEndian<qint32>(q)));
            i += 4;
            continue;
        case Op::push::Constant8:
        case Op::push::Constant16: {
            const int size = type == Op::push::Constant8 ? 1 : 2;
            if (left < size)
                break;
            const int index = size == 1 ? quint8(q[0]) : qFromLittleEndian<quint16>(q);
            push(index < f.pool.size() ? SwfAvm1Value::string(f.pool[index]) : SwfAvm1Value::undefined());
            i += size;
            continue;
        }
        default:
            fail(avm1stop::unknownValueType(type));
            return false;
        }
        if (type == Op::push::String)
            continue;
        fail(avm1stop::truncated(QStringLiteral("Push")));
        return false;
    }
    return true;
}

void SwfAvm1::skipActions(Frame &f, int &pc, int count)
{
    for (int i = 0; i < count && pc < f.size; ++i) {
        const int op = quint8(f.base[pc++]);
        if (op >= Op::FirstWithPayload)
            pc = f.size - pc < 2 ? f.size : qMin(f.size, pc + 2 + qFromLittleEndian<quint16>(f.base + pc));
    }
}

SwfAvm1::Flow SwfAvm1::exec(Frame &f, int start, int end, int &pc)
{
    while (pc >= start && pc < end) {
        if (++m_executed > MaxActions) {
            abort(avm1stop::ranTooLong());
            return Flow::Abort;
        }
        const int op = quint8(f.base[pc++]);
        if (op == Op::End) {
            m_result = SwfAvm1Value();
            return Flow::Return;
        }
        int len = 0;
        if (op >= Op::FirstWithPayload) {
            if (f.size - pc < 2) {
                fail(avm1stop::truncated(QStringLiteral("0x%1").arg(op, 2, 16, QLatin1Char('0'))));
                return Flow::Abort;
            }
            len = qFromLittleEndian<quint16>(f.base + pc);
            pc += 2;
            if (len > f.size - pc) {
                fail(avm1stop::beyondTheEnd(QStringLiteral("0x%1").arg(op, 2, 16, QLatin1Char('0'))));
                return Flow::Abort;
            }
        }
        const char *d = f.base + pc;
        pc += len;
        const Flow flow = doAction(f, op, d, len, pc);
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

SwfAvm1::Flow SwfAvm1::doAction(Frame &f, int op, const char *d, int len, int &pc)
{
    // Each family of actions has a function of its own; an action none of
    // them knows is skipped by its length.
    using Family = Flow (SwfAvm1::*)(Frame &, int, const char *, int, int &);
    static const std::array<Family, 256> families = [] {
        std::array<Family, 256> t{};
        auto add = [&t](Family family, std::initializer_list<int> codes) {
            for (int code : codes)
                t[size_t(code)] = family;
        };
        add(&SwfAvm1::stackAction, {Op::Pop, Op::PushDuplicate, Op::StackSwap, Op::StoreRegister, Op::ConstantPool, Op::Push});
        add(&SwfAvm1::arithmeticAction, {Op::Add, Op::Subtract, Op::Multiply, Op::Divide, Op::ToInteger, Op::Modulo, Op::Add2, Op::ToNumber, Op::ToString, Op::Increment, Op::Decrement, Op::BitAnd, Op::BitOr, Op::BitXor, Op::BitLShift, Op::BitRShift, Op::BitURShift});
        add(&SwfAvm1::comparisonAction, {Op::Equals, Op::Less, Op::And, Op::Or, Op::Not, Op::StringEquals, Op::StringLess, Op::StringGreater, Op::Less2, Op::Greater, Op::Equals2, Op::StrictEquals});
        add(&SwfAvm1::stringAction, {Op::StringLength, Op::MBStringLength, Op::StringExtract, Op::MBStringExtract, Op::StringAdd, Op::CharToAscii, Op::MBCharToAscii, Op::AsciiToChar, Op::MBAsciiToChar});
        add(&SwfAvm1::variableAction, {Op::GetVariable, Op::SetVariable, Op::Delete, Op::Delete2, Op::DefineLocal, Op::DefineLocal2, Op::Enumerate, Op::Enumerate2, Op::GetMember, Op::SetMember});
        add(&SwfAvm1::objectAction, {Op::CastOp, Op::ImplementsOp, Op::NewObject, Op::InitArray, Op::InitObject, Op::TypeOf, Op::TargetPath, Op::InstanceOf, Op::Extends});
        add(&SwfAvm1::callAction, {Op::CallFunction, Op::Return, Op::CallMethod, Op::NewMethod, Op::DefineFunction2, Op::DefineFunction});
        add(&SwfAvm1::flowAction, {Op::Throw, Op::Try, Op::With, Op::Jump, Op::If});
        add(&SwfAvm1::timelineAction, {Op::NextFrame, Op::PrevFrame, Op::Play, Op::Stop, Op::SetTarget2, Op::GotoFrame, Op::WaitForFrame, Op::WaitForFrame2, Op::SetTarget, Op::GoToLabel, Op::Call, Op::GotoFrame2});
        add(&SwfAvm1::movieAction, {Op::ToggleQuality, Op::StopSounds, Op::EndDrag, Op::GetProperty, Op::SetProperty, Op::CloneSprite, Op::RemoveSprite, Op::Trace, Op::StartDrag, Op::RandomNumber, Op::GetTime, Op::GetURL, Op::GetURL2});
        return t;
    }();
    const Family family = families[size_t(quint8(op))];
    return family ? (this->*family)(f, op, d, len, pc) : Flow::Normal;
}

} // namespace vantor
