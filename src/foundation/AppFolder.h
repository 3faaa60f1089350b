#pragma once
// The program folder ("$(VANTORDIR)") and where the program may write, and
// the one conversion between stored paths ("\" separated, as project files
// keep them) and the host file system.
#include <QString>

namespace vantor {

// Folder of the executable, without a trailing separator, in host form.
QString programFolder();
// Tests and tools point the program folder elsewhere.
void setProgramFolder(const QString &hostPath);

// Host path of a file the program writes, given relative to the program
// folder ("keyword/keyword1.txt"): the program folder when it is writable,
// otherwise the same relative place under $XDG_CONFIG_HOME/vantor.
QString writablePath(const QString &relative);
// The per-user folder used when the program folder is read-only.
QString userFolder();

// A Windows drive path ("C:\...") or network path ("\\server\share\...")
// names nothing on this system: file functions treat it as missing and never
// create it.
bool isForeignPath(const QString &stored);

// Stored form ("\home\me\a.png", ".\a.png") to host form ("/home/me/a.png",
// "./a.png"). A foreign path stays as it is and so never exists here.
QString toHostPath(const QString &stored);
// Host form to stored form.
QString toStoredPath(const QString &host);

// Stored paths name the program folder as "$(VANTORDIR)" (exact case).
// Expand: every "$(VANTORDIR)" becomes the program folder (stored form),
// and the result ends with "\".
QString ExpandAppDirMacro(const QString &path);
// Collapse: every occurrence of the program folder (stored or host form)
// becomes "$(VANTORDIR)"; nothing else changes.
QString CollapseAppDirMacro(const QString &path);

} // namespace vantor
