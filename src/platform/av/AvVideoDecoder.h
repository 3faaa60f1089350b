#pragma once
// Video codecs of SWF movies decoded by FFmpeg's libavcodec: Sorenson H.263,
// Screen Video (1 and 2) and On2 VP6 (with an alpha plane for VP6A). Frames
// go in one by one, in stream order; each comes out as a picture.
#include <QByteArray>
#include <QImage>
#include <memory>

namespace vantor::av {

enum class VideoCodec { SorensonH263, ScreenVideo, Vp6, Vp6Alpha, ScreenVideo2 };

class AvVideoDecoder {
public:
    // deblock false turns the codec's own loop filter off.
    AvVideoDecoder(VideoCodec codec, bool deblock);
    ~AvVideoDecoder();
    AvVideoDecoder(const AvVideoDecoder &) = delete;
    AvVideoDecoder &operator=(const AvVideoDecoder &) = delete;

    bool isOpen() const;
    // Decodes one frame: its picture (ARGB32 premultiplied; an alpha plane's
    // colours are taken as multiplied by it already), or a null image for
    // damaged data. keyFrame tells whether it stood on its own.
    QImage decode(const QByteArray &packet, bool *keyFrame = nullptr);
    // Forgets the frames before, for decoding anew from a key frame.
    void reset();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vantor::av
