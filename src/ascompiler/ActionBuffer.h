#pragma once
// Action records being written: one byte array with labels, forward branch
// fixups, and consecutive pushes merged into one Push action.
//
// The records can also be recorded first and written later (replay()): the
// calls are kept on a compact tape, with texts to push named by a number
// whose pool index is not known yet. Written later, the records are those
// the same calls would have made then: pushes merge, blocks are measured
// and branches reach as they do there.
#include "swf/format/SWFActionCode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <memory>
#include <vector>

namespace vantor::asc {

// The action codes, under the short name the generator uses.
namespace op = ::vantor::swfop;

class ActionBuffer {
public:
    qsizetype size() const { return m_out.size; }
    // The records, handed over (the buffer is empty after).
    QByteArray take();
    // Puts bytes before the records written so far (the constant pool).
    void prepend(QByteArrayView head);

    // A one-byte action (code below 0x80).
    void simple(quint8 code)
    {
        if (m_recording) {
            *m_tape.grow(1) = char(code);
            return;
        }
        *m_out.grow(1) = char(code);
        m_openPush = -1;
        ++m_actions;
    }
    // An action with a payload; returns where its payload is, for patchU8.
    qsizetype action(quint8 code, QByteArrayView payload) { return addAction(code, payload, Tape::Action); }
    // The same for an action whose payload will hold the size of the code
    // after it (closeSize, closeCount).
    qsizetype sizedAction(quint8 code, QByteArrayView payload) { return addAction(code, payload, Tape::SizedAction); }
    // One value of a Push (its type byte and data); merged into the push
    // just before when nothing may jump between them.
    void pushValue(QByteArrayView typedValue);
    // Recording only: a push of the pending text number n (see replay()).
    void pushPending(int n);

    int newLabel();
    void bind(int label);
    // Jump or If to a label; line is reported when the branch is too far.
    void branch(quint8 code, int label, int line);
    // Stops the next push from merging into the last one.
    void barrier();

    // The code from here on is measured by closeSize or closeCount, the
    // spans opened last closed first.
    struct Span {
        qsizetype size = 0;
        int actions = 0;
    };
    Span openSpan();
    // Writes the size of the span's code as 16 bits at the given place of a
    // sizedAction's payload; tooLarge (at line) when it does not fit.
    void closeSize(qsizetype at, const Span &span, int line, const QString &tooLarge);
    // Writes the span's count of actions as 8 bits there; tooLarge beyond 255.
    void closeCount(qsizetype at, const Span &span, int line, const QString &tooLarge);
    // A value known once the code after the action is made, whatever its size.
    void patchU8(qsizetype at, quint8 value);

    // Writes every branch offset. Throws ScriptError when one does not fit.
    void resolve();

    // The calls from here are recorded on the tape (until stopRecording).
    void startRecording() { m_recording = true; }
    void stopRecording() { m_recording = false; }
    bool recording() const { return m_recording; }
    // Makes the recorded calls, pushPending(n) as push(n), and empties the
    // tape as it goes. Throws ScriptError as the calls would.
    template <class Push>
    void replay(Push &&push);

private:
    // The records, written at the end a few bytes at a time: the store is
    // kept at its capacity and the size beside it, so each step is a
    // compare and an add. Past the size it is left uninitialised; it grows
    // in place where the heap can (a large store is remapped, not copied).
    struct Out {
        QByteArray store;
        char *data = nullptr;
        qsizetype size = 0;
        qsizetype capacity = 0;
        char *grow(qsizetype n)
        {
            if (size + n > capacity)
                enlarge(n);
            char *d = data + size;
            size += n;
            return d;
        }
        void enlarge(qsizetype n);
    };
    // The tape, in chunks that go as soon as they are replayed; an entry
    // lies within one chunk. A place on the tape counts from its start.
    struct Chunk {
        std::unique_ptr<char[]> data;
        qsizetype base = 0; // the place of its first byte
        qsizetype size = 0;
        qsizetype capacity = 0;
    };
    struct TapeStore {
        std::vector<Chunk> chunks;
        qsizetype end = 0; // the place after the last byte
        // n bytes for one entry, contiguous.
        char *grow(qsizetype n)
        {
            if (chunks.empty() || chunks.back().size + n > chunks.back().capacity)
                addChunk(n);
            Chunk &c = chunks.back();
            char *d = c.data.get() + c.size;
            c.size += n;
            end += n;
            return d;
        }
        void addChunk(qsizetype n);
        char *at(qsizetype place);
    };
    // The tape's entries: an action code below 0x80 is a simple action;
    // the others start with one of these.
    enum Tape : quint8 {
        Action = 0xF0,    // code, length (32 bits), payload
        SizedAction,      // the same
        PushValue,        // length (8 bits), typed value
        PushLongValue,    // length (32 bits), typed value
        PushPending,      // n (32 bits)
        Bind,             // label (32 bits)
        Branch,           // code, label, line (32 bits each)
        Barrier,
        OpenSpan,
        CloseSize,        // at (tape place), line (32 bits each), message number (32 bits)
        CloseCount,       // the same
    };
    static void putU32(char *d, quint32 v) { std::memcpy(d, &v, 4); }
    static quint32 getU32(const char *d)
    {
        quint32 v;
        std::memcpy(&v, d, 4);
        return v;
    }
    qsizetype addAction(quint8 code, QByteArrayView payload, Tape kind);
    // The ways of pushValue: recorded, merged into the open Push (whose
    // payload is length bytes long), or a Push of its own.
    void recordPushValue(QByteArrayView typedValue);
    void appendToPush(QByteArrayView typedValue, int length);
    void writePush(QByteArrayView typedValue);
    void writeAction(quint8 code, QByteArrayView payload);
    void tapeClose(Tape kind, qsizetype at, int line, const QString &message);
    void patchU16(qsizetype offset, quint16 value);
    void checkedSize(qsizetype at, qsizetype size, int line, const QString &tooLarge);
    void checkedCount(qsizetype at, int count, int line, const QString &tooLarge);
    // Replaying: the output offset of a sized action's payload at the tape.
    qsizetype replayedAt(qsizetype tapeAt) const;
    // Replays one entry at d; returns its length.
    template <class Push>
    qsizetype replayEntry(const char *d, qsizetype place, std::vector<Span> &spans, Push &push);

