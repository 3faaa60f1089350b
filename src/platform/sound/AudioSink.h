#pragma once
// Where played sound goes. The engines hand a sink the sound's length and,
// when it wants them, its samples; the sink keeps the play position. The
// silent sink only keeps time, by a clock that tests drive by hand; it serves
// tests and every machine where no audio device opens.
#include <QByteArray>
#include <QVector>
#include <QtGlobal>
#include <memory>

namespace vantor::sound {

class PlaybackClock {
public:
    virtual ~PlaybackClock() = default;
    virtual qint64 nowMs() const = 0;
};

// The steady clock of the machine.
std::shared_ptr<PlaybackClock> systemClock();

// A clock that moves only when told: for tests.
class ManualClock : public PlaybackClock {
public:
    qint64 nowMs() const override { return m_now; }
    void advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now = 0;
};

// Samples made as they play, without an end (the movie player's mixer).
// read may come from the device's own thread.
class PcmStream {
public:
    virtual ~PcmStream() = default;
    // Fills out with frames interleaved signed 16-bit frames.
    virtual void read(qint16 *out, qint64 frames) = 0;
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Whether start wants the decoded samples (the silent sink does not).
    virtual bool wantsSamples() const = 0;
    // Plays a sound of total frames at rate from frame from on; pcm holds
    // interleaved signed 16-bit samples of every frame when wantsSamples.
    virtual bool start(std::shared_ptr<const QByteArray> pcm, int channels, int rate, qint64 from, qint64 total) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 frame) = 0;
    // Current frame; the total once the end is reached.
    virtual qint64 position() const = 0;
    virtual bool isPaused() const = 0;
    virtual bool isActive() const = 0; // started, not stopped, end not reached
    // Percent per side.
    virtual void setVolume(int left, int right) = 0;

    // Plays a stream from now until stop (position counts its frames).
    // False where the sink cannot.
    virtual bool startStream(std::shared_ptr<PcmStream> stream, int channels, int rate)
    {
        Q_UNUSED(stream) Q_UNUSED(channels) Q_UNUSED(rate)
        return false;
    }
    // Takes from a started stream the frames due by now. A sink that pulls
    // by itself (the device) has nothing to do.
    virtual void pump() {}
};

class SilentAudioSink : public AudioSink {
public:
    explicit SilentAudioSink(std::shared_ptr<PlaybackClock> clock = systemClock());
    bool wantsSamples() const override { return false; }
    bool start(std::shared_ptr<const QByteArray> pcm, int channels, int rate, qint64 from, qint64 total) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void seek(qint64 frame) override;
    qint64 position() const override;
    bool isPaused() const override { return m_active && m_paused; }
    bool isActive() const override;
    void setVolume(int left, int right) override;
    int volumeLeft() const { return m_left; }
    int volumeRight() const { return m_right; }

    // A stream is read as the clock says its frames are due, on pump; the
    // frames read are kept when asked (tests listen to them that way).
    bool startStream(std::shared_ptr<PcmStream> stream, int channels, int rate) override;
    void pump() override;
    void keepStreamFrames(bool keep) { m_keep = keep; }
    const QVector<qint16> &keptFrames() const { return m_kept; }
    void clearKeptFrames() { m_kept.clear(); }

private:
    std::shared_ptr<PlaybackClock> m_clock;
    bool m_active = false;
    bool m_paused = false;
    int m_rate = 0;
    qint64 m_total = 0;
    qint64 m_base = 0;     // frame at m_startedMs
    qint64 m_startedMs = 0;
    int m_left = 100, m_right = 100;
    std::shared_ptr<PcmStream> m_stream;
    int m_channels = 0;
    qint64 m_pulled = 0; // stream frames read so far
    bool m_keep = false;
    QVector<qint16> m_kept;
};

} // namespace vantor::sound
