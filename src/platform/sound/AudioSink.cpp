#include "platform/sound/AudioSink.h"

#include <QElapsedTimer>
#include <algorithm>
#include <limits>

namespace vantor::sound {

namespace {
class SteadyClock : public PlaybackClock {
public:
    SteadyClock() { m_timer.start(); }
    qint64 nowMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};
} // namespace

std::shared_ptr<PlaybackClock> systemClock()
{
    static const auto clock = std::make_shared<SteadyClock>();
    return clock;
}

SilentAudioSink::SilentAudioSink(std::shared_ptr<PlaybackClock> clock) : m_clock(std::move(clock)) {}

bool SilentAudioSink::start(std::shared_ptr<const QByteArray>, int, int rate, qint64 from, qint64 total)
{
    if (rate <= 0 || total < 0)
        return false;
    m_stream.reset();
    m_rate = rate;
    m_total = total;
    m_base = std::clamp<qint64>(from, 0, total);
    m_startedMs = m_clock->nowMs();
    m_active = true;
    m_paused = false;
    return true;
}

qint64 SilentAudioSink::position() const
{
    if (!m_active || m_paused)
        return m_base;
    // 64-bit: ms * rate stays exact for days of sound.
    const qint64 played = (m_clock->nowMs() - m_startedMs) * m_rate / 1000;
    return std::min(m_total, m_base + played);
}

bool SilentAudioSink::isActive() const
{
    return m_active && position() < m_total;
}

void SilentAudioSink::pause()
{
    if (!m_active || m_paused)
        return;
    m_base = position();
    m_paused = true;
}

void SilentAudioSink::resume()
{
    if (!m_active || !m_paused)
        return;
    m_startedMs = m_clock->nowMs();
    m_paused = false;
}

bool SilentAudioSink::startStream(std::shared_ptr<PcmStream> stream, int channels, int rate)
{
    if (!stream || channels < 1 || rate <= 0)
        return false;
    m_stream = std::move(stream);
    m_channels = channels;
    m_rate = rate;
    m_total = std::numeric_limits<qint64>::max() / 2;
    m_base = 0;
    m_pulled = 0;
    m_startedMs = m_clock->nowMs();
    m_active = true;
    m_paused = false;
    return true;
}

void SilentAudioSink::pump()
{
    if (!m_stream || !m_active)
        return;
    // At most a few seconds at once: a clock that jumped ahead loses the rest.
    constexpr qint64 MaxPumpSeconds = 4;
    const qint64 due = position();
    qint64 n = due - m_pulled;
    if (n <= 0)
        return;
    if (n > MaxPumpSeconds * m_rate) {
        m_pulled = due - MaxPumpSeconds * m_rate;
        n = MaxPumpSeconds * m_rate;
    }
    QVector<qint16> frames(n * m_channels);
    m_stream->read(frames.data(), n);
    m_pulled += n;
    if (m_keep)
        m_kept += frames;
}

void SilentAudioSink::stop()
{
    if (m_stream)
        pump();
    m_stream.reset();
    m_base = position();
    m_active = false;
    m_paused = false;
}

void SilentAudioSink::seek(qint64 frame)
{
    m_base = std::clamp<qint64>(frame, 0, m_total);
    m_startedMs = m_clock->nowMs();
}

void SilentAudioSink::setVolume(int left, int right)
{
    m_left = left;
    m_right = right;
}

} // namespace vantor::sound
