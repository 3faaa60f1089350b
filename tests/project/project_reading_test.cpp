// What reading a project does besides the container: media read again from
// their files (the missing-file dialog, read errors), missing fonts, the
// import mode and its version question, and the state an open adopts.
#include "LibraryShapes.h"
#include "ProjectFixture.h"
#include "SpecialFiles.h"

#include "foundation/ProgressDisplay.h"
#include "foundation/SettingsStore.h"
#include "media/sound/SoundWorkFiles.h"
#include "model/library/clsFontAdmin.h"
#include "model/timeline/ProjectSWFVersion.h"
#include "model/timeline/clsUndoRedo.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QImage>

#include <algorithm>

using namespace vantor;
using namespace vantor::test;

namespace {

// The tests judge a load by what the inherited recorders hold: media->calls for the reads asked of
// the loader, sink->entries for the messages, shellFake->requests for the file dialogs. These
// lists grow with each load, so a test that loops clears the ones it checks before the load it
// judges.
class ProjectReadingTest : public ProjectTest {
protected:
    // A saved project of one medium symbol of the type, its file at name.
    QString savedWithMedium(qint32 type, const QString &name)
    {
        // The project is written to m.vpj whatever the medium is called, so a second call within a
        // test replaces the first project. The medium holds just the bytes "data", which is enough
        // for the recording loader but is no real picture or sound.
        ProjectState project;
        addSymbol(project, type, 1, path(name));
        writeFile(path(name), "data");
        const QString file = path(QStringLiteral("m.vpj"));
        // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and so
        // does not compile in a function that returns a QString.
        EXPECT_TRUE(SaveProjectFile(project, file));
        return file;
    }
};

} // namespace

TEST_F(ProjectReadingTest, EveryMediumIsReadAgainFromItsFile)
{
    const QString file = savedEverySymbolKind(QStringLiteral("all.vpj"));
    // Drops whatever building and saving the library recorded, so that the list below holds the
    // load's calls alone.
    media->calls.clear();
    ProjectState project;
    ASSERT_TRUE(LoadProjectFile(project, file));
    // The whole list is compared, so a medium read twice, skipped or read in another order fails
    // here. The paths with Japanese names also have to survive the trip through the file.
    EXPECT_EQ(media->calls, (QStringList{QStringLiteral("bitmap ") + path(QStringLiteral("画像.png")),
                                         QStringLiteral("vector ") + path(QStringLiteral("shape.svg")),
                                         QStringLiteral("vector ") + path(QStringLiteral("morph.svg")),
                                         QStringLiteral("wave ") + path(QStringLiteral("音.wav")),
                                         QStringLiteral("movie ") + path(QStringLiteral("clip.flv")),
                                         // The waveform once the whole file is read.
                                         QStringLiteral("work file")}));
    EXPECT_TRUE(sink->entries.empty());
}

TEST_F(ProjectReadingTest, SoundFilesByExtension)
{
    // "a.RMP" is in capitals to show that the extension is matched without regard to case. "a.ogg"
    // is an extension with no reader: the project must still open, with no read and no message.
    struct Case {
        const char *name;
        const char *call; // "" when nothing is read
    } cases[] = {{"a.mp3", "wave"}, {"a.RMP", "wave"}, {"a.mid", "midi mid"}, {"a.mld", "midi mld"},
                 {"a.mmf", "midi mmf"}, {"a.ogg", ""}};
    for (const Case &c : cases) {
        const QString file = savedWithMedium(SymbolTypeCode::Sound, QString::fromLatin1(c.name));
        media->calls.clear();
        sink->entries.clear();
        ProjectState project;
        ASSERT_TRUE(LoadProjectFile(project, file)) << c.name;
        // Compared as the start of the first call, since a call goes on with more text such as the
        // path. "midi mid" and "midi mld" stay distinct this way, so the kind of MIDI reader is
        // checked too.
        const QString expected = QString::fromLatin1(c.call);
        if (expected.isEmpty())
            EXPECT_TRUE(media->calls.isEmpty()) << c.name;
        else
            EXPECT_TRUE(!media->calls.isEmpty() && media->calls[0].startsWith(expected)) << c.name;
        EXPECT_TRUE(sink->entries.empty()) << c.name;
    }
}

