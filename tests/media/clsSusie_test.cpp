// One plug-in: registration, safety checks on loading, picture information,
// decoding, the call journal and the crash counters.
#include "media/SusieFixture.h"
#include "media/clsDib.h"
#include "media/clsSusie.h"
#include "platform/DibHeader.h"
#include "platform/imaging.h"

#include <QPainter>

using namespace vantor;
using namespace vantor::testing;

namespace {
// As RGB the four pixels are red, green, blue and (1, 2, 3). They all differ, so a wrong row order
// or swapped colour bytes shows up in the comparisons below.
const QByteArray kPixels = QByteArray::fromHex("ff0000" "00ff00" "0000ff" "010203"); // 2 x 2, top row first
}

// Registers an image plug-in, an archive plug-in and an invalid file in turn. The style tells them
// apart: 0 for the image kind, 1 for the archive kind, 255 when nothing is registered.
TEST_F(SusieTest, RegistrationByExports)
{
    clsSusie img;
    img.setDllName(plugin("testimg", QStringLiteral("img.spi")));
    EXPECT_EQ(img.DllStyle(), 0);
    EXPECT_EQ(img.DllName(), QStringLiteral("img.spi"));
    EXPECT_EQ(img.ProductName(), QStringLiteral("Vantor test plug-in"));
    EXPECT_EQ(img.FileFilterString(), QStringLiteral("*.VTI;*.VT2;*.VT3"));
    EXPECT_TRUE(img.SupportConfigurationDialog());
    EXPECT_EQ(img.ShowConfigurationDialog(nullptr), 7);
    EXPECT_EQ(img.ErrorCount(QString()), 0);

    clsSusie arc;
    arc.setDllName(plugin("testarc", QStringLiteral("arc.spi")));
    EXPECT_EQ(arc.DllStyle(), 1);
    EXPECT_EQ(arc.FileFilterString(), QStringLiteral("*.VTA"));
    EXPECT_FALSE(arc.SupportConfigurationDialog());
    // Without a configuration dialog the call answers -1, whereas the image plug-in's own result,
    // 7, is passed through.
    EXPECT_EQ(arc.ShowConfigurationDialog(nullptr), -1);

    const QString bad = plugin("testbad", QStringLiteral("bad.spi"));
    clsSusie b;
    b.setDllName(bad);
    EXPECT_EQ(b.DllStyle(), 255);
    EXPECT_EQ(b.ErrorString(),
              QStringLiteral("予期されていないエラーが発生しました:登録されようとしたSPIファイルは有効な形式ではありません"));
    // The failing call is recorded together with its argument, here the full path that was
    // refused.
    EXPECT_EQ(b.ErrorFunction(), QStringLiteral("Property Let DllName(") + bad + QLatin1Char(')'));
    EXPECT_TRUE(b.DllName().isEmpty());

    clsSusie none;
    none.setDllName(QString());
    EXPECT_EQ(none.ErrorString(), QStringLiteral("クラスのメソッド、プロパティーが不正なパラメータで呼び出されました"));
    // The object is used again after a refused call. A missing file leaves the style at 255, and
    // none of these refusals writes a journal.
    none.setDllName(spiFolder + QStringLiteral("/missing.spi"));
    EXPECT_EQ(none.DllStyle(), 255);
    EXPECT_FALSE(hasJournal());
}

