#include "foundation/TextEncoding.h"

#include "foundation/AppFolder.h"
#include "foundation/Files.h"
#include "platform/codepage.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace vantor {

namespace {

constexpr int kHeadSize = 2048;

// Scorer results.
enum Result {
    Restart = 0,
    NotMine = 1,
    Consumed = 2,
    EndOfHead = 3, // a sequence runs on past the head: nothing more to learn
};

bool in(int b, int lo, int hi)
{
    return b >= lo && b <= hi;
}

// One detection over the head of a file.
class Detector {
public:
    Detector(const QByteArray &head, bool moreFollows)
        : m_head(reinterpret_cast<const unsigned char *>(head.constData())),
          m_n(int(std::min<qsizetype>(head.size(), kHeadSize))), m_moreFollows(moreFollows)
    {
    }

    int run(std::uint32_t &flagsOut)
    {
        reset();
        if (m_n > 0 && checkBOM() != Consumed) {
            while (m_pos < m_n) {
                const int b = m_head[m_pos];
                int r;
                if ((b == 0x1B || b == 0x0E || b == 0x0F) && !m_excluded[0]) {
                    r = checkJIS();
                } else if (b < 0x80) {
                    r = checkUTF7();
                } else if (in(b, 0xC0, 0xFD) && !m_excluded[3]) {
                    r = checkUTF8();
                    if (r == NotMine)
                        r = checkSJISEUC();
                } else if (m_excluded[3]) {
                    r = checkSJISEUC();
                } else {
                    // A byte no UTF-8 sequence begins with.
                    m_excluded[3] = true;
                    r = m_scores[3] > 0 ? Restart : checkSJISEUC();
                }
                if (r == EndOfHead)
                    break;
                if (r == Consumed) {
                    if (m_decided != -1)
                        break;
                } else if (r == NotMine) {
                    ++m_pos;
                } else {
                    reset();
                }
            }
        }
        int result = m_decided;
        if (result == -1) {
            // Excluded codes never win: the evidence against them is certain.
            result = (m_hint >= 0 && !m_excluded[m_hint]) ? m_hint : 0;
            for (int c = 1; c <= 6; ++c)
                if (!m_excluded[c] && m_scores[c] > m_scores[result])
                    result = c;
        }
        flagsOut = m_flags[result];
        return result;
    }

private:
    void reset()
    {
        m_pos = 0;
        for (int i = 0; i < 8; ++i) {
            m_scores[i] = 0;
            m_flags[i] = 0;
        }
        m_decided = -1;
        m_hint = -1;
    }

    int at(int i) const { return m_head[i]; }

    Result decide(int code, int advance)
    {
        m_scores[code] += 1;
        m_decided = code;
        m_hint = -2;
        m_pos += advance;
        return Consumed;
    }

    Result checkBOM()
    {
        m_pos = 0;
        if (m_n < 2)
            return NotMine;
        if (m_n >= 4 && at(0) == 0x00 && at(1) == 0x00 && at(2) == 0xFE && at(3) == 0xFF) {
            m_flags[5] |= TextEncodingFlag::BigEndianBOM;
            return decide(5, 4);
        }
        if (m_n >= 4 && at(0) == 0xFF && at(1) == 0xFE && at(2) == 0x00 && at(3) == 0x00) {
            m_flags[5] |= TextEncodingFlag::LittleEndianBOM;
            return decide(5, 4);
        }
        if (at(0) == 0xFF && at(1) == 0xFE) {
            m_flags[4] |= TextEncodingFlag::LittleEndianBOM;
            return decide(4, 2);
        }
        if (at(0) == 0xFE && at(1) == 0xFF) {
            m_flags[4] |= TextEncodingFlag::BigEndianBOM;
            return decide(4, 2);
        }
        return NotMine;
    }

