/*
 * Loads a movie, plain or zlib-packed, into one buffer and reads its fields from a position made
 * of BytePos and BitPos. Nearly every read goes through step, which sets a bit reader at that
 * position, runs the read and stores where it ended. LoadMovie has to come first: it checks the
 * signature, unpacks the body, reads the header and leaves the position at the first tag. From
 * there ReadTagHeader and the field readers advance through the buffer in the order they are
 * called.
 */
#include "swf/SWFReader.h"

#include "foundation/Compression.h"
#include "foundation/VantorError.h"
#include "platform/RegularFile.h"
#include "platform/codepage.h"
#include "swf/format/SWFTagCode.h"
#include "swf/format/SWFStyleRecords.h"

#include <algorithm>
#include <bit>
#include <zlib.h>

namespace vantor {

namespace {
// One limit for the file on disk, for the length a packed movie declares and for what a partial
// inflation may produce.
constexpr uint32_t kMaxMovieLength = uint32_t(kMaxInflatedSize);

const QString kBitReaderSource = QStringLiteral("SWFBitReader");

QString shortText() { return QStringLiteral("SWFデータが途中で終わっています。"); }

[[noreturn]] void raiseShort(const char *source)
{
    raiseBadFile(QString::fromLatin1(source), shortText());
}
// Inflates a zlib stream as far as it decodes, at most limit bytes; the
// bytes before a damaged or cut place are kept.
QByteArray inflatePrefix(const QByteArray &packed, uint32_t limit)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return QByteArray();
    QByteArray out;
    constexpr qsizetype kChunk = 64 * 1024;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    z.avail_in = uInt(packed.size());
    int rc = Z_OK;
    while (rc == Z_OK && quint64(out.size()) < limit) {
        // The last chunk is cut to the limit: for 100000 bytes the rounds ask for 65536 and then
        // 34464. After each round the buffer shrinks to what was really written, so bytes decoded
        // before an error stay.
        const qsizetype room = qMin<qsizetype>(kChunk, qsizetype(limit) - out.size());
        const qsizetype at = out.size();
        out.resize(at + room);
        z.next_out = reinterpret_cast<Bytef *>(out.data() + at);
        z.avail_out = uInt(room);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(at + room - qsizetype(z.avail_out));
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break; // the stream is cut here
    }
    inflateEnd(&z);
    return out;
}

} // namespace

// Gives a bit reader's error the same wording as a read past the end raised here; other errors
// keep their own text.
QString SWFReader::DescriptionOf(const VantorError &e)
{
    return e.source() == kBitReaderSource ? shortText() : e.description();
}

SWFBitReader SWFReader::cursor() const
{
    SWFBitReader at(m_buf, 0);
    at.seekBit(BytePos, BitPos);
    return at;
}

void SWFReader::park(const SWFBitReader &at)
{
    BytePos = int(at.bytePos());
    BitPos = at.bitPos();
}

// The position is stored only after the read succeeds, so a failed read leaves BytePos and BitPos
// where they were. The source names the calling method in the error.
template <class Read>
auto SWFReader::step(const char *source, Read read)
{
    try {
        SWFBitReader at = cursor();
        auto value = read(at);
        park(at);
        return value;
    } catch (const VantorError &e) {
        // The record parser's own errors (a fill type it does not know)
        // pass as they are; a read past the end is this reader's error.
        if (e.source() != kBitReaderSource)
            throw;
        raiseShort(source);
    }
}

SWFHeader SWFReader::LoadMovieFile(const QString &hostPath, LengthCheck check)
{
    // A movie file never holds more than the longest movie it may stand for.
    FileBytes file = readRegularFile(hostPath, kMaxMovieLength);
    // Tested before the general failure so that an oversized file gets its own message.
    if (file.refusal == FileRefusal::TooLarge)
        raiseError(ErrNo::BadFileFormat, QStringLiteral("LoadMovie"),
                   QStringLiteral("ファイルが大きすぎます。[%1]").arg(hostPath));
    if (!file.ok())
        raiseError(ErrNo::FileNotFound, QStringLiteral("LoadMovie"),
                   QStringLiteral("ファイルを開けません。[%1]").arg(hostPath));
    return LoadMovie(file.bytes, check);
}

