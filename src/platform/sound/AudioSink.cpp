#include "platform/sound/AudioSink.h"

#include <QElapsedTimer>
#include <algorithm>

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

void SilentAudioSink::stop()
{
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
