#include "player/SwfSoundDecoder.h"

#include "platform/av/AvAudioDecoder.h"
#include "platform/sound/MpegFeedDecoder.h"

#include <QtEndian>

namespace vantor {

namespace {
// MP3 stream blocks start with a 16-bit sample count and 16-bit seek samples.
constexpr int Mp3BlockHeader = 4;
} // namespace

std::shared_ptr<const SwfPcm> SwfSoundChar::pcm() const
{
    if (!m_tried) {
        m_tried = true;
        m_pcm = SwfSoundDecoder::decodeSound(*this);
    }
    return m_pcm;
}

SwfSoundDecoder::SwfSoundDecoder(const SwfSoundFormat &format) : m_format(format)
{
    switch (format.coding) {
    case SWFSoundCoding::Mp3:
        m_mpeg = std::make_unique<sound::MpegFeedDecoder>();
        break;
    case SWFSoundCoding::Adpcm:
        m_av = std::make_unique<av::AvAudioDecoder>(av::AudioCodec::SwfAdpcm, format.rate, format.channels());
        break;
    case SWFSoundCoding::Nellymoser16k:
    case SWFSoundCoding::Nellymoser8k:
    case SWFSoundCoding::Nellymoser:
        m_av = std::make_unique<av::AvAudioDecoder>(av::AudioCodec::Nellymoser, format.rate, 1);
        break;
    case SWFSoundCoding::Speex:
        m_av = std::make_unique<av::AvAudioDecoder>(av::AudioCodec::Speex, format.rate, 1);
        break;
    default:
        break;
    }
}

SwfSoundDecoder::~SwfSoundDecoder() = default;

bool SwfSoundDecoder::decode(const QByteArray &data, SwfPcm &out)
{
    out.channels = m_format.channels();
    out.rate = m_format.rate;
    switch (m_format.coding) {
    case SWFSoundCoding::NativePcm:
    case SWFSoundCoding::LittleEndianPcm: {
        // Native order is the little-endian order of the machines these movies were made on.
        if (m_format.is16Bit) {
            const qsizetype n = data.size() / 2;
            const qsizetype at = out.samples.size();
            out.samples.resize(at + n - n % out.channels);
            for (qsizetype i = 0; i < out.samples.size() - at; ++i)
                out.samples[at + i] = qFromLittleEndian<qint16>(data.constData() + 2 * i);
        } else {
            const qsizetype n = data.size() - data.size() % out.channels;
            const qsizetype at = out.samples.size();
            out.samples.resize(at + n);
            for (qsizetype i = 0; i < n; ++i)
                out.samples[at + i] = qint16((int(quint8(data[i])) - 128) << 8);
        }
        return true;
    }
    case SWFSoundCoding::Mp3: {
        const bool ok = m_mpeg->feed(data, out.samples);
        if (m_mpeg->rate() > 0) { // the frames know better than the tag
            out.rate = m_mpeg->rate();
            out.channels = m_mpeg->channels();
        }
        return ok;
    }
    default:
        if (!m_av || !m_av->isOpen())
            return false;
        out.channels = m_av->channels();
        return m_av->decode(data, out.samples);
    }
}

bool SwfSoundDecoder::decodeBlock(const QByteArray &block, SwfPcm &out)
{
    if (m_format.coding == SWFSoundCoding::Mp3)
        return block.size() > Mp3BlockHeader && decode(block.mid(Mp3BlockHeader), out);
    return decode(block, out);
}

std::shared_ptr<const SwfPcm> SwfSoundDecoder::decodeSound(const SwfSoundChar &s)
{
    auto pcm = std::make_shared<SwfPcm>();
    SwfSoundDecoder d(s.format);
    d.decode(s.data, *pcm);
    // An MP3 that ends inside a frame still gives the frames before.
    if (pcm->frames() == 0 || pcm->rate <= 0)
        return nullptr;
    return pcm;
}

} // namespace vantor
