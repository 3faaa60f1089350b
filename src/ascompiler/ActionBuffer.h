#pragma once
// Action records being written: one byte array with labels, forward branch
// fixups, and consecutive pushes merged into one Push action.
#include "swf/SWFActionCode.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <vector>

namespace vantor::asc {

// The action codes, under the short name the generator uses.
namespace op = ::vantor::swfop;

class ActionBuffer {
public:
    QByteArray bytes() const { return m_size ? QByteArray(m_bytes.get(), m_size) : QByteArray(); }
    QByteArrayView view() const { return QByteArrayView(m_bytes.get(), m_size); }
    qsizetype size() const { return m_size; }
    int actionCount() const { return m_actions; }

    // A one-byte action (code below 0x80).
    void simple(quint8 code);
    // An action with a payload; returns the offset of the payload.
    qsizetype action(quint8 code, QByteArrayView payload);
    // One value of a Push (its type byte and data); merged into the push
    // just before when nothing may jump between them.
    void pushValue(QByteArrayView typedValue);

    int newLabel();
    void bind(int label);
    // Jump or If to a label; line is reported when the branch is too far.
    void branch(quint8 code, int label, int line);
    // Stops the next push from merging into the last one.
    void barrier() { m_openPush = -1; }

    void patchU16(qsizetype offset, quint16 value);
    void patchU8(qsizetype offset, quint8 value);

    // Writes every branch offset. Throws ScriptError when one does not fit.
    void resolve();

private:
    // n more bytes at the end, to be written. The store is kept at its
    // capacity and the records' size beside it: the records grow by a few
    // bytes at a time, and each step is then a compare and an add.
    char *grow(qsizetype n)
    {
        if (m_size + n > m_capacity)
            enlarge(n);
        char *d = m_bytes.get() + m_size;
        m_size += n;
        return d;
    }
    void enlarge(qsizetype n);

    struct Fixup {
        qsizetype at;   // offset of the SI16 to write
        qsizetype from; // offset just after the branch action
        int label;
        int line;
    };
    // Left uninitialised past m_size: only the bytes written are touched.
    std::unique_ptr<char[]> m_bytes;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    std::vector<qsizetype> m_labels;
    std::vector<Fixup> m_fixups;
    qsizetype m_openPush = -1; // offset of the last Push action while it may grow
    int m_actions = 0;
};

} // namespace vantor::asc
