#pragma once
// The desktop shell behind an interface: file dialogs, the folder browser,
// opening a document or address, starting a program. Code below the windows
// asks the shell in force; the program installs the window implementation,
// tests install a recorder. Paths here are host paths.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <vector>

namespace vantor {

struct FileDialogOptions {
    QString title;
    QStringList filters;      // "説明 (*.png *.jpg)"
    int filterIndex = 0;      // 0-based into filters
    QString folder;           // initial folder; empty: the current one
    QString file;             // initial file name or path
    bool multiSelect = false; // open only
    bool confirmOverwrite = true; // save only
};

class Shell {
public:
    virtual ~Shell() = default;
    // Chosen files (several with multiSelect); empty when cancelled.
    virtual QStringList openFiles(QObject *owner, const FileDialogOptions &options);
    // The chosen file, which need not exist yet; empty when cancelled.
    virtual QString saveFile(QObject *owner, const FileDialogOptions &options);
    // The chosen folder; empty when cancelled.
    virtual QString browseFolder(QObject *owner, const QString &title, const QString &initialFolder);
    // Opens a file: or http(s): address with the desktop's handler; false
    // when nothing handles it.
    virtual bool openUrl(const QUrl &url);
    // Why the last openUrl that answered false failed when the desktop had
    // a program for the address and that program did not show it (its own
    // words or exit status); empty when the desktop names no program.
    virtual QString openFailure() const;
    // Opens a file with the desktop's editing action for its type, which is
    // not the one that opens it; false when the desktop names none (the
    // freedesktop associations name only the opening handler).
    virtual bool editFile(const QUrl &url);
    // Starts a program directly (no shell) with its arguments.
    virtual bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder);
};

// The shell in force: without one installed, dialogs cancel and nothing opens.
Shell &shell();
// Installs a shell; returns the previous one.
std::shared_ptr<Shell> setShell(std::shared_ptr<Shell> shell);

// A shell that records every request and answers from queues (then cancels
// or refuses): for tests and headless runs.
class RecordingShell : public Shell {
public:
    struct Request {
        QString kind; // "open", "save", "folder", "url", "edit", "program"
        FileDialogOptions options;
        QString title, folder; // folder browser
        QUrl url;
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    QStringList openFiles(QObject *owner, const FileDialogOptions &options) override;
    QString saveFile(QObject *owner, const FileDialogOptions &options) override;
    QString browseFolder(QObject *owner, const QString &title, const QString &initialFolder) override;
    bool openUrl(const QUrl &url) override;
    QString openFailure() const override { return accept ? QString() : failure; }
    bool editFile(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder) override;

    std::vector<Request> requests;
    std::vector<QStringList> fileAnswers; // open and save dialogs, front first
    std::vector<QString> folderAnswers;
    bool accept = true; // answer of openUrl, editFile and startProgram
    QString failure;    // openFailure while openUrl refuses: empty, no program

private:
    QStringList nextFiles();
};

} // namespace vantor
