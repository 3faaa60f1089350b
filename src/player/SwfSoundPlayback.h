#pragma once
// What the player does with a movie's sounds: starts and stops event sounds
// as frames show their StartSound tags, keeps each timeline's sound stream
// in step with its frames, and plays the mix through an audio sink (the
// device in the program, a silent clocked sink in tests).
#include "player/SwfSoundMixer.h"

#include <functional>
#include <unordered_map>

namespace vantor {

class SwfMovie;
class SwfSoundDecoder;

class SwfSoundPlayback {
public:
    using SinkFactory = std::function<std::shared_ptr<sound::AudioSink>()>;
    // Where players without a sink of their own play (the program sets the device).
    static void setDefaultSink(SinkFactory factory);

    SwfSoundPlayback();
    ~SwfSoundPlayback();

    // Null: the default sink when one is set, else a silent one.
    void setSink(std::shared_ptr<sound::AudioSink> sink);
    sound::AudioSink *sink() const { return m_sink.get(); }
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // A movie comes (its sounds may start) or goes (all stop).
    void begin(const SwfMovie &movie);
    void end();

    // A StartSound tag of a frame just shown.
    void startSound(const SwfStartSound &tag);
    // A frame a timeline with a sound stream just showed: the run of blocks
    // goes on from the frame before, or starts anew at this frame's block.
    void streamFrame(const void *timeline, const SwfSoundStream &stream, int frame);
    void stopStream(const void *timeline);
    // One tick of the timer is over: streams of timelines that showed no new
    // frame in it stop, as Flash Player stops a held timeline's stream.
    void endTick();
    // A script's Sound object plays, stops, or changes its levels.
    void startVoice(const void *key, quint16 id, std::shared_ptr<const SwfPcm> pcm, const SwfStartSound &info);
    void stopVoice(const void *key) { m_mixer->stopVoice(key); }
    void setVoiceLevels(const void *key, double left, double right) { m_mixer->setVoiceLevels(key, left, right); }
    void stopAll();
    // Hands the sink what is due by now; before the frame of a tick changes.
    void pump();

    const SwfSoundMixer &mixer() const { return *m_mixer; }

private:
    bool ensureStarted();

    struct StreamRun {
        int lastFrame = -1;
        std::unique_ptr<SwfSoundDecoder> decoder;
        bool touched = false;
    };
    const SwfMovie *m_movie = nullptr;
    std::shared_ptr<SwfSoundMixer> m_mixer;
    std::shared_ptr<sound::AudioSink> m_sink;
    bool m_ownSink = false; // made here rather than given
    bool m_enabled = true;
    bool m_started = false;
    std::unordered_map<const void *, StreamRun> m_streams;
};

} // namespace vantor
