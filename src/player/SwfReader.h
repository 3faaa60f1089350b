#pragma once
// A bounded little-endian byte and bit reader over a movie's bytes. Every read
// checks the end: reading past it raises a bad-file error, so damaged or
// hostile movies end the parse cleanly instead of reading stray memory.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vantor {

class SwfReader {
public:
    SwfReader() = default;
    // Reads data[0, size). The bytes must outlive the reader.
    SwfReader(const char *data, qsizetype size, int swfVersion);
    explicit SwfReader(const QByteArray &bytes, int swfVersion);

    int version() const { return m_version; }
    qsizetype pos() const { return m_pos; }
    qsizetype size() const { return m_size; }
    qsizetype remaining() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }

    // A reader over the next length bytes, which this reader then skips.
    SwfReader sub(qsizetype length);
    // A reader over [from, to) of this reader's bytes.
    SwfReader range(qsizetype from, qsizetype to) const;
    void seek(qsizetype pos);
    void skip(qsizetype length);

    quint8 u8();
    quint16 u16();
    qint16 s16();
    quint32 u32();
    qint32 s32();
    float f32();
    double fixed8();   // 8.8 signed
    double fixed16();  // 16.16 signed
    QByteArray bytes(qsizetype length);
    QByteArray rest();
    // A NUL-terminated string: UTF-8 from version 6, the ANSI code page before.
    QString string();
    // Text bytes of a given length in the movie's text encoding.
    QString text(const QByteArray &raw) const;

    // Bit fields, most significant bit first; any byte read aligns first.
    void align() { m_bitCount = 0; }
    quint32 ub(int bits);
    qint32 sb(int bits);
    double fb(int bits); // 16.16 signed
    bool flag() { return ub(1) != 0; }

    // Raises the bad-file error with a short reason.
    [[noreturn]] void fail(const char *what) const;

private:
    void need(qsizetype n) const;

    const uchar *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
    int m_version = 0;
    quint8 m_bitBuf = 0;
    int m_bitCount = 0; // bits left in m_bitBuf
};

} // namespace vantor