    Result checkJIS()
    {
        if ((m_decided != -1 && m_decided != 0) || m_excluded[0])
            return NotMine;
        const int b = at(m_pos);
        if (b == 0x0E || b == 0x0F) {
            m_flags[0] |= TextEncodingFlag::JISShift;
            return NotMine;
        }
        const int p = m_pos;
        if (p + 2 < m_n) {
            const int b1 = at(p + 1), b2 = at(p + 2);
            if (b1 == 0x24 && (b2 == 0x40 || b2 == 0x42))
                return decide(0, 3);
            if (b1 == 0x24 && b2 == 0x28 && p + 3 < m_n && (at(p + 3) == 0x44 || at(p + 3) == 0x4F || at(p + 3) == 0x50))
                return decide(0, 4);
            if (b1 == 0x28 && b2 == 0x49) {
                m_flags[0] |= TextEncodingFlag::JISKatakana;
                return decide(0, 3);
            }
            if (b1 == 0x28 && (b2 == 0x42 || b2 == 0x4A || b2 == 0x48))
                return decide(0, 3);
            if (b1 == 0x26 && b2 == 0x40 && p + 5 < m_n && at(p + 3) == 0x1B && at(p + 4) == 0x24 && at(p + 5) == 0x42)
                return decide(0, 6);
        }
        // Any other escape sequence: intermediates 20..2F, then a final byte.
        for (int i = p + 1; i < m_n; ++i) {
            const int c = at(i);
            if (in(c, 0x30, 0x7E)) {
                m_scores[0] += 1;
                m_decided = 0;
                m_hint = -2;
                m_pos = i;
                return Consumed;
            }
            if (c < 0x20 || c > 0x7E) {
                m_excluded[0] = true;
                return Restart;
            }
        }
        return NotMine;
    }

    static int base64Value(int c, bool mailbox)
    {
        if (in(c, 'A', 'Z'))
            return c - 'A';
        if (in(c, 'a', 'z'))
            return c - 'a' + 26;
        if (in(c, '0', '9'))
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == (mailbox ? ',' : '/'))
            return 63;
        return -1;
    }

    // Whether a base64 run of UTF-7 looks like what an encoder writes: whole
    // 16-bit units with fewer than six zero bits left over, none of them a
    // character UTF-7 writes directly, no broken surrogate pair. The "+" runs
    // of plain ASCII scripts ("i++;", "a+b;", "x+=1", "n+len") fail this.
    bool plausibleRun(int from, int to, bool mailbox) const
    {
        std::uint32_t bits = 0;
        int nbits = 0;
        std::vector<char16_t> units;
        for (int i = from; i < to; ++i) {
            bits = (bits << 6) | std::uint32_t(base64Value(at(i), mailbox));
            nbits += 6;
            if (nbits >= 16) {
                nbits -= 16;
                units.push_back(char16_t((bits >> nbits) & 0xFFFF));
                bits &= (1u << nbits) - 1;
            }
        }
        if (units.empty() || nbits >= 6 || bits != 0)
            return false;
        for (std::size_t i = 0; i < units.size(); ++i) {
            const char16_t u = units[i];
            if (u < 0x80 && (QChar::isLetterOrNumber(u) || u == ' ' || u == '\t' || u == '\r' || u == '\n'))
                return false;
            if (QChar::isHighSurrogate(u)) {
                if (i + 1 >= units.size() || !QChar::isLowSurrogate(units[i + 1]))
                    return false;
                ++i;
            } else if (QChar::isLowSurrogate(u)) {
                return false;
            }
        }
        return true;
    }

    // A "+" (or the mailbox form's "&") opens a base64 run, which any other
    // byte closes; a closing "-" belongs to the run. Only a run that decodes
    // to what an encoder would have written counts for UTF-7.
    Result checkUTF7()
    {
        if ((m_decided != -1 && m_decided != 6) || m_excluded[6] || !(m_pos + 2 < m_n))
            return NotMine;
        const int b = at(m_pos);
        const bool mailbox = b == '&';
        if (!((b == '+' || mailbox) && at(m_pos + 1) != '-'))
            return NotMine;
        const int start = m_pos + 1;
        int end = start;
        while (end < m_n && base64Value(at(end), mailbox) >= 0)
            ++end;
        if (end == m_n) {
            if (m_moreFollows)
                return EndOfHead;
            m_excluded[6] = true;
            return Restart;
        }
        if (!plausibleRun(start, end, mailbox))
            return NotMine;
        m_scores[6] += 1;
        m_pos = at(end) == '-' ? end + 1 : end;
        return Consumed;
    }

