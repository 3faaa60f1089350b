#include "platform/sound/DeviceAudioSink.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <algorithm>
#include <cstring>

namespace vantor::sound {

PcmSource::PcmSource(std::shared_ptr<const QByteArray> pcm, int channels, qint64 fromFrame, qint64 totalFrames)
    : m_pcm(std::move(pcm)), m_channels(std::max(1, channels))
{
    const qint64 frameBytes = 2 * qint64(m_channels);
    const qint64 have = m_pcm ? m_pcm->size() / frameBytes : 0;
    const qint64 total = std::clamp<qint64>(totalFrames, 0, have);
    m_end = total * frameBytes;
    m_offset = std::clamp<qint64>(fromFrame, 0, total) * frameBytes;
}

void PcmSource::setGains(int leftPercent, int rightPercent)
{
    m_left = std::clamp(leftPercent, 0, 100);
    m_right = std::clamp(rightPercent, 0, 100);
}

bool PcmSource::atEnd() const
{
    return m_offset >= m_end;
}

qint64 PcmSource::bytesAvailable() const
{
    return (m_end - m_offset) + QIODevice::bytesAvailable();
}

qint64 PcmSource::readData(char *data, qint64 maxSize)
{
    const qint64 frameBytes = 2 * qint64(m_channels);
    qint64 n = std::min(maxSize, m_end - m_offset);
    n -= n % frameBytes; // whole frames only, so the sides never swap
    if (n <= 0)
        return 0;
    std::memcpy(data, m_pcm->constData() + m_offset, size_t(n));
    const int left = m_left, right = m_right;
    if (left != 100 || right != 100) {
        auto *s = reinterpret_cast<qint16 *>(data);
        const qint64 samples = n / 2;
        for (qint64 i = 0; i < samples; ++i) {
            // Mono follows the louder side; stereo scales each side.
            const int gain = m_channels == 1 ? std::max(left, right) : ((i % m_channels) == 0 ? left : right);
            s[i] = qint16(int(s[i]) * gain / 100);
        }
    }
    m_offset += n;
    return n;
}

namespace {

// A stream as the device reads it: whole frames, as many as it asks for.
class StreamSource : public QIODevice {
public:
    StreamSource(std::shared_ptr<PcmStream> stream, int channels, const std::atomic<int> *gains)
        : m_stream(std::move(stream)), m_channels(channels), m_gains(gains)
    {
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return false; }
    qint64 bytesAvailable() const override { return std::numeric_limits<int>::max() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 frameBytes = 2 * qint64(m_channels);
        const qint64 frames = maxSize / frameBytes;
        if (frames <= 0)
            return 0;
        auto *s = reinterpret_cast<qint16 *>(data);
        m_stream->read(s, frames);
        const int left = m_gains[0], right = m_gains[1];
        if (left != 100 || right != 100)
            for (qint64 i = 0; i < frames * m_channels; ++i)
                s[i] = qint16(int(s[i]) * (m_channels == 1 ? std::max(left, right) : (i % 2 ? right : left)) / 100);
        return frames * frameBytes;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::shared_ptr<PcmStream> m_stream;
    int m_channels;
    const std::atomic<int> *m_gains;
};

} // namespace

struct DeviceAudioSink::Device {
    QAudioDevice device;
    std::unique_ptr<QAudioSink> sink;
};

DeviceAudioSink::DeviceAudioSink(std::unique_ptr<Device> device) : m_d(std::move(device)) {}

DeviceAudioSink::~DeviceAudioSink()
{
    stop();
}

bool DeviceAudioSink::start(std::shared_ptr<const QByteArray> pcm, int channels, int rate, qint64 from, qint64 total)
{
    stop();
    if (!pcm || channels < 1 || rate <= 0 || total <= 0)
        return false;
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!m_d->device.isFormatSupported(format))
        return startSilently(pcm, channels, rate, from, total);
    m_pcm = pcm;
    m_channels = channels;
    m_rate = rate;
    m_total = total;
    m_base = std::clamp<qint64>(from, 0, total);
    m_source = std::make_unique<PcmSource>(pcm, channels, m_base, total);
    m_source->setGains(m_left, m_right);
    m_source->open(QIODevice::ReadOnly);
    m_d->sink = std::make_unique<QAudioSink>(m_d->device, format);
    m_d->sink->start(m_source.get());
    if (m_d->sink->error() != QAudio::NoError) {
        stop();
        return startSilently(pcm, channels, rate, from, total);
    }
    return true;
}

bool DeviceAudioSink::startSilently(std::shared_ptr<const QByteArray> pcm, int channels, int rate, qint64 from,
                                    qint64 total)
{
    m_useSilent = m_silent.start(std::move(pcm), channels, rate, from, total);
    m_silent.setVolume(m_left, m_right);
    return m_useSilent;
}

bool DeviceAudioSink::startStream(std::shared_ptr<PcmStream> stream, int channels, int rate)
{
    stop();
    if (!stream || channels < 1 || rate <= 0)
        return false;
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    auto silently = [&] {
        m_useSilent = m_silent.startStream(stream, channels, rate);
        m_silent.setVolume(m_left, m_right);
        return m_useSilent;
    };
    if (!m_d->device.isFormatSupported(format))
        return silently();
    m_pcm.reset();
    m_channels = channels;
    m_rate = rate;
    m_total = std::numeric_limits<qint64>::max() / 2;
    m_base = 0;
    m_streamGains[0] = std::clamp(m_left, 0, 100);
    m_streamGains[1] = std::clamp(m_right, 0, 100);
    m_streamSource = std::make_unique<StreamSource>(stream, channels, m_streamGains);
    m_streamSource->open(QIODevice::ReadOnly);
    m_d->sink = std::make_unique<QAudioSink>(m_d->device, format);
    // A short buffer: what the movie starts is heard soon after its frame.
    constexpr int BufferMs = 100;
    m_d->sink->setBufferSize(int(qint64(rate) * channels * 2 * BufferMs / 1000));
    m_d->sink->start(m_streamSource.get());
    if (m_d->sink->error() != QAudio::NoError) {
        stop();
        return silently();
    }
    return true;
}

void DeviceAudioSink::pump()
{
    if (m_useSilent)
        m_silent.pump();
}

void DeviceAudioSink::pause()
{
    if (m_useSilent)
        m_silent.pause();
    if (m_d->sink)
        m_d->sink->suspend();
}

void DeviceAudioSink::resume()
{
    if (m_useSilent)
        m_silent.resume();
    if (m_d->sink)
        m_d->sink->resume();
}

void DeviceAudioSink::stop()
{
    if (m_useSilent)
        m_silent.stop();
    m_useSilent = false;
    if (m_d->sink)
        m_d->sink->stop();
    m_d->sink.reset();
    m_source.reset();
    m_streamSource.reset();
}

void DeviceAudioSink::seek(qint64 frame)
{
    if (m_useSilent) {
        m_silent.seek(frame);
        return;
    }
    if (!m_d->sink)
        return;
    const bool paused = isPaused();
    auto pcm = m_pcm;
    if (start(pcm, m_channels, m_rate, frame, m_total) && paused)
        pause();
}

bool DeviceAudioSink::reachedEnd() const
{
    return m_source && m_source->atEnd() && m_d->sink && m_d->sink->state() == QAudio::IdleState;
}

qint64 DeviceAudioSink::position() const
{
    if (m_useSilent)
        return m_silent.position();
    if (!m_d->sink)
        return m_base;
    if (reachedEnd())
        return m_total;
    const qint64 played = m_d->sink->processedUSecs() * m_rate / 1000000;
    return std::min(m_total, m_base + played);
}

bool DeviceAudioSink::isPaused() const
{
    if (m_useSilent)
        return m_silent.isPaused();
    return m_d->sink && m_d->sink->state() == QAudio::SuspendedState;
}

bool DeviceAudioSink::isActive() const
{
    if (m_useSilent)
        return m_silent.isActive();
    return m_d->sink && m_d->sink->state() != QAudio::StoppedState && !reachedEnd();
}

void DeviceAudioSink::setVolume(int left, int right)
{
    m_left = left;
    m_right = right;
    m_silent.setVolume(left, right);
    if (m_source)
        m_source->setGains(left, right);
    m_streamGains[0] = std::clamp(left, 0, 100);
    m_streamGains[1] = std::clamp(right, 0, 100);
}

std::shared_ptr<AudioSink> openDeviceAudioSink()
{
    if (QCoreApplication::instance()) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (!device.isNull())
            return std::make_shared<DeviceAudioSink>(std::make_unique<DeviceAudioSink::Device>(DeviceAudioSink::Device{device, {}}));
    }
    return std::make_shared<SilentAudioSink>();
}

} // namespace vantor::sound
