// Adding media files: the position protocol of a multiple selection, the
// extension table and the boxes of its failures.
#include "ui/library/LibraryFixture.h"

#include "foundation/AppFolder.h"
#include "model/library/clsPropertySound.h"
#include "project/MediaLoader.h"
#include "project/ProjectState.h"
#include "ui/library/SymbolFileAdder.h"
#include "SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vantor::testing {
namespace {

// Reads nothing: succeeds for every file whose name does not hold "bad".
class FakeLoader : public MediaLoader {
public:
    bool SetBitmapData(clsPropertyBmp &, const QString &path) override { return !path.contains(QLatin1String("bad")); }
    bool ReadMidiInfo(clsPropertySound &sound, const QString &path, const QString &) override
    {
        sound.setESubFormat(0);
        return !path.contains(QLatin1String("bad"));
    }
};

class SymbolFileAdder : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        previousLoader = setMediaLoader(std::make_shared<FakeLoader>());
        for (int i = 1; i <= 6; ++i)
            put(symbols(), newOfType(SymbolTypeCode::MovieEmpty, i));
    }
    void TearDown() override
    {
        setMediaLoader(previousLoader);
        LibraryTest::TearDown();
    }
    std::shared_ptr<MediaLoader> previousLoader;
};

TEST_F(SymbolFileAdder, AFailedFileLetsTheNextTakeItsPlace)
{
    qint32 position = 5;
    QList<qint32> landed;
    for (const char *name : {"\\p\\one.png", "\\p\\bad.png", "\\p\\three.png"}) {
        const bool added = AddSymbolItem_File(main, nullptr, QString::fromLatin1(name), position, {});
        if (added)
            landed << position;
        ++position;
    }
    EXPECT_EQ(landed, (QList<qint32>{5, 6}));
    ASSERT_EQ(symbols().Count(), 8);
    EXPECT_EQ(AsSymbolData(symbols().Item(5))->FilePathName(), QStringLiteral("\\p\\one.png"));
    EXPECT_EQ(AsSymbolData(symbols().Item(6))->FilePathName(), QStringLiteral("\\p\\three.png"));
    EXPECT_EQ(AsSymbolData(symbols().Item(6))->ID(), 8); // the smallest free ID
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("ファイルの読み込みに失敗しました。\r\n\r\n/p/bad.png"));
    EXPECT_EQ(sink->entries[0].title, QStringLiteral("読み込みエラー"));
    EXPECT_TRUE(main.m_modified);
}

TEST_F(SymbolFileAdder, ExtensionsAndTheirBoxes)
{
    EXPECT_EQ(SymbolFileExtension(QStringLiteral("\\a\\b.JPG")), QStringLiteral("jpg"));
    EXPECT_EQ(SymbolFileExtension(QStringLiteral("NoDot")), QStringLiteral("nodot"));
    EXPECT_EQ(SymbolTypeForExtension(QStringLiteral("svgz")), SymbolTypeCode::Vector);
    EXPECT_EQ(SymbolTypeForExtension(QStringLiteral("flv")), SymbolTypeCode::Movie);
    EXPECT_EQ(SymbolTypeForExtension(QStringLiteral("mmf")), SymbolTypeCode::Sound);

    qint32 at = 0;
    SymbolPtr added;
    EXPECT_FALSE(AddSymbolItem_File(main, nullptr, QStringLiteral("\\p\\x.qqq"), at, {}));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("不明な形式のファイルが指定されました。"));
    EXPECT_EQ(sink->entries[0].style & Msg::Exclamation, Msg::Exclamation);

    // A MIDI file in an SWF 6 project is added with the warning; in SWF 4 silently.
    main.project().setSWFVersion(6);
    EXPECT_TRUE(AddSymbolItem_File(main, nullptr, QStringLiteral("\\p\\song.mid"), at,
                                   [&](const SymbolPtr &s) { added = s; }));
    ASSERT_TRUE(added);
    ASSERT_EQ(sink->entries.size(), 2u);
    EXPECT_EQ(sink->entries[1].text,
              QStringLiteral("SMF形式のサウンドファイルはSWF4でしか使用できません。\r\n正しく再生されません。"));
    main.project().setSWFVersion(4);
    EXPECT_TRUE(AddSymbolItem_File(main, nullptr, QStringLiteral("\\p\\song.mid"), at, [](const SymbolPtr &) {}));
    EXPECT_EQ(sink->entries.size(), 2u);
    EXPECT_EQ(at, 0);
}

