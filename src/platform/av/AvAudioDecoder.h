#pragma once
// Sound codecs of SWF movies that FFmpeg's libavcodec decodes for us: the
// SWF flavour of ADPCM, Nellymoser Asao and Speex. Each packet comes out as
// interleaved signed 16-bit frames at the codec's own rate.
#include <QByteArray>
#include <QVector>
#include <memory>

namespace vantor::av {

enum class AudioCodec { SwfAdpcm, Nellymoser, Speex };

class AvAudioDecoder {
public:
    AvAudioDecoder(AudioCodec codec, int rate, int channels);
    ~AvAudioDecoder();
    AvAudioDecoder(const AvAudioDecoder &) = delete;
    AvAudioDecoder &operator=(const AvAudioDecoder &) = delete;

    // False when the library has no such decoder or refuses the format.
    bool isOpen() const;
    int channels() const { return m_channels; }
    // Appends the frames one packet decodes to. False when the packet is
    // damaged; what decoded before the damage stays appended.
    bool decode(const QByteArray &packet, QVector<qint16> &out);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    int m_channels;
};

} // namespace vantor::av
