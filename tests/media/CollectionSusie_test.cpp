// The plug-in collection: scanning, crash order, dates, choosing a plug-in,
// crash-journal recovery and the loading rule of image files.
#include "media/CollectionSusie.h"
#include "foundation/SettingKeys.h"
#include "media/LoadImageToDib.h"
#include "media/SusieFixture.h"
#include "platform/DibHeader.h"

using namespace vantor;
using namespace vantor::testing;

namespace {
// Four pixels of three bytes, the contents of each 2 x 2 picture that vti(2, 2, kPixels) makes.
const QByteArray kPixels = QByteArray::fromHex("ff0000" "00ff00" "0000ff" "010203");
const QString kDates = QStringLiteral("SPI_DATETIME");

// Items are numbered from 1 to Count(), so name 0 of the list belongs to Item(1).
QStringList order(CollectionSusie &c)
{
    QStringList names;
    for (int i = 1; i <= c.Count(); ++i)
        names << c.Item(i)->DllName();
    return names;
}
} // namespace

TEST_F(SusieTest, ScanOrderFollowsCrashTotals)
{
    // No crashes are recorded for these three, so their totals are equal, and the expected order
    // is the reverse of their names.
    for (const char *n : {"a.spi", "b.spi", "c.spi"})
        plugin("testimg", QString::fromLatin1(n));
    plugin("testarc", QStringLiteral("z.spi"));
    plugin("testbad", QStringLiteral("y.spi"));
    CollectionSusie c;
    EXPECT_EQ(c.AddSPI(toStoredPath(spiFolder), true, QString()), 3); // archives refused with ImageOnly
    EXPECT_EQ(order(c), QStringList({"c.spi", "b.spi", "a.spi"}));
    // The result is the number of members, not of newly added plug-ins: the second scan finds the
    // same three and still answers 3. The first call gave the folder in its stored form, this one
    // as a plain path, and both name the same members.
    EXPECT_EQ(c.AddSPI(spiFolder, true, QString()), 3); // members are not added twice
    // Dates are stored locale-independently.
    EXPECT_EQ(ini(kDates, QStringLiteral("a.spi")),
              QFileInfo(spiFolder + QStringLiteral("/a.spi")).lastModified().toUTC().toString(Qt::ISODate));

    // Totals 0, 1, 3 then a plug-in with 2: it lands at position 3.
    CollectionSusie t;
    const char *names[] = {"p0.spi", "p1.spi", "p3.spi", "p2.spi"};
    const char *totals[] = {"0", "1", "3", "2"};
    for (int i = 0; i < 4; ++i) {
        const QString p = plugin("testimg", QString::fromLatin1(names[i]));
        // Add drops the counters of a plug-in whose stored date does not match its file, as the
        // last part of this test shows. The plug-in is therefore marked as seen before its total
        // is written, or the order below would have no totals to follow.
        seen(p);
        setIni(QStringLiteral("SPI_ERRORLOG_") + QString::fromLatin1(names[i]), QStringLiteral("Total"),
               QString::fromLatin1(totals[i]));
        ASSERT_TRUE(t.Add(p, QStringLiteral("tag"), true));
    }
    EXPECT_EQ(order(t), QStringList({"p0.spi", "p1.spi", "p2.spi", "p3.spi"}));
    EXPECT_EQ(t.Item(QStringLiteral("p2.spi"))->Tag(), QStringLiteral("tag"));

    // A changed file date (or a stored date that does not read) resets the counters.
    CollectionSusie d;
    for (const char *stored : {"2001-01-01T00:00:00Z", "2026/12/16 10:00:00", ""}) {
        SCOPED_TRACE(stored);
        const QString p = plugin("testimg", QStringLiteral("d.spi"));
        setIni(kDates, QStringLiteral("d.spi"), QString::fromLatin1(stored));
        setIni(QStringLiteral("SPI_ERRORLOG_d.spi"), QStringLiteral("Total"), QStringLiteral("5"));
        // Members are not added twice, so the collection is emptied each round. Otherwise the
        // second Add would meet the d.spi of the round before and its date would not be compared
        // again.
        d.RemoveAll();
        ASSERT_TRUE(d.Add(p, QString(), true));
        // An empty function name asks for the total over all functions. The reset must reach both
        // places: the member counts 0, and the stored total of 5 is gone from the settings rather
        // than rewritten.
        EXPECT_EQ(d.Item(1)->ErrorCount(QString()), 0);
        EXPECT_EQ(ini(QStringLiteral("SPI_ERRORLOG_d.spi"), QStringLiteral("Total")), QStringLiteral("<none>"));
    }
}