TEST_F(ProjectReadingTest, AMovedFileIsAskedForAndItsNewPathSaved)
{
    const QString file = savedWithMedium(SymbolTypeCode::Bitmap, QStringLiteral("old.png"));
    // Renamed after the save, so the project file still names old.png and the load has to run into
    // the missing file.
    QFile::rename(host(path(QStringLiteral("old.png"))), host(path(QStringLiteral("new.png"))));
    // The answer must be queued before the load, because the dialog is asked from inside
    // LoadProjectFile.
    shellFake->fileAnswers.push_back({dir.filePath(QStringLiteral("new.png"))});
    ProjectState project;
    ASSERT_TRUE(LoadProjectFile(project, file));
    // Exactly one message: once the new file is chosen and read, the open succeeds and no failure
    // report follows.
    ASSERT_EQ(sink->entries.size(), 1u);
    // The message names the file as a person reads it.
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("ファイルが見つかりません。\r\n\r\n") + host(path(QStringLiteral("old.png"))));
    ASSERT_EQ(shellFake->requests.size(), 1u);
    const FileDialogOptions &dialog = shellFake->requests[0].options;
    EXPECT_EQ(dialog.title, QStringLiteral("ファイル選択"));
    EXPECT_TRUE(dialog.file.endsWith(QStringLiteral("old.png")));
    // The dialog answered with dir.filePath(), but the symbol is expected to hold the path in the
    // form path() gives, so the load must convert the answer before keeping it.
    EXPECT_EQ(AsSymbolData(project.colSymbol()->Item(1))->FilePathName(), path(QStringLiteral("new.png")));
    // Saved into the same folder as the medium, which is why the new path is looked for in its
    // relative form, .\new.png.
    const QString again = path(QStringLiteral("again.vpj"));
    ASSERT_TRUE(SaveProjectFile(project, again));
    EXPECT_TRUE(readFile(again).contains(".\\new.png"));
}

TEST_F(ProjectReadingTest, AFolderInAMediumsPlaceIsCalledNoFileAndAnotherAskedFor)
{
    const QString file = savedWithMedium(SymbolTypeCode::Bitmap, QStringLiteral("old.png"));
    QFile::remove(host(path(QStringLiteral("old.png"))));
    // The folder takes over the exact name of the medium, so a test for mere existence would
    // succeed and only a look at the kind of entry tells the two apart.
    ASSERT_TRUE(QDir().mkdir(host(path(QStringLiteral("old.png")))));
    // An empty list is a dialog closed without a choice. The medium then stays unread and the
    // whole open fails.
    shellFake->fileAnswers.push_back({});
    ProjectState project;
    EXPECT_FALSE(LoadProjectFile(project, file));
    ASSERT_FALSE(sink->entries.empty());
    // It is there, so "not found" would be untrue.
    EXPECT_EQ(sink->entries[0].text,
              QStringLiteral("通常のファイルではありません。\r\n\r\n") + host(path(QStringLiteral("old.png"))));
    // One request only: after the empty answer the load gives up and does not ask again.
    EXPECT_EQ(shellFake->requests.size(), 1u);
}

// A link in a medium's place that leads back to itself is told as such.
TEST_F(ProjectReadingTest, ALinkLoopInAMediumsPlaceIsToldAsOne)
{
    const QString file = savedWithMedium(SymbolTypeCode::Bitmap, QStringLiteral("old.png"));
    const QString medium = host(path(QStringLiteral("old.png")));
    QFile::remove(medium);
    // QFile::link takes the target first. This makes old.png a link to other.png, which does not
    // exist yet; the next line makes other.png a link back to old.png and closes the loop. Neither
    // name ever leads to a file.
    ASSERT_TRUE(QFile::link(host(path(QStringLiteral("other.png"))), medium));
    ASSERT_TRUE(QFile::link(medium, host(path(QStringLiteral("other.png")))));
    shellFake->fileAnswers.push_back({});
    ProjectState project;
    EXPECT_FALSE(LoadProjectFile(project, file));
    ASSERT_FALSE(sink->entries.empty());
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("リンクが循環しています。\r\n\r\n") + medium);
}

TEST_F(ProjectReadingTest, DialogFilterByType)
{
    // The filter is chosen by the type of the symbol, and its text is shown to the user, so it is
    // compared to the letter, including the order of the extensions.
    struct Case {
        qint32 type;
        const char *name;
        const char *filter;
    } cases[] = {
        {SymbolTypeCode::Vector, "a.svg", "ベクタ画像ファイル (*.swf *.pdr *.svg *.svgz)"},
        {SymbolTypeCode::Sound, "a.wav", "サウンドファイル (*.mp3 *.wav *.rmp *.mid *.mld *.mmf)"},
        {SymbolTypeCode::Movie, "a.flv", "動画ファイル (*.flv)"},
    };
    for (const Case &c : cases) {
        const QString file = savedWithMedium(c.type, QString::fromLatin1(c.name));
        QFile::remove(host(path(QString::fromLatin1(c.name))));
        // Cleared in each round so that the size check below counts this load's dialog alone.
        shellFake->requests.clear();
        ProjectState project;
        // No answer is queued, so the dialog yields no file and the open fails. What matters here
        // is the request it left behind.
        EXPECT_FALSE(LoadProjectFile(project, file));
        ASSERT_EQ(shellFake->requests.size(), 1u);
        ASSERT_FALSE(shellFake->requests[0].options.filters.isEmpty());
        EXPECT_EQ(shellFake->requests[0].options.filters[0], QString::fromUtf8(c.filter));
    }
}

