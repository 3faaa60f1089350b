#pragma once
// Whole-file reads and writes, existence tests, folder chains and version
// information. Paths are in the stored form (see Paths.h); a foreign path
// (drive or network) is missing here.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <limits>

namespace vantor {

// A fixed file version: major << 16 | minor, then build << 16 | revision.
struct FileVersionNumber {
    quint32 mostSignificant = 0;
    quint32 leastSignificant = 0;
    friend bool operator==(const FileVersionNumber &, const FileVersionNumber &) = default;
};

// There are no version resources here: the program file ("vantor" or
// "vantor.exe" in the program folder) answers the program's own version,
// 0.8.1.0; every other file has none (0, 0 and "").
FileVersionNumber GetFileVersionNumber(const QString &path);
QString GetFileVersionText(const QString &path);

// File and folder existence. An empty or foreign path exists nowhere.
bool FileExists(const QString &path);
bool FolderExists(const QString &path);
// True when the two host paths name one file: the same file reached
// through links or another spelling, or, for a file not there yet, the
// same place. An output that is one of a run's inputs is refused by it.
bool IsSameFile(const QString &hostA, const QString &hostB);

// Reads as many bytes as the array holds from the start of the file; returns
// the number read, 0 when the file cannot be opened.
int ReadFileHead(QByteArray &bytes, const QString &path);

// Reads a whole file. With d1 (and d2, d3) given, the file must hold exactly
// (d1 + 1)(d2 + 1)(d3 + 1) bytes, first index fastest; else False with the
// array untouched. Without them an empty array is sized to the file, and a
// sized one must match the file's length. An empty file read into an empty
// array shows the subscript message and gives False. A missing file raises
// the file-not-found error.
// A file is read only when it is a regular file, and never beyond the length
// the array asks for or kMaxWholeFileBytes (a device or pipe reads as False).
bool ReadFileBytes(QByteArray &bytes, const QString &path, int d1 = -1, int d2 = -1, int d3 = -1);
// The same with the reader's own limit: a file of more than limit bytes
// gives False with the array untouched.
bool ReadFileBytesUpTo(QByteArray &bytes, const QString &path, qint64 limit, int d1 = -1, int d2 = -1,
                       int d3 = -1);
// The most any whole-file read takes: a byte array with a 32-bit length.
constexpr qint64 kMaxWholeFileBytes = qint64(std::numeric_limits<int>::max()) - 64;

// Replaces the file's content by the bytes (dimensions 1 to 3, else False).
// Written beside the file and renamed over it: on any failure the previous
// file stays as it was and the answer is False, with the system's errno in
// systemError (0 on success) for systemErrorText (platform/SaveFile.h).
bool WriteFileBytes(const QByteArray &bytes, const QString &path, int dimensions = 1, int *systemError = nullptr);
// The error number (ErrNo) a failed save of that errno raises.
int SaveErrorNumber(int systemError);
// The error number (ErrNo) a failed read of that errno raises.
int ReadErrorNumber(int systemError);

// Creates every missing folder along the path. False at the first folder
// that cannot be made (the levels made before it stay); a network or drive
// path is never made here.
bool MakeDirectories(const QString &path);

} // namespace vantor
