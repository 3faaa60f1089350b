#pragma once
// An FLV video file read into memory, so that a movie symbol can be embedded
// without reading the file again: one record per video tag with its frame
// data, one per MP3 audio tag, the codec, picture size, frame rate and end
// time, the metadata as text, and the sound track's facts. The file is only
// read (mapped read-only during the load); every read is bounded by the tag
// it belongs to, so a damaged file fails cleanly.
#include "model/timeline/ModelRevision.h"
#include "model/library/clsPropertySound.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace vantor {

class ProgressDisplay;

class clsMovie {
public:
    // Why the last load failed.
    enum LoadError : qint32 {
        NoError = 0,
        NotMapped = 1,    // missing, empty or unreadable file
        BrokenFile = 2,   // the tag walk stopped early, or the error path was taken
        WrongVersion = 3, // "FLV" with a version other than 1
        NotFlvPath = 4,   // the path does not end in ".flv"
    };

    struct VideoFrameRecord {
        bool blKeyFrame = false;
        qint32 TimeStamp = 0;
        // The frame's index, which is its SWF VideoFrame number.
        qint32 FrameNum = 0;
        // The frame's data as a VideoFrame tag carries it (without the FLV
        // header byte and the VP6 adjustment byte). Shared, not copied, by
        // whoever files the frame into a movie.
        QByteArray Data;
    };
    struct AudioBlockRecord {
        // Samples per frame of the first MPEG frame header in the data.
        qint32 SampleCount = 0;
        qint32 TimeStamp = 0;
        // The MP3 data after the one-byte audio header.
        QByteArray Data;
    };

    clsMovie();

    qint32 MovieType() const { return m_movieType; }
    qint32 AudioCount() const { return m_audioData ? qint32(m_audio.size()) : 0; }
    const std::shared_ptr<clsPropertySound> &inPropertySound() const { return m_sound; }
    qint32 CodecID() const { return m_codecId; }
    static QString CodecName(qint32 codec);
    QString CodecName() const { return CodecName(m_codecId); }
    qint32 FrameCount() const { return qint32(m_video.size()); }
    float FrameRate() const { return m_frameRate; }
    // FrameRate + 0.50001 with the fraction dropped.
    qint32 lngFrameRate() const;
    qint32 Width() const { return m_width; }
    void setWidth(qint32 v) { ModelRevision::Step(); m_width = v; }
    qint32 height() const { return m_height; }
    void setHeight(qint32 v) { ModelRevision::Step(); m_height = v; }
    qint32 EndTime() const { return m_endTime; }
    const QString &strScriptData() const { return m_scriptData; }
    qint32 LastError() const { return m_lastError; }
    bool blAudioData() const { return m_audioData; }

    const VideoFrameRecord &VideoFrameRec(qint32 i) const;
    const AudioBlockRecord &AudioBlockRec(qint32 i) const;

    // The least key frame after f; FrameCount when there is none.
    qint32 GetNextKeyFrame(qint32 f) const;
    // The key frame before the span that holds f; -1 when there is none.
    qint32 GetPreviousKeyFrame(qint32 f) const;
    // The key frames from index 1 on (frame 0 is always a start).
    QList<qint32> GetKeyFrameTbl() const;
    // The last audio record whose time stamp is not above t; 0 before the first.
    qint32 GetAudioIndex(qint32 t) const;
    // The last video record whose time stamp is not above t; 0 before the first.
    qint32 GetFrameNum(qint32 t) const;
    // The frame from which decoding of f starts.
    qint32 CkKeyFrame(qint32 f) const;

    // Reads the file (a stored path). True on success; on failure LastError
    // says why and the tables are empty. The progress window is optional.
    bool LoadFromFile(const QString &path, ProgressDisplay *progress = nullptr);

private:
    bool ReadFile(const QString &path, ProgressDisplay *progress);
    void Clear();

    qint32 m_movieType = 0;
    qint32 m_width = 0;
    qint32 m_height = 0;
    float m_frameRate = 0;
    qint32 m_codecId = 0;
    qint32 m_endTime = 0;
    QString m_scriptData;
    bool m_audioData = false;
    std::shared_ptr<clsPropertySound> m_sound;
    qint32 m_lastError = NoError;
    std::vector<VideoFrameRecord> m_video;
    std::vector<AudioBlockRecord> m_audio;
};

} // namespace vantor
