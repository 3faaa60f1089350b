#include "swf/SWFReader.h"

#include "foundation/Compression.h"
#include "foundation/VantorError.h"
#include "platform/codepage.h"
#include "swf/SWFTagCode.h"

#include <QFile>
#include <bit>
#include <zlib.h>

namespace vantor {

namespace {
constexpr uint32_t kMaxMovieLength = uint32_t(kMaxInflatedSize);

[[noreturn]] void raiseShort(const char *source)
{
    raiseBadFile(QString::fromLatin1(source), QStringLiteral("SWFデータが途中で終わっています。"));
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

void SWFReader::need(int n, const char *source) const
{
    if (BytePos < 0 || n < 0 || qint64(BytePos) + n > m_buf.size())
        raiseShort(source);
}

SWFHeader SWFReader::LoadMovieFile(const QString &hostPath, LengthCheck check)
{
    QFile f(hostPath);
    if (!f.open(QIODevice::ReadOnly))
        raiseError(ErrNo::FileNotFound, QStringLiteral("LoadMovie"),
                   QStringLiteral("ファイルを開けません。[%1]").arg(hostPath));
    return LoadMovie(f.readAll(), check);
}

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
    h.FileLength = uint32_t(uint8_t(file.at(4))) | uint32_t(uint8_t(file.at(5))) << 8 |
                   uint32_t(uint8_t(file.at(6))) << 16 | uint32_t(uint8_t(file.at(7))) << 24;
    if (file.at(0) == 'F') {
        m_buf = file;
    } else if (check == LengthCheck::KeepWhatDecodes) {
        m_buf = file.left(8) + inflatePrefix(file.mid(8), kMaxMovieLength - 8);
        h.FileLength = uint32_t(m_buf.size());
    } else {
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
    try {
        BytePos = 8;
        h.FrameRect = ReadRect();
        ByteAlign();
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
    ByteAlign();
    need(n, "GetUI");
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= uint32_t(uint8_t(m_buf[BytePos + i])) << (8 * i);
    BytePos += n;
    return v;
}

uint32_t SWFReader::LowBitMask(int n)
{
    return (n >= 0 && n <= 7) ? (2u << n) - 1 : 0;
}

uint32_t SWFReader::GetBits(int n)
{
    uint32_t v = 0;
    while (n > 0) {
        need(1, "GetBits");
        const int room = BitPos + 1;
        const int take = n < room ? n : room;
        const uint32_t byte = uint8_t(m_buf[BytePos]) & LowBitMask(BitPos);
        v = (take >= 32 ? 0 : v << take) | (byte >> (room - take));
        n -= take;
        if (take == room) {
            ++BytePos;
            BitPos = 7;
        } else {
            BitPos -= take;
        }
    }
    return v;
}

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
    ByteAlign();
    const int n = int(GetBits(5));
    SWFRect r;
    r.Xmin = GetSBits(n);
    r.Xmax = GetSBits(n);
    r.Ymin = GetSBits(n);
    r.Ymax = GetSBits(n);
    return r;
}

SWFMatrix SWFReader::ReadMatrixRecord()
{
    ByteAlign();
    SWFMatrix m;
    if (GetBits(1)) {
        const int n = int(GetBits(5));
        m.ScaleX = GetSBits(n);
        m.ScaleY = GetSBits(n);
    }
    if (GetBits(1)) {
        const int n = int(GetBits(5));
        m.RotateSkew0 = GetSBits(n);
        m.RotateSkew1 = GetSBits(n);
    }
    const int n = int(GetBits(5));
    m.TranslateX = GetSBits(n);
    m.TranslateY = GetSBits(n);
    return m;
}

SWFPoint SWFReader::ReadMatrixTranslation()
{
    const SWFMatrix m = ReadMatrixRecord();
    return {m.TranslateX, m.TranslateY};
}

SWFColorTransform SWFReader::ReadCXFormWithAlpha()
{
    ByteAlign();
    SWFColorTransform t;
    const bool hasAdd = GetBits(1);
    const bool hasMult = GetBits(1);
    const int n = int(GetBits(4));
    if (hasMult) {
        t.MultRed = GetSBits(n);
        t.MultGreen = GetSBits(n);
        t.MultBlue = GetSBits(n);
        t.MultAlpha = GetSBits(n);
    }
    if (hasAdd) {
        t.AddRed = GetSBits(n);
        t.AddGreen = GetSBits(n);
        t.AddBlue = GetSBits(n);
        t.AddAlpha = GetSBits(n);
    }
    return t;
}

void SWFReader::ReadGradientRecords(std::vector<uint32_t> &colours, std::vector<uint32_t> &ratios,
                                    int shapeTagCode)
{
    const int count = int(GetBits(4));
    colours.resize(std::size_t(count));
    ratios.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        ratios[std::size_t(i)] = GetUI(1);
        colours[std::size_t(i)] = shapeTagCode >= swftag::DefineShape3 ? GetUI(4) : (GetUI(3) | 0xFF000000u);
    }
}

QString SWFReader::GetString(int swfVersion, int length, bool blUTF8)
{
    const int oldByte = BytePos, oldBit = BitPos;
    ByteAlign();
    const int start = BytePos;
    int end;
    QByteArray raw;
    if (length <= 0) {
        end = int(m_buf.indexOf('\0', start));
        if (start > m_buf.size() || end < 0) {
            BytePos = oldByte;
            BitPos = oldBit;
            raiseError(SWFBufferError, QStringLiteral("GetString"), QString());
        }
        raw = m_buf.mid(start, end - start);
    } else {
        need(length, "GetString");
        raw = m_buf.mid(start, length);
        end = start + length - 1;
    }
    BytePos = end + 1;
    if (raw.isEmpty())
        return QString();
    if (swfVersion >= 6 && blUTF8)
        return QString::fromUtf8(raw);
    return codepage::fromAnsi(raw);
}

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
    return std::bit_cast<float>(GetUI(4));
}

QByteArray SWFReader::GetBytes(int n)
{
    ByteAlign();
    need(n, "GetBytes");
    QByteArray b = m_buf.mid(BytePos, n);
    BytePos += n;
    return b;
}

void SWFReader::ReadTagHeader(int &code, int &length)
{
    const uint32_t h = GetUI(2);
    code = int(h >> 6);
    length = int(h & swftag::LongLength);
    if (length == swftag::LongLength) {
        const uint32_t l = GetUI(4);
        if (l > uint32_t(size()))
            raiseShort("ReadTagHeader");
        length = int(l);
    }
}

} // namespace vantor
