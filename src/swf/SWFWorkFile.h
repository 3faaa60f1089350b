#pragma once
// A work movie written again and again at one path (the canvas's, on every
// step along the timeline): the new bytes go into a spare file beside it,
// which then trades places with the movie in one step. A reader opening the
// path finds the old movie or the new one, whole, as with a rename over it;
// but no file is made or freed per write, which on a journalled disk costs
// many times the writing of a small movie. After the trade the spare holds
// the old movie and takes the next bytes: a reader that kept the old movie
// open past the next write reads those.
//
// Where the trade cannot be made (no movie at the path yet, something other
// than a plain file there, a file system without it) the write goes as
// clsSWFAdmin::WriteWorkFile goes, with its errors.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <sys/types.h>

namespace vantor {

class SWFWorkFile {
public:
    SWFWorkFile() = default;
    // The spare goes with it.
    ~SWFWorkFile();
    Q_DISABLE_COPY_MOVE(SWFWorkFile)

    // bytes become the file at fileName (the stored form); the file keeps
    // the rights it had. Raises VantorError when they cannot be written,
    // leaving the file as it was.
    void Write(const QString &fileName, const QByteArray &bytes);
    // The spare is deleted; the movie stays.
    void RemoveSpare();
    // The spare's host path; empty while there is none.
    QString SparePath() const;

private:
    // The spare's bytes written; false (the spare gone) when they could not be.
    bool fillSpare(const QByteArray &bytes, mode_t mode);

    QByteArray m_target; // the movie's host path, encoded
    QByteArray m_spare;  // the spare's, beside it
};

} // namespace vantor
