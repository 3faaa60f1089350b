#include "platform/sound/MidiEngine.h"

#include "platform/RegularFile.h"
#include "platform/codepage.h"
#include "platform/sound/MidiSynth.h"

#include <QStringDecoder>
#include <algorithm>
#include <limits>

namespace vantor::sound {

namespace {

constexpr qint64 kMaxMidiFile = qint64(64) << 20;
constexpr int kSynthRate = 44100;
// What is rendered aloud at most; the timing goes on past it, silently.
constexpr qint64 kMaxRenderedMs = qint64(10) * 60 * 1000;

class Reader {
public:
    Reader(const QByteArray &b, qint64 from, qint64 to) : m_b(b), m_pos(from), m_end(std::min<qint64>(to, b.size())) {}
    bool atEnd() const { return m_pos >= m_end; }
    bool byte(quint8 &v)
    {
        if (m_pos >= m_end)
            return false;
        v = quint8(m_b[m_pos++]);
        return true;
    }
    // Variable-length quantity: at most four bytes.
    bool varlen(qint64 &v)
    {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            quint8 c;
            if (!byte(c))
                return false;
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80))
                return true;
        }
        return false;
    }
    bool skip(qint64 n)
    {
        if (n < 0 || n > m_end - m_pos)
            return false;
        m_pos += n;
        return true;
    }
    qint64 pos() const { return m_pos; }

private:
    const QByteArray &m_b;
    qint64 m_pos, m_end;
};

quint32 be32(const QByteArray &b, qint64 at)
{
    if (at + 4 > b.size())
        return 0;
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) | (quint32(quint8(b[at + 2])) << 8)
        | quint8(b[at + 3]);
}

qint16 be16s(const QByteArray &b, qint64 at)
{
    return qint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}

} // namespace

MidiEngine::MidiEngine(std::shared_ptr<PlaybackClock> clock) : m_clock(std::move(clock)) {}

MidiEngine &midiEngine()
{
    static MidiEngine engine;
    return engine;
}

bool MidiEngine::readFile(const QString &hostPath)
{
    return readBytes(readRegularFile(hostPath, kMaxMidiFile).bytes);
}

