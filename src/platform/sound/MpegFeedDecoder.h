#pragma once
// MPEG audio decoded from bytes as they come (an SWF sound stream's blocks,
// or a whole event sound at once), through mpg123's feed interface. The
// output is interleaved signed 16-bit frames; the rate and channels are the
// first frame's.
#include <QByteArray>
#include <QVector>
#include <memory>

namespace vantor::sound {

class MpegFeedDecoder {
public:
    MpegFeedDecoder();
    ~MpegFeedDecoder();
    MpegFeedDecoder(const MpegFeedDecoder &) = delete;
    MpegFeedDecoder &operator=(const MpegFeedDecoder &) = delete;

    // Decodes what bytes complete, appending its frames to out. False when
    // the decoder cannot go on (out of memory, a format that changes midway).
    bool feed(const QByteArray &bytes, QVector<qint16> &out);
    // 0 until the first frame decoded.
    int rate() const { return m_rate; }
    int channels() const { return m_channels; }

    // A whole sound: every frame the bytes hold.
    static bool decodeAll(const QByteArray &bytes, QVector<qint16> &out, int *rate, int *channels);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    int m_rate = 0;
    int m_channels = 0;
};

} // namespace vantor::sound