// What an open project is made of, to compare before and after a failed open.
struct OpenProjectFacts {
    QString path;
    // The collections and the font administrator are compared by pointer, so a replacement with
    // equal content still counts as a change. Holding them here also keeps the old objects alive,
    // so a new one cannot turn up at the same address and pass for the old.
    std::shared_ptr<SymbolCollection> symbols;
    std::shared_ptr<LayerCollection> layers;
    std::shared_ptr<clsFontAdmin> fonts;
    // The counts catch what the pointers cannot: symbols or layers added to or removed from the
    // same collection object.
    qint32 symbolCount = 0, layerCount = 0, width = 0, height = 0, swfVersion = 0, versionCode = 0;
    float frameRate = 0;

    // The values are matched to the members by position. Several neighbours share the type qint32,
    // so a swap of width and height, for example, would compile without a word; keep this list in
    // the order of the declarations.
    static OpenProjectFacts of(const ProjectState &p)
    {
        return {p.ProjectPath(), p.colSymbol(), p.colMainLayer(), p.inFontAdmin(), p.colSymbol()->Count(),
                p.colMainLayer()->Count(), p.MainWidth(), p.MainHeight(), p.SWFVersion(), p.FileVersionCode(),
                p.ProjectFrameRate()};
    }
    bool operator==(const OpenProjectFacts &) const = default;
};

