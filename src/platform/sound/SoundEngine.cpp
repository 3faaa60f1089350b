#include "platform/sound/SoundEngine.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include "platform/codepage.h"
#include "platform/sound/RiffChunks.h"
#include "platform/sound/WaveFormat.h"

#include <QtEndian>
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <span>

namespace vantor::sound {

namespace {

// Sound files larger than this are refused rather than read into memory.
constexpr qint64 kMaxSoundFile = qint64(1) << 30;

const char *const kGenres[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop",
    "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game",
    "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative",
    "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial",
    "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40",
    "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave",
    "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
    "Rock & Roll", "Hard Rock"};

std::span<const std::uint8_t> spanOf(const QByteArray &b)
{
    return {reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size())};
}

// mpg123 reads the MPEG bytes from memory through these.
struct MemorySource {
    const std::uint8_t *data = nullptr;
    qint64 size = 0;
    qint64 pos = 0;
};

ssize_t memRead(void *handle, void *buffer, size_t count)
{
    auto *s = static_cast<MemorySource *>(handle);
    const qint64 n = std::min<qint64>(qint64(count), s->size - s->pos);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, s->data + s->pos, size_t(n));
    s->pos += n;
    return ssize_t(n);
}

off_t memSeek(void *handle, off_t offset, int whence)
{
    auto *s = static_cast<MemorySource *>(handle);
    qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->pos : s->size;
    const qint64 target = base + qint64(offset);
    if (target < 0 || target > s->size)
        return -1;
    s->pos = target;
    return off_t(target);
}

// One mpg123 decoder over bytes in memory, 16-bit output, no gapless trim
// (the sample count is whole frames, as the frame walkers count it).
class Mpg123 {
public:
    Mpg123() = default;
    ~Mpg123() { reset(); }
    Mpg123(const Mpg123 &) = delete;
    Mpg123 &operator=(const Mpg123 &) = delete;

    bool open(const std::uint8_t *data, qint64 size)
    {
        reset();
        static std::once_flag init;
        std::call_once(init, [] { mpg123_init(); });
        int err = MPG123_OK;
        m_handle = mpg123_new(nullptr, &err);
        if (!m_handle)
            return false;
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        mpg123_param(m_handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
        mpg123_param(m_handle, MPG123_RESYNC_LIMIT, 64 * 1024, 0);
        mpg123_format_none(m_handle);
        const long *rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        m_source = {data, size, 0};
        if (mpg123_replace_reader_handle(m_handle, memRead, memSeek, nullptr) != MPG123_OK
            || mpg123_open_handle(m_handle, &m_source) != MPG123_OK) {
            reset();
            return false;
        }
        int encoding = 0;
        if (mpg123_getformat(m_handle, &m_rate, &m_channels, &encoding) != MPG123_OK || m_rate <= 0
            || m_channels < 1 || m_channels > 2) {
            reset();
            return false;
        }
        return true;
    }

    void reset()
    {
        if (m_handle) {
            mpg123_close(m_handle);
            mpg123_delete(m_handle);
            m_handle = nullptr;
        }
    }

    mpg123_handle *handle() const { return m_handle; }
    long rate() const { return m_rate; }
    int channels() const { return m_channels; }

private:
    mpg123_handle *m_handle = nullptr;
    MemorySource m_source;
    long m_rate = 0;
    int m_channels = 0;
};

QString mpgText(const mpg123_string *s)
{
    if (!s || !s->p || s->fill == 0)
        return {};
    return QString::fromUtf8(s->p, qsizetype(qstrnlen(s->p, s->fill)));
}

QString v1Text(const char *field, size_t size)
{
    return codepage::fromAnsi(field, qsizetype(qstrnlen(field, size))).trimmed();
}

// "(17)", "(17)Rock", "17" or a name: the genre name, and the number when given.
void parseGenre(const QString &text, SoundTagInfo &tags)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('('))) {
        const qsizetype close = t.indexOf(QLatin1Char(')'));
        bool ok = false;
        const int n = t.mid(1, close - 1).toInt(&ok);
        if (close > 0 && ok) {
            tags.genreNo = n;
            const QString rest = t.mid(close + 1).trimmed();
            tags.genreName = rest.isEmpty() ? id3GenreName(n) : rest;
            return;
        }
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok) {
        tags.genreNo = n;
        tags.genreName = id3GenreName(n);
        return;
    }
    tags.genreName = t;
}

