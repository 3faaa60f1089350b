#pragma once
// The standard MIDI file engine: header, length and title from our own SMF
// reader, and play timing. Positions are in ticks (the file's time
// division). Playing keeps time by the file's tempo map; with a sink that
// wants samples, the file is also rendered (FluidSynth, a General MIDI sound
// font) and played aloud, else it plays silently on time.
#include "platform/sound/AudioSink.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace vantor::sound {

struct MidiHeaderInfo {
    qint32 unused = 0;
    qint16 format = 0;
    qint16 tracks = 0;
    qint16 division = 0;
};

class MidiEngine {
public:
    explicit MidiEngine(std::shared_ptr<PlaybackClock> clock = systemClock());

    // Loads a standard MIDI file (host path), replacing the one before; a
    // file that is not one loads as empty (length 0). False then.
    bool readFile(const QString &hostPath);
    bool readBytes(const QByteArray &bytes);
    void getHeader(MidiHeaderInfo &header) const { header = m_header; }
    // Length in ticks: the end of the longest track (tracks one after another
    // for format 2).
    qint32 getLength() const { return m_length; }
    // The first track name (else the first text event) of the first track
    // holding one, UTF-8 when it is valid UTF-8, else ANSI. False without one.
    bool getTitle(QString &title) const;
    // Milliseconds from the start to a tick, and back, by the tempo map.
    qint64 ticksToMs(qint64 ticks) const;
    qint64 msToTicks(qint64 ms) const;

    void play();
    void cont();
    void stop();
    void setPlayCount(qint32 ticks);
    qint32 getPlayCount() const;
    bool isPlay() const;
    void setVolume(int volume);
    int volume() const { return m_volume; }
    void setLoop(int loop) { m_loop = loop; }
    // Where the rendered sound goes (none: silent timing only).
    void setAudioSink(std::shared_ptr<AudioSink> sink);

private:
    struct Tempo {
        qint64 tick;
        qint64 usPerQuarter;
    };
    std::shared_ptr<PlaybackClock> m_clock;
    MidiHeaderInfo m_header;
    qint32 m_length = 0;
    QByteArray m_title;
    std::vector<Tempo> m_tempos;
    bool m_playing = false;
    qint64 m_startMs = 0;
    qint64 m_startTick = 0;
    qint64 m_setTick = 0;
    int m_volume = 100;
    int m_loop = 0;
    void startSink();
    std::shared_ptr<AudioSink> m_sink;
    QByteArray m_bytes;
    std::shared_ptr<const QByteArray> m_pcm; // rendered once per file
    bool m_rendered = false;
};

// The program's one MIDI engine.
MidiEngine &midiEngine();

} // namespace vantor::sound
