// The sound preview window on the WAVE fixture, played into a silent sink
// whose clock the test moves.
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/player/frmSoundPlay.h"
#include "SoundFixture.h"

#include <QLabel>
#include <QPushButton>

using namespace vantor;

namespace {

// The fixture's sound is opened in the shared engine, and the window is told about the same sound
// separately. Its times count hundredths of a second, so 227 reads 2.27 s, and each goes with a
// position in samples.
class SoundPreview : public SoundTest {
protected:
    SoundPreview()
    {
        sound::SoundOpenInfo info;
        EXPECT_TRUE(sound::soundEngine().open(wavePath, info));
        preview.setEFormat(3);
        preview.setSampleRate(Rate);
        preview.setStartTime(0);
        preview.setStartSample(0);
        preview.setStopTime(227);
        preview.setStopSample(Frames);
    }
    // For checks that nothing moves, where there is no change to wait for: three intervals give
    // the window time to read the engine.
    void poll() { QTest::qWait(3 * frmSoundPlay::PollMs); }
    qint64 position() const { return sound::soundEngine().getPlaySamples(); }

    frmSoundPlay preview;
};

TEST_F(SoundPreview, PlayPausesAndResumesFromTheSameSample)
{
    preview.show();
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("サウンド再生"));
    // Showing the window starts the play by itself. The button carries "∥" while playing and "＞"
    // otherwise.
    EXPECT_EQ(preview.cmdSoundPlay()->text(), QStringLiteral("∥"));
    clock->advance(500);
    // 500 ms on the clock are 50 hundredths on the bar.
    EXPECT_TRUE(waitUntil([&] { return preview.lscTime().Value() == 50; }));
    EXPECT_EQ(preview.timeText(), QStringLiteral("     0.50"));
    QTest::mouseClick(preview.cmdSoundPlay(), Qt::LeftButton);
    EXPECT_EQ(preview.cmdSoundPlay()->text(), QStringLiteral("＞"));
    const qint64 paused = position();
    clock->advance(700);
    poll();
    // The clock ran on by 700 ms, but a paused play must not count them, or the resume would skip
    // that part.
    EXPECT_EQ(position(), paused);
    QTest::mouseClick(preview.cmdSoundPlay(), Qt::LeftButton);
    EXPECT_EQ(preview.cmdSoundPlay()->text(), QStringLiteral("∥"));
    EXPECT_EQ(position(), paused);
    EXPECT_TRUE(preview.blPlaying());
}

TEST_F(SoundPreview, StopLeavesTheBarAndASecondStopRewinds)
{
    preview.show();
    clock->advance(1200);
    EXPECT_TRUE(waitUntil([&] { return preview.lscTime().Value() == 120; }));
    QTest::mouseClick(preview.cmdSoundStop(), Qt::LeftButton);
    // The window notices the end of the play at a later reading, so the test waits for it.
    EXPECT_TRUE(waitUntil([&] { return !preview.blPlaying(); }));
    EXPECT_EQ(preview.cmdSoundPlay()->text(), QStringLiteral("＞"));
    EXPECT_EQ(preview.lscTime().Value(), 120);
    // With nothing playing, the same button takes the bar back to 0.
    QTest::mouseClick(preview.cmdSoundStop(), Qt::LeftButton);
    EXPECT_EQ(preview.lscTime().Value(), 0);
    // The next play starts where the bar stands.
    preview.lscTime().setValue(200);
    QTest::mouseClick(preview.cmdSoundPlay(), Qt::LeftButton);
    // 200 hundredths are two seconds, so 2 * Rate samples; the clock has not moved since the
    // click.
    EXPECT_EQ(position(), qint64(200) * Rate / 100);
}

TEST_F(SoundPreview, ThePlayEndsAtTheStopSample)
{
    // The stop time stays at 227, so it is the sample that ends the play early.
    preview.setStopSample(Rate); // one second
    preview.show();
    clock->advance(1500);
    EXPECT_TRUE(waitUntil([&] { return !preview.blPlaying(); }));
    EXPECT_EQ(preview.cmdSoundPlay()->text(), QStringLiteral("＞"));
    // The bar may have run past 100 by the reading that finds the end.
    EXPECT_GE(preview.lscTime().Value(), 100);
}

