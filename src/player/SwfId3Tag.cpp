/*
 * Walks the ID3v2 tag at the front of an MP3 file and collects its text and comment frames. read()
 * takes the tag's end from size(), steps over any extended header, then goes frame by frame;
 * comment() and decodeText() turn a frame's body into a string. Nothing is kept between calls.
 * Damage ends the walk early, and the frames found until then are still returned.
 */
#include "player/SwfId3Tag.h"

#include <QStringDecoder>
#include <QtEndian>

namespace vantor {

namespace {

constexpr int HeaderSize = 10;
constexpr int FooterFlag = 0x10, ExtendedHeaderFlag = 0x40;
enum Encoding { Latin1 = 0, Utf16Bom = 1, Utf16BigEndian = 2, Utf8 = 3 };

// Each byte carries seven bits, its top bit ignored: 00 00 02 01 is (2 << 7) | 1 = 257. The caller
// must make sure that four bytes are there.
quint32 syncSafe(const char *p)
{
    const auto *b = reinterpret_cast<const uchar *>(p);
    return (quint32(b[0] & 0x7F) << 21) | (quint32(b[1] & 0x7F) << 14) | (quint32(b[2] & 0x7F) << 7) | (b[3] & 0x7F);
}

// Version 2.2 names its frames with three letters.
QString frameId22(const QByteArray &id)
{
    static const struct { const char *old, *now; } names[] = {
        {"TT2", "TIT2"}, {"TP1", "TPE1"}, {"TAL", "TALB"}, {"TCO", "TCON"}, {"TYE", "TYER"},
        {"TRK", "TRCK"}, {"COM", "COMM"}, {"TT3", "TIT3"}, {"TP2", "TPE2"}, {"TCM", "TCOM"}};
    for (const auto &n : names)
        if (id == n.old)
            return QString::fromLatin1(n.now);
    return QString::fromLatin1(id);
}

// Where the text of an encoding ends (its terminator, or the end).
qsizetype terminator(int encoding, const QByteArray &b, qsizetype from)
{
    // A UTF-16 terminator is two zero bytes on a character boundary. Stepping by two keeps the
    // zero half of one character and that of its neighbour from passing for one.
    const bool wide = encoding == Utf16Bom || encoding == Utf16BigEndian;
    for (qsizetype i = from; i + (wide ? 1 : 0) < b.size(); i += wide ? 2 : 1)
        if (b[i] == 0 && (!wide || b[i + 1] == 0))
            return i;
    return b.size();
}

} // namespace

qsizetype SwfId3Tag::size(const QByteArray &file)
{
    if (file.size() < HeaderSize || !file.startsWith("ID3"))
        return 0;
    const int flags = quint8(file[5]);
    // The stored size counts neither the header nor the footer, so both are added. The cap below
    // keeps a cut-off file's end within its bytes.
    const qsizetype total = HeaderSize + syncSafe(file.constData() + 6) + ((flags & FooterFlag) ? HeaderSize : 0);
    return qMin(total, file.size());
}

QString SwfId3Tag::decodeText(int encoding, const QByteArray &bytes)
{
    QByteArray b = bytes.left(terminator(encoding, bytes, 0));
    switch (encoding) {
    case Utf16Bom:
    case Utf16BigEndian: {
        // Big-endian holds unless a byte order mark says otherwise; a mark is honoured under
        // either UTF-16 encoding and dropped from the text.
        auto coding = QStringDecoder::Utf16BE;
        if (b.size() >= 2 && quint8(b[0]) == 0xFF && quint8(b[1]) == 0xFE) {
            coding = QStringDecoder::Utf16LE;
            b = b.mid(2);
        } else if (b.size() >= 2 && quint8(b[0]) == 0xFE && quint8(b[1]) == 0xFF) {
            b = b.mid(2);
        }
        QStringDecoder decode(coding);
        return decode(b);
    }
    case Utf8:
        return QString::fromUtf8(b);
    default:
        return QString::fromLatin1(b);
    }
}

QString SwfId3Tag::comment(const QByteArray &body)
{
    // Encoding, a three-letter language, a description, then the text.
    constexpr int LanguageEnd = 4;
    if (body.size() < LanguageEnd)
        return QString();
    const int encoding = quint8(body[0]);
    const bool wide = encoding == Utf16Bom || encoding == Utf16BigEndian;
    const qsizetype end = terminator(encoding, body, LanguageEnd);
    // Skips the description's terminator. In Latin-1, 0 "eng" "a" 0 "Hi" has end = 5 and its text
    // from byte 6. Without a terminator, end is the body's size and the text is empty.
    return decodeText(encoding, body.mid(end + (wide ? 2 : 1)));
}

QVector<SwfId3Tag::Frame> SwfId3Tag::read(const QByteArray &file)
{
    QVector<Frame> frames;
    const qsizetype end = size(file);
    if (end == 0)
        return frames;
    const int version = quint8(file[3]);
    const int flags = quint8(file[5]);
    // Version 2.2 has three bytes of id and three of size; later ones have four of each and two of
    // flags, which are skipped.
    const int idSize = version == 2 ? 3 : 4, frameHeader = version == 2 ? 6 : 10;
    qsizetype at = HeaderSize;
    if ((flags & ExtendedHeaderFlag) && version >= 3 && at + 4 <= end) {
        // Version 2.4 counts the size field itself and stores it sync-safe; version 2.3 leaves
        // those four bytes out, hence the 4 added.
        const quint32 extended = version == 4 ? syncSafe(file.constData() + at)
                                              : qFromBigEndian<quint32>(file.constData() + at) + 4;
        at += qsizetype(extended);
    }
    while (at + frameHeader <= end) {
        const QByteArray id = file.mid(at, idSize);
        if (id[0] == 0)
            break; // the padding
        const char *sz = file.constData() + at + idSize;
        const quint32 length = version == 2   ? (quint32(quint8(sz[0])) << 16) | (quint8(sz[1]) << 8) | quint8(sz[2])
                               : version == 4 ? syncSafe(sz)
                                              : qFromBigEndian<quint32>(sz);
        at += frameHeader;
        // The loop's condition keeps end - at from being negative, so the unsigned comparison
        // holds.
        if (length > quint64(end - at))
            break;
        const QByteArray body = file.mid(at, qsizetype(length));
        // Moves on before the frame is judged, so that frames not wanted are stepped over too.
        at += qsizetype(length);
        const QString name = version == 2 ? frameId22(id) : QString::fromLatin1(id);
        if (name == QLatin1String("COMM"))
            frames.append({name, comment(body)});
        else if (name.startsWith(u'T') && name != QLatin1String("TXXX") && !body.isEmpty())
            frames.append({name, decodeText(quint8(body[0]), body.mid(1))});
    }
    return frames;
}

} // namespace vantor
