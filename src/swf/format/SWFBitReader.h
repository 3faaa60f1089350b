#pragma once
// The one bounded reader of SWF bytes: little-endian numbers, bit fields
// most significant bit first, strings, and sub-readers over tag bodies.
// Every read is checked against the end; reading past it raises a bad-file
// error, so a damaged or hostile movie ends its parse cleanly instead of
// reading stray memory. The player, the movie reader and the vector import
// all read through it.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vantor {

class SWFBitReader {
public:
    SWFBitReader() = default;
    // Reads data[0, size). The bytes must outlive the reader.
    SWFBitReader(const char *data, qsizetype size, int swfVersion);
    SWFBitReader(const QByteArray &bytes, int swfVersion);

    int version() const { return m_version; }
    qsizetype pos() const { return m_pos; }
    qsizetype size() const { return m_size; }
    qsizetype remaining() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }
    // The bytes read, from their start.
    const char *data() const { return reinterpret_cast<const char *>(m_data); }

    // A reader over the next length bytes, which this reader then skips.
    SWFBitReader sub(qsizetype length);
    // A reader over [from, to) of this reader's bytes.
    SWFBitReader range(qsizetype from, qsizetype to) const;
    void seek(qsizetype pos);
    void skip(qsizetype length);

    // The position as a byte and a bit inside it (7 = its top bit, also
    // meaning a byte boundary; below 7 the byte is partly read), and the
    // move there. A place outside the bytes raises.
    qsizetype bytePos() const { return m_bitCount == 0 ? m_pos : m_pos - 1; }
    int bitPos() const { return m_bitCount == 0 ? 7 : m_bitCount - 1; }
    void seekBit(qsizetype bytePos, int bitPos);

    quint8 u8();
    quint16 u16();
    qint16 s16();
    quint32 u32();
    qint32 s32();
    // n from 1 to 4 bytes, little-endian (u8 to u32 by width).
    quint32 unsignedBytes(int n);
    float f32();
    double fixed8();  // 8.8 signed
    double fixed16(); // 16.16 signed
    QByteArray bytes(qsizetype length);
    QByteArray rest();
    // The bytes up to the next 0, which is passed; no 0 before the end raises.
    QByteArray zeroTerminated();
    // A NUL-terminated string: UTF-8 from version 6, the ANSI code page before.
    QString string();
    // Text bytes of a given length in the movie's text encoding.
    QString text(const QByteArray &raw) const;

    // Bit fields, most significant bit first; any byte read aligns first.
    void align() { m_bitCount = 0; }
    // Inline: a movie's placements are read field by field through it.
    quint32 ub(int bits)
    {
        if (bits >= 0 && bits <= m_bitCount) {
            m_bitCount -= bits;
            return (quint32(m_bitBuf) >> m_bitCount) & quint32((quint64(1) << bits) - 1);
        }
        return ubAcrossBytes(bits);
    }
    // Inline too: a matrix or a colour transform is a run of them.
    qint32 sb(int bits)
    {
        if (bits == 0)
            return 0;
        const quint32 v = ub(bits);
        if (bits < 32 && (v & (1u << (bits - 1))))
            return static_cast<qint32>(v | ~((1u << bits) - 1u));
        return static_cast<qint32>(v);
    }
    double fb(int bits); // 16.16 signed
    bool flag() { return ub(1) != 0; }

    // Raises the bad-file error with a short reason.
    [[noreturn]] void fail(const char *what) const;

private:
    void need(qsizetype n) const;
    // ub one byte at a time, for a field that may run off the end.
    quint32 ubByBytes(int bits);
    // ub of a field reaching past the byte in hand (or of a bad width).
    quint32 ubAcrossBytes(int bits);

    const uchar *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
    int m_version = 0;
    quint8 m_bitBuf = 0;
    int m_bitCount = 0; // bits left in m_bitBuf
};

} // namespace vantor