TEST_F(SymbolFileAdder, ARefusedWaveFileGetsOneMessage)
{
    // The real readers: a 32-bit float WAVE file, which a movie cannot carry.
    setMediaLoader(std::make_shared<MediaLoader>());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString host = folder.filePath(QStringLiteral("tone.wav"));
    QFile f(host);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray fmt = QByteArray::fromHex("03000100" "44ac0000" "10b10200" "0400" "2000");
    const QByteArray body = "WAVEfmt " + QByteArray::fromHex("10000000") + fmt + "data" + QByteArray::fromHex("08000000")
        + QByteArray(8, 0);
    f.write("RIFF" + QByteArray::fromHex("2c000000") + body);
    f.close();
    qint32 at = 0;
    EXPECT_FALSE(AddSymbolItem_File(main, nullptr, toStoredPath(host), at, {}));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_TRUE(sink->entries[0].text.startsWith(host + QStringLiteral("は、\r\n対応していない")))
        << qPrintable(sink->entries[0].text);
    EXPECT_TRUE(sink->entries[0].text.contains(QStringLiteral("リニアPCM"))) << qPrintable(sink->entries[0].text);
}

// The real readers: an image that cannot be read says, below the usual
// line, which file it was and why, the system's reason or the format's.
TEST_F(SymbolFileAdder, AnImageThatCannotBeReadSaysWhichFileAndWhy)
{
    setMediaLoader(std::make_shared<MediaLoader>());
    vantor::test::SpecialFiles files;
    ASSERT_TRUE(files.ready());
    const QString folder = files.folder();
    const auto put = [&](const QString &name, const QByteArray &bytes) {
        QFile f(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("folder.png")));
    const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    const struct {
        QString file;
        QString reason; // the last line, or its start
    } cases[] = {
        {folder + QStringLiteral("/gone.png"), QStringLiteral("ファイルが見つかりません。")},
        {folder + QStringLiteral("/folder.png"), QStringLiteral("通常のファイルではありません。")},
        {files.pipe(QStringLiteral("pipe.bmp")), QStringLiteral("通常のファイルではありません。")},
        {files.zeroLink(QStringLiteral("zero.gif")), QStringLiteral("通常のファイルではありません。")},
        {put(QStringLiteral("notes.png"), "just some words"), QStringLiteral("PNG 形式の画像として読めません。")},
        {put(QStringLiteral("notes.bmp"), "just some words"), QStringLiteral("BMP 形式の画像として読めません。")},
        {put(QStringLiteral("notes.gif"), "just some words"), QStringLiteral("GIF 形式の画像として読めません。")},
        {put(QStringLiteral("cut.png"), pngSignature + QByteArray::fromHex("0000000d49484452000000100000001008060000001ff3ff61")),
         QStringLiteral("PNG: ")},
        {put(QStringLiteral("notes.jpg"), "just some words"), QStringLiteral("JPEG: ")},
    };
    std::vector<std::pair<QString, QString>> more;
    // The memory image of the system: a "regular" file far larger than any image.
    if (QFileInfo::exists(QStringLiteral("/proc/kcore"))
        && QFile::link(QStringLiteral("/proc/kcore"), folder + QStringLiteral("/kcore.png")))
        more.push_back({folder + QStringLiteral("/kcore.png"), QString()});
    for (const auto &c : cases)
        more.push_back({c.file, c.reason});
    for (const auto &[file, reason] : more) {
        const struct {
            QString file, reason;
        } c{file, reason};
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_FALSE(c.file.isEmpty());
        sink->entries.clear();
        qint32 at = 0;
        bool added = true;
        EXPECT_TRUE(files.finishes([&] { added = AddSymbolItem_File(main, nullptr, toStoredPath(c.file), at, {}); }));
        EXPECT_FALSE(added);
        ASSERT_EQ(sink->entries.size(), 1u);
        const QStringList lines = sink->entries[0].text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 4) << qPrintable(sink->entries[0].text);
        EXPECT_EQ(lines[0], QStringLiteral("ファイルの読み込みに失敗しました。"));
        EXPECT_EQ(lines[1], QString());
        EXPECT_EQ(lines[2], c.file);
        EXPECT_TRUE(lines[3].startsWith(c.reason)) << qPrintable(lines[3]);
        EXPECT_FALSE(lines[3].isEmpty());
        EXPECT_TRUE(c.reason == QStringLiteral("ファイルが見つかりません。") || !lines[3].contains(QStringLiteral("見つかりません")))
            << qPrintable(lines[3]);
        EXPECT_EQ(sink->entries[0].title, QStringLiteral("読み込みエラー"));
    }
}

} // namespace
} // namespace vantor::testing