TEST_F(ProjectReadingTest, AFileThatFailsAnywhereLeavesTheOpenProjectWhole)
{
    const QString good = savedEverySymbolKind(QStringLiteral("good.vpj"));
    const QString goodZ = path(QStringLiteral("good.vpjz"));
    {
        // A separate state with the same library, saved under the other extension, so that both
        // file formats go through the truncation below.
        ProjectState source;
        fillEverySymbolKind(source, folder());
        ASSERT_TRUE(SaveProjectFile(source, goodZ));
    }
    // The first 600 bytes reach past the header into the library.
    writeFile(path(QStringLiteral("truncated.vpj")), readFile(good).left(600));
    writeFile(path(QStringLiteral("truncated.vpjz")), readFile(goodZ).left(600));
    writeFile(path(QStringLiteral("notes.vpj")), "not a project at all\r\n");
    QByteArray lateDamage = readFile(good);
    // Without its last 12 bytes the file is whole at the start and broken at the very end, so the
    // load fails only after it has read nearly everything. This is the case that shows whether
    // anything was adopted too early.
    lateDamage.chop(12);
    writeFile(path(QStringLiteral("late.vpj")), lateDamage);
    const QString medium = savedWithMedium(SymbolTypeCode::Bitmap, QStringLiteral("p.png"));
    // Guards the choice of 600 bytes: the cut piece must hold more than three line breaks, or the
    // truncated file would test only its first lines.
    ASSERT_GT(readFile(good).left(600).count('\n'), 3);

    // An empty texts means that one invalid-file report is expected and checked with
    // isInvalidReport; otherwise the messages must equal texts exactly. "m.vpj" is a sound project
    // file whose medium is refused, so it gets the read failure and then the general one.
    struct Case {
        const char *file;
        bool mediumFails; // the medium's reader refuses it
        QStringList texts; // none: the invalid-file report for the file, with why
        const char *why = "";
    } cases[] = {
        {"truncated.vpj", false, {}},
        {"truncated.vpjz", false, {}},
        {"notes.vpj", false, {}, "1行目、1列目：先頭が「VPJ」ではありません。"},
        {"late.vpj", false, {}},
        {"m.vpj", true,
         {QStringLiteral("ファイルの読み込みに失敗しました。\r\n\r\n") + host(path(QStringLiteral("p.png"))),
          QStringLiteral("プロジェクトを開けませんでした。")}},
    };
    // The table above spells the name out, so it has to agree with the one savedWithMedium uses.
    ASSERT_EQ(medium, path(QStringLiteral("m.vpj")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The open project: a path, a sprite, its own stage, a waveform's work file.
        ProjectState project;
        project.setProjectPath(path(QStringLiteral("before.vpj")));
        addSymbol(project, SymbolTypeCode::Sprite, 1);
        project.setMainWidth(321);
        project.setMainHeight(123);
        project.setProjectFrameRate(7.0f);
        project.setSWFVersion(6);
        project.setFileVersionCode(0x00080100);
        project.setInFontAdmin(std::make_shared<clsFontAdmin>());
        // Work file 1 belongs to the open project and the next free number is 2. A load that
        // cleared the work files or reset the counter before it was sure of success would be seen
        // in both.
        const QString workFile = SoundWorkFilePath(1);
        QDir().mkpath(QFileInfo(workFile).absolutePath());
        // writeFile takes a stored path while SoundWorkFilePath gives one for direct use with
        // QFile, hence the conversion here and none in the exists check.
        writeFile(toStoredPath(workFile), "levels");
        setNextWavFileNum(2);
        // Taken after the last setter and right before the load, so any difference found later
        // comes from the load.
        const OpenProjectFacts before = OpenProjectFacts::of(project);

        // Makes the recording loader refuse its media. p.png itself is present, so in that case
        // the refusal alone fails the open.
        media->ok = !c.mediumFails;
        media->calls.clear();
        sink->entries.clear();
        EXPECT_FALSE(LoadProjectFile(project, path(QString::fromLatin1(c.file))));
        if (c.texts.isEmpty()) {
            ASSERT_EQ(messages().size(), 1);
            EXPECT_TRUE(isInvalidReport(messages()[0], path(QString::fromLatin1(c.file)), QString::fromUtf8(c.why)))
                << qPrintable(messages()[0]);
        } else {
            EXPECT_EQ(messages(), c.texts);
        }
        EXPECT_TRUE(OpenProjectFacts::of(project) == before);
        EXPECT_EQ(project.colSymbol()->Count(), 1);
        EXPECT_EQ(project.colMainLayer()->Count(), 1);
        // Its waveform stays, and no work file was made for what failed.
        EXPECT_TRUE(QFile::exists(workFile));
        EXPECT_EQ(NextWavFileNum(), 2);
        EXPECT_FALSE(media->calls.contains(QStringLiteral("work file")));
        // The loader is shared by the rounds and by the successful load after the loop, so the
        // refusal must not outlast its case.
        media->ok = true;
    }

    // A whole file replaces the project; the closing project's work files go.
    ProjectState project;
    const QString workFile = SoundWorkFilePath(1);
    writeFile(toStoredPath(workFile), "levels");
    // Sets the scene of a project that owns work file 1, so that its removal and the return of the
    // counter to 1 are visible after the load.
    setNextWavFileNum(2);
    sink->entries.clear();
    ASSERT_TRUE(LoadProjectFile(project, good));
    EXPECT_TRUE(sink->entries.empty());
    // 13 is the number of symbols in the library savedEverySymbolKind makes; the progress test
    // below counts on the same number.
    EXPECT_EQ(project.colSymbol()->Count(), 13);
    EXPECT_FALSE(QFile::exists(workFile));
    EXPECT_EQ(NextWavFileNum(), 1); // the fake loader makes no work file
}

TEST_F(ProjectReadingTest, ACancelledMediumFailsTheOpenAndKeepsTheOpenProject)
{
    const QString file = savedWithMedium(SymbolTypeCode::Bitmap, QStringLiteral("p.png"));
    QFile::remove(host(path(QStringLiteral("p.png"))));
    ProjectState project;
    project.setProjectPath(path(QStringLiteral("before.vpj")));
    addSymbol(project, SymbolTypeCode::Sprite, 1);
    // No dialog answer was queued, which the fake treats as a cancel.
    EXPECT_FALSE(LoadProjectFile(project, file));
    // The first message is about the medium, the second about the project as a whole. The second
    // must come last, since it reports the outcome of the first.
    ASSERT_EQ(sink->entries.size(), 2u);
    EXPECT_TRUE(sink->entries[0].text.startsWith(QStringLiteral("ファイルが見つかりません。")));
    EXPECT_EQ(sink->entries[1].text, QStringLiteral("プロジェクトを開けませんでした。"));
    // The file dialog asked for the moved file and was cancelled.
    ASSERT_EQ(shellFake->requests.size(), 1u);
    EXPECT_EQ(shellFake->requests[0].kind, QStringLiteral("open"));
    EXPECT_EQ(project.colSymbol()->Count(), 1);
    EXPECT_EQ(project.ProjectPath(), path(QStringLiteral("before.vpj")));
}

TEST_F(ProjectReadingTest, MissingFontIsReplacedByTheDefaultOncePerText)
{
    ProjectState source;
    // Two texts with the same missing font, to tell a message per text from a message per font:
    // the list below expects the same sentence twice.
    for (qint32 id : {1, 2}) {
        auto text = addSymbol(source, SymbolTypeCode::Text, id);
        text->PropertyAs<clsPropertyText>()->setFontName(QStringLiteral("NoSuchFontAnywhere"));
        text->PropertyAs<clsPropertyText>()->setInitialText(QStringLiteral("abc"));
    }
    // The replacement comes from this setting at load time, and its name appears both in the
    // message and in the symbols afterwards.
    SetDefaultFont(QStringLiteral("_sans"));
    const QString file = path(QStringLiteral("font.vpj"));
    ASSERT_TRUE(SaveProjectFile(source, file));
    ProjectState project;
    ASSERT_TRUE(LoadProjectFile(project, file));
    const QString expected = QStringLiteral("「NoSuchFontAnywhere」が見つかりません。\r\n「_sans」へ変更します。");
    EXPECT_EQ(messages(), (QStringList{expected, expected}));
    for (const auto &s : *project.colSymbol())
        EXPECT_EQ(AsSymbolData(s)->PropertyAs<clsPropertyText>()->FontName(), QStringLiteral("_sans"));

    // Import mode leaves the fonts to the import command.
    sink->entries.clear();
    // The third argument selects the import mode: what is read goes into it and the project passed
    // first stays as it is.
    ImportedProject imported;
    ASSERT_TRUE(LoadProjectFile(project, file, imported));
    EXPECT_TRUE(sink->entries.empty());
    EXPECT_EQ(AsSymbolData(imported.symbols->Item(1))->PropertyAs<clsPropertyText>()->FontName(),
              QStringLiteral("NoSuchFontAnywhere"));
}

TEST_F(ProjectReadingTest, ImportAsksWhenTheSWFVersionDiffers)
{
    ProjectState source;
    source.setSWFVersion(8);
    source.setMainWidth(550);
    addSymbol(source, SymbolTypeCode::Sprite, 1);
    const QString file = path(QStringLiteral("other.vpj"));
    ASSERT_TRUE(SaveProjectFile(source, file));

    ProjectState project; // SWF 6
    // Counted before either import, to be compared after the accepted one.
    const qint32 before = project.colSymbol()->Count();
    // Answers the version question asked during the load. Refusing it makes the load return false
    // and adds the invalid-file message, so a refusal ends like a file that could not be read.
    sink->answers = {Msg::No};
    ImportedProject refused;
    EXPECT_FALSE(LoadProjectFile(project, file, refused));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("SWFのバージョンが違います。\r\n読み込みますか？"),
                                       InvalidProjectFileText()}));
    // Only the low four bits, which hold the choice of buttons, are compared; other flags in the
    // style do not matter here.
    EXPECT_EQ(sink->entries[0].style & 0xF, Msg::YesNo);

    sink->entries.clear();
    sink->answers = {Msg::Yes};
    ImportedProject imported;
    ASSERT_TRUE(LoadProjectFile(project, file, imported));
    EXPECT_EQ(imported.symbols->Count(), 1);
    EXPECT_EQ(imported.width, 550);
    EXPECT_EQ(imported.layers->Count(), 1);
    // The project itself is not touched.
    EXPECT_EQ(project.colSymbol()->Count(), before);
    EXPECT_EQ(project.SWFVersion(), 6);
    // This version is kept outside the ProjectState, so it needs its own check: reading a version
    // 8 file for import must leave it at 6 as well.
    EXPECT_EQ(ProjectSWFVersion(), 6);
}

