#include "ascompiler/ActionBuffer.h"

#include "ascompiler/ScriptError.h"

#include <algorithm>
#include <cstring>

namespace vantor::asc {

void ActionBuffer::enlarge(qsizetype n)
{
    constexpr qsizetype kFirstSize = 256;
    const qsizetype capacity = std::max({m_size + n, 2 * m_capacity, kFirstSize});
    std::unique_ptr<char[]> grown(new char[size_t(capacity)]);
    if (m_size > 0)
        std::memcpy(grown.get(), m_bytes.get(), size_t(m_size));
    m_bytes = std::move(grown);
    m_capacity = capacity;
}

void ActionBuffer::simple(quint8 code)
{
    *grow(1) = char(code);
    m_openPush = -1;
    ++m_actions;
}

qsizetype ActionBuffer::action(quint8 code, QByteArrayView payload)
{
    char *d = grow(3 + payload.size());
    d[0] = char(code);
    d[1] = char(payload.size() & 0xFF);
    d[2] = char((payload.size() >> 8) & 0xFF);
    if (!payload.isEmpty())
        std::memcpy(d + 3, payload.data(), size_t(payload.size()));
    m_openPush = -1;
    ++m_actions;
    return m_size - payload.size();
}

void ActionBuffer::pushValue(QByteArrayView typedValue)
{
    if (m_openPush >= 0) {
        const qsizetype lenAt = m_openPush + 1;
        const int len = quint8(m_bytes[size_t(lenAt)]) | (quint8(m_bytes[size_t(lenAt) + 1]) << 8);
        if (len + typedValue.size() <= 0xFFFF) {
            std::memcpy(grow(typedValue.size()), typedValue.data(), size_t(typedValue.size()));
            patchU16(lenAt, quint16(len + typedValue.size()));
            return;
        }
    }
    const qsizetype start = m_size;
    action(op::Push, typedValue);
    m_openPush = start;
}

int ActionBuffer::newLabel()
{
    m_labels.push_back(-1);
    return int(m_labels.size()) - 1;
}

void ActionBuffer::bind(int label)
{
    m_labels[size_t(label)] = m_size;
    m_openPush = -1;
}

void ActionBuffer::branch(quint8 code, int label, int line)
{
    const char zero[2] = {0, 0};
    const qsizetype at = action(code, QByteArrayView(zero, 2));
    m_fixups.push_back({at, m_size, label, line});
}

void ActionBuffer::patchU16(qsizetype offset, quint16 value)
{
    char *d = m_bytes.get() + offset;
    d[0] = char(value & 0xFF);
    d[1] = char(value >> 8);
}

void ActionBuffer::patchU8(qsizetype offset, quint8 value)
{
    m_bytes[size_t(offset)] = char(value);
}

void ActionBuffer::resolve()
{
    for (const Fixup &f : m_fixups) {
        const qsizetype target = m_labels[size_t(f.label)];
        const qsizetype delta = target - f.from;
        if (target < 0 || delta < -32768 || delta > 32767)
            throw ScriptError(f.line, QStringLiteral("分岐先が遠すぎます。ブロックを小さく分けてください。"));
        patchU16(f.at, quint16(qint16(delta)));
    }
    m_fixups.clear();
}

} // namespace vantor::asc