// A plug-in's code runs inside the program, so registration refuses a file that other users could
// alter or swap. One object goes through every case, which also shows that a refusal does not
// block a later valid registration.
TEST_F(SusieTest, PluginsWritableByOthersAreRefused)
{
    const QString open = plugin("testimg", QStringLiteral("open.spi"));
    QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    clsSusie s;
    s.setDllName(open);
    EXPECT_EQ(s.DllStyle(), 255);

    // The link points to a file that registers under its own name at the end of the test, so the
    // refusal comes from the link itself.
    const QString good = plugin("testimg", QStringLiteral("good.spi"));
    ASSERT_TRUE(QFile::link(good, spiFolder + QStringLiteral("/link.spi")));
    s.setDllName(spiFolder + QStringLiteral("/link.spi"));
    EXPECT_EQ(s.DllStyle(), 255); // a link is not a plug-in file

    // A folder writable by others lets them replace the file whatever the file's own permissions
    // are, so the folder counts too.
    QFile::setPermissions(spiFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                         | QFile::WriteOther | QFile::ExeOther);
    s.setDllName(good);
    EXPECT_EQ(s.DllStyle(), 255);
    // With nothing but the folder's permissions changed back, the same path is accepted.
    QFile::setPermissions(spiFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    s.setDllName(good);
    EXPECT_EQ(s.DllStyle(), 0);
}

TEST_F(SusieTest, PictureInformationAndDecoding)
{
    clsSusie s;
    s.setDllName(plugin("testimg", QStringLiteral("img.spi")));
    const QString pic = file(QStringLiteral("a.vti"), vti(2, 2, kPixels));
    ASSERT_TRUE(s.SetFile(pic));
    EXPECT_EQ(s.GetFile(), pic);
    EXPECT_EQ(s.Width(), 2);
    EXPECT_EQ(s.height(), 2);
    EXPECT_EQ(s.ColorDepth(), 24);
    EXPECT_TRUE(s.SetFile(pic.toUpper())); // the same file, compared without case: no new call

    // Both handles are outputs of DecodePicture; the caller owns them and frees them after use.
    HLOCAL info = 0, bits = 0;
    // Bit 0 asks for the preview; this plug-in has none, so the picture comes.
    EXPECT_EQ(s.DecodePicture(1, 1, SusieProgressCallback, QString(), &info, &bits), 0);
    clsDib d;
    ASSERT_TRUE(d.SethMemDib(info, bits));
    // Rows are stored bottom first and pixels as blue, green, red. The lower row 0000ff 010203
    // becomes ff0000 030201, and two zero bytes pad its 6 bytes to a multiple of four, 8.
    EXPECT_EQ(d.dib().toHex(), QByteArray("ff0000030201" "0000" "0000ff00ff00" "0000"));
    FreeLocalHandle(info);
    FreeLocalHandle(bits);

    // Mode 0: a BMP file of the picture.
    const QString bmp = dir.filePath(QStringLiteral("out.bmp"));
    EXPECT_EQ(s.DecodePicture(0, 0, SusieProgressCallback, bmp), 0);
    const auto back = imaging::BMPtoDIB(bmp);
    ASSERT_TRUE(back.has_value());
    // The handles are already freed here, so this comparison relies on d still having its bytes
    // after that.
    EXPECT_EQ(back->bits, d.dib());
    // An empty path is an error, yet the return value is 0 as on success; the error text is what
    // tells them apart.
    EXPECT_EQ(s.DecodePicture(0, 0, SusieProgressCallback, QString()), 0);
    EXPECT_EQ(s.ErrorString(), QStringLiteral("クラスのメソッド、プロパティーが不正なパラメータで呼び出されました"));
    EXPECT_FALSE(hasJournal());

    // A picture behind a 128-byte header comes from the second call.
    ASSERT_TRUE(s.SetFile(file(QStringLiteral("h.vti"), QByteArray(128, 'x') + vti(2, 2, kPixels))));
    EXPECT_EQ(s.Width(), 2);
    info = bits = 0;
    EXPECT_EQ(s.DecodePicture(1, 0, SusieProgressCallback, QString(), &info, &bits), 0);
    EXPECT_TRUE(IsLocalHandleValid(info));
    FreeLocalHandle(info);
    FreeLocalHandle(bits);

    // The drawn picture fitted into a box.
    s.setShowType(1);
    // The 2 x 2 picture doubles to 4 x 4 to fill the height of 4, and (8 - 4) / 2 leaves 2 columns
    // free on either side. The black fill makes untouched pixels recognisable.
    QImage box(8, 4, QImage::Format_RGB32);
    box.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&box);
        EXPECT_EQ(s.ShowPicture(p, box.size(), QStringLiteral("picPreview"), 0, SusieProgressCallback), 0);
    }
    // The text is set after a successful draw as well, so a filled ErrorString does not by itself
    // mean failure.
    EXPECT_EQ(s.ErrorString(), QStringLiteral("ShowPicture Return:2 PreView ShowFixControl"));
    EXPECT_EQ(box.pixel(1, 1), qRgb(0, 0, 0));  // left margin of the 4 x 4 picture at x = 2
    EXPECT_EQ(box.pixel(2, 0), qRgb(255, 0, 0)); // top-left pixel is red
}

