// The frame sound panel docked in the fake main window's key-frame area,
// on a WAVE fixture of 100000 samples at 44100 Hz.
#include "model/timeline/clsObjSound.h"
#include "ui/UserActs.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/panels/frmFrameSound.h"
#include "ui/player/frmSoundPlay.h"
#include "ui/shell/ModalDialog.h"
#include "SoundFixture.h"
#include "ui/WhenModalOpens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace vantor;

namespace {

// Docks the frame sound panel on a span of a generated sound and checks how its lists, sliders and
// boxes write into the sound object and what the fake main window records. Times are in hundredths
// of a second: 100000 samples at 44100 Hz give 226.76, rounded up to 227. dockOn() creates the
// span and docks it; a test that changes the span or the object directly calls redock() so that
// the panel loads the new values. The preview tests go on from the play button into the modal
// player and the sound engine.
class SoundPanel : public SoundTest {
protected:
    SoundPanel() { registerFramePanel(FramePanelKind::Sound, &panel); }
    // This body runs before the panel member is destroyed, so the registration never points to a
    // panel that is gone.
    ~SoundPanel() override { registerFramePanel(FramePanelKind::Sound, nullptr); }

    // Replaces span and object, then shows the host before docking, because the visibility checks
    // need a shown host.
    void dockOn(const std::shared_ptr<clsSymbolData> &symbol)
    {
        span = useLayer(symbol, QStringLiteral("BGM"));
        object = span->ObjectAs<clsObjSound>();
        showHost();
        redock();
    }
    // Loads the span into the panel again and forgets the calls made up to then, including those
    // of the docking itself.
    void redock()
    {
        panel.dock(span, nullptr, false);
        QCoreApplication::processEvents();
        main.calls.clear();
    }
    QStringList events() const
    {
        QStringList out;
        for (int i = 0; i < panel.cboSoundEvent()->count(); ++i)
            out << panel.cboSoundEvent()->itemText(i);
        return out;
    }
    // Qt reports a widget as visible only if its ancestors are shown as well, so this answers
    // false for everything until showHost() has run.
    bool shown(QWidget *w) const { return w->isVisible(); }
    // Builds the expected undo call from the current docking count and the key. With a count of 1,
    // "Snd:lscFadeIn" gives "AddUndoRedoData(1,1Snd:lscFadeIn)". The count is read at the moment
    // of the call, so call it while the docking under test still lasts.
    QString tag(const char *key) const
    {
        return QStringLiteral("AddUndoRedoData(1,%1%2)").arg(panel.DockCount()).arg(QLatin1String(key));
    }

