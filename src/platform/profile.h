#pragma once
// Initialisation files ("app.ini") read and written the way the Windows
// private-profile functions do, so that files move between this build and
// Windows: sections and keys are found without regard to case, values are
// trimmed of surrounding blanks and lose one pair of enclosing quotes, reads
// are cut to the caller's buffer size in CP932 bytes, and writes create the
// file and the section as needed, replace a value in place and leave every
// other line as it was. Files are CP932 text with CR LF line ends.
//
// A damaged file never fails a read: lines that make no sense are kept as
// they are and ignored, and the caller's default comes back.
#include <QString>
#include <optional>

namespace vantor {

// The text of key in section, or defaultText (without its trailing blanks)
// when the file, the section or the key is missing. As with a buffer of
// size bytes, at most size - 1 bytes of the CP932 text come back; a
// double-byte character cut in half is dropped. size <= 0 gives "".
QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultText,
                                int size, const QString &file);

// The number at the start of the key's text: an optional minus sign and
// decimal digits, taken modulo 2^32 as a signed 32-bit value; text that does
// not begin with a number reads as 0. defaultValue when the key is missing
// or its value is empty.
int GetPrivateProfileInt(const QString &section, const QString &key, int defaultValue, const QString &file);

// Writes key=value into section, creating the file (and its folder), the
// section and the key as needed. With no value the key is deleted; with no
// key the whole section is deleted. The file is written beside the target and
// renamed over it, so a failed write leaves the old file. Returns false when
// the file could not be written (or is too large to be a settings file).
bool WritePrivateProfileString(const QString &section, const std::optional<QString> &key,
                               const std::optional<QString> &value, const QString &file);

// While one lives, writes of any thread only note what they change (reads
// see it) and the file is written once, when the last one goes: many keys
// stored together cost one read and one write of the file, however many
// sections it holds, instead of one of each per key. A write then answers
// true once its key and value are sound; the file's own refusal is not told.
class ProfileWriteBatch {
public:
    ProfileWriteBatch();
    ~ProfileWriteBatch();
    ProfileWriteBatch(const ProfileWriteBatch &) = delete;
    ProfileWriteBatch &operator=(const ProfileWriteBatch &) = delete;
};

} // namespace vantor
