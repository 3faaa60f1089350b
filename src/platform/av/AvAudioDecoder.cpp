/*
 * Opens one libavcodec decoder and turns its packets into interleaved 16-bit samples. The
 * constructor sets up the context, frame and packet, and a null context is the single sign of
 * failure that isOpen and decode go by. decode hands the packet over through sendPacket, then
 * takes out frames until the library wants more input, converting each sample with sampleAt. The
 * frame and packet are reused from call to call, so one decoder must not be used from two threads
 * at once.
 */
#include "platform/av/AvAudioDecoder.h"

#include "platform/av/AvCodecCalls.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cmath>

namespace vantor::av {

namespace {

// One decoded packet may not grow the output past this (ten minutes of 44.1 kHz stereo).
constexpr qint64 MaxDecodedSamples = qint64(44100) * 2 * 600;

AVCodecID codecId(AudioCodec c)
{
    switch (c) {
    case AudioCodec::SwfAdpcm: return AV_CODEC_ID_ADPCM_SWF;
    case AudioCodec::Nellymoser: return AV_CODEC_ID_NELLYMOSER;
    case AudioCodec::Speex: return AV_CODEC_ID_SPEEX;
    }
    return AV_CODEC_ID_NONE;
}

qint16 fromFloat(float f)
{
    // Clamping comes first so that loud samples saturate instead of wrapping: 1.5 gives 32767 and
    // -1.0 gives -32767.
    const float v = std::clamp(f, -1.0f, 1.0f) * 32767.0f;
    return qint16(std::lrint(v));
}

// Sample i of channel c of a frame in any of the formats these decoders give.
qint16 sampleAt(const AVFrame *f, int c, int i, int channels)
{
    // A planar format keeps each channel in its own plane, indexed by i alone; a packed one has
    // all in plane 0. In packed stereo, sample 3 of channel 1 is at 3 * 2 + 1 = 7.
    const auto fmt = AVSampleFormat(f->format);
    const bool planar = av_sample_fmt_is_planar(fmt);
    const int plane = planar ? c : 0;
    const int index = planar ? i : i * channels + c;
    const uint8_t *p = f->extended_data[plane];
    switch (av_get_packed_sample_fmt(fmt)) {
    case AV_SAMPLE_FMT_S16: return reinterpret_cast<const qint16 *>(p)[index];
    case AV_SAMPLE_FMT_S32: return qint16(reinterpret_cast<const qint32 *>(p)[index] >> 16);
    case AV_SAMPLE_FMT_FLT: return fromFloat(reinterpret_cast<const float *>(p)[index]);
    case AV_SAMPLE_FMT_DBL: return fromFloat(float(reinterpret_cast<const double *>(p)[index]));
    // Unsigned 8-bit sound is centred on 128: 128 becomes 0, 0 becomes -32768 and 255 becomes
    // 32512.
    case AV_SAMPLE_FMT_U8: return qint16((int(p[index]) - 128) << 8);
    default: return 0;
    }
}

} // namespace

struct AvAudioDecoder::Impl {
    AVCodecContext *ctx = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    ~Impl()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&ctx);
    }
};

AvAudioDecoder::AvAudioDecoder(AudioCodec codec, int rate, int channels)
    : d(std::make_unique<Impl>()), m_channels(std::clamp(channels, 1, 2))
{
    quietLibrary();
    const AVCodec *c = avcodec_find_decoder(codecId(codec));
    if (!c || rate <= 0)
        return;
    d->ctx = avcodec_alloc_context3(c);
    if (!d->ctx)
        return;
    d->ctx->sample_rate = rate;
    av_channel_layout_default(&d->ctx->ch_layout, m_channels);
    d->ctx->thread_count = 1;
    if (avcodec_open2(d->ctx, c, nullptr) < 0) {
        avcodec_free_context(&d->ctx);
        return;
    }
    d->frame = av_frame_alloc();
    d->packet = av_packet_alloc();
    // Without a frame or packet the context goes too, so that isOpen answers false.
    if (!d->frame || !d->packet)
        avcodec_free_context(&d->ctx);
}

AvAudioDecoder::~AvAudioDecoder() = default;

bool AvAudioDecoder::isOpen() const
{
    return d->ctx != nullptr;
}

bool AvAudioDecoder::decode(const QByteArray &data, QVector<qint16> &out)
{
    if (!d->ctx || data.isEmpty())
        return false;
    if (!sendPacket(d->ctx, d->packet, data))
        return false;
    bool ok = true;
    for (;;) {
        const int r = avcodec_receive_frame(d->ctx, d->frame);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            break;
        if (r < 0) {
            ok = false;
            break;
        }
        // The frame's own channel count may differ from m_channels, so it is read anew for each
        // frame.
        const int have = d->frame->ch_layout.nb_channels;
        const qint64 n = d->frame->nb_samples;
        // The limit counts what the caller already had in out, and is tested before the resize so
        // that a refused frame adds nothing.
        if (have < 1 || qint64(out.size()) + n * m_channels > MaxDecodedSamples) {
            av_frame_unref(d->frame);
            ok = false;
            break;
        }
        const qsizetype at = out.size();
        out.resize(at + qsizetype(n) * m_channels);
        // A mono frame fills both output channels, as min(1, 0) picks channel 0 again; of a stereo
        // frame a mono output keeps just the first channel.
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < m_channels; ++c)
                out[at + qsizetype(i) * m_channels + c] = sampleAt(d->frame, std::min(c, have - 1), i, have);
        av_frame_unref(d->frame);
    }
    return ok;
}

} // namespace vantor::av
