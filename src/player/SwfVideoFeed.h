#pragma once
// The video of an FLV file a NetStream plays: its video tags by time, and
// the picture shown at the stream's time. A picture depends on the frames
// before it back to a key frame, so the decoder goes forward from the frame
// shown last, or starts again at the key frame at or before the one asked.
#include <QByteArray>
#include <QImage>
#include <memory>
#include <vector>

namespace vantor {

namespace av {
class AvVideoDecoder;
}

class SwfVideoFeed {
public:
    // FLV's codec numbers this player decodes (those of embedded video too).
    enum Codec { SorensonH263 = 2, ScreenVideo = 3, Vp6 = 4, Vp6Alpha = 5, ScreenVideo2 = 6 };

    SwfVideoFeed();
    ~SwfVideoFeed();

    // Shows the video tags of an FLV file from its start, in place of what
    // it showed (none for what is no FLV, or holds no video this player
    // decodes).
    void setFlv(const QByteArray &data);
    // Shows nothing (a closed stream).
    void clear();
    bool isEmpty() const { return m_frames.empty(); }
    int frameCount() const { return int(m_frames.size()); }

    // The stream's time in ms: the frame shown is the last at or before it.
    void setTime(double ms) { m_time = ms; }
    double time() const { return m_time; }
    // The time (ms) of the last key frame at or before a time (back true) or
    // of the first at or after it; -1 when there is none that way.
    double keyFrameToward(double ms, bool back) const;
    // The number of the frame shown at the stream's time; -1 before the first.
    int frameAt() const;
    // The picture at the stream's time, cropped as the stream asks; null
    // before the first frame or when the codec cannot decode it. deblock
    // false turns the codec's loop filter off.
    QImage picture(bool deblock = true) const;

private:
    struct Frame {
        double time;
        int codec;
        bool key;
        int cropRight, cropBottom; // pixels VP6 asks to be cut off the coded picture
        QByteArray packet;
    };
    bool decodeTo(int index, bool deblock) const;

    std::vector<Frame> m_frames;
    double m_time = 0;
    mutable std::unique_ptr<av::AvVideoDecoder> m_decoder;
    mutable bool m_deblock = true;
    mutable int m_at = -1; // frame last decoded, -1 before the first
    mutable QImage m_picture;
};

} // namespace vantor
