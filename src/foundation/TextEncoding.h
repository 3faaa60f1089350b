#pragma once
// Script files that movies include may come in any Japanese encoding in use:
// reading them whole, guessing the encoding from the first 2048 bytes when
// the include names none, decoding, and giving every line CR LF.
#include "foundation/Files.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vantor {

// TextEncodingCode values.
namespace TextEncodingCode {
constexpr int Detect = -1;
constexpr int JIS = 0; // ISO-2022-JP
constexpr int ShiftJIS = 1;
constexpr int EUCJP = 2;
constexpr int UTF8 = 3;
constexpr int UTF16 = 4;
constexpr int UTF32 = 5;
constexpr int UTF7 = 6;
} // namespace TextEncodingCode

// The flag word the detector hands to the decoder with its code.
namespace TextEncodingFlag {
constexpr std::uint32_t JISKatakana = 0x1004;   // code 0: the first escape was ESC ( I
constexpr std::uint32_t JISShift = 0x44;        // code 0: SO or SI met
constexpr std::uint32_t UTF8BOM = 0x84;         // code 3: EF BB BF met
constexpr std::uint32_t LittleEndianBOM = 0x44; // codes 4 and 5: the file begins with the LE mark
constexpr std::uint32_t BigEndianBOM = 0x24;    // codes 4 and 5: the file begins with the BE mark
} // namespace TextEncodingFlag

// Reads and decodes a whole text file (code -1: detect). False, with an empty
// text, when the file is empty or cannot be read; a missing file raises the
// file-not-found error. path may be a stored or a host path. A file of more
// than limit bytes, or one that is not a regular file, cannot be read.
bool ReadTextFile(const QString &path, QString &text, int code, qint64 limit = kMaxWholeFileBytes);

// Guesses the encoding of a file from its first 2048 bytes.
void DetectTextEncoding(const QString &path, int &code, std::uint32_t &flags);
// The same over a head already read; moreFollows tells that the file goes on
// beyond these bytes, so a sequence cut by the head's end is no evidence.
void DetectTextEncodingOfHead(const QByteArray &head, bool moreFollows, int &code, std::uint32_t &flags);

// Decodes the whole file's bytes in the given code with the detector's flags,
// then normalises the line ends.
QString DecodeTextBytes(const QByteArray &bytes, int code, std::uint32_t flags);

// CR LF line ends: a text holding CR LF stays; else lone CRs, else lone LFs
// become CR LF.
QString NormalizeNewLine(const QString &text);

} // namespace vantor