TEST_F(SusieTest, AutoUnloadFromThe51stPlugin)
{
    // Two digits padded with zeros give m00 to m49. The later loop goes on with m50 to m59, so no
    // name is used twice.
    for (int i = 0; i < 50; ++i)
        plugin("testimg", QStringLiteral("m%1.spi").arg(i, 2, 10, QLatin1Char('0')));
    CollectionSusie c;
    EXPECT_EQ(c.AddSPI(spiFolder, true, QString()), 50);
    // Fifty members is the last count at which plug-ins stay loaded, and all 50 are still in
    // memory here.
    EXPECT_FALSE(c.AutoUnload());
    for (int i = 1; i <= 50; ++i)
        ASSERT_FALSE(c.Item(i)->AutoUnload());
    EXPECT_EQ(c.GetInMemorySPICount(), 50);
    for (int i = 50; i < 60; ++i)
        plugin("testimg", QStringLiteral("m%1.spi").arg(i));
    // The answer is 60 because the 50 old members count along with the 10 new ones. Passing the
    // limit also switches the members that were already loaded, so none is left in memory
    // afterwards.
    EXPECT_EQ(c.AddSPI(spiFolder, true, QString()), 60);
    EXPECT_TRUE(c.AutoUnload());
    for (int i = 1; i <= 60; ++i)
        ASSERT_TRUE(c.Item(i)->AutoUnload());
    EXPECT_EQ(c.GetInMemorySPICount(), 0);
}

TEST_F(SusieTest, ChoosingThePluginForAFile)
{
    plugin("testimg", QStringLiteral("a.spi"));
    plugin("testimg", QStringLiteral("b.spi"));
    CollectionSusie c;
    ASSERT_EQ(c.AddSPI(spiFolder, true, QString()), 2); // b, a
    const QString pic = file(QStringLiteral("p.vti"), vti(2, 2, kPixels));
    // A wildcard, a file that does not exist and a start number past the last of the two plug-ins
    // each give null rather than a plug-in.
    EXPECT_EQ(c.SetFile(dir.filePath(QStringLiteral("*.vti")), 1), nullptr);
    EXPECT_EQ(c.SetFile(dir.filePath(QStringLiteral("none.vti")), 1), nullptr);
    EXPECT_EQ(c.SetFile(pic, 3), nullptr);
    // Start 1 means Item(1), which is b.spi because the scan put it ahead of a.spi. The number of
    // the plug-in that took the file is kept in LastPluginNumber().
    clsSusie *first = c.SetFile(pic, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->DllName(), QStringLiteral("b.spi"));
    EXPECT_EQ(c.LastPluginNumber(), 1);
    // The plug-in of the previous file is asked first, whatever the start.
    EXPECT_EQ(c.SetFile(file(QStringLiteral("q.vt2"), vti(2, 2, kPixels)), 2), first);
    // A file whose extension no plug-in lists is tried only when scanning all.
    const QString dat = file(QStringLiteral("x.dat"), vti(2, 2, kPixels));
    // A new collection has no previous file whose plug-in would be asked first, so the refusal of
    // x.dat depends on its extension alone.
    CollectionSusie fresh;
    fresh.AddSPI(spiFolder, true, QString());
    EXPECT_EQ(fresh.SetFile(dat, 1), nullptr);
    fresh.setScanAllSPI(true);
    EXPECT_NE(fresh.SetFile(dat, 1), nullptr);

    HLOCAL mem = LocalAllocCopy(vti(2, 2, kPixels).constData(), 20);
    clsSusie *m = fresh.SetMemoryHandle(mem, QStringLiteral("m.vti"), 1);
    ASSERT_NE(m, nullptr);
    // File mode 1 marks a picture that came from a memory handle.
    EXPECT_EQ(m->FileMode(), 1);
    EXPECT_EQ(m->Width(), 2);
    EXPECT_EQ(fresh.SetMemoryHandle(0, QStringLiteral("m.vti"), 1), nullptr);
    // Unloading makes the plug-in forget the handle but does not end the test's ownership of the
    // block. The block is freed after that, so the plug-in never holds a handle to freed memory.
    fresh.UnloadFile();
    EXPECT_EQ(m->GetMemoryHandle(), 0u);
    FreeLocalHandle(mem);

    EXPECT_TRUE(c.IsSupportedExt(QStringLiteral("a.vt3")));
    EXPECT_FALSE(c.IsSupportedExt(QStringLiteral("a.xyz")));
    // With the second argument false, AddSPI takes archive plug-ins too. The extensions of z.spi
    // come first, then those of b.spi and a.spi, and the repeated ones are not merged. Each entry
    // starts with a semicolon, so the text can be appended to another filter.
    plugin("testarc", QStringLiteral("z.spi"));
    CollectionSusie all;
    all.AddSPI(spiFolder, false, QString());
    EXPECT_EQ(all.GetCommonDialogString(), QStringLiteral(";*.VTA;*.VTI;*.VT2;*.VT3;*.VTI;*.VT2;*.VT3"));
    EXPECT_EQ(CollectionSusie().GetCommonDialogString(), QString());
    EXPECT_EQ(CollectionSusie().Item(1), nullptr);
}

