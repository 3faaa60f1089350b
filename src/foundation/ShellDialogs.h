#pragma once
// The shell requests and file dialogs of the windows, in stored paths, over
// the shell interface (platform/Shell.h).
#include <QObject>
#include <QString>
#include <QStringList>

namespace vantor {

// Dialog flags as the callers pass them.
namespace OFN {
constexpr int OverwritePrompt = 0x2, HideReadOnly = 0x4, AllowMultiSelect = 0x200,
              PathMustExist = 0x800, FileMustExist = 0x1000, NoNetworkButton = 0x20000,
              Explorer = 0x80000;
} // namespace OFN

// Opens a file or an http(s) address with the desktop's handler, or starts a
// program with the parameter text as its one argument (never through a
// command shell). On refusal shows the reason with the exclamation icon and
// returns False: "ファイルが見つかりません。", "パスが見つかりません。",
// "関連付けられているファイルがありません。", "実行できませんでした。"; a
// program that was there but failed adds, after two line breaks, why.
bool ShellExecuteChecked(QObject *owner, const QString &operation, const QString &file,
                         const QString &parameters, const QString &directory, int showCommand);

// Shows a file the program made to be looked at (the browser and stand-alone
// previews) with the desktop's program for it. When no program could show
// it the message says so and names the file in host form:
// "このファイルを表示できるプログラムがありません。", two line breaks, the
// path. When the desktop's program for it failed:
// "このファイルを表示するプログラムが起動できませんでした。", two line
// breaks, the path, two line breaks and why (its words, its exit status).
// Other refusals as ShellExecuteChecked.
bool ShowDocumentChecked(QObject *owner, const QString &file);

// The folder browser, titled "フォルダの選択"; "" when cancelled.
QString BrowseForFolder(QObject *owner, const QString &initialFolder);

// The open dialog (default title "ファイルを開く"). The filter is pairs of
// description and pattern, each ended by NUL; filterIndex is 0-based. With
// OFN::AllowMultiSelect the answer is the folder, then each chosen name,
// separated by NUL (one chosen file: its full path). "" when cancelled.
QString ShowOpenFileDialog(QObject *owner, const QString &filter, const QString &initialFile,
                           const QString &initialFolder, const QString &title, int filterIndex, int flags);
// The save dialog (default title "名前を付けて保存"): a new file name is
// accepted, an existing one is confirmed before it is overwritten.
QString ShowSaveFileDialog(QObject *owner, const QString &filter, const QString &initialFile,
                           const QString &initialFolder, const QString &title, int filterIndex, int flags);

// NUL-separated (description, pattern) pairs to dialog filters
// "description (patterns)", patterns separated by blanks; "*.*" means every
// file.
QStringList dialogFilters(const QString &filter);

} // namespace vantor
