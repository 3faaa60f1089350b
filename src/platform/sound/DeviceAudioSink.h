#pragma once
// The sound device: played samples go to the machine's default output
// through Qt Multimedia. Where no device opens (tests, servers) the program
// keeps the silent sink, so previews still advance and end on time.
#include "platform/sound/AudioSink.h"

#include <QIODevice>
#include <atomic>
#include <limits>
#include <memory>

namespace vantor::sound {

// Interleaved signed 16-bit frames of a shared buffer, read from a frame on,
// each side scaled by its volume in percent.
class PcmSource : public QIODevice {
public:
    PcmSource(std::shared_ptr<const QByteArray> pcm, int channels, qint64 fromFrame, qint64 totalFrames);
    void setGains(int leftPercent, int rightPercent);
    bool atEnd() const override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::shared_ptr<const QByteArray> m_pcm;
    int m_channels;
    qint64 m_offset; // bytes
    qint64 m_end;    // bytes
    std::atomic<int> m_left{100}, m_right{100};
};

class DeviceAudioSink : public AudioSink {
public:
    struct Device; // the Qt Multimedia side, kept out of this header
    explicit DeviceAudioSink(std::unique_ptr<Device> device);
    ~DeviceAudioSink() override;
    bool wantsSamples() const override { return true; }
    bool start(std::shared_ptr<const QByteArray> pcm, int channels, int rate, qint64 from, qint64 total) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void seek(qint64 frame) override;
    qint64 position() const override;
    bool isPaused() const override;
    bool isActive() const override;
    void setVolume(int left, int right) override;
    bool startStream(std::shared_ptr<PcmStream> stream, int channels, int rate) override;
    void pump() override;

private:
    bool reachedEnd() const;
    bool startSilently(std::shared_ptr<const QByteArray> pcm, int channels, int rate, qint64 from, qint64 total);
    std::unique_ptr<Device> m_d;
    std::unique_ptr<PcmSource> m_source;
    std::unique_ptr<QIODevice> m_streamSource;
    std::atomic<int> m_streamGains[2] = {100, 100}; // a stream's, read on the device's side
    std::shared_ptr<const QByteArray> m_pcm;
    int m_channels = 0;
    int m_rate = 0;
    qint64 m_base = 0;
    qint64 m_total = 0;
    int m_left = 100, m_right = 100;
    // A format the device refuses still keeps time, silently.
    SilentAudioSink m_silent;
    bool m_useSilent = false;
};

// The default output when one exists and a Qt application runs, else a
// silent sink on the system clock.
std::shared_ptr<AudioSink> openDeviceAudioSink();

} // namespace vantor::sound
