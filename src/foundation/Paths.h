#pragma once
// Path texts in the stored form: "\" separated, drive ("C:\"), network
// ("\\server\share\") and "\"-rooted paths, ".\" and "..\" relative forms,
// "$(VANTORDIR)" left as text. Only MakeRelativePath looks at the file system.
#include <QString>

namespace vantor {

// A path whose last dot does not lie after its last "\" is all folder (a "\"
// appended when missing) with an empty file; otherwise the folder is the text
// up to and including the last "\" and the file is the rest.
void SplitFolderAndFile(QString &folder, QString &file, const QString &path);
// The text after the last "\" (the whole path when there is none).
QString GetFileName(const QString &path);
// The text up to and including the last "\"; "" when there is none.
QString GetFolderPath(const QString &path);
// GetFileName without its last "." and what follows.
QString GetFileTitle(const QString &path);
// The text after the last "." of the file name; "" when the name has none
// (a dot in a folder name does not make an extension).
QString GetFileExtension(const QString &path);
// Appends "\" when missing (an empty text becomes "\").
QString AddBackslash(const QString &path);
// Drops one trailing "\".
QString RemoveBackslash(const QString &path);

// Resolves "." and ".." segments when the path holds "\..\" or "\.\";
// otherwise the path unchanged. ".." never climbs above a root; a relative
// path keeps the ".." it cannot resolve and its leading ".\".
QString CanonicalizePath(const QString &path);
// The target relative to the base folder (".\img\a.png", "..\b\a.png"). The
// base counts as a folder unless it names an existing file, whose folder is
// then taken. Paths on different roots give the target unchanged. Drive and
// network names compare without case, all else with case, as the file
// systems do.
QString MakeRelativePath(const QString &base, const QString &target);

} // namespace vantor
