#include "player/SwfSoundMixer.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

constexpr double FullLevel = 32768.0;
// A stream drops the samples it played once this many have gathered.
constexpr qsizetype StreamCompactFrames = 1 << 16;

double stepOf(int rate)
{
    // The "5.5 kHz" rate code is 5512.5 Hz.
    const double r = rate == 5512 ? 5512.5 : double(rate);
    return r / SwfSoundMixer::Rate;
}

// The envelope's levels (0..1) after played output frames: straight lines
// between its points, the first level before them and the last after.
void envelopeAt(const QVector<SwfEnvelopePoint> &env, qint64 played, double &left, double &right)
{
    if (env.isEmpty()) {
        left = right = 1;
        return;
    }
    if (played <= qint64(env.front().pos44)) {
        left = env.front().left / FullLevel;
        right = env.front().right / FullLevel;
        return;
    }
    for (qsizetype i = 1; i < env.size(); ++i) {
        const SwfEnvelopePoint &a = env[i - 1], &b = env[i];
        if (played < qint64(b.pos44)) {
            const double span = double(b.pos44) - double(a.pos44);
            const double t = span > 0 ? (played - double(a.pos44)) / span : 1;
            left = (a.left + (b.left - a.left) * t) / FullLevel;
            right = (a.right + (b.right - a.right) * t) / FullLevel;
            return;
        }
    }
    left = env.back().left / FullLevel;
    right = env.back().right / FullLevel;
}

// Frame f of interleaved samples, both sides (mono on both).
inline void frameAt(const SwfPcm &p, qint64 f, double &l, double &r)
{
    const qint16 *s = p.samples.constData() + f * p.channels;
    l = s[0];
    r = p.channels > 1 ? s[1] : s[0];
}

} // namespace

void SwfSoundMixer::startSound(quint16 id, std::shared_ptr<const SwfPcm> pcm, const SwfStartSound &info)
{
    startVoice(nullptr, id, std::move(pcm), info);
}

void SwfSoundMixer::startVoice(const void *key, quint16 id, std::shared_ptr<const SwfPcm> pcm,
                               const SwfStartSound &info)
{
    if (!pcm || pcm->frames() == 0)
        return;
    Voice v;
    v.id = id;
    v.step = stepOf(pcm->rate);
    // In and out points count 44.1 kHz samples whatever the sound's rate.
    const double perOut = pcm->rate / double(Rate);
    const qint64 total = pcm->frames();
    v.begin = info.hasInPoint ? std::min<qint64>(total, qint64(info.inPoint * perOut)) : 0;
    v.end = info.hasOutPoint ? std::clamp<qint64>(qint64(info.outPoint * perOut), v.begin, total) : total;
    if (v.end <= v.begin)
        return;
    v.key = key;
    v.loopsLeft = std::max(1, info.loops);
    v.envelope = info.envelope;
    v.pcm = std::move(pcm);
    std::lock_guard lock(m_mutex);
    m_voices.push_back(std::move(v));
}

void SwfSoundMixer::stopVoice(const void *key)
{
    std::lock_guard lock(m_mutex);
    m_voices.remove_if([key](const Voice &v) { return key && v.key == key; });
}

void SwfSoundMixer::setVoiceLevels(const void *key, double left, double right)
{
    std::lock_guard lock(m_mutex);
    for (Voice &v : m_voices)
        if (key && v.key == key) {
            v.left = left;
            v.right = right;
        }
}

void SwfSoundMixer::stopSound(quint16 id)
{
    std::lock_guard lock(m_mutex);
    m_voices.remove_if([id](const Voice &v) { return !v.stream && v.id == id; });
}

bool SwfSoundMixer::isPlaying(quint16 id) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [id](const Voice &v) { return !v.stream && v.id == id && !v.done; });
}

void SwfSoundMixer::startStream(const void *timeline)
{
    std::lock_guard lock(m_mutex);
    m_voices.remove_if([timeline](const Voice &v) { return v.stream == timeline; });
    Voice v;
    v.stream = timeline;
    v.queue.channels = 0; // set by the first block
    m_voices.push_back(std::move(v));
}

