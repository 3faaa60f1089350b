#pragma once
// The project file: a table of text cells (clsCSV's dialect, CP932), stored
// plain (".vpj") or as "VPJZ", the uncompressed length (LE uint32) and a
// zlib stream (".vpjz"). The rows: header ("VPJ", major, minor, build
// [, revision]), movie (width, height, frame rate, SWF version), the
// optional page options ("HTML" and the [HTML] settings), the symbol count
// and records, the link rows (text fit shape, vector morph target, button
// states, frame sequence pictures, by library position), each sprite's
// layers, the main layers.
//
// Reading never needs a window: messages and questions go through the
// message sink, the missing-file dialog through the shell, media through
// the media loader, progress through the progress display. Paths are in
// the stored form ("\" separated).
#include "foundation/VantorError.h"
#include "model/timeline/TimelineSymbol.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace vantor {

class clsCSV;
class clsFontAdmin;
class ProjectState;
class TimelineSource;

// The largest project text read: a plain file of more bytes, or a ".vpjz"
// whose stored length or compressed stream is longer, is refused with the
// invalid-file report before anything is read (reading it would take
// several times its size in memory).
constexpr qint64 MaxProjectTextBytes = qint64(64) * 1024 * 1024;

// The invalid-file report.
QString InvalidProjectFileText();   // "読込できませんでした。ファイルは本ソフト用ではない可能性があります。"
// The report for file (a stored path), with the place it stopped at (the
// line its row begins on and the cell of the row, 1-based; line 0 for no
// place) and why: "…可能性があります。" CR LF
// CR LF the file, CR LF "12行目、5列目：" why.
QString InvalidProjectFileText(const QString &file, qint32 row, qint32 cell, const QString &reason);
QString InvalidProjectFileTitle();  // "ファイルが不正です"
QString UnreadableProjectFileText(); // "ファイルを読み込めませんでした。", followed by the system's reason

// Writes the project to the path, compressed when its extension is "vpjz"
// (any case). False when the table could not be built or the file not be
// written; error then holds the number and description for the caller's
// message. An existing file is replaced only by a complete new one.
// Characters CP932 lacks are written as "?": before the file is put in
// place the save asks once, naming the first of them, and when the user
// cancels it answers False without an error, nothing written.
bool SaveProjectFile(ProjectState &project, const QString &path, std::optional<VantorError> *error = nullptr);

// The project's rows (as described above) written into csv from its
// cursor on; SaveProjectFile makes every symbol's Index its position first.
void WriteProjectRows(clsCSV &csv, const ProjectState &project, const QString &folder);

// Compresses the table bytes and writes the "VPJZ" file. False when the
// compression or the write failed; an existing file then stays as it was,
// and systemError (when given) holds the errno of a failed write.
bool WriteVPJZFile(const QByteArray &bytes, const QString &path, int *systemError = nullptr);

// What an import reads of another project: its library, main timeline and
// stage size, and its file's version code.
struct ImportedProject {
    std::shared_ptr<SymbolCollection> symbols;
    std::shared_ptr<LayerCollection> layers;
    qint32 width = 0;
    qint32 height = 0;
    qint32 fileVersionCode = 0;
};

// Open mode: reads the file and, only when all of it was read, makes it the
// project (library, main timeline, size, frame rate, SWF version, fonts,
// file version code; ProjectPath is the caller's). A damaged file shows
// the invalid-file message; a file the system cannot read, a library that
// contains itself and a missing or unreadable medium their own messages.
// A failure anywhere leaves the project, the settings and the sound work
// files as they were; only a whole read replaces them.
bool LoadProjectFile(ProjectState &project, const QString &path);
// The same; mainTimeline receives where the main timeline's layers can be
// made again from the file's text (none when they cannot): an undo history
// keeps that for the state the file opened in, in place of a copy. The
// text is kept as long as it is.
bool LoadProjectFile(ProjectState &project, const QString &path, std::shared_ptr<const TimelineSource> *mainTimeline);

// Import mode: reads the file into out; the project is not changed (its
// SWF version is compared with the file's, with a question when they
// differ). Texts get neither fonts, fit shapes nor sizes here.
bool LoadProjectFile(const ProjectState &project, const QString &path, ImportedProject &out);

} // namespace vantor
