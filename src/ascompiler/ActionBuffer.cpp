#include "ascompiler/ActionBuffer.h"

#include "ascompiler/ScriptError.h"

namespace vantor::asc {

namespace {
void appendU16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
} // namespace

void ActionBuffer::simple(quint8 code)
{
    m_bytes.append(char(code));
    m_openPush = -1;
    ++m_actions;
}

qsizetype ActionBuffer::action(quint8 code, QByteArrayView payload)
{
    m_bytes.append(char(code));
    appendU16(m_bytes, quint16(payload.size()));
    const qsizetype at = m_bytes.size();
    m_bytes.append(payload);
    m_openPush = -1;
    ++m_actions;
    return at;
}

void ActionBuffer::pushValue(QByteArrayView typedValue)
{
    if (m_openPush >= 0) {
        const qsizetype lenAt = m_openPush + 1;
        const int len = quint8(m_bytes[lenAt]) | (quint8(m_bytes[lenAt + 1]) << 8);
        if (len + typedValue.size() <= 0xFFFF) {
            m_bytes.append(typedValue);
            patchU16(lenAt, quint16(len + typedValue.size()));
            return;
        }
    }
    const qsizetype start = m_bytes.size();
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
    m_labels[size_t(label)] = m_bytes.size();
    m_openPush = -1;
}

void ActionBuffer::branch(quint8 code, int label, int line)
{
    const qsizetype at = action(code, QByteArray(2, '\0'));
    m_fixups.push_back({at, m_bytes.size(), label, line});
}

void ActionBuffer::patchU16(qsizetype offset, quint16 value)
{
    m_bytes[offset] = char(value & 0xFF);
    m_bytes[offset + 1] = char(value >> 8);
}

void ActionBuffer::patchU8(qsizetype offset, quint8 value)
{
    m_bytes[offset] = char(value);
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