void SwfSoundMixer::appendStream(const void *timeline, const SwfPcm &pcm)
{
    if (pcm.frames() == 0)
        return;
    std::lock_guard lock(m_mutex);
    for (Voice &v : m_voices) {
        if (v.stream != timeline)
            continue;
        if (v.queue.channels == 0) {
            v.queue.channels = pcm.channels;
            v.queue.rate = pcm.rate;
            v.step = stepOf(pcm.rate);
        }
        if (pcm.channels != v.queue.channels)
            return; // a block in another format than the stream's: not played
        v.queue.samples += pcm.samples;
        return;
    }
}

void SwfSoundMixer::stopStream(const void *timeline)
{
    std::lock_guard lock(m_mutex);
    m_voices.remove_if([timeline](const Voice &v) { return v.stream == timeline; });
}

bool SwfSoundMixer::hasStream(const void *timeline) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [timeline](const Voice &v) { return v.stream == timeline; });
}

void SwfSoundMixer::stopAll()
{
    std::lock_guard lock(m_mutex);
    m_voices.clear();
}

bool SwfSoundMixer::isIdle() const
{
    std::lock_guard lock(m_mutex);
    return m_voices.empty();
}

void SwfSoundMixer::mixEvent(Voice &v, qint32 *acc, qint64 frames)
{
    const qint64 length = v.end - v.begin;
    for (qint64 i = 0; i < frames; ++i) {
        if (v.pos >= double(length)) {
            if (--v.loopsLeft <= 0) {
                v.done = true;
                return;
            }
            v.pos -= double(length);
        }
        const qint64 f = qint64(v.pos);
        const double frac = v.pos - double(f);
        double l, r;
        frameAt(*v.pcm, v.begin + f, l, r);
        if (frac > 0 && f + 1 < length) {
            double l2, r2;
            frameAt(*v.pcm, v.begin + f + 1, l2, r2);
            l += (l2 - l) * frac;
            r += (r2 - r) * frac;
        }
        double gl, gr;
        envelopeAt(v.envelope, v.played, gl, gr);
        acc[2 * i] += qint32(std::lrint(l * gl * v.left));
        acc[2 * i + 1] += qint32(std::lrint(r * gr * v.right));
        v.pos += v.step;
        ++v.played;
    }
}

void SwfSoundMixer::mixStream(Voice &v, qint32 *acc, qint64 frames)
{
    if (v.queue.channels == 0)
        return;
    const qint64 have = v.queue.frames();
    for (qint64 i = 0; i < frames; ++i) {
        const qint64 f = qint64(v.pos);
        if (f >= have)
            break; // the next block has not come yet
        const double frac = v.pos - double(f);
        double l, r;
        frameAt(v.queue, f, l, r);
        if (frac > 0 && f + 1 < have) {
            double l2, r2;
            frameAt(v.queue, f + 1, l2, r2);
            l += (l2 - l) * frac;
            r += (r2 - r) * frac;
        }
        acc[2 * i] += qint32(std::lrint(l));
        acc[2 * i + 1] += qint32(std::lrint(r));
        v.pos += v.step;
    }
    const qint64 used = qint64(v.pos);
    if (used >= StreamCompactFrames) {
        v.queue.samples.remove(0, used * v.queue.channels);
        v.pos -= double(used);
    }
}

void SwfSoundMixer::read(qint16 *out, qint64 frames)
{
    QVector<qint32> acc(frames * Channels, 0);
    {
        std::lock_guard lock(m_mutex);
        for (Voice &v : m_voices) {
            if (v.stream)
                mixStream(v, acc.data(), frames);
            else if (!v.done)
                mixEvent(v, acc.data(), frames);
        }
        m_voices.remove_if([](const Voice &v) { return v.done; });
    }
    for (qint64 i = 0; i < frames * Channels; ++i)
        out[i] = qint16(std::clamp<qint32>(acc[i], -32768, 32767));
}

} // namespace vantor
