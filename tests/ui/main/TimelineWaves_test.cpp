// Sound waves on the timeline of the started window, as a user meets them:
// the waveform option switched on in the options dialog makes the missing
// work files and draws the waves; a sound placed while the option is on
// gets its work file right after the row first draws; and a new frame rate
// in the movie properties stretches the waves and the ruler in seconds and
// refreshes the library's line of a selected movie.
#include "TimelineFixture.h"

#include "../../model/timeline/LayerFixtures.h"
#include "foundation/SettingKeys.h"
#include "media/sound/SoundWorkFiles.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySound.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjSound.h"
#include "project/MediaLoader.h"
#include "model/timeline/SymbolTypeCode.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/controls/frmProgress.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/library/frmSymbolList.h"
#include "ui/main/MainMenus.h"
#include "ui/options/OptionWindowCommands.h"
#include "ui/options/frmOption.h"
#include "WaveFile.h"
#include "ui/options/frmPrjProperty.h"
#include "ui/AnswerEveryModal.h"
#include "ui/shell/ModalDialog.h"
#include "ui/shell/WindowCommands.h"
#include "WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace vantor;
using namespace vantor::testing;

namespace {

constexpr QRgb WaveBlue = 0x0000FF;
constexpr qint32 StreamStart = 2;
constexpr int SampleRate = 11025;
constexpr int CellWidth = 5; // the line scale's start value

// An 8-bit mono WAVE of a 110 Hz tone whose loudness swells and falls
// between a little over half and full scale: each pixel column of its wave
// spans at least half the row.
QByteArray loudWave(double seconds)
{
    const int samples = int(seconds * SampleRate);
    QByteArray data(samples, char(0));
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / SampleRate;
        const double loudness = 0.55 + 0.45 * std::abs(std::sin(2 * M_PI * 1.5 * t));
        data[i] = char(std::clamp(int(std::lround(128 + 127 * loudness * std::sin(2 * M_PI * 110 * t))), 0, 255));
    }
    return vantor::testing::pcmWave(1, SampleRate, 8, data);
}

class TimelineWaves : public TimelineWindowTest {
protected:
    void SetUp() override
    {
        TimelineWindowTest::SetUp();
        RegisterOptionWindowCommands();
    }
    void TearDown() override
    {
        setRunModalHook({});
        clearWindowCommands();
        window.reset();
        RemoveSoundWorkFiles();
        TimelineWindowTest::TearDown();
    }

    // The waveform option as app.ini holds it when the window starts.
    frmMain &beginWithWaves(bool on)
    {
        putIni(on ? QByteArray("[Setting]\r\nflgWaveDisp=1\r\n") : QByteArray("[Setting]\r\nflgWaveDisp=0\r\n"));
        frmMain &w = begin(QSize(1024, 768));
        // The rate the waves and the ruler are measured against below.
        w.project().setProjectFrameRate(12);
        return w;
    }