    Result checkUTF8()
    {
        const int b = at(m_pos);
        if ((m_decided != -1 && m_decided != 3) || m_excluded[3] || !in(b, 0xC0, 0xFD))
            return NotMine;
        int k = b >= 0xFC ? 5 : b >= 0xF8 ? 4 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        if (in(b, 0xE0, 0xEF) && m_pos + 2 < m_n && b == 0xEF && at(m_pos + 1) == 0xBB && at(m_pos + 2) == 0xBF) {
            m_flags[3] |= TextEncodingFlag::UTF8BOM;
            m_scores[3] += 3;
            m_pos += 3;
            return Consumed;
        }
        // A sequence cut by the end of the file is evidence against UTF-8;
        // one cut by the end of the head is not.
        auto cut = [&]() {
            if (m_moreFollows)
                return EndOfHead;
            m_excluded[3] = true;
            return Restart;
        };
        if (m_pos + k >= m_n)
            return cut();
        const bool doubled = at(m_pos + 1) == b;
        if (doubled) {
            k += 1;
            if (m_pos + k >= m_n)
                return cut();
        }
        for (int i = m_pos + 1; i <= m_pos + k; ++i) {
            if (at(i) <= 0x7F) {
                m_excluded[3] = true;
                return Restart;
            }
        }
        if (doubled) {
            m_hint = 3;
        } else {
            m_scores[3] += 1;
            m_hint = -2;
        }
        m_pos += k + 1;
        return Consumed;
    }

    Result checkSJISEUC()
    {
        if (m_decided != -1)
            return NotMine;
        const int b = at(m_pos);
        const bool sjisLeans = m_hint == -2 && m_scores[1] > 0;
        const bool eucLeans = m_hint == -2 && m_scores[2] > 0;
        // The second byte of an EUC-JP single shift or three-byte form.
        auto secondByte = [&](int b1) {
            if (in(b1, 0x80, 0xA0)) {
                m_scores[1] += 1;
                m_decided = 1;
            } else if (b1 <= 0x3F || b1 == 0x7F || b1 >= 0xFD) {
                m_excluded[2] = true;
                return false;
            } else {
                m_scores[1] += 1;
            }
            return true;
        };
        if (b == 0x8E && m_pos + 1 < m_n && !m_excluded[2]) {
            const int b1 = at(m_pos + 1);
            if (in(b1, 0xA1, 0xDF) && !sjisLeans)
                m_scores[2] += 1;
            else if (!secondByte(b1))
                return Restart;
            m_hint = -2;
            m_pos += 2;
            return Consumed;
        }
        if (b == 0x8F && m_pos + 2 < m_n && !m_excluded[2]) {
            const int b1 = at(m_pos + 1), b2 = at(m_pos + 2);
            if (in(b1, 0xA1, 0xFE) && in(b2, 0xA1, 0xFE) && !sjisLeans) {
                m_scores[2] += 1;
                m_hint = -2;
                m_pos += 3;
                if (b1 >= 0xFD || b2 >= 0xFD)
                    m_decided = 2;
                return Consumed;
            }
            if (!secondByte(b1))
                return Restart;
            m_hint = -2;
            m_pos += 2;
            return Consumed;
        }
        if (in(b, 0x80, 0xA0)) {
            m_scores[1] += 1;
            m_decided = 1;
            m_hint = -2;
            m_pos += 1;
            return Consumed;
        }
        if (eucLeans || !in(b, 0xA1, 0xDF)) {
            if (b == 0xFF || m_excluded[2])
                return NotMine;
            m_scores[2] += 1;
            m_hint = -2;
            if (b == 0xFD || b == 0xFE)
                m_decided = 2;
            m_pos += 1;
            return Consumed;
        }
        if (m_pos + 1 >= m_n) {
            m_scores[1] += 1;
            m_hint = -2;
            m_pos += 1;
            return Consumed;
        }
        const int b1 = at(m_pos + 1);
        if (!m_excluded[2]
            && ((b == 0xA4 && in(b1, 0xA1, 0xF3)) || (b == 0xA5 && in(b1, 0xA1, 0xF6)) || (b == 0xA3 && in(b1, 0xA1, 0xF3)))) {
            m_scores[2] += 2;
            m_hint = 2;
            m_pos += 2;
            return Consumed;
        }
        if (in(b1, 0xE0, 0xFE) && !m_excluded[2]) {
            m_scores[2] += 1;
            m_hint = -2;
            const bool fdfe = m_pos + 2 < m_n && (in(at(m_pos + 1), 0xFD, 0xFE) || in(at(m_pos + 2), 0xFD, 0xFE));
            if (fdfe) {
                m_decided = 2;
                m_pos += 2;
            } else {
                m_pos += 1;
            }
            return Consumed;
        }
        m_scores[1] += 1;
        m_hint = -2;
        m_pos += 1;
        return Consumed;
    }