    frmFrameSound panel;
    std::shared_ptr<clsLayerObject> span;
    std::shared_ptr<clsObjSound> object;
};

TEST_F(SoundPanel, ANewSpanIsDockedWithItsStopAtTheEndOfTheSound)
{
    dockOn(waveSymbol());
    EXPECT_EQ(panel.soundLength(), 227);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(panel.sliderBox(s) ? 227 : 0, 227);
    EXPECT_EQ(panel.lscSoundStart().Max(), 227);
    EXPECT_EQ(panel.lscFadeOut().Max(), 227);
    // Nothing set a stop on the new span, so docking puts it at the full length of 227, which the
    // label shows as 2.27 seconds.
    EXPECT_EQ(panel.lscSoundStop().Value(), 227);
    EXPECT_EQ(panel.timeLabel(frmFrameSound::Stop)->text(), QStringLiteral("2.27"));
    EXPECT_EQ(panel.timeLabel(frmFrameSound::Start)->text(), QStringLiteral("0.00"));
    // Written into the span without a step.
    EXPECT_EQ(object->StopTime(), 227);
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(events(), (QStringList{QStringLiteral("再生"), QStringLiteral("停止"), QStringLiteral("ｽﾄﾘｰﾐﾝｸﾞ再生"),
                                     QStringLiteral("ｽﾄﾘｰﾐﾝｸﾞ停止")}));
    EXPECT_TRUE(panel.chkVolumeLink()->isChecked());
    EXPECT_EQ(panel.txtSoundVolumeR()->text(), QStringLiteral("100"));
    // The caption is the kind of panel, a colon and the layer's name; only the part after the
    // colon is compared.
    EXPECT_EQ(panel.FrameCaption().section(QLatin1Char(':'), 1).trimmed(), QStringLiteral("BGM"));
    dockedShot(panel, QStringLiteral("sound"));
}

TEST_F(SoundPanel, TheEventDecidesWhatIsOffered)
{
    dockOn(waveSymbol());
    // The positions follow the event list: 0 plays, 1 stops, 2 starts streaming and 3 stops
    // streaming. A stop event needs neither positions nor loops, so both are hidden.
    EXPECT_TRUE(vantor::testing::pickInComboAt(panel.cboSoundEvent(), 1));
    EXPECT_EQ(object->eEvent(), 1);
    EXPECT_EQ(main.calls, (QStringList{QStringLiteral("DispEditTimeLine()"), QStringLiteral("AddUndoRedoData(1,)")}));
    EXPECT_FALSE(shown(panel.picFraSoundStatus()));
    EXPECT_FALSE(shown(panel.txtSoundLoop()));

    // Streaming keeps the start position and the preview button, but hides the stop, the fade-in
    // and the volumes.
    EXPECT_TRUE(vantor::testing::pickInComboAt(panel.cboSoundEvent(), 2));
    EXPECT_TRUE(shown(panel.picFraSoundStatus()));
    EXPECT_TRUE(shown(panel.sliderBox(frmFrameSound::Start)));
    EXPECT_TRUE(shown(panel.cmdSoundPlay()));
    EXPECT_FALSE(shown(panel.sliderBox(frmFrameSound::Stop)));
    EXPECT_FALSE(shown(panel.sliderBox(frmFrameSound::FadeIn)));
    EXPECT_FALSE(shown(panel.hscSoundVolumeL()));
    EXPECT_FALSE(shown(panel.chkVolumeLink()));
    dockedShot(panel, QStringLiteral("sound_streaming"));

    // Going back to plain playing must bring back what the two other events had hidden.
    EXPECT_TRUE(vantor::testing::pickInComboAt(panel.cboSoundEvent(), 0));
    EXPECT_TRUE(shown(panel.sliderBox(frmFrameSound::FadeOut)));
    EXPECT_TRUE(shown(panel.hscSoundVolumeR()));
    EXPECT_TRUE(shown(panel.txtSoundLoop()));
}

TEST_F(SoundPanel, AStartPastTheStopPushesTheStopInOneStep)
{
    dockOn(waveSymbol());
    panel.lscSoundStop().setValue(100);
    EXPECT_EQ(object->StopTime(), 100);
    EXPECT_EQ(records(), QStringList{tag("Snd:lscSoundStop")});
    main.calls.clear();
    // The start of 150 lies beyond the stop of 100, so the stop is moved to 150 too. One step is
    // recorded, under the start's tag: the stop that was dragged along must not add its own.
    panel.lscSoundStart().setValue(150);
    EXPECT_EQ(object->StartTime(), 150);
    EXPECT_EQ(object->StopTime(), 150);
    EXPECT_EQ(panel.lscSoundStop().Value(), 150);
    EXPECT_EQ(panel.timeLabel(frmFrameSound::Stop)->text(), QStringLiteral("1.50"));
    EXPECT_EQ(records(), QStringList{tag("Snd:lscSoundStart")});
    // A stop below the start pulls the start back.
    main.calls.clear();
    panel.lscSoundStop().setValue(40);
    EXPECT_EQ(object->StartTime(), 40);
    EXPECT_EQ(records(), QStringList{tag("Snd:lscSoundStop")});
}

TEST_F(SoundPanel, AClickOnTheTrackStepsASecond)
{
    dockOn(waveSymbol());
    PictureBox *box = panel.sliderBox(frmFrameSound::FadeIn);
    // The fade-in is 0, so the thumb stands at the left and a click near the right end hits the
    // track. The bar moves by one page of 100 hundredths, not to the place that was clicked.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 30, box->height() / 2));
    EXPECT_EQ(panel.lscFadeIn().Value(), 100);
    EXPECT_EQ(object->FadeInTime(), 100);
    EXPECT_EQ(panel.timeLabel(frmFrameSound::FadeIn)->text(), QStringLiteral("1.00"));
    EXPECT_EQ(records(), QStringList{tag("Snd:lscFadeIn")});
}

TEST_F(SoundPanel, LinkedVolumesMoveTogetherAsOneStep)
{
    dockOn(waveSymbol());
    QScrollBar *left = panel.hscSoundVolumeL();
    QTest::mouseClick(left, Qt::LeftButton, {}, QPoint(4, left->height() / 2)); // the left arrow
    EXPECT_EQ(object->VolumeL(), 99);
    // With the link on, the right volume follows from 100 to 99, and the pair shares a single
    // step.
    EXPECT_EQ(object->VolumeR(), 99);
    EXPECT_EQ(panel.txtSoundVolumeR()->text(), QStringLiteral("99"));
    EXPECT_EQ(records(), QStringList{tag("Snd:hscSoundVolume")});
    // Unlinked, only the one side moves, under the same tag.
    QTest::mouseClick(panel.chkVolumeLink(), Qt::LeftButton, {}, QPoint(6, 10));
    QTest::mouseClick(left, Qt::LeftButton, {}, QPoint(4, left->height() / 2));
    EXPECT_EQ(object->VolumeL(), 98);
    EXPECT_EQ(object->VolumeR(), 99);
    // The calls were not cleared after the linked move, so the list holds that step and the
    // unlinked one. The tag names no side, which is why the two are equal.
    EXPECT_EQ(records(), QStringList(2, tag("Snd:hscSoundVolume")));
}

TEST_F(SoundPanel, ANewLoopCountIsRecordedByTheMainWindow)
{
    dockOn(waveSymbol());
    QLineEdit *box = panel.txtSoundLoop();
    clickInto(box);
    // Entering the box is enough for this call; nothing has been typed yet.
    EXPECT_TRUE(main.calls.contains(QStringLiteral("SetNumTextBox(0,1,65535)")));
    // 1 is the count the span already has, so Enter finds no change and records nothing. The 3
    // below does change it.
    retype(box, QStringLiteral("1"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(records().isEmpty());
    retype(box, QStringLiteral("3"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(object->Loops(), 3);
    EXPECT_EQ(records(), QStringList{QStringLiteral("AddUndoRedoData(1,)")});
    EXPECT_TRUE(main.calls.contains(QStringLiteral("DispEditTimeLine()")));
    // A typed volume moves its bar, which records under its own tag.
    main.calls.clear();
    QLineEdit *volume = panel.txtSoundVolumeL();
    clickInto(volume);
    retype(volume, QStringLiteral("50"));
    QTest::keyClick(volume, Qt::Key_Return);
    EXPECT_EQ(panel.hscSoundVolumeL()->value(), 50);
    // The link is on by default, so typing 50 on the left sets the right side as well, still as
    // one step.
    EXPECT_EQ(object->VolumeR(), 50);
    EXPECT_EQ(records(), QStringList{tag("Snd:hscSoundVolume")});
}

TEST_F(SoundPanel, AMidiSoundOffersPlayAndStopOnly)
{
    auto symbol = waveSymbol(Rate, 15);
    span = useLayer(symbol, QStringLiteral("MIDI"));
    object = span->ObjectAs<clsObjSound>();
    // The event has to be set between useLayer() and the docking, which is why dockOn() is not
    // used here.
    object->setEEvent(2);
    showHost();
    redock();
    EXPECT_EQ(events(), (QStringList{QStringLiteral("再生"), QStringLiteral("停止")}));
    // Position 2 does not exist in the list of two entries, so docking falls back to event 0, and
    // does so without a step.
    EXPECT_EQ(object->eEvent(), 0);
    EXPECT_FALSE(panel.blTimeEnable());
    EXPECT_FALSE(shown(panel.cmdSoundPlay()));
    EXPECT_FALSE(shown(panel.sliderBox(frmFrameSound::Start)));
    // Only what depends on time is withdrawn; the volumes remain available.
    EXPECT_TRUE(shown(panel.hscSoundVolumeL()));
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(SoundPanel, ADefinitionWithoutARateDocksWithoutPositions)
{
    // With a rate of 0, samples cannot be converted into time. The length stays 0, the preview is
    // hidden and the streaming events are missing from the list.
    dockOn(waveSymbol(0));
    EXPECT_FALSE(panel.blTimeEnable());
    EXPECT_EQ(panel.soundLength(), 0);
    EXPECT_FALSE(shown(panel.cmdSoundPlay()));
    EXPECT_EQ(events().size(), 2);
}

TEST_F(SoundPanel, ALongSoundGetsItsTrueLength)
{
    auto symbol = waveSymbol();
    // 30000000 samples times 100 is 3000000000, more than a signed 32-bit number can hold
    // (2147483647), so the length has to be computed in a wider type.
    symbol->PropertyAs<clsPropertySound>()->setSamplesCount(30000000);
    dockOn(symbol);
    EXPECT_EQ(panel.soundLength(), 68028); // 30e6 * 100 / 44100, rounded up
}

TEST_F(SoundPanel, ThePreviewPlaysThePartBetweenStartAndStop)
{
    main.project().setProjectFrameRate(12);
    dockOn(waveSymbol());
    span->setStartFrame(10);
    object->setStartTime(50);
    // The start frame and start time were written directly into the span and its object, so the
    // panel must be docked again to see them.
    redock();
    bool opened = false;
    // The hook takes the place of the dialog's modal loop and runs inside the mouse click below,
    // so the preview can be examined while the panel's click handler is still waiting for it.
    const RunModalHook previous = setRunModalHook([&](QDialog &dialog) {
        auto &preview = dynamic_cast<frmSoundPlay &>(dialog);
        opened = true;
        EXPECT_TRUE(main.blShowModal());
        EXPECT_EQ(preview.sampleRate(), Rate);
        EXPECT_EQ(preview.eFormat(), 3);
        EXPECT_EQ(preview.StartTime(), 50);
        EXPECT_EQ(preview.StopTime(), 227);
        EXPECT_EQ(preview.StopSample(), object->StopSample(Rate));
        preview.show();
        EXPECT_EQ(sound::soundEngine().getState(), sound::PlayState::Playing);
        EXPECT_EQ(preview.cmdSoundPlay()->text(), QStringLiteral("∥"));
        clock->advance(1000);
        // Play starts at 50, and 1000 ms on the test clock add 100 hundredths, giving 150.
        EXPECT_TRUE(waitUntil([&] { return preview.lscTime().Value() == 150; }));
        // One second at 12 frames per second is 12 frames, added to the span's start frame 10: 22.
        EXPECT_EQ(preview.frameText().trimmed(), QStringLiteral("22"));
        saveShot(&preview, QStringLiteral("sound_preview_playing"));
        // Closing during play only asks the sound to stop. The window stays until its poll has
        // noticed the stop, hence the wait below.
        preview.close();
        EXPECT_TRUE(preview.isVisible()); // closes once the poll saw the stop
        EXPECT_TRUE(waitUntil([&] { return !preview.isVisible(); }));
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(panel.cmdSoundPlay(), Qt::LeftButton);
    // The hook holds references to locals of this test, so it must not stay installed after the
    // test returns.
    setRunModalHook(previous);
    // The expectations inside the hook prove nothing if it never ran; this flag shows that it did.
    EXPECT_TRUE(opened);
    EXPECT_FALSE(main.blShowModal());
    EXPECT_FALSE(sound::soundEngine().isOpen());
}

} // namespace

namespace {

TEST_F(SoundPanel, XvfbThePreviewRunsModallyAndAClosingDuringPlayEndsIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    dockOn(waveSymbol());
    bool playing = false;
    // Once the modal window is up and playing, it is closed during the play.
    WhenModalOpens<frmSoundPlay> user(
        QStringLiteral("the sound preview to play"), [](frmSoundPlay *preview) { return preview->blPlaying(); },
        [&](frmSoundPlay *preview) {
            // Noted here because the sound has already stopped by the time the click returns.
            playing = preview->blPlaying();
            clock->advance(500);
            preview->close();
        });
    QTest::mouseClick(panel.cmdSoundPlay(), Qt::LeftButton);
    EXPECT_EQ(user.failure().toStdString(), "");
    EXPECT_TRUE(playing);
    EXPECT_EQ(sound::soundEngine().getState(), sound::PlayState::Stopped);
    EXPECT_FALSE(sound::soundEngine().isOpen());
    EXPECT_FALSE(main.blShowModal());
}

} // namespace
