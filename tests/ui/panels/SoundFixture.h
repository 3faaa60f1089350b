#pragma once
// A WAVE file of a known length, a sound symbol for it, and the sound
// engines playing into a silent sink whose clock the test moves.
#include "TestFiles.h"
#include "WaveFile.h"
#include "model/library/clsPropertySound.h"
#include "platform/sound/AudioSink.h"
#include "platform/sound/MidiEngine.h"
#include "platform/sound/SoundEngine.h"
#include "PanelFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace vantor {

// Runs the event loop until the condition holds (the play is polled by a
// timer, which a loaded machine may run late); false after the timeout.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

class SoundTest : public PanelTest {
protected:
    static constexpr qint32 Frames = 100000, Rate = 44100;

    SoundTest()
    {
        wavePath = dir.filePath(QStringLiteral("sound.wav"));
        testing::writeTestFile(wavePath, testing::silentWave(Frames, Rate));
        sound::soundEngine().setAudioSink(std::make_shared<sound::SilentAudioSink>(clock));
        sound::midiEngine().setAudioSink(nullptr);
    }
    ~SoundTest() override
    {
        sound::soundEngine().stop();
        sound::soundEngine().close();
        sound::soundEngine().setAudioSink(std::make_shared<sound::SilentAudioSink>());
    }

    // A sound symbol of the fixture (format 3, uncompressed).
    std::shared_ptr<clsSymbolData> waveSymbol(qint32 rate = Rate, qint32 format = 3)
    {
        auto symbol = symbolOfType(5);
        auto property = symbol->PropertyAs<clsPropertySound>();
        property->setEFormat(format);
        property->setSampleRate(rate);
        property->setSamplesCount(Frames);
        // Stored form: "\" separators, a leading "\" for an absolute path.
        symbol->setFilePathName(QString(wavePath).replace(QLatin1Char('/'), QLatin1Char('\\')));
        return symbol;
    }

    QTemporaryDir dir;
    QString wavePath;
    std::shared_ptr<sound::ManualClock> clock = std::make_shared<sound::ManualClock>();
};

} // namespace vantor
