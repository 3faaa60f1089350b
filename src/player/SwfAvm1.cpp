#include "player/SwfAvm1.h"

#include "platform/codepage.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

namespace vantor {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double parseNumber(const QString &s, int version)
{
    const QString t = s.trimmed();
    bool ok = false;
    double v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && t.size() > 2) {
        const qlonglong h = t.mid(2).toLongLong(&ok, 16);
        v = double(qint32(quint32(h)));
    } else if (!t.isEmpty()) {
        v = t.toDouble(&ok);
        if (!ok && (t == QLatin1String("Infinity") || t == QLatin1String("-Infinity"))) {
            ok = true;
            v = t.startsWith(u'-') ? -INFINITY : INFINITY;
        }
    }
    if (ok)
        return v;
    return version < 5 ? 0 : NaN; // SWF 4 has no NaN: a word counts as 0
}

} // namespace

double SwfAvm1Value::toNumber(int version) const
{
    switch (type) {
    case Undefined:
    case Null:
        return version >= 7 ? NaN : 0;
    case Bool:
        return b ? 1 : 0;
    case Number:
        return n;
    case String:
        return parseNumber(s, version);
    }
    return NaN;
}

QString SwfAvm1Value::toString(int version) const
{
    switch (type) {
    case Undefined:
        return version >= 7 ? QStringLiteral("undefined") : QString();
    case Null:
        return QStringLiteral("null");
    case Bool:
        return b ? QStringLiteral("true") : QStringLiteral("false");
    case Number:
        return SwfAvm1::numberToString(n);
    case String:
        return s;
    }
    return QString();
}

bool SwfAvm1Value::toBool(int version) const
{
    switch (type) {
    case Undefined:
    case Null:
        return false;
    case Bool:
        return b;
    case Number:
        return n != 0 && !std::isnan(n);
    case String:
        if (version >= 7)
            return !s.isEmpty();
        {
            const double v = parseNumber(s, version);
            return v != 0 && !std::isnan(v);
        }
    }
    return false;
}

QString SwfAvm1::numberToString(double n)
{
    if (std::isnan(n))
        return QStringLiteral("NaN");
    if (std::isinf(n))
        return n > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (n == 0)
        return QStringLiteral("0"); // -0 too
    if (std::fabs(n) < 1e15 && n == std::floor(n))
        return QString::number(qint64(n));
    return QString::number(n, 'g', 15);
}

SwfAvm1Value SwfAvm1::pop()
{
    if (m_stack.isEmpty())
        return SwfAvm1Value::undefined();
    return m_stack.takeLast();
}

void SwfAvm1::push(const SwfAvm1Value &v)
{
    if (m_stack.size() < MaxStack)
        m_stack.append(v);
}

QString SwfAvm1::text(const char *p, int len) const
{
    const int n = int(qstrnlen(p, uint(len)));
    return m_version >= 6 ? QString::fromUtf8(p, n) : codepage::fromAnsi(p, n);
}

SwfAvm1Value SwfAvm1::fromFlag(bool v) const
{
    // SWF 4 has no Boolean type: its comparisons give 1 and 0.
    return m_version < 5 ? SwfAvm1Value::number(v ? 1 : 0) : SwfAvm1Value::boolean(v);
}

bool SwfAvm1::fail(const QString &why)
{
    m_error = why;
    return false;
}

bool SwfAvm1::doPush(const char *p, int len)
{
    int i = 0;
    while (i < len) {
        const int type = quint8(p[i++]);
        const int left = len - i;
        const char *q = p + i;
        switch (type) {
        case 0: { // string
            const int n = int(qstrnlen(q, uint(left)));
            if (n >= left)
                return fail(QStringLiteral("Push: unterminated string"));
            push(SwfAvm1Value::string(text(q, n)));
            i += n + 1;
            break;
        }
        case 1: { // float
            if (left < 4)
                return fail(QStringLiteral("Push: truncated value"));
            const quint32 u = qFromLittleEndian<quint32>(q);
            float f;
            std::memcpy(&f, &u, 4);
            push(SwfAvm1Value::number(f));
            i += 4;
            break;
        }
        case 2:
            push(SwfAvm1Value::null());
            break;
        case 3:
            push(SwfAvm1Value::undefined());
            break;
        case 4: // register
            if (left < 1)
                return fail(QStringLiteral("Push: truncated value"));
            push(quint8(q[0]) < 4 ? m_registers[quint8(q[0])] : SwfAvm1Value::undefined());
            i += 1;
            break;
        case 5:
            if (left < 1)
                return fail(QStringLiteral("Push: truncated value"));
            push(SwfAvm1Value::boolean(q[0] != 0));
            i += 1;
            break;
        case 6: { // double: high word first
            if (left < 8)
                return fail(QStringLiteral("Push: truncated value"));
            const quint64 u = quint64(qFromLittleEndian<quint32>(q)) << 32 | qFromLittleEndian<quint32>(q + 4);
            double d;
            std::memcpy(&d, &u, 8);
            push(SwfAvm1Value::number(d));
            i += 8;
            break;
        }
        case 7:
            if (left < 4)
                return fail(QStringLiteral("Push: truncated value"));
            push(SwfAvm1Value::number(qFromLittleEndian<qint32>(q)));
            i += 4;
            break;
        case 8:
        case 9: {
            const int size = type == 8 ? 1 : 2;
            if (left < size)
                return fail(QStringLiteral("Push: truncated value"));
            const int index = size == 1 ? quint8(q[0]) : qFromLittleEndian<quint16>(q);
            push(index < m_pool.size() ? SwfAvm1Value::string(m_pool[index]) : SwfAvm1Value::undefined());
            i += size;
            break;
        }
        default:
            return fail(QStringLiteral("Push: unknown value type %1").arg(type));
        }
    }
    return true;
}