    const unsigned char *m_head;
    int m_n;
    bool m_moreFollows;
    int m_pos = 0;
    int m_scores[8] = {};
    std::uint32_t m_flags[8] = {};
    bool m_excluded[8] = {};
    int m_decided = -1;
    int m_hint = -1;
};

// ISO-2022-JP as the Windows code pages 50220 to 50222 read it: JIS X 0208
// through the CP932 table (so that it agrees with the rest of the program),
// half-width katakana by ESC ( I, by SO ... SI and as 8-bit bytes, JIS X 0212
// through EUC-JP.
QString decodeIso2022Jp(const QByteArray &bytes)
{
    enum Set { Ascii, Katakana, Kanji, Supplement };
    QString out;
    QByteArray ansi; // pending CP932 bytes
    auto flush = [&]() {
        if (!ansi.isEmpty()) {
            out += codepage::fromAnsi(ansi);
            ansi.clear();
        }
    };
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    Set set = Ascii;
    bool shiftOut = false;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b == 0x1B && i + 2 < n) {
            const unsigned char b1 = p[i + 1], b2 = p[i + 2];
            if (b1 == '(' && (b2 == 'B' || b2 == 'J' || b2 == 'H')) {
                set = Ascii;
                i += 2;
                continue;
            }
            if (b1 == '(' && b2 == 'I') {
                set = Katakana;
                i += 2;
                continue;
            }
            if (b1 == '$' && (b2 == '@' || b2 == 'B')) {
                set = Kanji;
                i += 2;
                continue;
            }
            if (b1 == '$' && b2 == '(' && i + 3 < n && p[i + 3] == 'D') {
                set = Supplement;
                i += 3;
                continue;
            }
            if (b1 == '&' && b2 == '@') { // announces the 1990 set; ESC $ B follows
                i += 2;
                continue;
            }
        }
        if (b == 0x0E) {
            shiftOut = true;
            continue;
        }
        if (b == 0x0F) {
            shiftOut = false;
            continue;
        }
        if (b < 0x21 || b == 0x7F) { // controls and blanks pass in every set
            ansi.append(char(b));
            continue;
        }
        if (b >= 0x80) {
            if (in(b, 0xA1, 0xDF))
                ansi.append(char(b));
            else
                ansi.append('?');
            continue;
        }
        if (shiftOut || set == Katakana) {
            ansi.append(in(b, 0x21, 0x5F) ? char(b + 0x80) : '?');
            continue;
        }
        if (set == Ascii) {
            ansi.append(char(b));
            continue;
        }
        // Two-byte sets.
        if (i + 1 >= n || !in(p[i + 1], 0x21, 0x7E)) {
            ansi.append('?');
            continue;
        }
        const int j1 = b, j2 = p[i + 1];
        ++i;
        if (set == Kanji) {
            const int s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
            const int s2 = (j1 & 1) ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
            ansi.append(char(s1));
            ansi.append(char(s2));
        } else {
            flush();
            QByteArray euc;
            euc.append(char(0x8F));
            euc.append(char(j1 | 0x80));
            euc.append(char(j2 | 0x80));
            out += codepage::decode(euc, "EUC-JP").value_or(QString(QChar::ReplacementCharacter));
        }
    }
    flush();
    return out;
}

// Bytes as 16-bit units in the given order, a trailing odd byte dropped.
QString utf16Units(const QByteArray &bytes, qsizetype from, bool bigEndian)
{
    QString out;
    const qsizetype count = (bytes.size() - from) / 2;
    if (count <= 0)
        return out;
    out.resize(count);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData()) + from;
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < count; ++i)
        d[i] = bigEndian ? char16_t(p[2 * i] << 8 | p[2 * i + 1]) : char16_t(p[2 * i + 1] << 8 | p[2 * i]);
    return out;
}