// Mixes and averages decoded frames into the work form, deterministically:
// each output sample is the truncated mean of a group of frames (and, mono,
// of their channels).
class Reducer {
public:
    Reducer(int channels, const SoundDecodeOptions &options)
        : m_in(channels), m_out(options.mono == 1 ? 1 : channels),
          m_group(1 << std::clamp(options.rateShift, 0, 2)), m_sums(size_t(m_in), 0)
    {
    }
    int outChannels() const { return m_out; }
    int group() const { return m_group; }

    void add(const qint16 *frames, qint64 count)
    {
        for (qint64 f = 0; f < count; ++f) {
            for (int c = 0; c < m_in; ++c)
                m_sums[size_t(c)] += frames[f * m_in + c];
            if (++m_filled == m_group)
                flush();
        }
    }
    // The last, partial group counts the frames it has.
    void finish()
    {
        if (m_filled > 0)
            flush();
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    void flush()
    {
        if (m_out == 1 && m_in > 1) {
            qint64 all = 0;
            for (qint64 s : m_sums)
                all += s;
            put(all / (qint64(m_filled) * m_in));
        } else {
            for (qint64 s : m_sums)
                put(s / m_filled);
        }
        std::fill(m_sums.begin(), m_sums.end(), 0);
        m_filled = 0;
    }
    void put(qint64 v)
    {
        char le[2];
        qToLittleEndian(qint16(v), le);
        m_bytes.append(le, 2);
    }

    int m_in, m_out, m_group;
    std::vector<qint64> m_sums;
    int m_filled = 0;
    QByteArray m_bytes;
};

// Length of the frame at p from its header (layer III and II of every MPEG
// version, layer I), 0 when the header measures none.
qint64 mpgFrameLength(const char *p, qint64 left)
{
    static const int kbit[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int rates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    if (left < 4)
        return 0;
    const int v = (quint8(p[1]) >> 3) & 3, l = (quint8(p[1]) >> 1) & 3;
    const int bi = quint8(p[2]) >> 4, ri = (quint8(p[2]) >> 2) & 3, pad = (quint8(p[2]) >> 1) & 1;
    if (l == 0 || bi == 0 || bi == 15 || ri == 3)
        return 0;
    const int version = v == 3 ? 0 : v == 2 ? 1 : 2, layer = 3 - l;
    const qint64 rate = rates[version][ri], br = kbit[version == 0 ? 0 : 1][layer][bi];
    if (layer == 0)
        return (br * 12000 / rate + pad) * 4;
    return br * (version == 0 || layer == 1 ? 144000 : 72000) / rate + pad;
}

QByteArray waveHeader(int channels, int rate, qint64 dataBytes)
{
    QByteArray h;
    auto le16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); h.append(b, 2); };
    auto le32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); h.append(b, 4); };
    h += "RIFF";
    le32(quint32(36 + dataBytes));
    h += "WAVEfmt ";
    le32(16);
    le16(1);
    le16(quint16(channels));
    le32(quint32(rate));
    le32(quint32(rate * channels * 2));
    le16(quint16(channels * 2));
    le16(16);
    h += "data";
    le32(quint32(dataBytes));
    return h;
}

} // namespace

QString id3GenreName(int number)
{
    if (number < 0 || number >= int(std::size(kGenres)))
        return {};
    return QString::fromLatin1(kGenres[number]);
}

struct SoundEngine::Impl {
    enum class Kind { None, Wave, Mpeg };
    QByteArray bytes;
    Kind kind = Kind::None;
    // WAVE data
    int formatTag = 0;
    int channels = 0;
    int bits = 0;
    int blockAlign = 0;
    int rate = 0;
    qint64 dataOffset = 0;
    qint64 dataSize = 0;
    // MPEG data: a window of bytes
    qint64 mpegOffset = 0;
    qint64 mpegSize = 0;
    MpegStreamInfo mpeg;
    SoundTagInfo tags;
    qint64 totalSamples = 0;
    qint64 decoded = 0;
    SoundDecodeOptions options;
    std::shared_ptr<AudioSink> sink = std::make_shared<SilentAudioSink>();
    bool started = false;

    // Forgets the file, keeping the decode options and the sink.
    void reset()
    {
        Impl fresh;
        fresh.options = options;
        fresh.sink = sink;
        *this = std::move(fresh);
    }

    bool decodeMpeg(Reducer &reducer, const std::function<void(qint64, qint64)> &progress);
    bool decodeWaveData(Reducer &reducer, const std::function<void(qint64, qint64)> &progress);
    bool measureMpeg(SoundOpenInfo &info);
};

