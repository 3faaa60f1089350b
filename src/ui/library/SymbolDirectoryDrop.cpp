#include "ui/library/SymbolDirectoryDrop.h"

#include "foundation/AppFolder.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsSymbolData.h"
#include "platform/MessageSink.h"
#include "project/FolderMembership.h"
#include "project/ProjectState.h"
#include "ui/library/SymbolFileAdder.h"
#include "ui/shell/MainWindowServices.h"

#include <QDir>
#include <QFileInfo>

namespace vantor {

namespace {

struct Walk {
    MainWindowServices &main;
    QWidget *owner;
    DirectoryWalkLimits limits;
    int entries = 0;
    int added = 0;
    bool cut = false;
};

// Puts symbol as the last member of folder (its block grows, and so do the
// blocks of the folders around it).
void appendToFolder(SymbolCollection &symbols, const SymbolPtr &folder, const SymbolPtr &symbol)
{
    const qint32 at = folder->Index() + folder->PropertyAs<clsPropertySymbolFolder>()->LayerCount() + 1;
    if (at > symbols.Count())
        symbols.Add(symbol);
    else
        symbols.Add(symbol, QString(), at);
    symbol->setParentFolder(folder);
    folder->AddInFolder(1);
    for (qint32 i = at; i <= symbols.Count(); ++i)
        symbols.Item(i)->setIndex(i);
}

SymbolPtr newFolder(const QString &name)
{
    auto folder = std::make_shared<clsSymbolData>();
    folder->setFilePathName(QString());
    folder->setEType(SymbolTypeCode::SymbolFolder);
    folder->PropertyAs<clsPropertySymbolFolder>()->setFolderName(name);
    return folder;
}

// Fills folder with the files of dir, then its subdirectories.
void fillFolder(Walk &walk, const QString &dir, const SymbolPtr &folder, int depth)
{
    SymbolCollection &symbols = *walk.main.project().colSymbol();
    const QFileInfoList listed =
        QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsLast);
    QList<QFileInfo> subdirectories;
    for (const QFileInfo &entry : listed) {
        if (entry.fileName().startsWith(QLatin1Char('.')) || entry.isSymLink())
            continue;
        if (++walk.entries > walk.limits.maxEntries) {
            walk.cut = true;
            return;
        }
        if (entry.isDir()) {
            subdirectories << entry;
            continue;
        }
        if (!entry.isFile())
            continue;
        qint32 atCursor = 0;
        if (AddSymbolItem_File(walk.main, walk.owner, toStoredPath(entry.absoluteFilePath()), atCursor,
                               [&](const SymbolPtr &symbol) { appendToFolder(symbols, folder, symbol); }))
            ++walk.added;
    }
    for (const QFileInfo &sub : subdirectories) {
        if (depth + 1 > walk.limits.maxDepth) {
            walk.cut = true;
            continue;
        }
        const SymbolPtr child = newFolder(sub.fileName());
        appendToFolder(symbols, folder, child);
        ++walk.added;
        fillFolder(walk, sub.absoluteFilePath(), child, depth + 1);
        if (walk.entries > walk.limits.maxEntries)
            return;
    }
}

} // namespace

int AddDroppedPaths(MainWindowServices &main, QWidget *owner, const QStringList &hostPaths, qint32 position,
                    const DirectoryWalkLimits &limits)
{
    SymbolCollection &symbols = *main.project().colSymbol();
    Walk walk{main, owner, limits};
    position = std::max(1, position);
    for (const QString &path : hostPaths) {
        const QFileInfo info(path);
        if (info.fileName().isEmpty() && !info.isDir())
            continue;
        if (info.isFile()) {
            if (AddSymbolItem_File(main, owner, toStoredPath(info.absoluteFilePath()), position, {}))
                ++walk.added;
            ++position;
        } else if (info.isDir()) {
            const QString name = QDir(info.absoluteFilePath()).dirName();
            const SymbolPtr folder = newFolder(name);
            bool after = false;
            const qint32 at = AddSymbolData(symbols, position, folder, false, after);
            for (qint32 i = 1; i <= symbols.Count(); ++i)
                symbols.Item(i)->setIndex(i);
            ++walk.added;
            fillFolder(walk, info.absoluteFilePath(), folder, 1);
            position = at + folder->PropertyAs<clsPropertySymbolFolder>()->LayerCount() + 1;
        }
    }
    if (walk.cut)
        MsgBox(QStringLiteral("フォルダの階層が深すぎるか、ファイルが多すぎるため、一部を読み込みませんでした。"),
               Msg::Exclamation);
    if (walk.added > 0)
        main.markProjectModified();
    return walk.added;
}

} // namespace vantor
