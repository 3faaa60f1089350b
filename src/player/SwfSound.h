#pragma once
// Sounds as a movie carries them: event sounds (DefineSound) started and
// stopped by StartSound tags, and the sound stream of a timeline
// (SoundStreamHead with one SoundStreamBlock per frame).
#include "player/SwfCharacter.h"
#include "swf/format/SWFSoundCoding.h"

#include <QByteArray>
#include <QVector>
#include <memory>

namespace vantor {

// The coded format of a sound or a stream.
struct SwfSoundFormat {
    int coding = SWFSoundCoding::NativePcm;
    int rate = 44100; // Hz, from the 2-bit rate code (Nellymoser 16k and 8k and Speex carry their own)
    bool is16Bit = true;
    bool stereo = false;
    int channels() const { return stereo ? 2 : 1; }
    // From the format byte: coding in the high four bits, then rate, size and type.
    static SwfSoundFormat fromByte(quint8 b);
};

// Decoded samples: interleaved signed 16-bit frames.
struct SwfPcm {
    QVector<qint16> samples;
    int channels = 1;
    int rate = 44100;
    qint64 frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

struct SwfEnvelopePoint {
    quint32 pos44 = 0; // in 44.1 kHz samples from the sound's start
    int left = 32768, right = 32768; // 32768 = full
};

// StartSound and StartSound2: the sound and its SOUNDINFO.
struct SwfStartSound {
    quint16 soundId = 0;
    QString className; // StartSound2 names the sound by its linkage name
    bool syncStop = false;       // stop the sound's instances
    bool syncNoMultiple = false; // start only when not already playing
    bool hasInPoint = false, hasOutPoint = false;
    quint32 inPoint = 0, outPoint = 0; // 44.1 kHz samples
    int loops = 1;
    QVector<SwfEnvelopePoint> envelope;
};

// A timeline's stream: the head's format and each frame's block.
struct SwfSoundStream {
    SwfSoundFormat format;
    int samplesPerFrame = 0;
    int latencySeek = 0;
    QVector<QByteArray> blocks; // by 0-based frame; empty where a frame has none
};

struct SwfSoundChar : SwfCharacter {
    SwfSoundChar() : SwfCharacter(Sound) {}
    SwfSoundFormat format;
    quint32 sampleCount = 0;
    QByteArray data; // the coded samples (for MP3 without the seek samples)
    // The samples, decoded on first use and kept; null when they cannot be.
    std::shared_ptr<const SwfPcm> pcm() const;

private:
    mutable std::shared_ptr<const SwfPcm> m_pcm;
    mutable bool m_tried = false;
};

} // namespace vantor