SoundEngine::SoundEngine() : d(std::make_unique<Impl>()) {}
SoundEngine::~SoundEngine() = default;

SoundEngine &soundEngine()
{
    static SoundEngine engine;
    return engine;
}

qint32 SoundEngine::getFileType(const QString &hostPath)
{
    const FileBytes first = readRegularFileHead(hostPath, 12);
    if (!first.ok())
        return 3;
    const QByteArray &head = first.bytes;
    const QByteArray form = riffForm(spanOf(head));
    if (form.isEmpty())
        return 0;
    if (form == "RMP3")
        return 2;
    return form == "WAVE" ? 1 : 3;
}

bool SoundEngine::Impl::measureMpeg(SoundOpenInfo &info)
{
    Mpg123 dec;
    if (!dec.open(reinterpret_cast<const std::uint8_t *>(bytes.constData()) + mpegOffset, mpegSize))
        return false;
    mpg123_frameinfo fi{};
    if (mpg123_info(dec.handle(), &fi) != MPG123_OK)
        return false;
    if (mpg123_scan(dec.handle()) != MPG123_OK)
        return false;
    const off_t frames = mpg123_framelength(dec.handle());
    const off_t samples = mpg123_length(dec.handle());
    if (frames <= 0 || samples <= 0)
        return false;
    mpeg.version = fi.version == MPG123_1_0 ? 1 : fi.version == MPG123_2_0 ? 2 : 3;
    mpeg.layer = fi.layer;
    mpeg.samplesPerFrame = mpg123_spf(dec.handle());
    mpeg.vbr = fi.vbr != MPG123_CBR;
    mpeg.frameCount = qint32(std::min<qint64>(frames, std::numeric_limits<qint32>::max()));
    totalSamples = samples;

    mpg123_id3v1 *v1 = nullptr;
    mpg123_id3v2 *v2 = nullptr;
    mpg123_id3(dec.handle(), &v1, &v2);
    if (v1) {
        tags.title = v1Text(v1->title, sizeof v1->title);
        tags.artist = v1Text(v1->artist, sizeof v1->artist);
        tags.album = v1Text(v1->album, sizeof v1->album);
        tags.year = v1Text(v1->year, sizeof v1->year);
        tags.comment = v1Text(v1->comment, sizeof v1->comment);
        if (v1->genre != 255) {
            tags.genreNo = v1->genre;
            tags.genreName = id3GenreName(v1->genre);
        }
    }
    if (v2) { // ID3v2 holds over ID3v1 where it has a value
        auto take = [](QString &field, const mpg123_string *s) {
            const QString t = mpgText(s);
            if (!t.isEmpty())
                field = t;
        };
        take(tags.title, v2->title);
        take(tags.artist, v2->artist);
        take(tags.album, v2->album);
        take(tags.year, v2->year);
        take(tags.comment, v2->comment);
        const QString genre = mpgText(v2->genre);
        if (!genre.isEmpty())
            parseGenre(genre, tags);
    }

    // The encoder's tag frame (first frame, no sound in it) says "Info" for
    // constant and "Xing" for variable bit rates. A variable rate is given
    // as the mean over the bytes between the tags, as ffprobe gives it.
    const char *base = bytes.constData() + mpegOffset;
    qint64 from = 0, to = mpegSize;
    if (to >= 10 && std::memcmp(base, "ID3", 3) == 0) {
        const auto u = [&](int i) { return qint64(quint8(base[i]) & 0x7F); };
        from = std::min(to, (u(6) << 21 | u(7) << 14 | u(8) << 7 | u(9)) + 10);
    }
    if (to - from >= 128 && std::memcmp(base + to - 128, "TAG", 3) == 0)
        to -= 128;
    qint64 sync = from;
    while (sync + 1 < to && !(quint8(base[sync]) == 0xFF && (quint8(base[sync + 1]) & 0xE0) == 0xE0))
        ++sync;
    const qint64 first = mpgFrameLength(base + sync, to - sync);
    const QByteArray head = QByteArray::fromRawData(base + sync, qsizetype(std::min<qint64>(first, 64)));
    if (head.contains("Xing"))
        mpeg.vbr = true;
    else if (head.contains("Info"))
        mpeg.vbr = false;
    qint32 kbit = fi.bitrate;
    if (mpeg.vbr)
        kbit = qint32(((to - from) * 8 * dec.rate() + samples * 500) / (samples * 1000));
    info.textA = info.textB = QStringLiteral("MPEG");
    info.channels = dec.channels();
    info.bitRate = kbit;
    info.sampleRate = qint32(dec.rate());
    info.lengthSec = qint32(samples / dec.rate());
    rate = int(dec.rate());
    channels = dec.channels();
    return true;
}