TEST_F(ProjectReadingTest, OpenAdoptsTheMovieValuesFontsModeAndCounters)
{
    // 4 and 6 lie on either side of the limit in the font check below: 4 < 5 expects blSJis to be
    // true, 6 expects it to be false.
    for (qint32 version : {4, 6}) {
        ProjectState source;
        source.setSWFVersion(version);
        source.setMainWidth(200);
        source.setMainHeight(100);
        source.setProjectFrameRate(12.5f);
        addSymbol(source, SymbolTypeCode::Sprite, 1);
        const QString file = path(QStringLiteral("v.vpj"));
        ASSERT_TRUE(SaveProjectFile(source, file));
        // Any number but 1 would do; it shows that the open sets the counter back.
        setNextWavFileNum(7);
        ProjectState project;
        // Set on the project that receives the file, not on the one that was saved. The sprite
        // read from the file is then expected to have an undo list with one entry.
        project.setUndoRedoType(1);
        ASSERT_TRUE(LoadProjectFile(project, file));
        EXPECT_EQ(project.MainWidth(), 200);
        EXPECT_EQ(project.MainHeight(), 100);
        EXPECT_EQ(project.ProjectFrameRate(), 12.5f);
        EXPECT_EQ(project.SWFVersion(), version);
        // Beside the project's own version the global one must follow an open, in contrast to an
        // import.
        EXPECT_EQ(ProjectSWFVersion(), version);
        EXPECT_EQ(project.inFontAdmin()->blSJis(), version < 5);
        EXPECT_EQ(NextWavFileNum(), 1);
        auto sprite = AsSymbolData(project.colSymbol()->Item(1))->PropertyAs<clsPropertySprite>();
        ASSERT_NE(sprite->cUndoRedo(), nullptr);
        EXPECT_EQ(sprite->cUndoRedo()->EntryCount(), 1);
    }
}

