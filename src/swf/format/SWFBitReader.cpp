/*
 * Reads bytes, little-endian numbers, strings and bit fields from a block of movie data that it
 * does not own. Byte reads align first, while bit reads take the top bits first from a byte kept
 * in hand, with m_pos already past it. Reads check their bounds before touching the data, and
 * errors go through fail, which reports the byte position.
 */
#include "swf/format/SWFBitReader.h"

#include "foundation/VantorError.h"
#include "platform/codepage.h"

#include <QtEndian>

#include <cstring>

namespace vantor {

namespace {
constexpr int kBitsPerByte = 8;
constexpr int kAlignedBit = 7;

// The low n bits set, n from 0 to 32.
constexpr quint32 lowBits(int n)
{
    // Shifting a 32-bit value by 32 is undefined, so the full width is handled apart.
    return n >= 32 ? ~quint32(0) : (quint32(1) << n) - 1u;
}
} // namespace

// Just the pointer is kept: the data must outlive this reader and those made by sub and range. A
// negative size counts as empty.
SWFBitReader::SWFBitReader(const char *data, qsizetype size, int swfVersion)
    : m_data(reinterpret_cast<const uchar *>(data)), m_size(size < 0 ? 0 : size), m_version(swfVersion)
{
}

SWFBitReader::SWFBitReader(const QByteArray &bytes, int swfVersion)
    : SWFBitReader(bytes.constData(), bytes.size(), swfVersion)
{
}

// Callers carry on after fail without a check of their own, so they rely on raiseBadFile not
// returning.
void SWFBitReader::fail(const char *what) const
{
    raiseBadFile(QStringLiteral("SWFBitReader"), QStringLiteral("The movie is damaged (%1 at byte %2).")
                                                     .arg(QString::fromLatin1(what))
                                                     .arg(m_pos));
}

void SWFBitReader::need(qsizetype n) const
{
    // Comparing with what is left avoids the overflow that m_pos + n could have.
    if (n < 0 || n > m_size - m_pos)
        fail("unexpected end");
}

// The new reader counts its positions from 0 over the same bytes, and this one moves past the
// whole length at once, however much of it gets read.
SWFBitReader SWFBitReader::sub(qsizetype length)
{
    align();
    need(length);
    SWFBitReader r(reinterpret_cast<const char *>(m_data + m_pos), length, m_version);
    m_pos += length;
    return r;
}

// Offsets count from the start of this reader's data, and its own position stays put.
SWFBitReader SWFBitReader::range(qsizetype from, qsizetype to) const
{
    if (from < 0 || to < from || to > m_size)
        fail("offset out of range");
    return SWFBitReader(reinterpret_cast<const char *>(m_data + from), to - from, m_version);
}

void SWFBitReader::seek(qsizetype pos)
{
    if (pos < 0 || pos > m_size)
        fail("offset out of range");
    align();
    m_pos = pos;
}

// bitPos is the next bit to read, 7 being the top one. Position 7 means an untouched byte, so it
// is a plain seek, which also allows the very end of the data.
void SWFBitReader::seekBit(qsizetype bytePos, int bitPos)
{
    if (bitPos == kAlignedBit) {
        seek(bytePos);
        return;
    }
    // A partly read byte must be one of the bytes.
    if (bitPos < 0 || bitPos > kAlignedBit || bytePos < 0 || bytePos >= m_size)
        fail("offset out of range");
    m_pos = bytePos + 1;
    m_bitBuf = m_data[bytePos];
    // bitPos 2 leaves the low three bits of the byte to read.
    m_bitCount = bitPos + 1;
}

void SWFBitReader::skip(qsizetype length)
{
    align();
    need(length);
    m_pos += length;
}

quint8 SWFBitReader::u8()
{
    align();
    need(1);
    return m_data[m_pos++];
}

quint32 SWFBitReader::unsignedBytes(int n)
{
    if (n < 1 || n > 4)
        fail("bad byte count");
    align();
    need(n);
    quint32 v = 0;
    // Lowest byte first: 0x34, 0x12 gives 0x1234.
    for (int i = 0; i < n; ++i)
        v |= quint32(m_data[m_pos + i]) << (kBitsPerByte * i);
    m_pos += n;
    return v;
}

quint16 SWFBitReader::u16()
{
    return quint16(unsignedBytes(2));
}

qint16 SWFBitReader::s16()
{
    return static_cast<qint16>(u16());
}

quint32 SWFBitReader::u32()
{
    return unsignedBytes(4);
}

qint32 SWFBitReader::s32()
{
    return static_cast<qint32>(u32());
}

float SWFBitReader::f32()
{
    const quint32 v = u32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

double SWFBitReader::fixed8()
{
    // Raw 0x0180 is 384, giving 1.5.
    return s16() / 256.0;
}

double SWFBitReader::fixed16()
{
    return s32() / 65536.0;
}

QByteArray SWFBitReader::bytes(qsizetype length)
{
    align();
    need(length);
    QByteArray b(reinterpret_cast<const char *>(m_data + m_pos), length);
    m_pos += length;
    return b;
}

QByteArray SWFBitReader::rest()
{
    return bytes(remaining());
}

QByteArray SWFBitReader::zeroTerminated()
{
    align();
    // The search stops at the end of this reader's data, and the zero found is stepped over but
    // not returned.
    const void *nul = m_pos < m_size ? std::memchr(m_data + m_pos, 0, std::size_t(m_size - m_pos)) : nullptr;
    if (!nul)
        fail("unterminated string");
    const qsizetype end = static_cast<const uchar *>(nul) - m_data;
    const QByteArray raw(reinterpret_cast<const char *>(m_data + m_pos), end - m_pos);
    m_pos = end + 1;
    return raw;
}

QString SWFBitReader::string()
{
    return text(zeroTerminated());
}

QString SWFBitReader::text(const QByteArray &raw) const
{
    QByteArray b = raw;
    // raw may come from a caller with a zero inside it; the text ends at the first one.
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    return m_version >= 6 ? QString::fromUtf8(b) : codepage::fromAnsi(b);
}

quint32 SWFBitReader::ubAcrossBytes(int bits)
{
    if (bits < 0 || bits > 32)
        fail("bad bit count");
    // Enough bits are in hand, so no byte is read; a width of 0 also ends here and gives 0.
    if (bits <= m_bitCount) {
        m_bitCount -= bits;
        return (quint32(m_bitBuf) >> m_bitCount) & lowBits(bits);
    }
    // The field reaches past the byte in hand: the bytes it needs are read
    // whole into one word (at most 8 bits in hand and 4 bytes more), the top
    // bits first. A field running off the end goes byte by byte, so that
    // what is read before the error stays as it always was.
    const int wanted = bits - m_bitCount;
    // With 3 bits in hand and 13 asked for, wanted is 10 and byteCount 2, which leaves 6 bits in
    // hand afterwards.
    const int byteCount = (wanted + kBitsPerByte - 1) / kBitsPerByte;
    if (byteCount > m_size - m_pos)
        return ubByBytes(bits);
    // Bits of the byte in hand that were already read are masked off.
    quint64 word = quint32(m_bitBuf) & lowBits(m_bitCount);
    if (m_size - m_pos >= qsizetype(sizeof(quint64))) {
        // Eight bytes in one load, the top byteCount of them taken.
        quint64 ahead;
        std::memcpy(&ahead, m_data + m_pos, sizeof ahead);
        ahead = qFromBigEndian(ahead);
        // byteCount is 1 to 4 here, so the right shift stays between 32 and 56.
        word = (word << (kBitsPerByte * byteCount)) | (ahead >> (64 - kBitsPerByte * byteCount));
    } else {
        for (int i = 0; i < byteCount; ++i)
            word = (word << kBitsPerByte) | m_data[m_pos + i];
    }
    m_pos += byteCount;
    // The last byte taken becomes the byte in hand, since its low bits may still be unread.
    m_bitBuf = m_data[m_pos - 1];
    m_bitCount = byteCount * kBitsPerByte - wanted;
    return quint32(word >> m_bitCount) & lowBits(bits);
}

// Takes what each byte can give until the field is full. When the data runs out, need fails with
// the earlier bytes already consumed.
quint32 SWFBitReader::ubByBytes(int bits)
{
    quint32 v = 0;
    while (bits > 0) {
        if (m_bitCount == 0) {
            need(1);
            m_bitBuf = m_data[m_pos++];
            m_bitCount = kBitsPerByte;
        }
        const int take = bits < m_bitCount ? bits : m_bitCount;
        const int shift = m_bitCount - take;
        const quint32 part = (m_bitBuf >> shift) & ((1u << take) - 1u);
        v = (v << take) | part; // take is at most 8: no shift by 32
        m_bitCount -= take;
        bits -= take;
    }
    return v;
}

double SWFBitReader::fb(int bits)
{
    // A raw value of 32768 gives 0.5.
    return sb(bits) / 65536.0;
}

} // namespace vantor
