/*
 * Converts text to and from bytes with Qt's string converters, using CP932 by a fixed name for the
 * ANSI pair and the caller's name for the others. toAnsi encodes the whole text at once and goes
 * through it by code point when that reports an error.
 */
#include "platform/codepage.h"

#include <QStringConverter>

namespace vantor::codepage {

namespace {
constexpr const char *kAnsi = "CP932";
}

QByteArray toAnsi(const QString &text, std::optional<char32_t> *firstUnmappable)
{
    if (firstUnmappable)
        firstUnmappable->reset();
    QStringEncoder whole(kAnsi);
    QByteArray out = whole.encode(text);
    if (!whole.hasError())
        return out;

    // Slow road only for texts that hold something CP932 cannot: one code
    // point at a time, so each miss becomes exactly one "?".
    out.clear();
    // CP932 takes at most two bytes for a character.
    out.reserve(text.size() * 2);
    const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        // A surrogate pair is one step, so U+1F600 gives one "?" and not two; an unpaired
        // surrogate is a step of its own.
        qsizetype len = (QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) ? 2 : 1;
        if (p[i] < 0x80) {
            out.append(char(p[i]));
            i += len;
            continue;
        }
        // A new encoder for each code point, so that the error state of one miss does not carry
        // over to the next.
        QStringEncoder one(kAnsi);
        QByteArray bytes = one.encode(QStringView(p + i, len));
        if (one.hasError() || bytes.isEmpty()) {
            if (firstUnmappable && !firstUnmappable->has_value())
                *firstUnmappable = len == 2 ? QChar::surrogateToUcs4(p[i], p[i + 1]) : char32_t(p[i]);
            out.append('?');
        } else {
            out.append(bytes);
        }
        i += len;
    }
    return out;
}

QString fromAnsi(const QByteArray &bytes)
{
    QStringDecoder dec(kAnsi);
    return dec.decode(bytes);
}

QString fromAnsi(const char *data, qsizetype length)
{
    // fromRawData does not copy, so data must stay valid until the decoding in this call is done.
    return fromAnsi(QByteArray::fromRawData(data, length));
}

std::optional<QString> decode(const QByteArray &bytes, const char *encoding)
{
    QStringDecoder dec(encoding);
    if (!dec.isValid())
        return std::nullopt;
    return QString(dec.decode(bytes));
}

std::optional<QByteArray> encode(const QString &text, const char *encoding)
{
    QStringEncoder enc(encoding);
    if (!enc.isValid())
        return std::nullopt;
    return QByteArray(enc.encode(text));
}

} // namespace vantor::codepage
