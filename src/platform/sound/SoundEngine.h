#pragma once
// The MP3 and WAVE engine: facts, tags, decoding into a WAVE file and
// playback of the file most recently opened. MPEG audio goes through mpg123;
// RIFF WAVE is read here. Every call comes from the one user-interface thread.
#include "platform/sound/AudioSink.h"

#include <QString>
#include <functional>
#include <memory>

namespace vantor::sound {

// What open reports. The bit rate is kbit/s for MPEG data and bits per
// sample for WAVE data; both texts read "WAVE_FORMAT_PCM" for WAVE data that
// is not MPEG (the format tag itself is the header reader's business).
struct SoundOpenInfo {
    QString textA;
    QString textB;
    qint32 channels = 0;
    qint32 bitRate = 0;
    qint32 sampleRate = 0;
    qint32 lengthSec = 0;
};

struct MpegStreamInfo {
    qint32 version = 0; // 1, 2, 3 = 2.5; 0 for WAVE data
    qint32 layer = 0;
    qint32 samplesPerFrame = 0;
    bool vbr = false;
    qint32 frameCount = 0; // MPEG audio frames (the tag frame of an encoder not counted)
};

struct SoundTagInfo {
    QString title;
    QString artist;
    QString album;
    QString year;
    QString comment;
    qint32 genreNo = -1;
    QString genreName;
};

// rateShift: output at rate >> rateShift, each sample the mean of 2^rateShift
// frames (0, 1, 2). mono 1: channels mixed into one. bits16: kept, always 16.
struct SoundDecodeOptions {
    qint32 rateShift = 0;
    qint32 mono = 0;
    qint32 bits16 = 1;
};

enum class PlayState { Stopped = 0, Playing = 1, Paused = 2 };

class SoundEngine {
public:
    SoundEngine();
    ~SoundEngine();
    SoundEngine(const SoundEngine &) = delete;
    SoundEngine &operator=(const SoundEngine &) = delete;

    static qint32 getVersion() { return 100; }
    // Low two bits: 0 MPEG file, 1 RIFF WAVE, 2 RIFF MP3 ("RMP3"); 3 unknown.
    static qint32 getFileType(const QString &hostPath);

    // Opens a file (host path), closing the one before; false when it holds
    // no sound this engine can measure.
    bool open(const QString &hostPath, SoundOpenInfo &info);
    void close();
    bool isOpen() const;
    bool getMpegInfo(MpegStreamInfo &info) const;
    void getTagInfo(SoundTagInfo &tags) const;
    // Samples per channel of the file last opened, also after close.
    qint64 getTotalSamples() const;

    SoundDecodeOptions getDecodeOption() const;
    void setDecodeOption(const SoundDecodeOptions &options);
    // Decodes the open file into a RIFF WAVE file (host path) under the
    // decode options. Synchronous: returns when the decoder is done. The file
    // is written beside the target and renamed, so a failed or short decode
    // leaves no truncated file and gives false. progress(done, total) is
    // called as samples are decoded.
    bool decodeWave(const QString &outHostPath, const std::function<void(qint64, qint64)> &progress = {});
    // The same WAVE file in memory.
    bool decodeWave(QByteArray &wave, const std::function<void(qint64, qint64)> &progress = {});

    // Playback of the open file through the sink (a silent one by default).
    void setAudioSink(std::shared_ptr<AudioSink> sink);
    AudioSink &audioSink() const;
    bool play();
    void pause();
    void restart();
    void stop();
    PlayState getState() const;
    // While playing or paused the position in samples; after a decode the
    // samples decoded.
    qint64 getPlaySamples() const;
    void setPlaySamples(qint64 position);
    void setSoftVolume(int left, int right);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The program's one engine.
SoundEngine &soundEngine();

// Name of an ID3v1 genre number, "" outside the list.
QString id3GenreName(int number);

} // namespace vantor::sound