bool SoundEngine::open(const QString &hostPath, SoundOpenInfo &info)
{
    close();
    d->reset();
    d->bytes = readRegularFile(hostPath, kMaxSoundFile).bytes;
    if (d->bytes.isEmpty())
        return false;
    const auto all = spanOf(d->bytes);
    const QByteArray form = riffForm(all);
    SoundOpenInfo result;
    bool ok = false;
    if (form.isEmpty()) {
        d->mpegOffset = 0;
        d->mpegSize = d->bytes.size();
        ok = d->measureMpeg(result);
    } else if (form == "WAVE" || form == "RMP3") {
        bool haveFmt = false, haveData = false;
        walkRiffChunks(all, [&](const RiffChunk &c) {
            WaveFormat format;
            if (c.id == "fmt " && !haveFmt
                && readWaveFormat(all.subspan(std::size_t(c.dataOffset()), std::size_t(c.availableSize(all.size()))),
                                  format)) {
                d->formatTag = format.tag;
                d->channels = format.channels;
                d->rate = qint32(std::min<quint32>(format.rate, std::numeric_limits<qint32>::max()));
                d->blockAlign = format.blockAlign;
                d->bits = format.bits;
                haveFmt = true;
            } else if (c.id == "data" && !haveData) {
                d->dataOffset = c.dataOffset();
                d->dataSize = c.availableSize(all.size());
                haveData = true;
            }
            return !(haveFmt && haveData);
        });
        const bool mpegData = form == "RMP3" || (haveFmt && (d->formatTag == 0x55 || d->formatTag == 0x50));
        if (mpegData && haveData) {
            d->mpegOffset = d->dataOffset;
            d->mpegSize = d->dataSize;
            ok = d->measureMpeg(result);
        } else if (haveFmt && haveData && d->channels > 0 && d->rate > 0 && d->blockAlign > 0) {
            d->kind = Impl::Kind::Wave;
            d->totalSamples = d->dataSize / d->blockAlign;
            result.textA = result.textB = QStringLiteral("WAVE_FORMAT_PCM");
            result.channels = d->channels;
            result.bitRate = d->bits;
            result.sampleRate = d->rate;
            result.lengthSec = qint32(d->totalSamples / d->rate);
            info = result;
            return true;
        }
    }
    if (!ok) {
        d->reset();
        return false;
    }
    d->kind = Impl::Kind::Mpeg;
    info = result;
    return true;
}

void SoundEngine::close()
{
    stop();
    const qint64 total = d->totalSamples;
    const qint64 decoded = d->decoded;
    d->reset();
    d->totalSamples = total;
    d->decoded = decoded;
}

bool SoundEngine::isOpen() const { return d->kind != Impl::Kind::None; }

bool SoundEngine::getMpegInfo(MpegStreamInfo &info) const
{
    if (!isOpen())
        return false;
    info = d->kind == Impl::Kind::Mpeg ? d->mpeg : MpegStreamInfo{};
    return true;
}

void SoundEngine::getTagInfo(SoundTagInfo &tags) const { tags = d->tags; }
qint64 SoundEngine::getTotalSamples() const { return d->totalSamples; }
SoundDecodeOptions SoundEngine::getDecodeOption() const { return d->options; }
void SoundEngine::setDecodeOption(const SoundDecodeOptions &options) { d->options = options; }

bool SoundEngine::Impl::decodeMpeg(Reducer &reducer, const std::function<void(qint64, qint64)> &progress)
{
    Mpg123 dec;
    if (!dec.open(reinterpret_cast<const std::uint8_t *>(bytes.constData()) + mpegOffset, mpegSize))
        return false;
    std::vector<qint16> buffer(size_t(1152 * 2 * 16));
    int idle = 0; // reads that gave nothing: a stalled decoder fails
    for (;;) {
        size_t got = 0;
        const int r = mpg123_read(dec.handle(), buffer.data(), buffer.size() * sizeof(qint16), &got);
        const qint64 frames = qint64(got / sizeof(qint16)) / dec.channels();
        reducer.add(buffer.data(), frames);
        decoded += frames;
        if (progress)
            progress(decoded, totalSamples);
        if (r == MPG123_DONE)
            return true;
        if (r == MPG123_NEW_FORMAT) {
            long newRate = 0;
            int newChannels = 0, encoding = 0;
            mpg123_getformat(dec.handle(), &newRate, &newChannels, &encoding);
            if (newRate != dec.rate() || newChannels != dec.channels())
                return false;
            continue;
        }
        if (r != MPG123_OK)
            return false;
        idle = got == 0 ? idle + 1 : 0;
        if (idle > 64)
            return false;
    }
}