bool MidiEngine::readBytes(const QByteArray &b)
{
    stop();
    m_header = {};
    m_length = 0;
    m_title.clear();
    m_tempos.clear();
    m_setTick = 0;
    m_bytes.clear();
    m_pcm.reset();
    m_rendered = false;
    if (b.size() < 14 || !b.startsWith("MThd"))
        return false;
    const qint64 headerLength = be32(b, 4);
    if (headerLength < 6)
        return false;
    m_header.format = be16s(b, 8);
    m_header.tracks = be16s(b, 10);
    m_header.division = be16s(b, 12);

    QByteArray trackName, text;
    qint64 longest = 0, sequence = 0;
    qint64 pos = 8 + headerLength;
    while (pos + 8 <= b.size()) {
        const qint64 size = be32(b, pos + 4);
        const bool isTrack = b.mid(pos, 4) == "MTrk";
        const qint64 start = pos + 8;
        const qint64 end = std::min<qint64>(start + size, b.size());
        pos = end;
        if (!isTrack)
            continue;
        Reader r(b, start, end);
        qint64 tick = 0;
        quint8 running = 0;
        while (!r.atEnd()) {
            qint64 delta;
            quint8 status;
            if (!r.varlen(delta) || !r.byte(status))
                break;
            tick += delta;
            if (status == 0xFF) {
                quint8 type;
                qint64 n;
                if (!r.byte(type) || !r.varlen(n))
                    break;
                const qint64 at = r.pos();
                if (!r.skip(n))
                    break;
                if (type == 0x2F)
                    break;
                if (type == 0x03 && trackName.isEmpty() && m_title.isEmpty())
                    trackName = b.mid(at, n);
                else if (type == 0x01 && text.isEmpty() && m_title.isEmpty())
                    text = b.mid(at, n);
                else if (type == 0x51 && n == 3 && m_header.format != 2)
                    m_tempos.push_back({tick, (qint64(quint8(b[at])) << 16) | (quint8(b[at + 1]) << 8) | quint8(b[at + 2])});
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                qint64 n;
                if (!r.varlen(n) || !r.skip(n))
                    break;
                running = 0;
                continue;
            }
            qint64 dataBytes;
            if (status & 0x80) {
                running = status;
                dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            } else {
                if (!running)
                    break;
                dataBytes = ((running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0 ? 1 : 2) - 1;
            }
            if (status >= 0xF1)
                break; // system messages have no place in a file
            if (!r.skip(dataBytes))
                break;
        }
        if (m_title.isEmpty())
            m_title = !trackName.isEmpty() ? trackName : text;
        longest = std::max(longest, tick);
        sequence += tick;
    }
    const qint64 length = m_header.format == 2 ? sequence : longest;
    m_length = qint32(std::min<qint64>(length, std::numeric_limits<qint32>::max()));
    std::stable_sort(m_tempos.begin(), m_tempos.end(), [](const Tempo &a, const Tempo &c) { return a.tick < c.tick; });
    if (m_length > 0)
        m_bytes = b;
    return m_length > 0;
}

bool MidiEngine::getTitle(QString &title) const
{
    if (m_title.isEmpty())
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString t = utf8.decode(m_title);
    if (utf8.hasError())
        t = codepage::fromAnsi(m_title);
    title = t;
    return true;
}

qint64 MidiEngine::ticksToMs(qint64 ticks) const
{
    const qint16 div = m_header.division;
    if (div < 0) { // SMPTE: frames per second times ticks per frame
        const int fps = -qint8(quint8(quint16(div) >> 8));
        const int perFrame = quint16(div) & 0xFF;
        const double rate = (fps == 29 ? 29.97 : fps) * perFrame;
        return rate > 0 ? qint64(ticks * 1000.0 / rate) : 0;
    }
    if (div == 0)
        return 0;
    double us = 0;
    qint64 at = 0, tempo = 500000;
    for (const Tempo &t : m_tempos) {
        if (t.tick >= ticks)
            break;
        us += double(t.tick - at) * tempo / div;
        at = t.tick;
        tempo = t.usPerQuarter;
    }
    us += double(ticks - at) * tempo / div;
    return qint64(us / 1000);
}

qint64 MidiEngine::msToTicks(qint64 ms) const
{
    // The tempo map only grows with the tick, so a search finds the tick.
    qint64 lo = 0, hi = std::max<qint64>(m_length, 1);
    if (ticksToMs(hi) <= ms)
        return hi;
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo + 1) / 2;
        if (ticksToMs(mid) <= ms)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

void MidiEngine::setAudioSink(std::shared_ptr<AudioSink> sink)
{
    if (m_sink)
        m_sink->stop();
    m_sink = std::move(sink);
}

void MidiEngine::startSink()
{
    if (!m_sink || !m_sink->wantsSamples() || !m_playing)
        return;
    if (!m_rendered) {
        m_rendered = true;
        auto pcm = std::make_shared<QByteArray>();
        if (renderMidi(m_bytes, kSynthRate, std::min(kMaxRenderedMs, ticksToMs(m_length) + 1000), *pcm))
            m_pcm = pcm;
    }
    if (!m_pcm)
        return;
    const qint64 total = m_pcm->size() / 4;
    const qint64 from = ticksToMs(m_startTick) * kSynthRate / 1000;
    if (from < total && m_sink->start(m_pcm, 2, kSynthRate, from, total))
        m_sink->setVolume(m_volume, m_volume);
}

void MidiEngine::play()
{
    m_setTick = 0;
    cont();
}

void MidiEngine::cont()
{
    m_startTick = std::clamp<qint64>(m_setTick, 0, m_length);
    m_startMs = m_clock->nowMs() - ticksToMs(m_startTick);
    m_playing = m_length > 0;
    startSink();
}

void MidiEngine::stop()
{
    if (m_playing)
        m_setTick = getPlayCount();
    m_playing = false;
    if (m_sink)
        m_sink->stop();
}

void MidiEngine::setPlayCount(qint32 ticks)
{
    m_setTick = std::clamp<qint64>(ticks, 0, m_length);
}

qint32 MidiEngine::getPlayCount() const
{
    if (!m_playing)
        return qint32(m_setTick);
    return qint32(std::min<qint64>(m_length, msToTicks(m_clock->nowMs() - m_startMs)));
}

void MidiEngine::setVolume(int volume)
{
    m_volume = volume;
    if (m_sink && m_playing)
        m_sink->setVolume(volume, volume);
}

bool MidiEngine::isPlay() const
{
    return m_playing && getPlayCount() < m_length;
}

} // namespace vantor::sound
