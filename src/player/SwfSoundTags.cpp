/*
 * Decodes the bodies of sound and video tags into the player's own records. Fields are read
 * strictly in stored order, since each read moves the shared reader on. Sounds and stream heads
 * take their format from one packed byte through SwfSoundFormat::fromByte, and the coding found
 * there decides whether an MP3 field follows.
 */
#include "player/SwfSoundTags.h"

#include "player/SwfVideoFrames.h"

namespace vantor {

namespace {
constexpr int RateOfCode[4] = {5512, 11025, 22050, 44100};
constexpr int MaxEnvelopePoints = 255;
} // namespace

// From the top bit down the byte holds four bits of coding, two of rate, one of sample size and
// one of channels: 0x2F gives coding 2, 44100 Hz, 16 bits and stereo.
SwfSoundFormat SwfSoundFormat::fromByte(quint8 b)
{
    SwfSoundFormat f;
    f.coding = b >> 4;
    f.rate = RateOfCode[(b >> 2) & 3];
    f.is16Bit = b & 2;
    f.stereo = b & 1;
    using C = SWFSoundCoding;
    // The coding itself fixes the rate here, so this must come after the table lookup it
    // overrides.
    if (f.coding == C::Nellymoser16k || f.coding == C::Speex)
        f.rate = 16000;
    else if (f.coding == C::Nellymoser8k)
        f.rate = 8000;
    if (f.coding == C::Nellymoser16k || f.coding == C::Nellymoser8k || f.coding == C::Nellymoser || f.coding == C::Speex)
        f.stereo = false; // these codecs carry one channel
    return f;
}

namespace swfsound {

std::shared_ptr<SwfSoundChar> readDefineSound(SWFBitReader &t)
{
    auto s = std::make_shared<SwfSoundChar>();
    s->id = t.u16();
    s->format = SwfSoundFormat::fromByte(t.u8());
    s->sampleCount = t.u32();
    // The two bytes must be consumed all the same, or they would end up at the head of the sound
    // data.
    if (s->format.coding == SWFSoundCoding::Mp3)
        t.s16(); // seek samples: the encoder's delay, which players do not skip
    s->data = t.rest();
    if (s->data.isEmpty())
        t.fail("a sound without data");
    return s;
}

std::shared_ptr<SwfStartSound> readStartSound(SWFBitReader &t, bool named)
{
    auto s = std::make_shared<SwfStartSound>();
    if (named)
        s->className = t.string();
    else
        s->soundId = t.u16();
    // The optional fields follow in the order in point, out point, loops, envelope, whatever the
    // order of their bits: flags of 0x05 mean a four-byte in point, then a two-byte loop count.
    const quint8 flags = t.u8();
    s->syncStop = flags & 0x20;
    s->syncNoMultiple = flags & 0x10;
    const bool hasEnvelope = flags & 0x08, hasLoops = flags & 0x04;
    s->hasOutPoint = flags & 0x02;
    s->hasInPoint = flags & 0x01;
    if (s->hasInPoint)
        s->inPoint = t.u32();
    if (s->hasOutPoint)
        s->outPoint = t.u32();
    if (hasLoops)
        s->loops = t.u16();
    if (hasEnvelope) {
        const int n = t.u8();
        for (int i = 0; i < n && i < MaxEnvelopePoints; ++i) {
            SwfEnvelopePoint p;
            p.pos44 = t.u32();
            p.left = t.u16();
            p.right = t.u16();
            s->envelope.push_back(p);
        }
    }
    return s;
}

std::shared_ptr<SwfSoundStream> readStreamHead(SWFBitReader &t)
{
    auto s = std::make_shared<SwfSoundStream>();
    t.u8(); // the rate the player would like to play at: players mix at their own
    s->format = SwfSoundFormat::fromByte(t.u8());
    s->samplesPerFrame = t.u16();
    // A head that ends early keeps the default latency instead of failing.
    if (s->format.coding == SWFSoundCoding::Mp3 && t.remaining() >= 2)
        s->latencySeek = t.s16();
    return s;
}

std::shared_ptr<SwfVideoChar> readVideoStream(SWFBitReader &t)
{
    auto v = std::make_shared<SwfVideoChar>();
    v->id = t.u16();
    t.u16(); // frames: the VideoFrame tags say which there are
    v->width = t.u16();
    v->height = t.u16();
    // The last two bytes may be absent, which leaves the defaults standing. Flags of 0x03 give
    // deblocking 1 with smoothing on.
    if (t.remaining() >= 2) {
        const quint8 flags = t.u8();
        v->deblocking = (flags >> 1) & 7;
        v->smoothing = flags & 1;
        v->codec = t.u8();
    }
    // Built last because it needs the codec and deblocking read above; only a deblocking of 1
    // passes false.
    v->frames = std::make_shared<SwfVideoFrames>(v->codec, v->deblocking != 1);
    return v;
}

} // namespace swfsound
} // namespace vantor