bool SoundEngine::Impl::decodeWaveData(Reducer &reducer, const std::function<void(qint64, qint64)> &progress)
{
    // An extensible file's tag is already its sub-format's.
    if (formatTag != WaveTag::Pcm || (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        || blockAlign < channels * (bits / 8))
        return false;
    const int width = bits / 8;
    const char *data = bytes.constData() + dataOffset;
    std::vector<qint16> frame(static_cast<size_t>(channels));
    // Whole frames only: a cut last frame is left out.
    for (qint64 i = 0; i < totalSamples; ++i) {
        const char *f = data + i * blockAlign;
        for (int c = 0; c < channels; ++c) {
            const char *s = f + c * width;
            qint16 v;
            if (width == 1)
                v = qint16((int(quint8(s[0])) - 128) * 256);
            else
                v = qint16(quint8(s[width - 2]) | (qint8(s[width - 1]) << 8));
            frame[size_t(c)] = v;
        }
        reducer.add(frame.data(), 1);
        ++decoded;
        if (progress && (decoded % 65536 == 0 || decoded == totalSamples))
            progress(decoded, totalSamples);
    }
    return true;
}

bool SoundEngine::decodeWave(QByteArray &wave, const std::function<void(qint64, qint64)> &progress)
{
    d->decoded = 0;
    if (!isOpen() || d->channels < 1)
        return false;
    Reducer reducer(d->channels, d->options);
    const bool ok = d->kind == Impl::Kind::Mpeg ? d->decodeMpeg(reducer, progress) : d->decodeWaveData(reducer, progress);
    // A decoder that stopped short of the measured length failed.
    if (!ok || d->decoded < d->totalSamples)
        return false;
    reducer.finish();
    const int outRate = d->rate >> std::clamp(d->options.rateShift, 0, 2);
    wave = waveHeader(reducer.outChannels(), outRate, reducer.bytes().size()) + reducer.bytes();
    return true;
}

bool SoundEngine::decodeWave(const QString &outHostPath, const std::function<void(qint64, qint64)> &progress)
{
    QByteArray wave;
    if (!decodeWave(wave, progress))
        return false;
    return saveFileBytes(outHostPath, wave) == 0;
}

void SoundEngine::setAudioSink(std::shared_ptr<AudioSink> sink)
{
    stop();
    d->sink = sink ? std::move(sink) : std::make_shared<SilentAudioSink>();
}

AudioSink &SoundEngine::audioSink() const { return *d->sink; }

bool SoundEngine::play()
{
    if (!isOpen())
        return false;
    std::shared_ptr<const QByteArray> pcm;
    if (d->sink->wantsSamples()) {
        SoundDecodeOptions native;
        Reducer reducer(d->channels, native);
        const bool ok = d->kind == Impl::Kind::Mpeg ? d->decodeMpeg(reducer, {}) : d->decodeWaveData(reducer, {});
        if (!ok)
            return false;
        pcm = std::make_shared<const QByteArray>(reducer.bytes());
    }
    d->started = d->sink->start(pcm, d->channels, d->rate, 0, d->totalSamples);
    return d->started;
}

void SoundEngine::pause()
{
    if (d->started)
        d->sink->pause();
}

void SoundEngine::restart()
{
    if (d->started)
        d->sink->resume();
}

void SoundEngine::stop()
{
    if (d->started)
        d->sink->stop();
    d->started = false;
}

PlayState SoundEngine::getState() const
{
    if (!d->started || !d->sink->isActive())
        return PlayState::Stopped;
    return d->sink->isPaused() ? PlayState::Paused : PlayState::Playing;
}

qint64 SoundEngine::getPlaySamples() const
{
    return d->started ? d->sink->position() : d->decoded;
}

void SoundEngine::setPlaySamples(qint64 position)
{
    if (d->started)
        d->sink->seek(position);
}

void SoundEngine::setSoftVolume(int left, int right) { d->sink->setVolume(left, right); }

} // namespace vantor::sound
