#pragma once
// "The system ANSI code page" is CP932 (Windows-31J) on every machine,
// whatever the locale, so that files move between this build and Windows.
#include <QByteArray>
#include <QString>
#include <optional>

namespace vantor::codepage {

// Text to CP932 bytes. Characters CP932 lacks become "?"; the first such
// character is reported through firstUnmappable when given.
QByteArray toAnsi(const QString &text, std::optional<char32_t> *firstUnmappable = nullptr);

// CP932 bytes to text. Invalid sequences decode to replacement characters.
QString fromAnsi(const QByteArray &bytes);
QString fromAnsi(const char *data, qsizetype length);

// Other encodings by their name ("EUC-JP", "ISO-2022-JP", "UTF-7", ...).
// Returns nullopt when the converter is not available.
std::optional<QString> decode(const QByteArray &bytes, const char *encoding);
std::optional<QByteArray> encode(const QString &text, const char *encoding);

} // namespace vantor::codepage
