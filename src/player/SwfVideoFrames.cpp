#include "player/SwfVideoFrames.h"

#include "platform/av/AvVideoDecoder.h"

namespace vantor {

namespace {

bool codecOf(int codec, av::VideoCodec *out)
{
    switch (codec) {
    case 2: *out = av::VideoCodec::SorensonH263; return true;
    case 3: *out = av::VideoCodec::ScreenVideo; return true;
    case 4: *out = av::VideoCodec::Vp6; return true;
    case 5: *out = av::VideoCodec::Vp6Alpha; return true;
    case 6: *out = av::VideoCodec::ScreenVideo2; return true;
    default: return false;
    }
}

} // namespace

SwfVideoFrames::SwfVideoFrames(int codec, bool deblock) : m_codec(codec), m_deblock(deblock) {}

SwfVideoFrames::~SwfVideoFrames() = default;

void SwfVideoFrames::add(int frameNum, const QByteArray &data)
{
    m_packets.emplace(frameNum, data);
}

QImage SwfVideoFrames::picture(int frameNum) const
{
    auto it = m_packets.upper_bound(frameNum);
    if (it == m_packets.begin())
        return {};
    const int want = std::prev(it)->first;
    if (want != m_at && !decodeTo(want))
        return {};
    return m_picture;
}

bool SwfVideoFrames::decodeTo(int frameNum) const
{
    av::VideoCodec codec;
    if (!codecOf(m_codec, &codec))
        return false;
    // Forward from the frame shown last when nothing lies between that a key
    // frame would skip; else anew from the last key frame known before it
    // (the first frame of all is one).
    int from = m_packets.begin()->first;
    for (int k : m_keys)
        if (k <= frameNum && k > from)
            from = k;
    const bool forward = m_decoder && m_at >= 0 && m_at < frameNum && m_at >= from;
    if (!forward) {
        m_decoder = std::make_unique<av::AvVideoDecoder>(codec, m_deblock);
        m_at = -1;
        m_picture = QImage();
        if (!m_decoder->isOpen())
            return false;
    }
    for (auto it = forward ? m_packets.upper_bound(m_at) : m_packets.lower_bound(from);
         it != m_packets.end() && it->first <= frameNum; ++it) {
        bool key = false;
        const QImage img = m_decoder->decode(it->second, &key);
        m_at = it->first;
        if (key)
            m_keys.insert(it->first);
        if (!img.isNull())
            m_picture = img; // a damaged frame leaves the picture before it
    }
    return !m_picture.isNull();
}

} // namespace vantor