// Bit position 7 stands for a byte of which nothing has been read. If loading fails, the buffer is
// left empty, not holding the movie loaded before.
SWFHeader SWFReader::LoadMovie(const QByteArray &file, LengthCheck check)
{
    m_buf.clear();
    BytePos = 0;
    BitPos = 7;
    SWFHeader h;
    if (file.size() < 8 || file.at(1) != 'W' || file.at(2) != 'S' ||
        (file.at(0) != 'F' && file.at(0) != 'C'))
        raiseBadFile(QStringLiteral("LoadMovie"), QStringLiteral("SWFファイルではありません。"));
    h.Signature = file.left(3);
    h.Version = uint8_t(file.at(3));
    // Low byte first: 10 27 00 00 in hex is 10000.
    h.FileLength = uint32_t(uint8_t(file.at(4))) | uint32_t(uint8_t(file.at(5))) << 8 |
                   uint32_t(uint8_t(file.at(6))) << 16 | uint32_t(uint8_t(file.at(7))) << 24;
    if (file.at(0) == 'F') {
        m_buf = file;
    } else if (check == LengthCheck::KeepWhatDecodes) {
        // The eight header bytes stay unpacked in front, so positions count from the file's start
        // in both forms. The declared length gives way to the size actually obtained.
        m_buf = file.left(8) + inflatePrefix(file.mid(8), kMaxMovieLength - 8);
        h.FileLength = uint32_t(m_buf.size());
    } else {
        // A length below 8 would wrap around in the subtraction further down.
        if (h.FileLength < 8 || h.FileLength > kMaxMovieLength)
            raiseBadFile(QStringLiteral("LoadMovie"), QStringLiteral("圧縮SWFの長さが不正です。"));
        // Bounded by what a stream of this size can give; the result must
        // be exactly as long as the header says.
        QByteArray body = file.mid(8);
        if (UncompressBytes(body, h.FileLength - 8) != 0 || body.size() != qsizetype(h.FileLength) - 8)
            raiseBadFile(QStringLiteral("LoadMovie"), QStringLiteral("圧縮SWFを展開できません。"));
        QByteArray out = file.left(8) + body;
        m_buf = std::move(out);
    }
    // A header that cannot be read must not leave a half-loaded movie behind, so buffer and
    // position are reset before the error goes on.
    try {
        BytePos = 8;
        h.FrameRect = ReadRect();
        ByteAlign();
        // Kept as the raw 8.8 fixed-point number: 24 frames per second reads as 6144.
        h.FrameRate = int(GetUI(2));
        h.FrameCount = int(GetUI(2));
    } catch (...) {
        m_buf.clear();
        BytePos = 0;
        BitPos = 7;
        throw;
    }
    return h;
}

// Skips the rest of a partly read byte. At a byte boundary it does nothing, so calling it twice is
// harmless.
void SWFReader::ByteAlign()
{
    if (BitPos != 7)
        ++BytePos;
    BitPos = 7;
}

uint32_t SWFReader::GetUI(int n)
{
    if (n < 1 || n > 4)
        raiseError(SWFBufferError, QStringLiteral("GetUI"), QString());
    return step("GetUI", [n](SWFBitReader &at) { return at.unsignedBytes(n); });
}

// Here n is the index of the highest bit, not a count: 0 gives 1, 2 gives 7 and 7 gives 255.
// Outside 0 to 7 the mask is 0.
uint32_t SWFReader::LowBitMask(int n)
{
    return (n >= 0 && n <= 7) ? (2u << n) - 1 : 0;
}

// A count of 0 or less gives 0 and reads nothing.
uint32_t SWFReader::GetBits(int n)
{
    // The fields hold 32 bits at most; a wider count keeps the low 32.
    return step("GetBits", [n](SWFBitReader &at) {
        if (n <= 32)
            return n > 0 ? at.ub(n) : 0u;
        uint32_t v = 0;
        // Takes eight bits at a time, letting the shift push out the oldest: of 40 bits, the first
        // eight are lost.
        for (int left = n; left > 0; left -= 8) {
            const int take = std::min(left, 8);
            v = (v << take) | at.ub(take);
        }
        return v;
    });
}