TEST_F(ProjectReadingTest, TheDefaultLoaderReadsRealMediaFiles)
{
    // Takes the recording loader away, so the files below are really decoded and must be valid
    // media, not the placeholder bytes other tests use.
    setMediaLoader(nullptr);
    // Width and height differ so that a swap of the two would show in the checks below.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("red.png")), "PNG"));
    writeFile(path(QStringLiteral("box.svg")),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
              "<rect width=\"40\" height=\"30\" fill=\"#ff0000\"/></svg>");
    QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/media/pcm8_mono_22k.wav"), dir.filePath(QStringLiteral("s.wav")));
    QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/flv/screen.flv"), dir.filePath(QStringLiteral("m.flv")));
    ProjectState source;
    addSymbol(source, SymbolTypeCode::Bitmap, 1, path(QStringLiteral("red.png")));
    addSymbol(source, SymbolTypeCode::Vector, 2, path(QStringLiteral("box.svg")));
    auto sound = addSymbol(source, SymbolTypeCode::Sound, 3, path(QStringLiteral("s.wav")));
    sound->PropertyAs<clsPropertySound>()->setblWavRead(false);
    addSymbol(source, SymbolTypeCode::Movie, 4, path(QStringLiteral("m.flv")));
    const QString file = path(QStringLiteral("real.vpj"));
    ASSERT_TRUE(SaveProjectFile(source, file));

    ProjectState project;
    // On failure the collected messages are printed, as they tell which of the four media was
    // refused.
    ASSERT_TRUE(LoadProjectFile(project, file)) << messages().join("|").toStdString();
    const SymbolCollection &s = *project.colSymbol();
    auto bitmap = AsSymbolData(s.Item(1))->PropertyAs<clsPropertyBmp>();
    EXPECT_EQ(bitmap->Width(), 6);
    EXPECT_EQ(bitmap->height(), 4);
    // Only a positive width is asked for, so the test does not depend on the unit the vector
    // reader measures in.
    EXPECT_GT(AsSymbolData(s.Item(2))->PropertyAs<clsPropertyVector>()->Width(), 0);
    EXPECT_NE(AsSymbolData(s.Item(2))->PropertyAs<clsPropertyVector>()->inVector(), nullptr);
    EXPECT_EQ(AsSymbolData(s.Item(3))->PropertyAs<clsPropertySound>()->sampleRate(), 22050);
    EXPECT_NE(AsSymbolData(s.Item(4))->PropertyAs<clsPropertyMovie>()->inMovie(), nullptr);
}

TEST_F(ProjectReadingTest, PageOptionsOfTheFileGoToTheSettingsOnlyWhenItIsRead)
{
    ProjectState source;
    // With this flag on, a save writes the page options into the project file.
    SetFlgHTMLtoProject(true);
    SetHTMLQuality(QStringLiteral("low"));
    SetHTMLWidth(640);
    SetHTMLMenu(true);
    const QString file = path(QStringLiteral("html.vpj"));
    ASSERT_TRUE(SaveProjectFile(source, file));
    // The settings are global and still hold the saved values, so they are changed before loading;
    // otherwise a load that did nothing would pass. The flag is turned off too, which shows that
    // reading the options does not depend on it.
    SetHTMLQuality(QStringLiteral("best"));
    SetHTMLWidth(1);
    SetHTMLMenu(false);
    SetFlgHTMLtoProject(false);

    // A file that fails later changes no setting.
    QByteArray broken = readFile(file);
    // Cut at the end, so the failure comes late in the reading. The options therefore have to be
    // held back until the whole file has been accepted.
    broken.chop(10);
    writeFile(path(QStringLiteral("broken.vpj")), broken);
    ProjectState project;
    EXPECT_FALSE(LoadProjectFile(project, path(QStringLiteral("broken.vpj"))));
    EXPECT_EQ(GetHTMLQuality(), QStringLiteral("best"));

    ASSERT_TRUE(LoadProjectFile(project, file));
    EXPECT_EQ(GetHTMLQuality(), QStringLiteral("low"));
    EXPECT_EQ(GetHTMLWidth(), 640);
    EXPECT_TRUE(GetHTMLMenu());
}