// Separates an error answer from a fault: the first sets an error text and leaves the counters
// alone, the second raises the counter of the called function and the total.
TEST_F(SusieTest, FailuresCountsAndJournal)
{
    clsSusie s;
    const QString spi = plugin("testimg", QStringLiteral("img.spi"));
    s.setDllName(spi);
    // Unknown format: the plug-in's answer, the decoding text, handles untouched.
    ASSERT_TRUE(s.SetFile(file(QStringLiteral("u.vti"), vti(2, 2, kPixels, '2'))));
    HLOCAL info = 0, bits = 0;
    EXPECT_EQ(s.DecodePicture(1, 0, SusieProgressCallback, QString(), &info, &bits), 2);
    EXPECT_EQ(s.ErrorString(), QStringLiteral("画像の展開に失敗しました"));
    EXPECT_EQ(info, 0u);
    EXPECT_EQ(bits, 0u);
    EXPECT_EQ(s.ErrorCount(QString()), 0);

    // A fault reported by the plug-in is counted under the call's journal name.
    ASSERT_TRUE(s.SetFile(file(QStringLiteral("f.vti"), vti(2, 2, kPixels, 'F'))));
    s.DecodePicture(1, 0, SusieProgressCallback, QString(), &info, &bits);
    s.DecodePicture(1, 0, SusieProgressCallback, QString(), &info, &bits);
    // The total can be asked for as "Total" or with an empty name; both give 2 after two faults.
    EXPECT_EQ(s.ErrorCount(QStringLiteral("GetPicture")), 2);
    EXPECT_EQ(s.ErrorCount(QStringLiteral("Total")), 2);
    EXPECT_EQ(s.ErrorCount(QString()), 2);
    EXPECT_FALSE(hasJournal());

    // Counters stop at the largest 32-bit value.
    setIni(QStringLiteral("SPI_ERRORLOG_img.spi"), QStringLiteral("GetPreview"), QStringLiteral("2147483647"));
    // The value was put into the settings after registration and still counts, so the stored
    // number is what gets raised.
    s.SpiSEHError(QStringLiteral("GetPreview"));
    EXPECT_EQ(s.ErrorCount(QStringLiteral("GetPreview")), 2147483647);
    // The total is a counter of its own, not a sum: it goes from 2 to 3 although GetPreview stays
    // at its limit.
    EXPECT_EQ(s.ErrorCount(QString()), 3);

    // Wrong modes and kinds.
    clsSusie arc;
    arc.setDllName(plugin("testarc", QStringLiteral("arc.spi")));
    ASSERT_TRUE(arc.SetFile(file(QStringLiteral("a.vta"), vta({{"", "a.jpg", "A"}}))));
    EXPECT_EQ(arc.Width(), -1);
    EXPECT_EQ(arc.ErrorString(), QStringLiteral("このプロパティーは現在登録されているSPIファイルではサポートされません"));
    // An archive plug-in cannot decode a picture, but the result is 0 here too, so callers have to
    // look at the error text.
    EXPECT_EQ(arc.DecodePicture(1, 0, SusieProgressCallback, QString(), &info, &bits), 0);
    EXPECT_EQ(arc.ErrorString(), QStringLiteral("このメソッドは現在登録されているSPIファイルではサポートされません"));
    clsSusie empty;
    EXPECT_EQ(empty.Width(), -1);
    EXPECT_EQ(empty.ErrorString(), QStringLiteral("SPIファイルがクラスに登録されていません"));
}

// Covers the name check before a plug-in is asked, and how long its module stays loaded.
TEST_F(SusieTest, CheckModeAutoUnloadAndKeepLoaded)
{
    clsSusie s;
    const QString spi = plugin("testimg", QStringLiteral("img.spi"));
    s.setDllName(spi);
    const QString disguised = file(QStringLiteral("photo.jpg"), vti(2, 2, kPixels));
    // The content is in the plug-in's format although the name ends in .jpg; without check mode
    // the content decides.
    EXPECT_TRUE(s.FileSupported(disguised));
    s.setCheckMode(true);
    EXPECT_FALSE(s.FileSupported(disguised)); // not among the patterns: the plug-in is not asked
    // The lower-case .vt3 matches the pattern *.VT3, so case does not matter.
    EXPECT_TRUE(s.FileSupported(file(QStringLiteral("b.vt3"), vti(2, 2, kPixels))));

    EXPECT_TRUE(s.isModuleLoaded());
    s.setAutoUnload(true);
    // Switching automatic unloading on frees a module that is already loaded, without waiting for
    // the next call.
    EXPECT_FALSE(s.isModuleLoaded());
    EXPECT_TRUE(s.FileSupported(file(QStringLiteral("c.vti"), vti(2, 2, kPixels))));
    EXPECT_FALSE(s.isModuleLoaded()); // loaded for the call, freed after it

    // A plug-in that once crashed while being freed keeps its module.
    setIni(QStringLiteral("SPI_ERRORLOG_keep.spi"), QStringLiteral("FreeLibrary"), QStringLiteral("1"));
    clsSusie k;
    k.setDllName(plugin("testimg", QStringLiteral("keep.spi")));
    EXPECT_FALSE(k.UnloadDLL());
    EXPECT_TRUE(k.isModuleLoaded());
}