// With 5 bits, 30 has its sign bit 16 set and becomes -2, while 14 stays 14. Widths of 32 and more
// return early because the shifts would be undefined for them.
int32_t SWFReader::SignExtend(uint32_t value, int n)
{
    if (n <= 0 || n >= 32)
        return int32_t(value);
    if (value & (1u << (n - 1)))
        return int32_t(value | ~((1u << n) - 1));
    return int32_t(value);
}

int32_t SWFReader::GetSBits(int n)
{
    return SignExtend(GetBits(n), n);
}

SWFRect SWFReader::ReadRect()
{
    return step("ReadRect", [](SWFBitReader &at) { return swfrecord::readRect(at); });
}

SWFMatrix SWFReader::ReadMatrixRecord()
{
    return step("ReadMatrixRecord", [](SWFBitReader &at) { return swfrecord::readMatrix(at); });
}

// Reads the whole matrix, so the position ends after the record even though only the translation
// is returned.
SWFPoint SWFReader::ReadMatrixTranslation()
{
    const SWFMatrix m = ReadMatrixRecord();
    return {m.TranslateX, m.TranslateY};
}

SWFColorTransform SWFReader::ReadCXFormWithAlpha()
{
    return step("ReadCXFormWithAlpha", [](SWFBitReader &at) { return swfrecord::readCxForm(at, true); });
}

// The stop count has four bits, so at most 15 stops are read. The two lists are resized only after
// the whole read succeeds and then run in parallel, one entry per stop.
void SWFReader::ReadGradientRecords(std::vector<uint32_t> &colours, std::vector<uint32_t> &ratios,
                                    int shapeTagCode)
{
    const SWFGradientRecord g = step("ReadGradientRecords", [shapeTagCode](SWFBitReader &at) {
        SWFGradientRecord read;
        const int count = int(at.ub(4));
        swfrecord::readGradientStops(at, count, shapeTagCode >= swftag::DefineShape3 ? 3 : 1, read);
        return read;
    });
    colours.resize(g.stops.size());
    ratios.resize(g.stops.size());
    for (std::size_t i = 0; i < g.stops.size(); ++i) {
        ratios[i] = g.stops[i].ratio;
        colours[i] = g.stops[i].colour;
    }
}

// A length of 0 or less reads up to the terminating zero byte, and any failure there becomes
// SWFBufferError; a given length reads exactly that many bytes. UTF-8 is used only from version 6
// and when asked for, otherwise the ANSI code page.
QString SWFReader::GetString(int swfVersion, int length, bool blUTF8)
{
    QByteArray raw;
    if (length <= 0) {
        try {
            raw = step("GetString", [](SWFBitReader &at) { return at.zeroTerminated(); });
        } catch (const VantorError &) {
            raiseError(SWFBufferError, QStringLiteral("GetString"), QString());
        }
    } else {
        raw = step("GetString", [length](SWFBitReader &at) { return at.bytes(length); });
    }
    if (raw.isEmpty())
        return QString();
    if (swfVersion >= 6 && blUTF8)
        return QString::fromUtf8(raw);
    return codepage::fromAnsi(raw);
}

// Appends to the names already in the list. The two-byte ID before each name is read only to get
// past it.
void SWFReader::ReadExportNames(int swfVersion, QStringList &names)
{
    const int count = int(GetUI(2));
    for (int i = 0; i < count; ++i) {
        GetUI(2);
        names.append(GetString(swfVersion, 0, true));
    }
}

float SWFReader::GetFloat()
{
    // Reinterprets the four bytes as a float without converting the number: 3F800000 in hex is
    // 1.0.
    return std::bit_cast<float>(GetUI(4));
}

QByteArray SWFReader::GetBytes(int n)
{
    return step("GetBytes", [n](SWFBitReader &at) { return at.bytes(n); });
}

// The upper ten bits hold the code and the lower six the length: 579 is code 9 with 3 bytes. A
// length field with all six bits set means that the real length follows in four bytes.
void SWFReader::ReadTagHeader(int &code, int &length)
{
    const uint32_t h = GetUI(2);
    code = int(h >> 6);
    length = int(h & swftag::LongLength);
    if (length == swftag::LongLength) {
        const uint32_t l = GetUI(4);
        // Compared as unsigned before the conversion to int, so a huge length cannot turn
        // negative. The header has been consumed by then, and code is already set.
        if (l > uint32_t(size()))
            raiseShort("ReadTagHeader");
        length = int(l);
    }
}

} // namespace vantor