TEST_F(SusieTest, CrashJournalLeftBehindIsCountedAtTheNextScan)
{
    const QString abc = plugin("testimg", QStringLiteral("abc.spi"));
    // Without a matching date the scan would reset the total of 4 written next, and the sum below
    // would not come out.
    seen(abc);
    setIni(QStringLiteral("SPI_ERRORLOG_abc.spi"), QStringLiteral("Total"), QStringLiteral("4"));
    // These entries imitate a run that ended inside FreeLibrary of abc.spi before the journal
    // could be cleared.
    setIni(QStringLiteral("SPI_ERRORLOG"), QStringLiteral("Function"), QStringLiteral("FreeLibrary"));
    setIni(QStringLiteral("SPI_ERRORLOG"), QStringLiteral("SPI"), toStoredPath(abc));
    setIni(QStringLiteral("SPI_ERRORLOG"), QStringLiteral("File"), QString());
    CollectionSusie c;
    ASSERT_EQ(c.AddSPI(spiFolder, true, QString()), 1);
    // The journal is removed once it is counted, so a further scan cannot count the same crash
    // again. The FreeLibrary counter goes from nothing to 1 and the total from 4 to 5.
    EXPECT_FALSE(hasJournal());
    EXPECT_EQ(c.Item(1)->ErrorCount(QStringLiteral("FreeLibrary")), 1);
    EXPECT_EQ(c.Item(1)->ErrorCount(QString()), 5);
    EXPECT_FALSE(c.Item(1)->UnloadDLL()); // never freed again during this run
}

TEST_F(SusieTest, LoadingRuleChoosesDecoderOrPlugin)
{
    plugin("testimg", QStringLiteral("img.spi"));
    CollectionSusie c;
    ASSERT_EQ(c.AddSPI(spiFolder, true, QString()), 1);
    // An empty collection stands for a program without plug-ins.
    CollectionSusie none;
    const QByteArray picture = vti(2, 2, kPixels);
    // One 24-bit pixel takes three bytes, and the fourth fills the row up to a multiple of four,
    // as BMP rows require.
    QByteArray bmp = makeBmp(bmpHeader(40, 1, 1, 24), QByteArray::fromHex("01020300"));

    // When loads is false the result must be null, and bits is not looked at.
    struct {
        const char *name;
        QByteArray bytes;
        bool priority, withPlugins, loads;
        int bits;
    } cases[] = {
        {"p.vti", picture, false, true, true, 24},     // not native: the plug-in decodes it
        {"p.VTI", picture, true, true, true, 24},
        {"disguised.png", picture, false, true, false, 0}, // native files never reach the plug-ins
        {"disguised.PNG", picture, true, true, true, 24},  // priority: plug-ins first
        {"photo.BMP", bmp, true, true, true, 24},      // no plug-in takes it: own decoder
        {"photo.BMP", bmp, false, true, true, 24},
        {"p.vti", picture, false, false, false, 0},    // no plug-ins: own decoder, which fails
        {"noext", picture, false, true, true, 24},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const QString path = file(QString::fromLatin1(k.name), k.bytes);
        auto d = LoadImageToDib(path, true, k.withPlugins ? c : none, k.priority);
        ASSERT_EQ(d != nullptr, k.loads);
        if (d)
            EXPECT_EQ(dib::u16(d->BitmapInfo(), dib::biBitCount), k.bits);
    }
    EXPECT_FALSE(hasJournal());
}

TEST_F(SusieTest, StartLoadsOnlyWhenSwitchedOnFromTheConfiguredFolder)
{
    plugin("testimg", QStringLiteral("img.spi"));
    // SusiePlugins() is one collection shared by the whole process, so it is emptied before the
    // test and again at its end, to keep members from leaking into other tests.
    SusiePlugins().RemoveAll();
    SetFlgLoadSusie(false);
    SetSusiePath(toStoredPath(spiFolder));
    // The folder is already set, so the empty result comes from the switch alone.
    StartSusiePlugins();
    EXPECT_EQ(SusiePlugins().Count(), 0);
    EXPECT_EQ(SusieFilterString(), QString());
    SetFlgLoadSusie(true);
    StartSusiePlugins();
    EXPECT_EQ(SusiePlugins().Count(), 1);
    EXPECT_EQ(SusieFilterString(), QStringLiteral(";*.VTI;*.VT2;*.VT3"));
    SusiePlugins().RemoveAll();
}