    // A sound file of the given length in the library and on a layer of its
    // own, streamed from frame 1 to 60, the table and timeline drawn anew.
    SymbolPtr addSound(frmMain &w, double seconds)
    {
        const QString path = dir.filePath(QStringLiteral("loud.wav"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(loudWave(seconds));
        file.close();
        auto sound = symbolOf(SymbolTypeCode::Sound, 7);
        sound->setFilePathName(toStoredPath(path));
        const auto definition = sound->PropertyAs<clsPropertySound>();
        EXPECT_TRUE(definition);
        EXPECT_TRUE(mediaLoader().ReadWaveMp3Info(*definition, toStoredPath(path)));
        EXPECT_TRUE(definition->blWavRead());
        EXPECT_EQ(definition->WavFileNum(), 0);
        w.project().colSymbol()->Add(sound);
        w.RefreshFgrdSymbol();
        m_soundLayer = test::layerOf(sound, {{1, 60}});
        m_soundLayer->Object(1)->ObjectAs<clsObjSound>()->setEEvent(StreamStart);
        putLayers(w, {m_soundLayer});
        w.DispDataTbl();
        return sound;
    }

    // Wave pixels of the sound's timeline row between the two x (included).
    int wavePixels(frmMain &w, int x0, int x1) const
    {
        const QImage image = w.picTimeLine()->image();
        const int top = m_soundLayer->Top();
        int n = 0;
        for (int y = top + 1; y <= top + 17; ++y)
            for (int x = x0; x <= x1 && x < image.width(); ++x)
                n += at(image, x, y) == WaveBlue;
        return n;
    }

    // Every modal show runs action on the shown dialog; one left open is closed.
    void answerModal(std::function<void(QDialog &)> action) { vantor::testing::answerEveryModal(shows, std::move(action)); }

    // The options dialog from the tool menu: its waveform box clicked, then
    // OK or Cancel.
    void toggleWavesInOptions(frmMain &w, bool ok)
    {
        answerModal([ok](QDialog &dialog) {
            auto &options = dynamic_cast<frmOption &>(dialog);
            clickWaveBox(options);
            QTest::mouseClick(ok ? options.cmdOK() : options.cmdCancel(), Qt::LeftButton);
        });
        ASSERT_TRUE(chooseMenu(w, {"ツール(T)", "オプション(O)"}));
    }

    static void clickWaveBox(frmOption &options)
    {
        QTest::mouseClick(options.chkDispWave(), Qt::LeftButton, {}, QPoint(8, options.chkDispWave()->height() / 2));
    }

    static void shotOf(QWidget &w, const QString &name)
    {
        QDir().mkpath(QStringLiteral("/tmp/shots/waves"));
        w.grab().save(QStringLiteral("/tmp/shots/waves/") + name + QStringLiteral(".png"));
    }

    std::shared_ptr<clsLayer> m_soundLayer;
    int shows = 0;
};

// Types over a box's text as a person does: a click into it, End, Backspace
// over the old value, the new keys.
void retypeBox(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QTest::keyClick(box, Qt::Key_End);
    for (qsizetype i = box->text().size(); i > 0; --i)
        QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

TEST_F(TimelineWaves, TheOptionTurnedOnMakesTheWorkFilesAndDrawsTheWaves)
{
    frmMain &w = beginWithWaves(false);
    ASSERT_FALSE(w.WaveDisplayOn());
    const SymbolPtr sound = addSound(w, 2.0);
    const auto definition = sound->PropertyAs<clsPropertySound>();
    QApplication::processEvents();
    EXPECT_EQ(wavePixels(w, 0, 400), 0) << "the option is off: the span shows its text";
    EXPECT_EQ(definition->WavFileNum(), 0) << "and no work file is made";

    // Tools > Options, tick the waveform box on the first page, OK.
    answerModal([&](QDialog &dialog) {
        auto &options = dynamic_cast<frmOption &>(dialog);
        QTabBar *tabs = options.TabStrip1()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        ASSERT_FALSE(options.chkDispWave()->isChecked());
        clickWaveBox(options);
        ASSERT_TRUE(options.chkDispWave()->isChecked());
        shotOf(options, QStringLiteral("options-wave-ticked"));
        QTest::mouseClick(options.cmdOK(), Qt::LeftButton);
    });
    ASSERT_TRUE(chooseMenu(w, {"ツール(T)", "オプション(O)"}));
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(GetFlgWaveDisp());
    EXPECT_TRUE(w.WaveDisplayOn());
    ASSERT_NE(definition->WavFileNum(), 0) << "converted when the option turned on";
    const QString work = SoundWorkFilePath(definition->WavFileNum());
    ASSERT_TRUE(QFile::exists(work));
    EXPECT_EQ(QFileInfo(work).size(), qint64(2.0 * SampleRate)) << "one level a sample";
    EXPECT_EQ(frmProgress::instance()->statusText(), QStringLiteral("サウンドファイル処理中...[loud.wav]"))
        << "made under the progress window";
    EXPECT_FALSE(frmProgress::instance()->isVisible()) << "which is gone again";

    // Two seconds at 12 frames a second and 5 pixels a frame: 120 columns.
    ASSERT_EQ(w.project().ProjectFrameRate(), 12.0f);
    EXPECT_GT(wavePixels(w, 1, 118), 118 * 8) << "the wave covers its columns";
    EXPECT_EQ(wavePixels(w, 122, 400), 0) << "and ends with the sound";
    saveShot(w, QStringLiteral("waves-after-options"));
    shotOf(*w.picTimeLine(), QStringLiteral("timeline-waves-on"));

    // Off again: the rows are redrawn with the text, the work file stays.
    const qint32 number = definition->WavFileNum();
    toggleWavesInOptions(w, true);
    EXPECT_FALSE(w.WaveDisplayOn());
    EXPECT_EQ(wavePixels(w, 0, 400), 0);
    EXPECT_EQ(definition->WavFileNum(), number);

    // Cancelled with the box ticked: nothing changes in the window.
    toggleWavesInOptions(w, false);
    EXPECT_FALSE(w.WaveDisplayOn());
    EXPECT_EQ(wavePixels(w, 0, 400), 0);
}

TEST_F(TimelineWaves, ASoundDrawnWithoutItsWorkFileGetsOneAndItsWave)
{
    frmMain &w = beginWithWaves(true);
    ASSERT_TRUE(w.WaveDisplayOn());
    const SymbolPtr sound = addSound(w, 1.0);
    const auto definition = sound->PropertyAs<clsPropertySound>();
    // The row asked for the file while it drew; it comes right after, and
    // the rows are drawn again with the wave.
    ASSERT_TRUE(test::waitFor([&] { return definition->WavFileNum() != 0 && wavePixels(w, 0, 400) > 0; }));
    EXPECT_TRUE(QFile::exists(SoundWorkFilePath(definition->WavFileNum())));
    EXPECT_GT(wavePixels(w, 1, 58), 58 * 8);
    EXPECT_EQ(wavePixels(w, 62, 400), 0);
    shotOf(*w.picTimeLine(), QStringLiteral("timeline-wave-made-on-drawing"));

    // Redrawing asks for no second file.
    const qint32 number = NextWavFileNum();
    w.DispDataTbl();
    QApplication::processEvents();
    EXPECT_EQ(NextWavFileNum(), number);
}

TEST_F(TimelineWaves, ASoundWhoseFileCannotBeReadShowsItsTextAndIsNotTriedAtEveryDrawing)
{
    frmMain &w = beginWithWaves(true);
    const SymbolPtr sound = addSound(w, 1.0);
    const auto definition = sound->PropertyAs<clsPropertySound>();
    ASSERT_TRUE(test::waitFor([&] { return definition->WavFileNum() != 0; }));
    // A second sound whose file has gone.
    auto lost = symbolOf(SymbolTypeCode::Sound, 8);
    lost->PropertyAs<clsPropertySound>()->setEFormat(3);
    lost->setFilePathName(toStoredPath(dir.filePath(QStringLiteral("gone.wav"))));
    w.project().colSymbol()->Add(lost);
    auto layer = test::layerOf(lost, {{1, 30}});
    layer->Object(1)->ObjectAs<clsObjSound>()->setEEvent(StreamStart);
    putLayers(w, {layer});
    const qint32 next = NextWavFileNum();
    for (int i = 0; i < 3; ++i) {
        w.DispDataTbl();
        QTest::qWait(20);
    }
    EXPECT_EQ(lost->PropertyAs<clsPropertySound>()->WavFileNum(), 0);
    EXPECT_EQ(NextWavFileNum(), next);
    EXPECT_TRUE(sink->entries.empty()) << "no message: the row shows the text";
    EXPECT_GT(wavePixels(w, 1, 58), 0) << "the readable sound keeps its wave";
}

TEST_F(TimelineWaves, ANewFrameRateStretchesTheWavesTheRulerAndTheMoviesLine)
{
    frmMain &w = beginWithWaves(true);
    const SymbolPtr sound = addSound(w, 2.0);
    const auto definition = sound->PropertyAs<clsPropertySound>();
    ASSERT_TRUE(test::waitFor([&] { return definition->WavFileNum() != 0 && wavePixels(w, 0, 400) > 0; }));
    ASSERT_EQ(w.lineScale()->Value(), CellWidth);
    EXPECT_EQ(wavePixels(w, 122, 400), 0) << "two seconds at 12 frames a second";

    // A movie in the library, selected there: its line tells the frames it needs.
    auto movie = symbolOf(SymbolTypeCode::Movie, 9);
    const QString flv = QStringLiteral(VANTOR_TEST_DATA "/flv/h263_mp3.flv");
    movie->setFilePathName(toStoredPath(flv));
    auto reader = std::make_shared<clsMovie>();
    ASSERT_TRUE(reader->LoadFromFile(toStoredPath(flv)));
    movie->PropertyAs<clsPropertyMovie>()->setInMovie(reader);
    w.project().colSymbol()->Add(movie);
    w.RefreshFgrdSymbol();
    frmSymbolList *list = w.symbolList();
    ASSERT_TRUE(list);
    const clsFlexGrid &grid = list->FgrdSymbol();
    QTest::mouseClick(list->picFgrdSymbol(), Qt::LeftButton, {},
                      QPoint(120, grid.ColHeight + 1 * grid.CellHeight + grid.CellHeight / 2 + 1));
    ASSERT_EQ(list->currentSymbol(), movie);
    EXPECT_TRUE(list->lblSymbolComment()->text().contains(QStringLiteral("[12fps])]")))
        << qPrintable(list->lblSymbolComment()->text());

    // The ruler in seconds.
    clickTimeMode(w);
    ASSERT_TRUE(w.chkTimeMode()->isChecked());
    auto secondLine = [&](int x) {
        const QImage ruler = w.picTimeLine()->image();
        for (int y = 0; y <= 25; ++y)
            if (at(ruler, x, y) != TimeText)
                return false;
        return true;
    };
    EXPECT_TRUE(secondLine(59));
    EXPECT_TRUE(secondLine(179));

    // File > Project properties: 24 frames a second, OK.
    answerModal([&](QDialog &dialog) {
        auto &properties = dynamic_cast<frmPrjProperty &>(dialog);
        EXPECT_EQ(properties.txtFrameRate()->text(), QStringLiteral("12"));
        retypeBox(properties.txtFrameRate(), QStringLiteral("24"));
        shotOf(properties, QStringLiteral("project-properties-24fps"));
        QTest::mouseClick(properties.cmdOK(), Qt::LeftButton);
    });
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトのプロパティ(P)"}));
    EXPECT_EQ(shows, 1);
    ASSERT_EQ(w.project().ProjectFrameRate(), 24.0f);

    // Each second is now 24 frames: lines at 119 and 239, none at 59 or 179.
    EXPECT_TRUE(secondLine(119));
    EXPECT_TRUE(secondLine(239));
    EXPECT_FALSE(secondLine(59));
    EXPECT_FALSE(secondLine(179));
    // The two seconds of sound now run over 240 columns.
    EXPECT_GT(wavePixels(w, 124, 236), 112 * 8);
    EXPECT_EQ(wavePixels(w, 242, 600), 0);
    // The library's line of the selected movie counts at the new rate.
    EXPECT_TRUE(list->lblSymbolComment()->text().contains(QStringLiteral("[24fps])]")))
        << qPrintable(list->lblSymbolComment()->text());
    EXPECT_TRUE(w.editNameCaption().contains(QStringLiteral("24"))) << qPrintable(w.editNameCaption());
    saveShot(w, QStringLiteral("waves-at-24fps"));
    shotOf(*w.picTimeLine(), QStringLiteral("timeline-24fps"));
    shotOf(w, QStringLiteral("main-24fps"));

    // Back to 12 with the ruler in frames: the waves follow all the same.
    clickTimeMode(w);
    ASSERT_FALSE(w.chkTimeMode()->isChecked());
    answerModal([&](QDialog &dialog) {
        auto &properties = dynamic_cast<frmPrjProperty &>(dialog);
        retypeBox(properties.txtFrameRate(), QStringLiteral("12"));
        QTest::mouseClick(properties.cmdOK(), Qt::LeftButton);
    });
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトのプロパティ(P)"}));
    ASSERT_EQ(w.project().ProjectFrameRate(), 12.0f);
    EXPECT_GT(wavePixels(w, 1, 118), 118 * 8);
    EXPECT_EQ(wavePixels(w, 122, 600), 0);
    EXPECT_TRUE(list->lblSymbolComment()->text().contains(QStringLiteral("[12fps])]")))
        << qPrintable(list->lblSymbolComment()->text());
}
