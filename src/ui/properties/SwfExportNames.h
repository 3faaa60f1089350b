#pragma once
// The identifiers another movie exports (its ExportAssets tags), read from
// the file's bytes for the link symbol dialog. The file is outside input:
// every read stays inside the bytes, a compressed body inflates only to the
// size the reader allows, and a damaged tag list ends the listing where it
// breaks, keeping the names found before.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vantor {

// False when the bytes are no movie at all (a foreign signature, a body
// that does not inflate, a header cut short); names then stay empty. When
// the reader fails inside the tag list (a name without its ending zero, a
// tag header cut short), readError receives "[source] description" and
// the names found before stand.
bool ReadSwfExportNames(const QByteArray &file, QStringList &names, QString *readError = nullptr);

// The URL a link symbol records for a chosen movie: the path relative to
// the folder (the project's, else the program's), with "/" separators.
// A path that cannot be made relative (another root) keeps its full form,
// its leading "/" included.
QString LinkSymbolURL(const QString &folder, const QString &chosenPath);

} // namespace vantor