TEST_F(SoundPreview, ASoundThatEndsByItselfShowsWhereItEnded)
{
    // Three seconds exactly, so the end reads 3.00 s. The clock moves by a
    // second while the window looks on, and by the last part at once, as a
    // busy machine may miss the last readings before the end.
    constexpr qint32 Seconds3 = Rate * 3;
    const QString three = dir.filePath(QStringLiteral("three.wav"));
    vantor::testing::writeTestFile(three, vantor::testing::silentWave(Seconds3, Rate));
    sound::SoundOpenInfo info;
    ASSERT_TRUE(sound::soundEngine().open(three, info));
    frmSoundPlay whole;
    whole.setEFormat(3);
    whole.setSampleRate(Rate);
    whole.setStartTime(0);
    whole.setStartSample(0);
    whole.setStopTime(300);
    whole.setStopSample(Seconds3);
    whole.show();
    clock->advance(1000);
    EXPECT_TRUE(waitUntil([&] { return whole.lscTime().Value() == 100; }));
    // 1000 and 1980 ms make 2980, so the last reading before the end is 298.
    clock->advance(1980);
    EXPECT_TRUE(waitUntil([&] { return whole.lscTime().Value() == 298; }));
    clock->advance(500);
    EXPECT_TRUE(waitUntil([&] { return !whole.blPlaying(); }));
    EXPECT_EQ(whole.cmdSoundPlay()->text(), QStringLiteral("＞"));
    // The clock is now at 3480 ms, past the end. The bar has to go to the end at 300, neither
    // staying at 298 nor running on to 348.
    EXPECT_EQ(whole.lscTime().Value(), 300);
    EXPECT_EQ(whole.timeText(), QStringLiteral("     3.00"));
    saveShot(&whole, QStringLiteral("sound-preview-ended"));
}

TEST_F(SoundPreview, ClosingDuringPlayStopsFirst)
{
    preview.show();
    preview.close();
    // The first close only stops the engine and keeps the window open; it goes by itself once the
    // stop has come through.
    EXPECT_TRUE(preview.isVisible());
    EXPECT_EQ(sound::soundEngine().getState(), sound::PlayState::Stopped);
    EXPECT_TRUE(waitUntil([&] { return !preview.isVisible(); }));
}

TEST_F(SoundPreview, TheTextsOfThePointsAndTheFrame)
{
    preview.setStartTime(150);
    EXPECT_EQ(preview.lblStart()->text(), QStringLiteral("開始：     1.50 s"));
    EXPECT_EQ(preview.lblStop()->text(), QStringLiteral("終了：     2.27 s"));
    // From 150 to 400 are 2.5 s, at 12 frames a second 30 frames, counted from frame 10: 40.
    EXPECT_EQ(frmSoundPlay::frameAt(12, 400, 150, 10), 40);
    // The window is never shown here, so isVisible would be false either way; isVisibleTo tells
    // whether the box would show with it.
    EXPECT_FALSE(preview.picFrame()->isVisibleTo(&preview));
    preview.setStartFrame(10);
    EXPECT_TRUE(preview.picFrame()->isVisibleTo(&preview));
}

TEST_F(SoundPreview, WithoutARateOrAKnownFormatNothingPlaysAndTheWindowCloses)
{
    struct Case {
        qint32 format, rate;
    };
    // Each case spoils one thing: a format that plays but no rate, then a good rate with an
    // unknown format.
    for (const Case c : {Case{3, 0}, Case{6, Rate}}) {
        frmSoundPlay odd;
        odd.setEFormat(c.format);
        odd.setSampleRate(c.rate);
        odd.show();
        EXPECT_FALSE(odd.blPlaying());
        EXPECT_EQ(sound::soundEngine().getState(), sound::PlayState::Stopped);
        // Nothing is playing that must be stopped first, so this close takes effect at once.
        odd.close();
        EXPECT_FALSE(odd.isVisible());
    }
}

} // namespace
