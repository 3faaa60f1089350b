#pragma once
// The program folder ("$(VANTORDIR)") and where the program may write, and
// the one conversion between stored paths ("\" separated, as project files
// keep them) and the host file system.
#include <QString>
#include <functional>

namespace vantor {

// Folder of the executable, without a trailing separator, in host form.
QString programFolder();
// Tests and tools point the program folder elsewhere.
void setProgramFolder(const QString &hostPath);

// Host path of a file the program writes, given relative to the program
// folder ("keyword/keyword1.txt"): the program folder when the place takes
// files (the deepest existing folder on the way, and an existing file
// itself, are writable), otherwise the same relative place under
// $XDG_CONFIG_HOME/vantor, whose folders are then made. Every writer of a
// file beside the program asks here; readers of a user copy read it here.
QString writablePath(const QString &relative);
// The per-user folder used when the program folder is read-only.
QString userFolder();
// The folder itself that files beside the program go to, as writablePath
// decides it: the program folder or the per-user folder (then made).
QString writableFolder();
// The per-user folder for work files of a run that cannot go beside the
// project ($XDG_CACHE_HOME/vantor, else ~/.cache/vantor), host form, made
// when missing.
QString userCacheFolder();

// Whether the program may write into an existing folder (host path): the
// file system's answer (access(2)). A test puts its own answer in force,
// since a test run as root may write everywhere; an empty check restores
// the file system's.
bool folderTakesFiles(const QString &hostFolder);
void setFolderWritableCheck(std::function<bool(const QString &hostFolder)> check);

// A Windows drive path ("C:\...") or network path ("\\server\share\...")
// names nothing on this system: file functions treat it as missing and never
// create it.
bool isForeignPath(const QString &stored);

// Stored form ("\home\me\a.png", ".\a.png") to host form ("/home/me/a.png",
// "./a.png"). A foreign path stays as it is and so never exists here.
QString toHostPath(const QString &stored);
// The form a person reads in messages, labels and tooltips: the host path
// ("/tmp/work/tone.wav" for "\tmp\work\tone.wav"), with "$(VANTORDIR)"
// expanded. A foreign path is shown as it is stored.
QString toDisplayPath(const QString &stored);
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
