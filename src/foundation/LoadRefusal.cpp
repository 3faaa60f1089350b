/*
 * Keeps a single note for the whole program. Paths are stored and compared in the form toHostPath
 * gives, so two spellings of one file match when they convert to the same text.
 */
#include "foundation/LoadRefusal.h"

#include "foundation/AppFolder.h"

namespace vantor {

namespace {

struct Note {
    QString path; // host form
    QString reason;
};

Note &note()
{
    static Note n;
    return n;
}

} // namespace

void NoteLoadRefusal(const QString &path, const QString &reason)
{
    note() = Note{toHostPath(path), reason};
}

void ClearLoadRefusal(const QString &path)
{
    if (note().path == toHostPath(path))
        note() = Note{};
}

QString TakeLoadFailureText(const QString &path)
{
    Note taken;
    // Swapping with an empty note clears it even when it belongs to another path.
    std::swap(taken, note());
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("ファイルの読み込みに失敗しました。");
    if (!path.isEmpty())
        text += crlf + crlf + toDisplayPath(path);
    if (!taken.reason.isEmpty() && taken.path == toHostPath(path))
        text += crlf + taken.reason;
    return text;
}

} // namespace vantor
