#pragma once
// Saving a file so that no failure or kill loses the file that was there:
// the bytes go into a temporary file of our own beside the target
// (".NAME.vantor-XXXXXX"), are synced to the disk and renamed over the
// target in one step. The reason of a failure is the system's, worded for
// the user.
#include <QByteArray>
#include <QString>

namespace vantor {

// Writes bytes to the file at hostPath (host form). A target that is a link
// is written through to the file it names; an existing file keeps its
// permissions. Refused without touching anything: a folder of that name, a
// missing folder, an existing file that is read-only. Temporary files of
// earlier saves whose writer is gone are removed first: those of the same
// target at once, those of other files in the folder once they are stale
// (the user's own, unchanged for a minute).
// Answers 0 on success, else the errno of the failure (the target as it was).
int saveFileBytes(const QString &hostPath, const QByteArray &bytes);

// The errno with which saveFileBytes would refuse the target before writing
// anything (a missing folder, a folder of that name, a read-only file), 0
// when it would try.
int saveRefusal(const QString &hostPath);

// The system's reason for errno err, in the program's language: disk full,
// read-only place, no permission, a folder in the way, a missing folder;
// other reasons in the system's own words.
QString systemErrorText(int err);

// Removes the temporary files that saves of an earlier run of the program
// (or of a tool) left in the folder (host form) when they were killed before
// their rename: the user's own, unlocked (their writer is gone) and
// unchanged since before this run began.
void removeEarlierRunsTemporaries(const QString &hostFolder);

// The temporary-file prefix of saves of the file named name (no folder).
QString saveTemporaryPrefix(const QString &name);

} // namespace vantor
