#pragma once
// A growable text buffer for building long texts by appending, without one
// reallocation per append: it grows by the shortfall plus a fixed step.
#include "foundation/VantorError.h"

#include <QByteArray>
#include <QString>

namespace vantor {

class StringBuffer {
public:
    // &H80040010: a method called with a bad argument (SubString's start below 1).
    static constexpr int BadParameterError = ErrNo::ObjectError + 0x10;

    StringBuffer() { Init(128); }

    // Empties the buffer; the grow step becomes size (128 when size < 1) and
    // the capacity one step.
    void Init(qint32 size);
    void Append(const QString &text);
    // Removes the last n characters; the capacity stays.
    void CutDown(qint32 n);
    QString Text() const { return m_buffer.left(m_used); }
    // The buffer becomes the text: used length and capacity are its length.
    void setText(const QString &text);
    // Releases the storage: capacity 0, the grow step kept.
    void Clear();
    QString ToString() const { return Text(); }
    // The used text in CP932, with one NUL after it when addNull.
    QByteArray c_str(bool addNull) const;
    qint32 Capacity() const { return qint32(m_buffer.size()); }
    qint32 length() const { return m_used; }
    // 1-based: up to length characters from start (to the end when length < 1);
    // "" when start lies past the used text.
    QString SubString(qint32 start, qint32 length) const;

private:
    QString m_buffer; // capacity characters, NULs past the used length
    qint32 m_used = 0;
    qint32 m_step = 128;
};

} // namespace vantor
