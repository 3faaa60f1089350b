#pragma once
// A save written in pieces as its bytes come, the way saveFileBytes writes
// a whole one: open makes our temporary file beside the target and locks
// it, write appends to it, commit syncs it and renames it over the target
// in one step. A writer that goes without a commit removes its file, and
// the target stays as it was.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vantor {

class SaveFileWriter {
public:
    SaveFileWriter() = default;
    ~SaveFileWriter() { abandon(); }
    Q_DISABLE_COPY_MOVE(SaveFileWriter)

    // Makes the temporary file of a save to hostPath (host form), refused
    // as saveFileBytes refuses it. Answers 0, else the errno (nothing made).
    int open(const QString &hostPath);
    bool isOpen() const { return m_fd >= 0; }
    // Appends the bytes: 0, else the errno (the file is then to be abandoned).
    int write(const char *data, qsizetype size);
    // Bytes appended so far.
    qint64 written() const { return m_written; }
    // The bytes appended so far, read back from the file; false when they
    // cannot be read.
    bool readBack(QByteArray &bytes) const;
    // Syncs the file and renames it over the target: 0, else the errno (the
    // temporary removed, the target as it was). The writer is closed after.
    int commit();
    // Removes the temporary file, if there is one.
    void abandon();

    // The errno with which open would refuse hostPath before making
    // anything (a missing folder, a folder of that name, a read-only file),
    // 0 when it would try.
    static int refusal(const QString &hostPath);

private:
    // abandon, answering err.
    int abandonWith(int err);

    int m_fd = -1;
    QByteArray m_temp;   // the temporary file's name
    QByteArray m_target; // the file renamed over
    QString m_folder;
    qint64 m_written = 0;
    qint64 m_writtenBack = 0; // bytes the disk was asked to start on
};

} // namespace vantor
