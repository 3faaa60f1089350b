#pragma once
// Reading files that come from outside the program (media, projects,
// scripts, settings, skins). Only regular files are read: a named pipe, a
// device or a socket is refused before it is opened, and the open itself
// never waits (a pipe swapped in at the last moment is refused after the
// open, by the descriptor's own type). No read takes more than the reader's
// own limit, whatever size the file system reports: a device shows 0 and a
// growing file shows less than it will hold.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QFile;

namespace vantor {

// The most any of the program's own text files (the page template, keyword
// lists, colours) is read to.
constexpr qint64 kMaxOwnTextFileBytes = qint64(16) << 20;

// Why a file gave no bytes.
enum class FileRefusal {
    None,       // read
    Missing,    // no such file (or no way to it)
    NotRegular, // a folder, pipe, device or socket
    TooLarge,   // more than the reader's limit
    Unreadable, // the system refused the open or a read
};

struct FileBytes {
    QByteArray bytes;
    FileRefusal refusal = FileRefusal::None;
    int systemError = 0; // errno of Missing and Unreadable
    bool ok() const { return refusal == FileRefusal::None; }
};

// True when hostPath names a regular file (links followed).
bool isRegularFile(const QString &hostPath);

// Opens a regular file for reading without blocking; the descriptor (the
// caller closes it), or -1 with why (and errno) set. size receives the size
// the file system reports.
int openRegularFile(const QString &hostPath, FileRefusal *why = nullptr, qint64 *size = nullptr);

// Opens file (named hostPath) for reading through openRegularFile; the file
// owns the descriptor. False with why set when it is not a regular file or
// cannot be opened.
bool openRegularFile(QFile &file, const QString &hostPath, FileRefusal *why = nullptr);

// The whole file when it holds at most limit bytes, else TooLarge.
FileBytes readRegularFile(const QString &hostPath, qint64 limit);

// The first at most count bytes (fewer when the file is shorter).
FileBytes readRegularFileHead(const QString &hostPath, qint64 count);

// The system's reason why a read failed (errno err), in the program's
// language: no permission, a device error; others in the system's words.
QString readErrorText(int err);
// Why there is no file to read at hostPath, worded for the user: a link
// that leads back to itself, something that is no file (a folder, a pipe),
// or nothing at all.
QString whyNoFile(const QString &hostPath);
// Why the file gave no bytes, worded for the user ("" when it was read).
QString refusalText(const FileBytes &file);

// Reads from an open descriptor until its end or past limit bytes: the bytes
// read (limit + 1 of them when there were more), false on a read error.
bool readBounded(int fd, qint64 sizeHint, qint64 limit, QByteArray &out);

} // namespace vantor
