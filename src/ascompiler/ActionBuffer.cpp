#include "ascompiler/ActionBuffer.h"

#include "ascompiler/ScriptError.h"

#include <algorithm>
#include <cstring>

namespace vantor::asc {

namespace {
constexpr qsizetype kFirstSize = 256;
// Large enough that a chunk is one heap request among many entries.
constexpr qsizetype kChunkBytes = 64 * 1024;

// Most values and payloads are a few bytes: copied in place rather than by
// a call.
Q_ALWAYS_INLINE void copyBytes(char *to, const char *from, qsizetype n)
{
    constexpr qsizetype kShort = 16;
    if (n > kShort) {
        std::memcpy(to, from, size_t(n));
        return;
    }
    // Two fixed-size copies that overlap as needed cover each length.
    if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}
} // namespace

void ActionBuffer::Out::enlarge(qsizetype n)
{
    // The store grows as the byte array grows, and all it took is used.
    store.resize(std::max(size + n, kFirstSize));
    store.resize(store.capacity());
    data = store.data();
    capacity = store.size();
}

QByteArray ActionBuffer::take()
{
    if (m_out.size == 0)
        return QByteArray();
    QByteArray records = std::move(m_out.store);
    records.truncate(m_out.size);
    records.squeeze();
    m_out = Out();
    return records;
}

void ActionBuffer::prepend(QByteArrayView head)
{
    const qsizetype n = head.size();
    Out moved;
    moved.enlarge(n + m_out.size);
    std::memcpy(moved.grow(n), head.data(), size_t(n));
    if (m_out.size > 0)
        std::memcpy(moved.grow(m_out.size), m_out.data, size_t(m_out.size));
    m_out = std::move(moved);
    if (m_openPush >= 0)
        m_openPush += n;
    for (qsizetype &label : m_labels)
        if (label >= 0)
            label += n;
    for (Fixup &f : m_fixups)
        f.at += n;
}

void ActionBuffer::TapeStore::addChunk(qsizetype n)
{
    Chunk c;
    c.capacity = std::max(n, kChunkBytes);
    c.data.reset(new char[size_t(c.capacity)]);
    c.base = end;
    chunks.push_back(std::move(c));
}

char *ActionBuffer::TapeStore::at(qsizetype place)
{
    // Patched places are near the end: the search goes from there.
    for (auto it = chunks.rbegin(); it != chunks.rend(); ++it)
        if (it->base <= place)
            return it->data.get() + (place - it->base);
    return nullptr;
}

void ActionBuffer::writeAction(quint8 code, QByteArrayView payload)
{
    char *d = m_out.grow(3 + payload.size());
    d[0] = char(code);
    d[1] = char(payload.size() & 0xFF);
    d[2] = char((payload.size() >> 8) & 0xFF);
    copyBytes(d + 3, payload.data(), payload.size());
    m_openPush = -1;
    ++m_actions;
}

qsizetype ActionBuffer::addAction(quint8 code, QByteArrayView payload, Tape kind)
{
    if (m_recording) {
        char *d = m_tape.grow(6 + payload.size());
        d[0] = char(kind);
        d[1] = char(code);
        putU32(d + 2, quint32(payload.size()));
        if (!payload.isEmpty())
            std::memcpy(d + 6, payload.data(), size_t(payload.size()));
        return m_tape.end - payload.size();
    }
    writeAction(code, payload);
    return m_out.size - payload.size();
}

void ActionBuffer::pushValue(QByteArrayView typedValue)
{
    // Each way ends in a call of its own: the common ones save no registers.
    if (m_recording) {
        recordPushValue(typedValue);
        return;
    }
    if (m_openPush >= 0) {
        const qsizetype lenAt = m_openPush + 1;
        const char *d = m_out.data;
        const int len = quint8(d[lenAt]) | (quint8(d[lenAt + 1]) << 8);
        if (len + typedValue.size() <= 0xFFFF) {
            appendToPush(typedValue, len);
            return;
        }
    }
    writePush(typedValue);
}

void ActionBuffer::recordPushValue(QByteArrayView typedValue)
{
    const qsizetype n = typedValue.size();
    if (n <= 0xFF) {
        char *d = m_tape.grow(2 + n);
        d[0] = char(PushValue);
        d[1] = char(n);
        copyBytes(d + 2, typedValue.data(), n);
    } else {
        char *d = m_tape.grow(5 + n);
        d[0] = char(PushLongValue);
        putU32(d + 1, quint32(n));
        std::memcpy(d + 5, typedValue.data(), size_t(n));
    }
}

void ActionBuffer::appendToPush(QByteArrayView typedValue, int length)
{
    const qsizetype n = typedValue.size();
    copyBytes(m_out.grow(n), typedValue.data(), n);
    patchU16(m_openPush + 1, quint16(length + n));
}

void ActionBuffer::writePush(QByteArrayView typedValue)
{
    const qsizetype start = m_out.size;
    writeAction(op::Push, typedValue);
    m_openPush = start;
}

void ActionBuffer::pushPending(int n)
{
    char *d = m_tape.grow(5);
    d[0] = char(PushPending);
    putU32(d + 1, quint32(n));
}

int ActionBuffer::newLabel()
{
    m_labels.push_back(-1);
    return int(m_labels.size()) - 1;
}

void ActionBuffer::bind(int label)
{
    if (m_recording) {
        char *d = m_tape.grow(5);
        d[0] = char(Bind);
        putU32(d + 1, quint32(label));
        return;
    }
    m_labels[size_t(label)] = m_out.size;
    m_openPush = -1;
}

void ActionBuffer::branch(quint8 code, int label, int line)
{
    if (m_recording) {
        char *d = m_tape.grow(10);
        d[0] = char(Branch);
        d[1] = char(code);
        putU32(d + 2, quint32(label));
        putU32(d + 6, quint32(line));
        return;
    }
    const char zero[2] = {0, 0};
    writeAction(code, QByteArrayView(zero, 2));
    m_fixups.push_back({m_out.size - 2, label, line});
}

void ActionBuffer::barrier()
{
    if (m_recording)
        *m_tape.grow(1) = char(Barrier);
    else
        m_openPush = -1;
}

ActionBuffer::Span ActionBuffer::openSpan()
{
    if (m_recording) {
        *m_tape.grow(1) = char(OpenSpan);
        return Span();
    }
    return Span{m_out.size, m_actions};
}

void ActionBuffer::tapeClose(Tape kind, qsizetype at, int line, const QString &message)
{
    if (m_tapeMessages.empty() || m_tapeMessages.back() != message)
        m_tapeMessages.push_back(message);
    char *d = m_tape.grow(13);
    d[0] = char(kind);
    putU32(d + 1, quint32(at));
    putU32(d + 5, quint32(line));
    putU32(d + 9, quint32(m_tapeMessages.size() - 1));
}

void ActionBuffer::checkedSize(qsizetype at, qsizetype size, int line, const QString &tooLarge)
{
    if (size > 0xFFFF)
        throw ScriptError(line, tooLarge);
    patchU16(at, quint16(size));
}

void ActionBuffer::checkedCount(qsizetype at, int count, int line, const QString &tooLarge)
{
    if (count > 255)
        throw ScriptError(line, tooLarge);
    m_out.data[at] = char(count);
}

void ActionBuffer::closeSize(qsizetype at, const Span &span, int line, const QString &tooLarge)
{
    if (m_recording)
        tapeClose(CloseSize, at, line, tooLarge);
    else
        checkedSize(at, m_out.size - span.size, line, tooLarge);
}

void ActionBuffer::closeCount(qsizetype at, const Span &span, int line, const QString &tooLarge)
{
    if (m_recording)
        tapeClose(CloseCount, at, line, tooLarge);
    else
        checkedCount(at, m_actions - span.actions, line, tooLarge);
}

qsizetype ActionBuffer::replayedAt(qsizetype tapeAt) const
{
    // The last sized action whose payload starts at or before the place.
    auto it = std::upper_bound(m_replayedSized.begin(), m_replayedSized.end(), tapeAt,
                               [](qsizetype at, const auto &sized) { return at < sized.first; });
    --it;
    return it->second + (tapeAt - it->first);
}

void ActionBuffer::patchU16(qsizetype offset, quint16 value)
{
    char *d = m_out.data + offset;
    d[0] = char(value & 0xFF);
    d[1] = char(value >> 8);
}

void ActionBuffer::patchU8(qsizetype at, quint8 value)
{
    if (m_recording)
        *m_tape.at(at) = char(value);
    else
        m_out.data[at] = char(value);
}

void ActionBuffer::resolve()
{
    for (const Fixup &f : m_fixups) {
        const qsizetype target = m_labels[size_t(f.label)];
        const qsizetype delta = target - (f.at + 2);
        if (target < 0 || delta < -32768 || delta > 32767)
            throw ScriptError(f.line, QStringLiteral("分岐先が遠すぎます。ブロックを小さく分けてください。"));
        patchU16(f.at, quint16(qint16(delta)));
    }
    m_fixups.clear();
}

} // namespace vantor::asc
