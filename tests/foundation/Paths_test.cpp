/*
 * Tables of backslash paths are run through the functions that split, canonicalize and relate
 * them. The rows cover drive paths, rooted host paths, network shares, paths starting with
 * $(VANTORDIR) and plain relative ones, because the root decides how far ".." may climb and
 * whether two paths can be related. MakeRelativePath also depends on the disk, as a base that is
 * an existing file stands for its folder, so the last test creates one. That test also joins
 * relative results to a folder and canonicalizes them to get the target back.
 */
#include "foundation/AppFolder.h"
#include "foundation/Paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

namespace {
// Decodes as UTF-8 so that the Japanese names in the tables survive.
QString q(const char *utf8) { return QString::fromUtf8(utf8); }
} // namespace

TEST(Paths, SplittingTakesTheLastBackslashAndDot)
{
    struct Case {
        const char *path, *folder, *file, *name, *parent, *title, *ext;
    } cases[] = {
        {R"(C:\data\file.txt)", R"(C:\data\)", "file.txt", "file.txt", R"(C:\data\)", "file", "txt"},
        {R"(C:\data)", R"(C:\data\)", "", "data", R"(C:\)", "data", ""},
        // a dot in a folder name: all folder for the split, no extension
        {R"(C:\my.dir\file)", R"(C:\my.dir\file\)", "", "file", R"(C:\my.dir\)", "file", ""},
        {R"(\home\me\a.tar.gz)", R"(\home\me\)", "a.tar.gz", "a.tar.gz", R"(\home\me\)", "a.tar", "gz"},
        {R"($(VANTORDIR)\icons\symbolicons.bmp)", R"($(VANTORDIR)\icons\)", "symbolicons.bmp",
         "symbolicons.bmp", R"($(VANTORDIR)\icons\)", "symbolicons", "bmp"},
        {R"($(VANTORDIR)\icons)", R"($(VANTORDIR)\icons\)", "", "icons", R"($(VANTORDIR)\)", "icons", ""},
        {R"(.\img\日本語.png)", R"(.\img\)", "日本語.png", "日本語.png", R"(.\img\)", "日本語", "png"},
        {"a.png", "", "a.png", "a.png", "", "a", "png"},
        {R"(\home\me\)", R"(\home\me\)", "", "", R"(\home\me\)", "", ""},
        {"", R"(\)", "", "", "", "", ""},
    };
    for (const auto &c : cases) {
        // Filled beforehand so that a part expected to be empty proves the call overwrote it.
        QString folder = QStringLiteral("x"), file = QStringLiteral("y");
        SplitFolderAndFile(folder, file, q(c.path));
        EXPECT_EQ(folder, q(c.folder)) << c.path;
        EXPECT_EQ(file, q(c.file)) << c.path;
        EXPECT_EQ(GetFileName(q(c.path)), q(c.name)) << c.path;
        EXPECT_EQ(GetFolderPath(q(c.path)), q(c.parent)) << c.path;
        EXPECT_EQ(GetFileTitle(q(c.path)), q(c.title)) << c.path;
        EXPECT_EQ(GetFileExtension(q(c.path)), q(c.ext)) << c.path;
    }
}

TEST(Paths, TrailingBackslashes)
{
    struct Case {
        const char *path, *added, *removed;
    } cases[] = {
        {"", R"(\)", ""},
        {R"(C:\a)", R"(C:\a\)", R"(C:\a)"},
        {R"(C:\a\)", R"(C:\a\)", R"(C:\a)"},
        {R"(C:\a\\)", R"(C:\a\\)", R"(C:\a\)"},
        {R"($(VANTORDIR))", R"($(VANTORDIR)\)", R"($(VANTORDIR))"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AddBackslash(q(c.path)), q(c.added)) << c.path;
        EXPECT_EQ(RemoveBackslash(q(c.path)), q(c.removed)) << c.path;
    }
}

