// The library's preview movie is this process's own: two running programs
// never share it, and what ended processes left goes with the next cleanup.
#include "foundation/AppFolder.h"
#include "model/library/SymbolPreviewFile.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyVector.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

namespace {
struct ProgramFolderScope {
    QTemporaryDir dir;
    QString old = programFolder();
    ProgramFolderScope() { setProgramFolder(dir.path()); }
    ~ProgramFolderScope() { setProgramFolder(old); }
};
} // namespace

TEST(SymbolPreviewFile, EachProcessPreviewsIntoAMovieOfItsOwn)
{
    ProgramFolderScope folder;
    const QString own = QStringLiteral("SyblPrev-%1.swf").arg(QCoreApplication::applicationPid());
    EXPECT_EQ(SymbolPreviewPath(), folder.dir.filePath(own));
    // Sprites, vector images and videos all preview there.
    EXPECT_EQ(clsPropertySprite::PreviewPath(), SymbolPreviewPath());
    EXPECT_EQ(clsPropertyVector::PreviewPath(), SymbolPreviewPath());
    EXPECT_EQ(clsPropertyMovie::PreviewPath(), SymbolPreviewPath());
}

TEST(SymbolPreviewFile, CleanupTakesOwnAndEndedProcessesPreviewsOnly)
{
    ProgramFolderScope folder;
    const auto make = [&](const QString &name) {
        QFile f(folder.dir.filePath(name));
        return f.open(QIODevice::WriteOnly);
    };
    // pid 1 always runs; a pid beyond any the system gives has ended.
    const QString own = QFileInfo(SymbolPreviewPath()).fileName();
    const QString running = QStringLiteral("SyblPrev-1.swf");
    const QString ended = QStringLiteral("SyblPrev-2147483647.swf");
    const QString shared = QStringLiteral("SyblPrev.swf");
    const QString users = QStringLiteral("SyblPrev-mine.swf");
    for (const QString &name : {own, running, ended, shared, users})
        ASSERT_TRUE(make(name)) << name.toStdString();
    RemoveSymbolPreviewFiles();
    QStringList left = QDir(folder.dir.path()).entryList(QDir::Files);
    left.sort();
    QStringList expected{running, shared, users};
    expected.sort();
    EXPECT_EQ(left, expected);
}
