#include "player/SwfSoundPlayback.h"

#include "player/SwfMovie.h"
#include "player/SwfSoundDecoder.h"

namespace vantor {

namespace {
SwfSoundPlayback::SinkFactory &defaultSink()
{
    static SwfSoundPlayback::SinkFactory factory;
    return factory;
}
} // namespace

void SwfSoundPlayback::setDefaultSink(SinkFactory factory)
{
    defaultSink() = std::move(factory);
}

SwfSoundPlayback::SwfSoundPlayback() : m_mixer(std::make_shared<SwfSoundMixer>()) {}

SwfSoundPlayback::~SwfSoundPlayback()
{
    end();
}

void SwfSoundPlayback::setSink(std::shared_ptr<sound::AudioSink> sink)
{
    if (m_started && m_sink)
        m_sink->stop();
    m_started = false;
    m_sink = std::move(sink);
    m_ownSink = false;
    if (m_movie && m_movie->hasSounds)
        ensureStarted();
}

void SwfSoundPlayback::setEnabled(bool on)
{
    m_enabled = on;
    if (!on)
        stopAll();
}

void SwfSoundPlayback::begin(const SwfMovie &movie)
{
    end();
    m_movie = &movie;
    // The output runs from the movie's start, so that a sound's frame is its time.
    if (movie.hasSounds)
        ensureStarted();
}

void SwfSoundPlayback::end()
{
    stopAll();
    if (m_started && m_sink)
        m_sink->stop();
    m_started = false;
    if (m_ownSink)
        m_sink.reset(); // the next movie asks for a device again
    m_movie = nullptr;
}

bool SwfSoundPlayback::ensureStarted()
{
    if (!m_enabled)
        return false;
    if (m_started)
        return true;
    if (!m_sink) {
        if (defaultSink())
            m_sink = defaultSink()();
        if (!m_sink)
            m_sink = std::make_shared<sound::SilentAudioSink>();
        m_ownSink = true;
    }
    m_started = m_sink->startStream(m_mixer, SwfSoundMixer::Channels, SwfSoundMixer::Rate);
    return m_started;
}

void SwfSoundPlayback::startSound(const SwfStartSound &tag)
{
    if (!m_movie || !m_enabled)
        return;
    quint16 id = tag.soundId;
    if (!tag.className.isEmpty())
        id = m_movie->exports.value(tag.className.toLower(), 0);
    const auto *s = m_movie->characterAs<SwfSoundChar>(id, SwfCharacter::Sound);
    if (!s)
        return;
    if (tag.syncStop) {
        m_mixer->stopSound(id);
        return;
    }
    if (tag.syncNoMultiple && m_mixer->isPlaying(id))
        return;
    auto pcm = s->pcm(); // a sound that does not decode stays silent
    if (pcm && ensureStarted())
        m_mixer->startSound(id, std::move(pcm), tag);
}

void SwfSoundPlayback::startVoice(const void *key, quint16 id, std::shared_ptr<const SwfPcm> pcm,
                                  const SwfStartSound &info)
{
    if (m_enabled && pcm && ensureStarted())
        m_mixer->startVoice(key, id, std::move(pcm), info);
}

void SwfSoundPlayback::streamFrame(const void *timeline, const SwfSoundStream &stream, int frame)
{
    if (!m_enabled)
        return;
    StreamRun &run = m_streams[timeline];
    run.touched = true;
    static const QByteArray none;
    const QByteArray &block = frame >= 0 && frame < stream.blocks.size() ? stream.blocks[frame] : none;
    const bool continues = run.decoder && run.lastFrame + 1 == frame && m_mixer->hasStream(timeline);
    if (!continues) {
        m_mixer->stopStream(timeline);
        run.decoder.reset();
        // A stream starts again only at a frame with a block.
        if (block.isEmpty() || !ensureStarted()) {
            run.lastFrame = -1;
            return;
        }
        run.decoder = std::make_unique<SwfSoundDecoder>(stream.format);
        m_mixer->startStream(timeline);
    }
    run.lastFrame = frame;
    if (!block.isEmpty()) {
        SwfPcm pcm;
        run.decoder->decodeBlock(block, pcm); // a damaged block plays what decoded
        m_mixer->appendStream(timeline, pcm);
    }
}

void SwfSoundPlayback::stopStream(const void *timeline)
{
    m_mixer->stopStream(timeline);
    auto it = m_streams.find(timeline);
    if (it != m_streams.end()) {
        it->second.decoder.reset();
        it->second.lastFrame = -1;
    }
}

void SwfSoundPlayback::endTick()
{
    for (auto it = m_streams.begin(); it != m_streams.end();) {
        if (!it->second.touched) {
            m_mixer->stopStream(it->first);
            it = m_streams.erase(it);
        } else {
            it->second.touched = false;
            ++it;
        }
    }
}

void SwfSoundPlayback::stopAll()
{
    m_mixer->stopAll();
    m_streams.clear();
}

void SwfSoundPlayback::pump()
{
    if (m_started && m_sink)
        m_sink->pump();
}

} // namespace vantor
