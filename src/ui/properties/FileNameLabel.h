#pragma once
// The file line of the dialogs whose symbol is read from a file (bitmap,
// vector, sound, movie): it shows the file as a person reads it, with the
// same text as its tooltip for a path too long to show, and keeps the path
// in stored form for the dialog to write back.
#include <QLabel>
#include <QString>

class QPushButton;

namespace vantor {

class FileNameLabel : public QLabel {
    Q_OBJECT
public:
    explicit FileNameLabel(QWidget *parent);

    void setPath(const QString &storedPath);
    // The stored form; empty when no one file is shown (several symbols
    // with different files).
    const QString &path() const { return m_path; }

    // The "..." button beside the line that opens the file dialog.
    static QPushButton *newBrowseButton(QWidget *parent);

private:
    QString m_path;
};

} // namespace vantor