QString utf32Text(const QByteArray &bytes, qsizetype from, bool bigEndian)
{
    QString out;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = from; i + 3 < bytes.size(); i += 4) {
        const char32_t c = bigEndian ? (char32_t(p[i]) << 24 | char32_t(p[i + 1]) << 16 | char32_t(p[i + 2]) << 8 | p[i + 3])
                                     : (char32_t(p[i + 3]) << 24 | char32_t(p[i + 2]) << 16 | char32_t(p[i + 1]) << 8 | p[i]);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            out += QChar(QChar::ReplacementCharacter);
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

// The flag word of a code given by the caller, from the file's first bytes.
std::uint32_t flagsOfGivenCode(const QByteArray &bytes, int code)
{
    const auto b = [&](int i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : -1; };
    if (code == TextEncodingCode::UTF8 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF)
        return TextEncodingFlag::UTF8BOM;
    if (code == TextEncodingCode::UTF16 && bytes.size() >= 2) {
        if (b(0) == 0xFF && b(1) == 0xFE)
            return TextEncodingFlag::LittleEndianBOM;
        if (b(0) == 0xFE && b(1) == 0xFF)
            return TextEncodingFlag::BigEndianBOM;
    }
    if (code == TextEncodingCode::UTF32 && bytes.size() >= 4) {
        if (b(0) == 0xFF && b(1) == 0xFE && b(2) == 0 && b(3) == 0)
            return TextEncodingFlag::LittleEndianBOM;
        if (b(0) == 0 && b(1) == 0 && b(2) == 0xFE && b(3) == 0xFF)
            return TextEncodingFlag::BigEndianBOM;
    }
    return 0;
}

} // namespace

void DetectTextEncodingOfHead(const QByteArray &head, bool moreFollows, int &code, std::uint32_t &flags)
{
    Detector d(head, moreFollows || head.size() > kHeadSize);
    code = d.run(flags);
}

void DetectTextEncoding(const QString &path, int &code, std::uint32_t &flags)
{
    QByteArray head(kHeadSize, '\0');
    const int n = ReadFileHead(head, path);
    head.truncate(n);
    const bool more = n == kHeadSize && QFileInfo(toHostPath(path)).size() > n;
    DetectTextEncodingOfHead(head, more, code, flags);
}

QString DecodeTextBytes(const QByteArray &bytes, int code, std::uint32_t flags)
{
    QString text;
    switch (code) {
    case TextEncodingCode::JIS:
        text = decodeIso2022Jp(bytes);
        break;
    case TextEncodingCode::ShiftJIS:
        text = codepage::fromAnsi(bytes);
        break;
    case TextEncodingCode::EUCJP:
        text = codepage::decode(bytes, "EUC-JP").value_or(QString());
        break;
    case TextEncodingCode::UTF8: {
        const bool bom = (flags & TextEncodingFlag::UTF8BOM) == TextEncodingFlag::UTF8BOM && bytes.startsWith("\xEF\xBB\xBF");
        text = QString::fromUtf8(bom ? bytes.mid(3) : bytes);
        break;
    }
    case TextEncodingCode::UTF7:
        text = codepage::decode(bytes, "UTF-7").value_or(QString());
        break;
    case TextEncodingCode::UTF16:
        if ((flags & TextEncodingFlag::BigEndianBOM) == TextEncodingFlag::BigEndianBOM)
            text = utf16Units(bytes, 2, true);
        else if ((flags & TextEncodingFlag::LittleEndianBOM) == TextEncodingFlag::LittleEndianBOM)
            text = utf16Units(bytes, 2, false);
        else
            text = utf16Units(bytes, 0, false);
        break;
    case TextEncodingCode::UTF32: {
        // Code points of 32 bits, the mark dropped; little-endian without one.
        const bool be = (flags & TextEncodingFlag::BigEndianBOM) == TextEncodingFlag::BigEndianBOM;
        const bool marked = (flags & (TextEncodingFlag::BigEndianBOM | TextEncodingFlag::LittleEndianBOM)) != 0;
        text = utf32Text(bytes, marked ? 4 : 0, be);
        break;
    }
    default:
        text = utf16Units(bytes, 0, false);
        break;
    }
    if (text.isEmpty())
        return text;
    return NormalizeNewLine(text);
}

QString NormalizeNewLine(const QString &text)
{
    if (text.contains(QLatin1String("\r\n")))
        return text;
    QString out = text;
    if (out.contains(QLatin1Char('\r')))
        out.replace(QLatin1Char('\r'), QLatin1String("\r\n"));
    else if (out.contains(QLatin1Char('\n')))
        out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

bool ReadTextFile(const QString &path, QString &text, int code, qint64 limit)
{
    std::uint32_t flags = 0;
    const bool detect = code == TextEncodingCode::Detect;
    if (detect)
        DetectTextEncoding(path, code, flags);
    QByteArray bytes;
    bool read = false;
    try {
        read = ReadFileBytesUpTo(bytes, path, limit);
    } catch (...) {
        text.clear();
        throw;
    }
    if (!read) {
        text.clear();
        return false;
    }
    if (!detect)
        flags = flagsOfGivenCode(bytes, code);
    text = DecodeTextBytes(bytes, code, flags);
    return true;
}

} // namespace vantor
