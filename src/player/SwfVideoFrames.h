#pragma once
// The frames of one embedded video (the VideoFrame tags of a
// DefineVideoStream) and their pictures. A picture depends on the frames
// before it back to a key frame, so the decoder goes forward from the frame
// it showed last, or starts again at a key frame before the one asked for.
#include <QByteArray>
#include <QImage>
#include <QSet>
#include <map>
#include <memory>

namespace vantor {

namespace av {
class AvVideoDecoder;
}

class SwfVideoFrames {
public:
    SwfVideoFrames(int codec, bool deblock);
    ~SwfVideoFrames();

    // A VideoFrame tag's data; the first one of a number holds.
    void add(int frameNum, const QByteArray &data);
    bool isEmpty() const { return m_packets.empty(); }
    // The picture of a frame: of the last frame at or before it that the
    // movie holds; null when there is none or the codec cannot decode it.
    QImage picture(int frameNum) const;

private:
    bool decodeTo(int frameNum) const;

    int m_codec;
    bool m_deblock;
    std::map<int, QByteArray> m_packets;
    mutable std::unique_ptr<av::AvVideoDecoder> m_decoder;
    mutable int m_at = -1; // frame last decoded, -1 before the first
    mutable QImage m_picture;
    mutable QSet<int> m_keys; // frames found to be key frames
};

} // namespace vantor