TEST(Paths, CanonicalFormResolvesDotSegments)
{
    // A ".." removes the part before it, stops at a root, and stays when a relative path has
    // nothing left to remove: in a\..\..\b the first takes away "a" and the second is kept, giving
    // ..\b. A closing ".." is resolved only if a dot segment earlier in the path started the work,
    // so C:\a\.\b\.. becomes C:\a but C:\a\b\.. is unchanged.
    struct Case {
        const char *path, *canonical;
    } cases[] = {
        {R"(C:\a\b\..\c)", R"(C:\a\c)"},
        {R"(C:\a\b)", R"(C:\a\b)"},
        {R"(C:\a\.\b\.\c.png)", R"(C:\a\b\c.png)"},
        {R"(C:\a\b\..\..\..\c)", R"(C:\c)"},        // never above the root
        {R"(C:\a\b\..\)", R"(C:\a\)"},
        {R"(C:\a\b\..)", R"(C:\a\b\..)"},          // only "\..\" and "\.\" start it
        {R"(C:\a\.\b\..)", R"(C:\a)"},
        {R"(\home\me\proj\.\img\a.png)", R"(\home\me\proj\img\a.png)"},
        {R"(\home\me\proj\..\other\a.png)", R"(\home\me\other\a.png)"},
        {R"(\..\x)", R"(\x)"},
        {R"(\\server\share\a\..\b)", R"(\\server\share\b)"},
        {R"(\\server\share\..\b)", R"(\\server\share\b)"},  // the share is the root
        {R"($(VANTORDIR)\icons\..\skin\)", R"($(VANTORDIR)\skin\)"},
        {R"($(VANTORDIR)\..\x)", R"(x)"},
        {R"(.\a\..\b)", R"(.\b)"},
        {R"(..\x\..\y)", R"(..\y)"},
        {R"(a\..\..\b)", R"(..\b)"},
        {R"(.\..\b)", R"(..\b)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CanonicalizePath(q(c.path)), q(c.canonical)) << c.path;
}

TEST(Paths, RelativePathsFromAFolder)
{
    struct Case {
        const char *base, *target, *relative;
    } cases[] = {
        {R"(C:\proj)", R"(C:\proj\img\a.png)", R"(.\img\a.png)"},
        {R"(C:\proj\)", R"(C:\proj\img\a.png)", R"(.\img\a.png)"},
        {R"(C:\proj\sub)", R"(C:\proj\img\a.png)", R"(..\img\a.png)"},
        {R"(C:\proj\a\b)", R"(C:\x\y.png)", R"(..\..\..\x\y.png)"},
        {R"(C:\proj)", R"(D:\proj\a.png)", R"(D:\proj\a.png)"},    // other drive
        {R"(C:\Proj)", R"(c:\proj\a.png)", R"(.\a.png)"},          // drives compare without case
        {R"(C:\)", R"(C:\a\b.png)", R"(.\a\b.png)"},
        {R"(C:\a\b)", R"(C:\a)", R"(..)"},
        {R"(C:\a)", R"(C:\a)", R"(.)"},
        {R"(C:\a)", R"(C:\a\img\)", R"(.\img\)"},
        // a base that does not exist counts as a folder, extension or not
        {R"(C:\proj\a.vpj)", R"(C:\proj\img\a.png)", R"(..\img\a.png)"},
        {R"(\home\me\proj)", R"(\home\me\proj\img\a.png)", R"(.\img\a.png)"},
        {R"(\home\me\proj)", R"(\home\me\other\a.png)", R"(..\other\a.png)"},
        {R"(\home\Me)", R"(\home\me\a.png)", R"(..\me\a.png)"},     // host paths keep case
        {R"(\home\me)", R"(C:\a.png)", R"(C:\a.png)"},
        {R"(\\srv\share\p)", R"(\\SRV\share\p\a.png)", R"(.\a.png)"},
        {R"(\\srv\share\p)", R"(\\other\share\p\a.png)", R"(\\other\share\p\a.png)"},
        {R"($(VANTORDIR)\proj)", R"($(VANTORDIR)\proj\img\a.png)", R"(.\img\a.png)"},
        {R"($(VANTORDIR)\proj)", R"($(VANTORDIR)\icons\a.bmp)", R"(..\icons\a.bmp)"},
        {R"(proj)", R"(other\a.png)", R"(other\a.png)"},            // nothing in common
        {R"(\home\me)", R"(.\a.png)", R"(.\a.png)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeRelativePath(q(c.base), q(c.target)), q(c.relative)) << c.base << " -> " << c.target;
}

TEST(Paths, RelativePathFromAnExistingFileUsesItsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file has to be on disk before the call: its existence, not its extension, makes the base
    // count as a file.
    QFile f(dir.filePath("movie.vpj"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString folder = toStoredPath(dir.path());
    EXPECT_EQ(MakeRelativePath(folder + "\\movie.vpj", folder + "\\img\\a.png"), q(R"(.\img\a.png)"));
    // the same text naming a folder that does not exist is a folder
    EXPECT_EQ(MakeRelativePath(folder + "\\other.vpj", folder + "\\img\\a.png"), q(R"(..\img\a.png)"));
    // relative and canonical forms meet again
    const QString rel = MakeRelativePath(folder + "\\movie.vpj", folder + "\\img\\a.png");
    // The relative form starts with ".\", so the joined text holds "\.\", which canonicalizing
    // drops.
    EXPECT_EQ(CanonicalizePath(folder + "\\" + rel), folder + "\\img\\a.png");
    // The ".." cancels "sub", a folder this test never creates.
    EXPECT_EQ(CanonicalizePath(folder + "\\sub\\" + q(R"(..\img\a.png)")), folder + "\\img\\a.png");
}
