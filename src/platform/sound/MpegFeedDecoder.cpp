#include "platform/sound/MpegFeedDecoder.h"

#include <mpg123.h>

#include <mutex>

namespace vantor::sound {

namespace {
// Output grows by at most this much per call to the decoder.
constexpr size_t OutChunkBytes = 64 * 1024;
// A feed may not grow the output past this (ten minutes of 44.1 kHz stereo).
constexpr qsizetype MaxSamples = qsizetype(44100) * 2 * 600;
} // namespace

struct MpegFeedDecoder::Impl {
    mpg123_handle *h = nullptr;
    ~Impl()
    {
        if (h) {
            mpg123_close(h);
            mpg123_delete(h);
        }
    }
};

MpegFeedDecoder::MpegFeedDecoder() : d(std::make_unique<Impl>())
{
    static std::once_flag init;
    std::call_once(init, [] { mpg123_init(); });
    int err = MPG123_OK;
    d->h = mpg123_new(nullptr, &err);
    if (!d->h)
        return;
    mpg123_param(d->h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_param(d->h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_format_none(d->h);
    const long *rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(d->h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(d->h) != MPG123_OK) {
        mpg123_delete(d->h);
        d->h = nullptr;
    }
}

MpegFeedDecoder::~MpegFeedDecoder() = default;

bool MpegFeedDecoder::feed(const QByteArray &bytes, QVector<qint16> &out)
{
    if (!d->h)
        return false;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    size_t inSize = size_t(bytes.size());
    for (;;) {
        const qsizetype at = out.size();
        if (at + qsizetype(OutChunkBytes / 2) > MaxSamples)
            return false;
        out.resize(at + qsizetype(OutChunkBytes / 2));
        size_t done = 0;
        const int r = mpg123_decode(d->h, in, inSize, reinterpret_cast<unsigned char *>(out.data() + at),
                                    OutChunkBytes, &done);
        in = nullptr;
        inSize = 0;
        out.resize(at + qsizetype(done / 2));
        if (r == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(d->h, &rate, &channels, &encoding);
            if (m_rate && (rate != m_rate || channels != m_channels))
                return false;
            m_rate = int(rate);
            m_channels = channels;
            continue;
        }
        if (r == MPG123_OK)
            continue;
        return r == MPG123_NEED_MORE || r == MPG123_DONE;
    }
}

bool MpegFeedDecoder::decodeAll(const QByteArray &bytes, QVector<qint16> &out, int *rate, int *channels)
{
    MpegFeedDecoder dec;
    const bool ok = dec.feed(bytes, out);
    if (rate)
        *rate = dec.rate();
    if (channels)
        *channels = dec.channels();
    return ok && dec.rate() > 0;
}

} // namespace vantor::sound
