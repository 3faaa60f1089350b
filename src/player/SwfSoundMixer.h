#pragma once
// Mixes the sounds a movie plays into one 44.1 kHz stereo stream, as Flash
// Player does: event sounds with their in and out points, loops and volume
// envelope, and the sound streams of timelines fed block by block. The
// player changes the voices from its thread; the sink reads from its own.
#include "platform/sound/AudioSink.h"
#include "player/SwfSound.h"

#include <list>
#include <mutex>

namespace vantor {

class SwfSoundMixer : public sound::PcmStream {
public:
    static constexpr int Rate = 44100;
    static constexpr int Channels = 2;

    // An event sound from its start (SyncNoMultiple and SyncStop are the caller's).
    void startSound(quint16 id, std::shared_ptr<const SwfPcm> pcm, const SwfStartSound &info);
    void stopSound(quint16 id);
    bool isPlaying(quint16 id) const;

    // A timeline's stream: a new run (dropping what the old one had left),
    // the samples of its next block, its end.
    void startStream(const void *timeline);
    void appendStream(const void *timeline, const SwfPcm &pcm);
    void stopStream(const void *timeline);
    bool hasStream(const void *timeline) const;

    // A script's sound (the Sound object's key): started like an event sound,
    // stopped by its key, its level on each side (1 = as recorded).
    void startVoice(const void *key, quint16 id, std::shared_ptr<const SwfPcm> pcm, const SwfStartSound &info);
    void stopVoice(const void *key);
    void setVoiceLevels(const void *key, double left, double right);

    void stopAll();
    bool isIdle() const;

    void read(qint16 *out, qint64 frames) override;

private:
    struct Voice {
        quint16 id = 0;
        const void *stream = nullptr; // the timeline of a stream voice
        const void *key = nullptr;    // the script's Sound object of its voice
        double left = 1, right = 1;   // a script's levels
        std::shared_ptr<const SwfPcm> pcm; // an event sound's samples
        SwfPcm queue;                      // a stream's samples to come
        double pos = 0;     // source frames from begin (events) or from the queue's start (streams)
        double step = 1;    // source frames per output frame
        qint64 begin = 0, end = 0; // an event's frames between its in and out points
        int loopsLeft = 1;
        qint64 played = 0; // output frames so far, for the envelope
        QVector<SwfEnvelopePoint> envelope;
        bool done = false;
    };
    void mixEvent(Voice &v, qint32 *acc, qint64 frames);
    void mixStream(Voice &v, qint32 *acc, qint64 frames);

    mutable std::mutex m_mutex;
    std::list<Voice> m_voices;
};

} // namespace vantor