// A page-options row with a value the options cannot hold is passed over
// (in both modes); the file itself opens.
TEST_F(ProjectReadingTest, APageOptionsRowOutsideItsValueSetsIsIgnored)
{
    ProjectState source;
    SetFlgHTMLtoProject(true);
    const QString file = path(QStringLiteral("html.vpj"));
    ASSERT_TRUE(SaveProjectFile(source, file));
    SetFlgHTMLtoProject(false);
    const QByteArray good = readFile(file);
    // QByteArray::replace changes nothing when its pattern is absent, so the row the loop edits is
    // pinned here first. The line breaks around it show that it is a complete row.
    ASSERT_TRUE(good.contains("\r\nHTML,,0,0,,,True,True,False,high,,,True\r\n"));
    // Each row differs from the saved one in a single field, so a failure points straight at that
    // field. In the quoted one the doubled quotes are CSV escapes: the field reads as high"
    // onload="x, which begins like a valid value but is not one.
    const char *rows[] = {
        "HTML,inch,0,0,,,True,True,False,high,,,True",
        "HTML,,-5,0,,,True,True,False,high,,,True",
        "HTML,,0,0,<script>,,True,True,False,high,,,True",
        "HTML,,0,0,,middle,True,True,False,high,,,True",
        "HTML,,0,0,,,maybe,True,False,high,,,True",
        "HTML,,0,0,,,True,True,False,\"high\"\" onload=\"\"x\",,,True",
        "HTML,,0,0,,,True,True,False,high,window,,True",
        "HTML,,0,0,,,True,True,False,high,,stretch,True",
        "HTML,,0,0,,,True,True,False,high,,,",
    };
    for (const char *row : rows) {
        QByteArray bad = good;
        bad.replace("HTML,,0,0,,,True,True,False,high,,,True", row);
        writeFile(path(QStringLiteral("bad.vpj")), bad);
        // Set to values the row would change: it carries "high" and True, against "best" and false
        // here. If the load took over the good fields of a bad row, one of the checks below would
        // notice.
        SetHTMLQuality(QStringLiteral("best"));
        SetHTMLSizeUnit(QString());
        SetHTMLAlign(QString());
        SetHTMLPlay(false);
        ProjectState project;
        EXPECT_TRUE(LoadProjectFile(project, path(QStringLiteral("bad.vpj")))) << row;
        ImportedProject imported;
        // Both modes run before the settings are checked, so one pair of checks covers the two.
        EXPECT_TRUE(LoadProjectFile(project, path(QStringLiteral("bad.vpj")), imported)) << row;
        EXPECT_EQ(GetHTMLQuality(), QStringLiteral("best")) << row;
        EXPECT_FALSE(GetHTMLPlay()) << row;
    }
    // The row as saved goes in through the import as well.
    ProjectState project;
    ImportedProject imported;
    // The counterpart of the loop: with the row intact the same settings do change, so they stayed
    // put above because of the bad field and not because an import never applies them.
    ASSERT_TRUE(LoadProjectFile(project, file, imported));
    EXPECT_EQ(GetHTMLQuality(), QStringLiteral("high"));
    EXPECT_TRUE(GetHTMLPlay());
}

namespace {

// Keeps each call in order so that a test can look at the whole course of the bar afterwards.
// Shows and hides are counted apart because they need not come in pairs.
class RecordingProgress : public ProgressDisplay {
public:
    void StatusText(const QString &text) override { texts << text; }
    void ShowEx() override { ++shown; }
    void Disp(int value, int total) override { steps.push_back({value, total}); }
    void HideEx() override { ++hidden; }
    int shown = 0, hidden = 0;
    std::vector<std::pair<int, int>> steps;
    QStringList texts;
};

} // namespace

TEST_F(ProjectReadingTest, ProgressRunsThroughEveryPhaseAndIsHiddenAfterwards)
{
    const QString file = savedEverySymbolKind(QStringLiteral("p.vpj"));
    auto progress = std::make_shared<RecordingProgress>();
    // The display is global, so the previous one is kept and put back. The loads in between use
    // EXPECT, since an ASSERT that failed would leave the function with the recorder still
    // installed.
    auto old = setProgressDisplay(progress);
    ProjectState project;
    EXPECT_TRUE(LoadProjectFile(project, file));
    // Fails inside the file, after a well-formed first line, to show that the window is also
    // hidden when the reading breaks off.
    writeFile(path(QStringLiteral("bad.vpj")), "VPJ,0,8,1\r\nx\r\n");
    EXPECT_FALSE(LoadProjectFile(project, path(QStringLiteral("bad.vpj"))));
    setProgressDisplay(old);
    // The sound's conversion shows its text in the reader's window, which
    // stays up until the reading ends.
    EXPECT_EQ(progress->texts, QStringList{QStringLiteral("converting")});
    // Two opens hide the window once each. They show it once each as well, and the third show
    // belongs to the sound conversion within the first open.
    EXPECT_EQ(progress->shown, 3);
    EXPECT_EQ(progress->hidden, 2);
    // Records, folder links, link rows and sprite timelines each reach 13 of 13.
    const auto full = std::count(progress->steps.begin(), progress->steps.end(), std::pair{13, 13});
    EXPECT_EQ(full, 4);
}

TEST_F(ProjectReadingTest, AManySymbolPhaseMovesTheBarInAThousandStepsUpToItsEnd)
{
    // Frame sequences have records, folder links aside, and link rows.
    constexpr int kSymbols = 25000;
    ProjectState made;
    // 25000 symbols are far more than the thousand steps allowed, about 25 to a step, so reporting
    // every symbol would break the limit below.
    fillLibrary(made, SymbolTypeCode::Koma, kSymbols);
    const QString file = path(QStringLiteral("many.vpj"));
    ASSERT_TRUE(SaveProjectFile(made, file));
    auto progress = std::make_shared<RecordingProgress>();
    auto old = setProgressDisplay(progress);
    ProjectState project;
    EXPECT_TRUE(LoadProjectFile(project, file));
    setProgressDisplay(old);
    std::vector<int> values;
    // Keeps only the phases that count over all the symbols; steps with another total are left
    // out.
    for (const auto &[value, total] : progress->steps)
        if (total == kSymbols)
            values.push_back(value);
    ASSERT_FALSE(values.empty());
    // Each phase from 0 up to its end, never back, in at most a thousand steps.
    const auto starts = std::count(values.begin(), values.end(), 0);
    const auto ends = std::count(values.begin(), values.end(), kSymbols);
    EXPECT_EQ(starts, ends);
    EXPECT_GE(ends, 2);
    // A thousand steps, plus room for the 0 at the start and the value at the end. With two phases
    // that allows 2004 calls, against some 50000 if each symbol were reported.
    EXPECT_LE(values.size(), std::size_t(ends) * 1002);
    // A 0 begins a new phase and is exempt; any other value must be greater than the one before,
    // so a repeated value fails too.
    for (std::size_t k = 1; k < values.size(); ++k)
        if (values[k] != 0)
            EXPECT_GT(values[k], values[k - 1]) << k;
    EXPECT_EQ(values.back(), kSymbols);
}

