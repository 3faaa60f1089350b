/*
 * Collects the video packets of an FLV stream in time order and decodes the picture due at the
 * current time. setFlv fills the list, frameAt picks the frame for m_time, and picture has
 * decodeTo bring the decoder there. The decoder, its deblock setting, m_at and m_picture describe
 * one decoding position and must change together, even though const methods move it.
 */
#include "player/SwfVideoFeed.h"

#include "platform/av/AvVideoDecoder.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

constexpr int FlvHeaderMinimum = 9, TagHeader = 11, PreviousTagSize = 4;
constexpr int VideoTag = 9, TagTypeMask = 0x1F;
constexpr int KeyFrameType = 1, InfoFrameType = 5;

bool codecOf(int codec, av::VideoCodec *out)
{
    switch (codec) {
    case SwfVideoFeed::SorensonH263: *out = av::VideoCodec::SorensonH263; return true;
    case SwfVideoFeed::ScreenVideo: *out = av::VideoCodec::ScreenVideo; return true;
    case SwfVideoFeed::Vp6: *out = av::VideoCodec::Vp6; return true;
    case SwfVideoFeed::Vp6Alpha: *out = av::VideoCodec::Vp6Alpha; return true;
    case SwfVideoFeed::ScreenVideo2: *out = av::VideoCodec::ScreenVideo2; return true;
    default: return false;
    }
}

} // namespace

SwfVideoFeed::SwfVideoFeed() = default;
SwfVideoFeed::~SwfVideoFeed() = default;

void SwfVideoFeed::clear()
{
    m_frames.clear();
    m_decoder.reset();
    m_at = -1;
    m_picture = QImage();
    m_time = 0;
}

void SwfVideoFeed::setFlv(const QByteArray &data)
{
    clear();
    if (data.size() < FlvHeaderMinimum || !data.startsWith("FLV"))
        return;
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    // The header gives its own length at byte 5, and a four-byte size field follows it: a header
    // of 9 bytes puts the first tag at 13.
    qint64 at = qint64(qFromBigEndian<quint32>(p + 5)) + PreviousTagSize;
    int streamCodec = 0; // the first video tag's codec holds for the stream
    while (at >= 0 && at + TagHeader <= size) {
        const int type = p[at] & TagTypeMask;
        const qint64 length = (qint64(p[at + 1]) << 16) | (p[at + 2] << 8) | p[at + 3];
        // The top eight bits come last: bytes 4 to 7 of 00 03 E8 00 make 1000 ms.
        const quint32 time = (quint32(p[at + 7]) << 24) | (quint32(p[at + 4]) << 16) | (p[at + 5] << 8) | p[at + 6];
        const qint64 body = at + TagHeader;
        // Moves on before the checks, so a skipped tag cannot stall the loop.
        at = body + length + PreviousTagSize;
        if (type != VideoTag || length < 1 || body + length > size)
            continue;
        const int frameType = p[body] >> 4, codec = p[body] & 0x0F;
        if (frameType == InfoFrameType)
            continue;
        av::VideoCodec known;
        // decodeTo opens one decoder, by the first frame's codec, so frames in another codec are
        // left out.
        if (!codecOf(codec, &known) || (streamCodec && codec != streamCodec))
            continue;
        streamCodec = codec;
        Frame f{double(time), codec, frameType == KeyFrameType, 0, 0, {}};
        qint64 from = body + 1;
        if (codec == Vp6 || codec == Vp6Alpha) {
            // One byte first: how far the picture falls short of its macroblocks.
            if (length < 2)
                continue;
            // A byte of 0x48 crops 4 columns on the right and 8 rows at the bottom.
            f.cropRight = p[from] >> 4;
            f.cropBottom = p[from] & 0x0F;
            ++from;
        }
        f.packet = data.mid(from, body + length - from);
        m_frames.push_back(std::move(f));
    }
    // Frames with equal times keep their stream order, which decoding depends on; the searches
    // below need the list sorted.
    std::stable_sort(m_frames.begin(), m_frames.end(),
                     [](const Frame &a, const Frame &b) { return a.time < b.time; });
}

double SwfVideoFeed::keyFrameToward(double ms, bool back) const
{
    // With key frames at 0, 2000 and 4000, a time of 2500 gives 2000 going back and 4000 going
    // forward; -1 means there is none.
    double found = -1;
    for (const Frame &f : m_frames) {
        if (!f.key)
            continue;
        if (back && f.time <= ms)
            found = f.time;
        else if (!back && f.time >= ms)
            return f.time;
    }
    return found;
}

int SwfVideoFeed::frameAt() const
{
    // With frames at 0, 40 and 80, a time of 50 gives index 1. A time before the first frame gives
    // -1.
    auto it = std::upper_bound(m_frames.begin(), m_frames.end(), m_time,
                               [](double t, const Frame &f) { return t < f.time; });
    return int(it - m_frames.begin()) - 1;
}

QImage SwfVideoFeed::picture(bool deblock) const
{
    const int want = frameAt();
    if (want < 0)
        return {};
    if ((want != m_at || deblock != m_deblock) && !decodeTo(want, deblock))
        return {};
    return m_picture;
}

bool SwfVideoFeed::decodeTo(int index, bool deblock) const
{
    av::VideoCodec codec;
    if (!codecOf(m_frames.front().codec, &codec))
        return false;
    // Forward from the frame shown last unless a key frame lies between;
    // else anew from the last key frame at or before (the first of all
    // stands for one).
    int from = 0;
    for (int i = index; i > 0; --i)
        if (m_frames[i].key) {
            from = i;
            break;
        }
    // With the decoder at 5 and no later key frame, asking for 8 decodes 6 to 8. A key frame at 7
    // starts a new decoder there, and going back always does.
    const bool forward = m_decoder && deblock == m_deblock && m_at >= from && m_at < index;
    if (!forward) {
        m_decoder = std::make_unique<av::AvVideoDecoder>(codec, deblock);
        m_deblock = deblock;
        m_at = -1;
        m_picture = QImage();
        if (!m_decoder->isOpen())
            return false;
    }
    for (int i = forward ? m_at + 1 : from; i <= index; ++i) {
        const Frame &f = m_frames[i];
        QImage img = m_decoder->decode(f.packet);
        // Counted even if decoding fails, so the packet is not fed to the decoder twice.
        m_at = i;
        if (img.isNull())
            continue; // a damaged frame leaves the picture before it
        if (f.cropRight || f.cropBottom)
            img = img.copy(0, 0, qMax(1, img.width() - f.cropRight), qMax(1, img.height() - f.cropBottom));
        m_picture = img;
    }
    return !m_picture.isNull();
}

} // namespace vantor