bool SwfAvm1::run(const QByteArray &code)
{
    const char *base = code.constData();
    const int size = int(code.size());
    int pc = 0;
    m_error.clear();
    while (pc < size) {
        if (++m_executed > MaxActions)
            return fail(QStringLiteral("The script ran too long and was stopped."));
        const int op = quint8(base[pc++]);
        if (op == 0)
            return true;
        int len = 0;
        if (op >= 0x80) {
            if (size - pc < 2)
                return fail(QStringLiteral("Action 0x%1: truncated length").arg(op, 2, 16, QLatin1Char('0')));
            len = qFromLittleEndian<quint16>(base + pc);
            pc += 2;
            if (len > size - pc)
                return fail(QStringLiteral("Action 0x%1: length beyond the end").arg(op, 2, 16, QLatin1Char('0')));
        }
        const char *d = base + pc;
        const int next = pc + len;
        pc = next;
        const int v = m_version;
        switch (op) {
        case 0x04: // NextFrame
            m_host.gotoFrame(qMin(m_host.currentFrame() + 1, m_host.frameCount() - 1));
            m_host.setPlaying(false);
            break;
        case 0x05: // PrevFrame
            m_host.gotoFrame(qMax(m_host.currentFrame() - 1, 0));
            m_host.setPlaying(false);
            break;
        case 0x06:
            m_host.setPlaying(true);
            break;
        case 0x07:
            m_host.setPlaying(false);
            break;
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D: { // Add, Subtract, Multiply, Divide
            const double b = pop().toNumber(v), a = pop().toNumber(v);
            if (op == 0x0D && b == 0 && v < 5) {
                push(SwfAvm1Value::string(QStringLiteral("#ERROR#")));
                break;
            }
            push(SwfAvm1Value::number(op == 0x0A ? a + b : op == 0x0B ? a - b : op == 0x0C ? a * b : a / b));
            break;
        }
        case 0x0E: { // Equals
            const double b = pop().toNumber(v), a = pop().toNumber(v);
            push(fromFlag(a == b));
            break;
        }
        case 0x0F: { // Less
            const double b = pop().toNumber(v), a = pop().toNumber(v);
            push(fromFlag(a < b));
            break;
        }
        case 0x10:
        case 0x11: { // And, Or
            const bool b = pop().toBool(v), a = pop().toBool(v);
            push(fromFlag(op == 0x10 ? a && b : a || b));
            break;
        }
        case 0x12:
            push(fromFlag(!pop().toBool(v)));
            break;
        case 0x13: { // StringEquals
            const QString b = pop().toString(v), a = pop().toString(v);
            push(fromFlag(a == b));
            break;
        }
        case 0x29: { // StringLess
            const QString b = pop().toString(v), a = pop().toString(v);
            push(fromFlag(a < b));
            break;
        }
        case 0x14:
            push(SwfAvm1Value::number(pop().toString(v).size()));
            break;
        case 0x17:
            pop();
            break;
        case 0x18: { // ToInteger
            const double n = pop().toNumber(v);
            push(SwfAvm1Value::number(std::isnan(n) ? 0 : std::trunc(n)));
            break;
        }
        case 0x1C:
            push(m_host.getVariable(pop().toString(v)));
            break;
        case 0x1D: {
            const SwfAvm1Value value = pop();
            m_host.setVariable(pop().toString(v), value);
            break;
        }
        case 0x3C: { // DefineLocal: on a timeline, its variable
            const SwfAvm1Value value = pop();
            m_host.setVariable(pop().toString(v), value);
            break;
        }
        case 0x41: { // DefineLocal2
            const QString name = pop().toString(v);
            if (m_host.getVariable(name).type == SwfAvm1Value::Undefined)
                m_host.setVariable(name, SwfAvm1Value::undefined());
            break;
        }
        case 0x50:
        case 0x51: // Increment, Decrement
            push(SwfAvm1Value::number(pop().toNumber(v) + (op == 0x50 ? 1 : -1)));
            break;
        case 0x21: { // StringAdd
            const QString b = pop().toString(v), a = pop().toString(v);
            push(SwfAvm1Value::string(a + b));
            break;
        }
        case 0x26: { // Trace
            const SwfAvm1Value value = pop();
            m_host.raiseCommand(QStringLiteral("CorvixTrace"), value.type == SwfAvm1Value::Undefined
                                                                   ? QStringLiteral("undefined")
                                                                   : value.toString(v));
            break;
        }
        case 0x47: { // Add2
            const SwfAvm1Value b = pop(), a = pop();
            if (a.type == SwfAvm1Value::String || b.type == SwfAvm1Value::String)
                push(SwfAvm1Value::string(a.toString(v) + b.toString(v)));
            else
                push(SwfAvm1Value::number(a.toNumber(v) + b.toNumber(v)));
            break;
        }
        case 0x48: { // Less2
            const SwfAvm1Value b = pop(), a = pop();
            if (a.type == SwfAvm1Value::String && b.type == SwfAvm1Value::String) {
                push(SwfAvm1Value::boolean(a.s < b.s));
            } else {
                const double x = a.toNumber(v), y = b.toNumber(v);
                push(std::isnan(x) || std::isnan(y) ? SwfAvm1Value::undefined() : SwfAvm1Value::boolean(x < y));
            }
            break;
        }
        case 0x49: { // Equals2
            SwfAvm1Value b = pop(), a = pop();
            using T = SwfAvm1Value;
            if (a.type == T::Bool)
                a = T::number(a.b ? 1 : 0);
            if (b.type == T::Bool)
                b = T::number(b.b ? 1 : 0);
            bool eq;
            const bool aNil = a.type == T::Undefined || a.type == T::Null;
            const bool bNil = b.type == T::Undefined || b.type == T::Null;
            if (aNil || bNil)
                eq = aNil && bNil;
            else if (a.type == T::String && b.type == T::String)
                eq = a.s == b.s;
            else
                eq = a.toNumber(v) == b.toNumber(v);
            push(SwfAvm1Value::boolean(eq));
            break;
        }
        case 0x81: // GotoFrame
            if (len >= 2)
                m_host.gotoFrame(qBound(0, int(qFromLittleEndian<quint16>(d)), m_host.frameCount() - 1));
            break;
        case 0x83: { // GetURL
            const int n = int(qstrnlen(d, uint(len)));
            const QString url = text(d, n);
            const QString target = n + 1 < len ? text(d + n + 1, len - n - 1) : QString();
            if (url.startsWith(QLatin1String("FSCommand:"), Qt::CaseInsensitive))
                m_host.raiseCommand(url.mid(10), target);
            break;
        }
        case 0x87: // StoreRegister
            if (len >= 1 && quint8(d[0]) < 4)
                m_registers[quint8(d[0])] = m_stack.isEmpty() ? SwfAvm1Value() : m_stack.last();
            break;
        case 0x88: { // ConstantPool
            if (len < 2)
                return fail(QStringLiteral("ConstantPool: truncated"));
            const int count = qFromLittleEndian<quint16>(d);
            m_pool.clear();
            int i = 2;
            for (int k = 0; k < count; ++k) {
                const int n = i < len ? int(qstrnlen(d + i, uint(len - i))) : 0;
                if (i + n >= len)
                    return fail(QStringLiteral("ConstantPool: truncated"));
                m_pool.append(text(d + i, n));
                i += n + 1;
            }
            break;
        }
        case 0x8C: { // GotoLabel
            const int frame = m_host.frameOfLabel(text(d, len));
            if (frame >= 0)
                m_host.gotoFrame(frame);
            break;
        }
        case 0x96:
            if (!doPush(d, len))
                return false;
            break;
        case 0x99:
        case 0x9D: { // Jump, If
            if (len < 2)
                return fail(QStringLiteral("Branch: truncated offset"));
            const int offset = qFromLittleEndian<qint16>(d);
            if (op == 0x9D && !pop().toBool(v))
                break;
            const int target = next + offset;
            if (target < 0 || target > size)
                return fail(QStringLiteral("Branch outside the actions"));
            pc = target;
            break;
        }
        case 0x9A: { // GetURL2
            const QString target = pop().toString(v), url = pop().toString(v);
            if (url.startsWith(QLatin1String("FSCommand:"), Qt::CaseInsensitive))
                m_host.raiseCommand(url.mid(10), target);
            break;
        }
        case 0x9F: { // GotoFrame2
            if (len < 1)
                return fail(QStringLiteral("GotoFrame2: truncated"));
            const int flags = quint8(d[0]);
            const int bias = (flags & 2) && len >= 3 ? qFromLittleEndian<quint16>(d + 1) : 0;
            const SwfAvm1Value f = pop();
            int frame = -1;
            if (f.type == SwfAvm1Value::String && std::isnan(parseNumber(f.s, 7)))
                frame = m_host.frameOfLabel(f.s);
            else if (const double n = f.toNumber(v); n >= 1 && n <= 65536)
                frame = int(n) - 1 + bias; // 1-based in scripts
            if (frame >= 0) {
                m_host.gotoFrame(qMin(frame, m_host.frameCount() - 1));
                m_host.setPlaying(flags & 1);
            }
            break;
        }
        default:
            break; // not run yet: skipped by its length
        }
    }
    return true;
}

} // namespace vantor
