#pragma once
// Why a reader refused a file as a whole, in the reader's own words
// ("要素が多すぎます。"), kept for the message that reports the failed read:
// the windows and the project reader report every failed medium with one
// generic text, which would hide the reason.
#include <QString>

namespace vantor {

// The reader of path refused it for reason (the last note counts).
void NoteLoadRefusal(const QString &path, const QString &reason);
// Forgets the note of path (a new read of it begins).
void ClearLoadRefusal(const QString &path);

// The text that reports a failed read of path: "ファイルの読み込みに失敗しました。",
// an empty line, the file as the host names it and, when the reader noted
// one for this path, its reason on the next line. The note is taken.
QString TakeLoadFailureText(const QString &path);

} // namespace vantor