TEST_F(ProjectReadingTest, AMediumThatIsAPipeOrADeviceFailsTheOpenAtOnce)
{
    setMediaLoader(nullptr);
    test::SpecialFiles special;
    ASSERT_TRUE(special.ready());
    // Within this test the name hides the fixture's recording loader, which is not in use here
    // anyway.
    const struct {
        qint32 type;
        const char *extension;
    } media[] = {{SymbolTypeCode::Bitmap, "png"}, {SymbolTypeCode::Bitmap, "bmp"}, {SymbolTypeCode::Vector, "svg"},
                 {SymbolTypeCode::Sound, "wav"},  {SymbolTypeCode::Sound, "mp3"},  {SymbolTypeCode::Movie, "flv"}};
    int n = 0;
    for (const auto &m : media) {
        const QString ext = QString::fromLatin1(m.extension);
        // A braced list is evaluated from left to right, so ++n in the first element is done
        // before the second reads n: the first round makes p1.png and z1.png. Both then use the
        // same project file, media1.vpj, one after the other.
        for (const QString &medium : {special.pipe(QStringLiteral("p%1.%2").arg(++n).arg(ext)),
                                      special.zeroLink(QStringLiteral("z%1.%2").arg(n).arg(ext))}) {
            SCOPED_TRACE(medium.toStdString());
            ProjectState source;
            auto symbol = addSymbol(source, m.type, 1, toStoredPath(medium));
            // The property is of the sound class only for the two sound rows; for the others the
            // pointer is null and the step is skipped.
            if (auto sound = symbol->PropertyAs<clsPropertySound>())
                sound->setblWavRead(false);
            const QString file = path(QStringLiteral("media%1.vpj").arg(n));
            ASSERT_TRUE(SaveProjectFile(source, file));
            sink->entries.clear();
            // Starts as true so that a load that never came back is not taken for one that failed
            // properly.
            bool opened = true;
            ProjectState project;
            // An ordinary open of a pipe for reading blocks until a writer appears, and a device
            // may deliver data without end, so the load runs under finishes(), which tells whether
            // it returned.
            EXPECT_TRUE(special.finishes([&] { opened = LoadProjectFile(project, file); })) << "waited in the open";
            // Other messages may follow, so the check below filters for the one with this path and
            // wants exactly one. The path is escaped because its dots would otherwise match any
            // character.
            EXPECT_FALSE(opened);
            // The failed read names the medium.
            EXPECT_EQ(messages().filter(QRegularExpression(QStringLiteral("^ファイルの読み込みに失敗しました。\r\n\r\n")
                                                           + QRegularExpression::escape(medium)))
                          .size(),
                      1)
                << messages().join("|").toStdString();
        }
    }
}

TEST_F(ProjectReadingTest, AProjectFileThatCannotBeReadSaysWhyInsteadOfInvalid)
{
    test::SpecialFiles special;
    ASSERT_TRUE(special.ready());
    // The first two are refused for what they are; the last passes as a regular file and fails
    // only when it is read, so its reason comes from the read error.
    const struct {
        QString file;
        const char *reason;
    } cases[] = {
        {special.pipe(QStringLiteral("pipe.vpj")), "通常のファイルではありません。"},
        {special.zeroLink(QStringLiteral("zero.vpjz")), "通常のファイルではありません。"},
        // A regular file whose reads fail: this process's memory at address 0.
        {QStringLiteral("/proc/self/mem"), "デバイス I/O エラーです。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        sink->entries.clear();
        bool opened = true;
        bool imported = true;
        ProjectState project;
        ImportedProject into;
        // Both modes run under the same time limit, and each has its own flag, so a failure shows
        // which mode accepted the file.
        EXPECT_TRUE(special.finishes([&] {
            opened = LoadProjectFile(project, toStoredPath(c.file));
            imported = LoadProjectFile(project, toStoredPath(c.file), into);
        }));
        EXPECT_FALSE(opened);
        EXPECT_FALSE(imported);
        // The same text is expected twice, once from the open and once from the import. The import
        // asks no version question, because no version could be read.
        const QString expected = UnreadableProjectFileText() + QString::fromUtf8(c.reason);
        EXPECT_EQ(messages(), QStringList({expected, expected}));
    }
}