// Lists an archive with three members and extracts them by name, by number, to disk and into
// memory. The third member's path tries to leave the target folder.
TEST_F(SusieTest, ArchiveMembersAndExtraction)
{
    clsSusie a;
    a.setDllName(plugin("testarc", QStringLiteral("arc.spi")));
    const QString archive = file(QStringLiteral("x.vta"),
                                 vta({{"", "a.jpg", "first"}, {"pics\\", "b.png", "second"}, {"..\\..\\", "evil.txt", "x"}}));
    ASSERT_TRUE(a.SetFile(archive));
    EXPECT_EQ(a.FileNumber(), 3); // the closing record is not a member
    // A member without a folder gets a leading backslash, while "pics\" already ends in one and
    // gets no second.
    EXPECT_EQ(a.Files(1), QStringLiteral("\\a.jpg"));
    EXPECT_EQ(a.Files(2), QStringLiteral("pics\\b.png"));
    // Members count from 1, so 4 lies past the end and gives an empty text.
    EXPECT_EQ(a.Files(4), QString());
    QStringList list;
    EXPECT_EQ(a.GetExpandFileList(list), 3);
    // The list counts from 0, so entry 2 is member 3. Its path is listed as stored; the refusal
    // comes at extraction.
    EXPECT_EQ(list.value(2), QStringLiteral("..\\..\\evil.txt"));

    SusieFileInfo rec;
    QString name, path;
    // A numeric key is taken as a member number, and 0 is below the first one.
    EXPECT_EQ(a.GetEachFileInfo(QStringLiteral("0"), rec, name, path), 38);
    EXPECT_EQ(a.ErrorString(), QStringLiteral("指定されたインデックス番号は無効です"));
    // A key that is no number is compared with the member names, ignoring case; the folder comes
    // back separately in path.
    EXPECT_EQ(a.GetEachFileInfo(QStringLiteral("B.PNG"), rec, name, path), 0);
    EXPECT_EQ(path, QStringLiteral("pics\\"));

    // By name into the program folder: the name road never keeps the path.
    EXPECT_EQ(a.DecodeArchive(QStringLiteral("pics\\b.png"), 0, 0, SusieProgressCallback, true, QString()), 0u);
    QFile out(dir.filePath(QStringLiteral("b.png")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("second"));

    // By number, keeping the path, into a folder.
    const QString dest = toStoredPath(dir.filePath(QStringLiteral("dest")));
    // The second argument, 1, makes the first a member number; with 0 it is a name. The folder
    // pics is created below dest.
    EXPECT_EQ(a.DecodeArchive(QStringLiteral("2"), 1, 0, SusieProgressCallback, true, dest), 0u);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("dest/pics/b.png"))));
    // A member path that climbs out of the folder is refused.
    EXPECT_EQ(a.DecodeArchive(QStringLiteral("3"), 1, 0, SusieProgressCallback, true, dest), 0u);
    // Success and refusal both return 0 when writing to disk, so the error text is checked.
    EXPECT_EQ(a.ErrorString(), QStringLiteral("ファイルの保存に失敗しました"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("evil.txt"))));
    // From dest, one step up is the test folder and two steps up its parent; neither may have
    // received the file.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(dir.path() + QStringLiteral("/../evil.txt")).absoluteFilePath()));

    // Into memory: the caller owns the handle.
    HLOCAL h = HLOCAL(a.DecodeArchive(QStringLiteral("1"), 1, 1, SusieProgressCallback, false, dest));
    // With a third argument of 1 the return value is the memory handle itself instead of a status.
    ASSERT_TRUE(IsLocalHandleValid(h));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(LockLocalHandle(h)), qsizetype(GetLocalHandleSize(h))),
              QByteArray("first"));
    // The handle is still locked from the read above; FreeLocalHandle undoes the lock before
    // freeing.
    FreeLocalHandle(h);

    // The key must be a number when the second argument is 1, so "x" is an invalid parameter.
    EXPECT_EQ(a.DecodeArchive(QStringLiteral("x"), 1, 0, SusieProgressCallback, false, dest), 0u);
    EXPECT_EQ(a.ErrorString(), QStringLiteral("クラスのメソッド、プロパティーが不正なパラメータで呼び出されました"));

    clsSusie img;
    img.setDllName(plugin("testimg", QStringLiteral("img.spi")));
    ASSERT_TRUE(img.SetFile(file(QStringLiteral("p.vti"), vti(2, 2, kPixels))));
    // A picture counts as a single member, but there is no list to expand, hence -1.
    EXPECT_EQ(img.FileNumber(), 1);
    EXPECT_EQ(img.GetExpandFileList(list), -1);
}
