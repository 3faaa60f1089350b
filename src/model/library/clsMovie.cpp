/*
 * Loads an FLV video into memory and answers questions about its frames by number or by time.
 * LoadFromFile checks the extension, resets the properties and calls ReadFile, which walks the
 * mapped file tag by tag, fills m_video, m_audio and the script text, and then works out the frame
 * rate and end time from the last time stamps. The lookups afterwards work on those record lists
 * alone. Parsing goes through cursors that check their bounds: a read past the end raises an error
 * that ReadFile catches and reports.
 */
#include "model/library/clsMovie.h"

#include "foundation/Paths.h"
#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "foundation/clsFileMap.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/ProgressDisplay.h"
#include "model/timeline/SoundFormatCode.h"
#include "platform/MessageSink.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

namespace vantor {

namespace {

// Nested objects and arrays deeper than this are a damaged (or hostile) file.
constexpr int kMaxAmfDepth = 32;

const QString kSource = QStringLiteral("clsMovie");

// Raised inside ReadFile, this ends the whole load: the handler there shows the text with the read
// position, clears the records and sets BrokenFile.
[[noreturn]] void damaged(const QString &what)
{
    raiseError(ErrNo::BadFileFormat, kSource, what);
}

// Big-endian reads inside one tag's data; every read is checked against the
// data's end.
class TagCursor {
public:
    TagCursor(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end)
        : m_bytes(bytes), m_pos(begin), m_end(end)
    {
        // Establishes that m_pos is not above m_end, which left() relies on: its unsigned
        // subtraction would otherwise wrap round to a huge count.
        if (begin > end || end > bytes.size())
            damaged(QStringLiteral("タグのデータが足りません。"));
    }
    std::size_t pos() const { return m_pos; }
    std::size_t left() const { return m_end - m_pos; }
    void need(std::size_t n) const
    {
        if (n > left())
            damaged(QStringLiteral("タグのデータが足りません。"));
    }
    std::uint32_t u(int n)
    {
        need(std::size_t(n));
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | m_bytes[m_pos++];
        return v;
    }
    QByteArray bytes(std::size_t n)
    {
        need(n);
        QByteArray out(reinterpret_cast<const char *>(m_bytes.data() + m_pos), qsizetype(n));
        m_pos += n;
        return out;
    }
    // Looks for the bytes 00 00 09, an empty name followed by the end marker, without moving the
    // position. With fewer than three bytes left the answer is false, not an error.
    bool startsWithObjectEnd() const
    {
        return left() >= 3 && m_bytes[m_pos] == 0 && m_bytes[m_pos + 1] == 0 && m_bytes[m_pos + 2] == 9;
    }
    void skip(std::size_t n)
    {
        need(n);
        m_pos += n;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos;
    std::size_t m_end;
};

// MSB-first bit reads inside one tag's data.
class BitCursor {
public:
    BitCursor(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end)
        : m_bytes(bytes), m_bit(begin * 8), m_endBit(end * 8)
    {
        if (begin > end || end > bytes.size())
            damaged(QStringLiteral("映像の見出しが足りません。"));
    }
    std::uint32_t bits(int n)
    {
        if (m_bit + std::size_t(n) > m_endBit)
            damaged(QStringLiteral("映像の見出しが足りません。"));
        std::uint32_t v = 0;
        // The top bit of a byte comes first: from 0x2F, bits(4) gives 2, bits(2) then gives 3, and
        // the last two single bits are 1 and 1.
        for (int i = 0; i < n; ++i, ++m_bit)
            v = (v << 1) | ((m_bytes[m_bit / 8] >> (7 - m_bit % 8)) & 1u);
        return v;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_bit;
    std::size_t m_endBit;
};

// Samples per frame of the MPEG audio frame header at the start of data.
qint32 MpegSamplesPerFrame(const QByteArray &data)
{
    if (data.size() < 4)
        damaged(QStringLiteral("MP3 のフレームヘッダが足りません。"));
    // A second byte of 0xFB gives version 3 and layer 1, hence 1152 samples; 0xF3 gives version 2
    // and layer 1, hence 576. Layer code 0 gives 0, so such a block adds nothing to the sample
    // total.
    const quint8 b1 = quint8(data[1]);
    const int version = (b1 >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer = (b1 >> 1) & 3;   // 3 Layer I, 2 Layer II, 1 Layer III
    switch (layer) {
    case 3: return 384;
    case 2: return 1152;
    case 1: return version == 3 ? 1152 : 576;
    default: return 0;
    }
}

// One decoded value. Containers are not kept as trees: an object or array comes back as a mere
// Flag, because Property has already written out its members. None marks a type that is not read.
struct AmfValue {
    enum Kind { None, Number, Integer, Text, Flag } kind = None;
    double number = 0;
    QString text;
    bool flag = false;

    bool exists() const { return kind != None; }
    QString toText() const
    {
        switch (kind) {
        case Number: return vb::CStr(number);
        case Integer: return QString::number(qint64(number));
        case Text: return text;
        case Flag: return vb::CStr(flag);
        default: return QString();
        }
    }
    double toNumber() const
    {
        if (kind == Number || kind == Integer)
            return number;
        // True counts as -1, as in Visual Basic.
        if (kind == Flag)
            return flag ? -1 : 0;
        return vb::CDbl(text);
    }
};

// The AMF0 metadata of script-data tags, as text lines.
class MetadataReader {
public:
    MetadataReader(TagCursor &cursor, QString &out, qint32 &width, qint32 &height, float &frameRate)
        : c(cursor), m_out(out), m_width(width), m_height(height), m_frameRate(frameRate)
    {
    }

    // Reads one name and its value at most; a tag that does not start with the string marker 2
    // adds nothing and is no error. Unread bytes do not disturb the walk, since ReadFile finds the
    // next tag from the tag size.
    void TopLevelEntry()
    {
        if (c.left() < 1 || c.u(1) != 2)
            return;
        if (c.startsWithObjectEnd()) {
            c.skip(3);
            return;
        }
        m_out += ansiString(c.u(2)) + QStringLiteral("\r\n");
        Value(0);
    }

private:
    QString ansiString(std::uint32_t length) { return codepage::fromAnsi(c.bytes(length)); }

    // Reads a type byte and the data it calls for. Members are read one level deeper than their
    // container; the top value has depth 0, so depth 32 is still read and 33 raises. Without the
    // limit the file would decide how deep the recursion goes.
    AmfValue Value(int depth)
    {
        if (depth > kMaxAmfDepth)
            damaged(QStringLiteral("メタデータの入れ子が深すぎます。"));
        AmfValue v;
        switch (c.u(1)) {
        case 0: {
            // The high half must be read first, as the number is big-endian. Copying the joined 64
            // bits keeps their pattern, where a cast would convert the integer's value.
            const std::uint64_t hi = c.u(4), lo = c.u(4);
            const std::uint64_t raw = (hi << 32) | lo;
            double d;
            static_assert(sizeof d == sizeof raw);
            std::memcpy(&d, &raw, sizeof d);
            v.kind = AmfValue::Number;
            v.number = d;
            break;
        }
        case 1:
            v.kind = AmfValue::Integer;
            v.number = c.u(1);
            break;
        case 2:
        case 4:
            v.kind = AmfValue::Text;
            v.text = ansiString(c.u(2));
            break;
        case 3: {
            v.kind = AmfValue::Flag;
            v.flag = false;
            // Members come without a count, so the end marker is tested before each one. A member
            // without a readable value ends the loop with the flag still false.
            for (;;) {
                if (c.startsWithObjectEnd()) {
                    c.skip(3);
                    v.flag = true;
                    break;
                }
                if (!Property(depth + 1))
                    break;
            }
            break;
        }
        case 7:
            v.kind = AmfValue::Integer;
            v.number = c.u(2);
            break;
        case 8: {
            const std::uint32_t count = c.u(4);
            v.kind = AmfValue::Flag;
            v.flag = true;
            for (std::uint32_t i = 0; i < count; ++i) {
                if (!Property(depth + 1)) {
                    v.flag = false;
                    break;
                }
            }
            if (v.flag)
                c.skip(3);
            break;
        }
        case 10: {
            const std::uint32_t count = c.u(4);
            for (std::uint32_t i = 0; i < count; ++i)
                Value(depth + 1);
            v.kind = AmfValue::Flag;
            v.flag = true;
            break;
        }
        case 11: {
            // A date: eight bytes of time, shown as 16 hex digits after "#", and two bytes of time
            // zone, which are passed over.
            const QByteArray raw = c.bytes(8);
            c.skip(2);
            v.kind = AmfValue::Text;
            v.text = QStringLiteral("#") + QString::fromLatin1(raw.toHex().toUpper());
            break;
        }
        case 12:
            v.kind = AmfValue::Text;
            v.text = ansiString(c.u(4));
            break;
        default:
            break;
        }
        return v;
    }

    // A name and its value; false when the value is missing.
    bool Property(int depth)
    {
        // Value writes out inner members while it runs, so the lines of a nested object come
        // before the line of the property that holds it. The three names below are taken at any
        // depth, and a later one replaces an earlier one.
        const QString name = ansiString(c.u(2));
        const AmfValue v = Value(depth);
        if (!v.exists())
            return false;
        if (name == QLatin1String("width"))
            m_width = vb::CLng(v.toNumber());
        else if (name == QLatin1String("height"))
            m_height = vb::CLng(v.toNumber());
        else if (name == QLatin1String("framerate"))
            m_frameRate = vb::CSng(v.toNumber());
        m_out += name + QStringLiteral("： ") + v.toText() + QStringLiteral("\r\n");
        return true;
    }

    TagCursor &c;
    QString &m_out;
    qint32 &m_width;
    qint32 &m_height;
    float &m_frameRate;
};

// What the error message reports about where the read stood.
struct ReadState {
    // 1 is the signature, 2 the rest of the header, 3 the tags, 4 the frame rate, 5 the end of the
    // video, 6 and 7 the end time with and without MP3 audio.
    int stage = 1;
    qint64 position = 0;
    qint64 lastIndex = 0;
    qint32 tagType = 0;
    qint64 dataSize = 0;
    qint64 lastTimeStamp = 0;
};

} // namespace

clsMovie::clsMovie() : m_sound(std::make_shared<clsPropertySound>()) {}

QString clsMovie::CodecName(qint32 codec)
{
    switch (codec) {
    case 2: return QStringLiteral("Sorenson H.263");
    case 3: return QStringLiteral("Screen Video");
    case 4: return QStringLiteral("On2 VP6");
    case 5: return QStringLiteral("On2 VP6 (Alpha)");
    case 6: return QStringLiteral("Screen Video V2");
    default: return QString();
    }
}

// Rounds to the nearest whole rate, halves upward: 29.97 gives 30 and 12.5 gives 13. The extra
// 0.00001 also lifts a rate that lies a hair below the half.
qint32 clsMovie::lngFrameRate() const { return qint32(std::trunc(double(m_frameRate) + 0.50001)); }

const clsMovie::VideoFrameRecord &clsMovie::VideoFrameRec(qint32 i) const
{
    if (i < 0 || i >= FrameCount())
        raiseSubscript(kSource);
    return m_video[std::size_t(i)];
}

const clsMovie::AudioBlockRecord &clsMovie::AudioBlockRec(qint32 i) const
{
    if (i < 0 || i >= qint32(m_audio.size()))
        raiseSubscript(kSource);
    return m_audio[std::size_t(i)];
}

// An f past the end gives the last frame, key frame or not, and an f below 1 comes back unchanged.
// The search stops at 1 and falls back to 0: with key frames at 0 and 10, f = 7 gives 0 and f = 12
// gives 10.
qint32 clsMovie::CkKeyFrame(qint32 f) const
{
    if (f >= FrameCount())
        return FrameCount() - 1;
    if (f < 1)
        return f;
    for (qint32 i = f; i >= 1; --i)
        if (m_video[std::size_t(i)].blKeyFrame)
            return i;
    return 0;
}

// A result of FrameCount() means that no key frame follows, so it must be tested before use as an
// index. A negative f starts the search at frame 0.
qint32 clsMovie::GetNextKeyFrame(qint32 f) const
{
    for (qint32 i = std::max(f + 1, 0); i < FrameCount(); ++i)
        if (m_video[std::size_t(i)].blKeyFrame)
            return i;
    return FrameCount();
}

// Finds the key frame that f belongs to, then the one before that. With key frames at 0, 10 and
// 20, f = 25 finds 20 and returns 10, f = 15 returns 0, and f = 5 returns -1.
qint32 clsMovie::GetPreviousKeyFrame(qint32 f) const
{
    auto greatestKeyAtOrBelow = [this](qint32 limit) {
        for (qint32 i = std::min(limit, FrameCount() - 1); i >= 0; --i)
            if (m_video[std::size_t(i)].blKeyFrame)
                return i;
        return -1;
    };
    const qint32 k = greatestKeyAtOrBelow(f);
    return k < 0 ? -1 : greatestKeyAtOrBelow(k - 1);
}

QList<qint32> clsMovie::GetKeyFrameTbl() const
{
    QList<qint32> keys;
    // Starts at 1, so frame 0 is not listed even when it is a key frame.
    for (qint32 i = 1; i < FrameCount(); ++i)
        if (m_video[std::size_t(i)].blKeyFrame)
            keys.append(i);
    return keys;
}

namespace {

// The last index whose time stamp is not above t, from a proportional
// estimate; 0 below the first.
template <typename Records>
qint32 IndexAtTime(const Records &records, qint32 t)
{
    if (records.empty())
        return 0;
    const qint32 n = qint32(records.size()) - 1;
    const qint32 last = records[std::size_t(n)].TimeStamp;
    if (t >= last)
        return n;
    // With n = 100, last = 4000 and t = 1000 the estimate is 25. The product is taken in double
    // because n * t can exceed 32 bits in a long film, and the test of last keeps the division
    // from zero.
    qint32 i = last > 0 ? qint32(vb::RoundHalfEven(double(n) * t / last)) : 0;
    i = std::clamp(i, 0, n);
    // Walking up also passes over equal stamps to the last of them; walking down corrects an
    // estimate that was too high. Both count on stamps that do not fall from one record to the
    // next.
    while (i < n && records[std::size_t(i + 1)].TimeStamp <= t)
        ++i;
    while (i > 0 && records[std::size_t(i)].TimeStamp > t)
        --i;
    return i;
}

} // namespace

qint32 clsMovie::GetFrameNum(qint32 t) const { return IndexAtTime(m_video, t); }

qint32 clsMovie::GetAudioIndex(qint32 t) const
{
    // 0 also stands for a film without audio, so the result is a usable index only while
    // m_audioData is set.
    return m_audioData ? IndexAtTime(m_audio, t) : 0;
}

// Drops the records only. The last error stays, so a caller can still ask for the reason after
// LoadFromFile has cleared a failed load.
void clsMovie::Clear()
{
    ModelRevision::Step();
    m_video.clear();
    m_audio.clear();
    m_audioData = false;
}

bool clsMovie::LoadFromFile(const QString &path, ProgressDisplay *progress)
{
    ModelRevision::Step();
    m_width = 0;
    m_height = 0;
    m_frameRate = 0;
    m_scriptData.clear();
    // Lower case lets "Clip.FLV" pass. A path without a dot has an empty extension and is refused
    // below.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : path.mid(dot + 1).toLower();
    if (extension != QLatin1String("flv")) {
        // Reported, so that no caller takes the failure for success.
        m_movieType = 0;
        m_lastError = NotFlvPath;
        return false;
    }
    m_movieType = 1;
    const bool ok = ReadFile(path, progress);
    // ReadFile can return false with some tags already stored; clearing here keeps a partial film
    // from being used.
    if (!ok)
        Clear();
    return ok;
}

bool clsMovie::ReadFile(const QString &path, ProgressDisplay *progress)
{
    ModelRevision::Step();
    Clear();
    clsFileMap map;
    // The records copy their bytes out of this span, so they do not depend on the mapping once the
    // method has returned.
    std::span<const std::uint8_t> file;
    if (!map.FileMapOpen(file, path)) {
        m_lastError = NotMapped;
        return false;
    }
    if (progress) {
        progress->StatusText(QStringLiteral("動画ファイル読込中...[") + GetFileName(path) + QStringLiteral("]"));
        progress->ShowEx();
    }
    // Each return after the display is shown has to call this, or the progress window would stay
    // open.
    auto hide = [progress] {
        if (progress)
            progress->HideEx();
    };

    ReadState st;
    const std::size_t length = file.size();
    st.lastIndex = qint64(length) - 1;
    bool reachedEnd = false;
    try {
        TagCursor head(file, 0, length);
        const QByteArray sig = head.bytes(4);
        // Another FLV version is reported through the error code alone, while a file without the
        // signature goes on to the header check and gets the message box.
        if (sig.startsWith("FLV") && sig[3] != 1) {
            m_lastError = WrongVersion;
            hide();
            return false;
        }
        st.stage = 2;
        head.skip(1); // audio and video flags
        // The operands are read from left to right: first the header length 9, then the zero that
        // stands before the first tag. With the five bytes already read this makes 13, where the
        // first tag starts.
        const bool headerOk = sig.startsWith("FLV") && head.u(4) == 9 && head.u(4) == 0;
        if (!headerOk)
            damaged(QStringLiteral("FLV のヘッダが正しくありません。"));

        st.stage = 3;
        std::size_t pos = 13;
        bool firstAudio = true;
        bool firstVideo = true;
        qint64 sampleTotal = 0;
        int shownShare = 0;
        // After the last whole tag pos equals length. As lastIndex is length - 1, a single extra
        // byte at the end is accepted too. Each break below leaves pos under lastIndex, which
        // makes reachedEnd false.
        while (qint64(pos) < st.lastIndex) {
            st.position = qint64(pos);
            if (length - pos < 11)
                break;
            TagCursor tag(file, pos, length);
            const std::uint32_t type = tag.u(1);
            const std::uint32_t size = tag.u(3);
            const std::uint32_t timestamp = tag.u(3);
            st.tagType = qint32(type);
            st.dataSize = size;
            st.lastTimeStamp = timestamp;
            const std::size_t data = pos + 11;
            // The data and its four-byte trailer must both fit. The subtraction cannot wrap,
            // because the 11 header bytes were checked above.
            if (length - data < std::size_t(size) + 4)
                break;
            TagCursor trailer(file, data + size, length);
            const std::uint32_t previous = trailer.u(4);
            // The trailer repeats the tag's size including its header, so 500 data bytes give 511.
            // A video tag may also say 510, and a script tag any value.
            const bool sizeOk = previous == size + 11 || (type == 9 && previous == size + 10) || type == 18;
            if (!sizeOk)
                break;
            const std::size_t dataEnd = data + size;
            if (type == 8) {
                TagCursor body(file, data, dataEnd);
                // The first audio tag alone sets the format. Its first byte packs all four
                // settings: 0x2F means MP3, 44100 Hz, 16 bits, stereo.
                if (firstAudio) {
                    firstAudio = false;
                    BitCursor bits(file, data, dataEnd);
                    const std::uint32_t format = bits.bits(4);
                    const std::uint32_t rate = bits.bits(2);
                    const bool sixteen = bits.bits(1) == 1;
                    const bool stereo = bits.bits(1) == 1;
                    // The FLV codes 0 to 6 as the definition keeps them.
                    static const qint32 formats[] = {SoundFormatCode::Uncompressed, SoundFormatCode::ADPCM,
                                                     SoundFormatCode::MP3,          -1,
                                                     -1,                            SoundFormatCode::Nellymoser,
                                                     SoundFormatCode::Nellymoser};
                    if (format <= 6 && formats[format] >= 0) {
                        static const qint32 rates[] = {5512, 11025, 22050, 44100};
                        m_sound->setEFormat(formats[format]);
                        m_sound->setSampleRate(rates[rate]);
                        m_sound->setbl16Bits(sixteen);
                        m_sound->setblStereo(stereo);
                    }
                }
                // Blocks are kept for MP3 only. Skipping the format byte makes Data start at the
                // frame header that MpegSamplesPerFrame reads.
                if (m_sound->eFormat() == SoundFormatCode::MP3) {
                    body.skip(1);
                    AudioBlockRecord rec;
                    rec.TimeStamp = qint32(timestamp);
                    rec.Data = body.bytes(body.left());
                    rec.SampleCount = MpegSamplesPerFrame(rec.Data);
                    sampleTotal += rec.SampleCount;
                    m_audio.push_back(std::move(rec));
                }
            } else if (type == 9) {
                TagCursor body(file, data, dataEnd);
                const std::uint32_t header = body.u(1);
                if (firstVideo) {
                    firstVideo = false;
                    // The low four bits give the codec and the high four the frame type, so 0x12
                    // is a key frame of codec 2. The codec of the first video tag holds for the
                    // whole film.
                    m_codecId = qint32(header & 0x0F);
                    BitCursor bits(file, data + 1, dataEnd);
                    qint32 w = -1, h = -1;
                    switch (m_codecId) {
                    case 2: {
                        // 30 bits stand before the size code. Codes 0 and 1 are followed by width
                        // and height in 8 or 16 bits each, codes 2 to 6 pick a fixed size, so 5 is
                        // 320 by 240, and 7 leaves w at -1.
                        bits.bits(17);
                        bits.bits(5);
                        bits.bits(8);
                        const std::uint32_t code = bits.bits(3);
                        static const qint32 sizes[][2] = {{352, 288}, {176, 144}, {128, 96}, {320, 240}, {160, 120}};
                        if (code == 0 || code == 1) {
                            const int n = code == 0 ? 8 : 16;
                            w = qint32(bits.bits(n));
                            h = qint32(bits.bits(n));
                        } else if (code <= 6) {
                            w = sizes[code - 2][0];
                            h = sizes[code - 2][1];
                        }
                        break;
                    }
                    case 3:
                    case 6:
                        bits.bits(4);
                        w = qint32(bits.bits(12));
                        bits.bits(4);
                        h = qint32(bits.bits(12));
                        break;
                    case 4: {
                        TagCursor vp6(file, data + 4, dataEnd);
                        // Height comes before width, both in blocks of 16 pixels: bytes 15 and 20
                        // mean 240 high and 320 wide.
                        h = qint32(vp6.u(1)) * 16;
                        w = qint32(vp6.u(1)) * 16;
                        break;
                    }
                    case 5: {
                        TagCursor alpha(file, data + 2, dataEnd);
                        const std::uint32_t offset = alpha.u(3);
                        // The offset counts from the end of its own three-byte field, at data + 5,
                        // and the size stands two bytes into the part it leads to. An offset of
                        // 100 gives data + 107.
                        const std::size_t at = data + 5 + std::size_t(offset) + 2;
                        if (at > dataEnd)
                            damaged(QStringLiteral("映像の見出しが足りません。"));
                        TagCursor vp6(file, at, dataEnd);
                        h = qint32(vp6.u(1)) * 16;
                        w = qint32(vp6.u(1)) * 16;
                        break;
                    }
                    default:
                        break;
                    }
                    // A size found here replaces one that earlier metadata gave; with w still at
                    // -1 the metadata's size stays.
                    if (w >= 0) {
                        m_width = w;
                        m_height = h;
                    }
                    // When the first frame comes later than time 0, a blank record takes index 0
                    // and the first real frame becomes number 1.
                    if (timestamp != 0) {
                        VideoFrameRecord blank;
                        m_video.push_back(blank);
                    }
                }
                const std::size_t adjustment = (m_codecId == 4 || m_codecId == 5) ? 1 : 0;
                body.skip(adjustment);
                VideoFrameRecord rec;
                rec.blKeyFrame = (header & 0xF0) == 0x10;
                rec.TimeStamp = qint32(timestamp);
                // Taken before push_back, so FrameNum equals the record's own index, with a blank
                // first record counted.
                rec.FrameNum = qint32(m_video.size());
                rec.Data = body.bytes(body.left());
                m_video.push_back(std::move(rec));
            } else if (type == 18) {
                TagCursor body(file, data, dataEnd);
                MetadataReader(body, m_scriptData, m_width, m_height, m_frameRate).TopLevelEntry();
            } else {
                // Any other tag type ends the walk, and the load fails.
                break;
            }
            pos = dataEnd + 4;
            if (progress && st.lastIndex > 0) {
                const int share = int(qint64(pos) * 100 / st.lastIndex);
                // Calls the display only when the whole percentage has grown, not for each of many
                // small tags.
                if (share > shownShare) {
                    shownShare = share;
                    progress->Disp(share, 100);
                }
            }
        }
        st.position = qint64(pos);
        reachedEnd = !(qint64(pos) < st.lastIndex);

        if (reachedEnd) {
            st.stage = 4;
            if (m_video.empty())
                damaged(QStringLiteral("映像のフレームがありません。"));
            const qint64 n = qint64(m_video.size());
            const qint64 T = m_video.back().TimeStamp;
            // Replaces any rate from the metadata: 300 frames with a last stamp of 10000 ms give
            // 30. A last stamp of 0 would divide by zero, so the rate is then set to 1.
            m_frameRate = T == 0 ? 1.0f : float(double(n) * 1000.0 / double(T));
            st.stage = 5;
            // Gives the last frame the average frame time: 10000 + 33 - 1 = 10032 for the same 300
            // frames. n cannot be 0, as an empty list has raised above.
            const qint64 videoEnd = T + T / n - 1;
            st.lastTimeStamp = videoEnd;
            if (m_sound->eFormat() == SoundFormatCode::MP3 && !m_audio.empty()) {
                st.stage = 6;
                const AudioBlockRecord &last = m_audio.back();
                // 1152 samples at 44100 Hz last 26 ms in whole numbers, so a block stamped 10000
                // ends at 10025. The later of the audio and video ends becomes the end time.
                const qint64 audioEnd = qint64(last.SampleCount) * 1000 / m_sound->sampleRate() + last.TimeStamp - 1;
                m_endTime = qint32(std::max(audioEnd, videoEnd));
                m_audioData = true;
            } else {
                st.stage = 7;
                m_audio.clear();
                m_endTime = qint32(videoEnd);
                m_audioData = false;
            }
            m_sound->setSamplesCount(qint32(sampleTotal));
        }
    } catch (const VantorError &e) {
        const QString text = QStringLiteral("FLV読み込み中にエラーが発生しました。\r\n") + QStringLiteral("Number：")
                             + QString::number(e.number()) + QStringLiteral("\r\nDescription：") + e.description()
                             + QStringLiteral("\r\n\r\nStage：") + QString::number(st.stage)
                             + QStringLiteral("\r\nParameters：") + QString::number(st.position) + QStringLiteral("/")
                             + QString::number(st.lastIndex) + QStringLiteral("：（") + QString::number(st.tagType)
                             + QStringLiteral(", ") + QString::number(st.tagType) + QStringLiteral(", ")
                             + QString::number(st.dataSize + 11) + QStringLiteral("）：（") + vb::CStr(m_frameRate)
                             + QStringLiteral(", ") + QString::number(st.lastTimeStamp) + QStringLiteral(", ")
                             + QString::number(m_endTime) + QStringLiteral("）");
        MsgBox(text, Msg::Exclamation, QString());
        Clear();
        m_lastError = BrokenFile;
        hide();
        return false;
    }
    hide();
    // A walk cut short by a break gets no message box, only the error code.
    if (!reachedEnd) {
        m_lastError = BrokenFile;
        return false;
    }
    return true;
}

} // namespace vantor
