// The actions on the stack, variables, members, objects and calls, and the blocks of control flow.
#include "player/SwfAvm1.h"

#include "player/SwfAvm1Frame.h"

#include "player/SwfDisplayList.h"
#include "player/SwfAvm1StopTexts.h"

#include <QtEndian>
#include <cmath>

namespace vantor {

using namespace avm1detail;

namespace {

// delete: an array's numbered member leaves a hole, its length kept.
bool deleteMember(SwfAvm1Object *o, const QString &name)
{
    qsizetype i;
    if (o->kind == SwfAvm1Object::Array && arrayIndex(name, i) && i < o->elements.size() && !o->elements[i].isHole()) {
        o->elements[i] = SwfAvm1Value::hole();
        return true;
    }
    return o->remove(name);
}

} // namespace

// Pushes, registers and the constant pool.
SwfAvm1::Flow SwfAvm1::stackAction(Frame &f, int op, [[maybe_unused]] const char *d, [[maybe_unused]] int len,
                              [[maybe_unused]] int &pc)
{
    using V = SwfAvm1Value;
    [[maybe_unused]] const int v = m_version;
    [[maybe_unused]] SwfTimelineInstance *target = frameTarget(f) ? f.target->clip : nullptr;
    switch (op) {
    case Op::Pop:
        pop();
        break;
    case Op::PushDuplicate: {
        const V top = m_stack.size() > f.stackBase ? m_stack.last() : V();
        push(top);
        break;
    }
    case Op::StackSwap: {
        const V a = pop(), b = pop();
        push(a);
        push(b);
        break;
    }
    case Op::StoreRegister:
        if (V *r = len >= 1 ? registerSlot(f, quint8(d[0])) : nullptr)
            *r = m_stack.size() > f.stackBase ? m_stack.last() : V();
        break;
    case Op::ConstantPool: {
        if (len < 2) {
            fail(avm1stop::truncated(QStringLiteral("ConstantPool")));
            return Flow::Abort;
        }
        const int count = qFromLittleEndian<quint16>(d);
        f.pool.clear();
        int i = 2;
        for (int k = 0; k < count; ++k) {
            const int n = i < len ? int(qstrnlen(d + i, uint(len - i))) : 0;
            if (i + n >= len) {
                fail(avm1stop::truncated(QStringLiteral("ConstantPool")));
                return Flow::Abort;
            }
            f.pool.append(text(d + i, n));
            i += n + 1;
        }
        break;
    }
    case Op::Push:
        if (!doPush(f, d, len))
            return Flow::Abort;
        break;
    default:
        break;
    }
    return Flow::Normal;
}

// Variables and members by name, deleting and enumerating them.
SwfAvm1::Flow SwfAvm1::variableAction(Frame &f, int op, [[maybe_unused]] const char *d, [[maybe_unused]] int len,
                              [[maybe_unused]] int &pc)
{
    using V = SwfAvm1Value;
    [[maybe_unused]] const int v = m_version;
    [[maybe_unused]] SwfTimelineInstance *target = frameTarget(f) ? f.target->clip : nullptr;
    switch (op) {
    case Op::GetVariable: {
        // SWF 4 has no values that are clips: a clip's name or path reads as undefined.
        constexpr int FirstVersionWithClipValues = 5;
        const V value = lookup(f, toString(pop()));
        push(v < FirstVersionWithClipValues && value.isObject() && value.o->kind == SwfAvm1Object::Clip ? V() : value);
        break;
    }
    case Op::SetVariable: {
        const V value = pop();
        assign(f, toString(pop()), value);
        break;
    }
    case Op::Delete: {
        const QString name = toString(pop());
        const V o = pop();
        push(V::boolean(o.isObject() && deleteMember(o.o, name)));
        break;
    }
    case Op::Delete2: {
        const QString name = toString(pop());
        SwfAvm1Object *o = findScope(f, name);
        push(V::boolean(o && deleteMember(o, name)));
        break;
    }
    case Op::DefineLocal: {
        const V value = pop();
        const QString name = toString(pop());
        QString target, var;
        if (f.activation) {
            f.activation->set(name, value);
        } else if (splitPath(name, target, var)) {
            assign(f, name, value);
        } else {
            // A timeline's local is its clip's (the told one): a variable of
            // the same name further out (_global, a with object) is not it.
            SwfAvm1Object *local = f.targetSlot >= 0 ? f.scope[f.targetSlot] : f.target;
            setMember(V::object(local ? local : m_global), name, value);
        }
        break;
    }
    case Op::DefineLocal2: {
        // "var x;" makes x undefined where nothing answers to the name yet:
        // in a function its own locals; on a timeline the clip, its
        // prototypes and children too, and a path ("a.x") the variable it
        // names, when that reads undefined.
        const QString name = toString(pop());
        QString target, var;
        if (f.activation) {
            if (!f.activation->find(name))
                f.activation->set(name, V());
        } else if (splitPath(name, target, var)) {
            if (lookup(f, name).type == V::Undefined)
                assign(f, name, V());
        } else if (SwfAvm1Object *o = frameTarget(f); o && !hasMember(o, name)) {
            o->set(name, V());
        }
        break;
    }
    case Op::Enumerate:
    case Op::Enumerate2: {
        const V o = op == Op::Enumerate ? lookup(f, toString(pop())) : pop();
        const QStringList names = enumerate(o);
        push(V());
        for (const QString &n : names)
            push(V::string(n));
        break;
    }
    case Op::GetMember: {
        const QString name = toString(pop());
        const V o = pop();
        push(getMember(o, name));
        break;
    }
    case Op::SetMember: {
        const V value = pop();
        const QString name = toString(pop());
        setMember(pop(), name, value);
        break;
    }
    default:
        break;
    }
    return Flow::Normal;
}

// Making objects and arrays, and asking what they are.
SwfAvm1::Flow SwfAvm1::objectAction(Frame &f, int op, [[maybe_unused]] const char *d, [[maybe_unused]] int len,
                              [[maybe_unused]] int &pc)
{
    using V = SwfAvm1Value;
    [[maybe_unused]] const int v = m_version;
    [[maybe_unused]] SwfTimelineInstance *target = frameTarget(f) ? f.target->clip : nullptr;
    switch (op) {
    case Op::CastOp: {
        const V object = pop(), ctor = pop();
        push(ctor.isObject() && instanceOf(object, ctor.o) ? object : V::null());
        break;
    }
    case Op::ImplementsOp: {
        // The interfaces are the class's prototype's: a new list replaces
        // the one before, and a prototype put in later has none.
        // A count that is an object is 0, never asked its valueOf.
        const V ctor = pop();
        const V count = pop();
        push(count.isObject() ? V::number(0) : count);
        const QVector<V> list = popArgs();
        const V proto = ctor.isObject() ? getMember(ctor, QStringLiteral("prototype")) : V();
        if (proto.isObject()) {
            proto.o->interfaces.clear();
            for (const V &i : list)
                if (i.isObject())
                    proto.o->interfaces.append(i.o);
        }
        break;
    }
    case Op::NewObject: {
        const QString name = toString(pop());
        const QVector<V> args = popArgs();
        push(construct(lookup(f, name), args));
        break;
    }
    case Op::InitArray: {
        // A count that is no 32-bit length makes nothing and leaves the stack as it was.
        const double n = toNumber(pop());
        if (!(n >= 0 && n <= double(std::numeric_limits<qint32>::max()))) {
            push(V());
            break;
        }
        push(V::number(n));
        push(V::object(newArray(popArgs())));
        break;
    }
    case Op::InitObject: {
        // A count below 0 or past 32 bits makes nothing and leaves the stack
        // as it was; NaN makes an empty object.
        const double n = toNumber(pop());
        if (n < 0 || n > double(std::numeric_limits<qint32>::max())) {
            push(V());
            break;
        }
        const int count = std::isnan(n) ? 0 : int(qMin(n, double(MaxStack)));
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
    case Op::TypeOf:
        push(V::string(typeOf(pop())));
        break;
    case Op::TargetPath: { // the dot path of a clip, button or text field
        const V o = pop();
        push(o.isObject() && o.o->clip                                ? V::string(targetPath(o.o->clip, false))
             : o.isObject() && o.o->kind == SwfAvm1Object::TextField && o.o->textField ? V::string(textFieldPath(o.o->textField))
                                                                                        : V());
        break;
    }
    case Op::InstanceOf: {
        const V ctor = pop(), object = pop();
        push(V::boolean(ctor.isObject() && instanceOf(object, ctor.o)));
        break;
    }
    case Op::Extends: {
        const V superclass = pop(), subclass = pop();
        if (subclass.isObject() && superclass.isObject()) {
            const V sp = getMember(superclass, QStringLiteral("prototype"));
            SwfAvm1Object *proto = m_heap.make(SwfAvm1Object::Plain, sp.isObject() ? sp.o : objectProto);
            proto->set(QStringLiteral("__constructor__"), superclass, SwfAvm1Object::DontEnum);
            // The new prototype's constructor is the superclass, as Flash Player leaves it.
            proto->set(QStringLiteral("constructor"), superclass, SwfAvm1Object::DontEnum);
            setMember(subclass, QStringLiteral("prototype"), V::object(proto));
        }
        break;
    }
    default:
        break;
    }
    return Flow::Normal;
}

// Calling functions and methods, returning, defining functions.
SwfAvm1::Flow SwfAvm1::callAction(Frame &f, int op, [[maybe_unused]] const char *d, [[maybe_unused]] int len,
                              [[maybe_unused]] int &pc)
{
    using V = SwfAvm1Value;
    [[maybe_unused]] const int v = m_version;
    [[maybe_unused]] SwfTimelineInstance *target = frameTarget(f) ? f.target->clip : nullptr;
    switch (op) {
    case Op::CallFunction: {
        const QString name = toString(pop());
        const QVector<V> args = popArgs();
        const V fn = lookup(f, name);
        // A function found on the object of a with block, or on a clip of the
        // scope chain, is called on that object, as a reference's base is.
        SwfAvm1Object *holder = findScope(f, name);
        const bool base = holder && (f.withObjects.contains(holder) || holder->kind == SwfAvm1Object::Clip);
        const V self = base ? V::object(holder) : V();
        if (fn.isObject() && fn.o->isSuper) // super(...) called by name
            push(superCall(f, fn.o, args));
        else
            push(call(fn, self, args));
        if (originalLeft(f)) { // the call took the clip these actions belong to away
            m_result = V();
            return Flow::Return;
        }
        break;
    }
    case Op::Return:
        m_result = pop();
        return Flow::Return;
    case Op::CallMethod:
    case Op::NewMethod: {
        const V nameValue = pop();
        const V object = pop();
        const QVector<V> args = popArgs();
        // No name (undefined, not null, whose text names a method "null")
        // calls or constructs the object itself.
        const QString name = nameValue.type == V::Undefined ? QString() : toString(nameValue);
        if (op == Op::NewMethod) {
            push(construct(name.isEmpty() ? object : getMember(object, name), args));
            break;
        }
        if (object.isObject() && object.o->isSuper) {
            refreshSuper(object.o);
            const V self = object.o->primitive;
            SwfAvm1Object *above = object.o->proto;
            if (name.isEmpty()) {
                push(superCall(f, object.o, args));
            } else {
                push(callFound(getMember(object, name), self, args, holderOf(above, name)));
            }
        } else if (name.isEmpty()) {
            push(call(object, V(), args, ThisRule::AsGiven));
        } else {
            const V fn = getMember(object, name);
            push(callFound(fn, object, args, object.isObject() ? holderOf(object.o, name) : nullptr));
        }
        if (originalLeft(f)) {
            m_result = V();
            return Flow::Return;
        }
        break;
    }
    case Op::DefineFunction2:
    case Op::DefineFunction: {
        SwfAvm1Object *fn = defineFunction(f, d, len, pc, op == Op::DefineFunction2);
        if (!fn)
            return Flow::Abort;
        const QString name = fn->script->name;
        if (name.isEmpty()) {
            push(V::object(fn));
        } else if (f.activation) {
            f.activation->set(name, V::object(fn));
        } else if (SwfAvm1Object *t = f.targetSlot >= 0 ? f.scope[f.targetSlot] : frameTarget(f)) {
            setMember(V::object(t), name, V::object(fn)); // the told clip's, the root's when none was found
        }
        break;
    }
    default:
        break;
    }
    return Flow::Normal;
}

SwfAvm1Value SwfAvm1::superCall(Frame &f, SwfAvm1Object *super, const QVector<SwfAvm1Value> &args)
{
    // super(): the base class's constructor builds this object, its own super one prototype higher.
    refreshSuper(super);
    const SwfAvm1Value fn = getMember(SwfAvm1Value::object(super), QStringLiteral("__constructor__"));
    if (!fn.isObject() || !fn.o->isCallable())
        return {};
    return callFunction(fn.o, super->primitive, args, f.target, {true, ThisRule::Timeline, super->proto});
}

// Jumps, throw, try/catch/finally and with.
SwfAvm1::Flow SwfAvm1::flowAction(Frame &f, int op, [[maybe_unused]] const char *d, [[maybe_unused]] int len,
                              [[maybe_unused]] int &pc)
{
    using V = SwfAvm1Value;
    [[maybe_unused]] const int v = m_version;
    [[maybe_unused]] SwfTimelineInstance *target = frameTarget(f) ? f.target->clip : nullptr;
    switch (op) {
    case Op::Throw:
        m_result = pop();
        return Flow::Throw;
    case Op::Try: {
        if (len < 7) {
            fail(avm1stop::truncated(QStringLiteral("Try")));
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
            fail(avm1stop::beyondTheEnd(QStringLiteral("Try")));
            return Flow::Abort;
        }
        if (m_depth >= MaxCallDepth) {
            fail(avm1stop::blocksTooDeep(MaxCallDepth));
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
                if (V *r = registerSlot(f, catchRegister))
                    *r = thrown;
            } else {
                // By name the caught value is set as SetVariable sets: a
                // function's local of the name, else along the scope chain.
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
    case Op::With: {
        if (len < 2) {
            fail(avm1stop::truncated(QStringLiteral("With")));
            return Flow::Abort;
        }
        const int size = qFromLittleEndian<quint16>(d);
        const V value = pop();
        if (pc + size > f.size) {
            fail(avm1stop::beyondTheEnd(QStringLiteral("With")));
            return Flow::Abort;
        }
        // Undefined and null skip the block, and the player says so in its
        // trace; a primitive is boxed and its members are the block's names.
        if (value.isNil()) {
            m_host.raiseCommand(QStringLiteral("CorvixTrace"),
                                QStringLiteral("Error: A 'with' action failed because the specified object did not exist.\n"));
            pc += size;
            break;
        }
        const V o = V::object(toObject(value));
        if (!o.isObject()) {
            pc += size;
            break;
        }
        if (m_depth >= MaxCallDepth) {
            fail(avm1stop::blocksTooDeep(MaxCallDepth));
            return Flow::Abort;
        }
        f.scope.append(o.o);
        f.withObjects.append(o.o);
        const qsizetype depth = f.scope.size();
        int p = pc;
        ++m_depth;
        const Flow flow = exec(f, pc, pc + size, p);
        --m_depth;
        f.scope.resize(depth - 1);
        f.withObjects.removeLast();
        if (flow != Flow::Normal)
            return flow;
        pc = p;
        break;
    }
    case Op::Jump:
    case Op::If: {
        if (len < 2) {
            fail(avm1stop::truncated(QStringLiteral("Branch")));
            return Flow::Abort;
        }
        const int offset = qFromLittleEndian<qint16>(d);
        if (op == Op::If && !toBool(pop()))
            break;
        const int to = pc + offset;
        if (to < 0 || to > f.size) {
            fail(avm1stop::branchOutside());
            return Flow::Abort;
        }
        pc = to;
        break;
    }
    default:
        break;
    }
    return Flow::Normal;
}

} // namespace vantor