    struct Fixup {
        qsizetype at; // offset of the SI16 to write; the branch ends just after it
        int label;
        int line;
    };
    Out m_out;
    std::vector<qsizetype> m_labels;
    std::vector<Fixup> m_fixups;
    qsizetype m_openPush = -1; // offset of the last Push action while it may grow
    int m_actions = 0;

    bool m_recording = false;
    TapeStore m_tape;
    std::vector<QString> m_tapeMessages;
    // While replaying: the sized actions' payloads (tape place, output offset).
    std::vector<std::pair<qsizetype, qsizetype>> m_replayedSized;
};

template <class Push>
qsizetype ActionBuffer::replayEntry(const char *d, qsizetype place, std::vector<Span> &spans, Push &push)
{
    const quint8 tag = quint8(d[0]);
    if (tag < 0x80) {
        simple(tag);
        return 1;
    }
    switch (Tape(tag)) {
    case Action:
    case SizedAction: {
        const qsizetype length = getU32(d + 2);
        writeAction(quint8(d[1]), QByteArrayView(d + 6, length));
        if (tag == SizedAction)
            m_replayedSized.emplace_back(place + 6, m_out.size - length);
        return 6 + length;
    }
    case PushValue:
        pushValue(QByteArrayView(d + 2, quint8(d[1])));
        return 2 + quint8(d[1]);
    case PushLongValue:
        pushValue(QByteArrayView(d + 5, getU32(d + 1)));
        return 5 + qsizetype(getU32(d + 1));
    case PushPending:
        push(int(getU32(d + 1)));
        return 5;
    case Bind:
        bind(int(getU32(d + 1)));
        return 5;
    case Branch:
        branch(quint8(d[1]), int(getU32(d + 2)), int(getU32(d + 6)));
        return 10;
    case Barrier:
        barrier();
        return 1;
    case OpenSpan:
        spans.push_back(openSpan());
        return 1;
    case CloseSize:
    case CloseCount: {
        const qsizetype at = replayedAt(getU32(d + 1));
        const int line = int(getU32(d + 5));
        const QString &message = m_tapeMessages[getU32(d + 9)];
        const Span span = spans.back();
        spans.pop_back();
        if (tag == CloseSize)
            checkedSize(at, m_out.size - span.size, line, message);
        else
            checkedCount(at, m_actions - span.actions, line, message);
        return 13;
    }
    }
    return 1;
}

template <class Push>
void ActionBuffer::replay(Push &&push)
{
    m_recording = false;
    std::vector<Span> spans;
    // Each chunk goes once replayed, so the tape and the records it makes
    // are not both held whole.
    for (Chunk &c : m_tape.chunks) {
        const std::unique_ptr<char[]> data = std::move(c.data);
        for (qsizetype i = 0; i < c.size;)
            i += replayEntry(data.get() + i, c.base + i, spans, push);
    }
    m_tape = TapeStore();
    m_tapeMessages.clear();
    m_replayedSized.clear();
    m_replayedSized.shrink_to_fit();
}

} // namespace vantor::asc
