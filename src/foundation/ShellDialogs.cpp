#include "foundation/ShellDialogs.h"

#include "foundation/AppFolder.h"
#include "foundation/Paths.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"
#include "platform/Shell.h"

#include <QFileInfo>
#include <optional>

namespace vantor {

namespace {
// The shell's answers below 32 that the callers tell apart.
constexpr int kDone = 42, kFailed = 1, kFileNotFound = 2, kPathNotFound = 3, kNoAssociation = 31;

QString refusalText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("メモリ不足です。");
    case 2: return QStringLiteral("ファイルが見つかりません。");
    case 3: return QStringLiteral("パスが見つかりません。");
    case 11: return QStringLiteral("ファイルが無効です。");
    case 31: return QStringLiteral("関連付けられているファイルがありません。");
    default: return QStringLiteral("実行できませんでした。");
    }
}

bool isWebAddress(const QString &text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// The shell refused to open a document: no program for it, or one that
// failed, with why (into failure).
int openRefused(QString &failure)
{
    failure = shell().openFailure();
    return failure.isEmpty() ? kNoAssociation : kFailed;
}

int shellExecute(const QString &operation, const QString &file, const QString &parameters, const QString &directory,
                 QString &failure)
{
    const QString verb = operation.trimmed().toLower();
    if (!verb.isEmpty() && verb != QLatin1String("open") && verb != QLatin1String("edit")
        && verb != QLatin1String("explore"))
        return kNoAssociation;
    if (isWebAddress(file)) {
        const QUrl url(file, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty())
            return kFileNotFound;
        return shell().openUrl(url) ? kDone : openRefused(failure);
    }
    // Anything else is a path; text that names no file never reaches the shell.
    if (file.isEmpty() || isForeignPath(file))
        return kFileNotFound;
    const QFileInfo info(toHostPath(file));
    if (!info.exists())
        return QFileInfo(info.absolutePath()).isDir() ? kFileNotFound : kPathNotFound;
    if (!parameters.isEmpty() && info.isFile() && info.isExecutable()) {
        const QString folder = directory.isEmpty() || isForeignPath(directory) ? QString() : toHostPath(directory);
        return shell().startProgram(info.absoluteFilePath(), {parameters}, folder) ? kDone : kFailed;
    }
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    // Editing is its own action: a desktop without one for the type refuses
    // it rather than opening the file for viewing.
    if (verb == QLatin1String("edit"))
        return shell().editFile(url) ? kDone : kNoAssociation;
    return shell().openUrl(url) ? kDone : openRefused(failure);
}

FileDialogOptions dialogOptions(const QString &filter, const QString &initialFile, const QString &initialFolder,
                                const QString &title, int filterIndex)
{
    FileDialogOptions o;
    o.title = title;
    o.filters = dialogFilters(filter);
    o.filterIndex = filterIndex;
    o.folder = isForeignPath(initialFolder) ? QString() : toHostPath(initialFolder);
    o.file = isForeignPath(initialFile) ? GetFileName(initialFile) : toHostPath(initialFile);
    return o;
}
} // namespace

// Runs the shell; a failure that throws is told here and gives no code.
static std::optional<int> shellExecuteTold(const QString &operation, const QString &file, const QString &parameters,
                                           const QString &directory, QString &failure)
{
    try {
        return shellExecute(operation, file, parameters, directory, failure);
    } catch (const VantorError &e) {
        MsgBox(e.description(), Msg::Exclamation);
    } catch (const std::exception &e) {
        MsgBox(QString::fromLocal8Bit(e.what()), Msg::Exclamation);
    }
    return std::nullopt;
}

bool ShellExecuteChecked(QObject *, const QString &operation, const QString &file, const QString &parameters,
                         const QString &directory, int)
{
    QString failure;
    const std::optional<int> told = shellExecuteTold(operation, file, parameters, directory, failure);
    if (!told)
        return false;
    const int code = *told;
    if (code >= 32)
        return true;
    MsgBox(failure.isEmpty() ? refusalText(code) : refusalText(code) + QStringLiteral("\r\n\r\n") + failure,
           Msg::Exclamation);
    return false;
}

