/*
 * Decodes video packets with libavcodec and converts the frames to premultiplied QImages with
 * libswscale. Impl owns the library objects: open builds them, close frees them and leaves the
 * pointers null, and a null ctx means the decoder is not open. decode sends one packet, drains the
 * frames it yields and passes each through picture. The codec context keeps the reference frames
 * between calls, which is why packets must come in stream order and why reset flushes it.
 */
#include "platform/av/AvVideoDecoder.h"

#include "platform/av/AvCodecCalls.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}


namespace vantor::av {

namespace {

// Pictures larger than this on a side are refused (SWF video sizes are 16-bit).
constexpr int MaxSide = 4096;

AVCodecID codecId(VideoCodec c)
{
    switch (c) {
    case VideoCodec::SorensonH263: return AV_CODEC_ID_FLV1;
    case VideoCodec::ScreenVideo: return AV_CODEC_ID_FLASHSV;
    case VideoCodec::Vp6: return AV_CODEC_ID_VP6F;
    case VideoCodec::Vp6Alpha: return AV_CODEC_ID_VP6A;
    case VideoCodec::ScreenVideo2: return AV_CODEC_ID_FLASHSV2;
    }
    // No decoder exists for this id, so open then fails on a null codec.
    return AV_CODEC_ID_NONE;
}

} // namespace

struct AvVideoDecoder::Impl {
    const AVCodec *codec = nullptr;
    bool deblock = true;
    AVCodecContext *ctx = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    SwsContext *sws = nullptr;

    bool open()
    {
        close();
        if (!codec)
            return false;
        ctx = avcodec_alloc_context3(codec);
        if (!ctx)
            return false;
        ctx->thread_count = 1; // no frame threads: each frame comes out as it goes in
        // Has to be set before avcodec_open2, along with the thread count, so that the codec
        // starts out with it.
        if (!deblock)
            ctx->skip_loop_filter = AVDISCARD_ALL;
        if (avcodec_open2(ctx, codec, nullptr) < 0) {
            avcodec_free_context(&ctx);
            return false;
        }
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (!frame || !packet) {
            close();
            return false;
        }
        return true;
    }
    void close()
    {
        // sws_freeContext takes the pointer by value, so it is cleared by hand; the other calls
        // null theirs. This lets open, its failure path and the destructor each call close in any
        // state.
        sws_freeContext(sws);
        sws = nullptr;
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&ctx);
    }
    ~Impl() { close(); }

    QImage picture()
    {
        const int w = frame->width, h = frame->height;
        if (w <= 0 || h <= 0 || w > MaxSide || h > MaxSide)
            return {};
        QImage img(w, h, QImage::Format_ARGB32);
        if (img.isNull())
            return {};
        // BGRA in memory is Qt's ARGB32 on a little-endian machine; the
        // same conversion as ffmpeg's own (no scaling, its default filter).
        sws = sws_getCachedContext(sws, w, h, AVPixelFormat(frame->format), w, h,
                                   Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB, SWS_BICUBIC,
                                   nullptr, nullptr, nullptr);
        // The cached context is kept while size and pixel format stay the same and replaced when
        // either changes, so a stream may change its size midway.
        if (!sws)
            return {};
        uint8_t *dst[4] = {img.bits(), nullptr, nullptr, nullptr};
        // Qt may pad its lines, so the stride comes from the image and not from w * 4.
        int dstStride[4] = {int(img.bytesPerLine()), 0, 0, 0};
        sws_scale(sws, frame->data, frame->linesize, 0, h, dst, dstStride);
        const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
        if (!desc || !(desc->flags & AV_PIX_FMT_FLAG_ALPHA)) // pictures without an alpha plane come out opaque
            return std::move(img).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Flash Player takes a VP6 picture's colours as already multiplied
        // by its alpha plane, each channel no more than the alpha.
        for (int y = 0; y < h; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int a = qAlpha(line[x]);
                // With alpha 100, a colour of (200, 50, 100) becomes (100, 50, 100). The cap keeps
                // the premultiplied format's rule that no channel exceeds alpha.
                line[x] = qRgba(qMin(qRed(line[x]), a), qMin(qGreen(line[x]), a), qMin(qBlue(line[x]), a), a);
            }
        }
        // Changes the format label and leaves the pixels alone; convertToFormat would multiply the
        // colours by alpha a second time.
        img.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        return img;
    }
};

AvVideoDecoder::AvVideoDecoder(VideoCodec codec, bool deblock) : d(std::make_unique<Impl>())
{
    quietLibrary();
    d->codec = avcodec_find_decoder(codecId(codec));
    d->deblock = deblock;
    // The result is not needed here, since a failed open leaves ctx null for isOpen to see.
    d->open();
}

AvVideoDecoder::~AvVideoDecoder() = default;

bool AvVideoDecoder::isOpen() const
{
    return d->ctx != nullptr;
}

void AvVideoDecoder::reset()
{
    if (d->ctx)
        avcodec_flush_buffers(d->ctx);
}

QImage AvVideoDecoder::decode(const QByteArray &data, bool *keyFrame)
{
    if (keyFrame)
        *keyFrame = false;
    if (!d->ctx || data.isEmpty())
        return {};
    if (!sendPacket(d->ctx, d->packet, data))
        return {};
    QImage out;
    for (;;) {
        const int r = avcodec_receive_frame(d->ctx, d->frame);
        // Ends both on a wish for more input and on an error; a picture already taken out is still
        // returned.
        if (r < 0)
            break;
        if (keyFrame)
            *keyFrame = d->frame->key_frame || d->frame->pict_type == AV_PICTURE_TYPE_I;
        // Should a packet yield several frames, the last one wins, for the picture and for
        // keyFrame alike.
        out = d->picture();
        av_frame_unref(d->frame);
    }
    return out;
}

} // namespace vantor::av
