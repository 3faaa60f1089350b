/*
 * Decodes a movie's bytes into numbers, strings and bit fields, moving one position forward
 * through memory it borrows. Byte reads drop the bits left of a started byte, check the end
 * through need(), then advance. Bit reads all go through ub(), during which m_pos already stands
 * past the byte in m_bitBuf. sub() and range() give readers with a position of their own over the
 * same bytes. Damage ends in fail(), which does not return.
 */
#include "player/SwfReader.h"

#include "foundation/VantorError.h"
#include "platform/codepage.h"

#include <cstring>

namespace vantor {

SwfReader::SwfReader(const char *data, qsizetype size, int swfVersion)
    : m_data(reinterpret_cast<const uchar *>(data)), m_size(size < 0 ? 0 : size), m_version(swfVersion)
{
}

SwfReader::SwfReader(const QByteArray &bytes, int swfVersion)
    : SwfReader(bytes.constData(), bytes.size(), swfVersion)
{
}

// The position told counts from this reader's own start, so under sub() it is not the offset in
// the movie.
void SwfReader::fail(const char *what) const
{
    raiseBadFile(QStringLiteral("SwfReader"), QStringLiteral("The movie is damaged (%1 at byte %2).")
                                                  .arg(QString::fromLatin1(what))
                                                  .arg(m_pos));
}

// Compares with what is left instead of adding to m_pos, which a huge length could overflow.
void SwfReader::need(qsizetype n) const
{
    if (n < 0 || n > m_size - m_pos)
        fail("unexpected end");
}

SwfReader SwfReader::sub(qsizetype length)
{
    align();
    need(length);
    SwfReader r(reinterpret_cast<const char *>(m_data + m_pos), length, m_version);
    m_pos += length;
    return r;
}

SwfReader SwfReader::range(qsizetype from, qsizetype to) const
{
    if (from < 0 || to < from || to > m_size)
        fail("offset out of range");
    return SwfReader(reinterpret_cast<const char *>(m_data + from), to - from, m_version);
}

void SwfReader::seek(qsizetype pos)
{
    if (pos < 0 || pos > m_size)
        fail("offset out of range");
    align();
    m_pos = pos;
}

void SwfReader::skip(qsizetype length)
{
    align();
    need(length);
    m_pos += length;
}

quint8 SwfReader::u8()
{
    align();
    need(1);
    return m_data[m_pos++];
}

quint16 SwfReader::u16()
{
    align();
    need(2);
    const quint16 v = quint16(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

qint16 SwfReader::s16()
{
    return static_cast<qint16>(u16());
}

quint32 SwfReader::u32()
{
    align();
    need(4);
    // Bytes are widened to unsigned first: as an int, a top byte from 0x80 up would shift into the
    // sign bit.
    const quint32 v = quint32(m_data[m_pos]) | (quint32(m_data[m_pos + 1]) << 8) | (quint32(m_data[m_pos + 2]) << 16)
                      | (quint32(m_data[m_pos + 3]) << 24);
    m_pos += 4;
    return v;
}

qint32 SwfReader::s32()
{
    return static_cast<qint32>(u32());
}

float SwfReader::f32()
{
    const quint32 v = u32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

double SwfReader::fixed8()
{
    return s16() / 256.0;
}

double SwfReader::fixed16()
{
    return s32() / 65536.0;
}

QByteArray SwfReader::bytes(qsizetype length)
{
    align();
    need(length);
    QByteArray b(reinterpret_cast<const char *>(m_data + m_pos), length);
    m_pos += length;
    return b;
}

QByteArray SwfReader::rest()
{
    return bytes(remaining());
}

QString SwfReader::string()
{
    align();
    qsizetype end = m_pos;
    while (end < m_size && m_data[end] != 0)
        ++end;
    if (end >= m_size)
        fail("unterminated string");
    const QByteArray raw(reinterpret_cast<const char *>(m_data + m_pos), end - m_pos);
    m_pos = end + 1;
    return text(raw);
}

QString SwfReader::text(const QByteArray &raw) const
{
    QByteArray b = raw;
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    return m_version >= 6 ? QString::fromUtf8(b) : codepage::fromAnsi(b);
}

// Joins pieces of at most eight bits, keeping a byte's unread low bits for the next call. With
// bytes 0xB5 0x80, ub(5) gives 10110 (22); ub(4) then joins the left 101 to the next byte's 1,
// giving 1011 (11).
quint32 SwfReader::ub(int bits)
{
    if (bits < 0 || bits > 32)
        fail("bad bit count");
    quint32 v = 0;
    while (bits > 0) {
        if (m_bitCount == 0) {
            need(1);
            m_bitBuf = m_data[m_pos++];
            m_bitCount = 8;
        }
        const int take = bits < m_bitCount ? bits : m_bitCount;
        const int shift = m_bitCount - take;
        const quint32 part = (m_bitBuf >> shift) & ((1u << take) - 1u);
        v = (take == 32) ? part : ((v << take) | part);
        m_bitCount -= take;
        bits -= take;
    }
    return v;
}

qint32 SwfReader::sb(int bits)
{
    if (bits == 0)
        return 0;
    const quint32 v = ub(bits);
    // A set top bit is carried into all bits above: five bits 10110 are 22 and become 22 - 32 =
    // -10. A full 32 bits need only the cast.
    if (bits < 32 && (v & (1u << (bits - 1))))
        return static_cast<qint32>(v | ~((1u << bits) - 1u));
    return static_cast<qint32>(v);
}

double SwfReader::fb(int bits)
{
    return sb(bits) / 65536.0;
}

} // namespace vantor