bool ShowDocumentChecked(QObject *, const QString &file)
{
    QString failure;
    const std::optional<int> told = shellExecuteTold(QString(), file, QString(), QString(), failure);
    if (!told)
        return false;
    const int code = *told;
    if (code >= 32)
        return true;
    if (code == kNoAssociation)
        MsgBox(QStringLiteral("このファイルを表示できるプログラムがありません。\r\n\r\n") + toDisplayPath(file),
               Msg::Exclamation);
    else if (!failure.isEmpty())
        MsgBox(QStringLiteral("このファイルを表示するプログラムが起動できませんでした。\r\n\r\n") + toDisplayPath(file) +
                   QStringLiteral("\r\n\r\n") + failure,
               Msg::Exclamation);
    else
        MsgBox(refusalText(code), Msg::Exclamation);
    return false;
}

QString BrowseForFolder(QObject *owner, const QString &initialFolder)
{
    const QString host = isForeignPath(initialFolder) ? QString() : toHostPath(initialFolder);
    const QString chosen = shell().browseFolder(owner, QStringLiteral("フォルダの選択"), host);
    return chosen.isEmpty() ? QString() : toStoredPath(chosen);
}

QString ShowOpenFileDialog(QObject *owner, const QString &filter, const QString &initialFile,
                           const QString &initialFolder, const QString &title, int filterIndex, int flags)
{
    flags |= OFN::Explorer | OFN::NoNetworkButton | OFN::FileMustExist | OFN::PathMustExist | OFN::HideReadOnly;
    FileDialogOptions o = dialogOptions(filter, initialFile, initialFolder,
                                        title.isEmpty() ? QStringLiteral("ファイルを開く") : title, filterIndex);
    o.multiSelect = (flags & OFN::AllowMultiSelect) != 0;
    const QStringList chosen = shell().openFiles(owner, o);
    if (chosen.isEmpty())
        return QString();
    if (!o.multiSelect || chosen.size() == 1)
        return toStoredPath(chosen.first());
    QStringList parts{toStoredPath(QFileInfo(chosen.first()).absolutePath())};
    for (const QString &f : chosen)
        parts.append(QFileInfo(f).fileName());
    return parts.join(QChar(0));
}

QString ShowSaveFileDialog(QObject *owner, const QString &filter, const QString &initialFile,
                           const QString &initialFolder, const QString &title, int filterIndex, int flags)
{
    // The path must exist and an existing file is confirmed; the file itself
    // need not exist, or no new file could ever be named.
    flags |= OFN::PathMustExist | OFN::HideReadOnly | OFN::OverwritePrompt;
    FileDialogOptions o = dialogOptions(filter, initialFile, initialFolder,
                                        title.isEmpty() ? QStringLiteral("名前を付けて保存") : title, filterIndex);
    o.confirmOverwrite = (flags & OFN::OverwritePrompt) != 0;
    const QString chosen = shell().saveFile(owner, o);
    return chosen.isEmpty() ? QString() : toStoredPath(chosen);
}

QStringList dialogFilters(const QString &filter)
{
    QStringList parts = filter.split(QChar(0));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // The dialog shows the patterns after the description itself: a
        // description that already names them ("VPJファイル (*.vpj;*.vpjz)")
        // would show them twice.
        if (description.endsWith(QLatin1Char(')'))) {
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            if (open > 0 && description.mid(open).contains(QLatin1Char('*')))
                description = description.left(open).trimmed();
        }
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*"); // "*.*" means every file, with or without a dot
            if (!p.isEmpty())
                patterns.append(p);
        }
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        out.append(QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' '))));
    }
    return out;
}

} // namespace vantor
