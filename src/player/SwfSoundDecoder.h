#pragma once
// Turns coded sound data into samples: uncompressed PCM here, MP3 through
// mpg123, ADPCM, Nellymoser and Speex through libavcodec. One decoder
// serves one sound or one run of a stream, whose blocks follow each other
// (an MP3 frame may lean on the one before).
#include "player/SwfSound.h"

#include <memory>

namespace vantor {

namespace av {
class AvAudioDecoder;
}
namespace sound {
class MpegFeedDecoder;
}

class SwfSoundDecoder {
public:
    explicit SwfSoundDecoder(const SwfSoundFormat &format);
    ~SwfSoundDecoder();
    SwfSoundDecoder(const SwfSoundDecoder &) = delete;
    SwfSoundDecoder &operator=(const SwfSoundDecoder &) = delete;

    // Appends the frames of one piece of data (a whole event sound or a
    // stream block) to out. False when the piece is damaged or the coding
    // is one we cannot decode; what decoded stays appended.
    bool decode(const QByteArray &data, SwfPcm &out);
    // A stream block: for MP3 the sample count and seek samples come first.
    bool decodeBlock(const QByteArray &block, SwfPcm &out);

    // A whole event sound, or null when nothing of it decodes.
    static std::shared_ptr<const SwfPcm> decodeSound(const SwfSoundChar &s);

private:
    SwfSoundFormat m_format;
    std::unique_ptr<sound::MpegFeedDecoder> m_mpeg;
    std::unique_ptr<av::AvAudioDecoder> m_av;
};

} // namespace vantor
